#include "Format.h"

#include <gtest/gtest.h>

struct TFloatCase { const char *Format; double Value; const char *Expected; };

TEST(FormatFloat, Patterns)
{
    const TFloatCase cases[] = {
        {"#0.00", 1234.5, "1234.50"},
        {"#.00", 0.5, ".50"},
        {"#.#", 0, ""},
        {"0.00", 0.5, "0.50"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", 12.3, "12.30"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"#,##0.00", 999.995, "1,000.00"},
        {"0.00", 1.005, "1.01"},       // rounds the decimal value, halves away from zero
        {"0.00", 2.675, "2.68"},
        {"0.00", -0.001, "0.00"},      // no minus sign on a value that rounds to zero
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"#", 0, ""},
        {"000", 7, "007"},
        {"00", 1234, "1234"},
        {"#.##", 1.5, "1.5"},
        {"0.0#", 1.5, "1.5"},
        {"0.0#", 1.567, "1.57"},
        {"#0.00;(#0.00)", -12.5, "(12.50)"},
        {"#0.00;(#0.00);Zero", 0, "Zero"},
        {"#0.00;;Zero", -0.001, "Zero"},
        {"$#,##0.00", 1500, "$1,500.00"},
        {"000-00-0000", 123456789, "123-45-6789"},
        {"0.00E+00", 12345, "1.23E+04"},
        {"0.00E-00", 0.00123, "1.23E-03"},
        {"\"Total: \"0.00", 3, "Total: 3.00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatFloat(c.Format, c.Value).toStdString(), c.Expected) << c.Format << " of " << c.Value;
}

TEST(FormatFloat, SeparatorsFollowSettings)
{
    TFormatSettings fs;
    fs.DecimalSeparator = ',';
    fs.ThousandSeparator = '.';
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, fs), "1.234,50");
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1,234.50");   // default is the invariant form
}

TEST(FormatCurr, ExactMoney)
{
    EXPECT_EQ(FormatCurr("#,##0.00", Currency::FromRaw(10050)), "1.01");   // 1.005 exactly -> away from zero
    EXPECT_EQ(FormatCurr("#,##0.00", Currency::FromRaw(-10050)), "-1.01");
    EXPECT_EQ(FormatCurr("0.0000", Currency::FromRaw(INT64_MAX)), "922337203685477.5807");
    EXPECT_EQ(FormatCurr("#0.00", Currency(0)), "0.00");
}

TEST(FloatToStr, GeneralForm)
{
    EXPECT_EQ(FloatToStr(12.5), "12.5");
    EXPECT_EQ(FloatToStr(0.1), "0.1");
    EXPECT_EQ(FloatToStr(-3), "-3");
    EXPECT_EQ(FloatToStr(0), "0");
    EXPECT_EQ(FloatToStr(1e20), "1E+20");
    EXPECT_EQ(FloatToStrF(2.5, 2), "2.50");
    EXPECT_EQ(FloatToStrF(-0.001, 2), "0.00");
}

TEST(StrToFloat, ParsesInvariantText)
{
    double v = 0;
    EXPECT_TRUE(TryStrToFloat(" 12.25 ", v));
    EXPECT_DOUBLE_EQ(v, 12.25);
    EXPECT_FALSE(TryStrToFloat("12,25", v));
    EXPECT_FALSE(TryStrToFloat("", v));
    EXPECT_FALSE(TryStrToFloat("1.2.3", v));
    EXPECT_DOUBLE_EQ(StrToFloatDef("x", -1), -1);
}

struct TDateCase { const char *Format; const char *Expected; };

TEST(FormatDateTime, Patterns)
{
    const TDateTime t = EncodeDateTime(2026, 12, 7, 14, 5, 9, 42);
    const TDateCase cases[] = {
        {"YYYY-MMM-DD hh:nn:ss.zzz", "2026-Dec-07 14:05:09.042"},
        {"DDMMYYYYhhnn", "071220261405"},
        {"mm/dd/yyyy", "12/07/2026"},
        {"m/d/yy", "12/7/26"},
        {"hh:mm", "14:05"},             // m after h is the minute
        {"h:nn am/pm", "2:05 pm"},
        {"h:nn AMPM", "2:05 PM"},
        {"h:nn a/p", "2:05 p"},
        {"dddd, mmmm d", "Monday, December 7"},
        {"ddd", "Mon"},
        {"yyyymmdd", "20261207"},
        {"'Date: 'yyyy", "Date: 2026"},
        {"ddddd", "12/7/2026"},
        {"c", "12/7/2026 2:05:09 PM"},
        {"z", "42"},
    };
    for (const auto &c : cases) EXPECT_EQ(FormatDateTime(c.Format, t).toStdString(), c.Expected) << c.Format;
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2026, 1, 2)), "1/2/2026");
    EXPECT_EQ(FormatDateTime("hh:nn am/pm", EncodeTime(0, 30, 0, 0)), "12:30 am");
}
