// The professional claim window and its line dialogs, headless: a new claim made from an invoice and its charge
// lines, the checks of OK, the save of the row and its lines in one transaction, stored provider and diagnosis
// texts read back, provider picks with the payer's secondary id, related causes and the coverage dates.

#include "TfmHospitalClaimLine.h"
#include "TfmPClaimHeader.h"
#include "TfmProClaimLine.h"

#include "ClaimFormControls.h"
#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "RegistrationServices.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

using testsupport::Answer;
using testsupport::ShownTexts;
using testsupport::TDbTest;

namespace {

// Key of the header row in TX. The header and its charge lines carry the same InvoiceNo, and the
// window is opened by that text, not by this key.
constexpr int Invoice = 50;
const QString InvoiceNo = "INV-50";

// Fixture for the window and both line dialogs. SetUp stores the reference rows only; a test that
// needs a visit calls AddInvoice before Open, because a new claim is filled from the invoice while
// the window is constructed.
class TClaimFormDbTest : public TDbTest
{
protected:
    void SetUp() override
    {
        // The base class goes first because Exec and Scalar work through its Conn().
        TDbTest::SetUp();
        // The program's main connection: data classes join its transaction.
        FMain = std::make_unique<TSQLConnection>(dgMain);
        FMain->Open();
        // MainConnection is a plain pointer to the connection that FMain owns, so it is valid only
        // between here and TearDown.
        MainConnection = FMain.get();
        Exec("INSERT INTO PATIENT (PATIENTPK, LNAME, FNAME) VALUES (1, 'Whitfield', 'Margaret')");
        // The two payers differ in ProviderIDType so that both sources of a secondary id are
        // reached: 1H is answered from the provider's CHAMPUSNumber, G2 from the row in
        // INSURANCEPROVIDERREF.
        Exec("INSERT INTO INSURANCE (InsurancePK, Descript, ProviderIDType) VALUES (1, 'Lakeside Health', '1H'), "
             "(2, 'Prairie Mutual', 'G2')");
        Exec("INSERT INTO INSURANCEPLAN (InsurancePlanPK, InsurancePK, Descript) VALUES (1, 1, 'Lakeside PPO'), "
             "(2, 2, 'Prairie HMO')");
        // The single coverage runs from 1 to 31 March 2025. The visit of 10 to 12 March lies
        // inside it, and the coverage test probes both of its edges.
        Exec("INSERT INTO INSURANCEHISTORY (InsuranceHistoryPK, PatientPK, InsurancePlanPK, StartDate, EndDate, "
             "InsurancePreference, AssignBenefits, InfoReleaseCode, SignatureSource) VALUES "
             "(1, 1, 1, :S, :E, 'P', 'Y', 'Y', 'C')",
             {{"S", DateTimeValue(EncodeDate(2025, 3, 1))}, {"E", DateTimeValue(EncodeDate(2025, 3, 31))}});
        Exec("INSERT INTO LOCATION (LOCATIONPK, DESCRIPT, FACILITYCODE) VALUES (1, 'Office', '11'), (2, 'Ward', '21')");
        Exec("INSERT INTO CODETYPE (CODETYPEPK, CODETYPEID, USEDFOR, BILLING, MODSEPARATOR) VALUES "
             "(1, 'CPT', 1, 'T', '-'), (2, 'ICD9', 2, 'T', '')");
        Exec("INSERT INTO REVENUECODE (REVENUECODEPK, CODE, DESCRIPT) VALUES (1, '0360', 'Operating room'), "
             "(2, '0450', 'Emergency')");
        // The revenue codes are crossed on purpose: code set 10 has 0450 and code set 11 has 0360,
        // so claim lines sorted by revenue code come out in the reverse order of their service
        // events.
        Exec("INSERT INTO CODESET (CodeSetPK, CodeTypePK, CodeID, ShortDesc, PIDQual, MeasurementCode, Mod1, "
             "RevenueCodePK) VALUES (10, 1, '99213', 'Office visit', 'HC', 'UN', '25', 2), "
             "(11, 1, '47562', 'Lap chole', 'HC', 'UN', NULL, 1)");
        // Keys 100 to 109 stand for 25000 to 25009, so the last digit of a key is the last digit
        // of its code: key 102 is 25002.
        for (int i = 0; i < 10; ++i)
            Exec("INSERT INTO CODESET (CodeSetPK, CodeTypePK, CodeID, ShortDesc) VALUES (:K, 2, :C, :D)",
                 {{"K", 100 + i}, {"C", QString("2500%1").arg(i)}, {"D", QString("Diagnosis %1").arg(i)}});
        Exec("INSERT INTO SPECIALTY (SPECIALTYPK, REFERENCEIDQUALIFIER, REFERENCEID) VALUES (1, 'ZZ', '207Q00000X')");
        // Provider 5 is a person with every identifier filled in. Provider 6 is an organisation
        // without CHAMPUS number, UPIN or NPI, used where segments must stay empty.
        Exec("INSERT INTO PROVIDER (ProviderPK, SpecialtyPK, LastOrgName, FName, MName, EntityTypeQualifier, "
             "IDCodeQualifier, IDCode, CHAMPUSNumber, UPIN, NPI, Add1, City, State, PostalCode) VALUES "
             "(5, 1, 'Okafor', 'Ada', 'B', '1', '24', '111222333', 'CH-77', 'UP-1', '1234567893', '1 Main', 'Springfield', "
             "'IL', '62701'), (6, 1, 'Lake Clinic', NULL, NULL, '2', '24', '999888777', NULL, NULL, NULL, '9 Lake Rd', "
             "'Springfield', 'IL', '62702')");
        Exec("INSERT INTO INSURANCEPROVIDERREF (INSURANCEPK, PROVIDERPK, X12REF) VALUES (2, 5, 'REF*G2*PR-55~')");
        // Referral 7 names provider 5 and referral 8 names nobody, which lets a test see the
        // referring provider both filled and cleared.
        Exec("INSERT INTO REFERRAL (ReferralPK, PatientPK, ProviderPK, ReferralType, ReferralNumber) VALUES "
             "(7, 1, 5, 'P', 'AUTH-7'), (8, 1, NULL, 'R', 'REF-8')");
    }
    void TearDown() override
    {
        // The pointer is cleared before the connection is destroyed, so that it does not dangle.
        MainConnection = nullptr;
        FMain.reset();
        TDbTest::TearDown();
    }
    std::unique_ptr<TSQLConnection> FMain;
    void Exec(const QString &sql, const TParamValues &params = {}) { Conn().ExecSQL(sql, params); }
    QVariant Scalar(const QString &sql, const TParamValues &params = {}) { return Conn().ExecScalar(sql, params); }

    // The visit, its invoice header and two charge lines (the second one related to a secondary diagnosis).
    void AddInvoice(int ALocation = 1, int ASecondaries = 2)
    {
        // Diagnosis key 100 becomes the principal one. Rendering provider 5, referral 7 and the
        // onset date are what the new claim copies.
        Exec("INSERT INTO ADMISSION (AdmissionPK, InsuranceHistoryPK, CodesetPK, PatientPK, LocationPK, AdmitDate, "
             "DischargeDate, RenderingProviderPK, ReferralPK, DateOnset) VALUES (1, 1, 100, 1, :L, :A, :D, 5, 7, :O)",
             {{"L", ALocation}, {"A", DateTimeValue(EncodeDate(2025, 3, 10))},
              {"D", DateTimeValue(EncodeDate(2025, 3, 12))}, {"O", DateTimeValue(EncodeDate(2025, 3, 1))}});
        // Secondary i points to code set 100 + i, so nine is the most that the seeded codes allow.
        // At least two are needed for the second service event, which refers to 102.
        for (int i = 1; i <= ASecondaries; ++i)
            Exec("INSERT INTO SECONDARYDIAG (SecondaryDiagPK, AdmissionPK, CodeSetPK) VALUES (:K, 1, :C)",
                 {{"K", i}, {"C", 100 + i}});
        // The header has LineType 0. The claim amount expected of it is 150 plus 1.25 tax, that is
        // 151.25.
        Exec("INSERT INTO TX (TransactionPK, AdmissionPK, PatientPK, LineType, TransactionType, InvoiceNo, Total, "
             "DiscountAmount, Tax) VALUES (:K, 1, 1, 0, 0, :I, 150, 0, 1.25)",
             {{"K", Invoice}, {"I", InvoiceNo}});
        Exec("INSERT INTO SERVICEEVENT (SERVICEEVENTPK, ADMISSIONPK, CODESETPK, SERVICEDATE, RELATEDTOPRIMARYDIAG, "
             "RELATEDDIAGPK) VALUES (1, 1, 10, :D, 'T', NULL), (2, 1, 11, :D, 'F', 102)",
             {{"D", DateTimeValue(EncodeDate(2025, 3, 10))}});
        // Charge lines have LineType 1 and are tied to their service events. The first gives 2 x
        // 50 + 1.25 = 101.25, the second 1 x 48.75.
        Exec("INSERT INTO TX (TransactionPK, AdmissionPK, PatientPK, LineType, TransactionType, InvoiceNo, "
             "ServiceEventPK, Units, UnitCost, DiscountAmount, Tax) VALUES "
             "(51, 1, 1, 1, 0, :I, 1, 2, 50, 0, 1.25), (52, 1, 1, 1, 0, :I, 2, 1, 48.75, 0, 0)",
             {{"I", InvoiceNo}});
    }

    // Key -1 makes a new claim and a stored key reads one back. Billing module 2 lets OK save,
    // while 1 is refused. The window is not shown; tests call its handlers directly.
    std::unique_ptr<TfmPClaimHeader> Open(int AClaimPK = -1, int ABillingModule = 2, bool AICD10 = false)
    {
        return std::make_unique<TfmPClaimHeader>(nullptr, AClaimPK, InvoiceNo, AICD10, ABillingModule, 0);
    }
};

// A replaceable service set for one test.
template <class F> struct TInstalled
{
    // A reference to the replaceable global itself, so assigning to Service later in a test swaps
    // the stub while Old still holds what has to come back.
    F &Service;
    F Old;
    // Old is copied before the new value is moved in. When F is deduced, both arguments must have
    // the same type, which is why callers wrap their lambdas in the function type or name F
    // explicitly.
    TInstalled(F &service, F value) : Service(service), Old(service) { service = std::move(value); }
    // Runs on an early return from a failed ASSERT too, so a stub does not leak into the next
    // test.
    ~TInstalled() { Service = Old; }
};

TEST_F(TClaimFormDbTest, NewClaimIsMadeFromTheInvoiceAndItsChargeLines)
{
    // Nine secondaries make ten diagnoses with the principal, more than the claim takes.
    AddInvoice(1, 9);
    auto w = Open();
    TClientDataSet &c = *w->cdsPClaim;
    EXPECT_EQ(c.FieldByName("CLAIMAMOUNT").AsCurrency(), Currency::FromDouble(151.25));
    EXPECT_EQ(c.FieldByName("CLAIMTYPE").AsString(), "CH");
    EXPECT_EQ(c.FieldByName("BENIFITSASSIGNMENT").AsString(), "Y");
    EXPECT_EQ(c.FieldByName("ICD10").AsInteger(), 0);
    EXPECT_TRUE(c.FieldByName("ADMITDATE").IsNull()) << "facility 11 copies no admit date";
    EXPECT_EQ(c.FieldByName("DATEONSET").AsDateTime(), EncodeDate(2025, 3, 1));
    EXPECT_EQ(w->cbServiceLocation->currentData().toString(), "11");
    // The principal and the first seven of nine secondary diagnoses.
    EXPECT_EQ(w->lvDiagnosisCodes->topLevelItemCount(), 8);
    EXPECT_EQ(w->DiagCodes().Code(1).CodeListQulifier(), "BK");
    // Code() counts from 1: position 1 is the principal 25000 and position 8 is 25007, so 25008
    // and 25009 were left out.
    EXPECT_EQ(w->DiagCodes().Code(8).Code(), "25007");
    // The referral of the admission and its provider; the rendering provider with the payer's CHAMPUS number.
    EXPECT_EQ(c.FieldByName("PANUM").AsString(), "AUTH-7");
    EXPECT_EQ(c.FieldByName("REFP_NM1").AsString(), "NM1*DN*1*Okafor*Ada*B***24*111222333~");
    // The qualifier 1H is the payer's ProviderIDType; the number comes from the provider row.
    EXPECT_EQ(c.FieldByName("RENP_REF").AsString(), "REF*1H*CH-77~");
    EXPECT_EQ(c.FieldByName("RENP_NPI").AsString(), "REF*XX*1234567893~");
    EXPECT_EQ(c.FieldByName("RENP_PRV").AsString(), "PRV*PE*ZZ*207Q00000X~");

    TServicePClaimList &lines = *w->ClaimLines();
    // A fatal check, since the lines are dereferenced right below.
    ASSERT_EQ(lines.Count(), 2);
    const TServicePClaim &first = *lines.GetServicePClaim(0);   // revenue code 0360 sorts first
    EXPECT_EQ(first.ServiceEventPK(), 2);
    EXPECT_EQ(first.DiagPrecedence(), "3") << "the related diagnosis 25002 is the third code";
    const TServicePClaim &second = *lines.GetServicePClaim(1);
    EXPECT_EQ(second.ClaimLineNo(), 2);
    // Quantity 2 x 50 plus the line's tax of 1.25.
    EXPECT_EQ(second.AmtClaimed(), Currency::FromDouble(101.25));
    // Qualifier, code and modifier of code set 10, joined by colons.
    EXPECT_EQ(second.ProcedureID(), "HC:99213:25");
    // This event is marked as related to the primary diagnosis, so it points to the first code,
    // which the paper form's pointer writes as the letter A.
    EXPECT_EQ(second.DiagPrecedence(), "1");
    EXPECT_EQ(second.HCFAPointer(), "A");
}

TEST_F(TClaimFormDbTest, EntryPointShowsTheWindowModallyAndReportsWhetherItWasSaved)
{
    AddInvoice();
    QString title;
    // The handler has to be in place before the call below, which blocks until the dialog is
    // closed. Its return value becomes the dialog's result.
    testsupport::OnModal([&](QDialog &d) {
        title = d.windowTitle();
        return mrCancel;
    });
    EXPECT_FALSE(EditProfessionalClaim(-1, InvoiceNo, false));
    EXPECT_EQ(title, "Professional Claim");
}

TEST_F(TClaimFormDbTest, InpatientFacilityCopiesTheAdmissionDatesAndIcd10UsesItsQualifiers)
{
    // Location 2 has facility code 21, the case in which the admit date is copied; location 1 with
    // code 11 leaves it null.
    AddInvoice(2);
    auto w = Open(-1, 2, true);
    EXPECT_EQ(w->cdsPClaim->FieldByName("ADMITDATE").AsDateTime(), EncodeDate(2025, 3, 10));
    // A true flag is stored as -1, a false one as 0.
    EXPECT_EQ(w->cdsPClaim->FieldByName("ICD10").AsInteger(), -1);
    // The principal code gets ABK and the others ABF, where an ICD-9 claim uses BK and BF.
    EXPECT_TRUE(w->DiagCodes().DataSegment().startsWith("HI*ABK:25000*ABF:25001"));
    // An ICD-10 claim goes only into a 5010 file: only that guide's signature source and special programs.
    const auto values = [](const QComboBox *box) {
        QStringList v;
        for (int i = 0; i < box->count(); ++i) v << box->itemData(i).toString();
        return v;
    };
    EXPECT_EQ(values(w->cbdbSignatureSource), QStringList({"P"}));
    EXPECT_EQ(values(w->cbdbSpecialProgramme), QStringList({"", "02", "03", "05", "09"}));
    // The temporary window lives until the end of the full expression, so the box is still valid
    // while its values are read.
    EXPECT_EQ(values(Open()->cbdbSignatureSource), QStringList({"C", "B", "M", "S", "P"}));
}

TEST_F(TClaimFormDbTest, OkSavesTheClaimAndItsLinesAndTheClaimReadsBack)
{
    AddInvoice();
    auto w = Open();
    w->cbCode1->setCurrentIndex(1);   // Abuse
    w->ebCountry->setText("CA");
    // Answers are queued before the click that asks for them; this one is for "Apply Updates?".
    Answer(mrYes);
    w->btnOKClick();
    // On failure the messages shown are printed, which tells which check stopped the save.
    ASSERT_EQ(w->result(), mrOk) << ShownTexts().join("|").toStdString();
    const int key = Scalar("SELECT MAX(PCLAIMPK) FROM PCLAIM").toInt();
    EXPECT_EQ(Scalar("SELECT CLAIMID FROM PCLAIM").toInt(), key);
    EXPECT_EQ(Scalar("SELECT SERVICELOCATION FROM PCLAIM").toString(), "11::1");
    // Five parts: three causes, state and country. With Abuse, no second or third cause, no state
    // and CA this gives AB::::CA.
    EXPECT_EQ(Scalar("SELECT RELATEDCAUSES FROM PCLAIM").toString(), "AB::::CA");
    // The facility code of the claim is also written to both lines as their place of service.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SERVICEPCLAIM WHERE PCLAIMPK = :K AND POS = '11'", {{"K", key}}).toInt(), 2);

    auto again = Open(key);
    EXPECT_EQ(again->cbCode1->currentIndex(), 1);
    EXPECT_EQ(again->ebCountry->text(), "CA");
    // An empty cause part reads back as no selection, not as the first entry.
    EXPECT_EQ(again->cbCode2->currentIndex(), -1);
    EXPECT_EQ(again->lvDiagnosisCodes->topLevelItemCount(), 3);
    EXPECT_EQ(again->lbRendering.LastOrgName->text(), "Okafor");
    EXPECT_EQ(again->lbRendering.NPI->text(), "1234567893");
    EXPECT_EQ(again->ClaimLines()->Count(), 2);
}

TEST_F(TClaimFormDbTest, AClaimChangedAtAnotherWorkstationIsRefusedAndReloadedWhenAsked)
{
    AddInvoice();
    {
        // The inner scope closes the first window before the stored claim is opened again.
        auto w = Open();
        w->ebCountry->setText("CA");
        w->cbCode1->setCurrentIndex(1);
        Answer(mrYes);
        w->btnOKClick();
        ASSERT_EQ(w->result(), mrOk) << ShownTexts().join("|").toStdString();
    }
    const int key = Scalar("SELECT MAX(PCLAIMPK) FROM PCLAIM").toInt();
    for (const bool reload : {false, true}) {
        SCOPED_TRACE(reload ? "reloaded" : "kept");
        // Puts the row back to CA, because the first pass leaves US in it and the second must
        // start from the same state.
        Exec("UPDATE PCLAIM SET RELATEDCAUSES = 'AB::::CA' WHERE PCLAIMPK = :K", {{"K", key}});
        auto w = Open(key);
        // Another workstation saves the claim's causes after this window read them.
        Exec("UPDATE PCLAIM SET RELATEDCAUSES = 'AB::::US' WHERE PCLAIMPK = :K", {{"K", key}});
        // An edit of its own tells the outcomes apart: MX is this window's text, US the other
        // workstation's, CA the value both started from.
        w->ebCountry->setText("MX");
        // Without this the refusal text of the first pass would satisfy the check in the second.
        testsupport::ClearShown();
        // The three answers are used in the order in which the prompts appear.
        Answer(mrYes);                     // apply
        Answer(mrOk);                      // the refusal
        Answer(reload ? mrYes : mrNo);     // the reload offer
        w->btnOKClick();
        EXPECT_NE(w->result(), mrOk);
        EXPECT_TRUE(ShownTexts().join("|").contains("changed by another user")) << ShownTexts().join("|").toStdString();
        // The other workstation's value survives in both passes; the reload changes just what the
        // window shows.
        EXPECT_EQ(Scalar("SELECT RELATEDCAUSES FROM PCLAIM WHERE PCLAIMPK = :K", {{"K", key}}).toString(), "AB::::US");
        EXPECT_EQ(w->ebCountry->text(), reload ? "US" : "MX");
    }
}

TEST_F(TClaimFormDbTest, OkRefusesWithoutTheRightOrWithInvalidEntries)
{
    AddInvoice();
    // Billing module 1 lacks the right to save, so OK stops at the permission message before any
    // row is written.
    auto w = Open(-1, 1);
    w->btnOKClick();
    EXPECT_EQ(ShownTexts().value(0), "Permission Denied. Insuficient Privileges.");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PCLAIM").toInt(), 0);

    auto v = Open();
    // Each click below stops at one check, and the entry is then corrected so that the next click
    // reaches a later one. Frequency 7 needs a payer control number; 6 does not.
    ChooseValue(v->cbClaimFrequency, "7");
    v->btnOKClick();
    ChooseValue(v->cbClaimFrequency, "6");
    v->cbCode2->setCurrentIndex(0);
    v->btnOKClick();
    v->cbCode2->setCurrentIndex(-1);
    v->cbCode1->setCurrentIndex(0);   // auto accident, no state
    v->btnOKClick();
    // Every check passes now and the prompt appears; answering No must leave the table empty.
    Answer(mrNo);                     // "Apply Updates?"
    v->ebState->setText("OH");
    v->btnOKClick();
    // The message list runs on across both windows, so the first entry, the permission message, is
    // skipped.
    EXPECT_EQ(ShownTexts().mid(1),
              (QStringList{"You must enter a Payer Control Number on a replacement claim. This can be found in the "
                           "electronic claim reports.",
                           "Related Causes Code 1 must be selected.", "You must enter a state for an automobile accident.",
                           "Apply Updates?"}));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PCLAIM").toInt(), 0);
    EXPECT_NE(v->result(), mrOk);
}

TEST_F(TClaimFormDbTest, RelatedCausesNeedTheirOrderAndAStateForAnAutoAccident)
{
    AddInvoice();
    auto w = Open();
    // Codes are combo box indexes, with -1 for no selection. A null Message means that the entries
    // must be accepted.
    struct TCase { int Code1, Code2, Code3; const char *State; const char *Message; };
    // Index 0 is the auto accident, which needs a state in whichever box it stands: the fourth
    // case has it in the second box, and the single letter O is not enough. Cause 3 needs both
    // earlier causes, so a missing second one alone brings the same message.
    const TCase cases[] = {
        {-1, -1, 1, "", "Related Causes Codes 1 and 2 must be selected."},
        {1, -1, 3, "", "Related Causes Codes 1 and 2 must be selected."},
        {-1, 1, -1, "", "Related Causes Code 1 must be selected."},
        {3, 0, -1, "O", "You must enter a state for an automobile accident."},
        {3, -1, -1, "", nullptr},
        {0, 1, 4, "OH", nullptr},
    };
    for (const TCase &c : cases) {
        w->cbCode1->setCurrentIndex(c.Code1);
        w->cbCode2->setCurrentIndex(c.Code2);
        w->cbCode3->setCurrentIndex(c.Code3);
        w->ebState->setText(c.State);
        testsupport::ClearShown();
        EXPECT_EQ(w->ValidateRelatedCauses(), c.Message == nullptr) << c.Code1 << c.Code2 << c.Code3;
        // value(0) gives an empty string when nothing was shown, which matches the accepted cases.
        EXPECT_EQ(ShownTexts().value(0), c.Message ? QString(c.Message) : QString());
    }
    // Builds on the entries left by the last case: indexes 0, 1 and 4 with state OH.
    w->ebCountry->setText("US");
    EXPECT_EQ(w->GetRelatedCauses(), "AA:AB:OA:OH:US");
    w->SetRelatedCauses("OA::::");
    EXPECT_EQ(w->cbCode1->currentData().toString(), "OA");
}

TEST_F(TClaimFormDbTest, CoverageEndDayIsCoveredAndTheNextDayIsNot)
{
    AddInvoice();
    auto w = Open();
    // The end date is stored as midnight of 31 March, so a plain comparison would reject 23:00 of
    // that day. The whole day has to count.
    EXPECT_TRUE(w->InsuranceValidOn(EncodeDateTime(2025, 3, 31, 23, 0, 0, 0)));
    EXPECT_FALSE(w->InsuranceValidOn(EncodeDate(2025, 4, 1)));
    EXPECT_FALSE(w->InsuranceValidOn(EncodeDate(2025, 2, 28)));
}

TEST_F(TClaimFormDbTest, CoverageListDescribesEachPlanWithItsPeriod)
{
    AddInvoice();
    // No end date, so the period in the text stays open after the hyphen. Preference X is listed
    // as Other.
    Exec("INSERT INTO INSURANCEHISTORY (InsuranceHistoryPK, PatientPK, InsurancePlanPK, StartDate, "
         "InsurancePreference) VALUES (2, 1, 2, :S, 'X')",
         {{"S", DateTimeValue(EncodeDate(2019, 2, 1))}});
    // A default-constructed QLocale holds the current default. The British one is set just while
    // the window opens, because the texts are built then, and is put back before any check can
    // fail.
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    auto w = Open();
    QLocale::setDefault(old);
    TClientDataSet &cov = *w->cdsPatientInsurance;
    QStringList texts;
    for (cov.First(); !cov.Eof(); cov.Next()) texts << cov.FieldByName("PatInsDesc").AsString();
    EXPECT_EQ(texts, (QStringList{"Primary - Lakeside PPO (01/03/2025-31/03/2025)", "Other - Prairie HMO (01/02/2019-)"}));
}

TEST_F(TClaimFormDbTest, ProviderPicksWriteTheSegmentsOrNull)
{
    AddInvoice();
    auto w = Open();
    // Declared before the stub that captures it by reference, so it outlives the stub.
    bool readOnly = false;
    TInstalled physician(SelectPhysician, std::function<int(int, bool)>([&](int, bool ro) {
        readOnly = ro;
        return 6;
    }));
    w->btnSelectorderingPhysicianClick();
    TClientDataSet &c = *w->cdsPClaim;
    EXPECT_TRUE(readOnly) << "DBMaintain 0 opens the physician list read-only";
    // Provider 6 is an organisation, hence entity type 2 and empty first and middle names. Having
    // neither CHAMPUS number nor NPI, it leaves the next two fields null rather than holding empty
    // segments.
    EXPECT_EQ(c.FieldByName("ORDP_NM1").AsString(), "NM1*DK*2*Lake Clinic*****24*999888777~");
    EXPECT_TRUE(c.FieldByName("ORDP_REF").IsNull());
    EXPECT_TRUE(c.FieldByName("ORDP_NPI").IsNull());

    // A payer without a listed id type takes its stored reference; a facility without one clears SFL_REF.
    TInstalled facility(SelectServiceFacility, TPickByMode([](int) { return 5; }));
    w->btnSelectServiceFacilityClick();
    EXPECT_EQ(c.FieldByName("SFL_N4").AsString(), "N4*Springfield*IL*62701~");
    EXPECT_EQ(c.FieldByName("SFL_REF").AsString(), "REF*1H*CH-77~");
    // Assigns through the reference, so the window calls the new stub at once and the destructor
    // still restores the original.
    facility.Service = [](int) { return 6; };
    w->btnSelectServiceFacilityClick();
    EXPECT_TRUE(c.FieldByName("SFL_REF").IsNull());

    w->btnClearSuppProvClick();
    EXPECT_TRUE(c.FieldByName("SUPP_NM1").IsNull());
    // Cancelling the referral list clears the number but keeps the referring provider.
    w->btnebReferralButtonClick();
    // Null and not an empty text, the same as after a provider is cleared.
    EXPECT_TRUE(c.FieldByName("PANUM").IsNull());
    EXPECT_FALSE(c.FieldByName("REFP_NM1").IsNull());
    TInstalled referral(SelectReferral, std::function<int(bool, int, int)>([](bool, int, int) { return 8; }));
    w->btnebReferralButtonClick();
    EXPECT_EQ(c.FieldByName("PANUM").AsString(), "REF-8");
    EXPECT_TRUE(c.FieldByName("REFP_NM1").IsNull()) << "a referral without a provider clears the referring provider";
}

TEST_F(TClaimFormDbTest, PayerSpecificSecondaryIdComesFromThePayerProviderReference)
{
    AddInvoice();
    auto w = Open();
    // The arguments are provider and payer. Payer 2 takes the segment stored for provider 5 as it
    // stands.
    ASSERT_TRUE(w->LoadRenderingProvider(5, 2));
    EXPECT_EQ(w->RenderingProvider().SecondaryID.DataSegment(), "REF*G2*PR-55~");
    // Provider 6 has no reference at payer 2. Loading still succeeds, and the id of the provider
    // loaded before must not remain.
    ASSERT_TRUE(w->LoadRenderingProvider(6, 2));
    EXPECT_FALSE(w->RenderingProvider().SecondaryID.ContainsData());
    EXPECT_FALSE(w->LoadRenderingProvider(99, 2));
}

// A provider without an identifier of its own is stored named by its NPI; a diagnosis added through the look-up
// (which shows its point) is stored without it.
TEST_F(TClaimFormDbTest, ProviderWithoutAnIdGoesByItsNPIAndDiagnosesLoseTheirPoint)
{
    AddInvoice();
    Exec("UPDATE PROVIDER SET IDCODE=NULL, IDCODEQUALIFIER=NULL WHERE PROVIDERPK=5");
    auto w = Open(-1, 2, true);
    ASSERT_TRUE(w->LoadRenderingProvider(5, 1));
    // With the id and its qualifier gone, the NPI takes their place under the qualifier XX.
    EXPECT_EQ(w->RenderingProvider().ProviderName.DataSegment(), "NM1*82*1*Okafor*Ada*B***XX*1234567893~");

    // The stub sets nothing but the key; the window finds the code text itself. Key 103 is not
    // among the admission's diagnoses, so it becomes the fourth.
    TInstalled<std::function<bool(TCodeChoice &)>> pick(PickICD10Diagnosis, [](TCodeChoice &c) {
        c.CodeSetPK = 103;
        return true;
    });
    w->ppmiAddClick();
    ASSERT_EQ(w->lvDiagnosisCodes->topLevelItemCount(), 4);
    EXPECT_EQ(w->lvDiagnosisCodes->topLevelItem(3)->text(0), "250.03");   // shown with its point
    // Writes the list shown back into the claim's codes, dropping the point: 250.03 becomes 25003.
    w->StoreDiagnosisCodes();
    EXPECT_EQ(w->DiagCodes().DataSegment(), "HI*ABK:25000*ABF:25001*ABF:25002*ABF:25003~");
}

TEST_F(TClaimFormDbTest, DiagnosesMoveAndField17BoxesExcludeEachOther)
{
    AddInvoice();
    auto w = Open();
    // Positions count from 0: the third code moves to the front. The qualifier goes with the
    // position, so 25002 becomes BK and the former principal BF.
    w->MoveDiagnosisCode(2, 0);
    EXPECT_EQ(w->DiagCodes().DataSegment(), "HI*BK:25002*BF:25000*BF:25001~");
    w->ckbDN->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand after each change.
    w->ckbDNClick();
    w->ckbDK->setChecked(true);
    w->ckbDKClick();
    EXPECT_EQ(w->cdsPClaim->FieldByName("HCFAProviderType").AsString(), "DK");
    EXPECT_FALSE(w->ckbDN->isChecked());
    w->ckbDK->setChecked(false);
    w->ckbDKClick();
    EXPECT_TRUE(w->cdsPClaim->FieldByName("HCFAProviderType").IsNull());
}

TEST_F(TClaimFormDbTest, DeletedLineIsRemovedByTheSaveAndClosingAsksFirst)
{
    AddInvoice();
    auto w = Open();
    Answer(mrYes);
    w->btnOKClick();
    // The window knows the new key once the save has succeeded.
    const int key = w->PClaimPK();
    auto again = Open(key);
    again->gServicePClaim->SetFocusedRecord(0);
    Answer(mrYes);   // delete the line
    again->btnDeleteLineClick();
    EXPECT_EQ(again->ClaimLines()->Count(), 1);
    // Answering No keeps the window open with its pending deletion.
    Answer(mrNo);    // "Discard changes to record?"
    again->btnCancelClick();
    EXPECT_TRUE(ShownTexts().contains(DiscardChangesText));
    // Both rows are still stored: deleting a line changes the window's list, and the table follows
    // with the save.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SERVICEPCLAIM").toInt(), 2);
    Answer(mrYes);
    again->btnOKClick();
    EXPECT_EQ(again->result(), mrOk);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SERVICEPCLAIM").toInt(), 1);
}

// ---- the line dialogs

TEST_F(TClaimFormDbTest, ProfessionalLineChecksAndStoresItsEntries)
{
    AddInvoice();
    // A null line starts a new one. The empty element between the two stars is skipped, so 25003
    // is the third entry although it stands in the fourth place.
    TfmProClaimLine d(nullptr, nullptr, InvoiceNo, 0, "HI*BK:25000*BF:25001**BF:25003~");
    ASSERT_EQ(d.cbDiagCode->count(), 3);
    EXPECT_EQ(d.cbDiagCode->itemText(2), "25003");
    d.btnOKClick();
    d.SetServiceEventPK(1);
    d.ebHCPCSCode->setText("99213");
    // Not zero, yet too small to count as a quantity.
    d.ebQuantity->setValue(0.004);
    d.btnOKClick();
    d.ebQuantity->setValue(2.5);
    d.SetMeasurementCode("UN");
    d.ebUnitCost->setValue(0);
    d.btnOKClick();
    EXPECT_EQ(ShownTexts(), (QStringList{"YOu must select a service code.", "You must enter a quantity.",
                                         "You must enter a unit cost."}));
    EXPECT_NE(d.result(), mrOk);

    d.ebUnitCost->setValue(12.5);
    d.ebQuantityExit();
    // The amount follows the rounded quantity: 2 x 12.5 = 25, where rounding up to 3 would give
    // 37.5.
    EXPECT_DOUBLE_EQ(d.ebAmountClaimed->value(), 25.0) << "2.5 rounds to 2, halves to even";
    d.cbDiagCode->setCurrentIndex(2);
    d.ckbCopayExempt->setChecked(true);
    d.SetNoteType("ADD");
    d.dtAnesthesiaStart->setText("08:15");
    d.btnOKClick();
    ASSERT_EQ(d.result(), mrOk);
    const TServicePClaim &l = *d.ClaimLine();
    EXPECT_EQ(l.Quantity(), 2);
    // The pointer is the position in the list plus one, so index 2 is stored as 3.
    EXPECT_EQ(l.DiagPrecedence(), "3");
    EXPECT_EQ(l.CopayStatus(), "0");
    EXPECT_EQ(l.LineNoteRefCode(), "ADD");
    EXPECT_EQ(l.AnesthesiaModUnits(), "");
    // The time is the fraction of a day on top of day 1: 08:15 gives 1.34375. An end time that was
    // not entered is stored as a negative value.
    EXPECT_EQ(l.AnesthesiaStart(), 1.0 + EncodeTime(8, 15, 0, 0));
    EXPECT_LT(l.AnesthesiaEnd(), 0);
    EXPECT_EQ(l.ServiceDate(), EncodeDate(2025, 3, 10));
    // The typed code has no modifier, so none is added, although code set 10 has one.
    EXPECT_EQ(l.ProcedureID(), "HC:99213");
    EXPECT_EQ(l.BundledItem(), "F");
}

TEST_F(TClaimFormDbTest, ProfessionalLineKeepsItsValuesAndAFifthDiagnosisHasNoPointer)
{
    AddInvoice();
    TServicePClaim line;
    line.SetServiceEventPK(2);
    line.SetProcedureCode("47562");
    line.SetQuantity(1);
    line.SetMeasurementCode("UN");
    line.SetUnitCost(Currency::FromDouble(40));
    line.SetTOS("2");
    line.SetDiagPrecedence("1");
    TfmProClaimLine d(nullptr, &line, InvoiceNo, 0, "HI*BK:1*BF:2*BF:3*BF:4*BF:5~");
    EXPECT_EQ(d.cbDiagCode->currentIndex(), 0);
    // Pointers reach the first four diagnoses. The fifth can be chosen but is stored as an empty
    // pointer, replacing the earlier 1.
    d.cbDiagCode->setCurrentIndex(4);
    d.btnOKClick();
    ASSERT_EQ(d.result(), mrOk);
    EXPECT_EQ(d.ClaimLine()->DiagPrecedence(), "");
    EXPECT_EQ(d.ClaimLine()->TOS(), "2");
    EXPECT_EQ(d.ClaimLine()->ServiceEventPK(), 2);

    // A key that matches no charge line leaves the service unselected, so OK refuses as it does
    // for a new line.
    line.SetServiceEventPK(99);   // not a charge line of the invoice
    TfmProClaimLine other(nullptr, &line, InvoiceNo, 0, QString());
    other.btnOKClick();
    EXPECT_EQ(ShownTexts().value(0), "YOu must select a service code.");
}

TEST_F(TClaimFormDbTest, HospitalLineChecksComputesAndStores)
{
    // This dialog takes a service date instead of an invoice, so the test needs no visit.
    TfmHospitalClaimLine d(nullptr, nullptr, EncodeDate(2025, 3, 10));
    EXPECT_EQ(EditDate(d.dtServiceDate), EncodeDate(2025, 3, 10));
    d.btnOKClick();
    d.ChooseRevenueCode("0360");
    d.btnOKClick();
    EXPECT_EQ(ShownTexts(), (QStringList{"You must select a Revenue Code.", "You must select a Measurement Code."}));
    ChooseValue(d.cbMeasurementCode, "UN");
    d.ebUnitCost->setValue(12.5);
    d.ebQuantity->setValue(3);
    d.ebQuantityExit();
    EXPECT_DOUBLE_EQ(d.ebAmountClaimed->value(), 37.5);
    d.btnOKClick();
    ASSERT_EQ(d.result(), mrOk);
    EXPECT_EQ(d.ClaimLine()->RevenueCode(), "0360");
    // The description comes from the chosen revenue code. Without a procedure the line counts as
    // bundled and its procedure id stays empty.
    EXPECT_EQ(d.ClaimLine()->BundleDesc(), "Operating room");
    EXPECT_EQ(d.ClaimLine()->BundledItem(), "T");
    EXPECT_EQ(d.ClaimLine()->ProcedureID(), "");

    // A copy, so the changes below do not touch the line held by the first dialog.
    TServicePClaim line(*d.ClaimLine());
    line.SetBundledItem("F");
    line.SetProcedureID("HC:99213:25");
    TfmHospitalClaimLine e(nullptr, &line, 0);
    // Of qualifier, code and modifier the edit shows the code alone.
    EXPECT_EQ(e.btnebProcedure->text(), "99213");
    e.btnebProcedure->setText("47562");
    e.btnOKClick();
    // Typing another code rebuilds the id with the qualifier HC, and the old modifier 25 is
    // dropped with the old code.
    EXPECT_EQ(e.ClaimLine()->ProcedureID(), "HC:47562");
    EXPECT_EQ(e.ClaimLine()->BundledItem(), "F");
}

} // namespace
