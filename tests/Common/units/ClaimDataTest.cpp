// The claim data classes without a database: defaults, the stored X12 texts they render, related causes and the
// lists' copies.

#include "TAddlProc.h"
#include "THealthcareClaim.h"
#include "TProviderDataObject.h"
#include "TSecondaryDiag.h"
#include "X12Text.h"

#include <gtest/gtest.h>

namespace {

THealthcareClaim ClaimWithParties()
{
    THealthcareClaim c;
    c.SetAttendingLast("SMITH");
    c.SetAttendingFirst("ANNA");
    c.SetAttendingMiddle("B");
    c.SetAttendingSuffix("JR");
    c.SetAttendingNPI("1234567893");
    c.SetOperatingLast("OPER");
    c.SetRenderingLast("REND");
    c.SetReferringLast("REF");
    c.SetReferringNPI("1111111112");
    c.SetServiceFacility("LAKESIDE SURGERY CENTER");
    c.SetServiceFacilityNPI("9876543213");
    c.SetServiceFacilityAddress("12 MAIN ST");
    c.SetServiceFacilityAddressCity("ALBANY");
    c.SetServiceFacilityAddressState("NY");
    c.SetServiceFacilityAddressZip("12207");
    return c;
}

std::unique_ptr<TSecondaryDiag> Diag(int admission, const QString &type, const QString &code, const QString &poa)
{
    auto d = std::make_unique<TSecondaryDiag>();
    d->SetAdmissionPK(admission);
    d->SetDiagType(type);
    d->SetCode(code);
    d->SetPOA(poa);
    return d;
}

std::unique_ptr<TAddlProc> Proc(int admission, const QString &qualifier, const QString &code, TDateTime date)
{
    auto p = std::make_unique<TAddlProc>();
    p->SetAdmissionPK(admission);
    p->SetCodeQualifier(qualifier);
    p->SetCode(code);
    p->SetProcedureDate(date);
    return p;
}

} // namespace

TEST(THealthcareClaim, ANewClaimHoldsTheUnsetValues)
{
    const THealthcareClaim c;
    EXPECT_EQ(c.HealthcareClaimPK(), 0);
    EXPECT_EQ(c.X12Type(), -1);
    EXPECT_EQ(c.ClaimDate(), -1.0);
    EXPECT_EQ(c.DateSubmitted(), -1.0);
    EXPECT_EQ(c.ClaimTotal(), -1.0);
    EXPECT_EQ(c.PatientAmountDue(), -1.0);
    EXPECT_TRUE(c.ClaimType().isEmpty());
    EXPECT_EQ(c.X12Seperator() + c.X12ElementSeperator() + c.X12SegmentTerminator(), "*|~");
    EXPECT_EQ(THealthcareClaim::Columns().size(), 168u + 1);   // and the row version

    const TProviderDataObject p;
    EXPECT_EQ(p.MonStart(), -1.0);
    EXPECT_EQ(p.Percentage(), -1.0);
    EXPECT_TRUE(p.Signature().isEmpty());
    EXPECT_EQ(TProviderDataObject::Columns().size(), 65u + 1);
}

TEST(THealthcareClaim, RendersTheNameAndAddressSegmentsOfItsParties)
{
    THealthcareClaim c = ClaimWithParties();
    EXPECT_EQ(c.RenderAttendingProvider(), "NM1*71*1*SMITH*ANNA*B**JR*ZZ*1234567893~");
    EXPECT_EQ(c.RenderOperatingProvider(), "NM1*72*1*OPER*****ZZ*~");
    EXPECT_EQ(c.RenderRenderingProvider(), "NM1*82*1*REND*****ZZ*~");
    EXPECT_EQ(c.RenderReferringProvider(), "NM1*DN*1*REF*****ZZ*1111111112~");
    EXPECT_EQ(c.RenderServiceFacilityName(), "NM1*77*2*LAKESIDE SURGERY CENTER*****ZZ*9876543213~");
    EXPECT_EQ(c.RenderServiceFacilityAddress(), "N3*12 MAIN ST~");
    EXPECT_EQ(c.RenderServiceFacilityCityStateZip(), "N4*ALBANY*NY*12207~");   // no country: four elements
    c.SetServiceFacilityAddressCountry("  ");
    EXPECT_EQ(c.RenderServiceFacilityCityStateZip(), "N4*ALBANY*NY*12207~");
    c.SetServiceFacilityAddressCountry("CA ");
    EXPECT_EQ(c.RenderServiceFacilityCityStateZip(), "N4*ALBANY*NY*12207*CA ~");   // written untrimmed

    // The claim's own separators are used, and no value can carry one of them into the segment.
    c.SetAttendingLast("O*BRIEN~");
    c.SetAttendingFirst("A|NN");
    c.SetServiceFacilityAddressCountry("~");
    EXPECT_EQ(c.RenderAttendingProvider(), "NM1*71*1*OBRIEN*ANN*B**JR*ZZ*1234567893~");
    EXPECT_EQ(c.RenderServiceFacilityCityStateZip(), "N4*ALBANY*NY*12207~");
    c.SetX12Seperator("^");
    c.SetX12SegmentTerminator("\n");
    c.SetServiceFacilityAddress("1^2 MAIN*ST");
    EXPECT_EQ(c.RenderServiceFacilityAddress(), "N3^12 MAIN*ST\n");

    const THealthcareClaim copy(c);   // the separators are copied too
    EXPECT_EQ(copy.RenderServiceFacilityAddress(), "N3^12 MAIN*ST\n");
}

TEST(THealthcareClaim, RelatedCausesAreJoinedAndSplitAsStored)
{
    THealthcareClaim c;
    EXPECT_EQ(c.RealtedCauseCount(), 0);
    EXPECT_EQ(c.GetRelatedCause(0), "");   // no items: any index gives an empty text
    EXPECT_EQ(c.GetRelatedCause(7), "");
    c.SetRelatedCauses("AA", "EM", "", "NY", "US");
    EXPECT_EQ(c.RelatedCauses(), "AA:EM::NY:US");
    c.SetRelatedCauses("", "", "", "", "");
    EXPECT_EQ(c.RelatedCauses(), "::::");

    struct { const char *Stored; QStringList Items; } cases[] = {
        {"AA:EM::NY:US", {"AA", "EM", "", "NY", "US"}},
        {"::::", {"", "", "", "", ""}},
        {"AA:", {"AA", ""}},
        {"  AA : EM", {"AA", "EM"}},
        {"O A:EM", {"O", "A", "EM"}},                  // a blank inside a value splits it
        {"\"O A\":\"say \"\"hi\"\"\":x", {"O A", "say \"hi\"", "x"}},
        {"\"open", {"open"}},                            // no closing quote: the rest
    };
    for (const auto &k : cases) {
        c.SetRelatedCauses(QString(k.Stored));   // the stored text as loaded
        ASSERT_EQ(c.RealtedCauseCount(), k.Items.size()) << k.Stored;
        for (int i = 0; i < k.Items.size(); ++i) EXPECT_EQ(c.GetRelatedCause(i), k.Items[i]) << k.Stored;
    }
    EXPECT_THROW(c.GetRelatedCause(1), std::out_of_range);
    EXPECT_THROW(c.GetRelatedCause(-1), std::out_of_range);
}

TEST(TSecondaryDiagList, RendersTheDiagnosesAsOneHISegmentWithTheirPOACodes)
{
    TSecondaryDiagList list;
    EXPECT_EQ(list.GetX12(), "HI~");
    list.Add(Diag(1, "ABF", "E119", "Y"));
    list.Add(Diag(1, "ABF", "I10", "N"));
    list.Add(Diag(1, "ABF", "Z8673", "U"));
    list.Add(Diag(1, "ABF", "R69", "W"));
    list.Add(Diag(1, "BF", "4019", "1"));   // exempt: no POA component
    list.Add(Diag(1, "ABF", "K21*9", ""));  // nothing recorded; the code loses the separator
    EXPECT_EQ(list.GetX12(), "HI*ABF:E119:::::::Y*ABF:I10:::::::N*ABF:Z8673:::::::U*ABF:R69:::::::W*BF:4019*ABF:K219~");

    EXPECT_TRUE(list.GetLookUpDiag(0)->PresentOnAdmission());
    EXPECT_FALSE(list.GetLookUpDiag(2)->PresentOnAdmission());
    TSecondaryDiag d;
    EXPECT_EQ(d.POA(), "N");
    d.SetPresentOnAdmission(true);
    EXPECT_EQ(d.POA(), "Y");

    while (list.Count() < 12) list.Add(Diag(1, "ABF", "E119", "Y"));
    EXPECT_NO_THROW(list.GetX12());
    list.Add(Diag(1, "ABF", "E119", "Y"));
    try {
        list.GetX12();
        FAIL() << "thirteen codes rendered";
    } catch (const EX12Error &e) {
        EXPECT_EQ(e.Message(), "An HI segment holds at most 12 codes, but there are 13 secondary diagnoses.");
    }
}

TEST(TAddlProcList, RendersDatedProceduresAndNamesTheOnesWithoutADate)
{
    TAddlProcList list;
    EXPECT_EQ(list.GetX12(), "HI~");
    list.Add(Proc(1, "BBQ", "0DTJ4ZZ", EncodeDateTime(2025, 1, 14, 9, 30, 0, 0)));
    list.Add(Proc(1, "BO", "47562", EncodeDate(2025, 1, 15)));
    EXPECT_EQ(list.GetX12(), "HI*BBQ:0DTJ4ZZ:D8:20250114*BO:47562:D8:20250115~");

    list.Add(Proc(1, "BBQ", "0FT44ZZ", UnsetDate));   // a new procedure
    list.Add(Proc(1, "BBQ", "0UT90ZZ", 2.0));         // 1 January 1900 counts as no date
    try {
        list.GetX12();
        FAIL() << "undated procedures rendered";
    } catch (const EX12Error &e) {
        EXPECT_EQ(e.Message(), "Additional procedures 0FT44ZZ, 0UT90ZZ have no procedure date.");
    }
    try {
        list.GetLookUpProc(2)->X12Composite();
        FAIL() << "undated procedure rendered";
    } catch (const EX12Error &e) {
        EXPECT_EQ(e.Message(), "Additional procedure 0FT44ZZ has no procedure date.");
    }

    TAddlProcList many;
    for (int i = 0; i < 13; ++i) many.Add(Proc(1, "BBQ", "0DTJ4ZZ", EncodeDate(2025, 1, 14)));
    EXPECT_THROW(many.GetX12(), EX12Error);
}

TEST(TSecondaryDiagList, GetForAdmissionGivesIndependentCopiesAndNeverNull)
{
    TSecondaryDiagList list;
    list.Add(Diag(7, "ABF", "E119", "U"));
    list.Add(Diag(8, "ABF", "I10", "Y"));
    list.Add(Diag(7, "ABF", "R69", "N"));
    auto mine = list.GetForAdmission(7);
    ASSERT_EQ(mine->Count(), 2);
    EXPECT_EQ(mine->GetLookUpDiag(1)->Code(), "R69");
    EXPECT_EQ(mine->GetLookUpDiag(0)->POA(), "U");   // the letter is copied, not a yes or no
    list.Clear();
    EXPECT_EQ(mine->GetLookUpDiag(0)->Code(), "E119");
    EXPECT_EQ(list.GetForAdmission(7)->Count(), 0);
    EXPECT_THROW(mine->GetLookUpDiag(2), EArgumentOutOfRangeException);

    TAddlProcList procs;
    procs.Add(Proc(3, "BO", "47562", EncodeDate(2025, 1, 15)));
    EXPECT_EQ(procs.GetForAdmission(3)->GetLookUpProc(0)->Code(), "47562");
    EXPECT_EQ(procs.GetForAdmission(4)->Count(), 0);
}

TEST(THealthcareClaimList, ACopiedListOwnsCopiesOfItsItems)
{
    auto source = std::make_unique<THealthcareClaimList>();
    source->Add(std::make_unique<THealthcareClaim>(ClaimWithParties()));
    const THealthcareClaimList copy(*source);
    source.reset();
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_EQ(copy.GetHealthcareClaim(0)->AttendingLast(), "SMITH");
    EXPECT_THROW(copy.GetHealthcareClaim(1), EArgumentOutOfRangeException);

    TProviderDataObject provider;
    provider.Signature() = QByteArray("\x89PNG", 4);
    auto original = std::make_unique<TProviderDataObject>(provider);
    const TProviderDataObject kept(*original);
    original.reset();
    EXPECT_EQ(kept.Signature(), QByteArray("\x89PNG", 4));
}
