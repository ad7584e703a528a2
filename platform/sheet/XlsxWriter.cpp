// The book as an Office Open XML workbook.

#include "SheetFiles.h"
#include "SheetLibraries.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>
#ifdef Q_OS_UNIX
#include <locale.h>
#include <signal.h>
#endif

namespace {

// Names and formats go into the workbook's XML as they stand, and XML has no place for control characters (a
// damaged file's font name can hold some): they are left out, so the saved workbook opens again.
QByteArray XmlText(const QString &AText)
{
    QString out;
    out.reserve(AText.size());
    for (const QChar c : AText)
        if (c.unicode() >= 0x20 || c == '\t' || c == '\n' || c == '\r')
            if (c.unicode() != 0xFFFE && c.unicode() != 0xFFFF) out += c;
    return out.toUtf8();
}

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
        FBook = SheetXlsx().workbook_new_opt(QFile::encodeName(AFile).constData(), &options);
        if (!FBook) throw ESheetError("Cannot create " + AFile);
    }
    ~TXlsxOut()
    {
        if (FBook) SheetXlsx().workbook_close(FBook);   // after an error: frees it (the partial file is removed by the caller)
    }
    lxw_workbook *Book() const { return FBook; }
    void Close()
    {
        const lxw_error err = SheetXlsx().workbook_close(FBook);
        FBook = nullptr;
        if (err != LXW_NO_ERROR) throw ESheetError(QString("Error writing the workbook: ") + SheetXlsx().lxw_strerror(err));
    }

private:
    lxw_workbook *FBook = nullptr;
    QByteArray FTmpDir;
};

// The writer prints numbers with the C library, which follows the program's locale: a German one would write
// "1234,5" into the file. The saving thread uses the C locale's numbers while it writes.
class TCNumbers
{
public:
    TCNumbers()
    {
#ifdef Q_OS_UNIX
        FLocale = newlocale(LC_NUMERIC_MASK, "C", duplocale(LC_GLOBAL_LOCALE));
        if (FLocale) FOld = uselocale(FLocale);
#endif
    }
    ~TCNumbers()
    {
#ifdef Q_OS_UNIX
        if (FLocale) {
            uselocale(FOld);
            freelocale(FLocale);
        }
#endif
    }
    TCNumbers(const TCNumbers &) = delete;
    TCNumbers &operator=(const TCNumbers &) = delete;

private:
#ifdef Q_OS_UNIX
    locale_t FLocale = locale_t(0), FOld = locale_t(0);
#endif
};

// True when every part of the archive reads to its end with its checksum right.
bool CompleteArchive(const QString &AFile)
{
    int err = 0;
    zip_t *zip = SheetZip().zip_open(QFile::encodeName(AFile).constData(), ZIP_RDONLY, &err);
    if (!zip) return false;
    bool ok = true;
    std::vector<char> buffer(1 << 16);
    const zip_int64_t entries = SheetZip().zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; ok && i < entries; ++i) {
        zip_file_t *part = SheetZip().zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (!part) {
            ok = false;
            break;
        }
        zip_int64_t n;
        while ((n = SheetZip().zip_fread(part, buffer.data(), buffer.size())) > 0) {}
        ok = n == 0;
        SheetZip().zip_fclose(part);
    }
    SheetZip().zip_discard(zip);
    return ok && entries > 0;
}

void Check(lxw_error AError)
{
    if (AError != LXW_NO_ERROR)
        throw ESheetError(QString("Error writing the workbook: ") + SheetXlsx().lxw_strerror(AError));
}

// A save's temporary file: hidden, beside its target, named for the machine and process that write it, so a
// later save (or a program's start) can tell one left by a killed save from one still being written.
const char *const SaveTag = ".velmora-save-";

QString SaveTempPattern(const QFileInfo &ATarget)
{
    return ATarget.absoluteDir().filePath("." + ATarget.fileName() + SaveTag + QSysInfo::machineHostName() + "-" +
                                          QString::number(QCoreApplication::applicationPid()) + "-XXXXXX");
}

// True when the temporary file was left by a save that no longer runs: one of this machine whose process is
// gone, or one of another machine not written to for a day.
bool StaleSave(const QFileInfo &AFile)
{
    const QString name = AFile.fileName();
    const qsizetype tag = name.lastIndexOf(SaveTag);
    if (tag < 0) return false;
    const QString rest = name.mid(tag + qsizetype(strlen(SaveTag)));
    const qsizetype random = rest.lastIndexOf('-'), pidAt = rest.lastIndexOf('-', random - 1);
    if (random < 0 || pidAt < 0) return false;
    const QString host = rest.left(pidAt);
    bool ok = false;
    const qint64 pid = rest.mid(pidAt + 1, random - pidAt - 1).toLongLong(&ok);
    if (!ok) return false;
    if (host == QSysInfo::machineHostName()) {
        if (pid == QCoreApplication::applicationPid()) return false;
#ifdef Q_OS_UNIX
        return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
#else
        return AFile.lastModified().secsTo(QDateTime::currentDateTime()) > 3600;
#endif
    }
    return AFile.lastModified().secsTo(QDateTime::currentDateTime()) > 24 * 3600;
}

} // namespace

int RemoveStaleSaveFiles(const QString &AFolder, const QString &AFileName)
{
    int removed = 0;
    const QString pattern = "." + (AFileName.isEmpty() ? QString("*") : AFileName) + SaveTag + "*";
    const QFileInfoList found = QDir(AFolder).entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &f : found)
        if (StaleSave(f) && QFile::remove(f.absoluteFilePath())) ++removed;
    return removed;
}

bool SaveXlsx(const TSheetBook &ABook, const QString &AFileName, const TSheetProgress &AProgress)
{
    const QFileInfo target(AFileName);
    const QString overlong = ABook.FirstOverlongCell();
    if (!overlong.isEmpty())
        throw ESheetError(QString("The cell %1 holds more than %2 characters, more than a workbook cell can hold. "
                                  "Shorten it, then save again.")
                              .arg(overlong, QLocale().toString(MaxCellTextLength)));
    RemoveStaleSaveFiles(target.absolutePath(), target.fileName());
    QString temp;
    {
        QTemporaryFile t(SaveTempPattern(target));
        if (!t.open()) throw ESheetError("Cannot create " + AFileName + ": " + t.errorString());
        t.setAutoRemove(false);
        temp = t.fileName();
    }
    struct TRemove
    {
        QString Name;
        ~TRemove() { if (!Name.isEmpty()) QFile::remove(Name); }
    } removeTemp{temp};

    const TCNumbers numbers;
    TXlsxOut out(temp);
    lxw_workbook *wb = out.Book();
    std::vector<lxw_format *> formats(size_t(ABook.StyleCount()), nullptr);
    const TCellStyle plain;
    const auto makeFormat = [&](const TCellStyle &s) {
        lxw_format *f = SheetXlsx().workbook_add_format(wb);
        if (s.FontName != plain.FontName) SheetXlsx().format_set_font_name(f, XmlText(s.FontName).constData());
        if (s.FontSize != plain.FontSize) SheetXlsx().format_set_font_size(f, s.FontSize);
        if (s.FontStyles & fsBold) SheetXlsx().format_set_bold(f);
        if (s.FontStyles & fsItalic) SheetXlsx().format_set_italic(f);
        if (s.FontStyles & fsUnderline) SheetXlsx().format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (s.FontStyles & fsStrikeOut) SheetXlsx().format_set_font_strikeout(f);
        if (s.Align != haGENERAL) SheetXlsx().format_set_align(f, uint8_t(s.Align));
        if (Border(s.LeftEdge)) SheetXlsx().format_set_left(f, Border(s.LeftEdge));
        if (Border(s.TopEdge)) SheetXlsx().format_set_top(f, Border(s.TopEdge));
        if (!s.NumberFormat.isEmpty()) SheetXlsx().format_set_num_format(f, XmlText(s.NumberFormat).constData());
        return f;
    };
    const auto format = [&](int AStyle) -> lxw_format * {
        if (AStyle <= 0 || AStyle >= int(formats.size())) return nullptr;
        lxw_format *&f = formats[size_t(AStyle)];
        if (!f && !(ABook.Style(AStyle) == plain)) f = makeFormat(ABook.Style(AStyle));
        return f;
    };
    // A formula's Boolean result is stored as 1 or 0 shown through a format of the two words, as spreadsheets
    // store it themselves.
    std::map<int, lxw_format *> booleanFormats;
    const auto booleanFormat = [&](int AStyle) {
        lxw_format *&f = booleanFormats[AStyle];
        if (f) return f;
        TCellStyle s = ABook.Style(std::clamp(AStyle, 0, ABook.StyleCount() - 1));
        if (s.NumberFormat.isEmpty()) s.NumberFormat = BooleanNumberFormat;
        return f = makeFormat(s);
    };

    qint64 total = 0, done = 0;
    for (int i = 0; i < ABook.SheetCount(); ++i) total += qint64(ABook.Sheet(i).Data.Cells.Rows().size());
    QByteArray utf8;
    for (int i = 0; i < ABook.SheetCount(); ++i) {
        const TSheet &sheet = ABook.Sheet(i);
        lxw_worksheet *ws = SheetXlsx().workbook_add_worksheet(wb, XmlText(TSheetBook::ValidSheetName(sheet.Name)).constData());
        if (!ws) throw ESheetError("Invalid sheet name: " + sheet.Name);
        for (const TSheetRange &m : sheet.Data.Merges) {
            const TSheetCell *first = ABook.Cell(i, m.Top, m.Left);
            Check(SheetXlsx().worksheet_merge_range(ws, lxw_row_t(m.Top), lxw_col_t(m.Left), lxw_row_t(m.Bottom), lxw_col_t(m.Right), "",
                                        format(first ? first->Style : 0)));
        }
        lxw_row_col_options hidden{};
        hidden.hidden = 1;
        for (int r : sheet.Data.HiddenRows) Check(SheetXlsx().worksheet_set_row_opt(ws, lxw_row_t(r), LXW_DEF_ROW_HEIGHT, nullptr, &hidden));
        for (int c : sheet.Data.HiddenCols)
            Check(SheetXlsx().worksheet_set_column_opt(ws, lxw_col_t(c), lxw_col_t(c), LXW_DEF_COL_WIDTH, nullptr, &hidden));
        for (const auto &[r, row] : sheet.Data.Cells.Rows()) {
            for (const auto &[c, cell] : row) {
                lxw_format *f = format(cell.Style);
                switch (cell.Kind) {
                case ckText:
                    utf8 = cell.Text.toUtf8();
                    Check(SheetXlsx().worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), utf8.constData(), f));
                    break;
                case ckNumber: Check(SheetXlsx().worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), cell.Number, f)); break;
                case ckBoolean: Check(SheetXlsx().worksheet_write_boolean(ws, lxw_row_t(r), lxw_col_t(c), cell.Number != 0, f)); break;
                case ckFormula: {
                    // The result goes with the formula: the book's own, else the one the file gave.
                    utf8 = cell.Text.toUtf8();
                    const TSheetBook::TFormulaResult result = ABook.FormulaResult(i, r, c);
                    if (result.Kind == ckText) {
                        const QByteArray text = result.Text.toUtf8();
                        Check(SheetXlsx().worksheet_write_formula_str(ws, lxw_row_t(r), lxw_col_t(c), utf8.constData(), f, text.constData()));
                    } else if (result.Kind == ckBoolean) {
                        Check(SheetXlsx().worksheet_write_formula_num(ws, lxw_row_t(r), lxw_col_t(c), utf8.constData(), booleanFormat(cell.Style),
                                                          result.Number != 0 ? 1 : 0));
                    } else {
                        Check(SheetXlsx().worksheet_write_formula_num(ws, lxw_row_t(r), lxw_col_t(c), utf8.constData(), f, result.Number));
                    }
                    break;
                }
                case ckEmpty:
                    if (f) Check(SheetXlsx().worksheet_write_blank(ws, lxw_row_t(r), lxw_col_t(c), f));
                    break;
                }
            }
            if ((++done & 4095) == 0 && AProgress && !AProgress(done, total)) return false;
        }
    }
    if (ABook.SheetCount() == 0) SheetXlsx().workbook_add_worksheet(wb, nullptr);   // a workbook holds at least one sheet
    out.Close();
    // The writer does not notice every failed write (a full disk): the file must read as a whole archive
    // before it replaces anything.
    if (!CompleteArchive(temp)) throw ESheetError("Error writing the workbook " + AFileName + ": the written file is incomplete (is the disk full?)");
    if (AProgress && !AProgress(total, total)) return false;
    QFile::setPermissions(temp, QFileInfo::exists(AFileName) ? QFile::permissions(AFileName)
                                                             : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        throw ESheetError("Cannot write " + AFileName);
    removeTemp.Name.clear();
    return true;
}
