// The 837 batch builder on a small fixture: golden sets written by hand from the implementation guides, golden
// interchange files of a richer batch for each guide, a structural check of every set built against its guide,
// how sets split, the counts of what was written, and the claims it refuses.

#include "TTransmissionBuilder.h"

#include "CommonRoutines.h"
#include "DbError.h"
#include "SQLQuery.h"
#include "Demo.h"
#include "TestDatabase.h"
#include "TransmissionFixture.h"
#include "TransmissionTestSupport.h"
#include "X12GuideCheck.h"

#include <QRegularExpression>

using namespace transmissionfixture;
using namespace transmissiontest;
using testsupport::TDbTest;

namespace {

// The date and time of every build here: 14 March 2025, 09:30.
TDateTime StampTime() { return EncodeDateTime(2025, 3, 14, 9, 30, 0, 0); }

class TBuilderDbTest : public TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        Fix = std::make_unique<TTransmissionFixture>(Conn());
        Fix->Base(EncryptValue("PW1234"));
        Fix->AddPatient(1, "Whitfield", "Margaret", "F", EncodeDate(1948, 3, 14));
        Fix->AddPatient(2, "Baker", "Tommy", "M", EncodeDate(2015, 6, 1));
        Fix->AddCoverage(1, 1, LakesidePK, SelfRelationship, "Whitfield", "Margaret", "W123");
        Fix->AddCoverage(2, 2, LakesidePK, ChildRelationship, "Baker", "Robert", "B456", "B456-02");
    }

    std::unique_ptr<TTransmissionBuilder> Builder(int unitPK)
    {
        auto b = std::make_unique<TTransmissionBuilder>(Conn(), ReadReceiverUnit(Conn(), unitPK));
        b->Options.IntGroupTime = StampTime();
        b->Options.Usage = "P";
        b->Options.Version5010 = b->UnitVersionCode().startsWith("005010");
        return b;
    }

    // Every unsent claim of the unit's kind, built; the stored segments.
    QStringList Build(TTransmissionBuilder &b, const TClaimFilter &filter = {})
    {
        TClaimFilter f = filter;
        f.ReceiverPK = ReceiverPK;
        f.BillingProviderPK = BillingProviderPK;
        f.X12Type = TTransmissionBuilder::ClaimKindOf(b.UnitVersionCode());
        if (f.ClaimKeys.empty() && f.TransmissionPK == 0) f.AllUnsent = true;
        b.OpenClaims(f);
        b.Build();
        return SegmentRecords(b.Content());
    }

    // Two professional claims: the subscriber's own, and one of a dependent child.
    void ProfessionalClaims()
    {
        TClaimRow own{.Key = 11, .Coverage = 1, .Amount = 250, .Signature = "Y", .AcceptCode = "A", .Benefits = "Y",
                      .Release = "Y", .SignatureSource = "P", .DiagCodes = "HI*BK:7242*BF:72210~",
                      .RenderingNM1 = "NM1*82*1*Carter*Anne****34*987654321~",
                      .RenderingPRV = "PRV*PE*ZZ*207X00000X~", .RenderingNPI = "REF*XX*1098765435~",
                      .OnsetDate = EncodeDate(2025, 3, 1), .PatientPaidZero = true};
        Fix->AddClaim(own, 1);
        Fix->AddLine({.Key = 101, .Claim = 11, .ServiceDate = EncodeDate(2025, 3, 10), .ProcedureID = "HC:99213:25",
                      .Amount = 250, .Facility = "11", .LineItemType = 1, .CodeID = "99213"});
        TClaimRow child{.Key = 12, .Coverage = 2, .Amount = 80, .DiagCodes = "HI*BK:4659~",
                        .FacilityNM1 = "NM1*77*2*Demo Clinic*****24*123456789~", .FacilityN3 = "N3*100 Main St~",
                        .FacilityN4 = "N4*Springfield*IL*62701~", .PANum = "AUTH77", .PAType = "G1",
                        .NoteCode = "ADD", .Note = "Follow-up visit"};
        Fix->AddClaim(child, 2);
        Fix->AddLine({.Key = 102, .Claim = 12, .ServiceDate = EncodeDate(2025, 3, 11), .ProcedureID = "HC:87880",
                      .Amount = 80, .Facility = "11", .NoteCode = "ADD", .Note = "Rapid strep", .WithNoteCode = true,
                      .Tax = 1.25, .LineItemType = 1, .CodeID = "87880"});
    }

    void InstitutionalClaim()
    {
        TClaimRow c{.Key = 21, .Coverage = 1, .X12Type = 1, .Amount = 1512.50, .ServiceLocation = "11:A:1",
                    .Signature = "Y", .AcceptCode = "A", .Benefits = "Y", .Release = "Y",
                    .DiagCodes = "HI*ABK:K8010*ABJ:R1011*ABN:V0001XA~", .OtherDiags = "HI*ABF:E119~",
                    .PrincipalProc = "HI*BBR:0FT44ZZ:D8:20250204~", .OtherProc = "HI*BBQ:0DJ08ZZ:D8:20250204~",
                    .ClaimCodes = "CL1*1*7*01~", .OccurrenceDate = "HI*BH:11:D8:20250203~",
                    .RenderingNM1 = "NM1*72*1*Carter*Anne****34*987654321~", .RenderingNPI = "REF*XX*1098765435~",
                    .SupervisingNM1 = "NM1*71*1*Moss*Ellen****34*555443333~", .SupervisingNPI = "REF*XX*1801234562~",
                    .AdmitDate = EncodeDateTime(2025, 2, 3, 14, 30, 0, 0),
                    .DischargeDate = EncodeDateTime(2025, 2, 6, 10, 15, 0, 0), .InPatient = true};
        Fix->AddClaim(c, 1);
        Fix->AddLine({.Key = 201, .Claim = 21, .LineNo = 1, .ServiceDate = EncodeDate(2025, 2, 3), .Amount = 900,
                      .Quantity = 3, .Unit = "DA", .Revenue = "0120", .LineItemType = 1, .CodeID = "ROOM"});
        Fix->AddLine({.Key = 202, .Claim = 21, .LineNo = 2, .ServiceDate = EncodeDate(2025, 2, 4),
                      .ProcedureID = "HC:47562:LT", .Amount = 600, .Revenue = "0360", .LineItemType = 0,
                      .CodeID = "47562"});
        Fix->AddLine({.Key = 203, .Claim = 21, .LineNo = 3, .ServiceDate = EncodeDate(2025, 2, 4), .Amount = 12.50,
                      .Revenue = "0250", .LineItemType = 2, .CodeID = "00409490234"});
    }

    // The batch of the golden files: three patients, three payers (one of them also the first patient's other
    // coverage, one Medicare after the third patient's primary payer), a claim to the first patient's secondary
    // payer, secondary diagnoses, an anesthesia line in minutes, a drug line with a ten-digit NDC, a replacement
    // claim of each kind, a late claim (delay reason 11), an inpatient claim with procedures, present-on-admission
    // indicators and covered days, a pay-to provider in the one set, providers named by their NPI (one stored
    // without any other identifier), ICD-10 codes for 5010, ICD-9 for 4010.
    void ExpectGoldenFiles(bool A5010);
    void GoldenClaims(bool icd10)
    {
        Fix->AddPatient(3, "Lund", "Erik", "M", EncodeDate(1970, 1, 2));
        Fix->AddCoverage(3, 3, PrairiePK, SelfRelationship, "Lund", "Erik", "L789");
        Fix->AddCoverage(4, 1, PrairiePK, SelfRelationship, "Whitfield", "Margaret", "WP77");
        Conn().ExecSQL("UPDATE INSURANCEHISTORY SET INSURANCESEQUENCE='S', GROUPNO='G200' WHERE INSURANCEHISTORYPK=4");
        Fix->Exec("INSERT INTO INSURANCE (InsurancePK, Descript, BillingAdd1, BillingCity, BillingState, BillingZip, "
                  "InvoicePayer, SelfPay, ProviderIDType) VALUES (3, 'Medicare', 'PO Box 3', 'Chicago', 'IL', '60603', "
                  "'F', 'F', '1C')");
        Fix->Exec("INSERT INTO INSURANCEPLAN (InsurancePlanPK, InsurancePK, Descript, IDCode, IDCodeQualifier, "
                  "EntityTypeQualifier, FilingCode) VALUES (3, 3, 'Medicare Part B', 'MCRB1', 'PI', '2', 'MB')");
        Fix->Exec("INSERT INTO INSURANCERECEIVER (RECEIVERPK, INSURANCEPK) VALUES (1, 3)");
        Fix->AddCoverage(5, 3, 3, SelfRelationship, "Lund", "Erik", "1EG4TE5MK72");
        Conn().ExecSQL("UPDATE INSURANCEHISTORY SET INSURANCESEQUENCE='S', FILINGCODE='MB', INSURANCETYPE='12', "
                       "GROUPNO=NULL WHERE INSURANCEHISTORYPK=5");
        const auto dx = [icd10](const char *ten, const char *nine) { return QString(icd10 ? ten : nine); };
        const QString carter = "NM1*82*1*Carter*Anne****34*987654321~", carterNPI = "REF*XX*1098765435~";
        const QString moss = "NM1*DQ*1*Moss*Ellen****34*555443333~", mossNPI = "REF*XX*1801234562~";
        const QString clinic = "NM1*77*2*Demo Clinic*****24*123456789~";

        Fix->AddClaim({.Key = 81, .Coverage = 1, .Amount = 325, .SignatureSource = "P",
                       .DiagCodes = dx("HI*ABK:M5416*ABF:M4726*ABF:I10~", "HI*BK:7242*BF:72210*BF:4019~"),
                       .RenderingNM1 = carter, .RenderingPRV = "PRV*PE*ZZ*207X00000X~", .RenderingNPI = carterNPI,
                       .OnsetDate = EncodeDate(2025, 3, 1), .SecondaryCoverage = 4},
                      1);
        Fix->AddLine({.Key = 801, .Claim = 81, .ServiceDate = EncodeDate(2025, 3, 10), .ProcedureID = "HC:99213:25",
                      .Amount = 250, .Facility = "11", .LineItemType = 1, .CodeID = "99213"});
        Fix->AddLine({.Key = 802, .Claim = 81, .LineNo = 2, .ServiceDate = EncodeDate(2025, 3, 10),
                      .ProcedureID = "HC:01992", .Amount = 75, .Quantity = 45, .Unit = "MJ", .Facility = "11",
                      .Pointer = "2", .LineItemType = 1, .CodeID = "01992"});
        Fix->AddClaim({.Key = 82, .Coverage = 2, .Amount = 80, .ServiceLocation = "11::7",
                       .DiagCodes = dx("HI*ABK:J029~", "HI*BK:4659~"), .FacilityNM1 = clinic,
                       .FacilityN3 = "N3*100 Main St~", .FacilityN4 = "N4*Springfield*IL*62701~",
                       .FacilityNPI = "REF*XX*1417263542~", .PANum = "AUTH77", .PAType = "G1", .NoteCode = "ADD",
                       .Note = "Follow-up visit", .PayerControlNumber = "PCN-4471"},
                      2);
        Fix->AddLine({.Key = 803, .Claim = 82, .ServiceDate = EncodeDate(2025, 3, 11), .ProcedureID = "HC:87880",
                      .Amount = 80, .Facility = "11", .NoteCode = "ADD", .Note = "Rapid strep", .WithNoteCode = true,
                      .Tax = 1.25, .LineItemType = 1, .CodeID = "87880"});
        Fix->AddClaim({.Key = 83, .Coverage = 3, .Amount = 150, .DiagCodes = dx("HI*ABK:R51~", "HI*BK:7840~"),
                       .RenderingNM1 = carter, .RenderingNPI = carterNPI, .SupervisingNM1 = moss,
                       .SupervisingNPI = mossNPI, .ReferringNM1 = "NM1*DN*1*Short*Neil~",
                       .ReferringPRV = "PRV*RF*ZZ*208D00000X~", .ReferringNPI = "REF*XX*1295847366~",
                       .RenderingREF = "REF*1C*R-5521~", .DelayReason = "11"},
                      3);
        Fix->AddLine({.Key = 804, .Claim = 83, .ServiceDate = EncodeDate(2025, 3, 12), .ProcedureID = "HC:99214",
                      .Amount = 150, .Facility = "11", .LineItemType = 1, .CodeID = "99214"});
        // the first patient's visit billed to her secondary payer, the primary one in 2320
        Fix->AddClaim({.Key = 84, .Coverage = 1, .Amount = 60, .DiagCodes = dx("HI*ABK:M5416~", "HI*BK:7242~"),
                       .RenderingNM1 = carter, .RenderingNPI = carterNPI, .SecondaryCoverage = 4, .Plan = PrairiePK},
                      1);
        Fix->AddLine({.Key = 805, .Claim = 84, .ServiceDate = EncodeDate(2025, 3, 13), .ProcedureID = "HC:97110",
                      .Amount = 60, .Facility = "11", .LineItemType = 1, .CodeID = "97110"});
        // the third patient's visit billed to Medicare after his primary payer
        Fix->AddClaim({.Key = 85, .Coverage = 3, .Amount = 95, .DiagCodes = dx("HI*ABK:R51~", "HI*BK:7840~"),
                       .RenderingNM1 = carter, .RenderingNPI = carterNPI, .SecondaryCoverage = 5, .Plan = 3},
                      3);
        Fix->AddLine({.Key = 806, .Claim = 85, .ServiceDate = EncodeDate(2025, 3, 13), .ProcedureID = "HC:99213",
                      .Amount = 95, .Facility = "11", .LineItemType = 1, .CodeID = "99213"});

        Fix->AddClaim({.Key = 91, .Coverage = 1, .X12Type = 1, .Amount = 1512.50, .ServiceLocation = "11:A:1",
                       .DiagCodes = dx("HI*ABK:K8010*ABJ:R1011*ABN:V0001XA~", "HI*BK:57410*BJ:7890*BN:E8859~"),
                       .OtherDiags = dx("HI*ABF:E119*ABF:I10~", "HI*BF:25000*BF:4019~"),
                       .PrincipalProc = dx("HI*BBR:0FT44ZZ:D8:20250204~", "HI*BR:5123:D8:20250204~"),
                       .OtherProc = dx("HI*BBQ:0DJ08ZZ:D8:20250204~", "HI*BQ:4443:D8:20250204~"),
                       .OccurrenceDate = "HI*BH:11:D8:20250203~",
                       .RenderingNM1 = "NM1*72*1*Carter*Anne****34*987654321~", .RenderingNPI = carterNPI,
                       .SupervisingNM1 = "NM1*71*1*Moss*Ellen****34*555443333~", .SupervisingNPI = mossNPI,
                       .AdmitDate = EncodeDateTime(2025, 2, 3, 14, 30, 0, 0),
                       .DischargeDate = EncodeDateTime(2025, 2, 6, 10, 15, 0, 0), .InPatient = true,
                       .SecondaryCoverage = 4},
                      1);
        Fix->AddLine({.Key = 901, .Claim = 91, .ServiceDate = EncodeDate(2025, 2, 3), .Amount = 900, .Quantity = 3,
                      .Unit = "DA", .Revenue = "0120", .LineItemType = 1, .CodeID = "ROOM"});
        Fix->AddLine({.Key = 902, .Claim = 91, .LineNo = 2, .ServiceDate = EncodeDate(2025, 2, 4),
                      .ProcedureID = "HC:47562:LT", .Amount = 600, .Revenue = "0360", .LineItemType = 0,
                      .CodeID = "47562"});
        Fix->AddLine({.Key = 903, .Claim = 91, .LineNo = 3, .ServiceDate = EncodeDate(2025, 2, 4), .Amount = 12.50,
                      .Quantity = 2, .Unit = "ML", .Revenue = "0250", .LineItemType = 2, .CodeID = "0409-4902-34"});
        Conn().ExecSQL("UPDATE PCLAIM SET POA='K3*POAYNUZ~', CA='3', NA='1' WHERE PCLAIMPK=91");
        Fix->AddClaim({.Key = 92, .Coverage = 3, .X12Type = 1, .Amount = 410, .ServiceLocation = "13:A:7",
                       .DiagCodes = dx("HI*ABK:Z1211~", "HI*BK:V7651~"), .ClaimCodes = "CL1*3*1*01~",
                       .SupervisingNM1 = "NM1*71*1*Moss*Ellen****34*555443333~", .SupervisingNPI = mossNPI,
                       .FacilityNM1 = "NM1*77*2*Lakeside Surgery Center*****24*361234567~",
                       .FacilityN3 = "N3*40 Lake Rd~", .FacilityN4 = "N4*Springfield*IL*62703~",
                       .FacilityNPI = "REF*XX*1334455668~", .PayerControlNumber = "ICN-99120",
                       .StatementFrom = EncodeDate(2025, 3, 5), .StatementTo = EncodeDate(2025, 3, 5), .ExportHCPCS = 1},
                      3);
        Fix->AddLine({.Key = 904, .Claim = 92, .ServiceDate = EncodeDate(2025, 3, 5), .Amount = 410, .Revenue = "0360",
                      .HCPCS = "G0121"});
    }

    std::unique_ptr<TTransmissionFixture> Fix;
};

// One segment a line, so that a difference shows as a diff of lines.
void ExpectSegments(const QStringList &actual, const QStringList &expected)
{
    EXPECT_EQ(actual.join('\n').toStdString(), expected.join('\n').toStdString());
}

// The sets follow the loop and segment tables of the builder's guide.
void ExpectConforms(const QStringList &segments, const TTransmissionBuilder &b, const QString &delimiter = ":")
{
    const QStringList errors = guidecheck::Check(segments, GuideOf(b.UnitVersionCode()), "*", delimiter);
    EXPECT_TRUE(errors.isEmpty()) << b.UnitVersionCode().toStdString() << "\n" << errors.join('\n').toStdString();
}

} // namespace

TEST_F(TBuilderDbTest, GoldenProfessional4010Set)
{
    ProfessionalClaims();
    auto b = Builder(ProfessionalUnitPK);
    const QStringList segments = Build(*b);
    const QStringList expected = {
        "ST*837*0001~",
        "BHT*0019*00*1*20250314*0930*CH~",
        "REF*87*004010X098A1~",
        "NM1*41*2*Demo Surgical Center*****46*SUB001~",
        "PER*IC*Billing Office*TE*5555550100~",
        "NM1*40*2*Clearinghouse A*****46*CH01~",
        "HL*1**20*1~",
        "NM1*85*2*Demo Surgical Center*****XX*1234567893~",
        "N3*100 Main St~",
        "N4*Springfield*IL*627011234~",
        "REF*1C*MC555~",
        "REF*EI*123456789~",   // named by its NPI, the billing provider carries its tax id
        // the pay-to provider, in the one set too
        "NM1*87*2*Demo Holdings*****XX*1999999984~",
        "N3*PO Box 9~",
        "N4*Springfield*IL*62702~",
        "REF*1C*MC999~",
        "REF*EI*987000111~",
        "HL*2*1*22*0~",
        "SBR*P*18*G100*City Employees*****CI~",
        "NM1*IL*1*Whitfield*Margaret****MI*W123~",
        "N3*12 Elm St~",
        "N4*Springfield*IL*62704~",
        "DMG*D8*19480314*F~",
        "NM1*PR*2*Lakeside PPO*****PI*LAKE1~",
        "N3*PO Box 1~",
        "N4*Chicago*IL*60601~",
        "CLM*11*250.00***11::1*Y*A*Y*Y*P~",
        "DTP*431*D8*20250301~",
        "AMT*F5*.00~",
        "HI*BK:7242*BF:72210~",
        "NM1*82*1*Carter*Anne****XX*1098765435~",
        "PRV*PE*ZZ*207X00000X~",
        "LX*1~",
        "SV1*HC:99213:25*250.00*UN*1*11**1~",
        "DTP*472*D8*20250310~",
        "REF*6R*101~",
        "HL*3*1*22*1~",
        "SBR*P**G100*City Employees*****CI~",
        "NM1*IL*1*Baker*Robert****MI*B456~",
        "N3*12 Elm St~",
        "N4*Springfield*IL*62704~",
        "NM1*PR*2*Lakeside PPO*****PI*LAKE1~",
        "N3*PO Box 1~",
        "N4*Chicago*IL*60601~",
        "HL*4*3*23*0~",
        "PAT*19~",
        "NM1*QC*1*Baker*Tommy****MI*B456-02~",
        "N3*12 Elm St~",
        "N4*Springfield*IL*62704~",
        "DMG*D8*20150601*M~",
        "CLM*12*80.00***11::1*Y*A*Y*Y~",
        "REF*G1*AUTH77~",
        "NTE*ADD*Follow-up visit~",
        "HI*BK:4659~",
        "NM1*77*2*Demo Clinic*****24*123456789~",
        "N3*100 Main St~",
        "N4*Springfield*IL*62701~",
        "LX*1~",
        "SV1*HC:87880*80.00*UN*1*11**1~",
        "DTP*472*D8*20250311~",
        "REF*6R*102~",
        "AMT*T*1.25~",
        "NTE*ADD*Rapid strep~",
        "SE*64*0001~",
    };
    ExpectSegments(segments, expected);
    ExpectConforms(segments, *b);
    EXPECT_EQ(b->SetCount(), 1);
    ASSERT_EQ(b->Links().size(), 2u);
    EXPECT_EQ(b->Links()[1].PClaimPK, 12);
    EXPECT_EQ(b->Links()[1].SetNumber, 1);
    EXPECT_EQ(b->Links()[1].TransType, "CH");
    KeepFile("professional-4010", StoreTransmission(Conn(), *b, 41, ProfessionalUnitPK, "00401", "004010X098A1", StampTime()));
}

TEST_F(TBuilderDbTest, GoldenInstitutional5010SetAndInterchangeEnvelope)
{
    InstitutionalClaim();
    auto b = Builder(InstitutionalUnitPK);
    b->Options.AddSSN = true;
    const QStringList segments = Build(*b);
    const QStringList expected = {
        "ST*837*0001*005010X223A2~",
        "BHT*0019*00*1*20250314*0930*CH~",
        "NM1*41*2*Demo Surgical Center*****46*SUB001~",
        "PER*IC*Billing Office*TE*5555550100~",
        "NM1*40*2*Clearinghouse A*****46*CH01~",
        "HL*1**20*1~",
        "NM1*85*2*Demo Surgical Center*****XX*1234567893~",
        "N3*100 Main St~",
        "N4*Springfield*IL*627011234~",
        "REF*EI*123456789~",            // always, in 5010
        "NM1*87*2~",                    // 5010's pay-to: the address payments go to
        "N3*PO Box 9~",
        "N4*Springfield*IL*62702~",
        "HL*2*1*22*0~",
        "SBR*P*18*G100******CI~",       // a group number and no group name, in 5010
        "NM1*IL*1*Whitfield*Margaret****MI*W123~",
        "N3*12 Elm St~",
        "N4*Springfield*IL*62704~",
        "DMG*D8*19480314*F~",
        "NM1*PR*2*Lakeside PPO*****PI*LAKE1~",
        "N3*PO Box 1~",
        "N4*Chicago*IL*60601~",
        "REF*G2*MC555~",                // the payer's own number for the billing provider goes with the payer
        "CLM*21*1512.50***11:A:1**A*Y*Y~",   // no CLM06, no CLM18
        "DTP*096*TM*1015~",
        "DTP*434*RD8*20250203-20250206~",
        "DTP*435*DT*202502031430~",
        "CL1*1*7*01~",
        "REF*EA*21~",
        "HI*ABK:K8010~",
        "HI*ABJ:R1011~",
        "HI*ABN:V0001XA~",
        "HI*ABF:E119~",
        "HI*BBR:0FT44ZZ:D8:20250204~",
        "HI*BBQ:0DJ08ZZ:D8:20250204~",
        "HI*BH:11:D8:20250203~",
        "NM1*71*1*Moss*Ellen****XX*1801234562~",
        "NM1*72*1*Carter*Anne****XX*1098765435~",   // no SSN after it, whatever "Add SSN/EIN Loop" says
        "LX*1~",
        "SV2*0360*HC:47562:LT*600.00*UN*1~",
        "LX*2~",
        "SV2*0120**900.00*DA*3~",       // no rate
        "LX*3~",
        "SV2*0250**12.50*UN*1~",
        "LIN**N4*00409490234~",
        "CTP****1*UN~",                 // the drug's quantity and unit
        "SE*47*0001~",
    };
    ExpectSegments(segments, expected);
    ExpectConforms(segments, *b);

    // The interchange around it, from the stored row: control number 42, group 1, the row's date and time.
    const TDataRow row = StoreTransmission(Conn(), *b, 42, InstitutionalUnitPK, "00501", "005010X223A2", StampTime());
    TInterchangeFile file(row);
    const QString isa = file.GetISASegment();
    // ISA11 of a 5010 interchange is the repetition separator.
    EXPECT_EQ(isa, "ISA*00*          *01*PW1234    *ZZ*DEMOSC         *ZZ*CH01           *250314*0930*^*00501*"
                   "000000042*0*P*:~");
    EXPECT_EQ(isa.size(), 106);
    EXPECT_EQ(file.GetGSSegment(), "GS*HC*DEMOSC*CH01I*20250314*0930*1*X*005010X223A2~");
    EXPECT_EQ(file.GetGESegment(), "GE*1*1~");
    EXPECT_EQ(file.GetIEASegment(), "IEA*1*000000042~");

    const QByteArray withBreaks = KeepFile("institutional-5010", row);
    QStringList lines = QString::fromLatin1(withBreaks).split("\r\n");
    EXPECT_EQ(lines.takeLast(), "");   // the file ends with CR LF
    ExpectSegments(lines, QStringList{isa, file.GetGSSegment()} + expected
                              + QStringList{file.GetGESegment(), file.GetIEASegment()});

    // Without line breaks: one line, the same segments.
    TInterchangeFile flat(row);
    ASSERT_TRUE(flat.Write(OutputFile("institutional-5010-one-line"), false));
    QFile written(OutputFile("institutional-5010-one-line"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray oneLine = written.readAll();
    EXPECT_FALSE(oneLine.contains('\r') || oneLine.contains('\n'));
    EXPECT_EQ(QByteArray(withBreaks).replace("\r\n", ""), oneLine);
    EXPECT_EQ(flat.BytesWritten(), oneLine.size());

    // A folder that does not exist: the message names the file and the system's reason.
    const QString nowhere = QDir(testsupport::TempDir()).filePath("no-such-folder/claims.837");
    EXPECT_FALSE(flat.Write(nowhere, false));
    EXPECT_TRUE(flat.Error().startsWith(QString(CreateFileErrorText) + "\n" + nowhere + ": ")) << flat.Error().toStdString();
    EXPECT_GT(flat.Error().size(), QString(CreateFileErrorText).size() + nowhere.size() + 3);
}

// The golden interchange files, one per guide, of the same batch (ICD-9 for 4010): every claim in one set, NPIs
// used and "Add SSN/EIN Loop" on. The later 5010 addenda (X222A2, X223A3) build the same file but for the version
// they name. VELMORA_UPDATE_GOLDEN=1 writes them anew (and fails the test, for a look).
void TBuilderDbTest::ExpectGoldenFiles(bool A5010)
{
    constexpr int Professional5010A2UnitPK = 5, Institutional5010A3UnitPK = 6;
    Conn().ExecSQL("INSERT INTO RECEIVERUNIT (RECEIVERUNITPK, RECEIVERPK, FIDCODE, SENDERUNITCODE, RECEIVERUNITCODE, "
                   "RESPONSIBLEAGENCY, VERSIONCODE) VALUES (5, 1, 'HC', 'DEMOSC', 'CH01P5', 'X', '005010X222A2'), "
                   "(6, 1, 'HC', 'DEMOSC', 'CH01I', 'X', '005010X223A3')");
    const struct { int Unit; bool V5010; const char *File; const char *Addendum = nullptr; } guides[] = {
        {ProfessionalUnitPK, false, "professional-4010"},
        {Professional5010UnitPK, true, "professional-5010"},
        {Professional5010A2UnitPK, true, "professional-5010", "005010X222A2"},
        {Institutional4010UnitPK, false, "institutional-4010"},
        {InstitutionalUnitPK, true, "institutional-5010"},
        {Institutional5010A3UnitPK, true, "institutional-5010", "005010X223A3"},
    };
    GoldenClaims(A5010);
    int key = 100;
    for (const auto &g : guides) {
        if (g.V5010 != A5010) continue;
        SCOPED_TRACE(g.File);
        auto b = Builder(g.Unit);
        b->Options.AddSSN = true;
        const QStringList segments = Build(*b);
        ExpectConsistentCounts(segments);
        ExpectConforms(segments, *b);
        const QByteArray file =
            KeepFile(QString("golden-%1").arg(g.Addendum ? g.Addendum : g.File),
                     StoreTransmission(Conn(), *b, g.Addendum ? 200 + g.Unit : ++key, g.Unit, A5010 ? "00501" : "00401",
                                       b->UnitVersionCode(), StampTime()));
        const QString path = QString(VELMORA_837_GOLDEN_DIR "/%1.x12").arg(g.File);
        if (g.Addendum) {
            QFile base(path);
            ASSERT_TRUE(base.open(QIODevice::ReadOnly)) << path.toStdString();
            const QString earlier = QString(g.Addendum).replace(QRegularExpression("A\\d$"), g.Unit == Professional5010A2UnitPK ? "A1" : "A2");
            ExpectSegments(QString::fromLatin1(file).split("\r\n", Qt::SkipEmptyParts),
                           QString::fromLatin1(base.readAll())
                               .replace(earlier, g.Addendum)
                               .replace(QRegularExpression("\\*00000010\\d([*~])"),
                                        QString("*%1\\1").arg(200 + g.Unit, 9, 10, QChar('0')))
                               .split('\n', Qt::SkipEmptyParts));
            continue;
        }
        if (qEnvironmentVariableIsSet("VELMORA_UPDATE_GOLDEN")) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(QByteArray(file).replace("\r\n", "\n"));
            ADD_FAILURE() << "written anew: " << path.toStdString();
            continue;
        }
        QFile expected(path);
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << path.toStdString();
        ExpectSegments(QString::fromLatin1(file).split("\r\n", Qt::SkipEmptyParts),
                       QString::fromLatin1(expected.readAll()).split('\n', Qt::SkipEmptyParts));
    }
}

TEST_F(TBuilderDbTest, GoldenFiles4010FollowTheirGuides) { ExpectGoldenFiles(false); }
TEST_F(TBuilderDbTest, GoldenFiles5010FollowTheirGuides) { ExpectGoldenFiles(true); }

TEST_F(TBuilderDbTest, SetsSplitByClaimTypeByPayerAndPerClaim)
{
    Fix->AddPatient(3, "Lund", "Erik", "M", EncodeDate(1970, 1, 2));
    Fix->AddCoverage(3, 3, PrairiePK, SelfRelationship, "Lund", "Erik", "L789");
    const struct { int Key, Coverage, Patient; const char *Type; } claims[] = {
        {31, 1, 1, "CH"}, {32, 1, 1, "CH"}, {33, 2, 2, "CH"}, {34, 3, 3, "CH"}, {35, 1, 1, "RP"}};
    for (const auto &c : claims) {
        Fix->AddClaim({.Key = c.Key, .Coverage = c.Coverage, .ClaimType = c.Type}, c.Patient);
        Fix->AddLine({.Key = 300 + c.Key, .Claim = c.Key, .ServiceDate = EncodeDate(2025, 3, 1),
                      .ProcedureID = "HC:99213", .Amount = 100, .LineItemType = 1, .CodeID = "99213"});
    }
    const struct { TSetOption Option; std::vector<std::vector<int>> Sets; } cases[] = {
        // claim type, then the plan's IDCODE, decide the order: 31, 32, 33 (Lakeside), 34 (Prairie), then RP
        {soSingleSet, {{31, 32, 33, 34}, {35}}},
        {soSetPerPayer, {{31, 32, 33}, {34}, {35}}},
        {soSetPerClaim, {{31}, {32}, {33}, {34}, {35}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.Option));
        auto b = Builder(ProfessionalUnitPK);
        b->Options.SetOption = c.Option;
        const QStringList segments = Build(*b);
        ExpectConsistentCounts(segments);
        const auto sets = Sets(segments);
        ASSERT_EQ(sets.size(), c.Sets.size());
        EXPECT_EQ(b->SetCount(), int(c.Sets.size()));
        std::vector<std::vector<int>> linked(c.Sets.size());
        for (const TClaimLink &l : b->Links()) linked[l.SetNumber - 1].push_back(l.PClaimPK);
        EXPECT_EQ(linked, c.Sets);
        // Each set's BHT06 is its own claims' type; the pay-to provider goes with every billing provider level.
        EXPECT_TRUE(sets.back()[1].endsWith("*RP~"));
        EXPECT_TRUE(sets.front()[1].endsWith("*CH~"));
        EXPECT_EQ(segments.filter("NM1*87*").size(), segments.filter(QRegularExpression("^HL\\*\\d+\\*\\*20\\*")).size());
        EXPECT_EQ(segments.filter("NM1*87*").size(), c.Option == soSetPerClaim ? 5 : 3);
        KeepFile(QString("professional-split-%1").arg(int(c.Option)),
                 StoreTransmission(Conn(), *b, 50 + int(c.Option), ProfessionalUnitPK, "00401", "004010X098A1", StampTime()));
    }

    // The single set: a new billing-provider level where the payer expects another identifier (Prairie's
    // stored reference), a subscriber level per coverage row, and the child's patient level under its subscriber.
    auto b = Builder(ProfessionalUnitPK);
    const QStringList single = Sets(Build(*b)).front();
    EXPECT_EQ(single.filter(QRegularExpression("^HL\\*")),
              QStringList({"HL*1**20*1~", "HL*2*1*22*0~", "HL*3*1*22*1~", "HL*4*3*23*0~", "HL*5**20*1~",
                           "HL*6*5*22*0~"}));
    EXPECT_TRUE(single.contains("REF*G2*PR-77~"));
    EXPECT_EQ(single.filter("CLM*").size(), 4);
}

TEST_F(TBuilderDbTest, RepeatSubscriberForEveryClaimRepeatsLevelsOnlyForInstitutionalClaims)
{
    for (int key : {61, 62}) {
        Fix->AddClaim({.Key = key, .Coverage = 2, .X12Type = 1, .ServiceLocation = "13:A:1",
                       .SupervisingNM1 = "NM1*71*1*Moss*Ellen****34*555443333~",
                       .SupervisingNPI = "REF*XX*1801234562~", .AdmitDate = EncodeDate(2025, 2, 1),
                       .DischargeDate = EncodeDate(2025, 2, 1)},
                      2);
        Fix->AddLine({.Key = 600 + key, .Claim = key, .ProcedureID = "HC:99213", .Amount = 100, .Revenue = "0510",
                      .LineItemType = 1, .CodeID = "99213"});
    }
    Conn().ExecSQL("UPDATE PCLAIM SET X12TYPE=0, SUPP_NM1='NM1*DQ*1*Moss*Ellen****34*555443333~'");
    for (int line : {661, 662}) Conn().ExecSQL("UPDATE SERVICEPCLAIM SET SERVICEDATE=:D WHERE SERVICEPCLAIMPK=:K",
                                               {{"D", DateTimeValue(EncodeDate(2025, 2, 1))}, {"K", line}});
    const auto levels = [&](int unit, TSubscriberOption option) {
        auto b = Builder(unit);
        b->Options.SubscriberOption = option;
        const QStringList segments = Build(*b);
        ExpectConsistentCounts(segments);
        ExpectConforms(segments, *b);
        return segments.filter(QRegularExpression("^HL\\*")).size();
    };
    // Professional (both claims now professional): one subscriber and one patient level, whatever the option.
    EXPECT_EQ(levels(ProfessionalUnitPK, roNeverRepeat), 3);
    EXPECT_EQ(levels(ProfessionalUnitPK, roRepeatPerClaim), 3);
    Conn().ExecSQL("UPDATE PCLAIM SET X12TYPE=1, SUPP_NM1='NM1*71*1*Moss*Ellen****34*555443333~'");
    EXPECT_EQ(levels(InstitutionalUnitPK, roNeverRepeat), 3);
    EXPECT_EQ(levels(InstitutionalUnitPK, roRepeatPerPatient), 3);   // one patient per coverage row
    EXPECT_EQ(levels(InstitutionalUnitPK, roRepeatPerClaim), 5);
}

TEST_F(TBuilderDbTest, ReadsOnlyUnsentUnvoidedClaimsOnceEach)
{
    ProfessionalClaims();
    Fix->AddClaim({.Key = 13, .Coverage = 1, .Voided = true}, 1);
    Fix->AddClaim({.Key = 14, .Coverage = 1, .SubmitDate = EncodeDate(2025, 3, 1)}, 1);
    Fix->AddLine({.Key = 141, .Claim = 14, .ServiceDate = EncodeDate(2025, 2, 20), .ProcedureID = "HC:99212",
                  .Amount = 100, .LineItemType = 1, .CodeID = "99212"});
    // A payer linked to the receiver twice (which the schema no longer allows) still sends each claim once.
    Conn().ExecSQL("DROP INDEX UX_INSURANCERECEIVER_PAYER");
    Conn().ExecSQL("INSERT INTO INSURANCERECEIVER (RECEIVERPK, INSURANCEPK) VALUES (1, 1)");
    auto b = Builder(ProfessionalUnitPK);
    const QStringList segments = Build(*b);
    EXPECT_EQ(b->ClaimCount(), 2);
    EXPECT_EQ(segments.filter("CLM*").size(), 2);
    ASSERT_EQ(b->Stamps().size(), 2u);
    EXPECT_TRUE(b->Stamps()[0].WasUnsent);

    // Chosen claims are read whether sent or not; a voided one never.
    const int opened = b->OpenClaims({.ReceiverPK = 1, .X12Type = 0, .BillingProviderPK = 1, .ClaimKeys = {11, 13, 14}});
    EXPECT_TRUE(opened == 2 || opened == TTransmissionBuilder::ClaimCountUnknown) << opened;
    b->Build();
    EXPECT_EQ(b->ClaimCount(), 2);
    EXPECT_FALSE(b->Stamps()[1].WasUnsent);

    // None to send is told before anything is built; a second build of one opening reads the claims again.
    EXPECT_EQ(b->OpenClaims({.ReceiverPK = 1, .X12Type = 0, .BillingProviderPK = 1, .ClaimKeys = {13}}), 0);
    b->OpenClaims({.ReceiverPK = 1, .X12Type = 0, .BillingProviderPK = 1, .ClaimKeys = {11, 12}});
    const QByteArray first = (b->Build(), b->Content());
    EXPECT_EQ((b->Build(), b->Content()), first);
    EXPECT_EQ(b->ClaimCount(), 2);
}

// A claim's lines go out by their line item type, the service event's revenue code (letter case ignored), the line
// number and the key, a missing value first; the embedded engine sorts them in the line query, a server's lines are
// sorted as they are taken.
TEST_F(TBuilderDbTest, ServiceLinesGoOutInTheLineOrder)
{
    ProfessionalClaims();
    const auto line = [&](int key, int number, int type, const QString &revenue, double amount) {
        Fix->AddLine({.Key = key, .Claim = 11, .LineNo = number, .ServiceDate = EncodeDate(2025, 3, 10),
                      .ProcedureID = "HC:99212", .Amount = amount, .Facility = "11", .Revenue = revenue,
                      .LineItemType = type, .CodeID = "99212"});
    };
    line(103, 2, 0, "", 10);
    line(104, 3, 1, "0250", 20);
    line(105, 0, 1, "0250", 30);
    line(106, 1, -1, "", 40);   // no service event: not sent, nor counted in the total
    line(107, 3, 1, "0250", 5);
    line(108, 1, 1, "B050", 1);
    line(109, 1, 1, "a100", 1);
    Conn().ExecSQL("UPDATE PCLAIM SET CLAIMAMOUNT=317 WHERE PCLAIMPK=11");
    auto b = Builder(ProfessionalUnitPK);
    QStringList refs = Build(*b).filter("REF*6R*");
    refs.removeAll("REF*6R*102~");
    EXPECT_EQ(refs, QStringList({"REF*6R*103~", "REF*6R*101~", "REF*6R*105~", "REF*6R*104~", "REF*6R*107~",
                                 "REF*6R*109~", "REF*6R*108~"}));
}

// A build reads its rows raw, converting what it reads as a kept row converts it, and reads a claim from its query
// until the query moves on: after that the row is refused, not read from the next claim.
TEST_F(TBuilderDbTest, RawRowsReadAsKeptRowsAndAViewEndsWhenItsQueryMoves)
{
    ProfessionalClaims();
    // Blank text in a date column is no date (only the embedded engine stores it).
    if (Conn().Engine() == TEngine::SQLite) Conn().ExecSQL("UPDATE PCLAIM SET DATEONSET = ' ' WHERE PCLAIMPK = 12");
    // Texts of one length in turn (in bytes for the one beyond ASCII): each row reads its own, not the one before.
    Conn().ExecSQL(QString("UPDATE PCLAIM SET PANUM = CASE WHEN PCLAIMPK = 12 THEN 'PA-00002' ELSE 'PA-00001' END, "
                           "DIAGCODES = CASE WHEN PCLAIMPK = 12 THEN 'HI*BK:724%1' ELSE 'HI*BK:7242' END")
                       .arg(QChar(0xE9)));
    const QString sql = "SELECT PCLAIMPK, CLAIMAMOUNT, DATEONSET, DIAGCODES, PANUM FROM PCLAIM ORDER BY PCLAIMPK";
    TSQLQuery kept(Conn());
    kept.SetSQL(sql);
    kept.Open();
    const std::vector<TDataRow> rows = TDataRow::ReadAll(kept);
    kept.Close();
    ASSERT_EQ(rows.size(), 2u);

    TSQLQuery raw(Conn());
    raw.SetSQL(sql);
    raw.SetRawRows(true);
    raw.Open();
    const auto layout = TDataRow::RawLayoutOf(raw);
    TDataRow viewed;
    // A text read from a view keeps its value after the view reads the next row's.
    std::vector<QString> firstTexts;
    for (const TDataRow &a : rows) {
        ASSERT_FALSE(raw.Eof());
        viewed = TDataRow::View(raw, layout);
        const TDataRow copied = TDataRow::CurrentRaw(raw, layout);
        for (const TDataRow *b : {static_cast<const TDataRow *>(&viewed), &copied}) {
            for (const char *column : {"PCLAIMPK", "CLAIMAMOUNT", "DATEONSET", "DIAGCODES", "PANUM"}) {
                EXPECT_EQ(b->IsNull(column), a.IsNull(column)) << column;
                EXPECT_EQ(b->Text(column), a.Text(column)) << column;
                EXPECT_EQ(b->Text(column).isNull(), a.Text(column).isNull()) << column;   // NULL is no text at all
                if (&a == &rows[0] && b == &viewed) firstTexts.push_back(b->Text(column));
            }
            EXPECT_EQ(b->Int("pclaimpk"), a.Int("PCLAIMPK"));
            EXPECT_EQ(b->Date("DATEONSET"), a.Date("DATEONSET"));
            EXPECT_EQ(b->Money("CLAIMAMOUNT").Raw(), a.Money("CLAIMAMOUNT").Raw());
        }
        raw.Next();
        TDataRow::Moved(layout);
    }
    EXPECT_THROW(viewed.Text("PCLAIMPK"), EDatabaseError);
    EXPECT_THROW(raw.Fields(0).AsInteger(), EDatabaseError);   // a raw query's fields are not read
    // A name in a buffer may spell another column at the same address later.
    char name[] = "PCLAIMPK";
    ASSERT_NE(rows[0].Text("PANUM"), rows[0].Text("PCLAIMPK"));
    EXPECT_EQ(rows[0].Text(static_cast<char *>(name)), rows[0].Text("PCLAIMPK"));
    qstrcpy(name, "PANUM");
    EXPECT_EQ(rows[0].Text(static_cast<char *>(name)), rows[0].Text("PANUM"));
    int at = 0;
    for (const char *column : {"PCLAIMPK", "CLAIMAMOUNT", "DATEONSET", "DIAGCODES", "PANUM"})
        EXPECT_EQ(firstTexts[at++], rows[0].Text(column)) << column;
}

// The file is single-byte text: each stored character is its byte, one beyond that range a "?", and with line breaks
// CR LF follows each terminator; segments of any length, also ones longer than eight characters.
TEST_F(TBuilderDbTest, TheFileTakesEachStoredCharacterAsItsByte)
{
    ProfessionalClaims();
    TTransmissionBuilder none(Conn(), ReadReceiverUnit(Conn(), ProfessionalUnitPK));
    StoreTransmission(Conn(), none, 7, ProfessionalUnitPK, "00401", "004010X098A1", StampTime());
    QByteArray content;
    const QString segments[] = {
        QStringLiteral("NM1*85*2*Cl\u00EFnic \u00DCber \u03A9mega \u0100 Care*****XX*1234567890~"), "SE*5*1~", "N3*1 A~",
        "REF*EI*123456789012345678901234567890123456789~", "~", "N4*Bonn**53111*DE~"};
    for (const QString &segment : segments) AppendSegmentRecord(content, segment);
    Conn().ExecSQL("UPDATE TRANSMISSION SET TRANSCONTENT = :B, SEGMENTCOUNT = 1 WHERE TRANSMISSIONPK = 7", {{"B", content}});
    const TInterchangeFile file(ReadTransmission(Conn(), 7));
    const QByteArray body = "NM1*85*2*Cl\xEF" "nic \xDC" "ber ?mega ? Care*****XX*1234567890~\r\nSE*5*1~\r\nN3*1 A~\r\n"
                            "REF*EI*123456789012345678901234567890123456789~\r\n~\r\nN4*Bonn**53111*DE~\r\n";
    const QByteArray envelope = (file.GetISASegment() + "\r\n" + file.GetGSSegment() + "\r\n").toLatin1();
    const QByteArray trailer = (file.GetGESegment() + "\r\n" + file.GetIEASegment() + "\r\n").toLatin1();
    EXPECT_EQ(file.Contents(true), envelope + body + trailer);
    EXPECT_EQ(file.Contents(false), QByteArray(envelope + body + trailer).replace("\r\n", ""));
}

TEST_F(TBuilderDbTest, ClaimsMissingARequiredDateStopTheBuild)
{
    ProfessionalClaims();
    Conn().ExecSQL("UPDATE SERVICEPCLAIM SET SERVICEDATE=NULL WHERE SERVICEPCLAIMPK=102");
    auto b = Builder(ProfessionalUnitPK);
    try {
        Build(*b);
        FAIL() << "built a line without its service date";
    } catch (const ETransmissionError &e) {
        EXPECT_EQ(e.Message(), "Claim 12 (Baker, Tommy) cannot be transmitted: service line 1 has no service date.");
    }

    const struct { const char *Column; const char *What; } institutional[] = {
        {"ADMITDATE", "its statement period has no start date"},
        {"DISCHARGEDATE", "its statement period has no end date"},
    };
    InstitutionalClaim();
    for (const auto &c : institutional) {
        Conn().ExecSQL(QString("UPDATE PCLAIM SET %1=NULL WHERE PCLAIMPK=21").arg(c.Column));
        auto i = Builder(InstitutionalUnitPK);
        try {
            Build(*i);
            FAIL() << c.Column;
        } catch (const ETransmissionError &e) {
            EXPECT_TRUE(e.Message().endsWith(QString(c.What) + ".")) << e.Message().toStdString();
        }
        Conn().ExecSQL(QString("UPDATE PCLAIM SET %1=:D WHERE PCLAIMPK=21").arg(c.Column),
                       {{"D", DateTimeValue(EncodeDate(2025, 2, 5))}});
    }
    // With a statement period of its own, an inpatient claim still needs its admission date; an outpatient one not.
    Conn().ExecSQL("UPDATE PCLAIM SET ADMITDATE=NULL, STATEMENTFROM=:F, STATEMENTTO=:T WHERE PCLAIMPK=21",
                   {{"F", DateTimeValue(EncodeDate(2025, 2, 3))}, {"T", DateTimeValue(EncodeDate(2025, 2, 3))}});
    try {
        Build(*Builder(InstitutionalUnitPK));
        FAIL() << "built an inpatient claim without its admission date";
    } catch (const ETransmissionError &e) {
        EXPECT_EQ(e.Message(), "Claim 21 (Whitfield, Margaret) cannot be transmitted: it has no admission date.");
    }
    Conn().ExecSQL("UPDATE PCLAIM SET SERVICELOCATION='13:A:1' WHERE PCLAIMPK=21");
    EXPECT_NO_THROW(Build(*Builder(InstitutionalUnitPK)));

    Conn().ExecSQL("UPDATE PATIENT SET DOB=NULL WHERE PATIENTPK=1");
    EXPECT_THROW(Build(*Builder(InstitutionalUnitPK)), ETransmissionError);
}

TEST_F(TBuilderDbTest, OutpatientProcedureLinesAndLineCodes)
{
    TClaimRow c{.Key = 71, .Coverage = 1, .X12Type = 1, .Amount = 200, .ServiceLocation = "13:A:1",
                .PrincipalProc = "HI*BBR::D8:20250204~",
                .OtherProc = "HI*BBQ:0DJ08ZZ:D8:20250204*BBQ:47562:D8:20250204~",
                .SupervisingNM1 = "NM1*71*1*Moss*Ellen****34*555443333~", .SupervisingNPI = "REF*XX*1801234562~",
                .StatementFrom = EncodeDate(2025, 2, 4), .StatementTo = EncodeDate(2025, 2, 4),
                .OutpatientProcedureAsLineItem = 1, .ExportHCPCS = 1};
    Fix->AddClaim(c, 1);
    // a line without a service event, coded by its HCPCS text; a room line of two days
    Fix->AddLine({.Key = 701, .Claim = 71, .ServiceDate = EncodeDate(2025, 2, 4), .Amount = 100, .Revenue = "0510",
                  .HCPCS = "99213 25"});
    Fix->AddLine({.Key = 702, .Claim = 71, .Amount = 100, .Quantity = 2, .Unit = "DA", .Revenue = "0120",
                  .LineItemType = 1, .CodeID = "ROOM"});
    auto b = Builder(InstitutionalUnitPK);
    QStringList segments = Build(*b);
    ExpectConsistentCounts(segments);
    ExpectConforms(segments, *b);
    const qsizetype lines = segments.indexOf("LX*1~");
    ASSERT_GT(lines, 0);
    // The principal procedure has no code: neither its HI nor a procedure line is sent.
    EXPECT_EQ(segments.filter("HI*BBR").size(), 0);
    EXPECT_TRUE(segments.contains("HI*BBQ:0DJ08ZZ:D8:20250204*BBQ:47562:D8:20250204~"));
    // An outpatient line with a date carries it; 5010 has no room rate.
    ExpectSegments(segments.mid(lines), {"LX*1~", "SV2*0510*HC:99213:25*100.00*UN*1~", "DTP*472*D8*20250204~",
                                         "LX*2~", "SV2*0120**100.00*DA*2~", "LX*3~", "SV2*0360*HC:0DJ08ZZ*.00*UN*1~",
                                         "LX*4~", "SV2*0360*HC:47562*.00*UN*1~",
                                         QString("SE*%1*0001~").arg(segments.size())});
    EXPECT_EQ(segments.filter("DTP*434").size(), 1);   // outpatient: the statement period, no admission

    // HCPCS texts are sent only when the claim asks; a 4010 unit sends its procedures with the 4010 code lists,
    // DIAGCODES whole and the room rate.
    Conn().ExecSQL("UPDATE PCLAIM SET ExportHCPCS=0, OutpatientProcedureAsLineItem=0, DIAGCODES='HI*BK:5409*BJ:7890~', "
                   "OTHERPROC='HI*BQ:4443:D8:20250204*BO:47562:D8:20250204~'");
    b = Builder(Institutional4010UnitPK);
    segments = Build(*b);
    ExpectConforms(segments, *b);
    EXPECT_TRUE(segments.contains("SV2*0510**100.00*UN*1~"));
    EXPECT_TRUE(segments.contains("SV2*0120**100.00*DA*2*50.00~"));
    EXPECT_TRUE(segments.contains("HI*BK:5409*BJ:7890~"));
    EXPECT_TRUE(segments.contains("HI*BQ:4443:D8:20250204*BO:47562:D8:20250204~"));
    KeepFile("institutional-4010-outpatient",
             StoreTransmission(Conn(), *b, 70, Institutional4010UnitPK, "00401", "004010X096A1", StampTime()));
}

TEST_F(TBuilderDbTest, ProfessionalProviderIdentifiersAndSeparators)
{
    ProfessionalClaims();
    // A referring provider saved without any identifier of its own is named by its NPI.
    Conn().ExecSQL("UPDATE PCLAIM SET SERVICELOCATION='11::7', PayerControlNumber='  PCN-9  ', "
                   "SUPP_NM1='NM1*DQ*1*Carter*Anne****34*555~', REFP_NM1='NM1*DN*1*Short*Name~', "
                   "REFP_NPI='REF*XX*1295847366~', REFP_PRV='PRV*RF*ZZ*208D00000X~', RELATEDCAUSES='AA:::IL' "
                   "WHERE PCLAIMPK=11");
    Conn().ExecSQL("UPDATE PCLAIM SET SFL_NPI='REF*XX*1417263542~' WHERE PCLAIMPK=12");
    const struct { int Unit; bool UseNPI, AddSSN; const char *Rendering, *Taxonomy; bool SY; } cases[] = {
        {ProfessionalUnitPK, true, false, "NM1*82*1*Carter*Anne****XX*1098765435~", "PRV*PE*ZZ*207X00000X~", false},
        {ProfessionalUnitPK, true, true, "NM1*82*1*Carter*Anne****XX*1098765435~", "PRV*PE*ZZ*207X00000X~", true},
        {ProfessionalUnitPK, false, true, "NM1*82*1*Carter*Anne****34*987654321~", "PRV*PE*ZZ*207X00000X~", false},
        // 5010 names every provider by its NPI, its taxonomy by "PXC", and has no place for the SSN.
        {Professional5010UnitPK, false, true, "NM1*82*1*Carter*Anne****XX*1098765435~", "PRV*PE*PXC*207X00000X~",
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString("unit %1 NPI %2 SSN %3").arg(c.Unit).arg(c.UseNPI).arg(c.AddSSN).toStdString());
        auto b = Builder(c.Unit);
        b->Options.UseNPI = c.UseNPI;
        b->Options.AddSSN = c.AddSSN;
        const QStringList claim = Sets(Build(*b)).front();
        ExpectConforms(claim, *b);
        const bool v5010 = c.Unit == Professional5010UnitPK;
        const qsizetype clm = claim.indexOf(v5010 ? "CLM*11*250.00***11:B:7*Y*A*Y*Y*P*AA:::IL~"
                                                  : "CLM*11*250.00***11::7*Y*A*Y*Y*P*AA:::IL~");
        ASSERT_GE(clm, 0);
        // A replacement claim names the payer's claim, after the claim's dates and amounts.
        EXPECT_EQ(claim.mid(clm + 1, 4), QStringList({"DTP*431*D8*20250301~", "AMT*F5*.00~", "REF*F8*PCN-9~",
                                                      v5010 ? "HI*BK:7242*BF:72210~" : "HI*BK:7242*BF:72210~"}));
        const qsizetype rendering = claim.indexOf(c.Rendering);
        ASSERT_GE(rendering, 0);
        EXPECT_EQ(claim[rendering + 1], c.Taxonomy);
        EXPECT_EQ(claim[rendering + 2] == "REF*SY*987654321~", c.SY);
        // The supervising provider is the rendering one: not sent. The referring provider goes with its NPI, and
        // its taxonomy only where the guide has one (4010).
        EXPECT_EQ(claim.filter("NM1*DQ").size(), 0);
        const qsizetype referring = claim.indexOf("NM1*DN*1*Short*Name****XX*1295847366~");
        ASSERT_GE(referring, 0);
        EXPECT_EQ(claim[referring + 1] == "PRV*RF*ZZ*208D00000X~", !v5010);
        EXPECT_EQ(claim.filter("PRV*RF").size(), v5010 ? 0 : 1);
    }

    // Another component separator: composites use it, stored texts with ":" still read.
    Conn().ExecSQL("UPDATE RECEIVER SET DELIMITER='|'");
    auto b = Builder(ProfessionalUnitPK);
    b->Options.Delimiter = "|";
    const QStringList segments = Build(*b);
    ExpectConforms(segments, *b, "|");
    EXPECT_TRUE(segments.contains("CLM*11*250.00***11||7*Y*A*Y*Y*P*AA|||IL~"));
    EXPECT_TRUE(segments.contains("SV1*HC|99213|25*250.00*UN*1*11**1~"));
    EXPECT_TRUE(segments.contains("HI*BK|7242*BF|72210~"));
    KeepFile("professional-4010-pipe-delimiter",
             StoreTransmission(Conn(), *b, 43, ProfessionalUnitPK, "00401", "004010X098A1", StampTime()));
}

// What the guides require of a claim and the claim lacks stops the build, naming the claim and what it lacks;
// the build writes nothing for the caller to save.
TEST_F(TBuilderDbTest, ClaimsLackingWhatTheirGuideRequiresAreRefused)
{
    ProfessionalClaims();
    InstitutionalClaim();
    const struct { int Unit; const char *Change, *Message; } cases[] = {
        {ProfessionalUnitPK, "UPDATE PCLAIM SET PROVIDERSIGNATURE=NULL WHERE PCLAIMPK=12",
         "Claim 12 (Baker, Tommy) cannot be transmitted: it has no provider signature indicator."},
        {ProfessionalUnitPK, "UPDATE PCLAIM SET PROVIDERACCEPTCODE=' ' WHERE PCLAIMPK=11",
         "Claim 11 (Whitfield, Margaret) cannot be transmitted: it has no assignment code."},
        {Professional5010UnitPK, "UPDATE PCLAIM SET BENIFITSASSIGNMENT=NULL WHERE PCLAIMPK=11",
         "Claim 11 (Whitfield, Margaret) cannot be transmitted: it has no benefits assignment indicator."},
        {InstitutionalUnitPK, "UPDATE PCLAIM SET INFORELEASECODE=NULL WHERE PCLAIMPK=21",
         "Claim 21 (Whitfield, Margaret) cannot be transmitted: it has no release of information code."},
        {InstitutionalUnitPK, "UPDATE SERVICEPCLAIM SET QUANTITY=0 WHERE SERVICEPCLAIMPK=201",
         "Claim 21 (Whitfield, Margaret) cannot be transmitted: service line 2 has no quantity."},
        {ProfessionalUnitPK, "UPDATE SERVICEPCLAIM SET QUANTITY=0 WHERE SERVICEPCLAIMPK=102",
         "Claim 12 (Baker, Tommy) cannot be transmitted: service line 1 has no quantity."},
        {ProfessionalUnitPK, "UPDATE PCLAIM SET RENP_NPI=NULL, RENP_NM1='NM1*82*1*Carter*Anne~' WHERE PCLAIMPK=11",
         "Claim 11 (Whitfield, Margaret) cannot be transmitted: the rendering provider (Carter, Anne) has neither an "
         "NPI nor an identifier."},
        {Professional5010UnitPK, "UPDATE PCLAIM SET RENP_NPI=NULL WHERE PCLAIMPK=11",
         "Claim 11 (Whitfield, Margaret) cannot be transmitted: the rendering provider (Carter, Anne) has no NPI."},
        {InstitutionalUnitPK, "UPDATE PCLAIM SET SUPP_NM1=NULL WHERE PCLAIMPK=21",
         "Claim 21 (Whitfield, Margaret) cannot be transmitted: it has no attending provider."},
        {Professional5010UnitPK, "UPDATE BILLINGPROVIDER SET NPI=NULL WHERE BILLINGPROVIDERPK=1",
         "Claim 11 (Whitfield, Margaret) cannot be transmitted: the billing provider has no NPI."},
        {Professional5010UnitPK, "UPDATE BILLINGPROVIDER SET IDCODE=NULL WHERE BILLINGPROVIDERPK=1",
         "Claim 11 (Whitfield, Margaret) cannot be transmitted: the billing provider has no tax identification "
         "number (EIN or SSN)."},
        {ProfessionalUnitPK, "UPDATE PCLAIM SET SERVICELOCATION='11::8', PayerControlNumber=NULL WHERE PCLAIMPK=12",
         "Claim 12 (Baker, Tommy) cannot be transmitted: it replaces or voids a claim but has no payer claim control "
         "number."},
        {ProfessionalUnitPK, "UPDATE PCLAIM SET DIAGCODES=NULL WHERE PCLAIMPK=12",
         "Claim 12 (Baker, Tommy) cannot be transmitted: it has no diagnosis code."},
        {InstitutionalUnitPK, "UPDATE PCLAIM SET CLAIMCODES='CL1*1*7~' WHERE PCLAIMPK=21",
         "Claim 21 (Whitfield, Margaret) cannot be transmitted: it has no patient status code."},
        {InstitutionalUnitPK, "UPDATE INSURANCEPLAN SET IDCODE=NULL WHERE INSURANCEPLANPK=1",
         "Claim 21 (Whitfield, Margaret) cannot be transmitted: its payer (Lakeside PPO) has no payer id."},
        {ProfessionalUnitPK, "UPDATE INSURANCEHISTORY SET FILINGCODE=NULL WHERE INSURANCEHISTORYPK=2",
         "Claim 12 (Baker, Tommy) cannot be transmitted: its coverage has no claim filing indicator."},
        {ProfessionalUnitPK, "UPDATE PCLAIM SET ICD10=11 WHERE PCLAIMPK=12",
         "Claim 12 (Baker, Tommy) cannot be transmitted: its diagnoses are ICD-10 codes, which a 4010 file cannot "
         "carry."},
        {ProfessionalUnitPK, "UPDATE PCLAIM SET CLAIMAMOUNT=90 WHERE PCLAIMPK=12",
         "Claim 12 (Baker, Tommy) cannot be transmitted: its total 90.00 differs from the sum of its lines 80.00."},
        {InstitutionalUnitPK, "UPDATE SERVICEPCLAIM SET AMTCLAIMED=13 WHERE SERVICEPCLAIMPK=203",
         "Claim 21 (Whitfield, Margaret) cannot be transmitted: its total 1512.50 differs from the sum of its lines "
         "1513.00."},
        // Medicare after another payer needs the reason it pays second.
        {ProfessionalUnitPK, "UPDATE INSURANCEHISTORY SET INSURANCESEQUENCE='S', FILINGCODE='MB' WHERE "
                             "INSURANCEHISTORYPK=2",
         "Claim 12 (Baker, Tommy) cannot be transmitted: its coverage is Medicare after another payer but has no "
         "insurance type (why Medicare is not the primary payer)."},
        {InstitutionalUnitPK, "UPDATE PCLAIM SET OTHERPROC='HI*BBQ:0DJ08ZZ*BBQ:0DTJ4ZZ:D8:20250204~' WHERE PCLAIMPK=21",
         "Claim 21 (Whitfield, Margaret) cannot be transmitted: its procedure 0DJ08ZZ has no date."},
        {InstitutionalUnitPK, "UPDATE PCLAIM SET PRINCIPALPROC='HI*BBR:0FT44ZZ:D8~' WHERE PCLAIMPK=21",
         "Claim 21 (Whitfield, Margaret) cannot be transmitted: its principal procedure 0FT44ZZ has no date."},
        {Institutional4010UnitPK, "UPDATE PCLAIM SET DIAGCODES='HI*BK:5409~', OTHERDIAGS=NULL WHERE PCLAIMPK=21",
         "Claim 21 (Whitfield, Margaret) cannot be transmitted: its principal procedure 0FT44ZZ is of the code list "
         "BBR, which a 4010 file cannot carry."},
        {InstitutionalUnitPK, "UPDATE PCLAIM SET CA='three' WHERE PCLAIMPK=21",
         "Claim 21 (Whitfield, Margaret) cannot be transmitted: its covered days (three) are not a number of days."},
        {InstitutionalUnitPK, "UPDATE CODESET SET CODEID='4094902341' WHERE CODESETPK=1203",
         "Claim 21 (Whitfield, Margaret) cannot be transmitted: service line 3 has the national drug code "
         "4094902341, which is not an eleven-digit code and does not show its 4-4-2, 5-3-2 or 5-4-1 form."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Change);
        TDBTransaction tx(Conn());
        Conn().ExecSQL(c.Change);
        auto b = Builder(c.Unit);
        try {
            Build(*b);
            ADD_FAILURE() << "built";
        } catch (const ETransmissionError &e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
        tx.Rollback();
    }
    // A batch whose interchange version is not its unit's is not built.
    auto b = Builder(InstitutionalUnitPK);
    b->Options.Version5010 = false;
    EXPECT_THROW(Build(*b), ETransmissionError);
}

TEST_F(TBuilderDbTest, StampsOnlyClaimsStillUnsent)
{
    ProfessionalClaims();
    auto b = Builder(ProfessionalUnitPK);
    Build(*b);
    // Another build sent claim 12 meanwhile.
    Conn().ExecSQL("UPDATE PCLAIM SET SUBMITDATE=:D WHERE PCLAIMPK=12", {{"D", DateTimeValue(EncodeDate(2025, 3, 13))}});
    TDBTransaction tx(Conn());
    EXPECT_EQ(StampClaims(Conn(), b->Stamps(), StampTime()), std::vector<int>{12});
    tx.Rollback();
    EXPECT_TRUE(Conn().ExecScalar("SELECT SUBMITDATE FROM PCLAIM WHERE PCLAIMPK=11").isNull());
    EXPECT_EQ(ClaimsTakenText({12, 15}), "These claims were sent by another transmission while this one was built: "
                                         "12, 15. Nothing was saved; build the transmission again.");
}

// The demo installation's claims go out as they stand, to both units of its clearinghouse; the demo code sets send
// their procedure qualifier.
class TDemoTransmissionDbTest : public TDbTest
{
};

TEST_F(TDemoTransmissionDbTest, TheDemoClaimsAreReadyToSend)
{
    LoadDemoData(Conn());
    for (int unit : {1, 2}) {
        auto b = std::make_unique<TTransmissionBuilder>(Conn(), ReadReceiverUnit(Conn(), unit));
        SCOPED_TRACE(b->UnitVersionCode().toStdString());
        b->Options.IntGroupTime = StampTime();
        b->Options.Usage = "T";
        b->Options.Version5010 = b->UnitVersionCode().startsWith("005010");
        b->Options.AddSSN = true;
        ASSERT_NE(b->OpenClaims({.ReceiverPK = 1, .X12Type = TTransmissionBuilder::ClaimKindOf(b->UnitVersionCode()),
                                 .BillingProviderPK = 1, .AllUnsent = true, .ClaimKeys = {}}),
                  0);
        b->Build();
        EXPECT_EQ(b->ClaimCount(), 1);
        const QStringList segments = SegmentRecords(b->Content());
        ExpectConsistentCounts(segments);
        ExpectConforms(segments, *b);
        if (unit == 1) {
            EXPECT_TRUE(segments.contains("SV1*HC:G0121*1150.00*UN*1*24**1~"));
        }
        KeepFile(QString("demo-%1").arg(b->UnitVersionCode()),
                 StoreTransmission(Conn(), *b, 700 + unit, unit, b->Options.Version5010 ? "00501" : "00401",
                                   b->UnitVersionCode(), StampTime()));
    }
}

// Links go to the database many a statement: every text arrives as it was (quotes, backslashes, control characters,
// NULL) and in order, across the statements of a large batch.
TEST_F(TDemoTransmissionDbTest, ClaimLinksKeepTheirTextsAndOrder)
{
    std::vector<TClaimLink> links;
    for (int k = 1; k <= 2500; ++k) links.push_back({k, k % 7, "00", "CH"});
    links[0] = {1, 1, "\"\\", QString(QChar(0x01)) + "\n"};
    links[1] = {2, 2, "\\u", QString()};
    SaveClaimLinks(Conn(), 9, links);
    TSQLQuery q(Conn());
    q.SetSQL("SELECT PCLAIMPK, STSECTLNO, PURPOSE, TRANSTYPE FROM PCLAIMTRANSMISSION WHERE TRANSMISSIONPK = 9 "
             "ORDER BY PCLAIMTRANSMISSIONPK");
    q.Open();
    std::size_t i = 0;
    for (; !q.Eof(); q.Next(), ++i) {
        ASSERT_LT(i, links.size());
        EXPECT_EQ(q.Fields(0).AsInteger(), links[i].PClaimPK);
        EXPECT_EQ(q.Fields(1).AsInteger(), links[i].SetNumber);
        EXPECT_EQ(q.Fields(2).AsString(), links[i].Purpose);
        EXPECT_EQ(q.Fields(3).AsString(), links[i].TransType);
        if (links[i].TransType.isNull()) EXPECT_TRUE(q.Fields(3).IsNull());
    }
    EXPECT_EQ(i, links.size());
}
