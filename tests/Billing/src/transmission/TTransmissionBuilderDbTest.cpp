// The 837 batch builder on a small fixture: golden sets written by hand from the X12 loop rules, how sets
// split, the counts of what was written, and the claims it refuses.

#include "TTransmissionBuilder.h"

#include "CommonRoutines.h"
#include "TestDatabase.h"
#include "TransmissionFixture.h"
#include "TransmissionTestSupport.h"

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
        b->Options.GroupVersionCode = b->UnitVersionCode();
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
                      .RenderingPRV = "PRV*PE*ZZ*207X00000X~", .RenderingNPI = "REF*XX*1098765432~",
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
                    .RenderingNM1 = "NM1*72*1*Carter*Anne****34*987654321~", .RenderingNPI = "REF*XX*1098765432~",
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

    std::unique_ptr<TTransmissionFixture> Fix;
};

// Segment by segment, so that a difference names the segment.
void ExpectSegments(const QStringList &actual, const QStringList &expected)
{
    for (int i = 0; i < std::max(actual.size(), expected.size()); ++i)
        EXPECT_EQ(actual.value(i).toStdString(), expected.value(i).toStdString()) << "segment " << i + 1;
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
        "NM1*82*1*Carter*Anne****XX*1098765432~",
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
        "CLM*12*80.00***11::1~",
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
        "SE*58*0001~",
    };
    ExpectSegments(segments, expected);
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
        "REF*1C*MC555~",
        "REF*EI*123456789~",
        "HL*2*1*22*0~",
        "SBR*P*18*G100*City Employees*****CI~",
        "NM1*IL*1*Whitfield*Margaret****MI*W123~",
        "N3*12 Elm St~",
        "N4*Springfield*IL*62704~",
        "DMG*D8*19480314*F~",
        "NM1*PR*2*Lakeside PPO*****PI*LAKE1~",
        "N3*PO Box 1~",
        "N4*Chicago*IL*60601~",
        "CLM*21*1512.50***11:A:1*Y*A*Y*Y*********Y~",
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
        "NM1*72*1*Carter*Anne****XX*1098765432~",
        "REF*SY*987654321~",
        "LX*1~",
        "SV2*0360*HC:47562:LT*600.00*UN*1~",
        "LX*2~",
        "SV2*0120**900.00*DA*3*300.00~",
        "LX*3~",
        "SV2*0250**12.50*UN*1~",
        "LIN**N4*00409490234~",
        "SE*43*0001~",
    };
    ExpectSegments(segments, expected);

    // The interchange around it, from the stored row: control number 42, group 1, the row's date and time.
    const TDataRow row = StoreTransmission(Conn(), *b, 42, InstitutionalUnitPK, "00501", "005010X223A2", StampTime());
    TInterchangeFile file(row);
    const QString isa = file.GetISASegment();
    EXPECT_EQ(isa, "ISA*00*          *01*PW1234    *ZZ*DEMOSC         *ZZ*CH01           *250314*0930*U*00501*"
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
}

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
        // Each set's BHT06 is its own claims' type; the pay-to provider goes only with one set per claim.
        EXPECT_TRUE(sets.back()[1].endsWith("*RP~"));
        EXPECT_TRUE(sets.front()[1].endsWith("*CH~"));
        EXPECT_EQ(segments.filter("NM1*87*").size(), c.Option == soSetPerClaim ? 5 : 0);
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
                       .AdmitDate = EncodeDate(2025, 2, 1), .DischargeDate = EncodeDate(2025, 2, 1)},
                      2);
        Fix->AddLine({.Key = 600 + key, .Claim = key, .Amount = 100, .Revenue = "0510", .LineItemType = 1,
                      .CodeID = "99213"});
    }
    Conn().ExecSQL("UPDATE PCLAIM SET X12TYPE=0");
    for (int line : {661, 662}) Conn().ExecSQL("UPDATE SERVICEPCLAIM SET SERVICEDATE=:D WHERE SERVICEPCLAIMPK=:K",
                                               {{"D", DateTimeValue(EncodeDate(2025, 2, 1))}, {"K", line}});
    const auto levels = [&](int unit, TSubscriberOption option) {
        auto b = Builder(unit);
        b->Options.SubscriberOption = option;
        const QStringList segments = Build(*b);
        ExpectConsistentCounts(segments);
        return segments.filter(QRegularExpression("^HL\\*")).size();
    };
    // Professional (both claims now professional): one subscriber and one patient level, whatever the option.
    EXPECT_EQ(levels(ProfessionalUnitPK, roNeverRepeat), 3);
    EXPECT_EQ(levels(ProfessionalUnitPK, roRepeatPerClaim), 3);
    Conn().ExecSQL("UPDATE PCLAIM SET X12TYPE=1");
    EXPECT_EQ(levels(InstitutionalUnitPK, roNeverRepeat), 3);
    EXPECT_EQ(levels(InstitutionalUnitPK, roRepeatPerPatient), 3);   // one patient per coverage row
    EXPECT_EQ(levels(InstitutionalUnitPK, roRepeatPerClaim), 5);
}

TEST_F(TBuilderDbTest, ReadsOnlyUnsentUnvoidedClaimsOnceEach)
{
    ProfessionalClaims();
    Fix->AddClaim({.Key = 13, .Coverage = 1, .Voided = true}, 1);
    Fix->AddClaim({.Key = 14, .Coverage = 1, .SubmitDate = EncodeDate(2025, 3, 1)}, 1);
    // A payer linked to the receiver twice (which the schema no longer allows) still sends each claim once.
    Conn().ExecSQL("DROP INDEX UX_INSURANCERECEIVER_PAYER");
    Conn().ExecSQL("INSERT INTO INSURANCERECEIVER (RECEIVERPK, INSURANCEPK) VALUES (1, 1)");
    auto b = Builder(ProfessionalUnitPK);
    const QStringList segments = Build(*b);
    EXPECT_EQ(b->Claims().size(), 2u);
    EXPECT_EQ(segments.filter("CLM*").size(), 2);
    ASSERT_EQ(b->Stamps().size(), 2u);
    EXPECT_TRUE(b->Stamps()[0].WasUnsent);

    // Chosen claims are read whether sent or not; a voided one never.
    EXPECT_EQ(b->OpenClaims({.ReceiverPK = 1, .X12Type = 0, .BillingProviderPK = 1, .ClaimKeys = {11, 13, 14}}), 2);
    b->Build();
    EXPECT_FALSE(b->Stamps()[1].WasUnsent);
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
                .PrincipalProc = "HI*BBR::D8:20250204~", .OtherProc = "HI*BBQ:0DJ08ZZ*BBQ:47562~",
                .StatementFrom = EncodeDate(2025, 2, 4), .StatementTo = EncodeDate(2025, 2, 4),
                .OutpatientProcedureAsLineItem = 1, .ExportHCPCS = 1};
    Fix->AddClaim(c, 1);
    // a line without a service event, coded by its HCPCS text; a room line without a quantity
    Fix->AddLine({.Key = 701, .Claim = 71, .Amount = 100, .Revenue = "0510", .HCPCS = "99213 25"});
    Fix->AddLine({.Key = 702, .Claim = 71, .Amount = 100, .Quantity = 0, .Revenue = "0120", .LineItemType = 1,
                  .CodeID = "ROOM"});
    auto b = Builder(InstitutionalUnitPK);
    QStringList segments = Build(*b);
    ExpectConsistentCounts(segments);
    const qsizetype lines = segments.indexOf("LX*1~");
    ASSERT_GT(lines, 0);
    // The principal procedure has no code: neither its HI nor a procedure line is sent.
    EXPECT_EQ(segments.filter("HI*BBR").size(), 0);
    EXPECT_TRUE(segments.contains("HI*BBQ:0DJ08ZZ*BBQ:47562~"));
    // No quantity: no rate, and "#.#" writes nothing for 0; the required quantity element stays, empty, so the
    // segment parses back.
    ExpectSegments(segments.mid(lines), {"LX*1~", "SV2*0510*HC:99213:25*100.00*UN*1~", "LX*2~", "SV2*0120**100.00*UN*~",
                                         "LX*3~", "SV2*0360*HC:0DJ08ZZ*.00*UN*1~", "LX*4~",
                                         "SV2*0360*HC:47562*.00*UN*1~", QString("SE*%1*0001~").arg(segments.size())});
    EXPECT_EQ(segments.filter("DTP*").size(), 1);   // outpatient: only the statement period

    // HCPCS texts are sent only when the claim asks; a 4010 unit sends no procedure HI and DIAGCODES whole.
    Conn().ExecSQL("UPDATE PCLAIM SET ExportHCPCS=0, DIAGCODES='HI*BK:5409*BJ:7890~'");
    Conn().ExecSQL("UPDATE RECEIVERUNIT SET VERSIONCODE='004010X096A1' WHERE RECEIVERUNITPK=2");
    b = Builder(InstitutionalUnitPK);
    segments = Build(*b);
    EXPECT_TRUE(segments.contains("SV2*0510**100.00*UN*1~"));
    EXPECT_TRUE(segments.contains("HI*BK:5409*BJ:7890~"));
    EXPECT_EQ(segments.filter("HI*BBQ").size(), 0);
    KeepFile("institutional-4010-outpatient",
             StoreTransmission(Conn(), *b, 70, InstitutionalUnitPK, "00401", "004010X096A1", StampTime()));
}

TEST_F(TBuilderDbTest, ProfessionalProviderIdentifiersAndSeparators)
{
    ProfessionalClaims();
    Conn().ExecSQL("UPDATE PCLAIM SET SERVICELOCATION='11::7', PayerControlNumber='  PCN-9  ', "
                   "SUPP_NM1='NM1*DQ*1*Carter*Anne****34*555~', REFP_NM1='NM1*DN*1*Short*Name~', "
                   "REFP_PRV='PRV*RF*ZZ*208D00000X~', RELATEDCAUSES='AA:::IL' WHERE PCLAIMPK=11");
    const struct { bool UseNPI, AddSSN; const char *Rendering; bool SY; } cases[] = {
        {true, false, "NM1*82*1*Carter*Anne****XX*1098765432~", false},
        {true, true, "NM1*82*1*Carter*Anne****XX*1098765432~", true},
        {false, true, "NM1*82*1*Carter*Anne****34*987654321~", false},
    };
    for (const auto &c : cases) {
        auto b = Builder(ProfessionalUnitPK);
        b->Options.UseNPI = c.UseNPI;
        b->Options.AddSSN = c.AddSSN;
        const QStringList claim = Sets(Build(*b)).front();
        const qsizetype clm = claim.indexOf("CLM*11*250.00***11::7*Y*A*Y*Y*P*AA:::IL~");
        ASSERT_GE(clm, 0);
        EXPECT_EQ(claim[clm + 1], "REF*F8*PCN-9~");   // a replacement claim names the payer's claim
        const qsizetype rendering = claim.indexOf(c.Rendering);
        ASSERT_GE(rendering, 0);
        EXPECT_EQ(claim[rendering + 1], "PRV*PE*ZZ*207X00000X~");
        EXPECT_EQ(claim[rendering + 2] == "REF*SY*987654321~", c.SY);
        // The supervising provider is the rendering one: not sent. The referring NM1 lacks its identifier: not
        // sent, while its PRV is.
        EXPECT_EQ(claim.filter("NM1*DQ").size(), 0);
        EXPECT_EQ(claim.filter("NM1*DN").size(), 0);
        EXPECT_TRUE(claim.contains("PRV*RF*ZZ*208D00000X~"));
    }

    // Another component separator: composites use it, stored texts with ":" still read.
    Conn().ExecSQL("UPDATE RECEIVER SET DELIMITER='|'");
    auto b = Builder(ProfessionalUnitPK);
    b->Options.Delimiter = "|";
    const QStringList segments = Build(*b);
    EXPECT_TRUE(segments.contains("CLM*11*250.00***11||7*Y*A*Y*Y*P*AA|||IL~"));
    EXPECT_TRUE(segments.contains("SV1*HC|99213|25*250.00*UN*1*11**1~"));
    EXPECT_TRUE(segments.contains("HI*BK|7242*BF|72210~"));
    KeepFile("professional-4010-pipe-delimiter",
             StoreTransmission(Conn(), *b, 43, ProfessionalUnitPK, "00401", "004010X098A1", StampTime()));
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
