#pragma once
// The one seam through which every message box and modal dialog of the suite is shown.
// Programs get real Qt dialogs; tests install a handler that answers them (see tests/support).

#include <QString>
#include <functional>

class QDialog;
class QObject;
class QWidget;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0, mbNo = 1u << 1, mbOK = 1u << 2, mbCancel = 1u << 3,
    mbAbort = 1u << 4, mbRetry = 1u << 5, mbIgnore = 1u << 6, mbAll = 1u << 7,
};
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

// Modal results, with the values the original platform used (ShowSplashScreen returns mrCancel = 2).
enum TModalResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
    mrAll = 8, mrClose = 11,
};

int MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, QWidget *parent = nullptr);
void ShowMessage(const QString &text, QWidget *parent = nullptr);
// Runs the dialog modally and returns its result code.
int ShowModal(QDialog &dialog);

// How many of these modal dialogs and message boxes are open now (nested ones counted).
int OpenModalDialogs();
// Runs the action from the event loop once none is open (at once, posted, when none is); nothing when the
// context object is gone by then.
void WhenNoModalDialog(QObject *context, std::function<void()> action);

// The fixed refusal every rights check shows.
extern const char *const PermissionDeniedText;   // "Permission Denied. Insuficient Privileges."
void ShowPermissionDenied(QWidget *parent = nullptr);

// Test seam. A message handler receives each message box; a modal handler receives each modal dialog.
// With a handler installed no real dialog is shown.
struct TShownMessage
{
    QString Text;
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
};
using TMessageHandler = std::function<int(const TShownMessage &)>;
using TModalHandler = std::function<int(QDialog &)>;
void SetMessageHandler(TMessageHandler handler);
void SetModalHandler(TModalHandler handler);
