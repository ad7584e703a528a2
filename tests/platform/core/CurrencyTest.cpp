#include "Currency.h"

#include <gtest/gtest.h>

TEST(Currency, ArithmeticIsExact)
{
    Currency sum;
    for (int i = 0; i < 10; ++i) sum += Currency::FromDouble(0.1);
    EXPECT_EQ(sum, Currency(1));
    EXPECT_EQ(Currency::FromDouble(19.99) * 3, Currency::FromDouble(59.97));
    EXPECT_EQ(Currency::FromDouble(10) * 0.15, Currency::FromDouble(1.5));
    EXPECT_EQ(-Currency(5) + Currency(2), Currency(-3));
}

TEST(Currency, ConversionFromDoubleRoundsHalfEven)
{
    EXPECT_EQ(Currency::FromDouble(0.00005).Raw(), 0);    // 0.5 ten-thousandths -> even 0
    EXPECT_EQ(Currency::FromDouble(0.00025).Raw(), 2);
    EXPECT_EQ(Currency::FromDouble(0.00035).Raw(), 4);
    EXPECT_EQ(Currency::FromDouble(-1.23456).Raw(), -12346);
}

TEST(Currency, Parse)
{
    struct C { const char *Text; bool Ok; int64_t Raw; };
    const C cases[] = {
        {"12.34", true, 123400}, {"-0.5", true, -5000},  {"1,234.56", true, 12345600}, {".5", true, 5000},
        {"1.00005", true, 10000}, {"1.00015", true, 10002}, {"1.000051", true, 10001},
        {"", false, 0},           {"abc", false, 0},        {"1.2.3", false, 0},
    };
    for (const auto &c : cases) {
        Currency v;
        EXPECT_EQ(Currency::TryParse(c.Text, v), c.Ok) << c.Text;
        if (c.Ok) {
            EXPECT_EQ(v.Raw(), c.Raw) << c.Text;
        }
    }
    EXPECT_EQ(CurrToStr(Currency::FromRaw(125000)), "12.5");
    EXPECT_EQ(CurrToStr(Currency(-3)), "-3");
}

TEST(Rounding, HalvesToEvenAndAwayFromZero)
{
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(3.5), 4);
    EXPECT_EQ(Round(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(150, 100), 200);
    EXPECT_EQ(RoundHalfEven(250, 100), 200);
    EXPECT_EQ(RoundHalfEven(-250, 100), -200);
    EXPECT_EQ(RoundHalfAway(250, 100), 300);
    EXPECT_EQ(RoundHalfAway(-250, 100), -300);
    EXPECT_EQ(RoundHalfAway(249, 100), 200);
    EXPECT_DOUBLE_EQ(RoundToDecimals(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(RoundToDecimals(2.665, 2), 2.66);
    EXPECT_DOUBLE_EQ(RoundHalfAwayToDecimals(2.665, 2), 2.67);
}
