// GS1 labels as the scanners deliver them: parenthesised, raw with group separators, with a symbology
// identifier; what an item is looked up by, and what a label that does not read says.

#include "Gs1Label.h"

#include <gtest/gtest.h>

namespace {

const QDate Today(2026, 12, 19);
const QString GS(QChar(0x1D));

} // namespace

TEST(Gs1LabelTest, TheFormsOfOneLabelReadTheSame)
{
    const QString forms[] = {
        "(01)00812345014051(17)301231(10)LOT4711(21)SN0001",
        "0100812345014051173012311" "0LOT4711" + GS + "21SN0001",
        "]C10100812345014051" + GS + "17301231" "10LOT4711" + GS + "21SN0001",
        "]d2" + GS + "01008123450140511" "0LOT4711" + GS + "17301231" "21SN0001",
        "(01)00812345014051(10)LOT4711" + GS + "(17)301231(21)SN0001",
    };
    for (const QString &form : forms) {
        const TGs1Reading r = ReadGs1Label(form, Today);
        ASSERT_EQ(r.Kind, TGs1Reading::Read) << form.toStdString() << ": " << r.Error.toStdString();
        EXPECT_EQ(r.Label.Gtin, "00812345014051");
        EXPECT_EQ(r.Label.Lot, "LOT4711");
        EXPECT_EQ(r.Label.Expiry, QDate(2030, 12, 31));
        EXPECT_EQ(r.Label.Serial, "SN0001");
    }
}

TEST(Gs1LabelTest, ExpiryDatesFollowTheCenturyRuleAndDayZero)
{
    const std::pair<QString, QDate> cases[] = {
        {"260200", QDate(2026, 2, 28)},   // day 00: the month's last day
        {"280200", QDate(2028, 2, 29)},
        {"760101", QDate(2076, 1, 1)},    // up to 50 years ahead
        {"770101", QDate(1977, 1, 1)},    // beyond that: the last century
        {"990630", QDate(1999, 6, 30)},
    };
    for (const auto &[data, date] : cases)
        EXPECT_EQ(ReadGs1Label("(01)00812345014051(17)" + data, Today).Label.Expiry, date) << data.toStdString();
}

TEST(Gs1LabelTest, PlainBarcodesAreNoGs1AndBrokenLabelsSaySo)
{
    for (const QString plain : {"0812345014001", "9999999999999", "ABC-123", "", "01234"})
        EXPECT_EQ(ReadGs1Label(plain, Today).Kind, TGs1Reading::NotGs1) << plain.toStdString();
    // Digits that only start like a GTIN element, and do not read on, are a plain barcode too.
    EXPECT_EQ(ReadGs1Label("0100812345014051ZZ", Today).Kind, TGs1Reading::NotGs1);

    const std::pair<QString, QString> broken[] = {
        {"(01)00812345014051(89)X", "(89)"},                 // no such identifier
        {"]C10100812345014051" "89X", "\"89X\""},
        {"(01)0081234501405(10)L1", "(01)"},                 // a GTIN of 13 digits
        {"(01)00812345014051(17)261331", "(17)"},            // month 13
        {"(01)00812345014051(10)" + QString(21, 'L'), "(10)"},   // a lot longer than 20
        {"(10)", "(10)"},
    };
    for (const auto &[label, named] : broken) {
        const TGs1Reading r = ReadGs1Label(label, Today);
        EXPECT_EQ(r.Kind, TGs1Reading::Unreadable) << label.toStdString();
        EXPECT_TRUE(r.Error.contains(named)) << label.toStdString() << ": " << r.Error.toStdString();
    }
}

TEST(Gs1LabelTest, AGtin14IsLookedUpInTheLengthsItHolds)
{
    EXPECT_EQ(GtinLookupCodes("00812345014051"), (QStringList{"00812345014051", "0812345014051", "812345014051"}));
    EXPECT_EQ(GtinLookupCodes("10812345014058"), QStringList{"10812345014058"});
    EXPECT_EQ(GtinLookupCodes(""), QStringList{});
}
