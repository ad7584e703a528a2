// "Insurance Co / Plan", "Insurance Plan Detail", the plan's price list and "Shift Plan".

#include "ClientDataSet.h"
#include "DBControls.h"
#include "Format.h"
#include "SQLQuery.h"
#include "RegistrationTestHelpers.h"
#include "TDBGrid.h"
#include "TfmInsuranceCo.h"
#include "TfmInsuranceDetail.h"
#include "TfmInsurancePlanDetail.h"
#include "TfmShiftPlan.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <optional>

namespace {

class TInsuranceCoDbTest : public TRegistrationDbTest
{
protected:
    int AddPlan(int payer, const QString &code, const TParamValues &more = {})
    {
        TParamValues values = {{"INSURANCEPK", payer}, {"CODE", code}, {"DESCRIPT", code + " plan"}};
        values.insert(values.end(), more.begin(), more.end());
        return Insert("INSURANCEPLAN", "INSURANCEPLANPK", values);
    }
    // An item of the kind (CODETYPE.USEDFOR) with its base fee; a minute charge when given.
    int AddItem(int usedFor, double baseFee, std::optional<double> minuteCharge = {})
    {
        const int type = Insert("CODETYPE", "CODETYPEPK", {{"CODETYPEID", "T"}, {"USEDFOR", usedFor}});
        const int code = Insert("CODESET", "CODESETPK", {{"CODETYPEPK", type}, {"CODEID", "C"}});
        TParamValues values = {{"CODESETPK", code}, {"BASEFEE", baseFee}};
        if (minuteCharge) {
            values.push_back({"MINUTECHARGE", *minuteCharge});
            values.push_back({"INCREMENT", 15});
        }
        return Insert("ITEM", "ITEMPK", values);
    }
    QString Prices(int item, int plan)
    {
        QStringList prices;
        TSQLQuery q(Conn());
        q.SetSQL("SELECT CUSTOMARY, MINUTECHARGE, INCREMENT, NOTIFICATION FROM INSURANCEITEM WHERE ITEMPK=:I AND "
                 "INSURANCEPLANPK=:P ORDER BY INSURANCEITEMPK");
        q.ParamByName("I").SetAsInteger(item);
        q.ParamByName("P").SetAsInteger(plan);
        for (q.Open(); !q.Eof(); q.Next()) {
            QString text = FormatCurr("0.00", q.FieldByName("CUSTOMARY").AsCurrency()) + " "
                           + q.FieldByName("NOTIFICATION").AsString();
            if (!q.FieldByName("MINUTECHARGE").IsNull())
                text += QString(" %1/%2").arg(FormatCurr("0.00", q.FieldByName("MINUTECHARGE").AsCurrency()),
                                              q.FieldByName("INCREMENT").AsString());
            prices << text;
        }
        return prices.join("; ");
    }
    void AllowShifting() { Conn().ExecSQL("INSERT INTO BillingConfig (ShiftPlans) VALUES (1)"); }
};

} // namespace

TEST_F(TInsuranceCoDbTest, PricesFollowTheBaseFeeMultiplierAndMinimumOfTheItemsKind)
{
    const int payer = AddPayer("P", "Payer");
    const int plan = AddPlan(payer, "PL",
                             {{"SERVICEMULTIPLIER", 1.25}, {"SERVICEMIN", 50.0}, {"ITEMMULTIPLIER", 2.0}, {"ITEMMIN", 0.0},
                              {"DRUGMULTIPLIER", 1.5}});   // no drug minimum: no drug prices
    const int cheap = AddItem(1, 30.0), dear = AddItem(1, 100.0, 2.10), drug = AddItem(5, 10.0), other = AddItem(3, 10.0);
    const int stock = AddItem(6, 0.0);
    const int twoRows = AddItem(6, 5.0), oneRow = AddItem(6, 5.0);
    for (int i = 0; i < 2; ++i)
        Insert("INSURANCEITEM", "INSURANCEITEMPK", {{"ITEMPK", twoRows}, {"INSURANCEPLANPK", plan}, {"CUSTOMARY", 1.0}});
    Insert("INSURANCEITEM", "INSURANCEITEMPK",
           {{"ITEMPK", oneRow}, {"INSURANCEPLANPK", plan}, {"CUSTOMARY", 1.0}, {"NOTIFICATION", "T"}});

    EXPECT_EQ(AddPlanPrices(plan), 4);
    EXPECT_EQ(Prices(cheap, plan), "50.00 F");          // 37.50 is below the minimum
    EXPECT_EQ(Prices(dear, plan), "125.00 F 2.62/15");  // 2.625 to the cent, halves to even; no minimum
    EXPECT_EQ(Prices(drug, plan), "");
    EXPECT_EQ(Prices(other, plan), "");
    EXPECT_EQ(Prices(stock, plan), "0.00 F");
    EXPECT_EQ(Prices(twoRows, plan), "1.00 ; 1.00 ");
    EXPECT_EQ(Prices(oneRow, plan), "10.00 F");
}

TEST_F(TInsuranceCoDbTest, APlanTakesItsPayersDefaultsAndSavesInOrderBeforeOfferingPrices)
{
    const int first = AddPayer("A", "Alpha",
                               {{"IDCODE", "60054"}, {"IDCODEQUALIFIER", "PI"}, {"ENTITYIDCODE", "PR"},
                                {"ENTITYTYPEQUALIFIER", "2"}, {"BILLINGCITY", "Akron"}, {"BILLINGCOUNTRY", "USAX"},
                                {"SERVICEMULTIPLIER", 1.5}, {"SERVICEMIN", 1.0}, {"FILINGCODE", "CI"}});
    const int second = AddPayer("B", "Beta", {{"IDCODE", "B1"}, {"BILLINGCITY", "Berea"}, {"FILINGCODE", "MB"}});
    const int item = AddItem(1, 10.0);

    TfmInsurancePlanDetail d(nullptr, -1, first);
    TClientDataSet &r = *d.cdsRecord;
    EXPECT_EQ(r.FieldByName("INSURANCEPK").AsInteger(), first);
    EXPECT_EQ(r.FieldByName("IDCODE").AsString() + r.FieldByName("CITY").AsString() + r.FieldByName("COUNTRY").AsString()
                  + r.FieldByName("FILINGCODE").AsString(),
              "60054AkronUSACI");   // the country cut to the plan's three characters

    // Another payer overwrites the copied columns, empty ones included.
    r.FieldByName("INSURANCEPK").SetAsInteger(second);
    EXPECT_EQ(r.FieldByName("IDCODE").AsString() + "|" + r.FieldByName("CITY").AsString() + "|"
                  + r.FieldByName("IDCODEQUALIFIER").AsString() + "|" + r.FieldByName("FILINGCODE").AsString(),
              "B1|Berea||MB");
    EXPECT_TRUE(r.FieldByName("SERVICEMULTIPLIER").IsNull());
    r.FieldByName("INSURANCEPK").SetAsInteger(first);

    const std::vector<std::pair<const char *, QString>> steps = {{"CODE", "GOLD"}, {"DESCRIPT", "Gold"}};
    r.FieldByName("IDCODE").SetAsString("  ");
    for (const auto &[field, value] : steps) {
        d.btnOK->click();
        r.FieldByName(field).SetAsString(value);
    }
    d.btnOK->click();   // a blank id code counts as empty
    EXPECT_EQ(testsupport::ShownTexts(),
              QStringList({"You must enter a Code.", "You must enter a Description.", "You must enter a Billing ID Code."}));
    EXPECT_EQ(Count("INSURANCEPLAN"), 0);

    r.FieldByName("IDCODE").SetAsString("60054");
    testsupport::Answer(mrYes);   // Apply Updates?
    testsupport::Answer(mrYes);   // Add prices for plan?
    d.btnOK->click();
    ASSERT_EQ(d.result(), mrOk);
    EXPECT_TRUE(d.bContinue);
    EXPECT_GT(d.iPlanPK, 0);
    EXPECT_EQ(Value("SELECT INSURANCEPK FROM INSURANCEPLAN WHERE CODE='GOLD'").toInt(), first);
    EXPECT_EQ(Prices(item, d.iPlanPK), "15.00 F");
}

TEST_F(TInsuranceCoDbTest, PayerAndPlanOneAreNeverChangedHere)
{
    // Key 1 is the program's own payer and plan (the explicit keys leave no room for other rows here).
    Conn().ExecSQL("INSERT INTO INSURANCE (INSURANCEPK, INSURANCEID, DESCRIPT) VALUES (1, 'SELF', 'Self')");
    Conn().ExecSQL("INSERT INTO INSURANCEPLAN (INSURANCEPLANPK, INSURANCEPK, CODE, DESCRIPT) VALUES (1, 1, 'SELF', 'Self')");
    TfmInsuranceCo w(nullptr, 1);
    EXPECT_TRUE(w.btnOK->isHidden());
    EXPECT_EQ(w.btnClose->text(), "&Close");
    EXPECT_FALSE(w.miShiftPlan->isVisible());
    ASSERT_EQ(w.cdsInsurance->FieldByName("INSURANCEPK").AsInteger(), 1);
    ASSERT_EQ(w.cdsPlans->FieldByName("INSURANCEPLANPK").AsInteger(), 1);
    for (QAction *a : {w.miEditInsuranceCo, w.miDeleteInsuranceCo, w.miEditPlan, w.miDeletePlan}) a->trigger();
    EXPECT_TRUE(testsupport::ShownTexts().isEmpty());
    EXPECT_EQ(Count("INSURANCE"), 1);
    EXPECT_EQ(Count("INSURANCEPLAN"), 1);
}

TEST_F(TInsuranceCoDbTest, SelectInsuranceCoPlanGivesTheCurrentPlanAfterOkOnly)
{
    const int payer = AddPayer("ZED", "Zed");
    const int plan = AddPlan(payer, "Z1");
    OnModalOf<TfmInsuranceCo>([&](TfmInsuranceCo &w) {
        EXPECT_FALSE(w.btnOK->isHidden());
        EXPECT_TRUE(w.cdsInsurance->Locate("INSURANCEPK", TValue(payer)));
        EXPECT_EQ(w.cdsPlans->FieldByName("INSURANCEPLANPK").AsInteger(), plan);
        w.btnOK->click();
        return w.result();
    });
    EXPECT_EQ(TfmInsuranceCo::SelectInsuranceCoPlan(0), plan);
    OnModalOf<TfmInsuranceCo>([](TfmInsuranceCo &w) {
        w.btnClose->click();
        return w.result();
    });
    EXPECT_EQ(TfmInsuranceCo::SelectInsuranceCoPlan(0), -1);
}

TEST_F(TInsuranceCoDbTest, ANewPlanFromTheWindowBelongsToTheCurrentPayer)
{
    const int payer = AddPayer("P", "Payer", {{"IDCODE", "X1"}, {"IDCODEQUALIFIER", "XV"}, {"ENTITYIDCODE", "PR"},
                                              {"ENTITYTYPEQUALIFIER", "2"}});
    TfmInsuranceCo w(nullptr, 1);
    OnModalOf<TfmInsurancePlanDetail>([&](TfmInsurancePlanDetail &d) {
        EXPECT_EQ(d.cdsRecord->FieldByName("IDCODEQUALIFIER").AsString(), "XV");
        d.cdsRecord->FieldByName("CODE").SetAsString("NEW");
        d.cdsRecord->FieldByName("DESCRIPT").SetAsString("New plan");
        testsupport::Answer(mrYes);
        testsupport::Answer(mrNo);   // no prices
        d.btnOK->click();
        return d.result();
    });
    w.miNewPlan->trigger();
    EXPECT_EQ(w.cdsPlans->RecordCount(), 1);
    EXPECT_EQ(w.cdsPlans->FieldByName("CODE").AsString(), "NEW");
    EXPECT_EQ(Value("SELECT INSURANCEPK FROM INSURANCEPLAN").toInt(), payer);
    EXPECT_EQ(Count("INSURANCEITEM"), 0);
}

TEST_F(TInsuranceCoDbTest, ShiftPlanMovesThePlanThroughTheProcedureAndShowsItsRefusal)
{
    const int a = AddPayer("A", "Alpha"), b = AddPayer("B", "Beta");
    const int plan = AddPlan(a, "PL");
    AllowShifting();
    {
        TfmInsuranceCo w(nullptr, 1);
        EXPECT_TRUE(w.miShiftPlan->isVisible());
        ASSERT_TRUE(w.cdsInsurance->Locate("INSURANCEPK", TValue(a)));
        OnModalOf<TfmShiftPlan>([&](TfmShiftPlan &d) {
            EXPECT_EQ(d.ChosenPayerPK(), a);   // the first payer by code
            d.lcbInsurance->setCurrentIndex(d.lcbInsurance->findData(b));
            d.btnOK->click();
            return d.result();
        });
        w.miShiftPlan->trigger();
        EXPECT_EQ(Value("SELECT INSURANCEPK FROM INSURANCEPLAN WHERE INSURANCEPLANPK=:P", {{"P", plan}}).toInt(), b);
        EXPECT_EQ(w.cdsPlans->RecordCount(), 0);   // no longer a plan of this payer
    }

    // To the payer it already has: the procedure still runs and succeeds.
    TfmShiftPlan same(nullptr, b, plan);
    same.lcbInsurance->setCurrentIndex(same.lcbInsurance->findData(b));
    same.btnOK->click();
    EXPECT_EQ(same.result(), mrOk);

    // A plan that is not the old payer's: the database refuses, the error is shown and the dialog stays open.
    TfmShiftPlan wrong(nullptr, a, plan);
    wrong.show();
    wrong.btnOK->click();
    EXPECT_TRUE(wrong.isVisible());
    EXPECT_EQ(testsupport::ShownTexts().size(), 1);
    EXPECT_EQ(Value("SELECT INSURANCEPK FROM INSURANCEPLAN WHERE INSURANCEPLANPK=:P", {{"P", plan}}).toInt(), b);
}
