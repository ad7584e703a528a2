#pragma once
// "User Detail": one row of TBL_SYSTEMUSERS, its name, department, PIN, password, linked physician, allowed
// billing statuses and every rights column, on one page per program or area.
//
//   TfmUserDetail detail(this, userID, isRole);        // -1: a new user
//   if (ShowModal(detail) == mrOk) list.Refresh();      // UserPK() is then the saved user's key
//
// Editing needs the signed-in user's UserControl 2; any other level shows the row read-only ("&Close", no OK).
// Password and PIN are never shown: the boxes show stars, and only what is typed over them is stored, as a salted
// hash (the PIN also as a keyed hash, which keeps PINs unique). An emptied PIN box removes the PIN.
// Nobody changes the rights of their own record, only user 1 edits user 1, and a user administrator grants no
// right above their own level (those choices are disabled, and the save refuses them).

#include "TfmSingleRecordEdit.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QToolButton;
class TDBCheckBox;
class TDBEdit;
class TDBLookupComboBox;

class TfmUserDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmUserDetail(QWidget *AOwner, int AUserPK, bool AIsRole);

    QTabWidget *pcUser;
    TDBEdit *ebUserName;
    TDBEdit *ebFullName;
    TDBLookupComboBox *lcbDepartment;
    QLineEdit *ebPIN;
    QLabel *lblPassword;
    QLineEdit *ebPassword;
    QLabel *lblConfirmPassword;
    QLineEdit *ebConfirmPassword;   // a new password is typed twice
    QLineEdit *ebPhysician;
    QToolButton *btnFindPhysician;
    QToolButton *btnClearPhysician;
    QListWidget *lbBillingStatuses;
    TDBCheckBox *cbViewAccessLog;
    TDBCheckBox *cbReRoll;
    TClientDataSet *cdsDepartments;

    int UserPK() const { return FUserPK; }
    bool IsRole() const { return FIsRole; }

    // The data-aware controls of a column (two where a column is on two pages).
    std::vector<QWidget *> ControlsOf(const QString &AColumn) const;

    // The physician picker; a key of 0 or more becomes ProviderPK.
    void btnFindPhysicianClick();
    void btnClearPhysicianClick();
    // Checks and writes the row; the saved UserID, 0 when nothing was saved.
    int SaveRecord() override;

    // The columns the window sets to 0 where they are NULL: for an existing row, and for a new one.
    static QStringList ZeroDefaultColumns(bool ANewRecord);

protected:
    // Closing without OK also asks before typed secrets or status choices are dropped.
    void done(int AResult) override;

private:
    void BuildPages();
    void LoadRecord();
    void ShowPhysician();
    void SetDefaults(bool ANewRecord);
    bool ValidatePassword();
    bool ValidatePIN();
    // Nobody changes their own rights; nobody but the system administrator grants a right above their own.
    void ReadOwnRights();
    void LimitRights();
    bool RightsChangesAllowed();
    bool OwnRecord() const;
    bool AboveOwnLevel(const QString &AColumn, const QVariant &AValue) const;

    int FUserPK;
    bool FIsRole;
    bool FUpdatePassword = false;
    bool FUpdatePIN = false;
    bool FStatusesChanged = false;
    std::vector<std::pair<QString, QWidget *>> FColumnControls;
    QHash<QString, QVariant> FOwnRights;      // the signed-in user's, by upper-case column
    QHash<QString, QVariant> FLoadedRights;   // the row's as it was opened (defaults set)
};

// Texts of the save's checks.
extern const char *const UserPINUniqueText;   // "PIN # must be unique."
extern const char *const PasswordsDifferText;   // the two password boxes hold different texts
