#pragma once
// The medical administrator's approval of one action on one record (sealing a follow-up, editing or removing a
// signed note): the approver types a user name and PIN into "Pin Number"; the PIN is checked against that
// user's stored hash, and only a medical administrator's matching PIN approves.
//
//   QString approver;
//   if (!AskMedicalAdminPin(approver, {"Sign And Seal", "ICFOLLOWUP", followUpPK})) return ShowPermissionDenied();
//   ... stamp the record with `approver` ...
//
// Every answer is recorded in MEDICALADMINAPPROVAL (approver, signed-in user, action, record, given or refused).
// One dialog allows MaxPinTries tries; a name with MaxFailedPinTries refusals in a row within the last
// PinLockMinutes is refused without a look-up until that time has passed. Cancel (Esc, the title bar) approves
// nothing and records nothing.

#include "TDateTime.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TSQLConnection;

// What is being approved: the action's name and the table and key of the record it acts on.
struct TMedicalAdminAction
{
    QString Action;
    QString ObjectName;
    int ObjectKey = 0;
};

constexpr int MaxPinTries = 3;
constexpr int MaxFailedPinTries = 5;
constexpr int PinLockMinutes = 15;

enum class TPinCheck { Approved, Refused, Locked };

// Checks a user name and PIN on the connection and records the answer. Approved: AApprover is the user's name as
// stored. A PIN kept in the clear by an older version is checked once and replaced by its hash.
TPinCheck CheckMedicalAdminPin(TSQLConnection &AConnection, const QString &AUserName, const QString &APin,
                               const TMedicalAdminAction &AAction, QString &AApprover, TDateTime ANow);

extern const char *const InvalidPinText;   // "Invalid User Name or PIN"
extern const char *const PinLockedText;    // "Too many failed PIN entries. Try again later."

class TfmPinNnumber : public QDialog
{
    Q_OBJECT
public:
    TfmPinNnumber(QWidget *AOwner, const TMedicalAdminAction &AAction);

    QLineEdit *ebUserName;
    QLineEdit *ebPin;   // shows "*" for each character
    QPushButton *btnOK;
    QPushButton *btnCancel;

    bool Admin() const { return bAdmin; }
    QString PinUser() const { return sPinUser; }

    // Checks the entries: approved closes with OK; a refusal says so and keeps the dialog for the next try, the
    // last one (or a locked name) closes it with Cancel.
    void btnOKClick();

private:
    TMedicalAdminAction FAction;
    bool bAdmin = false;
    QString sPinUser;
    int FTries = 0;
};

// Shows the dialog; true with the approver's name when a medical administrator approved, else false and empty.
bool AskMedicalAdminPin(QString &AUserName, const TMedicalAdminAction &AAction, QWidget *AOwner = nullptr);
