#include "Dialogs.h"

#include "WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <utility>
#include <vector>

const char *const PermissionDeniedText = "Permission Denied. Insuficient Privileges.";

namespace {
TMessageHandler &MessageHandler()
{
    static TMessageHandler h;
    return h;
}
TModalHandler &ModalHandler()
{
    static TModalHandler h;
    return h;
}

// ---- open dialogs: what waits for them to close
int &OpenDialogs()
{
    static int n = 0;
    return n;
}

std::vector<std::pair<QPointer<QObject>, std::function<void()>>> &WaitingForDialogs()
{
    static std::vector<std::pair<QPointer<QObject>, std::function<void()>>> w;
    return w;
}

struct TOpenDialog
{
    TOpenDialog() { ++OpenDialogs(); }
    ~TOpenDialog()
    {
        if (--OpenDialogs() > 0) return;
        // Posted: the code that showed the dialog finishes first (it may show the next one).
        for (auto &[context, action] : std::exchange(WaitingForDialogs(), {}))
            if (context) QTimer::singleShot(0, context.data(), std::move(action));
    }
};

int RealMessageBox(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, QWidget *parent)
{
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    static const char *const captions[] = {"Warning", "Error", "Information", "Confirm", ""};
    static const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Critical, QMessageBox::Information,
                                              QMessageBox::Question, QMessageBox::NoIcon};
    box.setWindowTitle(type == mtCustom ? QApplication::applicationName() : QString(captions[type]));
    box.setIcon(icons[type]);
    box.setText(text);
    struct B { TMsgDlgBtn Btn; const char *Caption; QMessageBox::ButtonRole Role; int Result; };
    static const B all[] = {
        {mbYes, "&Yes", QMessageBox::YesRole, mrYes},          {mbNo, "&No", QMessageBox::NoRole, mrNo},
        {mbOK, "OK", QMessageBox::AcceptRole, mrOk},           {mbCancel, "Cancel", QMessageBox::RejectRole, mrCancel},
        {mbAbort, "&Abort", QMessageBox::RejectRole, mrAbort}, {mbRetry, "&Retry", QMessageBox::AcceptRole, mrRetry},
        {mbIgnore, "&Ignore", QMessageBox::AcceptRole, mrIgnore}, {mbAll, "&All", QMessageBox::AcceptRole, mrAll},
    };
    QList<QPair<QAbstractButton *, int>> map;
    for (const B &b : all) {
        if (!(buttons & b.Btn)) continue;
        QPushButton *pb = box.addButton(QString::fromLatin1(b.Caption), b.Role);
        map.append({pb, b.Result});
        if (!box.defaultButton()) box.setDefaultButton(pb);
    }
    if (map.isEmpty()) map.append({box.addButton(QMessageBox::Ok), mrOk});
    box.exec();
    for (const auto &m : map)
        if (box.clickedButton() == m.first) return m.second;
    return (buttons & mbCancel) ? mrCancel : ((buttons & mbNo) ? mrNo : mrOk);
}
} // namespace

void SetMessageHandler(TMessageHandler handler) { MessageHandler() = std::move(handler); }
void SetModalHandler(TModalHandler handler) { ModalHandler() = std::move(handler); }

int MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, QWidget *parent)
{
    const TOpenDialog open;
    if (MessageHandler()) return MessageHandler()({text, type, buttons});
    return RealMessageBox(text, type, buttons, parent);
}

void ShowMessage(const QString &text, QWidget *parent) { MessageDlg(text, mtCustom, mbOK, parent); }

void ShowPermissionDenied(QWidget *parent) { MessageDlg(PermissionDeniedText, mtError, mbOK, parent); }

int ShowModal(QDialog &dialog)
{
    FitToWorkArea(&dialog);
    const TOpenDialog open;
    if (ModalHandler()) return ModalHandler()(dialog);
    const int r = dialog.exec();
    return r == QDialog::Rejected ? int(mrCancel) : r;
}

int OpenModalDialogs() { return OpenDialogs(); }

void WhenNoModalDialog(QObject *context, std::function<void()> action)
{
    if (!context) return;
    if (OpenDialogs() == 0) {
        QTimer::singleShot(0, context, std::move(action));
        return;
    }
    WaitingForDialogs().emplace_back(context, std::move(action));
}
