#pragma once
// The login dialog: a user of TBL_SYSTEMUSERS signs in with name and password.
//
// The name is looked up without regard to letter case; the password is checked against the stored form (a
// salted hash, or the old transform, which a successful sign-in replaces by a hash). After OK, UserName is the
// name as stored in the user's row, so the rest of the sign-in finds that row on every engine.

#include "ClientDataSet.h"
#include "TSecurityControl.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TfmUserLogin : public QDialog
{
    Q_OBJECT
public:
    // With ASaveInfo the last user name is filled in and the accepted one remembered ("Login"/"UserName").
    TfmUserLogin(QWidget *AOwner, bool ASaveInfo);

    QLineEdit *ebUserID;
    QLineEdit *ebPassword;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    TClientDataSet cdsSystemUsers;    // the row whose upper-cased UserName is :USERNAME

    int UserNo() const { return FUserNo; }            // -1 until a password check succeeded
    QString UserName() const { return FUserName; }
    bool MedicalAdmin() const { return FMedicalAdmin; }
    TSecurityControl UserSecurity{};

    // The machine's automatic default user ("AutoDefaultUser" under "\Software\Tolvar"); -1 when none.
    static int DefaultUserLogin();
    // UserName of that user; empty when no row has its id. Needs no dialog: the default user signs in without one.
    static QString DefaultUserName();

    // OK: checks the password; closes with OK, or shows "Invalid UserID/Password", clears the password and stays
    // open: no number of refused passwords ends the attempt, only Cancel does. Enter clicks OK and Esc Cancel,
    // whatever control has the focus.
    void btnOKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    int CheckUserPassword(const QString &AUserName, const QString &APassword);

    int FUserNo = -1;
    QString FUserName;
    bool FSaveInfo;
    bool FMedicalAdmin = false;
};

extern const char *const InvalidLoginText;   // "Invalid UserID/Password"
