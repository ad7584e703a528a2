#include "ICD10Codes.h"

#include "SQLConnection.h"
#include "SQLQuery.h"
#include "StoredProc.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>

namespace {

constexpr int CodeWidth = 8;
constexpr int ShortDescWidth = 60;
constexpr int LongDescWidth = 200;
// Rows per INSERT statement (the progress step is a multiple) and keys per key block.
constexpr int RowsPerStatement = 10;
static_assert(ICD10ProgressStep % RowsPerStatement == 0, "progress falls between statements");
constexpr int KeysPerBlock = 1000;

const char *const NothingImported = " Nothing was imported.";

int LineOfOffset(const QByteArray &AContents, qsizetype AOffset)
{
    return int(std::count(AContents.cbegin(), AContents.cbegin() + AOffset, '\n')) + 1;
}

// Windows-1252 strictly: the five bytes the code page leaves undefined are refused.
QString DecodeAnsi(const QByteArray &AContents)
{
    static const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QString text(AContents.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < AContents.size(); ++i) {
        const auto b = static_cast<unsigned char>(AContents[i]);
        const char16_t u = b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b);
        if (u == 0)
            throw EICD10FileError(QString("Line %1 holds the byte 0x%2, which is no character of the Windows ANSI "
                                          "code page: the file is in another encoding.%3")
                                      .arg(LineOfOffset(AContents, i))
                                      .arg(b, 2, 16, QChar('0'))
                                      .arg(NothingImported));
        out[i] = QChar(u);
    }
    return text;
}

// The file's text: UTF-8 when it says so with its byte-order mark or is valid UTF-8 beyond ASCII, else the
// Windows ANSI code page. Wide encodings, binary data and a file cut short are refused.
QString DecodeCodeFile(const QByteArray &AContents)
{
    if (AContents.startsWith("\xFF\xFE") || AContents.startsWith("\xFE\xFF") || AContents.startsWith(QByteArray("\0\0\xFE\xFF", 4)))
        throw EICD10FileError(QString("The file is in UTF-16 or UTF-32. Save it as ANSI or UTF-8 text and import it "
                                      "again.%1").arg(NothingImported));
    if (const qsizetype nul = AContents.indexOf('\0'); nul >= 0)
        throw EICD10FileError(QString("Line %1 holds a NUL byte: the file is binary or in a wide encoding (UTF-16), not a text file of "
                                          "ICD-10 codes.%2")
                                  .arg(LineOfOffset(AContents, nul))
                                  .arg(NothingImported));
    if (!AContents.isEmpty() && !AContents.endsWith('\n'))
        throw EICD10FileError(QString("The file ends in the middle of line %1: it may have been cut short.%2 If the "
                                      "file is complete, end its last line with a line break.")
                                  .arg(LineOfOffset(AContents, AContents.size()))
                                  .arg(NothingImported));
    const bool bom = AContents.startsWith("\xEF\xBB\xBF");
    const QByteArray body = bom ? AContents.mid(3) : AContents;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (!utf8.hasError()) return text;
    if (bom)
        throw EICD10FileError(QString("The file is marked as UTF-8 but is not valid UTF-8.%1").arg(NothingImported));
    return DecodeAnsi(body);
}

} // namespace

namespace {

QString CodeFromText(QStringView AText)
{
    const QStringView text = AText.trimmed();
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        // Upper-casing may turn other letters into ASCII ones (the dotless i into I).
        static const QRegularExpression code("^([A-Z][0-9][0-9A-Z])(?:\\.?([0-9A-Z]{1,4}))?$");
        const QRegularExpressionMatch m = code.match(text.toString().toUpper());
        return m.hasMatch() ? m.captured(1) + m.captured(2) : QString();
    }
    // A letter, a digit, a digit or letter, then up to four digits or letters, with or without a point first.
    constexpr int Longest = 8;
    if (text.size() < 3 || text.size() > Longest) return {};
    char16_t code[Longest];
    int n = 0;
    auto upper = [](QChar c) { return c >= u'a' && c <= u'z' ? char16_t(c.unicode() - 'a' + 'A') : c.unicode(); };
    auto letter = [](char16_t c) { return c >= u'A' && c <= u'Z'; };
    auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    for (int i = 0; i < 3; ++i) code[n++] = upper(text[i]);
    if (!letter(code[0]) || !digit(code[1]) || !(digit(code[2]) || letter(code[2]))) return {};
    qsizetype i = 3;
    if (i < text.size() && text[i] == u'.') ++i;
    const qsizetype rest = text.size() - i;
    if (i > 3 && rest == 0) return {};
    if (rest > 4) return {};
    for (; i < text.size(); ++i) {
        const char16_t c = upper(text[i]);
        if (!digit(c) && !letter(c)) return {};
        code[n++] = c;
    }
    return QString(reinterpret_cast<const QChar *>(code), n);
}

} // namespace

QString ICD10CodeFromText(const QString &AText) { return CodeFromText(AText); }

TICD10CodeFile ReadICD10CodeFile(const QString &AFileName)
{
    QFile file(AFileName);
    if (!QFileInfo(AFileName).isFile()) throw EICD10FileError("Impoert File Does not Exist.");
    if (file.size() > ICD10MaxFileSize)
        throw EICD10FileError(QString("The file is larger than %1 MB: it is not a file of ICD-10 codes.%2")
                                  .arg(ICD10MaxFileSize / (1024 * 1024))
                                  .arg(NothingImported));
    if (!file.open(QIODevice::ReadOnly))
        throw EICD10FileError(QString("The file cannot be read: %1.%2").arg(file.errorString(), NothingImported));
    const QByteArray contents = file.read(ICD10MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        throw EICD10FileError(QString("The file cannot be read: %1.%2").arg(file.errorString(), NothingImported));
    return ParseICD10CodeFile(contents);
}

TICD10CodeFile ParseICD10CodeFile(const QByteArray &AContents)
{
    const QString text = DecodeCodeFile(AContents);
    TICD10CodeFile result;
    const QStringView all(text);
    // Control characters are looked for line by line only in a file that has any (a tab and the line breaks aside).
    bool control = false;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const char16_t c = all[i].unicode();
        control |= (c < 0x20 && c != '\t' && c != '\n' && (c != '\r' || i + 1 == all.size() || all[i + 1] != u'\n'))
                   || c == 0x7F;
    }
    result.Codes.reserve(size_t(std::count(all.begin(), all.end(), u'\n')));
    int lineNo = 0;
    // The text ends with a line break (or is empty): each line ends with one.
    for (qsizetype start = 0, end; start < all.size() && (end = all.indexOf(u'\n', start)) >= 0; start = end + 1) {
        ++lineNo;
        QStringView line = all.sliced(start, end - start);
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.size() > ICD10MaxLineLength)
            throw EICD10FileError(QString("Line %1 is longer than %2 characters: the file is not a file of ICD-10 "
                                          "codes.%3")
                                      .arg(lineNo)
                                      .arg(ICD10MaxLineLength)
                                      .arg(NothingImported));
        for (const QChar c : control ? line : QStringView())
            if ((c.unicode() < 0x20 && c != '\t') || c.unicode() == 0x7F)
                throw EICD10FileError(QString("Line %1 holds control characters: the file is not plain text.%2")
                                          .arg(lineNo)
                                          .arg(NothingImported));
        if (line.trimmed().isEmpty()) {
            ++result.BlankLines;
            continue;
        }
        const QString code = CodeFromText(line.left(CodeWidth));
        // A code without a description is still a code: it is imported with an empty one.
        if (code.isEmpty())
            result.Malformed << QString("Line %1: \"%2\" is not an ICD-10 code.").arg(lineNo).arg(line.left(CodeWidth).trimmed());
        else
            result.Codes.push_back({lineNo, code, line.mid(std::min<qsizetype>(CodeWidth, line.size())).toString()});
    }
    return result;
}

namespace {

// A code in its stored form as a number, one per code, so a set of 100,000 of them stays small and quick; 0 for
// text that is no stored code (longer, or other characters).
quint64 CodeKey(QStringView ACode)
{
    if (ACode.size() > 10) return 0;
    quint64 key = 0;
    for (const QChar c : ACode) {
        const char16_t u = c.unicode();
        const int digit = u >= '0' && u <= '9' ? u - '0' + 1 : u >= 'A' && u <= 'Z' ? u - 'A' + 11 : 0;
        if (digit == 0) return 0;
        key = key << 6 | quint64(digit);
    }
    return key;
}

// The stored ICD-10-CM codes, in their stored form.
QSet<quint64> StoredCodes(TSQLConnection &AConnection, qsizetype AMore)
{
    QSet<quint64> codes;
    TSQLQuery q(AConnection);
    q.SetSQL("SELECT CODEID FROM CODESET WHERE CODETYPEPK = 9");
    for (q.Open(); !q.Eof(); q.Next())
        if (const quint64 key = CodeKey(q.FieldByName("CODEID").AsString().trimmed().toUpper().remove('.'))) codes.insert(key);
    codes.reserve(codes.size() + AMore);
    return codes;
}

// The first key of a block of ACount new CODESET keys, drawn inside the caller's transaction.
int ReserveCodesetKeys(TSQLConnection &AConnection, int ACount)
{
    TSQLStoredProc proc(AConnection, "dbo.Next_CodesetPK");
    proc.Params().Add("@RETURN_VALUE", ftInteger, ptResult);
    proc.Params().Add("@IncreaseBy", ftInteger).SetAsInteger(ACount);
    proc.ExecProc();
    return proc.ParamByName("@RETURN_VALUE").AsInteger() - ACount + 1;
}

QString InsertStatement(int ARows)
{
    QStringList rows;
    for (int r = 0; r < ARows; ++r) rows << QString("(:K%1, 9, :C%1, :S%1, :L%1, 'F', 'F')").arg(r);
    return "INSERT INTO CODESET (CODESETPK, CODETYPEPK, CODEID, SHORTDESC, LONGDESC, TAXABLE, CLAIMCHARGE) VALUES "
         + rows.join(", ");
}

} // namespace

TICD10ImportResult ImportICD10Codes(TSQLConnection &AConnection, const TICD10CodeFile &AFile,
                                    const TICD10ImportProgress &AProgress)
{
    TICD10ImportResult result;
    result.Failed = int(AFile.Malformed.size());
    result.Malformed = AFile.Malformed;
    result.Skipped = AFile.BlankLines;

    TDBTransaction transaction(AConnection);
    QSet<quint64> known = StoredCodes(AConnection, qsizetype(AFile.Codes.size()));
    std::vector<const TICD10FileLine *> fresh;
    fresh.reserve(AFile.Codes.size());
    for (const TICD10FileLine &line : AFile.Codes) {
        const quint64 key = CodeKey(line.Code);
        if (known.contains(key)) {
            ++result.Skipped;
            continue;
        }
        known.insert(key);
        fresh.push_back(&line);
    }

    const QString fullStatement = InsertStatement(RowsPerStatement);
    // A full statement's parameters are made once and take each group's values.
    auto statementParams = [](int rows) {
        TParams params;
        for (int r = 0; r < rows; ++r) {
            const QString n = QString::number(r);
            params.Add("K" + n, ftInteger);
            params.Add("C" + n, ftString);
            params.Add("S" + n, ftString);
            params.Add("L" + n, ftString);
        }
        return params;
    };
    TParams fullParams = statementParams(RowsPerStatement);
    int key = 0;
    int keysLeft = 0;
    for (size_t start = 0; start < fresh.size(); start += RowsPerStatement) {
        const int rows = int(std::min<size_t>(RowsPerStatement, fresh.size() - start));
        TParams tailParams = rows == RowsPerStatement ? TParams() : statementParams(rows);
        TParams &params = rows == RowsPerStatement ? fullParams : tailParams;
        for (int r = 0; r < rows; ++r) {
            if (keysLeft == 0) {
                keysLeft = int(std::min<size_t>(KeysPerBlock, fresh.size() - start - r));
                key = ReserveCodesetKeys(AConnection, keysLeft);
            }
            const TICD10FileLine &line = *fresh[start + r];
            params[4 * r].SetAsInteger(key++);
            --keysLeft;
            params[4 * r + 1].SetAsString(line.Code);
            params[4 * r + 2].SetAsString(line.Description.left(ShortDescWidth));
            params[4 * r + 3].SetAsString(line.Description.left(LongDescWidth));
        }
        AConnection.ExecSQL(rows == RowsPerStatement ? fullStatement : InsertStatement(rows), params);
        result.Inserted += rows;
        if (result.Inserted % ICD10ProgressStep == 0 && AProgress && !AProgress(result.Inserted)) {
            transaction.Rollback();
            result.Inserted = 0;
            result.Cancelled = true;
            return result;
        }
    }
    transaction.Commit();
    return result;
}

QString ICD10ImportReport(const TICD10ImportResult &AResult)
{
    if (AResult.Cancelled) return "The import was cancelled. Nothing was imported.";
    QString text = QString("Import finished: %1 inserted, %2 skipped, %3 failed.")
                       .arg(AResult.Inserted)
                       .arg(AResult.Skipped)
                       .arg(AResult.Failed);
    constexpr int Listed = 10;
    const QStringList shown = AResult.Malformed.mid(0, Listed);
    if (!shown.isEmpty()) text += "\n\n" + shown.join('\n');
    if (AResult.Malformed.size() > Listed) text += QString("\n... and %1 more.").arg(AResult.Malformed.size() - Listed);
    return text;
}
