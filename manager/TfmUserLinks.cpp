/*
 * Edits the links between one user and the rows of another table in a dialog with two lists, those
 * not yet linked and those linked. A TLinkKind supplies the queries, table, key names and
 * captions, so the two derived dialogs at the end consist of nothing but that data. Additions are
 * posted to cdsLinked and sent with ApplyUpdates, while removals run DELETE statements directly on
 * its connection. Each successful change ends by querying both lists again, which is what moves a
 * row from one side to the other.
 */
#include "TfmUserLinks.h"

#include "CommonRoutines.h"
#include "DbError.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TNextPK.h"
#include "TSecurityControl.h"
#include "TdmMain.h"
#include "TfmCodeTableLookup.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Read again at each click; a null dmMain counts as level 0.
int UserControlLevel() { return dmMain ? int(dmMain->MySecurity.UserControl) : 0; }

// Configures a list but leaves opening it to the caller. ASQL must contain :ID, which receives the
// user's key. With APersonName the query must also return LASTORGNAME and FNAME, and AShownField
// has to be "Name", because the calculation writes to that literal field name.
void PrepareList(TClientDataSet &AList, const QString &ASQL, int AUserID, const QString &AKey, bool APersonName,
                 const QString &AShownField)
{
    AList.SetConnection(MainConnection);
    AList.SetCommandText(ASQL);
    AList.ParamByName("ID").SetAsInteger(AUserID);
    AList.SetKeyFields(AKey);
    if (APersonName) {
        AList.AddCalcField(AShownField, ftString, 110);
        AList.OnCalcFields = [](TClientDataSet &ds) {
            ds.FieldByName("Name").SetAsString(
                FormatPersonName(ds.FieldByName("LASTORGNAME").AsString(), ds.FieldByName("FNAME").AsString(), QString()));
        };
    }
}

} // namespace

TfmUserLinks::TfmUserLinks(QWidget *AOwner, int AUserID, const QString &AUserName, const TLinkKind &AKind)
    : QDialog(AOwner, FixedDialogFlags), FKind(AKind), FUserID(AUserID)
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle(FKind.Caption + AUserName);

    gbAvailable = new QGroupBox(FKind.AvailableCaption, this);
    grdAvailable = new TDBGrid(gbAvailable);
    grdAvailable->setObjectName("grdAvailable");
    (new QVBoxLayout(gbAvailable))->addWidget(grdAvailable);
    gbLinked = new QGroupBox(FKind.LinkedCaption, this);
    grdLinked = new TDBGrid(gbLinked);
    grdLinked->setObjectName("grdLinked");
    (new QVBoxLayout(gbLinked))->addWidget(grdLinked);

    btnAddAll = DialogButton(">>", this);
    btnAdd = DialogButton(">", this);
    btnRemove = DialogButton("<", this);
    btnRemoveAll = DialogButton("<<", this);
    btnClose = DialogButton(FKind.CloseCaption, this);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton *b : {btnAddAll, btnAdd, btnRemove, btnRemoveAll}) middle->addWidget(b);
    middle->addStretch();
    auto *lists = new QHBoxLayout;
    lists->addWidget(gbAvailable, 1);
    lists->addLayout(middle);
    lists->addWidget(gbLinked, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(ButtonRow({}, {btnClose}));
    resize(640, 420);

    // The handlers report a failed write by throwing, and an exception must not escape into Qt's
    // event loop, so each runs inside RunGuarded.
    connect(btnAdd, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnAddClick(); }); });
    connect(btnAddAll, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnAddAllClick(); }); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnRemoveClick(); }); });
    connect(btnRemoveAll, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnRemoveAllClick(); }); });
    // There is nothing to save on closing, since every button has already written its change.
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });

    PrepareList(cdsAvailable, FKind.AvailableSQL, FUserID, FKind.TargetKey, FKind.PersonName, FKind.ShownField);
    // Keyed by the link's own key, not the target's, so two links to the same target remain
    // separate rows.
    PrepareList(cdsLinked, FKind.LinkedSQL, FUserID, FKind.LinkKey, FKind.PersonName, FKind.ShownField);
    // The linked query joins two tables; this names the one that inserts go to.
    cdsLinked.SetUpdateTableName(FKind.LinkTable);
    cdsAvailable.Open();
    cdsLinked.Open();
    ShowOnlyFields(cdsAvailable, {{FKind.ShownField, FKind.ShownCaption}});
    ShowOnlyFields(cdsLinked, {{FKind.ShownField, FKind.ShownCaption}});
    grdAvailable->SetDataSet(&cdsAvailable);
    grdLinked->SetDataSet(&cdsLinked);
}

void TfmUserLinks::RefreshLists()
{
    cdsAvailable.Refresh();
    cdsLinked.Refresh();
}

// Only queues the row: nothing is written until the caller runs ApplyUpdates, and a caller that
// fails must run CancelUpdates. The joined name or description is not filled in here and arrives
// with RefreshLists.
void TfmUserLinks::AddLink(int ATargetKey)
{
    cdsLinked.Append();
    cdsLinked.FieldByName(FKind.LinkKey).SetAsInteger(FKind.NextLinkKey());
    cdsLinked.FieldByName(FKind.TargetKey).SetAsInteger(ATargetKey);
    cdsLinked.FieldByName("UserID").SetAsInteger(FUserID);
    cdsLinked.Post();
}

void TfmUserLinks::btnAddClick()
{
    if (!CheckAccess(UserControlLevel(), anEdit, this)) return;
    if (cdsAvailable.IsEmpty()) return;
    AddLink(cdsAvailable.FieldByName(FKind.TargetKey).AsInteger());
    if (cdsLinked.ApplyUpdates(0) != 0) {
        // The text is copied before the updates are cancelled, so the exception does not depend on
        // the error list afterwards.
        const QString why = cdsLinked.ApplyErrors().front().Message;
        // Otherwise the rejected row would stay queued and go out again with the next add.
        cdsLinked.CancelUpdates();
        throw EDatabaseError(why);
    }
    RefreshLists();
}

void TfmUserLinks::btnAddAllClick()
{
    if (!CheckAccess(UserControlLevel(), anEdit, this)) return;
    if (cdsAvailable.IsEmpty()) return;
    // Every key is drawn before the write, which holds them all in one transaction.
    cdsAvailable.DisableControls();
    cdsLinked.DisableControls();
    try {
        // AddLink changes only cdsLinked, so this walk neither loses nor skips rows. Three
        // available rows give three queued inserts and a single ApplyUpdates.
        for (cdsAvailable.First(); !cdsAvailable.Eof(); cdsAvailable.Next())
            AddLink(cdsAvailable.FieldByName(FKind.TargetKey).AsInteger());
        if (cdsLinked.ApplyUpdates(0) != 0) throw EDatabaseError(cdsLinked.ApplyErrors().front().Message);
    } catch (...) {
        // Also reached when drawing a key fails partway, so rows queued before the failure are
        // dropped too. Both lists must get their controls back before the rethrow, or the grids
        // would stop following their data.
        cdsLinked.CancelUpdates();
        cdsAvailable.EnableControls();
        cdsLinked.EnableControls();
        throw;
    }
    cdsAvailable.EnableControls();
    cdsLinked.EnableControls();
    RefreshLists();
}

// Deletes the current link or all listed ones. The keys are gathered first and the deletes bypass
// cdsLinked, which therefore still shows the removed rows until RefreshLists.
void TfmUserLinks::RemoveLinks(bool AAll)
{
    if (!CheckAccess(UserControlLevel(), anEdit, this)) return;
    if (cdsLinked.IsEmpty()) return;
    QList<int> keys;
    if (AAll) {
        for (int row = 0; row < cdsLinked.RecordCount(); ++row)
            keys << cdsLinked.RowValue(row, cdsLinked.FieldByName(FKind.LinkKey).Index()).toInt();
    } else {
        keys << cdsLinked.FieldByName(FKind.LinkKey).AsInteger();
    }
    TSQLConnection &conn = *cdsLinked.Connection();
    {
        // Commit is reached only if no DELETE threw. The inner block ends the transaction object's
        // life before the lists are queried again.
        TDBTransaction tx(conn);
        for (int key : keys)
            conn.ExecSQL(QString("DELETE FROM %1 WHERE %2=:PK").arg(FKind.LinkTable, FKind.LinkKey), {{"PK", key}});
        tx.Commit();
    }
    RefreshLists();
}

void TfmUserLinks::btnRemoveClick() { RemoveLinks(false); }

void TfmUserLinks::btnRemoveAllClick() { RemoveLinks(true); }

// Both queries require INTERNAL='T', so a link to any other provider appears in neither list and
// Remove All leaves it alone. The shown "Name" is no column of the queries but the calculated
// field, hence the final true.
TfmUserPhysician::TfmUserPhysician(QWidget *AOwner, int AUserID, const QString &AUserName)
    : TfmUserLinks(AOwner, AUserID, AUserName,
                   {"Physicians For User ", "Physicians", "Physicians For This User",
                    "SELECT PROVIDERPK, LASTORGNAME, FNAME FROM PROVIDER WHERE INTERNAL='T' AND PROVIDERPK NOT IN "
                    "(SELECT PROVIDERPK FROM PROVIDERUSERLINK WHERE UserID=:ID AND PROVIDERPK IS NOT NULL) "
                    "ORDER BY LASTORGNAME, FNAME",
                    "SELECT PROVIDERUSERLINK.PROVIDERUSERLINKPK PROVIDERUSERLINKPK, PROVIDERUSERLINK.PROVIDERPK "
                    "PROVIDERPK, PROVIDERUSERLINK.UserID UserID, PROVIDER.LASTORGNAME LASTORGNAME, PROVIDER.FNAME FNAME "
                    "FROM PROVIDER, PROVIDERUSERLINK WHERE PROVIDER.PROVIDERPK = PROVIDERUSERLINK.PROVIDERPK AND "
                    "PROVIDER.INTERNAL='T' AND PROVIDERUSERLINK.UserID=:ID",
                    "PROVIDERUSERLINK", "PROVIDERUSERLINKPK", "PROVIDERPK", &TNextPK::GetNextProviderUserLinkPK, "Close",
                    "Name", "Name", true})
{
}

// DESCRIPT comes straight from the table, so no calculated field is needed. The IS NOT NULL test
// matters: with a single NULL in the subquery, NOT IN is never true and the available list would
// be empty. Only the available list is sorted by its query.
TfmUserLocation::TfmUserLocation(QWidget *AOwner, int AUserID, const QString &AUserName)
    : TfmUserLinks(AOwner, AUserID, AUserName,
                   {"Locations For User ", "Locations", "User Locations",
                    "SELECT LOCATIONPK, DESCRIPT FROM LOCATION WHERE LOCATIONPK NOT IN "
                    "(SELECT LOCATIONPK FROM USERLOCATIONLINK WHERE UserID=:ID AND LOCATIONPK IS NOT NULL) "
                    "ORDER BY DESCRIPT",
                    "SELECT USERLOCATIONLINK.USERLOCATIONLINKPK USERLOCATIONLINKPK, USERLOCATIONLINK.LOCATIONPK "
                    "LOCATIONPK, USERLOCATIONLINK.UserID UserID, LOCATION.DESCRIPT DESCRIPT FROM LOCATION, "
                    "USERLOCATIONLINK WHERE USERLOCATIONLINK.LOCATIONPK=LOCATION.LOCATIONPK AND "
                    "USERLOCATIONLINK.UserID=:ID",
                    "USERLOCATIONLINK", "USERLOCATIONLINKPK", "LOCATIONPK", &TNextPK::GetNextUserLocationLinkPK,
                    "&Close", "DESCRIPT", "Description", false})
{
}
