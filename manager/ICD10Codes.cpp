#include "ICD10Codes.h"

#include "SQLConnection.h"
#include "SQLQuery.h"
#include "StoredProc.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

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

QString ICD10CodeFromText(const QString &AText)
{
    static const QRegularExpression code("^([A-Z][0-9][0-9A-Z])(?:\\.?([0-9A-Z]{1,4}))?$");
    const QRegularExpressionMatch m = code.match(AText.trimmed().toUpper());
    return m.hasMatch() ? m.captured(1) + m.captured(2) : QString();
}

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
    QStringList lines = text.split('\n');
    lines.removeLast();   // after the last line break
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines[i];
        if (line.endsWith('\r')) line.chop(1);
        if (line.size() > ICD10MaxLineLength)
            throw EICD10FileError(QString("Line %1 is longer than %2 characters: the file is not a file of ICD-10 "
                                          "codes.%3")
                                      .arg(lineNo)
                                      .arg(ICD10MaxLineLength)
                                      .arg(NothingImported));
        for (const QChar c : line)
            if ((c.unicode() < 0x20 && c != '\t') || c.unicode() == 0x7F)
                throw EICD10FileError(QString("Line %1 holds control characters: the file is not plain text.%2")
                                          .arg(lineNo)
                                          .arg(NothingImported));
        if (line.trimmed().isEmpty()) {
            ++result.BlankLines;
            continue;
        }
        const QString code = ICD10CodeFromText(line.left(CodeWidth));
        const QString description = line.mid(CodeWidth);
        // A code without a description is still a code: it is imported with an empty one.
        if (code.isEmpty())
            result.Malformed << QString("Line %1: \"%2\" is not an ICD-10 code.").arg(lineNo).arg(line.left(CodeWidth).trimmed());
        else
            result.Codes.push_back({lineNo, code, description});
    }
    return result;
}

namespace {

// The stored ICD-10-CM codes, in their stored form.
QSet<QString> StoredCodes(TSQLConnection &AConnection)
{
    QSet<QString> codes;
    TSQLQuery q(AConnection);
    q.SetSQL("SELECT CODEID FROM CODESET WHERE CODETYPEPK = 9");
    for (q.Open(); !q.Eof(); q.Next()) codes.insert(q.FieldByName("CODEID").AsString().trimmed().toUpper().remove('.'));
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
    QSet<QString> known = StoredCodes(AConnection);
    std::vector<const TICD10FileLine *> fresh;
    for (const TICD10FileLine &line : AFile.Codes) {
        if (known.contains(line.Code)) {
            ++result.Skipped;
            continue;
        }
        known.insert(line.Code);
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
