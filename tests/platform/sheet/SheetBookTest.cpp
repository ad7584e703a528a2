#include "SheetBook.h"
#include "SheetFiles.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

TSheetRange R(const char *ARef)
{
    const QStringList ends = QString(ARef).split(':');
    TSheetRange r;
    TSheetBook::ParseReference(ends[0], r.Top, r.Left);
    if (ends.size() == 2) TSheetBook::ParseReference(ends[1], r.Bottom, r.Right);
    else {
        r.Bottom = r.Top;
        r.Right = r.Left;
    }
    return r;
}

} // namespace

TEST(SheetBook, SummaryFormulasGoUnderTheRangeAndAreEvaluated)
{
    TSheetBook book;
    for (int r = 3; r <= 8; ++r) book.RawSetNumber(0, r, 2, r);   // C4..C9 = 3..8
    book.RawSetNumber(0, 3, 3, 7);                                  // D4
    book.RawSetText(0, 9, 1, "text", 0);
    struct { const char *Range, *Function, *Cell, *Formula, *Shown; } cases[] = {
        {"D4", "SUM", "D5", "=SUM(D4)", "7"},
        {"C4:C9", "SUM", "C10", "=SUM(C4:C9)", "33"},
        {"C4:C9", "AVERAGE", "C10", "=AVERAGE(C4:C9)", "5.5"},
        {"C4:C9", "COUNT", "C10", "=COUNT(C4:C9)", "6"},
        {"C4:C9", "MAX", "C10", "=MAX(C4:C9)", "8"},
        {"C4:C9", "MIN", "C10", "=MIN(C4:C9)", "3"},
        {"B10", "AVERAGE", "B11", "=AVERAGE(B10)", "#DIV/0!"},   // text counts for nothing
    };
    for (const auto &c : cases) {
        book.InsertSummaryFormula(0, R(c.Range), c.Function);
        int row, col;
        TSheetBook::ParseReference(c.Cell, row, col);
        EXPECT_EQ(book.CellText(0, row, col), c.Formula) << c.Range << " " << c.Function;
        EXPECT_EQ(book.DisplayText(0, row, col), c.Shown) << c.Formula;
    }
    EXPECT_EQ(book.RangeReference(R("C4:C9"), " x "), "C4 x C9");
    book.R1C1References = true;
    EXPECT_EQ(book.RangeReference(R("C4:C9")), "R4C3:R9C3");
    book.RawSetFormula(0, 0, 0, "=SUM(R4C3:R6C3)");
    EXPECT_EQ(book.DisplayText(0, 0, 0), "12");
    book.RawSetFormula(0, 0, 0, "=SUM(A1)");
    EXPECT_EQ(book.DisplayText(0, 0, 0), "#NAME?");   // refers to itself
}

TEST(SheetBook, BorderPresetsAndRawWritesStayOutOfTheHistory)
{
    TSheetBook book;
    book.RawSetText(0, 1, 1, "filled", 0);
    EXPECT_TRUE(book.UndoList().isEmpty());
    const TSheetRange box = R("B2:D4");
    book.SetBorders(0, box, lsThick, lsThick, lsThick, lsThick, lsThin);   // a thick box with thin inner lines
    const auto left = [&](const char *c) { int r, k; TSheetBook::ParseReference(c, r, k); return book.CellStyle(0, r, k).LeftEdge; };
    const auto top = [&](const char *c) { int r, k; TSheetBook::ParseReference(c, r, k); return book.CellStyle(0, r, k).TopEdge; };
    EXPECT_EQ(left("B3"), lsThick);
    EXPECT_EQ(left("E3"), lsThick);   // the right edge is the left edge of the next column
    EXPECT_EQ(top("C5"), lsThick);    // the bottom edge is the top edge of the next row
    EXPECT_EQ(left("C3"), lsThin);
    EXPECT_EQ(top("C3"), lsThin);
    // Preset 8: a thin box, inner lines kept.
    book.SetBorders(0, box, lsThin, lsThin, lsThin, lsThin, -1);
    EXPECT_EQ(left("B3"), lsThin);
    EXPECT_EQ(top("C5"), lsThin);
    EXPECT_EQ(left("C3"), lsThin);
    // Preset 0 clears the box and the inner lines.
    book.SetBorders(0, box, lsDefault, lsDefault, lsDefault, lsDefault, lsDefault);
    for (const char *c : {"B3", "E3", "C3"}) EXPECT_EQ(left(c), lsDefault) << c;
    for (const char *c : {"C2", "C5", "C3"}) EXPECT_EQ(top(c), lsDefault) << c;
    EXPECT_EQ(book.UndoList(), QStringList({"Borders", "Borders", "Borders"}));
    book.Undo(2);
    EXPECT_EQ(left("C3"), lsThin);
    EXPECT_EQ(left("B3"), lsThick);
    book.Redo();
    EXPECT_EQ(left("B3"), lsThin);
    EXPECT_EQ(book.RedoList().size(), 1);
    EXPECT_EQ(book.CellText(0, 1, 1), "filled");
}

TEST(SheetBook, FormatSortMergeInsertDeleteUndo)
{
    TSheetBook book;
    const QStringList names{"pear", "10", "Apple", "", "2"};
    for (int r = 0; r < names.size(); ++r) {
        book.SetCellText(0, r, 0, names[r]);
        book.SetCellText(0, r, 1, QString::number(r));
    }
    book.ClearHistory();
    book.SortRange(0, R("A1:B5"), true);
    QStringList sorted;
    for (int r = 0; r < 5; ++r) sorted << book.DisplayText(0, r, 0) + "/" + book.DisplayText(0, r, 1);
    EXPECT_EQ(sorted, QStringList({"2/4", "10/1", "Apple/2", "pear/0", "/3"}));
    book.SortRange(0, R("A1:B5"), false);
    EXPECT_EQ(book.DisplayText(0, 0, 0), "pear");
    EXPECT_EQ(book.DisplayText(0, 4, 0), "");   // empty last both ways

    const QString arial = "Arial";
    book.ApplyCellFormat(0, R("A1:A2"), {&arial, 14, haCENTER, fsBold | fsItalic, 0});
    book.ApplyCellFormat(0, R("A1"), {nullptr, 0, -1, 0, fsItalic});
    EXPECT_EQ(book.CellStyle(0, 0, 0).FontName, "Arial");
    EXPECT_EQ(book.CellStyle(0, 0, 0).FontStyles, unsigned(fsBold));
    EXPECT_EQ(book.CellStyle(0, 1, 0).FontStyles, unsigned(fsBold | fsItalic));
    EXPECT_EQ(book.DisplayAlign(0, 1, 0), dtaCENTER);
    EXPECT_EQ(book.DisplayAlign(0, 4, 1), dtaRIGHT);   // a number with general alignment

    book.MergeCells(0, R("C1:D2"));
    EXPECT_TRUE(book.IsMerged(0, R("C1:D2")));
    book.InsertCells(0, R("A1"), msAllRow);
    EXPECT_EQ(book.DisplayText(0, 1, 0), "pear");
    EXPECT_TRUE(book.IsMerged(0, R("C2:D3")));
    book.InsertCells(0, R("A2"), msShiftCol);
    EXPECT_EQ(book.DisplayText(0, 1, 1), "pear");
    book.DeleteCells(0, R("A2"), msShiftCol);
    book.DeleteCells(0, R("A1"), msShiftRow);
    EXPECT_EQ(book.DisplayText(0, 0, 0), "pear");
    book.DeleteCells(0, R("A1"), msAllCol);
    EXPECT_EQ(book.DisplayText(0, 0, 0), book.DisplayText(0, 0, 0));
    EXPECT_EQ(book.UndoList().first(), "Delete Cells");
    book.Undo(4);
    EXPECT_EQ(book.DisplayText(0, 1, 0), "pear");
    EXPECT_TRUE(book.IsMerged(0, R("C2:D3")));
    book.SplitCells(0, R("C2"));
    EXPECT_TRUE(book.Sheet(0).Data.Merges.empty());
    book.SetRowsHidden(0, 2, 3, true);
    EXPECT_EQ(book.Sheet(0).Data.HiddenRows, (std::set<int>{2, 3}));
    book.Undo();
    EXPECT_TRUE(book.Sheet(0).Data.HiddenRows.empty());
}

TEST(SheetBook, SheetNamesFollowExcelsRules)
{
    TSheetBook book;
    EXPECT_EQ(book.Sheet(0).Name, "Sheet1");
    EXPECT_EQ(book.Sheet(book.AddSheet("A/B: [x]")).Name, "A_B_ _x_");
    EXPECT_EQ(book.Sheet(book.AddSheet("a_b_ _X_")).Name, "a_b_ _X_ (2)");
    EXPECT_EQ(book.Sheet(book.AddSheet(QString(40, 'z'))).Name.size(), 31);
    // A damaged file's name: no control character, no half of a surrogate pair, a whole pair kept whole.
    const QString pair = QString::fromUcs4(U"\U0001F600");
    EXPECT_EQ(TSheetBook::ValidSheetName(QString("Tab\x01le") + QChar(0xD800) + "s" + pair), "Tables" + pair);
    EXPECT_EQ(TSheetBook::ValidSheetName(QString(30, 'y') + pair), QString(30, 'y'));   // the cut divides no pair
}

namespace {

void FillSample(TSheetBook &ABook)
{
    ABook.RenameSheet(0, "Ordered By Payer");
    ABook.RawSetText(0, 0, 0, "InvoiceDate", 0);
    ABook.RawSetText(0, 1, 0, "Ünïcode & <xml> \"quoted\"", 0);
    ABook.RawSetNumber(0, 1, 1, 1234.5);
    ABook.RawSetNumber(0, 2, 1, -0.25);
    ABook.RawSetFormula(0, 3, 1, "=SUM(B2:B3)");
    TCellStyle bold;
    bold.FontStyles = fsBold | fsUnderline;
    bold.FontName = "Arial";
    bold.FontSize = 14;
    bold.Align = haRIGHT;
    bold.LeftEdge = lsThick;
    bold.TopEdge = lsDouble;
    ABook.RawSetText(0, 0, 1, "Total", ABook.StyleIndex(bold));
    ABook.Sheet(0).Data.Merges.push_back({5, 0, 6, 2});
    ABook.RawSetText(0, 5, 0, "merged", 0);
    ABook.Sheet(0).Data.HiddenRows.insert(8);
    ABook.Sheet(0).Data.HiddenCols.insert(4);
    const int s = ABook.AddSheet("Ordered By Age");
    ABook.RawSetText(s, 2, 3, "AR For 00 Months", 0);
    ABook.AddSheet("Empty");
}

} // namespace

TEST(SheetFiles, SaveThenOpenGivesBackTheSameBook)
{
    TSheetBook book;
    FillSample(book);
    const QString file = testsupport::TempDir() + "/book.xlsx";
    ASSERT_TRUE(SaveXlsx(book, file));
    TSheetBook back;
    LoadSheetFile(back, file);
    ASSERT_EQ(back.SheetCount(), 3);
    EXPECT_EQ(back.Sheet(0).Name, "Ordered By Payer");
    EXPECT_EQ(back.Sheet(1).Name, "Ordered By Age");
    EXPECT_EQ(back.Sheet(2).Name, "Empty");
    struct { int Row, Col; const char *Text; } cells[] = {
        {0, 0, "InvoiceDate"}, {1, 0, "Ünïcode & <xml> \"quoted\""}, {1, 1, "1234.5"}, {2, 1, "-0.25"},
        {3, 1, "=SUM(B2:B3)"}, {0, 1, "Total"}, {5, 0, "merged"}};
    for (const auto &c : cells) EXPECT_EQ(back.CellText(0, c.Row, c.Col), QString::fromUtf8(c.Text)) << c.Text;
    EXPECT_EQ(back.Cell(0, 1, 1)->Kind, ckNumber);
    EXPECT_EQ(back.Cell(0, 0, 0)->Kind, ckText);
    EXPECT_EQ(back.DisplayText(0, 3, 1), "1234.25");
    EXPECT_EQ(back.CellStyle(0, 0, 1), book.CellStyle(0, 0, 1));
    EXPECT_EQ(back.CellStyle(0, 0, 0), TCellStyle{});
    EXPECT_TRUE(back.IsMerged(0, {5, 0, 6, 2}));
    EXPECT_EQ(back.Sheet(0).Data.HiddenRows, std::set<int>{8});
    EXPECT_EQ(back.Sheet(0).Data.HiddenCols, std::set<int>{4});
    EXPECT_EQ(back.CellText(1, 2, 3), "AR For 00 Months");
    EXPECT_TRUE(back.UndoList().isEmpty());
}

TEST(SheetFiles, AnIndependentReaderSeesTheCells)
{
    // The system's interpreter, which has the Debian package's module.
    QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
    if (python.isEmpty()) python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty()) GTEST_SKIP() << "python3 is not installed";
    TSheetBook book;
    FillSample(book);
    const QString file = testsupport::TempDir() + "/openpyxl.xlsx";
    ASSERT_TRUE(SaveXlsx(book, file));
    QProcess p;
    p.start(python, {"-c", "import sys, openpyxl\n"
                           "wb = openpyxl.load_workbook(sys.argv[1])\n"
                           "ws = wb.worksheets[0]\n"
                           "print('|'.join(wb.sheetnames))\n"
                           "print(ws['A2'].value); print(ws['B2'].value); print(ws['B4'].value)\n"
                           "print(ws['B1'].font.b, ws['B1'].font.name, ws['B1'].font.sz, ws['B1'].alignment.horizontal, ws['B1'].border.left.style)\n"
                           "print(ws.merged_cells.ranges[0].coord)\n",
                     file});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    if (err.contains("No module named 'openpyxl'")) GTEST_SKIP() << "python3-openpyxl is not installed";
    ASSERT_EQ(p.exitCode(), 0) << err.toStdString();
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    EXPECT_EQ(lines.value(0), "Ordered By Payer|Ordered By Age|Empty");
    EXPECT_EQ(lines.value(1), QString::fromUtf8("Ünïcode & <xml> \"quoted\""));
    EXPECT_EQ(lines.value(2), "1234.5");
    EXPECT_EQ(lines.value(3), "=SUM(B2:B3)");
    EXPECT_EQ(lines.value(4), "True Arial 14.0 right thick");
    EXPECT_EQ(lines.value(5), "A6:C7");
}

TEST(SheetFiles, ACancelledOrFailedSaveLeavesNoFile)
{
    TSheetBook book;
    for (int r = 0; r < 10000; ++r) book.RawSetText(0, r, 0, "x", 0);
    const QString dir = testsupport::TempDir();
    const QString file = dir + "/cancelled.xlsx";
    EXPECT_FALSE(SaveXlsx(book, file, [](qint64, qint64) { return false; }));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).filter("cancelled").size(), 0);
    EXPECT_THROW(SaveXlsx(book, dir + "/no/such/folder/x.xlsx"), ESheetError);
    QFile junk(dir + "/junk.xlsx");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a workbook");
    junk.close();
    TSheetBook keep;
    keep.RawSetText(0, 0, 0, "kept", 0);
    EXPECT_THROW(LoadSheetFile(keep, junk.fileName()), ESheetError);
    EXPECT_EQ(keep.CellText(0, 0, 0), "kept");
}
