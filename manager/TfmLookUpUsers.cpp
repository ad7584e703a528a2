/*
 * The list of system users, built on the code-table list but with its own New, Edit and Delete.
 * Users are not edited in the list's dataset: the user window gets a key, and a stored procedure
 * removes a user, so each successful change ends in RefreshRows. FUnicode is fixed by the
 * constructor and decides which select runs and whether the role flag may be read.
 */
#include "TfmLookUpUsers.h"

#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "StoredProc.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TSecurityControl.h"
#include "TdmMain.h"
#include "TfmUserDetail.h"
#include "TfmUserLinks.h"

#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>

const char *const SysAdminDeleteText = "SysAdmin Cannot be deleted.";

namespace {

// The grid's columns follow the select list: user name, full name, department, role.
const char *const UnicodeUsersSQL =
    "SELECT TBL_SYSTEMUSERS.UserID UserID, TBL_SYSTEMUSERS.UserName UserName, TBL_SYSTEMUSERS.FullName FullName, "
    "DEPARTMENT.DESCRIPT DESCRIPT, TBL_SYSTEMUSERS.IS_ROLE IS_ROLE FROM TBL_SYSTEMUSERS LEFT OUTER JOIN DEPARTMENT "
    "ON TBL_SYSTEMUSERS.DEPARTMENTPK = DEPARTMENT.DEPARTMENTPK ORDER BY TBL_SYSTEMUSERS.UserName";
// The narrow list has no role flag.
const char *const ASCIIUsersSQL =
    "SELECT TBL_SYSTEMUSERS.UserID UserID, TBL_SYSTEMUSERS.UserName UserName, TBL_SYSTEMUSERS.FullName FullName, "
    "DEPARTMENT.DESCRIPT DESCRIPT FROM TBL_SYSTEMUSERS LEFT OUTER JOIN DEPARTMENT "
    "ON TBL_SYSTEMUSERS.DEPARTMENTPK = DEPARTMENT.DEPARTMENTPK ORDER BY TBL_SYSTEMUSERS.UserName";

// Without a main data module the level is 0. New and Delete read the level again on each call
// instead of keeping the one passed to the base class.
int UserControlLevel() { return dmMain ? int(dmMain->MySecurity.UserControl) : 0; }

} // namespace

TfmLookUpUsers::TfmLookUpUsers(QWidget *AOwner, bool AUnicode)
    : TfmCodeTableLookup(AOwner, 1, UserControlLevel(),
                         {"System Users", AUnicode ? UnicodeUsersSQL : ASCIIUsersSQL, QString(), "UserID", "UserName",
                          "FullName", "SystemUsers", {"User Name", "Name"}}),
      FUnicode(AUnicode)
{
    ShowColumns({{"UserName", "User Name"}, {"FullName", "Full Name"}, {"DESCRIPT", "Department"}, {"IS_ROLE", "Role"}});
    // IS_ROLE is only in the Unicode select, so this check column and the field read in EditRecord
    // both depend on FUnicode.
    if (FUnicode) gLookUp->SetCheckColumn(gLookUp->ColumnOf("IS_ROLE"), "-1", "0");
    resize(700, 500);

    btnAdditional = DialogButton("Additional", this);
    btnAdditional->setObjectName("btnAdditional");
    ppmAdditional = new QMenu(btnAdditional);
    miPhysicians = ppmAdditional->addAction("Physicians");
    miLocations = ppmAdditional->addAction("Locations");
    btnAdditional->setMenu(ppmAdditional);
    // Expects the button row to be the last item of the window's layout and puts the button fourth
    // in it (index 3). If that item is no box layout, the cast gives null and the button is not
    // added to the row.
    for (QLayoutItem *item : {layout()->itemAt(layout()->count() - 1)})
        if (auto *row = qobject_cast<QBoxLayout *>(item->layout())) row->insertWidget(3, btnAdditional);
    connect(miPhysicians, &QAction::triggered, this, [this] { RunGuarded([this] { miPhysiciansClick(); }); });
    connect(miLocations, &QAction::triggered, this, [this] { RunGuarded([this] { miLocationsClick(); }); });
    // Goes through the button, not straight to EditRecord, so a double click does nothing while
    // btnEdit is disabled.
    connect(gLookUp, &TDBGrid::RecordActivated, btnEdit, &QPushButton::click);
}

// The -1 must not reach the user window by accident, since NewRecord passes -1 there for a new
// user; the callers therefore test HasCurrentRow first.
int TfmLookUpUsers::CurrentUserID() const
{
    return HasCurrentRow() ? cdsLookUp->FieldByName("UserID").AsInteger() : -1;
}

void TfmLookUpUsers::NewRecord()
{
    if (!CheckAccess(UserControlLevel(), anEdit, this)) return;
    TfmUserDetail detail(this, -1, false);
    if (ShowModal(detail) == mrOk) RefreshRows();
}

void TfmLookUpUsers::EditRecord()
{
    if (!HasCurrentRow()) return;
    // The narrow list knows no roles.
    const bool role = FUnicode && cdsLookUp->FieldByName("IS_ROLE").AsInteger() != 0;
    TfmUserDetail detail(this, CurrentUserID(), role);
    if (ShowModal(detail) == mrOk) RefreshRows();
}

void TfmLookUpUsers::DeleteRecord()
{
    if (!HasCurrentRow()) return;
    if (!CheckAccess(UserControlLevel(), anEdit, this)) return;
    const int user = CurrentUserID();
    // Tested before the question, so key 1 reaches neither the confirmation nor the procedure.
    if (user == 1) {
        MessageDlg(SysAdminDeleteText, mtError, mbOK, this);
        return;
    }
    if (MessageDlg(ConfirmDeleteText, mtConfirmation, mbYesNo, this) != mrYes) return;
    // Runs on the list's own connection and bypasses the dataset, which still holds the removed
    // row until RefreshRows.
    TSQLStoredProc proc(*cdsLookUp->Connection(), "dbo.Remove_SystemUser");
    proc.Params().Add("@UserPK", ftInteger).SetAsInteger(user);
    proc.ExecProc();
    RefreshRows();
}

void TfmLookUpUsers::miPhysiciansClick()
{
    if (!HasCurrentRow()) return;
    TfmUserPhysician links(this, CurrentUserID(), cdsLookUp->FieldByName("UserName").AsString());
    ShowModal(links);
}

void TfmLookUpUsers::miLocationsClick()
{
    if (!HasCurrentRow()) return;
    TfmUserLocation links(this, CurrentUserID(), cdsLookUp->FieldByName("UserName").AsString());
    ShowModal(links);
}

void ShowSystemUsers(bool AUnicode)
{
    if (AUnicode) {
        TfmLookUpUsersUnicode list(nullptr);
        ShowModal(list);
    } else {
        TfmLookUpUsersASCII list(nullptr);
        ShowModal(list);
    }
}
