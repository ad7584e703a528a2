// The code-set records in memory: defaults, copies, display forms and the list's look-ups.

#include "TCodeSet.h"
#include "TCodeSetFunctions.h"
#include "TICD10Link.h"

#include <gtest/gtest.h>

namespace {

// Sets the key by hand, so entries look stored without a database. Without an ICD-9 text the field
// stays empty, as it would for a code with no such procedure.
std::unique_ptr<TCodeSet> Code(int key, const QString &code, int type = ctCPT, const QString &icd9Proc = {})
{
    auto c = std::make_unique<TCodeSet>();
    c->SetCodeSetPK(key);
    c->SetCodeID(code);
    c->SetCodeTypePK(type);
    c->SetICD9Proc(icd9Proc);
    return c;
}

} // namespace

// The defaults come in two kinds: -1 where 0 could be a real value, such as a count, and 0 for
// keys. The save relies on them to decide which columns become NULL.
TEST(CodeSet, ANewEntryHoldsTheUnsetValues)
{
    const TCodeSet c;
    EXPECT_EQ(c.CodeSetPK(), 0);
    EXPECT_EQ(c.CodeTypePK(), -1);
    EXPECT_EQ(c.ProcedureTypePK(), -1);
    EXPECT_EQ(c.QuantityOnHand(), -1);
    EXPECT_EQ(c.InvPar(), -1);
    EXPECT_EQ(c.ItemsPerUnit(), -1);
    EXPECT_EQ(c.RevenueCodePK(), 0);
    EXPECT_EQ(c.PrefVendPK(), 0);
    EXPECT_EQ(c.TaxableText(), "");
    EXPECT_FALSE(c.Taxable());
    EXPECT_FALSE(c.Instrument());
    // A fresh entry is not flagged as new; the flag has to be set, and a key of 0 is what marks an
    // entry that was never stored.
    EXPECT_FALSE(c.NewRecord());
    EXPECT_EQ(c.AWP(), Currency());
}

// A copy is not an exact duplicate. The flags are read as booleans and set again, so an untouched
// Taxable changes from empty text to "F", and a save of the copy would send that instead. The
// other fields checked here are carried over as they are.
TEST(CodeSet, ACopyPassesTheFlagsThroughTheirBooleanForm)
{
    TCodeSet c;
    c.SetCodeSetPK(7);
    c.SetCodeID("J1100");
    c.SetMod3("59");
    c.SetAWP(Currency::FromDouble(1.25));
    c.SetNewRecord(true);
    c.SetAdmissionCount(3);
    c.SetHasLinks(true);
    c.SetClaimCharge(true);
    c.SetInstrument(true);
    const TCodeSet copy(c);
    EXPECT_EQ(copy.TaxableText(), "F");   // empty text becomes "F"
    EXPECT_EQ(copy.ClaimChargeText(), "T");
    EXPECT_EQ(copy.InstrumentValue(), -1);
    EXPECT_EQ(copy.CodeSetPK(), 7);
    EXPECT_EQ(copy.CodeID(), "J1100");
    EXPECT_EQ(copy.Mod3(), "59");
    EXPECT_EQ(copy.AWP(), Currency::FromDouble(1.25));
    EXPECT_TRUE(copy.NewRecord());
    EXPECT_TRUE(copy.HasLinks());
    EXPECT_EQ(copy.AdmissionCount(), 3);
}

TEST(CodeSet, DisplayForms)
{
    EXPECT_EQ(Code(1, "A011", ctICD10)->FormattedDiagnosisCode(), "A01.1");
    EXPECT_EQ(Code(1, "25000", ctICD9)->FormattedDiagnosisCode(), "250.00");
    EXPECT_EQ(Code(1, "E11", ctICD10)->FormattedDiagnosisCode(), "E11");
    EXPECT_EQ(Code(1, "99213", ctCPT)->FormattedDiagnosisCode(), "99213");
    EXPECT_EQ(Code(1, "99213 ", ctCPT)->FormattedDiagnosisCode(), "99213 ");   // other types as stored

    EXPECT_EQ(Code(1, "X", ctCPT, "8151")->FormattedICD9Proc(), "81.51");
    EXPECT_EQ(Code(1, "X", ctCPT, "")->FormattedICD9Proc(), "");
    TCodeSet c;
    // The field can hold several codes. Runs of blanks separate them, each code gets its own dot,
    // and the results are joined with a single blank.
    c.SetICD9Equivalent("  8151  0066 ");
    EXPECT_EQ(c.FormattedICD9Equivalent(), "81.51 00.66");
    c.SetICD9Equivalent("");
    EXPECT_EQ(c.FormattedICD9Equivalent(), "");

    // The third case has thirteen digits between blanks: the blanks are trimmed and only the first
    // eleven digits are used. Empty input still gives both dashes.
    const struct { const char *Code, *NDC; } ndc[] = {
        {"00002143380", "00002-1433-80"}, {"123456789", "12345-6789-"}, {" 0000214338099 ", "00002-1433-80"}, {"", "--"},
    };
    for (const auto &n : ndc) EXPECT_EQ(FormatNDC(n.Code), n.NDC) << n.Code;

    TICD10Link link;
    link.SetCodeID("99213  ");
    link.SetMod2("59");
    // A modifier of blanks counts as missing and adds no dash, while the code itself is not
    // trimmed.
    link.SetMod3("  ");
    EXPECT_EQ(link.DisplayCode(), "99213  -59");   // the stored code keeps its blanks
    // A link that was never loaded starts with NoFee, not with zero.
    EXPECT_EQ(link.BaseFee(), TICD10Link::NoFee);
}

TEST(CodesetList, LookUpsInMemory)
{
    TCodesetList list;
    list.Add(Code(1, "99213 ", ctCPT, "8151"));
    list.Add(Code(2, "J1234", ctCPT, "8151 "));
    // Trimmed, this code equals the first entry's, so GetCode has two candidates and the order of
    // the list decides.
    list.Add(Code(3, "99213", ctCPT, "8151"));

    EXPECT_EQ(list.GetCode("  99213  "), list.GetCodeset(0));   // both sides trimmed, first match
    EXPECT_EQ(list.GetCode("j1234"), nullptr);                  // case counts
    // Three entries make 0 to 2 the valid positions; one past the end throws and does not return
    // null.
    EXPECT_THROW(list.GetCodeset(3), EArgumentOutOfRangeException);

    auto cpt = list.GetCPTCodesFromICD9("8151");                 // exact: "8151 " does not match
    ASSERT_EQ(cpt->Count(), 2);
    EXPECT_EQ(cpt->GetCodeset(0)->CodeSetPK(), 1);
    EXPECT_EQ(cpt->GetCodeset(1)->CodeSetPK(), 3);
    EXPECT_NE(cpt->GetCodeset(0), list.GetCodeset(0));           // copies
    // No match gives an empty list here, not the null that the database loaders return, so the
    // result can be used without a check.
    EXPECT_EQ(list.GetCPTCodesFromICD9("9999")->Count(), 0);

    // The argument is the key, not the position: key 3 sits at position 2. The entry leaves the
    // list and passes to the caller, so a second call finds nothing and returns null.
    auto taken = list.Extract(3);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->CodeSetPK(), 3);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Extract(3), nullptr);

    // Copying a list copies its entries as well, so neither list depends on the other's lifetime.
    // The order is kept.
    const TCodesetList copy(list);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.GetCodeset(1)->CodeID(), "J1234");
    EXPECT_NE(copy.GetCodeset(1), list.GetCodeset(1));
}
