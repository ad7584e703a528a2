#pragma once
// Form-level keys: a key pressed anywhere inside a window clicks the window's button for it, whatever control
// has the focus (the original forms' key preview).
//
//   auto *keys = new TFormKeys(this);                  // owned by the window
//   keys->Bind(Qt::Key_Return, btnOK);                  // Enter on the main keyboard and the keypad
//   keys->Bind(Qt::Key_Escape, btnCancel);
//   keys->Bind(Qt::Key_Insert, btnNew, TFormKeys::WhileShown(btnNew));
//   keys->Bind(Qt::Key_Delete, btnDelete);
//   keys->Bind(Qt::Key_F2, btnEdit);
//
// A bound key clicks its button (a disabled button ignores the click; a hidden one does not) and goes no further.
// Keys keep their own meaning where a control needs them, so typing is never taken away:
// - Enter in a multi-line text or in a grid cell being edited; Enter on a focused push button clicks that button;
// - Esc in a grid cell being edited (it undoes the cell);
// - Delete (and Backspace) in an editable text, number or date field;
// - F2 in an editable grid (it edits the cell).
// Keys with modifiers are never bound: Ctrl+X, Ctrl+C and Ctrl+V belong to text fields.

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QAbstractButton;
class QWidget;

class TFormKeys : public QObject
{
    Q_OBJECT
public:
    explicit TFormKeys(QWidget *form);

    using TCondition = std::function<bool()>;
    void Bind(int key, QAbstractButton *button, TCondition when = {});
    void Bind(int key, std::function<void()> action, TCondition when = {});
    void Unbind(int key);

    // Conditions: the widget is shown within the form (the form itself need not be on screen).
    static TCondition WhileShown(QWidget *widget);

    // Whether the focused widget keeps `key` for itself (see above).
    static bool ControlKeepsKey(const QWidget *focus, int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TBinding
    {
        int Key;
        std::function<void()> Action;
        TCondition When;
    };
    QWidget *FForm;
    std::vector<TBinding> FBindings;
};
