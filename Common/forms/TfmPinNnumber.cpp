#include "TfmPinNnumber.h"

#include "CommonRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "PasswordHash.h"
#include "SQLConnection.h"
#include "SQLQuery.h"
#include "TDataServices.h"
#include "TFormKeys.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

const char *const InvalidPinText = "Invalid User Name or PIN";
const char *const PinLockedText = "Too many failed PIN entries. Try again later.";

namespace {

void RecordAnswer(TSQLConnection &AConnection, const QString &AApprover, bool AApproved,
                  const TMedicalAdminAction &AAction, TDateTime ANow)
{
    AConnection.ExecSQL("INSERT INTO MEDICALADMINAPPROVAL (APPROVER, SIGNEDINUSER, USERACTION, OBJECTNAME, OBJECTKEY, "
                        "APPROVED, APPROVALDATE) VALUES (:APPROVER, :SIGNEDIN, :ACTION, :OBJECT, :KEY, :APPROVED, :AT)",
                        {{"APPROVER", AApprover.left(100)},
                         {"SIGNEDIN", CurrentUserName.left(100)},
                         {"ACTION", AAction.Action.left(50)},
                         {"OBJECT", AAction.ObjectName.left(50)},
                         {"KEY", AAction.ObjectKey},
                         {"APPROVED", AApproved ? "T" : "F"},
                         {"AT", DateTimeValue(ANow)}});
}

// The refusals of the name since its last approval, counted within the lock period.
bool Locked(TSQLConnection &AConnection, const QString &AUserName, TDateTime ANow)
{
    TSQLQuery q(AConnection);
    q.SetSQL("SELECT APPROVED FROM MEDICALADMINAPPROVAL WHERE UPPER(APPROVER) = :NAME AND APPROVALDATE >= :SINCE "
             "ORDER BY APPROVALDATE DESC, MEDICALADMINAPPROVALPK DESC");
    q.ParamByName("NAME").SetAsString(AUserName.toUpper());
    q.ParamByName("SINCE").SetAsDateTime(IncMinute(ANow, -PinLockMinutes));
    int refused = 0;
    for (q.Open(); !q.Eof() && q.FieldByName("APPROVED").AsString() != "T"; q.Next())
        if (++refused >= MaxFailedPinTries) return true;
    return false;
}

bool PinMatches(TSQLConnection &AConnection, int AUserID, const QString &APin, const QString &AStored)
{
    if (IsPasswordHash(AStored)) return VerifyPassword(APin, AStored);
    // A PIN an older version kept in the clear: checked once, then kept as a hash like every other.
    if (AStored.trimmed().isEmpty() || AStored.trimmed() != APin) return false;
    QString keyed;
    const bool haveKey = KeyedHash(APin, keyed);
    AConnection.ExecSQL(QString("UPDATE TBL_SYSTEMUSERS SET PINNO = :PIN%1 WHERE UserID = :ID").arg(haveKey ? ", PINKEY = :KEY" : ""),
                        haveKey ? TParamValues{{"PIN", HashPassword(APin)}, {"KEY", keyed}, {"ID", AUserID}}
                                : TParamValues{{"PIN", HashPassword(APin)}, {"ID", AUserID}});
    return true;
}

} // namespace

TPinCheck CheckMedicalAdminPin(TSQLConnection &AConnection, const QString &AUserName, const QString &APin,
                               const TMedicalAdminAction &AAction, QString &AApprover, TDateTime ANow)
{
    AApprover.clear();
    const QString name = AUserName.trimmed();
    if (Locked(AConnection, name, ANow)) return TPinCheck::Locked;
    static const QRegularExpression digits("^[0-9]+$");
    const QString pin = APin.trimmed();
    bool approved = false;
    QString stored;
    if (!name.isEmpty() && digits.match(pin).hasMatch()) {
        TSQLQuery q(AConnection);
        q.SetSQL("SELECT UserID, UserName, PINNO, MEDICALADMIN FROM TBL_SYSTEMUSERS WHERE UPPER(UserName) = :USERNAME");
        q.ParamByName("USERNAME").SetAsString(name.toUpper());
        q.Open();
        if (!q.Eof() && q.FieldByName("MEDICALADMIN").AsString() == "T") {
            const int userID = q.FieldByName("UserID").AsInteger();
            stored = q.FieldByName("UserName").AsString().trimmed();
            const QString pinNo = q.FieldByName("PINNO").AsString();
            q.Next();
            approved = q.Eof() && PinMatches(AConnection, userID, pin, pinNo);
        }
    }
    RecordAnswer(AConnection, approved ? stored : name, approved, AAction, ANow);
    if (approved) AApprover = stored;
    return approved ? TPinCheck::Approved : TPinCheck::Refused;
}

TfmPinNnumber::TfmPinNnumber(QWidget *AOwner, const TMedicalAdminAction &AAction)
    : QDialog(AOwner, FixedDialogFlags), FAction(AAction)
{
    ApplyDesignedFont(this);
    setWindowTitle("Pin Number");
    const TBoxDialogFrame frame = BuildBoxDialog(this);
    frame.Box->setTitle("Medical Administrator");
    auto *form = new QFormLayout(frame.Box);
    ebUserName = new QLineEdit(frame.Box);
    ebUserName->setObjectName("ebUserName");
    ebPin = new QLineEdit(frame.Box);
    ebPin->setObjectName("ebPin");
    ebPin->setEchoMode(QLineEdit::Password);
    ebPin->setStyleSheet("lineedit-password-character: 42");   // "*"
    form->addRow("User Name", ebUserName);
    form->addRow("PIN", ebPin);
    btnOK = frame.OK;
    btnCancel = frame.Cancel;
    connect(btnOK, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    ebUserName->setFocus();
}

void TfmPinNnumber::btnOKClick()
{
    QString approver;
    const TPinCheck check =
        CheckMedicalAdminPin(*MainConnection, ebUserName->text(), ebPin->text(), FAction, approver, Now());
    if (check == TPinCheck::Approved) {
        bAdmin = true;
        sPinUser = approver;
        done(mrOk);
        return;
    }
    ebPin->clear();
    MessageDlg(check == TPinCheck::Locked ? PinLockedText : InvalidPinText, mtError, mbOK, this);
    if (check == TPinCheck::Locked || ++FTries >= MaxPinTries) done(mrCancel);
}

bool AskMedicalAdminPin(QString &AUserName, const TMedicalAdminAction &AAction, QWidget *AOwner)
{
    TfmPinNnumber dialog(AOwner, AAction);
    ShowModal(dialog);
    AUserName = dialog.PinUser();
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    return dialog.Admin();
}
