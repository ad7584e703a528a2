// A claim snapshot's derived values and its subscriber and patient loops.

#include "TClaim.h"

#include <gtest/gtest.h>

namespace {

void AddLine(TClaim &claim, Currency claimed)
{
    auto line = std::make_unique<TClaimLine>();
    line->SetAmountClaimed(claimed);
    claim.ClaimLines().Add(std::move(line));
}

Currency Money(const char *text)
{
    Currency c;
    EXPECT_TRUE(Currency::TryParse(text, c));
    return c;
}

// A patient who is her own subscriber, with a payer and addresses.
TClaim SubscriberClaim()
{
    TClaim c;
    c.SetRelationShipEID("18");
    c.SetInsuranceSequence("P");
    c.SetGroupNo("G-100");
    c.SetGroupName(" Lakeside PPO ");
    c.SetInsuranceType("C");
    c.SetFilingCode("CI");
    c.SetSubsriberEntityIDCode("IL");
    c.SetSubsriberEntityTypeQualifier("1");
    c.SetPrimaryLast("Whitfield");
    c.SetPrimaryFirst("Margaret");
    c.SetPrimaryIDQualifier("MI");
    c.SetPrimaryID("LHP770");
    c.SetPrimaryAddress1("12 Orchard Lane");
    c.SetPrimaryCity("Springfield");
    c.SetPrimaryState("IL");
    c.SetPrimaryZip("62704");
    c.SetPatientDOB(EncodeDate(1948, 3, 14));
    c.SetPatientGender("F");
    c.SetInsuranceEntityTypeQualifier("2");
    c.SetInsuranceLastOrgName("Lakeside PPO");
    c.SetInsuranceIDCodeQualifier("PI");
    c.SetInsuranceIDCode("LHP01");
    c.SetInsuranceBillingAddress1("PO Box 1000");
    c.SetInsuranceBillingCity("Springfield");
    c.SetInsuranceBillingState("IL");
    c.SetInsuranceBillingZip("62702");
    return c;
}

} // namespace

TEST(TClaim, TotalsCompareTheClaimAmountWithItsLinesToTheCent)
{
    struct {
        const char *Amount;
        std::vector<const char *> Lines;
        bool Match;
        const char *Total;
    } cases[] = {
        {"150.50", {"100.00", "50.50"}, true, "150.50"},
        {"150.00", {"100.00", "50.50"}, false, "150.50"},
        {"150.501", {"100.00", "50.5"}, true, "150.50"},   // beyond the cent does not count
        {"0", {}, true, "0"},
        {"0.004", {}, true, "0"},
        {"0.01", {}, false, "0"},
    };
    for (const auto &t : cases) {
        TClaim c;
        c.SetClaimAmount(Money(t.Amount));
        for (const char *l : t.Lines) AddLine(c, Money(l));
        EXPECT_EQ(c.TotalsMatch(), t.Match) << t.Amount;
        EXPECT_EQ(c.LineTotal(), Money(t.Total)) << t.Amount;
    }
}

TEST(TClaim, DerivedValuesReadTheStoredTexts)
{
    TClaim c;
    for (const auto &[location, outpatient] : std::vector<std::pair<const char *, bool>>{
             {"13:A:1", true}, {"11:A:1", false}, {"", false}, {"1", false}}) {
        c.SetServiceLocation(location);
        EXPECT_EQ(c.Outpatient(), outpatient) << location;
    }

    struct { const char *Proc, *Cpt, *Icd9; } procedures[] = {
        {"HI*BR:4701~", "", "4701"},
        {"HI*BP:47562*BR:4701~", "47562", ""},
        {"HI*BBR:0DTJ4ZZ~", "", ""},
        {"", "", ""},
        {"not a segment", "", ""},
    };
    for (const auto &p : procedures) {
        c.SetPrincipalProcedure(p.Proc);
        EXPECT_EQ(c.PrimaryCPT(), p.Cpt) << p.Proc;
        EXPECT_EQ(c.PrimaryICD9(), p.Icd9) << p.Proc;
    }

    c.SetPatientPK(1234);
    c.SetPatientFirstName(" jo");
    c.SetAdmissionPK(56);
    EXPECT_EQ(c.MRN(), "1234-JO-56");

    EXPECT_EQ(c.RenderingProviderName(), " ");
    c.SetRenProviderNM1("NM1*82*1*HARLOW*EVELYN****XX*1000000004~");
    EXPECT_EQ(c.RenderingProviderName(), "EVELYN HARLOW");
    c.SetRenProviderNM1("REF*XX*1000000004~");   // not an NM1
    EXPECT_EQ(c.RenderingProviderName(), " ");

    EXPECT_FALSE(c.IncludeInTransmission());
    EXPECT_FALSE(c.ICD10());
    c.SetICD10(true);
    EXPECT_TRUE(c.ICD10());
}

TEST(TClaim, SubscriberWhoIsThePatientHasNoPatientLoop)
{
    TClaim c = SubscriberClaim();
    const QStringList x12 = c.GetX12("*", "~", ":", 1, 1);
    EXPECT_EQ(x12, (QStringList{
                       "HL*2*1*22*0~",
                       "SBR*P*18*G-100*Lakeside PPO*C****CI~",
                       "NM1*IL*1*Whitfield*Margaret****MI*LHP770~",
                       "N3*12 Orchard Lane~",
                       "N4*Springfield*IL*62704~",
                       "DMG*D8*19480314*F~",
                       "NM1*PR*2*Lakeside PPO*****PI*LHP01~",
                       "N3*PO Box 1000~",
                       "N4*Springfield*IL*62702~",
                   }));

    c.SetPatientDOD(EncodeDate(2025, 1, 2));
    const QStringList withDeath = c.GetX12("*", "~", ":", 1, 0);
    ASSERT_EQ(withDeath.size(), 10);
    EXPECT_EQ(withDeath[0], "HL*2**22*0~");   // no parent level
    EXPECT_EQ(withDeath[2], "PAT*****D8*20250102~");
}

TEST(TClaim, PatientWhoIsNotTheSubscriberGetsHerOwnLevel)
{
    TClaim c = SubscriberClaim();
    c.SetRelationShipEID("01");
    c.SetPatientLastName("Whitfield");
    c.SetPatientFirstName("Thomas");
    c.SetPatientMiddleName("J");
    c.SetPatientNo("LHP771");
    c.SetPatientGender("M");
    c.SetPatientAddress1("12 Orchard Lane");
    c.SetPatientCity("Springfield");
    c.SetPatientState("IL");
    c.SetPatientZip("62704");
    c.SetPregnant("T");
    c.SetWeight(1);
    QStringList x12 = c.GetX12("*", "~", ":", 1, 1);
    ASSERT_EQ(x12.size(), 14);
    EXPECT_EQ(x12[0], "HL*2*1*22*1~");
    EXPECT_EQ(x12[1], "SBR*P**G-100*Lakeside PPO*C****CI~");
    EXPECT_EQ(x12[5], "NM1*PR*2*Lakeside PPO*****PI*LHP01~");   // no subscriber DMG
    EXPECT_EQ(x12.mid(8), (QStringList{
                              "HL*3*2*23*0~",
                              "PAT*01********Y~",
                              "NM1*QC*1*Whitfield*Thomas*J***MI*LHP771~",
                              "N3*12 Orchard Lane~",
                              "N4*Springfield*IL*62704~",
                              "DMG*D8*19480314*M~",
                          }));

    c.SetWeight(2);
    c.SetPregnant("F");
    x12 = c.GetX12("|", "^", "!", 7, 3);   // the separators given are used
    EXPECT_EQ(x12[0], "HL|8|3|22|1^");
    EXPECT_EQ(x12[8], "HL|9|8|23|0^");
    EXPECT_EQ(x12[9], "PAT|01||||||01|2^");
}

TEST(TClaims, ClaimByIdIsTheFirstWithThatClaimNumber)
{
    TClaims claims;
    EXPECT_EQ(claims.Count(), 0);
    for (auto [pk, id] : std::vector<std::pair<int, int>>{{1, 500}, {2, 501}, {3, 501}}) {
        auto c = std::make_unique<TClaim>();
        c->SetPClaimPK(pk);
        c->SetClaimID(id);
        claims.Add(std::move(c));
    }
    EXPECT_EQ(claims.GetClaimByID(501)->PClaimPK(), 2);
    EXPECT_EQ(claims.GetClaimByID(2), nullptr);
    EXPECT_EQ(claims.Claims(2)->PClaimPK(), 3);
    EXPECT_THROW(claims.Claims(3), EArgumentOutOfRangeException);
}
