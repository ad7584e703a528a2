/*
 * Checks how segments and composites are written, parsed and cleaned, along with the x12 number
 * and date helpers they draw on. Two small subclasses expose the element arrays, so a test can
 * store raw text, render it, parse it back and look at single elements. Most tests run a table of
 * inputs through one loop, while the number and date tests compare the fast x12 helpers with the
 * general formatters, whose text and values they must match. Separators are state held by each
 * segment: changing one rewrites the stored elements, so the order of setter calls matters.
 */
#include "TX12DataSegment.h"

#include "Format.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// A bare segment with chosen limits, so the base rules can be seen without a subclass's own rules.
class TTestSegment : public TX12DataSegment
{
public:
    // The limits count the id as element 0: with min 3 and max 3, "REF" has the id and two
    // required elements, and four pieces are too many.
    TTestSegment(const QString &id, int min, int max, const QString &sep = "*", const QString &term = "~",
                 const QString &delim = ":")
        : TX12DataSegment(sep, term, delim)
    {
        InitSegment(id, min, max);
    }
    // Stores the text as given, with no trimming and no removal of separators, so a test can plant
    // characters that a later render or separator change has to deal with. The caller keeps k
    // within the segment's limits.
    void Set(int k, const QString &v) { FElements[k] = v; }
    QString Get(int k) const { return FElements[k]; }
    QString Clean(const QString &v, int n) const { return CleanElement(v, n); }
    void SetComposite(int k, const TX12CompoundElement &c) { SetCompositeElement(k, c); }
};

class TTestComposite : public TX12CompoundElement
{
public:
    TTestComposite(int min, int max, const QString &delim = ":") : TX12CompoundElement(delim)
    {
        // Components are numbered from 0 here, with no id in front, so a maximum of 4 means
        // indexes 0 to 3.
        InitComposite(min, max, 0);
    }
    void Set(int k, const QString &v) { FSubElements[k] = v; }
    QString Get(int k) const { return FSubElements[k]; }
};

} // namespace

TEST(TX12DataSegment, RendersWithoutTrailingEmptyElements)
{
    // Empty elements between filled ones keep their separators, because position gives an element
    // its meaning: "NAME", four empty elements and "XX" give five stars in a row. Only the run of
    // empties at the end is dropped.
    struct { QStringList Elements; const char *Text; } cases[] = {
        {{}, "NM1~"},
        {{"IL", "1", "DOE", "JOHN"}, "NM1*IL*1*DOE*JOHN~"},
        {{"85", "2", "NAME", "", "", "", "", "XX", "123"}, "NM1*85*2*NAME*****XX*123~"},
        {{"85", "2", "NAME", "", "", "", "", "", ""}, "NM1*85*2*NAME~"},
    };
    for (const auto &c : cases) {
        TTestSegment s("NM1", 3, 10);
        for (int k = 0; k < c.Elements.size(); ++k) s.Set(k + 1, c.Elements[k]);
        EXPECT_EQ(s.DataSegment(), c.Text);
        // The id alone does not count as data, so the row without elements must report none
        // although it still renders "NM1~".
        EXPECT_EQ(s.ContainsData(), !c.Elements.isEmpty());
    }
}

TEST(TX12DataSegment, TrailingEmptyElementsAreLeftOutAndParseBackAsEmpty)
{
    struct { int Min; QStringList Elements; const char *Text; } cases[] = {
        {3, {"ADD", ""}, "NTE*ADD~"},                  // a required last element that is empty goes too
        {4, {"1", "", "20", ""}, "HL*1**20~"},
        {4, {"1", "", "", ""}, "HL*1~"},
        {3, {}, "PAT~"},                               // the bare segment
    };
    for (const auto &c : cases) {
        // The id is cut from the expected text itself. "PAT~" has no star, so its first section
        // still holds the terminator, which has to be removed.
        const QString id = QString(c.Text).section('*', 0, 0).remove('~');
        TTestSegment s(id, c.Min, 5);
        for (int k = 0; k < c.Elements.size(); ++k) s.Set(k + 1, c.Elements[k]);
        EXPECT_EQ(s.DataSegment(), c.Text);
        // A fresh segment takes the parse, so nothing left from the first one can hide an element
        // the text failed to supply.
        TTestSegment back(id, c.Min, 5);
        back.SetDataSegment(s.DataSegment());
        EXPECT_TRUE(back.SegmentDecoded()) << c.Text << ": " << back.DecodedError().toStdString();
        EXPECT_EQ(back.DataSegment(), c.Text);
    }
}

TEST(TX12DataSegment, BlankSeparatorKeepsTrailingElements)
{
    // The trailing separator stays when the separator is a blank: three elements, the last one
    // empty, give "REF", blank, "EI", blank and then the terminator.
    TTestSegment blankSep("REF", 3, 3, " ");
    blankSep.Set(1, "EI");
    EXPECT_EQ(blankSep.DataSegment(), "REF EI ~");
    // A blank component delimiter has the same effect, even though the element separator is still
    // a star.
    TTestSegment blankDelim("REF", 3, 3, "*", "~", " ");
    blankDelim.Set(1, "EI");
    EXPECT_EQ(blankDelim.DataSegment(), "REF*EI*~");
}

TEST(TX12DataSegment, ParseMessages)
{
    // The maximum is three with the id, so "REF*EI*A*B~" has one piece too many. A text without
    // its terminator, one with another id and one with a second segment behind the first each give
    // their own message. The texts are compared exactly, trailing blanks included.
    struct { const char *Text; bool Decoded; const char *Error; } cases[] = {
        {"REF*EI*ABC~", true, ""},
        {"REF*EI~", true, ""},                      // the missing required element is empty
        {"REF*EI*A*B~", false, "To Many Elements "},
        {"REF*EI*A", false, "Incorrectly Formatted "},
        {"NM1*EI*A~", false, "Invalid message Type"},
        {"REF*EI*A~REF*EI*B~", false, "Element Array Size exceeded"},
    };
    for (const auto &c : cases) {
        TTestSegment s("REF", 3, 3);
        s.SetDataSegment(c.Text);
        EXPECT_EQ(s.SegmentDecoded(), c.Decoded) << c.Text;
        EXPECT_EQ(s.DecodedError(), c.Error) << c.Text;
    }
    TTestSegment pat("PAT", 1, 10);
    // With a minimum of 1 the id is the only required element, so a bare segment parses without
    // error.
    pat.SetDataSegment("PAT~");
    EXPECT_TRUE(pat.SegmentDecoded()) << pat.DecodedError().toStdString();

    // The elements read, with one-character separators and with longer ones.
    struct { const char *Sep; const char *Term; const char *Text; const char *E1; const char *E2; } split[] = {
        {"*", "~", "REF*EI*ABC~\r\n", "EI", "ABC"},
        {"*", "~", "REF**~", "", ""},
        {"*", "~", "REF*EI*A:B~", "EI", "A:B"},
        {"*|", "~~", "REF*|EI*|ABC~~", "EI", "ABC"},
    };
    for (const auto &c : split) {
        // Line ends after the terminator are accepted, and the component delimiter is not split
        // here: "A:B" stays one element. Separators of two characters are matched as a whole.
        TTestSegment s("REF", 3, 3, c.Sep, c.Term);
        s.SetDataSegment(c.Text);
        EXPECT_TRUE(s.SegmentDecoded()) << c.Text << ": " << s.DecodedError().toStdString();
        EXPECT_EQ(s.Get(1), c.E1) << c.Text;
        EXPECT_EQ(s.Get(2), c.E2) << c.Text;
    }

    // Short element texts read are shared; a change to one read value changes no other.
    TTestSegment first("REF", 3, 3), second("REF", 3, 3);
    first.SetDataSegment("REF*EI*A~");
    second.SetDataSegment("REF*EI*A~");
    // This copy may share its characters with both segments, so the writes below must give it
    // storage of its own first: "EI" becomes "EIX", then "ZIX", while both segments still read
    // "EI".
    QString qualifier = first.Get(1);
    qualifier += "X";
    qualifier[0] = 'Z';
    EXPECT_EQ(qualifier, "ZIX");
    EXPECT_EQ(first.Get(1), "EI");
    EXPECT_EQ(second.Get(1), "EI");
    // The unit after the one-character text "A" must be the null that utf16() promises its
    // readers.
    EXPECT_EQ(second.Get(2).utf16()[1], 0);
}

TEST(TX12DataSegment, ElementsAreReadAlikeAtEveryLengthAndCount)
{
    // Element ends on either side of every eight characters, with and without text after the terminator.
    for (int a = 0; a < 20; ++a) {
        for (int b = 0; b < 20; ++b) {
            // The lengths run from 0 to 19 each, which puts the second separator at index 4 + a
            // and the terminator at 5 + a + b, so at 5 to 43. An element lost or cut at a block
            // edge would show up at one of these positions.
            const QString e1(a, 'A'), e2(b, 'B'), text = "REF*" + e1 + "*" + e2 + "~";
            for (const QString &given : {text, text + "\r\n"}) {
                TTestSegment s("REF", 3, 3);
                s.SetDataSegment(given);
                ASSERT_TRUE(s.SegmentDecoded()) << given.toStdString();
                EXPECT_EQ(s.Get(1), e1);
                EXPECT_EQ(s.Get(2), e2);
            }
            TTestSegment after("REF", 3, 3);
            // Unlike a line end, text that follows the terminator makes the parse fail, wherever
            // the terminator falls.
            after.SetDataSegment(text + "*C");
            EXPECT_FALSE(after.SegmentDecoded()) << text.toStdString();
            EXPECT_EQ(after.DecodedError(), "Element Array Size exceeded");
        }
    }
    // More elements than one scan keeps, and an id read longer than the segment's.
    QString many = "LQ";
    // The id and 39 elements make exactly 40 pieces, the maximum given below, so the last element
    // is read at the very limit.
    for (int k = 1; k <= 39; ++k) many += "*" + QString::number(k);
    TTestSegment wide("LQ", 1, 40);
    wide.SetDataSegment(many + "~");
    ASSERT_TRUE(wide.SegmentDecoded()) << wide.DecodedError().toStdString();
    EXPECT_EQ(wide.Get(39), "39");
    TTestSegment longer("REF", 3, 3);
    // The id is matched by its beginning: "REFX" passes for "REF", and element 0 then holds the
    // longer text as read. Leading blanks, tried further down, are not skipped and so make the id
    // wrong.
    longer.SetDataSegment("REFX*EI~");
    EXPECT_TRUE(longer.SegmentDecoded());
    EXPECT_EQ(longer.Get(0), "REFX");
    TTestSegment blanks("REF", 3, 3);
    blanks.SetDataSegment("  REF*EI~");
    EXPECT_EQ(blanks.DecodedError(), "Invalid message Type");
}

TEST(TX12DataSegment, ParseFillsElementsAndKeepsOthers)
{
    // Elements 1 and 2 are required and element 3 is optional, which decides what happens to each
    // when a text stops early.
    TTestSegment s("REF", 3, 4);
    s.Set(3, "OLD");
    s.SetDataSegment("REF*EI*ABC~\r\n");
    ASSERT_TRUE(s.SegmentDecoded());
    EXPECT_EQ(s.Get(1), "EI");
    EXPECT_EQ(s.Get(2), "ABC");
    EXPECT_EQ(s.Get(3), "OLD");   // a parse does not clear optional elements it does not find
    s.Set(2, "ABC");
    s.SetDataSegment("REF*XX~");
    ASSERT_TRUE(s.SegmentDecoded());
    EXPECT_EQ(s.Get(1), "XX");
    EXPECT_EQ(s.Get(2), "");      // a required one the text stopped before is empty
    EXPECT_EQ(s.Get(3), "OLD");
    // Five pieces exceed the maximum of four. The count has to be checked before anything is
    // stored, or element 1 would already read "YY".
    s.SetDataSegment("REF*YY*A*B*C~");
    EXPECT_FALSE(s.SegmentDecoded());
    EXPECT_EQ(s.Get(1), "XX");    // a failed parse leaves the elements alone
}

TEST(TX12DataSegment, ReadElementsOutliveTheSegmentAndItsTextAndAreWrittenApart)
{
    // The characters a text's 16-bit form gives up to the first null, as a C reader sees them.
    const auto UpToNull = [](const QString &t) {
        // Without a length, fromUtf16 reads up to the first null, so an element whose characters
        // ran straight on into the next one would come back too long.
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(t.utf16()));
    };
    // Declared outside the block so that they are still in use after the segment and its source
    // text are gone.
    QString id, last, first, code, empty;
    {
        QString text = "NM1*IL*1*DOE*JOHNATHAN*Q***MI*M12345~";
        TTestSegment s("NM1", 3, 10);
        s.SetDataSegment(text);
        ASSERT_TRUE(s.SegmentDecoded());
        id = s.Get(0), last = s.Get(3), first = s.Get(4), code = s.Get(9), empty = s.Get(6);
        // Overwrites the source, so an element that still pointed at those characters would now
        // show x's.
        text.fill('x');
    }
    EXPECT_EQ(id, "NM1");
    EXPECT_EQ(last, "DOE");
    EXPECT_EQ(first, "JOHNATHAN");
    EXPECT_EQ(code, "M12345");
    EXPECT_TRUE(empty.isEmpty() && !empty.isNull());
    // Each ends in the null that a text's characters end with.
    for (const QString *t : {&last, &first, &code}) EXPECT_EQ(UpToNull(*t), *t);
    // A write to one changes none of the others, whichever is written first and however long it grows.
    last.data()[0] = 'R';
    // Growing and then changing the first character covers two kinds of write: one past the old
    // end, where a neighbour's text could lie, and one inside the text.
    first.append(u"X");
    first[0] = 'Z';
    // Shortening first leaves "M1234", and the 40 characters added then need far more room than
    // the element had, so the text must move without taking a neighbour along.
    code.chop(1);
    code.append(QString(40, 'Y'));
    EXPECT_EQ(last, "ROE");
    EXPECT_EQ(first, "ZOHNATHANX");
    EXPECT_EQ(code, "M1234" + QString(40, 'Y'));
    for (const QString *t : {&last, &first, &code}) EXPECT_EQ(UpToNull(*t), *t);

    // A composite's components read alike, trailing blanks cut.
    QString qualifier, value, format;
    {
        TTestComposite c(2, 5);
        // Blanks are cut from the end of each component, not just from the end of the whole: "I10
        // " reads as "I10", and the last piece, nothing but blanks, reads as empty.
        c.SetCompundElement("ABK:I10  :RD8:  ");
        ASSERT_TRUE(c.Decoded());
        qualifier = c.Get(0), value = c.Get(1), format = c.Get(2);
        EXPECT_TRUE(c.Get(3).isEmpty());
    }
    EXPECT_EQ(qualifier, "ABK");
    EXPECT_EQ(value, "I10");
    EXPECT_EQ(format, "RD8");
    for (const QString *t : {&qualifier, &value, &format}) EXPECT_EQ(UpToNull(*t), *t);
    value.append(u"9");
    EXPECT_EQ(qualifier + value + format, "ABKI109RD8");
}

TEST(TX12DataSegment, CleanElement)
{
    TTestSegment s("REF", 3, 3);
    // The order is trim, remove separators, then cut to the maximum: "O*NEIL" loses its star
    // before its length counts. The control character 0x01 goes with the blanks. Its literal is
    // split in two because "\x01AB" would be read as a single hex escape.
    struct { const char *Value; int Max; const char *Clean; } cases[] = {
        {"  ABC  ", 10, "ABC"},
        {"\t\x01" "AB\r\n", 10, "AB"},
        {"O*NEIL", 35, "ONEIL"},
        {"12~3:4", 10, "1234"},
        {"ABCD", 3, "ABC"},
        {"A *", 5, "A "},   // no second trim: the removal exposes the blank
        {"ABC", 0, ""},
    };
    for (const auto &c : cases) EXPECT_EQ(s.Clean(c.Value, c.Max), c.Clean) << c.Value;
}

TEST(TX12DataSegment, IsValidDateTime)
{
    // An empty date with a time falls on day zero, 30 December 1899, and only the time shows. Six
    // digits are read as a short year, so "240101" is 2024, and "00240101" gives the same day. A
    // time needs four digits from 0000 to 2359. Rows that must fail leave the numbers at 0.
    struct { const char *Date; const char *Time; bool Valid; int Y = 0, M = 0, D = 0, H = 0, N = 0; } cases[] = {
        {"20240229", "", true, 2024, 2, 29, 0, 0},
        {"20230229", "", false},
        {"20230228", "", true, 2023, 2, 28, 0, 0},
        {"20231031", "", true, 2023, 10, 31, 0, 0},
        {"20231231", "", true, 2023, 12, 31, 0, 0},
        {"20231131", "", false},
        {"20240305", "1230", true, 2024, 3, 5, 12, 30},
        {"20240305", "2400", false},
        {"20240305", "1260", false},
        {"20240305", "12", false},
        {"20240305", "-130", false},
        {"", "0930", true, 1899, 12, 30, 9, 30},
        {"240101", "", true, 2024, 1, 1, 0, 0},
        {"980101", "", true, 2098, 1, 1, 0, 0},
        {"990101", "", true, 99, 1, 1, 0, 0},
        {"00240101", "", true, 2024, 1, 1, 0, 0},
        {"000000", "", false},
        {"", "", false},
        {"2024030", "", false},
        {"2024AB05", "", false},
        {"30000101", "", false},
        {"20241301", "", false},
        {" 20240305 ", "", true, 2024, 3, 5, 0, 0},
    };
    for (const auto &c : cases) {
        // Starts at a value no row expects, so a failed call is seen to set the result to 0 and
        // not just to leave it alone.
        TDateTime dt = 99;
        EXPECT_EQ(x12::IsValidDateTime(c.Date, c.Time, dt), c.Valid) << c.Date << " " << c.Time;
        if (c.Valid) EXPECT_EQ(dt, EncodeDateTime(c.Y, c.M, c.D, c.H, c.N, 0, 0)) << c.Date << " " << c.Time;
        else EXPECT_EQ(dt, 0) << c.Date;
    }
}

TEST(TX12DataSegment, NumberFormatsUseAPoint)
{
    // No zero is written before the point, so 0.5 is ".50". Zero is ".00" as an amount but empty
    // text as a quantity, and 0.001 rounds to the same two results.
    struct { double Value; const char *Amount; const char *Quantity; } cases[] = {
        {1234.5, "1234.50", "1234.5"}, {0.5, ".50", ".5"},     {0, ".00", ""},
        {-12, "-12.00", "-12"},        {125, "125.00", "125"}, {2.5, "2.50", "2.5"},
        {0.001, ".00", ""},            {1234567.891, "1234567.89", "1234567.9"},
    };
    // A user whose locale writes a decimal comma still gets X12 text with a point.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const auto &c : cases) {
        EXPECT_EQ(x12::FormatAmount(c.Value), c.Amount) << c.Value;
        EXPECT_EQ(x12::FormatQuantity(c.Value), c.Quantity) << c.Value;
    }
    // Whole cents and units are written without the general formatter, to the same text.
    for (long long cents = 100; cents < 2000000; cents += 97) {
        for (const double value : {cents / 100.0, cents * 4999.0 / 100.0, cents / 100.0 + 0.004, cents / 100.0 + 0.005}) {
            ASSERT_EQ(x12::FormatAmount(value), FormatFloat("#.00", value)) << value;
            ASSERT_EQ(x12::FormatQuantity(value), FormatFloat("#.#", value)) << value;
        }
    }
    // Values such as 1.005 and 2.675 are stored slightly below the half cent they show, so
    // rounding by a simple multiplication could differ from the general formatter.
    for (const double value : {999999999.99, 1e9, 0.995, 1.005, 1.015, 2.675, 1e15})
        EXPECT_EQ(x12::FormatAmount(value), FormatFloat("#.00", value)) << value;
    // The list type is spelled out because the last number does not fit an int, and a braced list
    // of mixed types cannot be deduced.
    for (qint64 n : std::initializer_list<qint64>{-100, -1, 0, 1, 9, 10, 42, 99, 100, 1000, 123456789012})
        EXPECT_EQ(x12::NumberText(n), QString::number(n)) << n;
    for (const char *text : {"", "0", "7", "0042", "123456789", "1234567890", "99999999999", " 12", "+5", "-3", "1a",
                             "\u0663"}) {
        // None of the texts reads as -9, so that result can only mean the default was returned.
        // The eleven nines exceed a 32-bit int, and the last text is a digit in Unicode but not in
        // ASCII.
        EXPECT_EQ(x12::ReadInt(QString::fromUtf8(text), -9), StrToIntDef(QString::fromUtf8(text), -9)) << text;
    }
    double v = 0;
    EXPECT_TRUE(x12::ReadNumber(".50", v));
    EXPECT_EQ(v, 0.5);
    // The German default is still in force here, so this shows that a decimal comma is refused
    // whatever the locale.
    EXPECT_FALSE(x12::ReadNumber("1,50", v));
    EXPECT_FALSE(x12::ReadNumber("", v));
    QLocale::setDefault(previous);
}

// Amounts, quantities and dates are written without the general formatters where they can be; the text is theirs.
TEST(TX12DataSegment, NumberAndDateTextIsTheGeneralFormattersText)
{
    // The steps go from negative to positive but jump from -83 to 14, so zero itself is left to
    // the list that follows.
    for (qint64 n = -300007; n <= 300007; n += 97) {
        for (double v : {n / 100.0, n / 10.0, double(n), n * 1234.567, n / 3.0}) {
            ASSERT_EQ(x12::FormatAmount(v), FormatFloat("#.00", v)) << v;
            ASSERT_EQ(x12::FormatQuantity(v), FormatFloat("#.#", v)) << v;
        }
    }
    // Covers both zeros, a negative value too small to show, and 1e300, which no 64-bit count of
    // cents could hold.
    for (double v : {0.0, -0.0, 0.995, 1.005, 2.675, 999999999.99, 1e9, 1e12 + 0.5, 1e300, -1e-300})
        EXPECT_EQ(x12::FormatAmount(v), FormatFloat("#.00", v)) << v;
    for (const char *text : {"0", "125", "125.00", ".50", "5.", "007.5", "0.1", "2.675", "99999999999999999999.5",
                             "0.30000000000000004441", "1.7976931348623157e308", "-1.5", "+2", "1,5", " 3", ".", "1.2.3",
                             "", "1e400", "12345678901234567890123456789012345678901"}) {
        // Both start from the same value, so the comparison also covers what each function leaves
        // in its output when it refuses the text.
        double ours = -7, general = -7;
        EXPECT_EQ(x12::ReadNumber(text, ours), TryStrToFloat(text, general)) << text;
        EXPECT_EQ(ours, general) << text;
    }

    std::vector<TDateTime> values;
    // The last millisecond of a month's last day is where rounding up would carry into the next
    // day, month or even year.
    for (int year : {1, 99, 100, 999, 1899, 1900, 1999, 2000, 2024, 9999})
        for (int month : {1, 2, 12})
            values.push_back(EncodeDateTime(year, month, DaysInAMonth(year, month), 23, 59, 59, 999));
    // In a negative date the fraction still counts forward from midnight, so -1.25 is 06:00 on 29
    // December 1899. 45356.99999999 lies less than a millisecond before midnight.
    values.insert(values.end(), {0.0, -1.25, -700000.5, 45356.0000001, 45356.99999999, 45356.4999});
    // Whole days are read without a calendar object, to the same date, from 1 January 1 to 31 December 9999.
    for (TDateTime day = -693594; day <= 2958466; day += 7) {
        // The first value tried is the day before 1 January 1. It must be refused, and the parts
        // are then not compared.
        int y = 0, m = 0, d = 0, ey = 0, em = 0, ed = 0;
        const bool whole = x12::WholeDayDate(day, y, m, d);
        ASSERT_EQ(whole, day >= -693593 && day <= 2958465) << day;
        if (!whole) continue;
        DecodeDate(day, ey, em, ed);
        ASSERT_TRUE(y == ey && m == em && d == ed) << day;
        TDateTime back = -1;
        // Encoding the parts again must give the same day number, which ties the two directions
        // together.
        ASSERT_TRUE(x12::TryEncodeDay(y, m, d, back));
        ASSERT_EQ(back, day);
    }
    // Year 0, year 10000, 29 February in a common year, month 13 and 31 April are compared with
    // the general function for both the answer and the value left behind.
    for (const auto &[ty, tm, td] : {std::tuple{0, 1, 1}, {10000, 1, 1}, {2023, 2, 29}, {2024, 13, 1}, {2024, 4, 31}}) {
        TDateTime ours = -7, general = -7;
        EXPECT_EQ(x12::TryEncodeDay(ty, tm, td, ours), TryEncodeDate(ty, tm, td, general)) << ty << "-" << tm;
        EXPECT_EQ(ours, general);
    }
    int y, m, d;
    // The half is a time of noon, so this is not a whole day although the day itself is in range.
    EXPECT_FALSE(x12::WholeDayDate(45356.5, y, m, d));
    // 1900 and 2100 have no leap day while 400, 1600 and 2000 do, so the last day of February
    // tests the century rule both ways.
    for (int year : {1, 4, 100, 400, 1600, 1899, 1900, 2000, 2024, 2100, 9999})
        for (int month : {1, 2, 3, 12})
            for (int day : {1, 28, DaysInAMonth(year, month)}) values.push_back(EncodeDate(year, month, day));
    // In these formats "nn" stands for minutes, since "mm" is taken by the month.
    for (TDateTime v : values)
        for (const char *format : {"yyyymmdd", "yymmdd", "hhnn", "yyyymmddhhnn"})
            EXPECT_EQ(x12::DateDigits(format, v), FormatDateTime(format, v)) << format << " " << v;
}

TEST(TX12DataSegment, SeparatorChanges)
{
    TTestSegment s("NM1", 3, 10);
    s.Set(1, "A|B");
    // The segment holds "*", "~" and ":" at this point, and each call below asks for a character
    // that one of the other two already has.
    s.Set(2, "HC:99213:25");
    // A collision leaves all three as they were.
    EXPECT_THROW(s.SetDelimiter("*"), EX12Error);
    EXPECT_THROW(s.SetElementSeparator(":"), EX12Error);
    EXPECT_THROW(s.SetSegmentTerminator("*"), EX12Error);
    EXPECT_EQ(s.ElementSeparator() + s.SegmentTerminator() + s.Delimiter(), "*~:");
    try {
        s.SetDelimiter("~");
    } catch (const EX12Error &e) {
        EXPECT_EQ(e.Message(), "Formatinng Values are not distinct");
    }
    // Empty or blank values are ignored; only the first character counts.
    s.SetElementSeparator("");
    // The first character is a blank, so the whole value is ignored and the "|" behind it is not
    // looked at.
    s.SetElementSeparator(" |");
    EXPECT_EQ(s.ElementSeparator(), "*");
    // The new separator is also taken out of stored elements, so "A|B" becomes "AB". Left in, it
    // would split the element in two when the segment is read again.
    s.SetElementSeparator("|x");
    EXPECT_EQ(s.ElementSeparator(), "|");
    EXPECT_EQ(s.Get(1), "AB");
    s.SetDelimiter("^");
    EXPECT_EQ(s.Get(2), "HC^99213^25");
    // A line feed counts as blank here and is ignored, so the terminator stays "~".
    s.SetSegmentTerminator("\n");
    EXPECT_EQ(s.SegmentTerminator(), "~");
    EXPECT_EQ(s.DataSegment(), "NM1|AB|HC^99213^25~");
}

TEST(TX12DataSegment, DelimiterChangeDropsEdgeDelimitersAndNewDelimiterCharacters)
{
    TTestSegment s("HI", 2, 13);
    s.Set(1, ":BK:4019:");
    s.Set(2, "A^B:C");
    s.Set(3, " x\ty ");   // an inner tab stays a tab
    // The new character must be removed before the old delimiter is replaced: "A^B:C" becomes
    // "AB:C", then "AB^C". The other way round, the fresh "^" would be lost too. Delimiters at the
    // ends are cut, not converted.
    s.SetDelimiter("^");
    EXPECT_EQ(s.Get(1), "BK^4019");
    EXPECT_EQ(s.Get(2), "AB^C");
    EXPECT_EQ(s.Get(3), "x\ty");
}

TEST(TX12DataSegment, TheSameDelimiterSetAgainStillCleansEveryElement)
{
    // Elements written as they are, as the segments' own setters do: setting the delimiter they already have
    // still trims the ends and takes out the other separators.
    const std::vector<std::pair<QString, QString>> cases = {
            {":BK:4019:", "BK:4019"}, {" x\ty ", "x\ty"}, {"A*B", "AB"}, {"A~B", "AB"}, {"\tA", "A"},
            {"HC:99213", "HC:99213"}, {"", ""}, {":", ""}};
    TTestSegment s("HI", 2, 13);
    for (size_t k = 0; k < cases.size(); ++k) s.Set(int(k + 1), cases[k].first);
    // Setting the same value must not be skipped as having nothing to do, because the raw elements
    // are cleaned by this call.
    s.SetDelimiter(":");
    for (size_t k = 0; k < cases.size(); ++k) EXPECT_EQ(s.Get(int(k + 1)), cases[k].second) << cases[k].first.toStdString();
}

TEST(TX12DataSegment, AllThreeSeparatorsSetAtOnceAsTheSettersInTurn)
{
    // Each element holds the old and new characters at its ends and inside; every triple is tried from "*~:".
    const QStringList elements = {"HI", ":BK:4019:", " x\ty ", "A*B", "A~B", "A|B^C", "^A|", "HC:99213", "", ":",
                                  "\\A\\", " * "};
    // The order of the setters shows in the result. With "|", ":", "*" the separator is changed
    // first, then ":" collides with the delimiter still in force, so the segment is left with the
    // new separator and the old other two.
    const std::vector<std::tuple<QString, QString, QString>> triples = {
            {"*", "~", ":"}, {"|", "^", "\\"}, {"^", "~", ":"}, {"*", "|", "^"}, {"||", "^^", " "},
            {" ", "~", "^"}, {":", "~", "^"},   // the old delimiter as separator: refused
            {"*", "*", ":"}, {"*", "~", "~"}, {"|", ":", "*"}, {"~", "*", "^"}};
    for (const auto &[e, t, d] : triples) {
        TTestSegment once("HI", 2, int(elements.size())), inTurn("HI", 2, int(elements.size()));
        for (int k = 0; k < int(elements.size()); ++k) {
            // Index 0 is written as well, so the element that holds the id goes through the same
            // comparison.
            once.Set(k, elements[k]);
            inTurn.Set(k, elements[k]);
        }
        const std::string label = (e + "|" + t + "|" + d).toStdString();
        bool refusedOnce = false, refusedInTurn = false;
        try {
            // The single call has to match the three below even when it refuses, including any
            // separator already changed by then.
            once.SetSeparators(e, t, d);
        } catch (const EX12Error &) {
            refusedOnce = true;
        }
        try {
            inTurn.SetElementSeparator(e);
            inTurn.SetSegmentTerminator(t);
            inTurn.SetDelimiter(d);
        } catch (const EX12Error &) {
            refusedInTurn = true;
        }
        EXPECT_EQ(refusedOnce, refusedInTurn) << label;
        EXPECT_EQ(once.ElementSeparator(), inTurn.ElementSeparator()) << label;
        EXPECT_EQ(once.SegmentTerminator(), inTurn.SegmentTerminator()) << label;
        EXPECT_EQ(once.Delimiter(), inTurn.Delimiter()) << label;
        for (int k = 0; k < int(elements.size()); ++k)
            EXPECT_EQ(once.Get(k), inTurn.Get(k)) << label << " element " << elements[k].toStdString();
    }
}

TEST(TX12CompoundElement, JoinedComponentsLoseTrailingDelimitersUnlessAllBlank)
{
    struct TCase
    {
        QStringList Components;
        QString Delimiter, Joined;
    };
    // Trailing delimiters are cut from the joined text, so "A", "", "B", "" with "^^" gives
    // "A^^^^B^^" and then "A^^^^B". With a blank delimiter, that cut would leave nothing of an
    // all-blank text, which is why such a text is kept whole.
    const std::vector<TCase> cases = {
            {{"ABF", "E119", "", ""}, ":", "ABF:E119"},
            {{"A:", "", ":"}, ":", "A"},   // a component's own trailing delimiter goes too
            {{"", ":"}, ":", ""},
            {{" ", "", ""}, ":", " "},
            {{" ", "", ""}, " ", "   "},   // blank as a whole: kept as joined
            {{"A", " ", ""}, " ", "A"},
            {{"A", "", "B", ""}, "^^", "A^^^^B"},
            {{"A", "", ""}, "", "A"},
            {{}, ":", ""}};
    for (const TCase &c : cases)
        EXPECT_EQ(x12::JoinComponents(c.Components, c.Delimiter), c.Joined) << c.Components.join('|').toStdString();
}

// As an element a composite loses the segment's separator and terminator; an element written again over its old
// text leaves a copy taken before alone.
TEST(TX12CompoundElement, AsAnElementItLosesTheSegmentsSeparators)
{
    // Removing a separator can empty a component but not its place: "*", "~", "X" becomes "::X".
    // The composite has four components, so with a blank delimiter the row of empty texts joins to
    // three blanks.
    struct { QStringList Components; const char *Delimiter; const char *Element; } cases[] = {
        {{"A*B", "C~ "}, ":", "AB:C"},
        {{"A", "", ""}, ":", "A"},
        {{"", "", ""}, ":", ""},
        {{"", "", ""}, " ", "   "},   // blank as a whole: kept as joined
        {{"*", "~", "X"}, ":", "::X"},
        {{"A", " ", "  "}, ":", "A"},   // components blank after their text: nothing of them stays
        {{" ", "", " "}, ":", ""},
        {{"", "", "X "}, ":", "::X"},
        {{"A", " ", ""}, " ", "A"},     // a blank delimiter is trimmed as the text's trailing blanks
        {{QString(300, 'Z'), "Y"}, ":", nullptr},
    };
    for (const auto &c : cases) {
        TTestComposite composite(1, 4, c.Delimiter);
        for (int k = 0; k < c.Components.size(); ++k) composite.Set(k, c.Components[k]);
        TTestSegment s("SV1", 2, 3);
        s.SetComposite(1, composite);
        // The row with the null pointer stands for a text too long to write out, so its expected
        // value is built here.
        const QString expected = c.Element ? QString(c.Element) : QString(300, 'Z') + ":Y";
        EXPECT_EQ(s.Get(1), expected) << c.Components.join('|').toStdString();
        EXPECT_FALSE(s.Get(1).isNull());
        // This copy may share storage with the element. Writing the element again must not reuse
        // that storage while the copy is alive, or the copy would change as well.
        const QString before = s.Get(1);
        composite.Set(0, "Q");
        s.SetComposite(1, composite);
        EXPECT_EQ(before, expected);
        EXPECT_TRUE(s.Get(1).startsWith('Q'));
    }
}

TEST(TX12CompoundElement, RenderParseAndReset)
{
    TTestComposite c(1, 6);
    c.Set(0, "HC");
    c.Set(1, "99213");
    EXPECT_EQ(c.CompundElement(), "HC:99213");
    EXPECT_TRUE(c.ContainsData());
    // Reset keeps component 0 and empties the rest. The composite then reports no data although it
    // still renders "HC".
    c.Reset();
    EXPECT_EQ(c.Get(0), "HC");
    EXPECT_FALSE(c.ContainsData());
    EXPECT_EQ(c.CompundElement(), "HC");

    TTestComposite empty(1, 6);
    EXPECT_EQ(empty.CompundElement(), "");

    // Five pieces exceed the maximum of four, and empty text falls short of a minimum of two.
    // Blanks around the whole text do no harm.
    struct { int Min, Max; const char *Text; bool Decoded; const char *Error; } cases[] = {
        {1, 4, "1:2:3", true, ""},
        {1, 4, "1:2:3:4:5", false, "To Many Sub Elements "},
        {2, 4, "", false, "To Few Sub Elements "},
        {2, 4, " 1:2 ", true, ""},
    };
    for (const auto &k : cases) {
        TTestComposite p(k.Min, k.Max);
        p.SetCompundElement(k.Text);
        EXPECT_EQ(p.Decoded(), k.Decoded) << k.Text;
        EXPECT_EQ(p.DecodeError(), k.Error) << k.Text;
    }
    TTestComposite p(1, 4);
    p.SetCompundElement("1:2:3");
    // Joining all four components shows in one comparison that the first three were read and the
    // fourth is empty.
    EXPECT_EQ(p.Get(0) + p.Get(1) + p.Get(2) + p.Get(3), "123");
}

TEST(TX12CompoundElement, Delimiter)
{
    TTestComposite c(1, 4);
    c.Set(0, "A^");
    c.Set(1, "B");
    // A blank and then an empty value are both ignored, which leaves the default ":" in place.
    c.SetDelimiter(" ");
    c.SetDelimiter("");
    EXPECT_EQ(c.Delimiter(), ":");
    c.SetDelimiter("^x");
    EXPECT_EQ(c.Delimiter(), "^");
    EXPECT_EQ(c.CompundElement(), "A^B");   // the new delimiter cannot stand in a component
}
