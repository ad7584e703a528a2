// The report print code: written by report scripts, read back from paper by the administration program.

#include "ReportPrintCode.h"

#include <gtest/gtest.h>

namespace {

QDateTime At(int y, int m, int d, int h, int n, int s = 0) { return QDateTime(QDate(y, m, d), QTime(h, n, s)); }

} // namespace

TEST(ReportPrintCode, DayMonthUserYearHourMinute)
{
    struct TCase { int User; QDateTime When; const char *Code; };
    const TCase cases[] = {
        {42, At(2024, 3, 5, 14, 7), "05030004220241407"},
        {7, At(2024, 12, 31, 23, 59, 59), "31120000720242359"},   // one digit padded; seconds dropped
        {12345, At(2025, 1, 1, 0, 0), "01011234520250000"},      // five digits used unchanged
        {1, At(2024, 2, 29, 9, 5), "29020000120240905"},         // 24-hour clock, leading zeros
        {1, At(2024, 2, 29, 14, 0), "29020000120241400"},
    };
    for (const TCase &c : cases) EXPECT_EQ(EncodeReportPrintCode(c.User, c.When), c.Code) << c.Code;
    // Either side of midnight the day (here month and year too) changes, not only hour and minute.
    EXPECT_EQ(EncodeReportPrintCode(3, At(2024, 12, 31, 23, 59)), "31120000320242359");
    EXPECT_EQ(EncodeReportPrintCode(3, At(2025, 1, 1, 0, 0)), "01010000320250000");
    // A user id above 99999 is not cut; the code is too long to read back.
    const QString wide = EncodeReportPrintCode(123456, At(2024, 3, 5, 14, 7));
    EXPECT_EQ(wide, "050312345620241407");
    TReportPrintCode parts;
    EXPECT_FALSE(DecodeReportPrintCode(wide, parts));
}

TEST(ReportPrintCode, ReadingBackTakesTheTrimmedCodeOfExactlySeventeenCharacters)
{
    TReportPrintCode parts;
    ASSERT_TRUE(DecodeReportPrintCode("  05030004220241407 ", parts));
    EXPECT_EQ(parts.Day, 5);
    EXPECT_EQ(parts.Month, 3);
    EXPECT_EQ(parts.UserID, 42);
    EXPECT_EQ(parts.Year, 2024);
    EXPECT_EQ(parts.Hour, 14);
    EXPECT_EQ(parts.Minute, 7);
    QDateTime printed;
    ASSERT_TRUE(parts.PrintedOn(printed));
    EXPECT_EQ(printed, At(2024, 3, 5, 14, 7));
    for (const char *wrong : {"0503000422024140", "050300042202414070", ""}) {
        TReportPrintCode untouched;
        untouched.UserID = 9;
        EXPECT_FALSE(DecodeReportPrintCode(wrong, untouched)) << wrong;
        EXPECT_EQ(untouched.UserID, 9);
    }
    // A part that is no number reads as 0; month 13 or hour 24 names no time.
    ASSERT_TRUE(DecodeReportPrintCode("05XX0000120241407", parts));
    EXPECT_EQ(parts.Month, 0);
    EXPECT_EQ(parts.UserID, 1);
    EXPECT_FALSE(parts.PrintedOn(printed));
    ASSERT_TRUE(DecodeReportPrintCode("05130000120241407", parts));
    EXPECT_FALSE(parts.PrintedOn(printed));
    ASSERT_TRUE(DecodeReportPrintCode("05030000120242407", parts));
    EXPECT_FALSE(parts.PrintedOn(printed));
}
