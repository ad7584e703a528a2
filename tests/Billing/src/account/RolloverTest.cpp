// The aged balance arithmetic of the period rollover.

#include "TfmRollover.h"

#include <gtest/gtest.h>

namespace {

Currency C(double v) { return Currency::FromDouble(v); }

TAgedBalance Balance(std::initializer_list<std::pair<int, double>> buckets)
{
    TAgedBalance b;
    for (const auto &[age, amount] : buckets) b.At(age) = C(amount);
    return b;
}

} // namespace

TEST(TAgedBalanceTest, ShiftMovesEachBucketOneMonthOlderAndGathersTheOldest)
{
    const TAgedBalance b = Balance({{0, 1}, {30, 2}, {300, 3}, {330, 4}, {360, 5}}).ShiftedOneMonth();
    EXPECT_EQ(b.Buckets[0], Currency());
    EXPECT_EQ(b.Buckets[1], C(1));
    EXPECT_EQ(b.Buckets[2], C(2));
    EXPECT_EQ(b.Buckets[11], C(3));
    EXPECT_EQ(b.Buckets[12], C(9));
}

TEST(TAgedBalanceTest, CreditsClearTheirBucketAndSpillIntoYoungerOnes)
{
    const struct
    {
        const char *Name;
        TAgedBalance Before;
        double Amount;
        int Age;
        TAgedBalance After;
    } cases[] = {
        {"within the bucket", Balance({{60, 100}}), -40, 60, Balance({{60, 60}})},
        {"current may go negative", Balance({{0, 10}}), -25, 0, Balance({{0, -15}})},
        {"larger than its bucket", Balance({{90, 30}, {60, 10}, {0, 5}}), -50, 90, Balance({{0, -5}})},
        {"skips empty buckets down to current", Balance({{360, 20}, {30, 15}}), -40, 360, Balance({{0, -5}})},
        {"a negative bucket travels with the remainder", Balance({{60, -10}, {30, 50}}), -5, 60, Balance({{30, 35}})},
        {"a remainder below 0.009 is dropped", Balance({{30, 10}}), -10.005, 30, Balance({})},
        {"an age that is no bucket is current", Balance({{0, 10}}), -3, 45, Balance({{0, 7}})},
    };
    for (const auto &c : cases) {
        TAgedBalance b = c.Before;
        b.DecrementAgedBalance(C(c.Amount), c.Age);
        EXPECT_EQ(b.Buckets, c.After.Buckets) << c.Name;
    }
    TAgedBalance b;
    EXPECT_THROW(
        {
            try {
                b.DecrementAgedBalance(C(0.01), 30);
            } catch (const std::exception &e) {
                EXPECT_STREQ(e.what(), "Cannot decrement a negative balance");
                throw;
            }
        },
        std::exception);
}

TEST(TAgedBalanceTest, DocumentAgeCountsWholeMonthsBeforeThePeriod)
{
    const TDateTime start = EncodeDate(2024, 3, 1);
    const struct
    {
        TDateTime Date;
        int Age;
    } cases[] = {
        {EncodeDate(2024, 3, 31), 0},  {EncodeDate(2024, 5, 2), 0},   {EncodeDate(2024, 3, 1), 0},
        {EncodeDate(2024, 2, 29), 30}, {EncodeDate(2024, 2, 1), 30},  {EncodeDate(2024, 1, 31), 60},
        {EncodeDate(2023, 4, 1), 330}, {EncodeDate(2023, 3, 31), 360}, {0.0, 360},
    };
    for (const auto &c : cases) EXPECT_EQ(DocumentAge(c.Date, start), c.Age) << ToQDate(c.Date).toString().toStdString();
}
