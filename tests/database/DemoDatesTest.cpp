#include "Demo.h"

#include "DbError.h"

#include <gtest/gtest.h>

TEST(TDemoDatesTest, DateWordsCountFromTheDayTheDemoIsMade)
{
    const QDate today(2024, 3, 31);
    const struct { const char *word, *expected; } cases[] = {
        {"{{DAY 0}}", "'2024-03-31 00:00:00.000'"},
        {"{{DAY -31 09:15}}", "'2024-02-29 09:15:00.000'"},
        {"{{ DAY +1 23:59 }}", "'2024-04-01 23:59:00.000'"},
        {"{{MONTH 0}}", "'2024-03-01 00:00:00.000'"},
        {"{{MONTH -3}}", "'2023-12-01 00:00:00.000'"},
        {"{{YEAR -40 02-29}}", "'1984-02-29 00:00:00.000'"},
        {"{{YEAR -1 02-29}}", "'2023-02-28 00:00:00.000'"},
    };
    for (const auto &c : cases) EXPECT_EQ(ExpandDemoDates(c.word, today), c.expected) << c.word;
    EXPECT_EQ(ExpandDemoDates("VALUES (1, {{DAY -2}}, 'x', {{DAY 3 07:30}})", today),
              "VALUES (1, '2024-03-29 00:00:00.000', 'x', '2024-04-03 07:30:00.000')");
    EXPECT_EQ(ExpandDemoDates("no words {{ here", today), "no words {{ here");
    EXPECT_THROW(ExpandDemoDates("{{DAY 1 25:00}}", today), EDatabaseError);
    EXPECT_THROW(ExpandDemoDates("{{YEAR 1 13-01}}", today), EDatabaseError);
}
