// The 5010 claim editors, headless: a new professional and a new institutional claim built from the invoice's
// admission (dates, diagnoses as HI text, admitting diagnosis or visit reason, procedures), stored on OK with its
// lines in one transaction and reopened unchanged; the referral rule; Cancel with changes asks first.

#include "TfmHealthcareClaim.h"

#include "DBControls.h"
#include "RegistrationServices.h"
#include "TAddlProc.h"
#include "TDataServices.h"
#include "THealthcareClaim.h"
#include "THealthcareClaimLine.h"
#include "TSecondaryDiag.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using testsupport::TDbTest;

namespace {

class THealthcareClaimDbTest : public TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        FMain = std::make_unique<TSQLConnection>(dgMain);
        FMain->Open();
        MainConnection = FMain.get();
        Exec("INSERT INTO PATIENT (PATIENTPK, LNAME, FNAME) VALUES (1, 'Whitfield', 'Margaret')");
        Exec("INSERT INTO INSURANCE (InsurancePK, Descript) VALUES (1, 'Lakeside Health'), (2, 'Harbor Mutual')");
        Exec("INSERT INTO INSURANCEPLAN (InsurancePlanPK, InsurancePK, Descript) VALUES (1, 1, 'PPO'), (2, 2, 'HMO')");
        Exec("INSERT INTO INSURANCEHISTORY (InsuranceHistoryPK, PatientPK, InsurancePlanPK, StartDate) VALUES "
             "(1, 1, 1, :S), (2, 1, 2, :S)",
             {{"S", DateTimeValue(EncodeDate(2025, 1, 1))}});
        Exec("INSERT INTO CODETYPE (CODETYPEPK, CODETYPEID) VALUES (1, 'CPT'), (11, 'ICD10'), (12, 'ICD10PCS')");
        Exec("INSERT INTO CODESET (CodeSetPK, CodeTypePK, CodeID, ShortDesc) VALUES (20, 12, '0DTJ4ZZ', 'Appendectomy'), "
             "(21, 12, '0DJ08ZZ', 'Inspection'), (100, 11, 'K3580', 'Appendicitis'), (101, 11, 'R1031', 'Pain'), "
             "(102, 11, 'E119', 'Diabetes')");
        Exec("INSERT INTO PROVIDER (ProviderPK, LastOrgName, FName) VALUES (5, 'Okafor', 'Ada')");
        Exec("INSERT INTO ADMISSION (AdmissionPK, InsuranceHistoryPK, CodesetPK, DiagType, PatientPK, AdmitDate, "
             "DischargeDate, AdmDiagPK, AdmDiagType, PrincipalProcedurePK, ProcType, AdmitType, ProviderPK) VALUES "
             "(1, 1, 100, 'ABK', 1, :A, :D, 101, 'ABJ', 20, 'BBR', 1, 5)",
             {{"A", DateTimeValue(Admitted)}, {"D", DateTimeValue(Discharged)}});
        Exec("INSERT INTO SECONDARYDIAG (AdmissionPK, CodeSetPK, DiagType, POA) VALUES (1, 102, 'ABF', 'Y')");
        Exec("INSERT INTO ADDLPROC (AdmissionPK, CodesetPK, CodeQualifier, ProcDate) VALUES (1, 21, 'BBQ', :D)",
             {{"D", DateTimeValue(Admitted)}});
        Exec("INSERT INTO TX (TransactionPK, AdmissionPK, PatientPK, LineType, TransactionType, InvoiceNo, Total) "
             "VALUES (80, 1, 1, 0, 0, 'INV-80', 400)");
    }
    void TearDown() override
    {
        MainConnection = nullptr;
        FMain.reset();
        TDbTest::TearDown();
    }
    void Exec(const QString &sql, const TParamValues &params = {}) { Conn().ExecSQL(sql, params); }
    int Claims() { return Conn().ExecScalar("SELECT COUNT(*) FROM HealthcareClaim").toInt(); }

    // What a claim holds that the editor builds or shows.
    static QStringList Values(const THealthcareClaim &c)
    {
        // A stored claim reads a date it has not as 0, a new one holds -1: both are no date.
        auto date = [](TDateTime d) { return d <= 2.0 ? QString("none") : QString::number(d); };
        return {QString::number(c.X12Type()), QString::number(c.TransactionPK()), QString::number(c.InsurancePK()),
                date(c.ClaimDate()), date(c.AdmitDate()), date(c.DischargeDate()),
                c.PrincipalDiagnosisQualifier(), c.PrincipalDiagnosis(), c.AdmittingDiagnosisQualifier(),
                c.AdmittingDiagnosis(), c.VisitReasonQualifier(), c.VisitReason(), c.OtherDiagnosisQualifier(),
                c.OtherDiagnosis(), c.PrincipalProcedureQualifier(), c.PrincipalProcedure(), c.OtherProcedureQualifier(),
                c.OtherProcedure(), c.ClaimType(), c.ClaimNoteRefCode(), c.ClaimNote(), c.RelatedCauses(),
                c.ReferralNumber(), c.PriorAuthorisation()};
    }

    const TDateTime Admitted = EncodeDate(2025, 3, 10), Discharged = EncodeDate(2025, 3, 12);
    std::unique_ptr<TSQLConnection> FMain;
};

} // namespace

TEST_F(THealthcareClaimDbTest, ANewProfessionalClaimIsBuiltFromTheAdmissionStoredAndReopenedUnchanged)
{
    TfmHealthcareClaimProfessional editor(nullptr, -1, 80);
    const THealthcareClaim &c = editor.Claim();
    EXPECT_EQ(editor.windowTitle(), "Healthcare Claim Professional");
    EXPECT_EQ(c.X12Type(), 1);
    EXPECT_EQ(c.ClaimDate(), Date());
    EXPECT_EQ(c.AdmitDate(), Admitted);
    EXPECT_EQ(c.DischargeDate(), -1.0);   // a professional claim takes no discharge date
    EXPECT_TRUE(editor.dtDischargeDate->Text().isEmpty());
    EXPECT_EQ(c.PrincipalDiagnosis(), "K3580");
    EXPECT_EQ(c.PrincipalDiagnosisQualifier(), "ABK");
    EXPECT_EQ(c.AdmittingDiagnosis(), "R1031");   // "ABJ" holds "BJ": the admitting diagnosis
    EXPECT_EQ(c.AdmittingDiagnosisQualifier(), "ABJ");
    EXPECT_TRUE(c.VisitReason().isEmpty());
    EXPECT_EQ(c.OtherDiagnosisQualifier(), "ABF");
    EXPECT_EQ(c.OtherDiagnosis(), TSecondaryDiagList::GetAllForAdmission(1)->GetX12());
    EXPECT_TRUE(c.OtherDiagnosis().contains("E119"));
    EXPECT_TRUE(c.PrincipalProcedure().isEmpty());
    EXPECT_EQ(editor.cbPayer->count(), 2);
    EXPECT_EQ(editor.cbPayer->currentText(), "Lakeside Health");
    EXPECT_EQ(editor.cbServiceLocation->count(), 28);
    EXPECT_EQ(editor.cbClaimFrequency->count(), 4);
    EXPECT_EQ(editor.neClaimAmount->value(), 0.0);   // a new claim's amount starts at 0.00

    editor.cbServiceLocation->setCurrentIndex(editor.cbServiceLocation->findData("11"));
    editor.cbClaimFrequency->setCurrentIndex(editor.cbClaimFrequency->findData("7"));

    editor.cbClaimType->setCurrentIndex(editor.cbClaimType->findData("CH"));
    editor.ebClaimNote->setText("  Seen twice  ");
    editor.cbCode1->setCurrentIndex(editor.cbCode1->findData("AA"));
    editor.ebState->setText("NY");
    editor.btnOKClick();
    EXPECT_EQ(editor.result(), int(mrOk));
    EXPECT_EQ(Claims(), 1);
    EXPECT_EQ(c.ClaimNote(), "Seen twice");
    EXPECT_EQ(c.RelatedCauses(), "AA:::NY:");
    EXPECT_EQ(c.FacilityCode(), "11");
    EXPECT_EQ(c.FacilityCodeQualifier(), "B");
    EXPECT_EQ(c.ClaimFrequency(), "7");
    // the providers a claim was saved with (as picked in another session)
    Exec("UPDATE HealthcareClaim SET RenderingLast = 'Okafor', RenderingNPI = '1234567893', SupervisingLast = 'Moss'");

    TfmHealthcareClaimProfessional reopened(nullptr, c.HealthcareClaimPK(), 80);
    EXPECT_EQ(Values(reopened.Claim()), Values(c));
    EXPECT_EQ(reopened.cbCode1->currentData().toString(), "AA");
    EXPECT_EQ(reopened.ebState->text(), "NY");
    EXPECT_EQ(reopened.cbServiceLocation->currentData().toString(), "11");
    EXPECT_EQ(reopened.cbClaimFrequency->currentData().toString(), "7");
    EXPECT_EQ(reopened.lbRenPLastorgName->text(), "Okafor");
    EXPECT_EQ(reopened.lbRenPNPI->text(), "1234567893");
    EXPECT_EQ(reopened.lbSupPLastorgName->text(), "Moss");
    EXPECT_FALSE(reopened.Modified());
}

TEST_F(THealthcareClaimDbTest, ANewInstitutionalClaimTakesTheDischargeAndTheProcedures)
{
    Exec("UPDATE ADMISSION SET AdmDiagType = 'ABK'");   // not an admitting diagnosis: the visit reason
    TfmHealthcareClaimInstitutional editor(nullptr, -1, 80);
    const THealthcareClaim &c = editor.Claim();
    EXPECT_EQ(c.X12Type(), 0);
    EXPECT_EQ(c.DischargeDate(), Discharged);
    EXPECT_FALSE(editor.dtDischargeDate->Text().isEmpty());
    EXPECT_TRUE(c.AdmittingDiagnosis().isEmpty());
    EXPECT_EQ(c.VisitReason(), "R1031");
    EXPECT_EQ(c.VisitReasonQualifier(), "ABK");
    EXPECT_EQ(c.PrincipalProcedureQualifier(), "BBR");
    EXPECT_EQ(c.PrincipalProcedure(), "0DTJ4ZZ");
    EXPECT_EQ(c.OtherProcedureQualifier(), "BBQ");
    EXPECT_EQ(c.OtherProcedure(), TAddlProcList::GetAllForAdmission(1)->GetX12());
    EXPECT_TRUE(c.OtherProcedure().contains("0DJ08ZZ"));
    EXPECT_EQ(editor.cbClaimFrequency->count(), 9);

    // A prior authorisation chosen from the patient's referrals.
    Exec("INSERT INTO REFERRAL (ReferralPK, PatientPK, ReferralType, ReferralNumber) VALUES (7, 1, 'G1', 'PA-77')");
    const auto saved = SelectReferral;
    SelectReferral = [](bool, int, int APatientPK) { return APatientPK == 1 ? 7 : -1; };
    editor.btnebReferralButtonClick();
    SelectReferral = saved;
    EXPECT_EQ(c.PriorAuthorisation(), "PA-77");
    EXPECT_TRUE(c.ReferralNumber().isEmpty());

    editor.btnOKClick();
    ASSERT_EQ(Claims(), 1);
    TfmHealthcareClaimInstitutional reopened(nullptr, c.HealthcareClaimPK(), 80);
    EXPECT_EQ(Values(reopened.Claim()), Values(c));
}

TEST_F(THealthcareClaimDbTest, CancelWithChangesAsksAndAFailedSaveKeepsTheWindowOpen)
{
    TfmHealthcareClaimProfessional editor(nullptr, -1, 80);
    editor.ebClaimNote->setText("A note");
    testsupport::Answer(mrNo);
    editor.btnCancelClick();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList({"Discard changes to record?"}));
    EXPECT_NE(editor.result(), int(mrCancel));
    EXPECT_EQ(Claims(), 0);

    // Nothing of the claim lands when its lines cannot be written.
    auto line = std::make_unique<THealthcareClaimLine>();
    line->SetHealthcareClaimLinePK(-5);
    editor.ClaimLines().Add(std::move(line));
    Exec("DROP TABLE HealthcareClaimLine");
    EXPECT_ANY_THROW(editor.btnOKClick());
    EXPECT_EQ(Claims(), 0);
    EXPECT_NE(editor.result(), int(mrOk));
}
