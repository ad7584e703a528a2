#include "DateText.h"
#include "Format.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
const QLocale US(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);
const TDateTime Today = EncodeDate(2026, 12, 19);

std::string Iso(const std::optional<TDateTime> &ADay)
{
    return ADay ? ToQDate(*ADay).toString(Qt::ISODate).toStdString() : std::string("none");
}
std::string Clock(const std::optional<TDateTime> &ATime)
{
    return ATime ? ToQTime(*ATime).toString("HH:mm:ss").toStdString() : std::string("none");
}
} // namespace

TEST(DateText, ShowsAFourDigitYearInTheLocalesOrderAndReadsItBack)
{
    const TDateTime pregnancy = EncodeDate(2026, 11, 9);
    EXPECT_EQ(DateText(pregnancy, US), "11/9/2026");
    EXPECT_EQ(DateText(pregnancy, German), "09.11.2026");
    EXPECT_EQ(DateText(0.0, US), "");   // no date stored
    EXPECT_EQ(DatePattern(US, true), "MM/dd/yyyy");
    EXPECT_EQ(DatePattern(German, true), "dd.MM.yyyy");
    // Shown and read again, the day stays, also a century back and the first of the calendar's days.
    for (const TDateTime day : {pregnancy, EncodeDate(1926, 11, 9), EncodeDate(1900, 1, 1), EncodeDate(2099, 2, 28)})
        for (const QLocale &l : {US, German}) {
            TDateTime again = day;
            for (int i = 0; i < 3; ++i) again = ParseDateText(DateText(again, l), l, Today).value_or(-1);
            EXPECT_EQ(again, day) << DateText(day, l).toStdString();
        }
    // What screens and printouts make through the pattern formatter is the same text.
    QLocale::setDefault(German);
    EXPECT_EQ(FormatDateTime("ddddd", pregnancy, LocaleFormatSettings()), "09.11.2026");
    QLocale::setDefault(US);
    EXPECT_EQ(FormatDateTime("ddddd", pregnancy, LocaleFormatSettings()), "11/9/2026");
}

TEST(DateText, EveryLocalesPatternWidensItsYearAndPadsItsDayAndMonth)
{
    // What the three replacements of the runs make of every short pattern Qt knows, quoted text included.
    const auto widened = [](const QLocale &ALocale, bool APadded) {
        QString pattern = ALocale.dateFormat(QLocale::ShortFormat);
        pattern.replace(QRegularExpression("y+"), "yyyy");
        if (APadded) pattern.replace(QRegularExpression("d+"), "dd").replace(QRegularExpression("M+"), "MM");
        return pattern;
    };
    const QList<QLocale> locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    ASSERT_GT(locales.size(), 100);
    for (const QLocale &l : locales)
        for (const bool padded : {false, true})
            EXPECT_EQ(DatePattern(l, padded), widened(l, padded)) << l.name().toStdString() << " " << padded;
    EXPECT_EQ(DatePattern(US, false), "M/d/yyyy");
}

TEST(DateText, ReadsWhatPeopleType)
{
    struct
    {
        const char *Text;
        bool German;
        const char *Day;
    } cases[] = {
        {"11/9/2026", false, "2026-11-09"}, {"11/9/26", false, "2026-11-09"}, {"11-09-26", false, "2026-11-09"},
        {"110926", false, "2026-11-09"},    {"11092026", false, "2026-11-09"}, {"2026-11-09", false, "2026-11-09"},
        {" 1/2/1999 ", false, "1999-01-02"}, {"9.11.26", true, "2026-11-09"},  {"09.11.2026", true, "2026-11-09"},
        {"2026-11-09", true, "2026-11-09"},
        // Two-digit years: the nearest, at most 80 back and 20 ahead of 2026.
        {"1/1/46", false, "2046-01-01"}, {"1/1/47", false, "1947-01-01"}, {"1/1/00", false, "2000-01-01"},
        {"1/1/99", false, "1999-01-01"},
        // Not a date.
        {"", false, "none"}, {"11/9", false, "none"}, {"13/1/2026", false, "none"}, {"2/30/2026", false, "none"},
        {"11/9/202", false, "none"}, {"11/9/2", false, "none"}, {"abc", false, "none"}, {"13.1.2026", false, "none"},
        {"9.13.2026", true, "none"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Iso(ParseDateText(c.Text, c.German ? German : US, Today)), c.Day) << c.Text;
    EXPECT_EQ(ExpandTwoDigitYear(6, 2026), 2006);
    EXPECT_EQ(ExpandTwoDigitYear(46, 2026), 2046);
    EXPECT_EQ(ExpandTwoDigitYear(47, 2026), 1947);
    EXPECT_EQ(ExpandTwoDigitYear(10, 2095), 2110);
}

TEST(DateText, ReadsTimesAsCliniciansTypeThemInEveryLocale)
{
    struct
    {
        const char *Text;
        const char *Time;
    } cases[] = {
        {"0800", "08:00:00"}, {"800", "08:00:00"},   {"8:00", "08:00:00"},     {"8 am", "08:00:00"},
        {"8am", "08:00:00"},  {"8 AM", "08:00:00"},  {"8:30 p.m.", "20:30:00"}, {"12 am", "00:00:00"},
        {"12:15 pm", "12:15:00"}, {"20:15", "20:15:00"}, {"2015", "20:15:00"}, {"8", "08:00:00"},
        {"8.30", "08:30:00"}, {"08:00:00", "08:00:00"}, {"8:00:00 AM", "08:00:00"}, {"0:00", "00:00:00"},
        {"", "none"}, {"24:00", "none"}, {"8:75", "none"}, {"13 pm", "none"}, {"0 am", "none"},
        {"abc", "none"}, {"08000", "none"}, {"8:5", "none"},
    };
    for (const QLocale &l : {US, German})
        for (const auto &c : cases) EXPECT_EQ(Clock(ParseTimeText(c.Text, l)), c.Time) << c.Text;
    EXPECT_EQ(TimeText(EncodeTime(8, 5, 30, 0), US), "8:05 AM");
    EXPECT_EQ(TimeText(EncodeTime(8, 5, 30, 0), German), "08:05");
    for (const QLocale &l : {US, German})
        EXPECT_EQ(Clock(ParseTimeText(TimeText(EncodeTime(20, 15, 0, 0), l), l)), "20:15:00");
}
