// The exact arithmetic and texts the account entry dialogs share.

#include "AccountEntryRoutines.h"

#include <gtest/gtest.h>

TEST(AccountEntryRoutines, DocumentNumbersArePaddedToTwentyCharacters)
{
    EXPECT_EQ(PadDocumentNo(123), "00000000000000000123");
    EXPECT_EQ(PadDocumentNo(2147483647), "00000000002147483647");
}

TEST(AccountEntryRoutines, AllowedAmountTextReadsWithoutDollarsAndGrouping)
{
    const std::pair<const char *, int64_t> valid[] = {{"$120", 1200000}, {" $1,234.50 ", 12345000}, {"0.009", 90}, {"$ 5", 50000}};
    for (const auto &[text, raw] : valid) {
        Currency amount;
        EXPECT_TRUE(ParseAllowedAmount(text, amount)) << text;
        EXPECT_EQ(amount.Raw(), raw) << text;
    }
    Currency amount;
    for (const char *text : {"", "abc", "$", "12a"}) EXPECT_FALSE(ParseAllowedAmount(text, amount)) << text;
    EXPECT_TRUE(AllowedAmountGiven(Currency::FromRaw(90)));
    EXPECT_FALSE(AllowedAmountGiven(Currency::FromRaw(89)));
}

TEST(AccountEntryRoutines, TheAllowedPercentIsExactToHundredthsWithHalvesToEven)
{
    struct TCase
    {
        Currency Allowed, Total;
        int64_t Percent;   // ten-thousandths of a percent
    };
    const TCase cases[] = {
        {Currency(120), Currency(200), 600000},
        {Currency(1), Currency(3), 333300},
        {Currency(2), Currency(3), 666700},
        {Currency::FromRaw(1), Currency(2), 0},      // 0.005 % halves down to the even 0.00
        {Currency::FromRaw(3), Currency(2), 200},    // 0.015 % halves up to the even 0.02
        {Currency(50), Currency(-200), -250000},
        {Currency(99999), Currency(1), 99999000000},
    };
    for (const TCase &c : cases) {
        Currency percent;
        ASSERT_TRUE(AllowedPercent(c.Allowed, c.Total, percent));
        EXPECT_EQ(percent.Raw(), c.Percent) << c.Allowed.Raw() << "/" << c.Total.Raw();
    }
    Currency percent = Currency(7);
    EXPECT_FALSE(AllowedPercent(Currency(10), Currency(0), percent));
    EXPECT_FALSE(AllowedPercent(Currency(100000), Currency::FromRaw(100), percent));   // 10,000,000 %
    EXPECT_FALSE(AllowedPercent(Currency(900000000), Currency::FromRaw(1), percent));
    EXPECT_EQ(percent, Currency(7));
}
