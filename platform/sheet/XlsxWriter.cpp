// The book as an Office Open XML workbook.

#include "SheetFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <xlsxwriter.h>

namespace {

// Our edge styles carry Excel's numbers; the default and "none" draw nothing.
uint8_t Border(TLineStyle AStyle) { return AStyle == lsDefault || AStyle == lsNone ? uint8_t(LXW_BORDER_NONE) : uint8_t(AStyle); }

class TXlsxOut
{
public:
    explicit TXlsxOut(const QString &AFile)
    {
        lxw_workbook_options options{};
        FTmpDir = QDir::tempPath().toUtf8();
        options.tmpdir = FTmpDir.data();
        options.use_zip64 = LXW_TRUE;
        FBook = workbook_new_opt(QFile::encodeName(AFile).constData(), &options);
        if (!FBook) throw ESheetError("Cannot create " + AFile);
    }
    ~TXlsxOut()
    {
        if (FBook) workbook_close(FBook);   // after an error: frees it (the partial file is removed by the caller)
    }
    lxw_workbook *Book() const { return FBook; }
    void Close()
    {
        const lxw_error err = workbook_close(FBook);
        FBook = nullptr;
        if (err != LXW_NO_ERROR) throw ESheetError(QString("Error writing the workbook: ") + lxw_strerror(err));
    }

private:
    lxw_workbook *FBook = nullptr;
    QByteArray FTmpDir;
};

void Check(lxw_error AError)
{
    if (AError != LXW_NO_ERROR && AError != LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        throw ESheetError(QString("Error writing the workbook: ") + lxw_strerror(AError));
}

} // namespace

bool SaveXlsx(const TSheetBook &ABook, const QString &AFileName, const TSheetProgress &AProgress)
{
    const QFileInfo target(AFileName);
    QString temp;
    {
        QTemporaryFile t(target.absoluteDir().filePath("." + target.fileName() + ".XXXXXX"));
        if (!t.open()) throw ESheetError("Cannot create " + AFileName + ": " + t.errorString());
        t.setAutoRemove(false);
        temp = t.fileName();
    }
    struct TRemove
    {
        QString Name;
        ~TRemove() { if (!Name.isEmpty()) QFile::remove(Name); }
    } removeTemp{temp};

    TXlsxOut out(temp);
    lxw_workbook *wb = out.Book();
    std::vector<lxw_format *> formats(size_t(ABook.StyleCount()), nullptr);
    const TCellStyle plain;
    const auto format = [&](int AStyle) -> lxw_format * {
        if (AStyle <= 0 || AStyle >= int(formats.size())) return nullptr;
        lxw_format *&f = formats[size_t(AStyle)];
        if (f) return f;
        const TCellStyle &s = ABook.Style(AStyle);
        if (s == plain) return nullptr;
        f = workbook_add_format(wb);
        if (s.FontName != plain.FontName) format_set_font_name(f, s.FontName.toUtf8().constData());
        if (s.FontSize != plain.FontSize) format_set_font_size(f, s.FontSize);
        if (s.FontStyles & fsBold) format_set_bold(f);
        if (s.FontStyles & fsItalic) format_set_italic(f);
        if (s.FontStyles & fsUnderline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (s.FontStyles & fsStrikeOut) format_set_font_strikeout(f);
        if (s.Align != haGENERAL) format_set_align(f, uint8_t(s.Align));
        if (Border(s.LeftEdge)) format_set_left(f, Border(s.LeftEdge));
        if (Border(s.TopEdge)) format_set_top(f, Border(s.TopEdge));
        return f;
    };

    qint64 total = 0, done = 0;
    for (int i = 0; i < ABook.SheetCount(); ++i) total += ABook.Sheet(i).RowCount();
    QByteArray utf8;
    for (int i = 0; i < ABook.SheetCount(); ++i) {
        const TSheet &sheet = ABook.Sheet(i);
        lxw_worksheet *ws = workbook_add_worksheet(wb, TSheetBook::ValidSheetName(sheet.Name).toUtf8().constData());
        if (!ws) throw ESheetError("Invalid sheet name: " + sheet.Name);
        for (const TSheetRange &m : sheet.Data.Merges) {
            const TSheetCell *first = ABook.Cell(i, m.Top, m.Left);
            Check(worksheet_merge_range(ws, lxw_row_t(m.Top), lxw_col_t(m.Left), lxw_row_t(m.Bottom), lxw_col_t(m.Right), "",
                                        format(first ? first->Style : 0)));
        }
        lxw_row_col_options hidden{};
        hidden.hidden = 1;
        for (int r : sheet.Data.HiddenRows) Check(worksheet_set_row_opt(ws, lxw_row_t(r), LXW_DEF_ROW_HEIGHT, nullptr, &hidden));
        for (int c : sheet.Data.HiddenCols)
            Check(worksheet_set_column_opt(ws, lxw_col_t(c), lxw_col_t(c), LXW_DEF_COL_WIDTH, nullptr, &hidden));
        for (int r = 0; r < sheet.RowCount(); ++r) {
            const auto &row = sheet.Data.Rows[size_t(r)];
            for (int c = 0; c < int(row.size()); ++c) {
                const TSheetCell &cell = row[size_t(c)];
                lxw_format *f = format(cell.Style);
                switch (cell.Kind) {
                case ckText:
                    utf8 = cell.Text.toUtf8();
                    Check(worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), utf8.constData(), f));
                    break;
                case ckNumber: Check(worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), cell.Number, f)); break;
                case ckFormula:
                    utf8 = cell.Text.toUtf8();
                    Check(worksheet_write_formula_num(ws, lxw_row_t(r), lxw_col_t(c), utf8.constData(), f,
                                                      ABook.CellValue(i, r, c)));
                    break;
                case ckEmpty:
                    if (f) Check(worksheet_write_blank(ws, lxw_row_t(r), lxw_col_t(c), f));
                    break;
                }
            }
            if ((++done & 4095) == 0 && AProgress && !AProgress(done, total)) return false;
        }
    }
    if (ABook.SheetCount() == 0) workbook_add_worksheet(wb, nullptr);   // a workbook holds at least one sheet
    out.Close();
    if (AProgress && !AProgress(total, total)) return false;
    QFile::setPermissions(temp, QFileInfo::exists(AFileName) ? QFile::permissions(AFileName)
                                                             : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        throw ESheetError("Cannot write " + AFileName);
    removeTemp.Name.clear();
    return true;
}
