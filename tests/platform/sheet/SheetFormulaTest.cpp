#include "SheetBook.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <cmath>

namespace {

void Cell(TSheetBook &ABook, const char *ARef, const QString &AText)
{
    int r, c;
    ASSERT_TRUE(TSheetBook::ParseReference(ARef, r, c));
    ABook.SetCellText(0, r, c, AText);
}

QString Shown(const TSheetBook &ABook, const char *ARef)
{
    int r, c;
    TSheetBook::ParseReference(ARef, r, c);
    return ABook.DisplayText(0, r, c);
}

} // namespace

TEST(SheetFormula, OperatorsAndReferencesComputeAsInASpreadsheet)
{
    TSheetBook book;
    Cell(book, "A1", "10");
    Cell(book, "B1", "4");
    Cell(book, "C2", "3");
    Cell(book, "D2", "12.5");
    Cell(book, "E1", "Smith");
    Cell(book, "F1", "TRUE");
    struct { const char *Formula, *Shown; } cases[] = {
        {"=2*3", "6"},
        {"=C2*D2", "37.5"},
        {"=A1-B1/2", "8"},
        {"=A1>0", "TRUE"},
        {"=A1<=B1", "FALSE"},
        {"=A1<>10", "FALSE"},
        {"=2+3*4", "14"},
        {"=(2+3)*4", "20"},
        {"=-2^2", "4"},            // the sign binds before the power
        {"=2^3^2", "64"},          // left to right
        {"=50%", "0.5"},
        {"=$A$1+A1", "20"},
        {"=E1&\" \"&A1", "Smith 10"},
        {"=\"abc\"=\"ABC\"", "TRUE"},   // texts compare without case
        {"=\"a\"<1", "FALSE"},           // numbers sort before texts
        {"=F1+1", "2"},
        {"=Z99+1", "1"},                 // an empty cell is 0
        {"=A1/0", "#DIV/0!"},
        {"=E1*2", "#VALUE!"},
        {"=(A1/0)+1", "#DIV/0!"},
        {"=SUM(A1:B1)*2", "28"},
        {"=SUM(A1,B1,5)", "19"},
        {"=MAX(A1:F1)", "10"},           // the text and the Boolean of the range count for nothing
        {"=COUNT(A1:F1)", "2"},
        {"=AVERAGE(A1:B1)+SUM(C2)", "10"},
        {"=ROUND(A1,0)", "#NAME?"},      // beyond the book, nothing stored
        {"=Sheet2!A1", "#NAME?"},
        {"=A1+", "#NAME?"},
    };
    for (const auto &c : cases) {
        Cell(book, "H1", c.Formula);
        EXPECT_EQ(Shown(book, "H1"), c.Shown) << c.Formula;
    }
}

TEST(SheetFormula, CyclesAndDeepChainsEndWithoutAResult)
{
    TSheetBook book;
    Cell(book, "A1", "=B1+1");
    Cell(book, "B1", "=A1+1");
    EXPECT_EQ(Shown(book, "A1"), "#NAME?");
    // Each formula refers twice to the one above: worked out once each, not 2^n times.
    book.RawSetNumber(0, 0, 3, 1);
    for (int r = 1; r < 60; ++r)
        book.RawSetFormula(0, r, 3, QString("=D%1+D%1").arg(r));
    EXPECT_EQ(book.DisplayText(0, 59, 3), FormatCellNumber(std::ldexp(1.0, 59)));
}

TEST(SheetFormula, ABooleanOrDateIsTypedAndShownAsOne)
{
    TSheetBook book;
    Cell(book, "A1", "true");
    EXPECT_EQ(book.Cell(0, 0, 0)->Kind, ckBoolean);
    EXPECT_EQ(Shown(book, "A1"), "TRUE");
    book.RawSetDate(0, 1, 0, QDateTime(QDate(2026, 3, 14), QTime(0, 0)));
    EXPECT_EQ(book.Cell(0, 1, 0)->Kind, ckNumber);
    EXPECT_EQ(book.Cell(0, 1, 0)->Number, 46095);
    EXPECT_EQ(Shown(book, "A2"), "03/14/2026");
    EXPECT_EQ(book.CellText(0, 1, 0), "03/14/2026");
    Cell(book, "A2", "12/31/2025");   // typed into a date cell: still a date
    EXPECT_EQ(book.Cell(0, 1, 0)->Number, 46022);
    book.RawSetDate(0, 2, 0, QDateTime(QDate(2026, 3, 14), QTime(14, 30)));
    EXPECT_EQ(Shown(book, "A3"), "03/14/2026 14:30");
    struct { double Serial; const char *Format, *Shown; } formats[] = {
        {1, "yyyy-mm-dd", "1900-01-01"},
        {61, "yyyy-mm-dd", "1900-03-01"},   // after the 29 February that never was
        {46095.75, "h:mm AM/PM", "6:00 PM"},
        {46095.5, "[$-409]m/d/yy h:mm;@", "3/14/2026 12:00"},
        {46095, "0.00", "46095"},
    };
    for (const auto &f : formats) EXPECT_EQ(FormatCellNumber(f.Serial, f.Format), f.Shown) << f.Format;
    EXPECT_EQ(FormatCellNumber(46095, "d-mmm-yy"), "14-" + QLocale().monthName(3, QLocale::ShortFormat) + "-2026");
}
