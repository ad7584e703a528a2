// A workbook of ROWS x 10 cells (five text columns, five numbers) filled into a book and saved as .xlsx, against
// libxlsxwriter writing the same cells straight from prepared text. Our save must stay within 1.5 times of it.
//
//   bench_sheet [ROWS]   (100000 unless given)

#include "SheetBook.h"
#include "SheetFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <xlsxwriter.h>

namespace {

constexpr int Columns = 10;

QString Text(int ARow, int ACol) { return QString("Patient %1, item %2").arg(ARow).arg(ACol); }
double Number(int ARow, int ACol) { return ARow * 10.25 + ACol; }

double Best(int ARuns, const std::function<void()> &ARun)
{
    double best = 1e300;
    for (int i = 0; i < ARuns; ++i) {
        QElapsedTimer t;
        t.start();
        ARun();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    QTemporaryDir dir;

    TSheetBook book;
    const double fillMs = Best(1, [&] {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < Columns; ++c) {
                if (c < 5) book.RawSetText(0, r, c, Text(r, c), 0);
                else book.RawSetNumber(0, r, c, Number(r, c));
            }
    });
    const QString ours = dir.filePath("ours.xlsx");
    const int runs = rows > 20000 ? 3 : 5;
    const double saveMs = Best(runs, [&] { SaveXlsx(book, ours); });

    // The same cells from text prepared beforehand, written by the library alone.
    std::vector<QByteArray> texts;
    texts.reserve(size_t(rows) * 5);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 5; ++c) texts.push_back(Text(r, c).toUtf8());
    const QByteArray direct = QFile::encodeName(dir.filePath("direct.xlsx"));
    const double directMs = Best(runs, [&] {
        lxw_workbook *wb = workbook_new(direct.constData());
        lxw_worksheet *ws = workbook_add_worksheet(wb, "Sheet1");
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < Columns; ++c) {
                if (c < 5) worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), texts[size_t(r) * 5 + size_t(c)].constData(), nullptr);
                else worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), Number(r, c), nullptr);
            }
        workbook_close(wb);
    });

    // The file reads back with every row.
    TSheetBook back;
    LoadSheetFile(back, ours);
    const bool complete = back.Sheet(0).RowCount() == rows && back.CellText(0, rows - 1, 4) == Text(rows - 1, 4);
    const double ratio = saveMs / directMs;
    std::printf("bench_sheet: %d x %d cells: fill %.1f ms, save %.1f ms, libxlsxwriter direct %.1f ms, save/direct %.2f (limit 1.50)%s\n",
                rows, Columns, fillMs, saveMs, directMs, ratio, complete ? "" : ", the file read back incomplete");
    // An incomplete file always fails; the time limit holds at the full size, where a busy machine's noise is small
    // beside the seconds measured (the smallest size only shows the bench still runs).
    return complete && (rows < 100000 || ratio <= 1.5) ? 0 : 1;
}
