#include "TFormKeys.h"

#include "KeyDispatch.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

int Normalized(int key) { return key == Qt::Key_Enter ? Qt::Key_Return : key; }

// The grid the widget belongs to, when it is one or a cell editor inside one.
const QAbstractItemView *GridOf(const QWidget *w)
{
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        if (const auto *v = qobject_cast<const QAbstractItemView *>(p)) return v;
        if (p->isWindow()) break;
    }
    return nullptr;
}

bool EditingCell(const QWidget *w)
{
    const QAbstractItemView *grid = GridOf(w);
    // A cell editor has the focus, not the grid.
    return grid && grid != w && grid->isAncestorOf(w);
}

bool EditableText(const QWidget *w)
{
    if (const auto *e = qobject_cast<const QLineEdit *>(w)) return !e->isReadOnly();
    if (const auto *e = qobject_cast<const QPlainTextEdit *>(w)) return !e->isReadOnly();
    if (const auto *e = qobject_cast<const QTextEdit *>(w)) return !e->isReadOnly();
    if (const auto *e = qobject_cast<const QAbstractSpinBox *>(w)) return !e->isReadOnly();
    if (const auto *e = qobject_cast<const QComboBox *>(w)) return e->isEditable();
    return false;
}

bool MultiLine(const QWidget *w)
{
    if (const auto *e = qobject_cast<const QPlainTextEdit *>(w)) return !e->isReadOnly();
    if (const auto *e = qobject_cast<const QTextEdit *>(w)) return !e->isReadOnly();
    return false;
}

} // namespace

TFormKeys::TFormKeys(QWidget *form) : QObject(form), FForm(form)
{
    // Keys are seen before the focused control does, after the barcode scanner's; only keys for this form are
    // looked at.
    TKeyDispatcher::Add(this, TKeyDispatcher::ksWindow);
}

void TFormKeys::Bind(int key, QAbstractButton *button, TCondition when)
{
    QPointer<QAbstractButton> b(button);
    Bind(key, [b] { if (b) b->click(); }, std::move(when));
}

void TFormKeys::Bind(int key, std::function<void()> action, TCondition when)
{
    Unbind(key);
    FBindings.push_back({Normalized(key), std::move(action), std::move(when)});
}

void TFormKeys::Unbind(int key)
{
    std::erase_if(FBindings, [k = Normalized(key)](const TBinding &b) { return b.Key == k; });
}

TFormKeys::TCondition TFormKeys::WhileShown(QWidget *widget)
{
    QPointer<QWidget> w(widget);
    return [w] { return w && w->isVisibleTo(w->window()); };
}

bool TFormKeys::ControlKeepsKey(const QWidget *focus, int key)
{
    if (!focus) return false;
    switch (Normalized(key)) {
    case Qt::Key_Return:
        return MultiLine(focus) || qobject_cast<const QPushButton *>(focus) || EditingCell(focus);
    case Qt::Key_Escape:
        return EditingCell(focus);
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return EditableText(focus) || EditingCell(focus);
    case Qt::Key_F2: {
        const QAbstractItemView *grid = GridOf(focus);
        return grid && grid->editTriggers() & QAbstractItemView::EditKeyPressed;
    }
    default:
        return false;
    }
}

bool TFormKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || FBindings.empty() || !watched->isWidgetType()) return false;
    auto *w = static_cast<QWidget *>(watched);
    if (w != FForm && !FForm->isAncestorOf(w)) return false;
    auto *k = static_cast<QKeyEvent *>(event);
    if (k->modifiers() & ~Qt::KeypadModifier) return false;
    const int key = Normalized(k->key());
    if (key == Qt::Key_Return) {
        // Enter on a focused button is that button's click, as the user chose it.
        auto *button = qobject_cast<QPushButton *>(w);
        const bool bound = std::any_of(FBindings.begin(), FBindings.end(), [](const TBinding &b) { return b.Key == Qt::Key_Return; });
        if (button && bound) {
            button->click();
            return true;
        }
    }
    for (const TBinding &b : FBindings) {
        if (b.Key != key) continue;
        if (ControlKeepsKey(w, key)) return false;
        if (b.When && !b.When()) return false;
        b.Action();
        return true;
    }
    return false;
}
