// The claim loaders on a small fixture: which claims a receiver gets, and what a loaded claim holds.

#include "TClaim.h"

#include "TestDatabase.h"

using testsupport::TDbTest;

namespace {

struct TClaimSetup
{
    int Insurance = 1;            // payer; plan and coverage row share its number
    int BillingProvider = 1;
    int X12Type = 0;
    TDateTime AdmitDate = EncodeDateTime(2025, 3, 10, 8, 0, 0, 0);
    bool Submitted = false;
    const char *Voided = "F";
    TValue ICD10 = TValue(0);
    int Lines = 1;
};

class TClaimDbTest : public TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        Exec("INSERT INTO RELATIONSHIP (RelationshipPK, RelationshipID, EdIID, Descript) VALUES (1, 'SELF', '18', 'Self')");
        for (int bp : {1, 2})
            Exec("INSERT INTO BILLINGPROVIDER (BILLINGPROVIDERPK, BILLINGPROVIDERID, LASTORGNAME, ENTITYTYPEQUALIFIER, "
                 "IDCODE, IDCODEQUALIFIER, CITY, NPI) VALUES (:K, 'VDSC', 'Demo Surgical Center', '2', '123', 'XX', "
                 "'Springfield', '1234567893')",
                 {{"K", bp}});
        Exec("INSERT INTO PATIENT (PATIENTPK, LNAME, FNAME, GENDER, DOB, CITY) VALUES "
             "(1, 'Whitfield', 'Margaret', 'F', :DOB, 'Springfield')",
             {{"DOB", DateTimeValue(EncodeDate(1948, 3, 14))}});
        // payers: 1, 2 billable; 3 an invoice payer; 4 self-pay; 5 without the invoice-payer flag
        struct { int Key; const char *Name; TValue InvoicePayer; const char *SelfPay; } payers[] = {
            {1, "Lakeside Health Plan", "F", "F"}, {2, "Prairie Mutual", "F", "F"}, {3, "Employer Invoice", "T", "F"},
            {4, "Self Pay", "F", "T"},             {5, "Unflagged", NullValue(ftString), "F"}};
        for (const auto &p : payers) {
            Exec("INSERT INTO INSURANCE (InsurancePK, Descript, BillingCity, InvoicePayer, SelfPay, ProviderIDType) "
                 "VALUES (:K, :N, 'Springfield', :I, :S, '1C')",
                 {{"K", p.Key}, {"N", p.Name}, {"I", p.InvoicePayer}, {"S", p.SelfPay}});
            Exec("INSERT INTO INSURANCEPLAN (InsurancePlanPK, InsurancePK, Descript, IDCode, IDCodeQualifier, "
                 "EntityTypeQualifier) VALUES (:K, :K, :N, 'PLAN', 'PI', '2')",
                 {{"K", p.Key}, {"N", QString(p.Name) + " PPO"}});
            Exec("INSERT INTO INSURANCEHISTORY (InsuranceHistoryPK, PatientPK, InsurancePlanPK, RelationshipPK, GroupNo, "
                 "PrimaryLast, PrimaryFirst, PrimaryID, InsuranceSequence) VALUES (:K, 1, :K, 1, 'G-1', 'Whitfield', "
                 "'Margaret', 'ID77', 'P')",
                 {{"K", p.Key}});
            Exec("INSERT INTO INSURANCERECEIVER (RECEIVERPK, INSURANCEPK) VALUES (1, :K)", {{"K", p.Key}});
        }
        Exec("INSERT INTO INSURANCERECEIVER (RECEIVERPK, INSURANCEPK) VALUES (2, 2)");
        for (auto [key, name] : {std::pair{1, "Clearinghouse A"}, {2, "Prairie Direct"}, {3, "Nobody's"}})
            Exec("INSERT INTO RECEIVER (RECEIVERPK, RECEIVERNAME, IDCODE, IDCODEQUALIFIER, ENTITYIDCODE, "
                 "ENTITYTYPEQUALIFIER) VALUES (:K, :N, 'CH01', '46', '40', '2')",
                 {{"K", key}, {"N", name}});
        Exec("INSERT INTO CODESET (CodeSetPK, CodeTypePK, CodeID, ShortDesc, Mod1, PIDQual, IIDQual) VALUES "
             "(1, 1, '47562', 'Lap cholecystectomy', 'LT', 'HC', 'HP')");
        Exec("INSERT INTO CODESET (CodeSetPK, CodeTypePK, CodeID, ShortDesc) VALUES (2, 11, '0FT44ZZ', "
             "'Resection of gallbladder')");
    }

    void Exec(const QString &sql, const TParamValues &params = {}) { Conn().ExecSQL(sql, params); }

    // A claim of its own admission and invoice, with its lines (numbered downwards, so the load must order them).
    int AddClaim(const TClaimSetup &s)
    {
        const int k = ++FNext;
        Exec("INSERT INTO ADMISSION (AdmissionPK, InsuranceHistoryPK, PatientPK, AdmitDate) VALUES (:K, :H, 1, :D)",
             {{"K", k}, {"H", s.Insurance}, {"D", DateTimeValue(s.AdmitDate)}});
        Exec("INSERT INTO TX (TransactionPK, AdmissionPK, PatientPK, BillingProviderPK) VALUES (:K, :K, 1, :B)",
             {{"K", k}, {"B", s.BillingProvider}});
        Exec("INSERT INTO PCLAIM (PCLAIMPK, TRANSACTIONPK, INSURANCEPLANPK, CLAIMID, CLAIMTYPE, CLAIMAMOUNT, X12TYPE, "
             "ADMITDATE, SUBMITDATE, VOIDED, ICD10) VALUES (:K, :K, :P, :ID, '1', :A, :X, :D, :S, :V, :I)",
             {{"K", k}, {"P", s.Insurance}, {"ID", 1000 + k}, {"A", Currency(100) * s.Lines}, {"X", s.X12Type},
              {"D", DateTimeValue(s.AdmitDate)},
              {"S", s.Submitted ? DateTimeValue(EncodeDate(2025, 3, 20)) : NullValue(ftDateTime)},
              {"V", s.Voided}, {"I", s.ICD10}});
        for (int line = s.Lines; line >= 1; --line) AddLine(k, line, Currency(100), 1);
        return k;
    }

    void AddLine(int claimPK, int lineNo, Currency claimed, int codeSetPK)
    {
        QVariant eventPK;
        if (codeSetPK > 0) {
            const int e = ++FNextEvent;
            Exec("INSERT INTO SERVICEEVENT (SERVICEEVENTPK, ADMISSIONPK, CODESETPK, LINEITEMTYPE) VALUES (:E, :A, :C, 2)",
                 {{"E", e}, {"A", claimPK}, {"C", codeSetPK}});
            eventPK = e;
        }
        Exec("INSERT INTO SERVICEPCLAIM (PCLAIMPK, SERVICEEVENTPK, CLAIMLINENO, PROCEDUREID, AMTCLAIMED, FACILITYCODE) "
             "VALUES (:P, :E, :N, 'HC:47562:LT', :A, '24')",
             {{"P", claimPK}, {"E", eventPK.isValid() ? TValue(eventPK.toInt()) : NullValue(ftInteger)}, {"N", lineNo},
              {"A", claimed}});
    }

    static std::vector<int> Keys(const std::unique_ptr<TClaims> &claims)
    {
        std::vector<int> keys;
        if (claims)
            for (const auto &c : *claims) keys.push_back(c->PClaimPK());
        return keys;
    }

    static std::unique_ptr<TClaims> Unsent(int receiver, bool icd10 = false, int insurance = 0, int x12Type = 0)
    {
        return TClaims::GetAllForPayer({}, {}, {}, {}, 1, x12Type, receiver, icd10, insurance);
    }

    int FNext = 0;
    int FNextEvent = 0;
};

} // namespace

TEST_F(TClaimDbTest, ReceiverGetsTheBillableClaimsOfItsPayers)
{
    const int lakeside = AddClaim({});
    const int prairie = AddClaim({.Insurance = 2});
    AddClaim({.Insurance = 3});                       // invoice payer
    AddClaim({.Insurance = 4});                       // self-pay
    AddClaim({.Insurance = 5});                       // invoice-payer flag missing
    AddClaim({.Voided = "T"});
    AddClaim({.BillingProvider = 2});
    const int institutional = AddClaim({.X12Type = 1});
    const int sent = AddClaim({.Submitted = true});
    const int icd10 = AddClaim({.ICD10 = TValue(-1)});
    AddClaim({.Lines = 0});                           // no service line
    const int icd10Null = AddClaim({.ICD10 = NullValue(ftInteger)});

    EXPECT_EQ(Keys(Unsent(1)), (std::vector<int>{lakeside, prairie, icd10Null}));
    EXPECT_EQ(Keys(Unsent(1, false, 2)), (std::vector<int>{prairie}));
    EXPECT_EQ(Keys(Unsent(2)), (std::vector<int>{prairie}));
    EXPECT_EQ(Keys(Unsent(1, true)), (std::vector<int>{icd10}));
    EXPECT_EQ(Keys(Unsent(1, false, 0, 1)), (std::vector<int>{institutional}));
    EXPECT_EQ(Unsent(3), nullptr);

    // Office claims have no admission date: their lines' dates of service place them.
    const auto officeClaim = [&](TDateTime served) {
        const int k = AddClaim({});
        Exec("UPDATE PCLAIM SET ADMITDATE = NULL WHERE PCLAIMPK = :K", {{"K", k}});
        Exec("UPDATE SERVICEPCLAIM SET SERVICEDATE = :D WHERE PCLAIMPK = :K", {{"K", k}, {"D", DateTimeValue(served)}});
        return k;
    };
    const int office = officeClaim(EncodeDate(2025, 3, 31) + 0.5);
    officeClaim(EncodeDate(2025, 4, 1));

    // by admission date, sent claims too
    auto byDate = TClaims::GetAllForDateRange({}, {}, {}, {}, 1, 0, 1, EncodeDate(2025, 3, 1), EncodeDate(2025, 3, 31), false);
    EXPECT_EQ(Keys(byDate), (std::vector<int>{lakeside, prairie, sent, icd10Null, office}));
}

// A claim for the admission's other coverage is listed with that payer, as the 837 bills it.
TEST_F(TClaimDbTest, AClaimIsListedWithThePayerOfItsOwnPlan)
{
    const int secondary = AddClaim({.Insurance = 2});
    Exec("UPDATE ADMISSION SET InsuranceHistoryPK = 1, SecInsurancePK = 2 WHERE AdmissionPK = :K", {{"K", secondary}});
    const int primary = AddClaim({});
    Exec("UPDATE ADMISSION SET SecInsurancePK = 2 WHERE AdmissionPK = :K", {{"K", primary}});
    EXPECT_EQ(Keys(Unsent(2)), (std::vector<int>{secondary}));
    EXPECT_EQ(Keys(Unsent(1, false, 1)), (std::vector<int>{primary}));
    auto claims = Unsent(1, false, 2);
    ASSERT_NE(claims, nullptr);
    EXPECT_EQ(Keys(claims), (std::vector<int>{secondary}));
    EXPECT_EQ(claims->Get(0)->InsurancePK(), 2);
    EXPECT_EQ(claims->Get(0)->InsuranceHistoryPK(), 2);
}

TEST_F(TClaimDbTest, DateRangeRunsToTheEndOfItsLastDay)
{
    AddClaim({.AdmitDate = EncodeDateTime(2025, 2, 28, 23, 59, 0, 0)});
    const int first = AddClaim({.AdmitDate = EncodeDate(2025, 3, 1)});
    const int last = AddClaim({.AdmitDate = EncodeDateTime(2025, 3, 31, 23, 59, 0, 0)});
    AddClaim({.AdmitDate = EncodeDate(2025, 4, 1)});
    auto claims = TClaims::GetAllForDateRange({}, {}, {}, {}, 1, 0, 1, EncodeDate(2025, 3, 1), EncodeDate(2025, 3, 31), false);
    EXPECT_EQ(Keys(claims), (std::vector<int>{first, last}));
    EXPECT_EQ(TClaims::GetAllForDateRange({}, {}, {}, {}, 1, 0, 1, EncodeDate(2025, 5, 1), EncodeDate(2025, 5, 31), false),
              nullptr);
}

TEST_F(TClaimDbTest, LoadedClaimHoldsItsRowsAndItsOrderedLines)
{
    const int plain = AddClaim({.Lines = 2});
    const int withProcedure = AddClaim({});
    Exec("UPDATE ADMISSION SET PrincipalProcedurePK = 2, Weight = 61, Pregnent = 'T' WHERE AdmissionPK = :K",
         {{"K", withProcedure}});
    Exec("UPDATE PCLAIM SET SERVICELOCATION = '13:A:1', PRINCIPALPROCDATE = :D, "
         "RENP_NM1 = 'NM1*82*1*HARLOW*EVELYN****XX*1000000004~' WHERE PCLAIMPK = :K",
         {{"K", withProcedure}, {"D", DateTimeValue(EncodeDate(2025, 3, 10))}});
    AddLine(withProcedure, 2, Currency::FromRaw(505000), 0);   // a line without a service event

    auto claims = Unsent(1);
    ASSERT_TRUE(claims);
    ASSERT_EQ(claims->Count(), 2);

    const TClaim &a = *claims->Claims(0);
    EXPECT_EQ(a.PClaimPK(), plain);
    EXPECT_EQ(a.ClaimID(), 1000 + plain);
    EXPECT_EQ(a.ClaimAmount(), Currency(200));
    EXPECT_EQ(a.PrimaryProcedure(), "Professional/Lab Services");
    EXPECT_EQ(a.SubmitDate(), 0.0);
    EXPECT_EQ(a.ReceiverPK(), 1);
    EXPECT_EQ(a.ReceiverName(), "Clearinghouse A");
    EXPECT_EQ(a.ReceiverEntityIDCode(), "40");
    EXPECT_EQ(a.InsurancePK(), 1);
    EXPECT_EQ(a.InsuranceLastOrgName(), "Lakeside Health Plan PPO");
    EXPECT_EQ(a.InsuranceProviderType(), "1C");
    EXPECT_EQ(a.BillingProviderNPI(), "1234567893");
    EXPECT_EQ(a.BillingProviderLastOrgName(), "Demo Surgical Center");
    EXPECT_EQ(a.RelationShipEID(), "18");
    EXPECT_EQ(a.PrimaryID(), "ID77");
    EXPECT_EQ(a.PatientLastName(), "Whitfield");
    EXPECT_DOUBLE_EQ(a.PatientDOB(), EncodeDate(1948, 3, 14));
    EXPECT_EQ(a.MRN(), QString("1-MAR-%1").arg(plain));
    EXPECT_TRUE(a.TotalsMatch());
    EXPECT_FALSE(a.IncludeInTransmission());
    ASSERT_EQ(a.ClaimLines().Count(), 2);
    EXPECT_EQ(a.ClaimLines().ClaimLines(0)->ClaimLineNo(), 1);
    EXPECT_EQ(a.ClaimLines().ClaimLines(1)->ClaimLineNo(), 2);
    const TClaimLine &line = *a.ClaimLines().ClaimLines(0);
    EXPECT_EQ(line.CodeID(), "47562");
    EXPECT_EQ(line.Mod1(), "LT");
    EXPECT_EQ(line.ProfessionalIDQualifier(), "HC");
    EXPECT_EQ(line.InstutionalIDQualifier(), "HP");
    EXPECT_EQ(line.LineItemType(), 2);
    EXPECT_EQ(line.ServiceFacilityCode(), "24");
    EXPECT_EQ(line.ProcedureID(), "HC:47562:LT");
    EXPECT_GT(line.SericeEventPK(), 0);

    const TClaim &b = *claims->Claims(1);
    EXPECT_EQ(b.PrimaryProcedure(), "0FT44ZZ: Resection of gallbladder");
    EXPECT_TRUE(b.Outpatient());
    EXPECT_EQ(b.RenderingProviderName(), "EVELYN HARLOW");
    EXPECT_DOUBLE_EQ(b.PrincipalProcedureDate(), EncodeDate(2025, 3, 10));
    EXPECT_EQ(b.Weight(), 61);
    EXPECT_EQ(b.Pregnant(), "T");
    EXPECT_EQ(b.LineTotal(), Currency::FromRaw(1505000));
    EXPECT_FALSE(b.TotalsMatch());
    const TClaimLine &bare = *b.ClaimLines().ClaimLines(1);
    EXPECT_EQ(bare.SericeEventPK(), 0);
    EXPECT_EQ(bare.CodesetPK(), 0);
    EXPECT_EQ(bare.CodeID(), "");
    EXPECT_EQ(claims->GetClaimByID(1000 + withProcedure), &b);
}
