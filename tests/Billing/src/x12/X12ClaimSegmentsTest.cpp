#include "X12ClaimSegments.h"
#include "X12CommonSegments.h"

#include <gtest/gtest.h>

#define X12_SEPARATORS "*", "~", ":"

TEST(X12ClaimSegments, CLM)
{
    TCLM clm(X12_SEPARATORS);
    clm.SetClaimSubmtIdentifier("12345");
    clm.SetMonetaryAmount(150);
    EXPECT_EQ(clm.DataSegment(), "CLM*12345*150.00~");   // no trailing separators, and the text parses back
    TCLM shortClaim(X12_SEPARATORS);
    shortClaim.SetDataSegment(clm.DataSegment());
    EXPECT_TRUE(shortClaim.SegmentDecoded()) << shortClaim.DecodedError().toStdString();
    EXPECT_EQ(shortClaim.DataSegment(), "CLM*12345*150.00~");
    clm.SetFacilityCode("11");
    clm.SetClaimFrequency("1");
    EXPECT_EQ(clm.DataSegment(), "CLM*12345*150.00***11::1~");

    struct { const char *Id; const char *Kept; } ids[] = {
        {"ABC12", ""}, {"-5", ""}, {"00042", "00042"}, {"99999999999", ""}, {"2147483647", "2147483647"},
    };
    for (const auto &i : ids) {
        clm.SetClaimSubmtIdentifier(i.Id);
        EXPECT_EQ(clm.ClaimSubmtIdentifier(), i.Kept) << i.Id;
    }
    clm.SetMonetaryAmount(0);
    clm.SetClaimSubmtIdentifier("1");
    EXPECT_EQ(clm.DataSegment(), "CLM*1*.00***11::1~");

    TCLM back(X12_SEPARATORS);
    back.SetDataSegment("CLM*1*.00***11::1~");
    EXPECT_TRUE(back.SegmentDecoded());
    EXPECT_EQ(back.FacilityCode(), "11");
    EXPECT_EQ(back.ClaimFrequency(), "1");
    back.SetDataSegment("CLM*1*X***11::1~");
    EXPECT_EQ(back.DecodedError(), "Monetary Amount Invalid");
    back.SetDataSegment("CLM*1*5***1:2:3:4~");
    EXPECT_FALSE(back.SegmentDecoded());
    EXPECT_EQ(back.DecodedError(), "To Many Sub Elements ");
}

TEST(X12ClaimSegments, CLMRelatedCauses)
{
    struct { const char *C1, *C2, *State; const char *Text; } cases[] = {
        {"EM", "", "", "CLM*1*5.00~"},
        {"EM", "AA", "", "CLM*1*5.00*********EM:AA~"},
        {"AA", "", "NY", "CLM*1*5.00*********AA:::NY~"},
    };
    for (const auto &c : cases) {
        TCLM clm(X12_SEPARATORS);
        clm.SetClaimSubmtIdentifier("1");
        clm.SetMonetaryAmount(5);
        clm.SetRelatedCausesCode01(c.C1);
        clm.SetRelatedCausesCode02(c.C2);
        clm.SetRelatedCausesStateCode(c.State);
        EXPECT_EQ(clm.DataSegment(), c.Text);
    }
    TCLM late(X12_SEPARATORS);
    late.SetEOBRequested("Y");
    late.SetDelayReasonCode("1");
    EXPECT_EQ(late.DataSegment(), "CLM" + QString(18, '*') + "Y**1~");
    late.SetDelayReasonCode("11");   // two characters: "11" is not "1"
    EXPECT_EQ(late.DataSegment(), "CLM" + QString(18, '*') + "Y**11~");
    late.SetClaimSubmtIdentifier("1");
    late.SetMonetaryAmount(5);
    TCLM lateBack(X12_SEPARATORS);
    lateBack.SetDataSegment(late.DataSegment());
    EXPECT_EQ(lateBack.DelayReasonCode(), "11");
}

TEST(X12ClaimSegments, CLMDelimiterChange)
{
    TCLM clm(X12_SEPARATORS);
    clm.SetFacilityCode("11");
    clm.SetClaimFrequency("1");
    clm.SetDelimiter(">");
    EXPECT_EQ(clm.DataSegment(), "CLM*****11>>1~");
    clm.SetClaimFrequency("7");
    EXPECT_EQ(clm.DataSegment(), "CLM*****11>>7~");
}

TEST(X12ClaimSegments, LX)
{
    TLX lx(X12_SEPARATORS);
    lx.SetLineNumber(-3);
    EXPECT_EQ(lx.DataSegment(), "LX*0~");
    lx.SetDataSegment("LX*0~");
    EXPECT_EQ(lx.DecodedError(), "Invalid Line Number");
    lx.SetDataSegment("LX*2~");
    EXPECT_EQ(lx.LineNumber(), 2);
}

TEST(X12ClaimSegments, SV1)
{
    TSV1 sv1(X12_SEPARATORS);
    sv1.SetServiceCodeQualifier("HC");
    sv1.SetServiceCode("99213");
    sv1.SetServiceCodeModifier1("25");
    sv1.SetMonetaryAmount(125);
    sv1.SetUnitMeasuremnentCode("UN");
    sv1.SetQuantity(1);
    sv1.SetDiagPointer1(1);
    sv1.SetDiagPointer2(7);
    EXPECT_EQ(sv1.DiagPointer2(), 0);
    EXPECT_EQ(sv1.DataSegment(), "SV1*HC:99213:25*125.00*UN*1***1~");
    sv1.SetServiceCodeModifier1("");
    sv1.SetDiagPointer3(3);
    sv1.SetDiagPointer2(2);
    sv1.SetQuantity(1.5);
    EXPECT_EQ(sv1.DataSegment(), "SV1*HC:99213*125.00*UN*1.5***1:2:3~");

    TSV1 back(X12_SEPARATORS);
    back.SetDataSegment(sv1.DataSegment());   // reads back although SV109 and later are empty
    EXPECT_TRUE(back.SegmentDecoded());
    EXPECT_EQ(back.DiagPointer3(), 3);
    EXPECT_EQ(back.Quantity(), 1.5);

    sv1.SetQuantity(0);
    EXPECT_EQ(sv1.DataSegment(), "SV1*HC:99213*125.00*UN****1:2:3~");
    back.SetDataSegment(sv1.DataSegment());
    EXPECT_EQ(back.DecodedError(), "Quantity Invalid");
    back.SetDataSegment("SV1*HC:99213*-1*UN*1~");
    EXPECT_EQ(back.DecodedError(), "Monetary Amount Invalid");

    sv1.SetQuantity(1);
    sv1.SetCopayWaiver(true);
    EXPECT_EQ(sv1.DataSegment(), "SV1*HC:99213*125.00*UN*1***1:2:3********0~");
    back.SetDataSegment(sv1.DataSegment());
    EXPECT_TRUE(back.CopayWaiver());
    sv1.SetCopayWaiver(false);
    EXPECT_EQ(sv1.DataSegment(), "SV1*HC:99213*125.00*UN*1***1:2:3~");
}

TEST(X12ClaimSegments, SV1DelimiterCollisionChangesNothing)
{
    TSV1 sv1(X12_SEPARATORS);
    sv1.SetServiceCodeQualifier("HC");
    sv1.SetServiceCode("99213");
    EXPECT_THROW(sv1.SetDelimiter("*"), EX12Error);
    EXPECT_EQ(sv1.ServiceCodeElement.Delimiter(), ":");
    EXPECT_EQ(sv1.DiagCodePointer.Delimiter(), ":");
    sv1.SetDelimiter(">");
    sv1.SetServiceCodeModifier1("59");
    EXPECT_EQ(sv1.DataSegment(), "SV1*HC>99213>59~");
}

TEST(X12ClaimSegments, SV2)
{
    TSV2 revenueOnly(X12_SEPARATORS);
    revenueOnly.SetRevenueCode("0120");
    EXPECT_EQ(revenueOnly.DataSegment(), "SV2*0120~");
    TSV2 sv2(X12_SEPARATORS);
    sv2.SetRevenueCode("0450");
    sv2.SetServiceCodeQualifier("HC");
    sv2.SetServiceCode("99284");
    sv2.SetMonetaryAmount(300);
    sv2.SetUnitMeasuremnentCode("UN");
    sv2.SetQuantity(2);
    struct { double Rate; const char *Text; } rates[] = {
        {0.0005, ""}, {0, ""}, {-1, ""}, {0.001, "*.00"}, {12.5, "*12.50"},
    };
    for (const auto &r : rates) {
        sv2.SetUnitRate(r.Rate);
        EXPECT_EQ(sv2.DataSegment(), QString("SV2*0450*HC:99284*300.00*UN*2") + r.Text + "~") << r.Rate;
    }
    sv2.SetNonCoveredAmount(20);
    TSV2 back(X12_SEPARATORS);
    back.SetDataSegment(sv2.DataSegment());
    EXPECT_TRUE(back.SegmentDecoded());
    EXPECT_EQ(back.UnitRate(), 12.5);
    EXPECT_EQ(back.NonCoveredAmount(), 20);
    EXPECT_EQ(back.ServiceCode(), "99284");
}

TEST(X12ClaimSegments, LINAndCL1)
{
    TLIN lin(X12_SEPARATORS);
    lin.SetDrugQualifier("N4");
    lin.SetDrugCode("12345678901");
    EXPECT_EQ(lin.DataSegment(), "LIN**N4*12345678901~");
    TLIN linBack(X12_SEPARATORS);
    linBack.SetDataSegment(lin.DataSegment());
    EXPECT_EQ(linBack.DrugQualifier(), "N4");
    EXPECT_EQ(linBack.DrugCode(), "12345678901");

    TCL1 cl1(X12_SEPARATORS);
    cl1.SetDataSegment("CL1*1*7*01~");
    EXPECT_EQ(cl1.AdmissionType(), "1");
    EXPECT_EQ(cl1.AdmissionSource(), "7");
    EXPECT_EQ(cl1.PatientStatus(), "01");
    TCL1 typeOnly(X12_SEPARATORS);
    typeOnly.SetDataSegment("CL1*1~");   // what a claim code with only its admission type renders
    EXPECT_TRUE(typeOnly.SegmentDecoded()) << typeOnly.DecodedError().toStdString();
    EXPECT_EQ(typeOnly.AdmissionType(), "1");
    EXPECT_EQ(typeOnly.PatientStatus(), "");
    EXPECT_EQ(typeOnly.DataSegment(), "CL1*1~");
    cl1.SetDataSegment("CL1*1*7");
    EXPECT_EQ(cl1.DecodedError(), "Incorrectly Formatted ");
    EXPECT_EQ(cl1.DataSegment(), "CL1~");
}

// Segments with composites of their own: the three separators set at once come out as set one after the other.
TEST(X12ClaimSegments, SeparatorsSetAtOnceReachTheComposites)
{
    const auto both = [](auto &once, auto &inTurn, const char *text) {
        once.SetDataSegment(text);
        inTurn.SetDataSegment(text);
        once.SetSeparators("|", "^", "\\");
        inTurn.SetElementSeparator("|");
        inTurn.SetSegmentTerminator("^");
        inTurn.SetDelimiter("\\");
        EXPECT_EQ(once.DataSegment(), inTurn.DataSegment()) << text;
        EXPECT_NE(once.DataSegment(), QString(text)) << text;
    };
    THI hi(X12_SEPARATORS), hiInTurn(X12_SEPARATORS);
    both(hi, hiInTurn, "HI*BK:4019*BF:25000:::: x*BF:|^~");
    TSV1 sv1(X12_SEPARATORS), sv1InTurn(X12_SEPARATORS);
    both(sv1, sv1InTurn, "SV1*HC:99213:25*75*UN*1***1:2~");
    TCLM clm(X12_SEPARATORS), clmInTurn(X12_SEPARATORS);
    both(clm, clmInTurn, "CLM*A1*100***11:B:1*Y*A*Y*Y*P*AA:OA~");
}

// The procedure composite and the pointers set in one call come out as their setters one after the other leave them.
TEST(X12ClaimSegments, ServiceCodeAndPointersSetAtOnceAsOneByOne)
{
    struct TCase
    {
        QString Qualifier, Code;
        std::array<QString, 4> Modifiers;
        std::array<int, 4> Pointers;
    };
    const TCase cases[] = {{"HC", "99213", {"25", "", "", ""}, {1, 0, 0, 0}},
                           {" HC ", "9*92~13", {"2:5", "", "LTX", " 59"}, {2, 5, -1, 4}},
                           {"", "", {"", "", "", ""}, {0, 0, 0, 0}},
                           {"WK", "A0425", {"RH", "GY", "GZ", "QW"}, {4, 3, 2, 1}}};
    for (const TCase &c : cases) {
        TSV1 once(X12_SEPARATORS), oneByOne(X12_SEPARATORS);
        once.SetServiceCodeParts(c.Qualifier, c.Code, c.Modifiers);
        once.SetDiagPointers(c.Pointers);
        oneByOne.SetServiceCodeQualifier(c.Qualifier);
        oneByOne.SetServiceCode(c.Code);
        for (int m = 0; m < 4; ++m) oneByOne.SetServiceCodeModifier(m + 1, c.Modifiers[m]);
        for (int p = 0; p < 4; ++p) oneByOne.SetDiagPointer(p + 1, c.Pointers[p]);
        EXPECT_EQ(once.DataSegment(), oneByOne.DataSegment()) << c.Code.toStdString();
        EXPECT_EQ(once.ServiceCodeModifier4(), oneByOne.ServiceCodeModifier4());
        EXPECT_EQ(once.DiagPointer2(), oneByOne.DiagPointer2());
    }
    TSV2 sv2(X12_SEPARATORS), sv2OneByOne(X12_SEPARATORS);
    sv2.SetServiceCodeParts("HC", "0450", {"25", "", "", ""});
    sv2OneByOne.SetServiceCodeQualifier("HC");
    sv2OneByOne.SetServiceCode("0450");
    sv2OneByOne.SetServiceCodeModifier(1, "25");
    EXPECT_EQ(sv2.DataSegment(), sv2OneByOne.DataSegment());
}
