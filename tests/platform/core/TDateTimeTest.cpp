#include "TDateTime.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(TDateTime, DayCountFromEpoch)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(2000, 1, 1), 36526.0);
    EXPECT_EQ(EncodeDate(1899, 12, 29), -1.0);
    EXPECT_DOUBLE_EQ(EncodeDateTime(2000, 1, 1, 12, 0, 0, 0), 36526.5);
    // before the epoch the fraction is still the time of day
    EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
    int y, m, d, h, n, s, z;
    DecodeDateTime(-1.25, y, m, d, h, n, s, z);
    EXPECT_EQ((std::vector<int>{y, m, d, h, n, s, z}), (std::vector<int>{1899, 12, 29, 6, 0, 0, 0}));
    EXPECT_THROW(EncodeDate(2026, 2, 29), std::invalid_argument);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), std::invalid_argument);
}

TEST(TDateTime, DecodeRoundsToTheMillisecond)
{
    const TDateTime t = EncodeDateTime(2026, 3, 1, 23, 59, 59, 999);
    int h, n, s, z;
    DecodeTime(t, h, n, s, z);
    EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + z, 23 * 10000000 + 59 * 100000 + 59 * 1000 + 999);
    EXPECT_EQ(DateOf(t), EncodeDate(2026, 3, 1));
    EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 17)), 5);   // Thursday
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7);   // Saturday
}

TEST(TDateTime, IncMonthClampsToMonthEnd)
{
    EXPECT_EQ(IncMonth(EncodeDate(2026, 1, 31), 1), EncodeDate(2026, 2, 28));
    EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 31), 1), EncodeDate(2024, 2, 29));
    EXPECT_EQ(IncMonth(EncodeDate(2026, 3, 31), -1), EncodeDate(2026, 2, 28));
    EXPECT_EQ(IncMonth(EncodeDate(2026, 12, 15), 1), EncodeDate(2027, 1, 15));
    EXPECT_EQ(IncMonth(EncodeDate(2026, 1, 15), -13), EncodeDate(2024, 12, 15));
    EXPECT_DOUBLE_EQ(IncMonth(EncodeDateTime(2026, 1, 31, 6, 0, 0, 0), 1), EncodeDateTime(2026, 2, 28, 6, 0, 0, 0));
}

TEST(TDateTime, DayArithmeticAcrossTheEpoch)
{
    EXPECT_DOUBLE_EQ(IncDay(EncodeDateTime(1899, 12, 30, 6, 0, 0, 0), -1), -1.25);
    EXPECT_DOUBLE_EQ(IncDay(-1.25, 1), 0.25);
    EXPECT_EQ(DaysBetween(EncodeDate(2026, 1, 1), EncodeDateTime(2026, 1, 3, 12, 0, 0, 0)), 2);
}

TEST(TDateTime, QtBridges)
{
    const TDateTime t = EncodeDateTime(2026, 12, 17, 8, 30, 15, 250);
    EXPECT_EQ(ToQDateTime(t), QDateTime(QDate(2026, 12, 17), QTime(8, 30, 15, 250)));
    EXPECT_DOUBLE_EQ(FromQDateTime(ToQDateTime(t)), t);
    EXPECT_EQ(FromQDate(QDate()), 0.0);
}

TEST(TDateTime, DateAndTimeAtOnceAreTheTwoBridgesValues)
{
    // Before and after the epoch, a fraction that rounds up to the next day, the last millisecond of a day.
    for (const TDateTime t : {0.0, 46083.3125, -1.25, -0.5, 46083.0 + 86399999.6 / 86400000.0, -2.0 - 86399999.6 / 86400000.0,
                              EncodeDateTime(2026, 3, 1, 23, 59, 59, 999), EncodeDateTime(1850, 7, 4, 13, 5, 0, 1)}) {
        SCOPED_TRACE(t);
        QDate date;
        QTime time;
        ToQDateAndTime(t, date, time);
        EXPECT_EQ(date, ToQDate(t));
        EXPECT_EQ(time, ToQTime(t));
    }
}
