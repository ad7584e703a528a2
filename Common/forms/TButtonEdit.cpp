#include "TButtonEdit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

TButtonEdit::TButtonEdit(QWidget *parent) : QWidget(parent)
{
    FEdit = new QLineEdit(this);
    FEdit->setReadOnly(true);
    FButton = new QToolButton(this);
    FButton->setText("...");
    FButton->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(FEdit, 1);
    layout->addWidget(FButton);
    setFocusProxy(FEdit);
    FEdit->installEventFilter(this);
    connect(FButton, &QToolButton::clicked, this, &TButtonEdit::ButtonClicked);
    connect(FEdit, &QLineEdit::textChanged, this, &TButtonEdit::TextChanged);
}

QString TButtonEdit::Text() const { return FEdit->text(); }
void TButtonEdit::SetText(const QString &text) { FEdit->setText(text); }
void TButtonEdit::SetHint(const QString &hint) { FEdit->setToolTip(hint); }
QString TButtonEdit::Hint() const { return FEdit->toolTip(); }

void TButtonEdit::Click()
{
    if (FButton->isEnabled()) emit ButtonClicked();
}

bool TButtonEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FEdit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::ShiftModifier) {
            Click();
            return true;
        }
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier && FEdit->isReadOnly()) {
            emit DeletePressed();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
