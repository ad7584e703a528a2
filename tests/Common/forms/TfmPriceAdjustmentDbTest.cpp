// The price adjustment window: display codes, factors on a code type, saving prices and costs, the level check.

#include "CodeLookUpFixture.h"
#include "TCodeSet.h"
#include "TRadioGroup.h"
#include "TestSupport.h"
#include "TfmPriceAdjustment.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace codesetfixtures;

namespace {

class TPriceAdjustmentDbTest : public TCodeWindowDbTest
{
protected:
    int AddPriced(int type, const QString &code, double cost, double fee)
    {
        const int pk = Add({.Type = type, .Code = code, .Desc = code, .BaseFee = fee});
        Conn().ExecSQL("UPDATE CODESET SET AWP = :A WHERE CODESETPK = :K", {{"A", Currency::FromDouble(cost)}, {"K", pk}});
        return pk;
    }
    QVariant Item(int pk, const QString &column)
    {
        return Conn().ExecScalar("SELECT " + column + " FROM ITEM WHERE CODESETPK = :K", {{"K", pk}});
    }
    // A money column as read: ten-thousandths.
    Currency Fee(int pk) { return Currency::FromRaw(Item(pk, "BASEFEE").toLongLong()); }
    static void Go(TClientDataSet &rows, int pk) { ASSERT_TRUE(rows.Locate("CODESETPK", TValue(pk))); }
};

} // namespace

TEST_F(TPriceAdjustmentDbTest, FactorsSetTheBasePriceOfOneCodeTypeFromItsCost)
{
    const int drug = AddPriced(ctDrug, "00002143380", 10.00, 1);
    const int cheap = AddPriced(ctDrug, "00002143381", 0.001, 1);
    const int tiny = AddPriced(ctDrug, "00002143382", 0.01, 1);
    const int item = AddPriced(ctItem, "GLOVE", 10.00, 1);
    Add({.Type = ctDrug, .Code = "UNPRICED", .Desc = "No price row"});
    TfmPriceAdjustment prices(nullptr, 2);
    TClientDataSet &rows = *prices.dm->cdsCodeSet;
    EXPECT_EQ(rows.RecordCount(), 4);
    Go(rows, drug);
    EXPECT_EQ(rows.FieldByName("CODEDISPLAY").AsString(), "00002-1433-80");

    prices.dm->ApplyMultipliersToDataSet(1, ctDrug, 25);
    Go(rows, drug);
    EXPECT_EQ(rows.FieldByName("BASEFEE").AsCurrency(), Currency::FromDouble(12.5));
    Go(rows, cheap);
    EXPECT_EQ(rows.FieldByName("BASEFEE").AsCurrency(), Currency(1));
    Go(rows, item);
    EXPECT_EQ(rows.FieldByName("BASEFEE").AsCurrency(), Currency(1));
    EXPECT_TRUE(prices.btnApply->isEnabled());
    prices.dm->ApplyMultipliersToDataSet(1, ctDrug, 12.5);   // the factor is exact: 1.125
    Go(rows, drug);
    EXPECT_EQ(rows.FieldByName("BASEFEE").AsCurrency(), Currency::FromDouble(11.25));
    prices.dm->ApplyMultipliersToDataSet(2, ctDrug, 2);
    Go(rows, tiny);
    EXPECT_EQ(rows.FieldByName("BASEFEE").AsCurrency(), Currency::FromDouble(0.02));

    testsupport::ClearShown();
    testsupport::Answer(mrNo);
    prices.btnClose->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Cancel Updates?"});
    prices.btnOK->click();
    EXPECT_EQ(prices.result(), mrOk);
    EXPECT_EQ(Fee(tiny), Currency::FromDouble(0.02));
    EXPECT_EQ(Fee(drug), Currency(20));
}

TEST_F(TPriceAdjustmentDbTest, SavingWritesPricesAndCostsAndNeedsTheLevel)
{
    const int cpt = AddPriced(ctCPT, "99213", 4, 50);
    Conn().ExecSQL("UPDATE CODESET SET MOD1 = '25' WHERE CODESETPK = :K", {{"K", cpt}});
    const int item = AddPriced(ctItem, "GOWN", 2, 9);
    {
        TfmPriceAdjustment viewer(nullptr, 1);
        Go(*viewer.dm->cdsCodeSet, cpt);
        EXPECT_EQ(viewer.dm->cdsCodeSet->FieldByName("CODEDISPLAY").AsString(), "99213-25");
        viewer.dm->cdsCodeSet->Edit();
        viewer.dm->cdsCodeSet->FieldByName("BASEFEE").SetAsCurrency(Currency(60));
        viewer.dm->cdsCodeSet->Post();
        testsupport::ClearShown();
        viewer.btnApply->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Permission Denied. Insuficient Privileges."});
        EXPECT_EQ(Fee(cpt), Currency(50));
        testsupport::Answer(mrYes);
        viewer.btnClose->click();
    }
    TfmPriceAdjustment prices(nullptr, 2);
    TClientDataSet &rows = *prices.dm->cdsCodeSet;
    Go(rows, cpt);
    rows.Edit();
    rows.FieldByName("BASEFEE").SetAsCurrency(Currency());
    rows.FieldByName("INCREMENT").SetAsInteger(0);
    rows.Post();
    Go(rows, item);
    rows.Edit();
    rows.FieldByName("AWP").SetAsCurrency(Currency(3));   // only the cost: the prices are written unchanged
    rows.Post();
    prices.btnApply->click();
    EXPECT_FALSE(prices.btnApply->isEnabled());
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM ITEM WHERE CODESETPK = :K AND BASEFEE IS NULL AND INCREMENT IS NULL",
                                {{"K", cpt}}).toInt(), 1);
    EXPECT_EQ(Fee(item), Currency(9));
    EXPECT_EQ(Currency::FromRaw(Conn().ExecScalar("SELECT AWP FROM CODESET WHERE CODESETPK = :K", {{"K", item}}).toLongLong()),
              Currency(3));

    TfmCostMultiplier multiplier(nullptr, prices.dm->cdsCodeType);
    testsupport::ClearShown();
    multiplier.btnOK->click();
    multiplier.cbCodeType->setCurrentIndex(0);
    multiplier.rgMarkUpMethod->SetItemIndex(1);
    multiplier.ebAmount->setText("abc");
    multiplier.btnOK->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList({"You must select a Code Type", "You must enter a valid Multiplier Amount"}));
    multiplier.ebAmount->setText("25");
    multiplier.btnOK->click();
    EXPECT_EQ(multiplier.result(), mrOk);
    EXPECT_EQ(multiplier.MultiplierType(), 1);
    EXPECT_DOUBLE_EQ(multiplier.Multiplier(), 25.0);
}
