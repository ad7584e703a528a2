// The code editors, the ICD-9 surgical codes, the drug and item look-ups with their maintenance lists, and the
// coverage window, on a database.

#include "CodeLookUpFixture.h"
#include "DBControls.h"
#include "Preferences.h"
#include "TCodeSet.h"
#include "TCodeSetFunctions.h"
#include "TDBGrid.h"
#include "TRadioGroup.h"
#include "TestSupport.h"
#include "TfmCodeMaintanence.h"
#include "TfmCodeSetEdit.h"
#include "TfmCoverage.h"
#include "TfmICD9Surgical.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace codesetfixtures;

namespace {

const QString Denied = "Permission Denied. Insuficient Privileges.";

class TCodeEditorsDbTest : public TCodeWindowDbTest
{
protected:
    QVariant Scalar(const QString &sql, const TParamValues &params = {}) { return Conn().ExecScalar(sql, params); }
    // A money column as read: ten-thousandths.
    Currency Money(const QString &sql, const TParamValues &params = {}) { return Currency::FromRaw(Scalar(sql, params).toLongLong()); }
    int AddRevenueCode(const QString &code)
    {
        return Scalar("INSERT INTO REVENUECODE (CODE, DESCRIPT) VALUES (:C, 'Pharmacy') RETURNING REVENUECODEPK", {{"C", code}}).toInt();
    }
    int AddSurgical(const QString &code, const QString &text)
    {
        return Scalar("INSERT INTO ICD9PROC (CODE, DESCRIPT) VALUES (:C, :D) RETURNING ICD9PROCPK", {{"C", code}, {"D", text}}).toInt();
    }
    void SetRevenueCode(int pk, int revenue)
    {
        Conn().ExecSQL("UPDATE CODESET SET REVENUECODEPK = :R WHERE CODESETPK = :K", {{"R", revenue}, {"K", pk}});
    }
    static void Click(QPushButton *b, int answer = -1)
    {
        testsupport::ClearShown();
        if (answer >= 0) testsupport::Answer(answer);
        b->click();
    }
};

} // namespace

TEST_F(TCodeEditorsDbTest, CPTEditorChecksInOrderAndStoresTheICD9ProcedureWithoutItsDot)
{
    TfmCPTEdit edit(nullptr, -1, false);
    EXPECT_EQ(edit.windowTitle(), "CPT Detail");
    const TClientDataSet &row = *edit.cdsRecord;
    EXPECT_EQ(row.FieldByName("CODETYPEPK").AsInteger(), 1);
    EXPECT_EQ(row.FieldByName("PIDQUAL").AsString(), "HC");
    EXPECT_EQ(row.FieldByName("IIDQUAL").AsString(), "HC");
    const char *const messages[] = {"You must enter a Code.", "You must enter a Description.", "You select a Measurement Code."};
    const char *const fields[] = {"CODEID", "SHORTDESC", "MEASUREMENTCODE"};
    const char *const values[] = {"99213", "Office visit", "UN"};
    for (int i = 0; i < 3; ++i) {
        Click(edit.btnOK);
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{messages[i]});
        edit.cdsRecord->FieldByName(fields[i]).SetAsString(values[i]);
    }
    Click(edit.btnOK, mrYes);   // an empty ICD-9 box stores no value
    ASSERT_EQ(edit.result(), mrOk);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CODESET WHERE CODESETPK = :K AND ICD9PROC IS NULL", {{"K", edit.NewRecordPK()}}).toInt(), 1);

    // The picker fills the box with the surgical code as stored; 12.3 typed is stored 123.
    AddSurgical("8154", "Total knee replacement");
    TfmCPTEdit again(nullptr, edit.NewRecordPK(), false);
    testsupport::OnModal([](QDialog &d) {
        auto &list = dynamic_cast<TfmICD9Surgical &>(d);
        list.ebCode->setText("8154");
        list.btnOKClick();
        return list.result();
    });
    again.btnICD9Proc->click();
    EXPECT_EQ(MaskedValue(*again.meICD9Proc), "8154");
    again.meICD9Proc->setText("123");
    Click(again.btnOK, mrYes);
    EXPECT_EQ(Scalar("SELECT ICD9PROC FROM CODESET WHERE CODESETPK = :K", {{"K", edit.NewRecordPK()}}).toString(), "123");
    TfmCPTEdit shown(nullptr, edit.NewRecordPK(), true);
    EXPECT_EQ(shown.meICD9Proc->displayText(), "12.3 ");
    EXPECT_FALSE(shown.btnOK->isEnabled());
}

TEST_F(TCodeEditorsDbTest, DrugEditorNeedsAFullNDCAndKeepsItsKeyAfterARefusedApply)
{
    const int revenue = AddRevenueCode("0250");
    TfmDrugEdit edit(nullptr, -1, false);
    EXPECT_EQ(edit.cdsRecord->FieldByName("PIDQUAL").AsString(), "N4");
    EXPECT_EQ(edit.cdsRecord->FieldByName("CLAIMCHARGE").AsString(), "T");
    EXPECT_EQ(edit.cdsRevenueCode->FieldByName("DISPLAY").AsString(), "0250: Pharmacy");
    edit.meCode->setText("0000214338");   // ten digits
    Click(edit.btnOK);
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Code must be in AAAAA-BBBB-CC Format."});
    edit.meCode->setText("00002143380");
    TClientDataSet &row = *edit.cdsRecord;
    row.FieldByName("SHORTDESC").SetAsString("Insulin");
    row.FieldByName("AWP").SetAsCurrency(Currency(12));
    Click(edit.btnOK);
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select a Revenue Code."});
    row.FieldByName("REVENUECODEPK").SetAsInteger(revenue);
    row.FieldByName("MEASUREMENTCODE").SetAsString("F2");

    Click(edit.btnOK, mrNo);   // declined: still open, a key drawn
    EXPECT_NE(edit.result(), mrOk);
    const int key = row.FieldByName("CODESETPK").AsInteger();
    EXPECT_GT(key, 0);
    Click(edit.btnOK, mrYes);
    ASSERT_EQ(edit.result(), mrOk);
    EXPECT_EQ(edit.NewRecordPK(), key);
    EXPECT_EQ(Scalar("SELECT CODEID FROM CODESET WHERE CODESETPK = :K AND CODETYPEPK = 3", {{"K", key}}).toString(), "00002143380");
}

TEST_F(TCodeEditorsDbTest, ItemAndICD9EditorsCheckTheirOwnWay)
{
    TfmItemEdit item(nullptr, -1, false);
    EXPECT_EQ(item.cdsRecord->FieldByName("QUANTITYONHAND").AsInteger(), 0);
    EXPECT_EQ(item.cdsRecord->FieldByName("NONDIMINISH").AsString(), "F");
    Click(item.btnOK);   // the revenue code is asked for before the code
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select an valid Revenue Code ."});

    TfmICD9Edit icd9(nullptr, -1, false);
    EXPECT_EQ(icd9.cdsRecord->FieldByName("CODETYPEPK").AsInteger(), 2);
    icd9.meCode->setText("25");
    Click(icd9.btnOK);
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must enter a valid Code."});
    icd9.meCode->setText("250");
    icd9.cdsRecord->FieldByName("SHORTDESC").SetAsString("Diabetes");
    Click(icd9.btnOK, mrYes);
    ASSERT_EQ(icd9.result(), mrOk);
    EXPECT_EQ(Scalar("SELECT CODEID FROM CODESET WHERE CODESETPK = :K", {{"K", icd9.NewRecordPK()}}).toString(), "250");

    // A new, untouched code counts as changed: its defaults.
    TfmICD9Edit untouched(nullptr, -1, false);
    Click(untouched.btnCancel, mrNo);
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Discard changes to record?"});
    EXPECT_NE(untouched.result(), mrCancel);
}

TEST_F(TCodeEditorsDbTest, SurgicalCodesSearchByPatternOrContainedText)
{
    const int knee = AddSurgical("8154", "Total knee replacement");
    AddSurgical("7981", "Open reduction");
    TfmICD9Surgical list(nullptr, 2);
    EXPECT_FALSE(list.cdsCodes->Active());   // nothing until typed
    list.SetOrderBy(1);
    EXPECT_FALSE(list.cdsCodes->Active());
    list.SetOrderBy(0);
    list.ebCode->setText("81");
    EXPECT_EQ(list.cdsCodes->RecordCount(), 0);
    list.cbContains->setChecked(true);
    list.Search();
    EXPECT_EQ(GridColumn(*list.gCodes, "CODEDISPLAY"), (QStringList{"79.81", "81.54"}));
    list.ebCode->setText("8154");
    list.btnOKClick();
    EXPECT_EQ(list.result(), mrOk);
    EXPECT_EQ(list.ICD9ProcPK(), knee);
    EXPECT_EQ(list.Code(), "8154");

    TfmICD9Surgical cancelled(nullptr, 1);
    cancelled.btnCancel->click();
    EXPECT_EQ(cancelled.ICD9ProcPK(), -1);
    Click(cancelled.btnNew);
    Click(cancelled.btnEdit);
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select a code to edit."});
    cancelled.ebCode->setText("8154");
    Click(cancelled.btnEdit);
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});

    TfmICD9SurgicalDetail detail(nullptr, -1, false);
    detail.meCode->setText("123");
    Click(detail.btnOK);
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must enter a valid code."});
    detail.meCode->setText("1234");
    Click(detail.btnOK, mrYes);
    ASSERT_EQ(detail.result(), mrOk);
    EXPECT_EQ(Scalar("SELECT CODE FROM ICD9PROC WHERE ICD9PROCPK = :K", {{"K", detail.NewRecordPK()}}).toString(), "1234");
}

TEST_F(TCodeEditorsDbTest, DrugAndItemLookUpsListCodesWithARevenueCode)
{
    const int revenue = AddRevenueCode("0250");
    const int drug = Add({.Type = ctDrug, .Code = "00002143380", .Desc = "Insulin"});
    Add({.Type = ctDrug, .Code = "00002999911", .Desc = "Insulin without revenue"});
    const int item = Add({.Type = ctItem, .Code = "GLOVE", .Desc = "Glove", .NonDiminish = "T"});
    SetRevenueCode(drug, revenue);
    SetRevenueCode(item, revenue);

    TfmLookUpDrug drugs(nullptr, 0);
    EXPECT_EQ(drugs.windowTitle(), "Look Up Drug");
    drugs.ebCode->setText("0000");
    EXPECT_EQ(GridColumn(*drugs.gCodes, "CODEDISPLAY"), QStringList{"00002-1433-80"});
    EXPECT_EQ(GridColumn(*drugs.gCodes, "REVCODE"), QStringList{"0250"});
    drugs.SelectCurrent();
    EXPECT_EQ(drugs.Code(), "00002143380");
    EXPECT_EQ(drugs.FormattedCode(), "00002-1433-80");
    EXPECT_EQ(FormatNDC("12"), "12--");

    TfmLookUpItem items(nullptr, 0);
    items.ebCode->setText("gl");
    items.SelectCurrent();
    EXPECT_EQ(items.CodeSetPK(), item);
    EXPECT_TRUE(items.NonDiminishing());
}

TEST_F(TCodeEditorsDbTest, MaintenanceListsDeleteOrRetireCodesWithTheRight)
{
    const int revenue = AddRevenueCode("0250");
    const int drug = Add({.Type = ctDrug, .Code = "00002143380", .Desc = "Insulin"});
    SetRevenueCode(drug, revenue);
    {
        TfmDrugMaintanence drugs(nullptr, 1, 1, 2);
        EXPECT_EQ(drugs.windowTitle(), "Drugs");
        EXPECT_TRUE(drugs.btnOK->isHidden());
        drugs.ebCode->setText("0");
        Click(drugs.btnDelete);
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
    }
    TfmDrugMaintanence drugs(nullptr, 1, 2, 2);
    drugs.ebCode->setText("0");
    Click(drugs.btnDelete, mrYes);
    EXPECT_EQ(Scalar("SELECT CODETYPEPK FROM CODESET WHERE CODESETPK = :K", {{"K", drug}}).toInt(), 6);
    EXPECT_EQ(drugs.cdsCodes->RecordCount(), 0);

    const int icd9 = Add({.Type = ctICD9, .Code = "25000", .Desc = "Diabetes"});
    TfmICD9Maintanence codes(nullptr, 1, 2);
    EXPECT_EQ(codes.btnPricing, nullptr);
    EXPECT_NE(codes.pmCodes, nullptr);
    codes.ebCode->setText("250");
    testsupport::OnModal([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), "ICD9 Edit");
        return int(mrCancel);
    });
    codes.btnEdit->click();
    Click(codes.btnDelete, mrYes);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CODESET WHERE CODESETPK = :K", {{"K", icd9}}).toInt(), 0);
}

// ---- coverage

namespace {

class TCoverageDbTest : public TCodeEditorsDbTest
{
protected:
    void SetUp() override
    {
        TCodeEditorsDbTest::SetUp();
        Payer = Scalar("INSERT INTO INSURANCE (INSURANCEID, DESCRIPT) VALUES ('BC', 'Blue') RETURNING INSURANCEPK").toInt();
        Other = Scalar("INSERT INTO INSURANCE (INSURANCEID, DESCRIPT) VALUES ('AE', 'Aetna') RETURNING INSURANCEPK").toInt();
        for (const char *plan : {"PPO", "HMO", "Senior"}) Plans << AddPlan(Payer, plan);
        OtherPlan = AddPlan(Other, "Choice");
    }
    int AddPlan(int payer, const QString &name)
    {
        return Scalar("INSERT INTO INSURANCEPLAN (INSURANCEPK, DESCRIPT) VALUES (:I, :D) RETURNING INSURANCEPLANPK",
                      {{"I", payer}, {"D", name}})
            .toInt();
    }
    Currency Customary(int item, int plan)
    {
        return Money("SELECT CUSTOMARY FROM INSURANCEITEM WHERE ITEMPK = :I AND INSURANCEPLANPK = :P", {{"I", item}, {"P", plan}});
    }
    // Answers the detail dialog with a plan and a charge, then the charge options.
    static void SaveCharge(int plan, double charge, int option)
    {
        testsupport::OnModal([plan, charge](QDialog &d) {
            auto &detail = dynamic_cast<TfmCoverageDetail &>(d);
            TClientDataSet &rows = *detail.cbINSURANCEPLANPK->DataSet();
            rows.FieldByName("INSURANCEPLANPK").SetAsInteger(plan);
            rows.FieldByName("CUSTOMARY").SetAsCurrency(Currency::FromDouble(charge));
            rows.FieldByName("QUANTITYLIMIT").SetAsInteger(3);
            testsupport::Answer(mrYes);
            detail.btnOK->click();
            return detail.result();
        });
        testsupport::OnModal([option](QDialog &d) {
            dynamic_cast<TfmChargeOptions &>(d).rgOptions->SetItemIndex(option);
            return int(mrOk);
        });
    }
    int Payer = 0, Other = 0, OtherPlan = 0;
    QList<int> Plans;
};

} // namespace

TEST_F(TCoverageDbTest, ANewItemIsAppliedBeforeChargesAndChargesCopyToThePayersPlans)
{
    const int code = Add({.Type = ctCPT, .Code = "99213", .Desc = "Visit"});
    TfmCoverage coverage;
    coverage.iCodeSetPK = code;
    coverage.Load();
    EXPECT_EQ(coverage.btnToggle->text(), "Apply");
    coverage.btnNewClick();   // no item yet: nothing happens
    Click(coverage.btnToggle);
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must enter a Base Fee."});
    coverage.cdsItem->FieldByName("BASEFEE").SetAsCurrency(Currency(100));
    Click(coverage.btnToggle);
    EXPECT_EQ(coverage.btnToggle->text(), "Edit");
    const int item = Scalar("SELECT ITEMPK FROM ITEM WHERE CODESETPK = :K", {{"K", code}}).toInt();
    ASSERT_GT(item, 0);

    // A plan that already has two rows for the item is skipped; the other payer's plan keeps its charge.
    for (int i = 0; i < 2; ++i)
        Conn().ExecSQL("INSERT INTO INSURANCEITEM (ITEMPK, INSURANCEPLANPK, CUSTOMARY) VALUES (:I, :P, 5)", {{"I", item}, {"P", Plans[2]}});
    Conn().ExecSQL("INSERT INTO INSURANCEITEM (ITEMPK, INSURANCEPLANPK, CUSTOMARY) VALUES (:I, :P, 7)", {{"I", item}, {"P", OtherPlan}});
    SaveCharge(Plans[0], 120, 1);
    coverage.btnNewClick();
    EXPECT_EQ(Customary(item, Plans[0]), Currency(120));
    EXPECT_EQ(Customary(item, Plans[1]), Currency(120));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM INSURANCEITEM WHERE ITEMPK = :I AND INSURANCEPLANPK = :P AND CUSTOMARY = 5",
                     {{"I", item}, {"P", Plans[2]}}).toInt(), 2);
    EXPECT_EQ(Customary(item, OtherPlan), Currency(7));
    EXPECT_EQ(Scalar("SELECT QUANTITYLIMIT FROM INSURANCEITEM WHERE ITEMPK = :I AND INSURANCEPLANPK = :P",
                     {{"I", item}, {"P", Plans[1]}}).toInt(), 3);
    EXPECT_EQ(coverage.cdsCoverage->RecordCount(), 5);

    // "Only the Selected Plan" copies nothing.
    SaveCharge(OtherPlan, 9, 0);
    coverage.cdsCoverage->Locate("INSURANCEPLANPK", TValue(OtherPlan));
    coverage.btnEditClick();
    EXPECT_EQ(Customary(item, OtherPlan), Currency(9));
    EXPECT_EQ(Customary(item, Plans[1]), Currency(120));

    // A changed item must be applied first; No leaves it in editing and opens nothing.
    coverage.btnToggle->click();
    coverage.cdsItem->FieldByName("BASEFEE").SetAsCurrency(Currency(101));
    Click(coverage.btnNew, mrNo);
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Apply changes to Item?"});
    EXPECT_EQ(coverage.btnToggle->text(), "Apply");
}

TEST_F(TCoverageDbTest, ChargesCopyToAllThePlansOrToNone)
{
    const int code = Add({.Type = ctCPT, .Code = "99214", .Desc = "Visit"});
    Conn().ExecSQL("INSERT INTO ITEM (CODESETPK, BASEFEE) VALUES (:C, 100)", {{"C", code}});
    const int item = Scalar("SELECT ITEMPK FROM ITEM WHERE CODESETPK = :K", {{"K", code}}).toInt();
    // The database refuses the copy to the second plan.
    const QString refused = QString::number(Plans[1]);
    if (Engine() == TEngine::SQLite) {
        Conn().ExecSQL("CREATE TRIGGER REFUSE_PLAN BEFORE INSERT ON INSURANCEITEM WHEN NEW.INSURANCEPLANPK = " + refused
                       + " BEGIN SELECT RAISE(ABORT, 'plan refused'); END");
    } else {
        Conn().ExecSQL("CREATE FUNCTION refuse_plan() RETURNS trigger AS $$ BEGIN IF NEW.insuranceplanpk = " + refused
                       + " THEN RAISE EXCEPTION 'plan refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        Conn().ExecSQL("CREATE TRIGGER REFUSE_PLAN BEFORE INSERT ON INSURANCEITEM FOR EACH ROW EXECUTE FUNCTION refuse_plan()");
    }
    TfmCoverage coverage;
    coverage.iCodeSetPK = code;
    coverage.Load();
    SaveCharge(Plans[0], 130, 1);
    coverage.btnNew->click();
    ASSERT_FALSE(testsupport::ShownTexts().isEmpty());
    EXPECT_TRUE(testsupport::ShownTexts().last().contains("plan refused"));
    // Only the charge saved in the dialog stands; no other plan got a copy.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM INSURANCEITEM WHERE ITEMPK = :I", {{"I", item}}).toInt(), 1);
    EXPECT_EQ(Customary(item, Plans[0]), Currency(130));
    EXPECT_EQ(coverage.cdsCoverage->RecordCount(), 1);
}

TEST_F(TCoverageDbTest, CancellingANewChargeAsksAndDropsIt)
{
    const int code = Add({.Type = ctCPT, .Code = "99214", .Desc = "Visit", .BaseFee = 50.0});
    TfmCoverage coverage;
    coverage.iCodeSetPK = code;
    coverage.Load();
    EXPECT_EQ(coverage.btnToggle->text(), "Edit");
    testsupport::OnModal([](QDialog &d) {
        auto &detail = dynamic_cast<TfmCoverageDetail &>(d);
        detail.edCUSTOMARY->DataSet()->FieldByName("CUSTOMARY").SetAsCurrency(Currency(3));
        testsupport::Answer(mrYes);
        detail.btnCancel->click();
        EXPECT_EQ(testsupport::ShownTexts().last(), "Discard changes to record?");
        return detail.result();
    });
    coverage.btnNewClick();
    EXPECT_EQ(coverage.cdsCoverage->RecordCount(), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM INSURANCEITEM").toInt(), 0);

    testsupport::ClearShown();
    ShowCoverage(code, 1);
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
}
