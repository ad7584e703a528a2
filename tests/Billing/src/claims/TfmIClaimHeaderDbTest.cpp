// The institutional claim window, headless: a new claim made from an invoice, its admission and its charges
// (lines grouped by revenue code), the code panels stored as X12 text and read back, the checks of OK in order,
// the save of the row and its lines in one transaction, and the pickers of diagnoses and procedures.

#include "TfmIClaimHeader.h"
#include "TfmPOA.h"
#include "TfmProcDate.h"
#include "TfmProcedureCodeType.h"

#include "AccountServices.h"
#include "ClaimFormControls.h"
#include "ClientDataSet.h"
#include "DBControls.h"
#include "Preferences.h"
#include "RegistrationServices.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using testsupport::Answer;
using testsupport::OnModal;
using testsupport::ShownTexts;
using testsupport::TDbTest;

namespace {

const QString InvoiceNo = "INV-80";

template <class F> struct TInstalled
{
    F &Service;
    F Old;
    TInstalled(F &service, F value) : Service(service), Old(service) { service = std::move(value); }
    ~TInstalled() { Service = Old; }
};

class TIClaimDbTest : public TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        FMain = std::make_unique<TSQLConnection>(dgMain);
        FMain->Open();
        MainConnection = FMain.get();
        Exec("INSERT INTO PATIENT (PATIENTPK, LNAME, FNAME) VALUES (1, 'Whitfield', 'Margaret')");
        Exec("INSERT INTO INSURANCE (InsurancePK, Descript, ProviderIDType) VALUES (1, 'Lakeside Health', '1H')");
        Exec("INSERT INTO INSURANCEPLAN (InsurancePlanPK, InsurancePK, Descript) VALUES (1, 1, 'Lakeside PPO')");
        Exec("INSERT INTO INSURANCEHISTORY (InsuranceHistoryPK, PatientPK, InsurancePlanPK, StartDate, "
             "InsurancePreference, AssignBenefits, InfoReleaseCode, SignatureSource) VALUES (1, 1, 1, :S, 'P', 'Y', "
             "'Y', 'C')",
             {{"S", DateTimeValue(EncodeDate(2025, 1, 1))}});
        Exec("INSERT INTO LOCATION (LOCATIONPK, DESCRIPT, FACILITYCODE) VALUES (1, 'Ward', '21')");
        Exec("INSERT INTO CODETYPE (CODETYPEPK, CODETYPEID, USEDFOR, BILLING, MODSEPARATOR) VALUES "
             "(1, 'CPT', 1, 'T', '-'), (2, 'ICD9', 2, 'T', ''), (3, 'SUPPLY', 1, 'T', ''), (5, 'ROOM', 1, 'T', '')");
        Exec("INSERT INTO REVENUECODE (REVENUECODEPK, CODE, DESCRIPT) VALUES (1, '0200', 'Intensive care'), "
             "(2, '0300', 'Laboratory'), (3, '0270', 'Supplies'), (4, '0360', 'Operating room')");
        Exec("INSERT INTO CODESET (CodeSetPK, CodeTypePK, CodeID, ShortDesc, ICD9Proc, Mod1) VALUES "
             "(20, 1, '47562', 'Lap chole', '5123', '22'), (21, 1, '99213', 'Office visit', NULL, NULL)");
        const QString diagnoses[] = {"25000", "7865", "E8490", "4019", "2724"};
        for (int i = 0; i < 5; ++i)
            Exec("INSERT INTO CODESET (CodeSetPK, CodeTypePK, CodeID, ShortDesc) VALUES (:K, 2, :C, 'Diagnosis')",
                 {{"K", 100 + i}, {"C", diagnoses[i]}});
        Exec("INSERT INTO SPECIALTY (SPECIALTYPK, REFERENCEIDQUALIFIER, REFERENCEID) VALUES (1, 'ZZ', '207Q00000X')");
        Exec("INSERT INTO PROVIDER (ProviderPK, SpecialtyPK, LastOrgName, FName, EntityTypeQualifier, IDCodeQualifier, "
             "IDCode, NPI) VALUES (5, 1, 'Okafor', 'Ada', '1', '24', '111222333', '1234567893')");
        Exec("INSERT INTO ADMISSION (AdmissionPK, InsuranceHistoryPK, CodesetPK, PatientPK, LocationPK, AdmitDate, "
             "DischargeDate, RenderingProviderPK, ProviderPK, AdmDiagPK, AdmDiagType, ECodePK, AdmissionType, "
             "AdmissionSource, PatientStatus, PrincipalProcedurePK, PrincipalProcDate, ProcType, PDPOA) VALUES "
             "(1, 1, 100, 1, 1, :A, NULL, 5, 5, 101, 'BJ', 102, '4', '2', '01', 20, :P, 'BK', NULL)",
             {{"A", DateTimeValue(EncodeDate(2025, 3, 10) + 0.5)}, {"P", DateTimeValue(EncodeDate(2025, 3, 11))}});
        Exec("INSERT INTO TX (TransactionPK, AdmissionPK, PatientPK, LineType, TransactionType, InvoiceNo, Total, "
             "DiscountAmount, Tax) VALUES (80, 1, 1, 0, 0, :I, 0, 0, 0)",
             {{"I", InvoiceNo}});
    }
    void TearDown() override
    {
        MainConnection = nullptr;
        FMain.reset();
        TDbTest::TearDown();
    }
    void Exec(const QString &sql, const TParamValues &params = {}) { Conn().ExecSQL(sql, params); }
    QVariant Scalar(const QString &sql, const TParamValues &params = {}) { return Conn().ExecScalar(sql, params); }

    // One charge of the invoice: a code set row of the code type with the revenue code, and its line.
    void AddCharge(int ACodeType, const QString &ARevCode, int AUnits, double ACost, double ATax = 0,
                   const QString &AMeasurement = "UN")
    {
        const int n = ++FCharges;
        if (ACodeType == 1) {
            Exec("UPDATE CODESET SET MeasurementCode = :M WHERE CodeSetPK = 20", {{"M", AMeasurement}});
            Exec("INSERT INTO SERVICEEVENT (SERVICEEVENTPK, ADMISSIONPK, CODESETPK, SERVICEDATE) VALUES (:K, 1, 20, :D)",
                 {{"K", n}, {"D", DateTimeValue(EncodeDate(2025, 3, 11))}});
        } else {
            Exec("INSERT INTO CODESET (CodeSetPK, CodeTypePK, CodeID, ShortDesc, MeasurementCode, RevenueCodePK) "
                 "SELECT :K, :T, :C, 'Charge', :M, REVENUECODEPK FROM REVENUECODE WHERE CODE = :R",
                 {{"K", 1000 + n}, {"T", ACodeType}, {"C", QString("C%1").arg(n)}, {"M", AMeasurement}, {"R", ARevCode}});
            Exec("INSERT INTO SERVICEEVENT (SERVICEEVENTPK, ADMISSIONPK, CODESETPK, SERVICEDATE) VALUES (:K, 1, :C, :D)",
                 {{"K", n}, {"C", 1000 + n}, {"D", DateTimeValue(EncodeDate(2025, 3, 11))}});
        }
        Exec("INSERT INTO TX (TransactionPK, AdmissionPK, PatientPK, LineType, TransactionType, InvoiceNo, "
             "ServiceEventPK, Units, UnitCost, DiscountAmount, Tax) VALUES (:P, 1, 1, 1, 0, :I, :K, :U, :C, 0, :T)",
             {{"P", n + 100}, {"K", n}, {"I", InvoiceNo}, {"U", AUnits}, {"C", ACost}, {"T", ATax}});
    }
    void ClearCharges()
    {
        Exec("DELETE FROM TX WHERE LINETYPE = 1");
        Exec("DELETE FROM SERVICEEVENT");
        Exec("DELETE FROM CODESET WHERE CODESETPK >= 1000");
    }
    std::unique_ptr<TfmIClaimHeader> Open(int AClaimPK = -1, bool AICD10 = false, int ABillingModule = 2)
    {
        return std::make_unique<TfmIClaimHeader>(nullptr, AClaimPK, InvoiceNo, AICD10, ABillingModule, 0);
    }
    // Fills what OK requires of a new claim: the type of bill.
    static void MakeSaveable(TfmIClaimHeader &w)
    {
        ChooseValue(w.cbServiceLocation, "1");
        ChooseValue(w.cbBillClassification, "1");
        ChooseValue(w.cbClaimFrequency, "1");
    }
    // OK with "Yes" to every question; the key of the saved claim.
    int Save(TfmIClaimHeader &w, int AQuestions = 2)
    {
        for (int i = 0; i < AQuestions; ++i) Answer(mrYes);
        w.btnOKClick();
        EXPECT_EQ(w.result(), mrOk) << ShownTexts().join("|").toStdString();
        return Scalar("SELECT MAX(PCLAIMPK) FROM PCLAIM").toInt();
    }
    QString Column(int AKey, const QString &AColumn)
    {
        return Scalar("SELECT " + AColumn + " FROM PCLAIM WHERE PCLAIMPK = :K", {{"K", AKey}}).toString().trimmed();
    }

    std::unique_ptr<TSQLConnection> FMain;
    int FCharges = 0;
};

TEST_F(TIClaimDbTest, NewClaimTakesItsCodesFromTheAdmission)
{
    Exec("INSERT INTO ADDLPROC (AddlProcPK, AdmissionPK, CodesetPK, CodeQualifier, ProcDate) VALUES "
         "(1, 1, 20, 'BQ', :D), (2, 1, 21, 'BO', :D)",
         {{"D", DateTimeValue(EncodeDate(2025, 3, 12))}});
    // Fourteen secondary diagnoses: twelve are kept, each with its own indicator (a missing one is "U").
    for (int i = 0; i < 14; ++i)
        Exec("INSERT INTO SECONDARYDIAG (SecondaryDiagPK, AdmissionPK, CodeSetPK, DiagType, POA) VALUES (:K, 1, :C, "
             "'BF', :P)",
             {{"K", i + 1}, {"C", 103 + i % 2}, {"P", i == 1 ? NullValue() : TValue(i % 2 ? "N" : "Y")}});
    WriteSetting("IClaimHeader", "ShowTotal", "F");
    auto w = Open();
    TClientDataSet &c = *w->cdsPClaim;
    EXPECT_FALSE(w->Editing());
    EXPECT_EQ(w->windowTitle(), "Intitutional Claim Header");
    EXPECT_EQ(c.FieldByName("X12TYPE").AsInteger(), 1);
    EXPECT_FALSE(w->ckbdbOutpatientProcedureAsLineItem->isChecked()) << "ticked, an outpatient claim is refused";
    EXPECT_EQ(c.FieldByName("SHOWTOTAL").AsString(), "F");
    EXPECT_EQ(c.FieldByName("ICD10").AsInteger(), 0);
    EXPECT_EQ(c.FieldByName("STATEMENTFROM").AsDateTime(), EncodeDate(2025, 3, 10));
    EXPECT_TRUE(c.FieldByName("STATEMENTTO").IsNull()) << "no discharge date: no made-up statement end";
    EXPECT_EQ(c.FieldByName("SUPP_NM1").AsString(), "NM1*71*1*Okafor*Ada****24*111222333~");
    EXPECT_EQ(w->btnebPrincipalDiag->text(), "250.00");
    EXPECT_EQ(w->btnebAdmitDiag->text(), "786.5");
    EXPECT_EQ(w->btnebECode->text(), "E84.90");
    EXPECT_TRUE(w->rbAdmDiag->isChecked());
    EXPECT_EQ(w->cbPOA->currentText(), "Insufficient Documentation");
    EXPECT_EQ(w->btnebPrincipalProc->text(), "5123") << "the ICD-9 code of the CPT row, without its point";
    EXPECT_EQ(w->lbProcType->text(), "ICD9");
    EXPECT_EQ(EditDate(w->dteProcDate), EncodeDate(2025, 3, 11));
    EXPECT_EQ(w->cbAdmitType->currentText(), "Newborn");
    EXPECT_EQ(w->cbAdmitSource->currentText(), "Premature Delivery");
    EXPECT_EQ(w->cbPatientStatus->currentText(), "Discharged to Home Or Self Care");
    ASSERT_EQ(w->lvAdditionalProc->topLevelItemCount(), 2);
    EXPECT_EQ(w->lvAdditionalProc->topLevelItem(0)->text(0), "5123");
    EXPECT_EQ(w->lvAdditionalProc->topLevelItem(0)->text(2), "ICD9");
    EXPECT_EQ(w->lvAdditionalProc->topLevelItem(1)->text(0), "99213");
    EXPECT_EQ(w->lvAdditionalProc->topLevelItem(1)->text(2), "CPT");
    ASSERT_EQ(w->lvAddlDiags->topLevelItemCount(), 12);
    EXPECT_EQ(w->lvAddlDiags->topLevelItem(0)->text(0), "401.9");
    EXPECT_EQ(w->lvAddlDiags->topLevelItem(0)->text(1), "Y");
    EXPECT_EQ(w->lvAddlDiags->topLevelItem(1)->text(1), "U");
    EXPECT_EQ(w->lvAddlDiags->topLevelItem(3)->text(1), "N");
    EXPECT_EQ(w->ClaimLines()->Count(), 0);
    EXPECT_EQ(c.FieldByName("CLAIMAMOUNT").AsCurrency(), Currency());
}

TEST_F(TIClaimDbTest, ChargesBecomeLinesGroupedByRevenueCode)
{
    struct Charge { int Type; const char *Rev; int Units; double Cost, Tax; const char *Mc; };
    struct Case
    {
        const char *Name;
        std::vector<Charge> Charges;
        std::vector<std::pair<int, double>> Lines;   // quantity and amount claimed of each line
    };
    const Case cases[] = {
        {"room rates split",
         {{5, "0200", 1, 10, 0, "UN"}, {5, "0200", 1, 10, 0, "UN"}, {5, "0200", 2, 20, 0, "UN"}, {5, "0200", 1, 20, 0, "UN"}},
         {{2, 20}, {3, 60}}},
        {"other codes join", {{5, "0300", 1, 10, 0, "UN"}, {5, "0300", 1, 20, 0, "UN"}}, {{2, 30}}},
        {"rate back", {{5, "0200", 1, 10, 0, "UN"}, {5, "0200", 1, 20, 0, "UN"}, {5, "0200", 1, 10, 0, "UN"}},
         {{1, 10}, {1, 20}, {1, 10}}},
        {"no lines", {{2, "0300", 1, 10, 0, "UN"}}, {}},
        {"types in order",
         {{1, "0360", 2, 50, 1.25, "MJ"}, {3, "0270", 1, 5, 0.5, "MJ"}, {5, "0300", 3, 10, 0.75, "MJ"},
          {5, "0300", 1, 10.01, 0, "UN"}},
         {{4, 40.01}, {1, 5}, {2, 101.25}}},
    };
    auto w = Open();
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Name);
        ClearCharges();
        for (const Charge &ch : k.Charges) AddCharge(ch.Type, ch.Rev, ch.Units, ch.Cost, ch.Tax, ch.Mc);
        w->OpenServiceEvents(InvoiceNo);
        w->LoadClaimLines(-1);
        const Currency total = w->BuildClaimLinesFromCharges();
        EXPECT_FALSE(w->cdsServiceEvents->Filtered());
        TServicePClaimList &lines = *w->ClaimLines();
        ASSERT_EQ(lines.Count(), int(k.Lines.size()));
        for (int i = 0; i < lines.Count(); ++i) {
            EXPECT_EQ(lines.GetServicePClaim(i)->ClaimLineNo(), i + 1);
            EXPECT_EQ(lines.GetServicePClaim(i)->Quantity(), k.Lines[i].first) << i;
            EXPECT_EQ(lines.GetServicePClaim(i)->AmtClaimed(), Currency::FromDouble(k.Lines[i].second)) << i;
        }
        EXPECT_EQ(total, lines.Total());
    }
    // The last case in detail: the grouped lines carry the tax apart, the procedure line includes it.
    TServicePClaimList &lines = *w->ClaimLines();
    const TServicePClaim &room = *lines.GetServicePClaim(0);
    EXPECT_EQ(room.UnitCost(), Currency::FromDouble(10.00)) << "40.01 / 4 rounded to the cent";
    EXPECT_EQ(room.TaxAmount(), Currency::FromDouble(0.75));
    EXPECT_EQ(room.MeasurementCode(), "UN");
    EXPECT_EQ(room.RevenueCode(), "0300");
    EXPECT_EQ(room.BundledItem(), "T");
    EXPECT_EQ(room.BundleDesc(), "Laboratory");
    EXPECT_EQ(room.ServiceDate(), EncodeDate(2025, 3, 10));
    EXPECT_EQ(lines.GetServicePClaim(1)->MeasurementCode(), "MJ") << "code type 3 keeps its unit";
    const TServicePClaim &procedure = *lines.GetServicePClaim(2);
    EXPECT_EQ(procedure.ProcedureID(), "HC:47562:22");
    EXPECT_EQ(procedure.MeasurementCode(), "UN");
    EXPECT_EQ(procedure.TaxAmount(), Currency::FromDouble(1.25));
    EXPECT_EQ(procedure.BundledItem(), "F");
    EXPECT_EQ(procedure.ServiceEventPK(), Scalar("SELECT SERVICEEVENTPK FROM SERVICEEVENT WHERE CODESETPK = 20").toInt());
}

TEST_F(TIClaimDbTest, CodePanelsAreStoredAsSegmentsAndReadBack)
{
    AddCharge(5, "0300", 2, 50);
    auto w = Open();
    MakeSaveable(*w);
    ChooseValue(w->cbClaimFrequency, "7");
    w->cdsPClaim->FieldByName("PayerControlNumber").SetAsString("PCN-1");
    w->AddValueCodeRow("80", 0.0);
    w->AddValueCodeRow("01", 125.5);
    w->lbConditionCodes->addItem("07");
    w->lbTreatmentCodes->addItem("TX1");
    w->AddOccurrenceDateRow("11", EncodeDate(2025, 3, 1));
    // Thirteen spans: the column holds the first twelve, whole.
    for (int i = 0; i < 13; ++i)
        w->AddOccurrenceSpanRow("7" + QString::number(i % 10), EncodeDate(2025, 2, 1 + i), EncodeDate(2025, 2, 10 + i));
    // No principal indicator: the additional diagnoses keep theirs.
    w->cbPOA->setCurrentIndex(-1);
    w->lvAddlDiags->clear();
    w->AddDiagnosisRow("401.9", "N");
    w->AddDiagnosisRow("272.4", "Y");
    w->btnebPrincipalProc->clear();
    const int key = Save(*w);

    EXPECT_EQ(Column(key, "SERVICELOCATION"), "11:A:7");
    EXPECT_EQ(Column(key, "DIAGCODES"), "HI*BK:25000*BJ:7865*BN:E8490~");
    EXPECT_EQ(Column(key, "POA"), "K3*POAUNYZ~");
    EXPECT_EQ(Column(key, "OTHERDIAGS"), "HI*BF:4019*BF:2724~");
    EXPECT_EQ(Column(key, "VALUECODES"), "HI*BE:80*BE:01:::125.5:0~");
    EXPECT_EQ(Column(key, "CONDITIONCODES"), "HI*BG:07~");
    EXPECT_EQ(Column(key, "TREATMENTCODES"), "HI*TC:TX1~");
    EXPECT_EQ(Column(key, "OCCURRENCEDATE"), "HI*BH:11:D8:20250301~");
    EXPECT_TRUE(Column(key, "OCCURRENCESPAN").startsWith("HI*BI:70:RD8:20250201-20250210*BI:71:RD8:"));
    EXPECT_TRUE(Column(key, "OCCURRENCESPAN").endsWith("*BI:71:RD8:20250212-20250221~")) << "twelve spans, whole";
    EXPECT_EQ(Column(key, "CLAIMCODES"), "CL1*4*2*01~");
    EXPECT_EQ(Column(key, "PRINCIPALPROC"), "") << "a principal procedure without a code is not stored";
    EXPECT_EQ(Column(key, "OTHERPROC"), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SERVICEPCLAIM WHERE PCLAIMPK = :K AND POS = '1'", {{"K", key}}).toInt(), 1);

    // Opened by its key alone, as from a transmission, the claim reads its own invoice.
    Exec("UPDATE TX SET TOTAL = 329 WHERE TRANSACTIONPK = 80");
    {
        const TfmIClaimHeader byKey(nullptr, key, QString(), false, 2, 0);
        EXPECT_EQ(byKey.cdsInvoice->FieldByName("INVOICENO").AsString(), InvoiceNo);
        EXPECT_EQ(byKey.cdsInvoice->FieldByName("TOTAL").AsCurrency(), Currency(329));
    }
    Exec("UPDATE TX SET TOTAL = 0 WHERE TRANSACTIONPK = 80");

    auto again = Open(key);
    EXPECT_TRUE(again->Editing());
    EXPECT_EQ(again->cbClaimFrequency->currentText(), "7 - Replacement Of Prior Claim");
    EXPECT_EQ(again->cbPOA->currentText(), "Insufficient Documentation");
    ASSERT_EQ(again->lvAddlDiags->topLevelItemCount(), 2);
    EXPECT_EQ(again->lvAddlDiags->topLevelItem(0)->text(1), "N");
    EXPECT_EQ(again->lvAddlDiags->topLevelItem(1)->text(1), "Y");
    ASSERT_EQ(again->lvValueCodes->topLevelItemCount(), 2);
    EXPECT_EQ(again->lvValueCodes->topLevelItem(0)->text(1), "$0.00");
    EXPECT_EQ(again->lvValueCodes->topLevelItem(1)->text(1), "$125.50");
    EXPECT_EQ(again->lvOccurrenceSpans->topLevelItemCount(), 12);
    EXPECT_EQ(again->lbConditionCodes->item(0)->text(), "07");
    EXPECT_EQ(again->cbAdmitSource->currentText(), "Premature Delivery");
    EXPECT_EQ(again->btnebPrincipalProc->text(), "");
    EXPECT_EQ(again->ClaimLines()->Count(), 1);
}

TEST_F(TIClaimDbTest, Icd10ClaimUsesItsQualifiersAndVisitReason)
{
    auto w = Open(-1, true);
    MakeSaveable(*w);
    ChooseValue(w->cbBillClassification, "3");
    w->rbVisitReason->setChecked(true);
    w->btnebPrincipalDiag->setText("I10");
    w->btnebAdmitDiag->setText("R07.9");
    w->btnebECode->clear();
    ChooseValue(w->cbPOA, "Y");
    w->btnebPrincipalProc->setText("0DTJ4ZZ");
    w->lbProcType->setText("ICD10");
    w->AddProcedureRow("0DB68ZX", EncodeDate(2025, 3, 12), "ICD10");
    w->AddProcedureRow("99213", EncodeDate(2025, 3, 13), "CPT");
    const int key = Save(*w, 1);
    EXPECT_EQ(Column(key, "ICD10"), "-1");
    EXPECT_EQ(Column(key, "SERVICELOCATION"), "13:A:1");
    EXPECT_EQ(Column(key, "DIAGCODES"), "HI*ABK:I10*APR:R079~");
    EXPECT_EQ(Column(key, "PRINCIPALPROC"), "HI*BBR:0DTJ4ZZ:D8:20250311~");
    EXPECT_EQ(Column(key, "OTHERPROC"), "HI*BBQ:0DB68ZX:D8:20250312*BO:99213:D8:20250313~");

    auto again = Open(key);
    EXPECT_TRUE(again->ckbICD10->isChecked());
    EXPECT_TRUE(again->rbVisitReason->isChecked());
    EXPECT_EQ(again->btnebAdmitDiag->text(), "R079");
    EXPECT_EQ(again->lbProcType->text(), "ICD10");
    EXPECT_EQ(again->lvAdditionalProc->topLevelItem(0)->text(2), "ICD10");
    EXPECT_EQ(again->lvAdditionalProc->topLevelItem(1)->text(2), "CPT");
    again->ckbICD10->click();
    EXPECT_EQ(again->cdsPClaim->FieldByName("ICD10").AsInteger(), 0);
    again->ckbICD10->click();
    EXPECT_EQ(again->cdsPClaim->FieldByName("ICD10").AsInteger(), 11);
}

TEST_F(TIClaimDbTest, OkChecksInOrderAndKeepsTheWindowOpen)
{
    AddCharge(5, "0300", 1, 100);
    Exec("UPDATE TX SET TOTAL = 100.009 WHERE TRANSACTIONPK = 80");
    auto w = Open();
    w->OpenInvoice(InvoiceNo);
    const auto ok = [&] {
        testsupport::ClearShown();
        w->btnOKClick();
        EXPECT_NE(w->result(), mrOk);
        return ShownTexts().isEmpty() ? QString() : ShownTexts().last();
    };
    EXPECT_EQ(ok(), "You must select a Facility Type.") << "a total within 0.009 of the invoice asks nothing";
    ChooseValue(w->cbServiceLocation, "1");
    EXPECT_EQ(ok(), "You must select a Bill Classification.");
    ChooseValue(w->cbBillClassification, "3");
    EXPECT_EQ(ok(), "Outpatient claims cannot have an Admitting Diagnosis. You must select a Visit Reason.");
    w->rbVisitReason->setChecked(true);
    ChooseValue(w->cbClaimFrequency, "7");
    w->cdsPClaim->FieldByName("PayerControlNumber").SetAsString("   ");
    EXPECT_TRUE(ok().startsWith("You must enter a Payer Control Number on a replacement claim."));
    ChooseValue(w->cbClaimFrequency, "1");
    for (QLineEdit *e : {w->btnebPrincipalDiag, w->btnebAdmitDiag, w->btnebECode}) e->clear();
    EXPECT_EQ(ok(), "You must enter a Principal and Admitting Diagnosis.");
    w->btnebPrincipalDiag->setText("250.00");
    SetEditDate(w->dteProcDate, -1.0);
    EXPECT_EQ(ok(), "You must enter a Procedure Date for the Principal Procedure.");
    SetEditDate(w->dteProcDate, EncodeDate(2025, 3, 11));

    // The invoice question (100.01 against 100.00), then the lines question; No ends each.
    Exec("UPDATE TX SET TOTAL = 100.01 WHERE TRANSACTIONPK = 80");
    w->OpenInvoice(InvoiceNo);
    Answer(mrNo);
    EXPECT_EQ(ok(), "The claim total is $100.00. The original invoice total is $100.01. Do you wish to continue?");
    w->cdsPClaim->FieldByName("CLAIMAMOUNT").SetAsCurrency(Currency::FromDouble(100.01));
    Answer(mrNo);
    EXPECT_EQ(ok(), "The claim total is $100.01. The claim lines are $100.00. Do you wish to continue?");
    Answer(mrYes);
    Answer(mrNo);
    EXPECT_EQ(ok(), "Apply Updates?");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PCLAIM").toInt(), 0);
    const int drawn = w->cdsPClaim->FieldByName("PCLAIMPK").AsInteger();
    Answer(mrYes);
    Answer(mrYes);
    w->btnOKClick();
    EXPECT_EQ(w->result(), mrOk) << ShownTexts().join("|").toStdString();
    EXPECT_EQ(Scalar("SELECT PCLAIMPK FROM PCLAIM").toInt(), drawn) << "the key drawn once is kept";
    EXPECT_EQ(Scalar("SELECT CLAIMID FROM PCLAIM").toInt(), drawn);
}

// The special program code is stored as its code; an additional procedure without its date is refused by name.
TEST_F(TIClaimDbTest, SpecialProgramStoresItsCodeAndAProcedureNeedsItsDate)
{
    auto w = Open(-1, true);
    MakeSaveable(*w);
    const QStringList shown = {"", "EPSDT/CHAP", "Handicapped Children Program", "Special Federal Funding",
                               "Disability", "Induced Abotion - Danger To Life", "Induced Abortion - Rape or Incest",
                               "Second opinion Or Surgery"};
    ASSERT_EQ(w->cbdbSpecialProgramme->count(), shown.size());
    for (int i = 0; i < shown.size(); ++i) EXPECT_EQ(w->cbdbSpecialProgramme->itemText(i), shown[i]);
    w->cbdbSpecialProgramme->setCurrentIndex(4);
    emit w->cbdbSpecialProgramme->activated(4);   // as the user's choice
    w->AddProcedureRow("0DB68ZX", -1.0, "ICD10");
    w->btnOKClick();
    EXPECT_EQ(ShownTexts().last(), "You must enter a Procedure Date for the Additional Procedure 0DB68ZX.");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PCLAIM").toInt(), 0);
    w->lvAdditionalProc->clear();
    w->AddProcedureRow("0DB68ZX", EncodeDate(2025, 3, 12), "ICD10");
    const int key = Save(*w, 1);
    EXPECT_EQ(Column(key, "SPECIALPROGRAMCODE"), "05");
}

TEST_F(TIClaimDbTest, LineDeleteAsksAndIsCarriedOutByTheSave)
{
    AddCharge(5, "0300", 1, 100);
    AddCharge(1, "0360", 1, 50);
    auto w = Open();
    MakeSaveable(*w);
    const int key = Save(*w);
    auto again = Open(key);
    ASSERT_EQ(again->ClaimLines()->Count(), 2);
    const int kept = again->ClaimLines()->GetServicePClaim(1)->ServicePClaimPK();
    again->gServicePClaim->SetFocusedRecord(0);
    Answer(mrNo);
    again->ppmiDeleteClaimLineClick();
    EXPECT_EQ(again->ClaimLines()->Count(), 2);
    Answer(mrYes);
    again->ppmiDeleteClaimLineClick();
    ASSERT_EQ(again->ClaimLines()->Count(), 1);
    EXPECT_EQ(again->cdsPClaim->FieldByName("CLAIMAMOUNT").AsCurrency(), again->GetClaimLinesTotal());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SERVICEPCLAIM").toInt(), 2) << "nothing is deleted before the save";
    // Closing asks; No keeps the window open.
    Answer(mrNo);
    again->reject();
    EXPECT_TRUE(ShownTexts().contains("Discard changes to record?"));
    Answer(mrYes);
    Answer(mrYes);
    again->btnOKClick();
    EXPECT_EQ(again->result(), mrOk) << ShownTexts().join("|").toStdString();
    EXPECT_EQ(Scalar("SELECT SERVICEPCLAIMPK FROM SERVICEPCLAIM").toInt(), kept);

    auto third = Open(key);
    third->gServicePClaim->SetFocusedRecord(-1);
    testsupport::ClearShown();
    third->ppmiEditClaimLineClick();
    EXPECT_EQ(ShownTexts(), QStringList{"You must select a claim line."});
}

TEST_F(TIClaimDbTest, ClaimCodesAndTypeOfBillLoadByValue)
{
    auto w = Open();
    struct Case { const char *Type, *Source; const char *ShownType, *ShownSource; };
    const Case cases[] = {{"4", "2", "Newborn", "Premature Delivery"},
                          {"1", "3", "Emergency", "HMO Referral"},
                          {"4", "7", "", "HMO Referral"}};   // no type; the source stays as it was
    for (const Case &c : cases) {
        w->ClaimCodes().SetAdmissionType(c.Type);
        w->ClaimCodes().SetAdmissionSource(c.Source);
        w->ShowClaimCodes();
        EXPECT_EQ(w->cbAdmitType->currentText(), c.ShownType) << c.Type << c.Source;
        EXPECT_EQ(w->cbAdmitSource->currentText(), c.ShownSource) << c.Type << c.Source;
    }
    w->ClaimCodes().SetDataSegment("CL1*1*1*01*N~");
    w->ShowClaimCodes();
    w->StoreClaimCodes();
    EXPECT_EQ(w->ClaimCodes().DataSegment(), "CL1*1*1*01*N~") << "the nursing home status stays";
    w->ShowServiceLocation("13:A:");
    EXPECT_EQ(w->cbBillClassification->currentText(), "3 - Outpatient");
    EXPECT_EQ(w->cbClaimFrequency->currentIndex(), -1);
    // A stored HI with a gap loads without one.
    w->ConditionCodes().SetDataSegment("HI*BG:01*BG:*BG:03~");
    w->ShowConditionCodes();
    ASSERT_EQ(w->lbConditionCodes->count(), 2);
    w->StoreConditionCodes();
    EXPECT_EQ(w->ConditionCodes().DataSegment(), "HI*BG:01*BG:03~");
}

TEST_F(TIClaimDbTest, PickersAddRowsOnlyWhenEveryStepIsConfirmed)
{
    auto w = Open();
    w->lvAddlDiags->clear();
    // The diagnosis look-up cancelled: the indicator is still asked, nothing is added.
    OnModal([](QDialog &) { return int(mrCancel); });
    bool asked = false;
    OnModal([&](QDialog &d) {
        asked = dynamic_cast<TfmPOA *>(&d) != nullptr;
        return int(mrOk);
    });
    w->btnNewDiagClick();
    EXPECT_TRUE(asked);
    EXPECT_EQ(w->lvAddlDiags->topLevelItemCount(), 0);

    // ICD-10: the shared pickers through their services; a cancelled indicator adds nothing.
    w->ckbICD10->click();
    TInstalled<std::function<bool(TCodeChoice &)>> diag(PickICD10Diagnosis, [](TCodeChoice &c) {
        c.CodeSetPK = 103;
        c.Code = "4019";
        return true;
    });
    OnModal([](QDialog &) { return int(mrCancel); });
    w->btnNewDiagClick();
    EXPECT_EQ(w->lvAddlDiags->topLevelItemCount(), 0);
    OnModal([](QDialog &d) {
        static_cast<TfmPOA &>(d).cbPOA->setCurrentIndex(1);
        static_cast<TfmPOA &>(d).btnOK->click();
        return d.result();
    });
    w->btnNewDiagClick();
    ASSERT_EQ(w->lvAddlDiags->topLevelItemCount(), 1);
    EXPECT_EQ(w->lvAddlDiags->topLevelItem(0)->text(0), "401.9");
    EXPECT_EQ(w->lvAddlDiags->topLevelItem(0)->text(1), "N");

    TInstalled<std::function<bool(TCodeChoice &)>> proc(PickICD10Procedure, [](TCodeChoice &c) {
        c.CodeSetPK = 21;
        return true;
    });
    OnModal([](QDialog &d) {
        auto &p = static_cast<TfmProcDate &>(d);
        EXPECT_EQ(p.lbProcedure->text(), "99213: Office visit");
        EXPECT_EQ(p.dtProcDate->date(), QDate(2025, 3, 10));
        p.btnOK->click();
        return d.result();
    });
    w->btnebPrincipalProcButtonClick();
    EXPECT_EQ(w->btnebPrincipalProc->text(), "99213");
    EXPECT_EQ(w->lbProcType->text(), "ICD10");
    EXPECT_EQ(EditDate(w->dteProcDate), EncodeDate(2025, 3, 10));

    // Without the billing right no diagnosis is added.
    auto reader = Open(-1, false, 1);
    testsupport::ClearShown();
    reader->btnNewDiagClick();
    EXPECT_EQ(ShownTexts(), QStringList{"Permission Denied. Insuficient Privileges."});
}

TEST_F(TIClaimDbTest, EntryPointIsTheAccountWorkspacesInstitutionalEditor)
{
    QString title;
    OnModal([&](QDialog &d) {
        title = d.windowTitle();
        return int(mrCancel);
    });
    EXPECT_FALSE(AccountServices::EditInstitutionalClaim(-1, InvoiceNo, false));
    EXPECT_EQ(title, "Intitutional Claim Header");
}

} // namespace
