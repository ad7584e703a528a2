// The inventory search: the kinds and their fields, patterns with their wildcards, a key's row, the stock panel,
// the unpriced mark, the stored field and OK.

#include "CodeLookUpFixture.h"
#include "Preferences.h"
#include "TCodeSet.h"
#include "TdmMain.h"
#include "TestSupport.h"
#include "TfmInventorySearchBasic.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace codesetfixtures;

namespace {

QStringList Logged;
void Log(const QString &text) { Logged << text; }

class TInventorySearchDbTest : public TCodeWindowDbTest
{
protected:
    void SetUp() override
    {
        TCodeWindowDbTest::SetUp();
        Gauze = Add({.Type = ctItem, .Code = "ABC123", .Desc = "Gauze 4x4", .Barcode = "0400", .BaseFee = 9.5, .NonDiminish = "T"});
        Gown = Add({.Type = ctItem, .Code = "abc9", .Desc = "Gown, O'Neil pattern", .Barcode = "0500"});
        Add({.Type = ctItem, .Code = "XABC", .Desc = "Oneil clamp 10 mm", .BaseFee = "null"});
        Drug = Add({.Type = ctDrug, .Code = "00002143380", .Desc = "Ondansetron 4 mg", .BaseFee = 12.0});
        Add({.Type = ctDrug, .Code = "00003000011", .Desc = "Midazolam 2 mg", .BaseFee = 14.5});
        Visit = Add({.Type = ctCPT, .Code = " 99213 ", .Desc = "Office visit", .Mod1 = "25", .Mod2 = "59", .BaseFee = 80.0});
        Conn().ExecSQL("INSERT INTO STOCKROOM (STOCKROOMPK, DESCRIPT) VALUES (1, 'Central Supply'), (2, 'OR Core')");
        Conn().ExecSQL("INSERT INTO StockRoomLevel (StockRoomPK, CodesetPK, Quantity) VALUES (1, :G, 40), (2, :G, 5), (1, :W, 7)",
                       {{"G", Gauze}, {"W", Gown}});
        Logged.clear();
        TfmInventorySearchBasic::StartupLog = &Log;
    }
    void TearDown() override
    {
        TfmInventorySearchBasic::StartupLog = &WriteStartupLog;
        TCodeWindowDbTest::TearDown();
    }
    int Gauze = 0, Gown = 0, Drug = 0, Visit = 0;
};

} // namespace

TEST_F(TInventorySearchDbTest, EachKindListsItsOwnCodesOrderedByTheSelectedField)
{
    TfmInventorySearchBasic drugs(nullptr, stDrug);
    EXPECT_EQ(drugs.windowTitle(), "Drug Search");
    EXPECT_EQ(GridColumn(*drugs.gResults, "ShortDesc"), (QStringList{"Midazolam 2 mg", "Ondansetron 4 mg"}));
    EXPECT_FALSE(drugs.pnStockLevels->isHidden());

    TfmInventorySearchBasic items(nullptr, stInventory);
    EXPECT_EQ(items.windowTitle(), "Item Search");
    EXPECT_EQ(GridColumn(*items.gResults, "ShortDesc"), (QStringList{"Gauze 4x4", "Gown, O'Neil pattern", "Oneil clamp 10 mm"}));
    EXPECT_EQ(items.gResults->ColumnOf("ICD9Proc"), -1);   // the ICD9 column is the procedures'
    ASSERT_FALSE(Logged.isEmpty());
    EXPECT_TRUE(Logged.last().contains("\nAND CODETYPE.CODETYPEPK = :CODETYPE\nORDER BY CODESET.SHORTDESC"));

    TfmInventorySearchBasic equipment(nullptr, stNonConsumable);
    EXPECT_EQ(equipment.windowTitle(), "Other Equuipment Search");
    EXPECT_TRUE(equipment.pnStockLevels->isHidden());
    EXPECT_TRUE(equipment.lblNoPricing->isHidden());
    EXPECT_TRUE(equipment.pnNoPricing->isHidden());
}

TEST_F(TInventorySearchDbTest, TheTextIsAPatternOnTheSelectedField)
{
    TfmInventorySearchBasic dlg(nullptr, stInventory);
    const struct { int Field; const char *Text; QStringList Codes; } cases[] = {
        {1, "abc", {"ABC123", "abc9"}},            // starts with, any case; not XABC
        {0, "O'NEIL", {"XABC"}},                   // the apostrophe is dropped: ONEIL
        {0, "G%N", {"abc9"}},                      // % and _ keep their meaning
        {0, "4_4", {"ABC123"}},
        {0, "clamp 10%", {"XABC"}},
        {2, "05", {"abc9"}},
        {0, "Ω", {}},
    };
    QRadioButton *fields[] = {dlg.rbDescription, dlg.rbCode, dlg.rbBarcode};
    for (const auto &c : cases) {
        fields[c.Field]->setChecked(true);
        dlg.ebSearch->setText(c.Text);
        QStringList codes = GridColumn(*dlg.gResults, "CodeDisplay");
        codes.sort();
        EXPECT_EQ(codes, c.Codes) << c.Text;
    }
}

TEST_F(TInventorySearchDbTest, AKeyAddsItsRowOfTheKindAndBecomesCurrent)
{
    struct TSearch : TfmInventorySearchBasic
    {
        using TfmInventorySearchBasic::Search;
        using TfmInventorySearchBasic::TfmInventorySearchBasic;
    } dlg(nullptr, stInventory);
    dlg.Search("", Gown);
    EXPECT_EQ(dlg.cdsResults->RecordCount(), 3);
    EXPECT_EQ(dlg.cdsResults->FieldByName("CodeSetPK").AsInteger(), Gown);
    dlg.Search("gauze", Gown);
    EXPECT_EQ(GridColumn(*dlg.gResults, "ShortDesc"), (QStringList{"Gauze 4x4", "Gown, O'Neil pattern"}));
    EXPECT_EQ(dlg.cdsResults->FieldByName("CodeSetPK").AsInteger(), Gown);
    dlg.Search("gauze", Drug);                               // a drug is no item
    EXPECT_EQ(GridColumn(*dlg.gResults, "ShortDesc"), QStringList{"Gauze 4x4"});
}

TEST_F(TInventorySearchDbTest, TheStockPanelAndThePricingMarkFollowTheRows)
{
    TfmInventorySearchBasic dlg(nullptr, stInventory);
    EXPECT_EQ(GridColumn(*dlg.gStockLevels, "DESCRIPT"), (QStringList{"Central Supply", "OR Core"}));
    EXPECT_EQ(GridColumn(*dlg.gStockLevels, "Quantity"), (QStringList{"40", "5"}));
    QTest::keyClick(dlg.ebSearch, Qt::Key_Down);
    EXPECT_EQ(GridColumn(*dlg.gStockLevels, "Quantity"), QStringList{"7"});
    QTest::keyClick(dlg.ebSearch, Qt::Key_Down);
    EXPECT_TRUE(GridColumn(*dlg.gStockLevels, "Quantity").isEmpty());
    dlg.ebSearch->setText("nothing like it");
    EXPECT_TRUE(GridColumn(*dlg.gStockLevels, "Quantity").isEmpty());

    dlg.ebSearch->clear();
    EXPECT_FALSE(dlg.RowHasNoPricing(0));                    // priced
    EXPECT_TRUE(dlg.RowHasNoPricing(1));                     // no price row
    EXPECT_TRUE(dlg.RowHasNoPricing(2));                     // a price row without a base fee
    EXPECT_TRUE(dlg.gResults->model()->data(dlg.gResults->model()->index(1, 0), Qt::BackgroundRole).isValid());
}

TEST_F(TInventorySearchDbTest, TheProcedureSearchShowsModifiersAndHasNoBarcodeField)
{
    WriteSetting("InvSearchPrc", "Selected", "2");
    {
        TfmInventorySearchBasic dlg(nullptr, stProcedure);
        EXPECT_EQ(dlg.windowTitle(), "CPT Search");
        EXPECT_TRUE(dlg.rbBarcode->isHidden());
        EXPECT_TRUE(dlg.rbDescription->isChecked());
        EXPECT_TRUE(dlg.pnStockLevels->isHidden());
        EXPECT_EQ(GridColumn(*dlg.gResults, "CodeDisplay"), QStringList{"99213-25-59"});
        EXPECT_EQ(dlg.gResults->model()->headerData(dlg.gResults->ColumnOf("ICD9Proc"), Qt::Horizontal), "ICD9");
        QTest::keyClick(dlg.ebSearch, Qt::Key_Return);
        EXPECT_EQ(dlg.result(), mrOk);
        EXPECT_EQ(dlg.CodesetPK(), Visit);
        EXPECT_EQ(dlg.Code(), "99213");
        EXPECT_EQ(dlg.Description(), "Office visit");
    }
    EXPECT_EQ(ReadSetting("InvSearchPrc", "Selected"), "0");

    for (const char *stored : {"7", "x", ""}) {
        WriteSetting("InvSearchInv", "Selected", stored);
        TfmInventorySearchBasic dlg(nullptr, stInventory);
        EXPECT_TRUE(dlg.rbDescription->isChecked()) << stored;
    }
    WriteSetting("InvSearchInv", "Selected", "2");
    TfmInventorySearchBasic dlg(nullptr, stInventory);
    EXPECT_TRUE(dlg.rbBarcode->isChecked());
}

TEST_F(TInventorySearchDbTest, OkTakesTheCurrentRowAndRefusesAnEmptyGrid)
{
    TfmInventorySearchBasic dlg(nullptr, stInventory);
    dlg.ebSearch->setText("zzz");
    dlg.btnOK->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select an item."});
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_EQ(dlg.CodesetPK(), -1);

    dlg.ebSearch->setText("gauze");
    QTest::keyClick(dlg.gResults, Qt::Key_Enter);
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(dlg.CodesetPK(), Gauze);
    EXPECT_EQ(dlg.Code(), "ABC123");
    EXPECT_EQ(dlg.Barcode(), "0400");
    EXPECT_TRUE(dlg.NonDiminishing());

    TfmInventorySearchBasic cancelled(nullptr, stDrug);
    QTest::keyClick(cancelled.ebSearch, Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), mrCancel);
    EXPECT_EQ(cancelled.CodesetPK(), -1);
}
