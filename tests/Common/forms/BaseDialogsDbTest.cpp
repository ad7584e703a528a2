// The base dialogs over rows of the main database: the table look-up's search and order, the select dialog's
// delete, and the edit dialog's question before unsaved changes are dropped.

#include "BaseDialogsTest.h"
#include "ClientDataSet.h"
#include "DbError.h"
#include "DBControls.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TRadioGroup.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using testsupport::Answer;
using testsupport::OnModal;
using testsupport::ShownTexts;

namespace {

// Runs the base dialogs against a small INVOICETYPE table in a test database that also serves as
// the program's main connection. The table look-up opens its query while being built, and the
// tests then type and press keys to watch which row becomes current. The select and edit dialogs
// have their datasets set up and opened by the test itself. Replies to questions are set before
// the action that raises them, and the questions are read back afterwards. Count asks the table
// directly, so a delete is checked in the database as well as in the dialog's dataset.
class TBaseDialogsDbTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        MainConnection = &Conn();
        // Inserted out of order on purpose: by code they run 100, 200, 990, 995, by description
        // Alpha, Beta, Office, Zeta. Two codes share the prefix 99, which the search test needs.
        for (auto [code, descript] : {std::pair{"990", "Zeta refund"}, {"100", "Office"}, {"995", "Alpha deposit"},
                                      {"200", "Beta clinic"}})
            Conn().ExecSQL("INSERT INTO INVOICETYPE (CODE, DESCRIPT, ACTIVE) VALUES (:C, :D, 1)", {{"C", code}, {"D", descript}});
    }
    void TearDown() override
    {
        // Cleared before the base class tears down, so the global never points at a connection
        // that is being dismantled.
        MainConnection = nullptr;
        TDbTest::TearDown();
    }
    static constexpr const char *Sql = "SELECT INVOICETYPEPK, CODE, DESCRIPT FROM INVOICETYPE";

    int Count() { return Conn().ExecScalar("SELECT COUNT(*) FROM INVOICETYPE").toInt(); }
};

QString Current(TClientDataSet *ds, const char *field) { return ds->FieldByName(field).AsString(); }

} // namespace

TEST_F(TBaseDialogsDbTest, TableLookupFindsRowsByCodeOrDescription)
{
    TfmTestTableLookup dlg(nullptr, 0, Sql);
    ASSERT_TRUE(dlg.cdsLookUp->Active());
    dlg.rgSearchClick();
    // The click handler is called directly here, with Code still the chosen order; it sets the
    // index and shows the box that belongs to it.
    EXPECT_EQ(dlg.cdsLookUp->IndexFieldNames(), "CODE");
    EXPECT_FALSE(dlg.ebID->isHidden());
    EXPECT_TRUE(dlg.ebDescription->isHidden());
    EXPECT_EQ(dlg.gLookUp->SortColumns(), (QList<TGridSortColumn>{{dlg.gLookUp->ColumnOf("CODE"), soAscending}}));

    QTest::keyClicks(dlg.ebID, "99");
    EXPECT_EQ(Current(dlg.cdsLookUp, "CODE"), "990");
    QTest::keyClick(dlg.ebID, Qt::Key_Down);
    EXPECT_EQ(Current(dlg.cdsLookUp, "CODE"), "995");
    QTest::keyClicks(dlg.ebID, "7");   // "997": no row, the current row stays
    EXPECT_EQ(Current(dlg.cdsLookUp, "CODE"), "995");

    // The text is set while the order is still Code. Choosing Description must then search for
    // what the box already holds: the current row moves from 995, Alpha deposit, to Beta clinic,
    // and lower-case "be" matches it.
    dlg.ebDescription->setText("be");
    dlg.rgSearch->Button(1)->click();
    EXPECT_EQ(dlg.cdsLookUp->IndexFieldNames(), "DESCRIPT");
    EXPECT_TRUE(dlg.ebID->isHidden());
    EXPECT_FALSE(dlg.ebDescription->isHidden());
    EXPECT_EQ(Current(dlg.cdsLookUp, "DESCRIPT"), "Beta clinic");
    QTest::keyClick(dlg.ebDescription, Qt::Key_Up);
    EXPECT_EQ(Current(dlg.cdsLookUp, "DESCRIPT"), "Alpha deposit");

    // Pick mode: a double click clicks OK.
    int oks = 0;
    QObject::connect(dlg.btnOK, &QPushButton::clicked, [&] { ++oks; });
    emit dlg.gLookUp->RecordActivated(0);
    EXPECT_EQ(oks, 1);
}

TEST_F(TBaseDialogsDbTest, TableLookupBrowseModeIgnoresDoubleClicksAndClosesItsRows)
{
    auto dlg = std::make_unique<TfmTestTableLookup>(nullptr, 1, Sql);
    TClientDataSet *ds = dlg->cdsLookUp;
    bool closed = false;
    // The hook writes to a local declared after dlg, which would be destroyed before it. The
    // explicit reset below runs the dialog's destructor while the flag still exists.
    ds->BeforeClose = [&](TClientDataSet &) { closed = true; };
    int oks = 0;
    QObject::connect(dlg->btnOK, &QPushButton::clicked, [&] { ++oks; });
    emit dlg->gLookUp->RecordActivated(0);
    EXPECT_EQ(oks, 0);
    dlg.reset();
    EXPECT_TRUE(closed);
}

TEST_F(TBaseDialogsDbTest, TableLookupThatCannotOpenItsQueryFails)
{
    // The query is opened inside the constructor, so the error leaves from there and no dialog
    // exists afterwards.
    EXPECT_THROW({ TfmTestTableLookup dlg(nullptr, 0, "SELECT NOSUCHCOLUMN FROM INVOICETYPE"); }, EDatabaseError);
}

TEST_F(TBaseDialogsDbTest, SelectDialogDeletesAfterConfirmation)
{
    TfmTestSelect dlg(nullptr, true, 2);
    dlg.cdsRecords->SetCommandText(Sql);
    dlg.cdsRecords->SetUpdateTableName("INVOICETYPE");
    dlg.cdsRecords->Open();
    // Records count from 0, so this is the second row inserted, code 100. The query has no ORDER
    // BY, and the last check of this test relies on that position.
    dlg.gRecords->SetFocusedRecord(1);

    // The first round goes through the Delete key and is refused, the second through the button
    // and is confirmed. Both must ask the same question.
    Answer(mrNo);
    QTest::keyClick(dlg.gRecords, Qt::Key_Delete);
    EXPECT_EQ(Count(), 4);
    Answer(mrYes);
    dlg.btnDelete->click();
    EXPECT_EQ(ShownTexts(), (QStringList{"Are you sure you wish to delete this record?",
                                         "Are you sure you wish to delete this record?"}));
    // The table lost one row, the dataset agrees with it, and the row that went is the focused
    // one.
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(dlg.cdsRecords->RecordCount(), 3);
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM INVOICETYPE WHERE CODE = '100'").toInt(), 0);
}

TEST_F(TBaseDialogsDbTest, EditDialogAsksBeforeDroppingChangesOnEveryWayOut)
{
    TfmTestEdit dlg(nullptr, 1, false);
    dlg.cdsRecord->SetCommandText(QString(Sql) + " WHERE CODE = '100'");
    dlg.cdsRecord->SetUpdateTableName("INVOICETYPE");
    dlg.cdsRecord->Open();
    // Placed inside the dialog's group box, so that keys the field does not use reach the dialog.
    // The parent deletes it.
    auto *ebCode = new TDBEdit(dlg.gbDetail);
    ebCode->Bind(dlg.cdsRecord, "CODE");
    // Typed at the end of the value, giving "100X" and an unsaved change.
    QTest::keyClicks(ebCode, "X");

    OnModal([&](QDialog &d) {
        Answer(mrNo);
        QTest::keyClick(ebCode, Qt::Key_Escape);
        EXPECT_EQ(d.result(), 0);                         // kept open
        EXPECT_EQ(dlg.cdsRecord->State(), dsEdit);        // the row back in edit
        EXPECT_EQ(ebCode->text(), "100X");
        Answer(mrNo);
        d.reject();                                       // the title bar's close button
        EXPECT_EQ(d.result(), 0);
        // Only this third attempt is allowed to drop the change and close.
        Answer(mrYes);
        dlg.btnCancel->click();
        return d.result();
    });
    EXPECT_EQ(ShowModal(dlg), mrCancel);
    // One question for each way out: Escape, the close button and Cancel.
    EXPECT_EQ(ShownTexts(), QStringList(3, "Discard changes to record?"));
    EXPECT_EQ(dlg.cdsRecord->ChangeCount(), 0);
    EXPECT_EQ(ebCode->text(), "100");

    // Unchanged, or saved with OK: no question.
    testsupport::ClearShown();
    // The same dialog is shown again, so dropping the change must have left it usable and with
    // nothing to ask about.
    OnModal([&](QDialog &d) {
        dlg.btnCancel->click();
        return d.result();
    });
    EXPECT_EQ(ShowModal(dlg), mrCancel);
    QTest::keyClicks(ebCode, "Y");
    OnModal([&](QDialog &d) {
        dlg.btnOK->click();
        return d.result();
    });
    EXPECT_EQ(ShowModal(dlg), mrOk);
    EXPECT_TRUE(ShownTexts().isEmpty());
}
