// The reports' month and ageing arithmetic across month ends, leap days and year ends, and the shown form of codes.

#include "FamilyReports.h"
#include "ReportPeriods.h"

#include <gtest/gtest.h>

TEST(ReportPeriods, MonthBoundaries)
{
    struct TCase
    {
        int Year, Month;
        TDateTime Next, Previous, LastDay;
    };
    const TCase cases[] = {
        {2016, 2, EncodeDate(2016, 3, 1), EncodeDate(2016, 1, 1), EncodeDate(2016, 2, 29)},     // leap February
        {2015, 2, EncodeDate(2015, 3, 1), EncodeDate(2015, 1, 1), EncodeDate(2015, 2, 28)},
        {2000, 2, EncodeDate(2000, 3, 1), EncodeDate(2000, 1, 1), EncodeDate(2000, 2, 29)},     // century leap year
        {1900, 2, EncodeDate(1900, 3, 1), EncodeDate(1900, 1, 1), EncodeDate(1900, 2, 28)},     // century, not leap
        {2024, 12, EncodeDate(2025, 1, 1), EncodeDate(2024, 11, 1), EncodeDate(2024, 12, 31)},  // year end
        {2025, 1, EncodeDate(2025, 2, 1), EncodeDate(2024, 12, 1), EncodeDate(2025, 1, 31)},    // year start
        {2025, 4, EncodeDate(2025, 5, 1), EncodeDate(2025, 3, 1), EncodeDate(2025, 4, 30)},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Year << "-" << c.Month);
        const TDateTime start = MonthStart(c.Year, c.Month);
        EXPECT_EQ(start, EncodeDate(c.Year, c.Month, 1));
        EXPECT_EQ(NextMonthStart(start), c.Next);
        EXPECT_EQ(PreviousMonthStart(start), c.Previous);
        EXPECT_EQ(MonthLastDay(start), c.LastDay);
    }
}

TEST(ReportPeriods, ARangeEndsAtMidnightAfterItsLastDay)
{
    EXPECT_EQ(RangeEnd(EncodeDate(2016, 2, 28)), EncodeDate(2016, 2, 29));
    EXPECT_EQ(RangeEnd(EncodeDate(2016, 2, 29) + 0.75), EncodeDate(2016, 3, 1));   // the time of day does not count
    EXPECT_EQ(RangeEnd(EncodeDate(2024, 12, 31)), EncodeDate(2025, 1, 1));
}

TEST(ReportPeriods, AgeBuckets)
{
    const TDateTime statement = EncodeDate(2016, 2, 29);
    struct TCase
    {
        TDateTime First;
        int Bucket;
    };
    const TCase cases[] = {
        {EncodeDate(2016, 1, 30), 30},   // exactly 30 days, across the leap day
        {EncodeDate(2016, 1, 31), 0},    // 29 days
        {EncodeDate(2015, 12, 31), 60},  // 60 days, across the year end
        {EncodeDate(2015, 12, 1), 90},   // 90 days
        {EncodeDate(2015, 11, 1), 120},  // 120 days
        {EncodeDate(2014, 1, 1), 120},
        {EncodeDate(2016, 4, 14), 30},   // 45 days after: the later of the two counts from the earlier
        {statement, 0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(DaysBetween(statement, c.First));
        EXPECT_EQ(AgeBucketBetween(statement, c.First), c.Bucket);
    }
}

TEST(ReportPeriods, CodesAsTheReportsShowThem)
{
    EXPECT_EQ(CodeDisplayText(1, " 99213 ", {"25 ", "", " ", ""}, " -"), "99213-25");
    EXPECT_EQ(CodeDisplayText(1, "27447", {"RT", "", "LT", "59"}, "-"), "27447-RT-LT-59");
    EXPECT_EQ(CodeDisplayText(7, "00409488201", {}, ""), "00409-4882-01");
    EXPECT_EQ(CodeDisplayText(3, "0040948820", {}, ""), "00409-4882-0");   // a short code: as far as it reaches
    EXPECT_EQ(CodeDisplayText(6, " 00409488201 ", {"X"}, "-"), "00409488201");
    EXPECT_EQ(CodeDisplayText(5, "TRAY1", {}, ""), "TRAY1");
}
