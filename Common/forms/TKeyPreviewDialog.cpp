#include "TKeyPreviewDialog.h"

#include <QKeyEvent>
#include <QPushButton>

void TKeyPreviewDialog::PreviewKeys()
{
    for (QWidget *w : findChildren<QWidget *>()) {
        w->removeEventFilter(this);
        w->installEventFilter(this);
        if (auto *b = qobject_cast<QPushButton *>(w)) b->setAutoDefault(false);
    }
}

bool TKeyPreviewDialog::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::KeyPress && KeyDown(static_cast<QKeyEvent *>(AEvent)->key(), AWatched)) return true;
    return QDialog::eventFilter(AWatched, AEvent);
}

void TKeyPreviewDialog::keyPressEvent(QKeyEvent *AEvent)
{
    if (!KeyDown(AEvent->key(), this)) QDialog::keyPressEvent(AEvent);
}
