#include "TfmUserLogin.h"

#include "DbError.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "PasswordHash.h"
#include "Preferences.h"
#include "TDBParamsFactory.h"
#include "TDataServices.h"
#include "TRegistry.h"
#include "TdmMain.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

const char *const InvalidLoginText = "Invalid UserID/Password";

TfmUserLogin::TfmUserLogin(QWidget *AOwner, bool ASaveInfo) : QDialog(AOwner, FixedDialogFlags), FSaveInfo(ASaveInfo)
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle("User Login (" + (dmMain ? dmMain->HostName() : QString()) + ":"
                   + (dmMain ? dmMain->DatabaseName() : QString()) + ")");

    const TBoxDialogFrame frame = BuildBoxDialog(this);
    frame.Box->setTitle("Enter ID Name And Password");
    auto *form = new QFormLayout(frame.Box);
    ebUserID = new QLineEdit(frame.Box);
    ebPassword = new QLineEdit(frame.Box);
    ebPassword->setEchoMode(QLineEdit::Password);
    ebPassword->setStyleSheet("lineedit-password-character: 42");   // "*"
    form->addRow("User ID", ebUserID);
    form->addRow("Password", ebPassword);
    btnOK = frame.OK;
    btnCancel = frame.Cancel;
    connect(btnOK, &QPushButton::clicked, this, &TfmUserLogin::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

    cdsSystemUsers.SetConnection(MainConnection);
    cdsSystemUsers.SetCommandText("SELECT * FROM TBL_SYSTEMUSERS WHERE UPPER(UserName) = :USERNAME");

    // What the dialog does when it is shown; it is always shown right after it is made.
    const QString lastUser = FSaveInfo ? ReadSetting("Login", "UserName").trimmed() : QString();
    if (!lastUser.isEmpty()) {
        ebUserID->setText(lastUser);
        ebUserID->selectAll();   // going back to the name and typing replaces it
        ebPassword->setFocus();
    } else {
        ebUserID->setFocus();
    }
}

void TfmUserLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) CentreOnWindow(this, nullptr);   // on the screen
}

int TfmUserLogin::DefaultUserLogin()
{
    TRegistry reg(false);
    reg.RootKey = HKEY_LOCAL_MACHINE;
    int id = -1;
    if (!reg.OpenKeyReadOnly("\\Software\\Tolvar\\") || !reg.ReadInteger("AutoDefaultUser", id)) return -1;
    return id;
}

QString TfmUserLogin::DefaultUserName()
{
    TClientDataSet user;
    user.SetConnection(MainConnection);
    user.SetCommandText("SELECT UserName FROM TBL_SYSTEMUSERS WHERE UserID = :ID");
    user.ParamByName("ID").SetAsInteger(DefaultUserLogin());
    user.Open();
    return user.IsEmpty() ? QString() : user.FieldByName("UserName").AsString();
}

void TfmUserLogin::btnOKClick()
{
    const QString password = ebPassword->text().trimmed();
    if (!password.isEmpty()) {
        try {
            FUserNo = CheckUserPassword(ebUserID->text().trimmed(), password);
        } catch (const EDatabaseError &e) {
            FUserNo = -1;
            MessageDlg(e.Message(), mtError, mbOK, this);
            return;
        }
    }
    if (password.isEmpty() || FUserNo == -1) {
        // Refused: the dialog stays open for another try, as many as the user makes, without the typed password.
        ebPassword->clear();
        MessageDlg(InvalidLoginText, mtError, mbOK, this);
        ebPassword->setFocus();
        return;
    }
    if (FSaveInfo) WriteSetting("Login", "UserName", FUserName);
    done(mrOk);
}

int TfmUserLogin::CheckUserPassword(const QString &AUserName, const QString &APassword)
{
    cdsSystemUsers.Close();
    cdsSystemUsers.ParamByName("USERNAME").SetAsString(AUserName.toUpper());
    cdsSystemUsers.Open();
    int result = -1;
    if (cdsSystemUsers.RecordCount() == 1) {
        const QString column = TDBParamsFactory::DatabasePlatform() > 1 ? "Password" : "Passwd";
        const QString stored = cdsSystemUsers.FieldByName(column).AsString();
        // Neither check ever matches an empty stored form.
        const bool hashed = IsPasswordHash(stored);
        if (hashed ? VerifyPassword(APassword, stored) : VerifyLegacyPassword(APassword, stored)) {
            result = cdsSystemUsers.FieldByName("UserID").AsInteger();
            FMedicalAdmin = cdsSystemUsers.FieldByName("MEDICALADMIN").AsString() == "T";
            // The sign-in goes on under the name as stored, whatever letter case was typed.
            FUserName = cdsSystemUsers.FieldByName("UserName").AsString();
            // The old reversible form is replaced as soon as the password is known to be right; should that
            // fail, the user still signs in and the next sign-in tries again.
            if (!hashed) {
                try {
                    cdsSystemUsers.Connection()->ExecSQL(
                        QString("UPDATE TBL_SYSTEMUSERS SET %1 = :STORED WHERE UserID = :ID").arg(column),
                        {{"STORED", HashPassword(APassword)}, {"ID", result}});
                } catch (const EDatabaseError &e) {
                    WriteStartupLog(QString("The password of user \"%1\" was not rehashed: %2").arg(FUserName, e.Message()));
                }
            }
            ReadUserSecurity(cdsSystemUsers, FUserName.toUpper(), UserSecurity);
        }
    }
    cdsSystemUsers.Close();
    return result;
}
