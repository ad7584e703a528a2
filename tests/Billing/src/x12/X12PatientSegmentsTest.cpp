#include "TDTP.h"
#include "X12PatientSegments.h"

#include <gtest/gtest.h>

#define X12_SEPARATORS "*", "~", ":"

TEST(X12PatientSegments, SBR)
{
    TSBR sbr(X12_SEPARATORS);
    sbr.SetPayerSequenceNo("PS");
    sbr.SetRelationshipCode("18");
    sbr.SetReferenceIdentifier("GRP01");
    sbr.SetClaimFileIndicatorCode("CI");
    EXPECT_EQ(sbr.PayerSequenceNo(), "P");
    EXPECT_EQ(sbr.DataSegment(), "SBR*P*18*GRP01******CI~");
    TSBR back(X12_SEPARATORS);
    back.SetDataSegment(sbr.DataSegment());
    EXPECT_EQ(back.ClaimFileIndicatorCode(), "CI");
}

TEST(X12PatientSegments, PAT)
{
    TPAT pat(X12_SEPARATORS);
    EXPECT_EQ(pat.DataSegment(), "PAT~");
    EXPECT_FALSE(pat.ContainsData());
    EXPECT_EQ(pat.Weight(), -1);
    pat.SetRelationshipCode("19");
    EXPECT_EQ(pat.DataSegment(), "PAT*19~");
    pat.SetUnitMeasurementCode("01");
    pat.SetWeight(150);
    EXPECT_EQ(pat.DataSegment(), "PAT*19******01*150~");
    pat.SetWeight(-1);
    EXPECT_EQ(pat.DataSegment(), "PAT*19~");
    pat.SetPregnent(true);
    pat.SetDateOfDeath(EncodeDate(2024, 2, 29));
    EXPECT_EQ(pat.DataSegment(), "PAT*19****D8*20240229***Y~");

    TPAT back(X12_SEPARATORS);
    back.SetDataSegment(pat.DataSegment());
    EXPECT_TRUE(back.SegmentDecoded());
    EXPECT_TRUE(back.DateOfDeathSet());
    EXPECT_EQ(back.DateOfDeath(), EncodeDate(2024, 2, 29));
    EXPECT_TRUE(back.Pregnent());
    back.SetDataSegment("PAT*19********y~");
    EXPECT_FALSE(back.Pregnent());

    struct { const char *Text; const char *Error; } bad[] = {
        {"PAT*19****D8*20240230~", "Date Of Death Invalid"},
        {"PAT*19******01*ABC~", "Weight Invalid"},
        {"PAT*19******01*-5~", "Weight Invalid"},
    };
    for (const auto &b : bad) {
        TPAT p(X12_SEPARATORS);
        p.SetDataSegment(b.Text);
        EXPECT_FALSE(p.SegmentDecoded());
        EXPECT_EQ(p.DecodedError(), b.Error);
        EXPECT_EQ(p.DataSegment(), "PAT~");
    }
}

TEST(X12PatientSegments, DMG)
{
    TDMG dmg(X12_SEPARATORS);
    dmg.SetDateOfBirth(EncodeDate(1950, 1, 2));
    dmg.SetGender("f");
    EXPECT_EQ(dmg.DataSegment(), "DMG*D8*19500102*U~");
    dmg.SetGender("FEMALE");
    EXPECT_EQ(dmg.Gender(), "F");
    dmg.SetGender("");
    EXPECT_EQ(dmg.Gender(), "U");

    struct { const char *Text; bool Decoded; const char *Error; } cases[] = {
        {"DMG*D8*19500102*U~", true, ""},
        {"DMG*D8*19501302*M~", false, "Date Of Birth Invalid"},
        {"DMG*D8*19500102*X~", false, "Gender Invalid"},
    };
    for (const auto &c : cases) {
        TDMG d(X12_SEPARATORS);
        d.SetDataSegment(c.Text);
        EXPECT_EQ(d.SegmentDecoded(), c.Decoded) << c.Text;
        EXPECT_EQ(d.DecodedError(), c.Error) << c.Text;
    }
}

TEST(X12DateSegment, Setters)
{
    TDTP dtp(X12_SEPARATORS);
    dtp.SetDateQualifier("472");
    EXPECT_FALSE(dtp.ContainsData());
    dtp.SetDate(EncodeDate(2024, 3, 5));
    EXPECT_EQ(dtp.DataSegment(), "DTP*472*D8*20240305~");

    TDTP range(X12_SEPARATORS);
    range.SetDateQualifier("435");
    range.SetFormatQualifier("RD8");
    range.SetDate(EncodeDate(2024, 3, 1));
    EXPECT_EQ(range.DataSegment(), "DTP*435*RD8*20240301-18991230~");
    EXPECT_FALSE(range.DateRangeSet());
    range.SetDateTo(EncodeDate(2024, 3, 5));
    EXPECT_EQ(range.DataSegment(), "DTP*435*RD8*20240301-20240305~");
    EXPECT_TRUE(range.DateRangeSet());
    range.SetFormatQualifier("D8");   // DTP03 keeps its text, the flags go
    EXPECT_EQ(range.DataSegment(), "DTP*435*D8*20240301-20240305~");
    EXPECT_FALSE(range.DateSet());

    for (bool timeFirst : {true, false}) {
        TDTP dt(X12_SEPARATORS);
        dt.SetFormatQualifier("DT");
        if (timeFirst) dt.SetTime(EncodeTime(14, 7, 0, 0));
        dt.SetDate(EncodeDate(2024, 3, 5));
        if (!timeFirst) dt.SetTime(EncodeTime(14, 7, 0, 0));
        EXPECT_EQ(dt.DataSegment(), "DTP**DT*202403051407~");
        EXPECT_TRUE(dt.DateTimeSet());
    }

    TDTP tm(X12_SEPARATORS);
    tm.SetFormatQualifier("TM");
    tm.SetTime(EncodeTime(9, 5, 0, 0));
    tm.SetDate(EncodeDate(2024, 3, 5));
    EXPECT_EQ(tm.DataSegment(), "DTP**TM*0905~");
    EXPECT_TRUE(tm.TimeSet());
    EXPECT_FALSE(tm.DateSet());
    EXPECT_EQ(tm.Date(), EncodeDate(2024, 3, 5));

    TDTP initial("472", "RD8", X12_SEPARATORS, EncodeDateTime(2024, 3, 5, 8, 0, 0, 0));
    EXPECT_EQ(initial.DataSegment(), "DTP*472*RD8*20240305~");
    EXPECT_TRUE(initial.DateSet());
    TDTP cut("4721*", "D8", X12_SEPARATORS, EncodeDate(2024, 3, 5));
    EXPECT_EQ(cut.DataSegment(), "DTP*472*D8*20240305~");
}

TEST(X12DateSegment, Parse)
{
    struct { const char *Text; bool Decoded; TDateTime From; TDateTime To; } cases[] = {
        {"DTP*472*D8*20240305~", true, EncodeDate(2024, 3, 5), 0},
        {"DTP*472*D8*20241305~", false, 0, 0},
        {"DTP*472*RD8*20240301-20240305~", true, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 5)},
        {"DTP*472*RD8*20240301-20240231~", false, 0, 0},
        {"DTP*472*DT*202403051407~", true, EncodeDateTime(2024, 3, 5, 14, 7, 0, 0), 0},
        {"DTP*472*DT*202403052407~", false, 0, 0},
        {"DTP*472*TM*1230~", true, EncodeTime(12, 30, 0, 0), 0},
        {"DTP*472*TM*2430~", false, 0, 0},
    };
    for (const auto &c : cases) {
        TDTP d(X12_SEPARATORS);
        d.SetDataSegment(c.Text);
        EXPECT_EQ(d.SegmentDecoded(), c.Decoded) << c.Text;
        EXPECT_EQ(d.DateFrom() + d.Time(), c.From) << c.Text;
        if (c.To != 0) {
            EXPECT_EQ(d.DateTo(), c.To) << c.Text;
        }
    }
    TDTP keep(X12_SEPARATORS);
    keep.SetDateQualifier("435");
    keep.SetDate(EncodeDate(2024, 1, 1));
    keep.SetDataSegment("REF*472*D8*20240305~");
    EXPECT_EQ(keep.DecodedError(), "Invalid message Type");
    EXPECT_EQ(keep.DateQualifier(), "435");
    EXPECT_EQ(keep.Date(), EncodeDate(2024, 1, 1));
}
