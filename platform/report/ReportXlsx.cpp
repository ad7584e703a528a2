// The spreadsheet export of a generated report: texts placed as the pages place them.

#include "ReportDocument.h"
#include "ReportText.h"
#include "RuntimeLibrary.h"

#include <QMap>
#include <algorithm>
#include <cmath>
#include <xlsxwriter.h>

namespace {

// The spreadsheet writer is opened when a report is first saved as a workbook, not at every program's start.
struct TXlsxApi
{
#define VELMORA_XLSX_FUNCTIONS(X)                                                                                    \
    X(workbook_new) X(workbook_add_worksheet) X(workbook_add_format) X(workbook_close) X(worksheet_set_paper)        \
    X(worksheet_set_column) X(worksheet_write_number) X(worksheet_write_string) X(format_set_font_name)             \
    X(format_set_font_size) X(format_set_bold) X(format_set_num_format) X(lxw_strerror)
    VELMORA_XLSX_FUNCTIONS(VELMORA_RUNTIME_MEMBER)
};

const TXlsxApi &XlsxApi()
{
    static const TXlsxApi loaded = [] {
        TXlsxApi api;
        QString error;
        if (!OpenRuntimeLibrary("libxlsxwriter.so.4", {VELMORA_XLSX_FUNCTIONS(VELMORA_RUNTIME_ENTRY)}, error))
            throw EReportError("The spreadsheet library cannot be loaded: " + error);
        return api;
    }();
    return loaded;
}

// Delphi date patterns and Excel's differ in minutes ("n") and the AM/PM marker.
QString ExcelDateFormat(const QString &format)
{
    if (format.isEmpty()) return "m/d/yyyy";
    QString out;
    QChar quote;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            out += c == '\'' ? QChar('"') : c;
            continue;
        }
        if (c == '"' || c == '\'') { quote = c; out += '"'; continue; }
        if (c == 'n' || c == 'N') { out += 'm'; continue; }
        if (format.mid(i, 4).compare("ampm", Qt::CaseInsensitive) == 0) { out += "AM/PM"; i += 3; continue; }
        out += c;
    }
    return out;
}

struct TCell
{
    const TDrawOp *Op;
    int Row, Col;
};

} // namespace

void TReportDocument::ExportToXlsx(const QString &fileName) const
{
    std::vector<const TDrawOp *> ops;
    std::vector<double> lefts;
    for (const auto &page : Pages)
        for (const auto &op : page.Ops)
            if (op.Kind == TDrawKind::Text && !op.Text.isEmpty()) {
                ops.push_back(&op);
                lefts.push_back(op.Rect.left());
            }
    // Columns: the distinct left edges, those within 1.5 mm of each other taken as one.
    std::sort(lefts.begin(), lefts.end());
    std::vector<double> columns;
    for (double x : lefts)
        if (columns.empty() || x - columns.back() > 1.5) columns.push_back(x);
    auto columnOf = [&](double x) {
        int best = 0;
        for (int i = 0; i < int(columns.size()); ++i)
            if (columns[size_t(i)] <= x + 1.5) best = i;
        return best;
    };

    // Rows: per page, lines of text whose tops lie within 1 mm; pages follow each other.
    std::vector<TCell> cells;
    int rowBase = 0;
    for (const auto &page : Pages) {
        std::vector<const TDrawOp *> pageOps;
        for (const auto &op : page.Ops)
            if (op.Kind == TDrawKind::Text && !op.Text.isEmpty()) pageOps.push_back(&op);
        std::stable_sort(pageOps.begin(), pageOps.end(), [](const TDrawOp *a, const TDrawOp *b) { return a->Rect.top() < b->Rect.top(); });
        int row = rowBase - 1;
        double rowTop = -1e9;
        for (const TDrawOp *op : pageOps) {
            if (op->Rect.top() - rowTop > 1.0) {
                ++row;
                rowTop = op->Rect.top();
            }
            cells.push_back({op, row, columnOf(op->Rect.left())});
        }
        rowBase = row + 1;
    }

    const TXlsxApi &xlsx = XlsxApi();
    lxw_workbook *wb = xlsx.workbook_new(fileName.toLocal8Bit().constData());
    if (!wb) throw EReportError(QString("The workbook %1 could not be created.").arg(fileName));
    lxw_worksheet *ws = xlsx.workbook_add_worksheet(wb, nullptr);
    xlsx.worksheet_set_paper(ws, 9);   // A4
    QMap<QString, lxw_format *> formats;
    auto formatFor = [&](const QString &numFormat, bool bold) {
        const QString key = numFormat + (bold ? "|b" : "|");
        auto it = formats.find(key);
        if (it != formats.end()) return it.value();
        lxw_format *f = xlsx.workbook_add_format(wb);
        xlsx.format_set_font_name(f, "Tahoma");
        xlsx.format_set_font_size(f, 8.25);
        if (bold) xlsx.format_set_bold(f);
        if (!numFormat.isEmpty()) xlsx.format_set_num_format(f, numFormat.toUtf8().constData());
        formats.insert(key, f);
        return f;
    };
    for (size_t i = 0; i < columns.size(); ++i) {
        const double width = i + 1 < columns.size() ? columns[i + 1] - columns[i] : 30.0;
        xlsx.worksheet_set_column(ws, lxw_col_t(i), lxw_col_t(i), std::max(2.0, width / 1.9), nullptr);
    }
    // Two texts on one cell are joined.
    std::stable_sort(cells.begin(), cells.end(), [](const TCell &a, const TCell &b) {
        return a.Row != b.Row ? a.Row < b.Row : a.Col != b.Col ? a.Col < b.Col : a.Op->Rect.left() < b.Op->Rect.left();
    });
    for (size_t i = 0; i < cells.size();) {
        size_t j = i + 1;
        while (j < cells.size() && cells[j].Row == cells[i].Row && cells[j].Col == cells[i].Col) ++j;
        const TDrawOp &op = *cells[i].Op;
        const lxw_row_t r = lxw_row_t(cells[i].Row);
        const lxw_col_t c = lxw_col_t(cells[i].Col);
        if (j == i + 1 && reporttext::IsNumeric(op.Value)) {
            xlsx.worksheet_write_number(ws, r, c, reporttext::ToTDateTime(op.Value), formatFor(op.DisplayFormat, op.Font.Bold));
        } else if (j == i + 1 && reporttext::IsDateLike(op.Value)) {
            xlsx.worksheet_write_number(ws, r, c, reporttext::ToTDateTime(op.Value), formatFor(ExcelDateFormat(op.DisplayFormat), op.Font.Bold));
        } else {
            QStringList texts;
            for (size_t k = i; k < j; ++k) texts << cells[k].Op->Text;
            xlsx.worksheet_write_string(ws, r, c, texts.join(' ').toUtf8().constData(), formatFor({}, op.Font.Bold));
        }
        i = j;
    }
    const lxw_error err = xlsx.workbook_close(wb);
    if (err != LXW_NO_ERROR)
        throw EReportError(QString("The workbook %1 could not be written: %2").arg(fileName, QString::fromUtf8(xlsx.lxw_strerror(err))));
}
