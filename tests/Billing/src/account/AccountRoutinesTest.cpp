// The account dialogs' pure rules: display codes of service events and money typed by the user.

#include "AccountRoutines.h"
#include "TfmInvoiceHeaderDetail.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(ServiceDisplayCodeTest, CodeByLineItemTypeThenShortDescription)
{
    struct TCase
    {
        int Type;
        QString Code;
        QStringList Mods;
        QString Separator;
        QString Expected;
    };
    const TCase cases[] = {
        {0, " 99213 ", {"25", " ", "59", ""}, " -", "99213-25-59:Office visit"},   // blank modifiers skipped, all trimmed
        {0, "99213", {"", "", "", ""}, "-", "99213:Office visit"},
        {1, " A4550 ", {"25", "", "", ""}, "-", "A4550:Office visit"},           // items carry no modifiers
        {2, "00093726401", {}, "", "00093-7264-01:Office visit"},                 // NDC 5-4-2
        {2, "0009372", {}, "", "00093-72-:Office visit"},
        {7, "X1", {}, "", ":Office visit"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(ServiceDisplayCode(c.Type, c.Code, c.Mods, c.Separator, " Office visit "), c.Expected) << c.Type;
}

TEST(TryParseMoneyTest, TheUserNumberFormatExactToFourDecimals)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Currency c;
    EXPECT_TRUE(TryParseMoney(" 1,234.5 ", c));
    EXPECT_EQ(c, Currency::FromRaw(12345000));
    EXPECT_TRUE(TryParseMoney("-10.00", c));
    EXPECT_EQ(c, Currency(-10));
    EXPECT_TRUE(TryParseMoney("0.33335", c));   // halves to even at the fourth decimal
    EXPECT_EQ(c, Currency::FromRaw(3334));
    for (const char *bad : {"", "abc", "12a", "1e5", "--1"}) EXPECT_FALSE(TryParseMoney(bad, c)) << bad;

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(TryParseMoney("1.234,56", c));
    EXPECT_EQ(c, Currency::FromRaw(12345600));
    EXPECT_FALSE(TryParseMoney("1,2,3", c));
    QLocale::setDefault(before);
}
