#include "SheetBook.h"
#include "SheetFiles.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

const QString Files = VELMORA_OFFICE_FILES;

// The bytes the program holds on its heap now; 0 where the build cannot tell.
size_t AllocatedBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
    return mallinfo2().uordblks;
#else
    return 0;
#endif
}

struct TExpect
{
    int Sheet, Row, Col;
    const char *Shown;
};

// What the spreadsheet program's workbook says, in whichever format it came.
void ExpectCalcBook(const TSheetBook &ABook, bool AFormulas)
{
    ASSERT_EQ(ABook.SheetCount(), 2);
    EXPECT_EQ(ABook.Sheet(0).Name, "Charges");
    EXPECT_EQ(ABook.Sheet(1).Name, QString::fromUtf8("Zweite Übersicht"));
    const TExpect cells[] = {
        {0, 1, 0, "Łukasz-Nguyễn"}, {0, 2, 0, "Zoë O'Brien"}, {0, 1, 2, "12.5"},
        {0, 1, 3, "37.5"},          // =B2*C2
        {0, 1, 4, "03/14/2026"},    // a date by its format
        {0, 1, 5, "TRUE"}, {0, 2, 5, "FALSE"},
        {0, 3, 3, "117.5"},         // =SUM(D2:D3)
        {0, 4, 1, "4.17"},          // =ROUND(...): the stored result
        {0, 4, 2, "6"}, {0, 4, 3, "-2.5"},
        {1, 0, 0, "117.5"},         // another sheet's cell: the stored result
        {1, 1, 0, "日本語テキスト"},
    };
    // The spreadsheet program stores no text result of a formula in an old workbook.
    if (AFormulas) EXPECT_EQ(ABook.DisplayText(0, 4, 0), "high");   // =IF(...): the stored result
    for (const TExpect &c : cells)
        EXPECT_EQ(ABook.DisplayText(c.Sheet, c.Row, c.Col), QString::fromUtf8(c.Shown)) << c.Row << "," << c.Col;
    EXPECT_EQ(ABook.Cell(0, 1, 5)->Kind, ckBoolean);
    EXPECT_TRUE(IsDateFormat(ABook.CellStyle(0, 1, 4).NumberFormat));
    EXPECT_TRUE(ABook.IsMerged(0, {3, 0, 3, 2}));
    EXPECT_TRUE(ABook.CellStyle(0, 3, 0).FontStyles & fsBold);
    if (AFormulas) {
        EXPECT_EQ(ABook.CellText(0, 1, 3), "=B2*C2");
        EXPECT_EQ(ABook.CellText(0, 4, 1), "=ROUND(C2/3,2)");
        EXPECT_EQ(ABook.DisplayText(0, 1, 6), "TRUE");   // =D2>30
    }
}

// Reads the program's file, then our own copy of it: both say the same.
void ReadAndRoundTrip(const QString &AName, bool AFormulas, TSheetBook &ABack)
{
    TSheetBook book;
    LoadSheetFile(book, Files + "/" + AName);
    ExpectCalcBook(book, AFormulas);
    const QString file = testsupport::TempDir() + "/again-" + AName + ".xlsx";
    ASSERT_TRUE(SaveXlsx(book, file));
    LoadSheetFile(ABack, file);
    ExpectCalcBook(ABack, AFormulas);
}

} // namespace

TEST(OfficeFiles, ACalcWorkbookReadsAndSurvivesARoundTrip)
{
    TSheetBook back;
    ReadAndRoundTrip("calc-formulas.xlsx", true, back);
    // Written back with the stored result, not 0, for what the book cannot compute.
    EXPECT_EQ(back.Cell(0, 4, 1)->Cached, ckNumber);
    EXPECT_EQ(back.Cell(0, 4, 1)->Number, 4.17);
    EXPECT_EQ(back.Cell(0, 4, 0)->CachedText, "high");
}

TEST(OfficeFiles, AnOldCalcWorkbookGivesItsValues)
{
    TSheetBook back;
    ReadAndRoundTrip("calc-formulas.xls", false, back);
}

TEST(OfficeFiles, AFileBeyondTheGridIsRefusedBeforeItIsRead)
{
    TSheetBook book;
    book.RawSetText(0, 0, 0, "kept", 0);
    try {
        LoadSheetFile(book, Files + "/past-grid.xlsx");
        FAIL() << "read";
    } catch (const ESheetError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("ZZZ1048577")) << e.what();
    }
    EXPECT_EQ(book.CellText(0, 0, 0), "kept");
    // The grid's far corner is within it, and costs one cell, not the rows and columns before it.
    LoadSheetFile(book, Files + "/far-cells.xlsx");
    EXPECT_EQ(book.Sheet(0).Data.Cells.Size(), 2);
    EXPECT_EQ(book.DisplayText(0, 1048575, 16383), "2");
    TSheetLimits small;
    small.MaxCells = 1;
    const TSheetLimits before = SheetLimits();
    SetSheetLimits(small);
    EXPECT_THROW(LoadSheetFile(book, Files + "/far-cells.xlsx"), ESheetError);
    SetSheetLimits(before);
}

TEST(OfficeFiles, ACellTooLongForTheFormatIsRefusedByName)
{
    TSheetBook book;
    book.AddSheet("Notes");
    book.RawSetText(1, 6, 1, QString(MaxCellTextLength + 1, 'x'), 0);
    const QString file = testsupport::TempDir() + "/long.xlsx";
    try {
        SaveXlsx(book, file);
        FAIL() << "saved";
    } catch (const ESheetError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("The cell Notes!B7 holds more than")) << e.what();
    }
    EXPECT_FALSE(QFile::exists(file));
    book.RawSetText(1, 6, 1, QString(MaxCellTextLength, 'x'), 0);
    EXPECT_TRUE(SaveXlsx(book, file));
}

TEST(OfficeFiles, ASaveRemovesWhatAKilledSaveLeftBesideItsTarget)
{
    const QString dir = testsupport::TempDir() + "/stale";
    QDir().mkpath(dir);
    const auto touch = [&](const QString &AName) {
        QFile f(dir + "/" + AName);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    };
    // A process id that no process has: the kernel's limit is far below it.
    const QString dead = ".ar.xlsx.velmora-save-" + QSysInfo::machineHostName() + "-2147483000-AbC123";
    const QString running = ".ar.xlsx.velmora-save-" + QSysInfo::machineHostName() + "-" +
                            QString::number(QCoreApplication::applicationPid()) + "-XyZ789";
    const QString otherFile = ".other.xlsx.velmora-save-" + QSysInfo::machineHostName() + "-2147483000-Q1w2e3";
    touch(dead);
    touch(running);
    touch(otherFile);
    touch(".ar.xlsx.notours");
    TSheetBook book;
    ASSERT_TRUE(SaveXlsx(book, dir + "/ar.xlsx"));
    const QStringList left = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    EXPECT_FALSE(left.contains(dead));
    EXPECT_TRUE(left.contains(running));
    EXPECT_TRUE(left.contains(otherFile));   // another target's: the folder's clean-up takes it
    EXPECT_TRUE(left.contains(".ar.xlsx.notours"));
    EXPECT_EQ(RemoveStaleSaveFiles(dir), 1);
    EXPECT_FALSE(QDir(dir).entryList(QDir::Files | QDir::Hidden).contains(otherFile));
}

TEST(OfficeFiles, TheSpreadsheetProgramReadsOurWorkbookAsWeMeantIt)
{
    if (!testsupport::HasOfficeConverter()) GTEST_SKIP() << "skipped: no office converter (soffice) is installed";
    // What the program itself wrote, saved again by us, and a sheet of our own.
    TSheetBook book;
    LoadSheetFile(book, Files + "/calc-formulas.xlsx");
    book.AddSheet("Ours");
    book.RawSetText(2, 0, 0, QString::fromUtf8("Łukasz-Nguyễn"), 0);
    book.RawSetNumber(2, 0, 1, 12.5);
    book.RawSetFormula(2, 0, 2, "=B1*2");
    book.RawSetBoolean(2, 0, 3, true);
    book.RawSetDate(2, 0, 4, QDateTime(QDate(2026, 3, 14), QTime(0, 0)));
    const QString file = testsupport::TempDir() + "/ours.xlsx";
    ASSERT_TRUE(SaveXlsx(book, file));
    // The first sheet as the program sees it, as UTF-8 text separated by commas.
    const QString csv = testsupport::OfficeConvert(file, "csv:Text - txt - csv (StarCalc):44,34,76,1", "csv");
    ASSERT_FALSE(csv.isEmpty());
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    EXPECT_EQ(lines.value(1).trimmed().toStdString(), "\"Łukasz-Nguyễn\",3,12.5,37.5,03/14/2026,TRUE,TRUE");
    EXPECT_EQ(lines.value(3).trimmed().toStdString(), "\"Total\",,,117.5,,,");
    EXPECT_EQ(lines.value(4).trimmed().toStdString(), "\"high\",4.17,6,-2.5,,,");
}

TEST(OfficeFiles, AHundredThousandRowsTakeAFewTimesTheirCellData)
{
    TSheetBook book;
    for (int r = 0; r < 100000; ++r) {
        book.RawSetNumber(0, r, 0, r);
        book.RawSetNumber(0, r, 1, r * 1.25);
        book.RawSetText(0, r, 2, QString("Payer %1").arg(r % 50), 0);
        book.RawSetFormula(0, r, 3, QString("=A%1*B%1").arg(r + 1));
    }
    const QString file = testsupport::TempDir() + "/rows.xlsx";
    ASSERT_TRUE(SaveXlsx(book, file));
    book.Clear();
    // The cell data: the sheet's and the shared strings' text, uncompressed.
    qint64 data = 0;
    {
        QProcess unzip;
        unzip.start("python3", {"-c", "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\n"
                                      "print(sum(i.file_size for i in z.infolist() if i.filename.startswith('xl/worksheets/') or 'sharedStrings' in i.filename))",
                                file});
        ASSERT_TRUE(unzip.waitForFinished(60000));
        data = unzip.readAllStandardOutput().trimmed().toLongLong();
        if (data <= 0) GTEST_SKIP() << "python3 cannot measure the file";
    }
    const size_t before = AllocatedBytes();
    if (before == 0) GTEST_SKIP() << "this build cannot count its memory";
    TSheetBook back;
    LoadSheetFile(back, file);
    const qint64 used = qint64(AllocatedBytes()) - qint64(before);
    EXPECT_EQ(back.Sheet(0).Data.Cells.Size(), 400000);
    EXPECT_LT(used, 5 * data) << used << " bytes for " << data << " bytes of cells";
}
