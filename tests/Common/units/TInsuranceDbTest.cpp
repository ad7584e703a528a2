// Payers and plans: loaders, the save rules of the flags and pricing defaults.

#include "DataModelFixture.h"
#include "TInsurance.h"
#include "TInsurancePlan.h"
#include "TestDatabase.h"

using testsupport::TDbTest;

namespace {
class TInsuranceDbTest : public TDbTest
{
protected:
    // Table, column and key names cannot be bound as parameters, so they go into the text and only
    // the key value is bound. The QVariant is returned unconverted so that callers can tell NULL,
    // which is not valid, from a stored empty text, which is.
    QVariant Column(const QString &table, const QString &column, const QString &key, int pk)
    {
        return Conn().ExecScalar(QString("SELECT %1 FROM %2 WHERE %3 = :PK").arg(column, table, key), {{"PK", pk}});
    }
};
} // namespace

TEST_F(TInsuranceDbTest, APayerSavesEveryTextAsHeldAndLoadsBack)
{
    // Without any payer row the loader gives a null pointer, not an empty list, so this has to run
    // before the first save.
    EXPECT_EQ(TInsuranceList::GetAll(), nullptr);
    TInsurance payer;
    payer.SetDescript("Lakeside Health Plan");
    payer.SetInsuranceID("LAKESIDE");
    payer.SetIDCode("LHP01");
    payer.SetMedicare("F");
    payer.SetSelfPay("F");
    payer.SetItemMultiplier(1.5);   // not sent by the payer's save
    payer.Save();
    const int pk = payer.InsurancePK();
    ASSERT_GT(pk, 0);
    // The name was never set. An empty toString() would also come from NULL, so the next line
    // proves that an empty text was really stored.
    EXPECT_EQ(Column("INSURANCE", "AdditionalName", "InsurancePK", pk).toString(), "");
    EXPECT_TRUE(Column("INSURANCE", "AdditionalName", "InsurancePK", pk).isValid());
    EXPECT_FALSE(Column("INSURANCE", "ItemMultiplier", "InsurancePK", pk).isValid());

    // Written by SQL to check the loader apart from the save. ItemMultiplier is still NULL in this
    // row and loads as 0.0.
    Conn().ExecSQL("UPDATE INSURANCE SET DrugMin = 2.75 WHERE InsurancePK = :PK", {{"PK", pk}});
    auto loaded = TInsuranceList::GetSingleRecord(pk);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Descript(), "Lakeside Health Plan");
    EXPECT_EQ(loaded->IDCode(), "LHP01");
    EXPECT_DOUBLE_EQ(loaded->DrugMin(), 2.75);
    EXPECT_EQ(loaded->ItemMultiplier(), 0.0);
    EXPECT_EQ(TInsuranceList::GetSingleRecord(pk + 1), nullptr);
    loaded->SetBillingCity("Springfield");
    loaded->Save();
    // Saving a loaded payer updates its row and keeps the key.
    EXPECT_EQ(loaded->InsurancePK(), pk);
    EXPECT_EQ(TInsuranceList::GetAll()->GetInsurance(0)->BillingCity(), "Springfield");
}

TEST_F(TInsuranceDbTest, APlanSendsItsFlagsAsTOrFAndItsPricingAboveACent)
{
    const int payer = fixture::AddPayer(Conn(), "Federal Medicare", "T");
    TInsurancePlan plan;
    plan.SetInsurancePK(payer);
    plan.SetDescript("Part B");
    // A lower-case "t" does not count as set: it is stored as "F", just like the empty text.
    plan.SetSelfPay("t");
    plan.SetPaperOnly("");
    // One cent is the lowest value sent: 0.009 and -2.0 leave their columns NULL, while 0.01 is
    // stored.
    plan.SetItemMultiplier(0.009);
    plan.SetDrugMultiplier(0.01);
    plan.SetServiceMultiplier(-2.0);
    plan.SetItemMin(12.5);
    plan.Save();
    const int pk = plan.InsurancePlanPK();
    ASSERT_GT(pk, 0);
    EXPECT_EQ(Column("INSURANCEPLAN", "SelfPay", "InsurancePlanPK", pk).toString(), "F");
    EXPECT_EQ(Column("INSURANCEPLAN", "PaperOnly", "InsurancePlanPK", pk).toString(), "F");
    EXPECT_FALSE(Column("INSURANCEPLAN", "ItemMultiplier", "InsurancePlanPK", pk).isValid());
    EXPECT_FALSE(Column("INSURANCEPLAN", "ServiceMultiplier", "InsurancePlanPK", pk).isValid());
    EXPECT_DOUBLE_EQ(Column("INSURANCEPLAN", "DrugMultiplier", "InsurancePlanPK", pk).toDouble(), 0.01);

    auto loaded = TInsurancePlanList::GetSingleRecord(pk);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Descript(), "Part B");
    // The plan was given only the payer's key. The payer's name and the Medicare flag come from
    // the INSURANCE row, which is why deleting that row below makes the plan unloadable.
    EXPECT_EQ(loaded->Payer(), "Federal Medicare");
    EXPECT_TRUE(loaded->Medicare());
    EXPECT_DOUBLE_EQ(loaded->ItemMin(), 12.5);

    // A plan whose payer row is gone is not found.
    Conn().ExecSQL("DELETE FROM INSURANCE WHERE InsurancePK = :PK", {{"PK", payer}});
    EXPECT_EQ(TInsurancePlanList::GetSingleRecord(pk), nullptr);
}
