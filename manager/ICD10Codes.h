#pragma once
// The ICD-10-CM diagnosis codes of CODESET (code type 9): the form a code is typed and stored in, and the import of
// a code file. No windows here; the import window and the benchmark drive these.
//
//   const TICD10CodeFile file = ReadICD10CodeFile(path);           // throws EICD10FileError for an unusable file
//   const TICD10ImportResult r = ImportICD10Codes(*MainConnection, file, [&](int n) { return !cancelled; });
//
// The code file: one code per line, no header. Characters 1 to 8 hold the code, left-aligned and padded with
// blanks; the rest of the line is the description, taken as it stands. Text is in the Windows ANSI code page, or
// UTF-8 (with or without its byte-order mark).

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

class TSQLConnection;

// An ICD-10-CM code as stored: a letter, a digit, a digit or letter, then up to four letters or digits, in upper
// case and without the point (" e11.9" gives "E119"). Empty when the text is no such code.
QString ICD10CodeFromText(const QString &AText);

// A file the import cannot take as a whole (missing, unreadable, not text, overlong lines, cut short). The message
// is the user's.
class EICD10FileError : public std::runtime_error
{
public:
    explicit EICD10FileError(const QString &AMessage) : std::runtime_error(AMessage.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};

struct TICD10FileLine
{
    int LineNo;            // 1-based
    QString Code;          // as stored
    QString Description;   // as it stands after the eighth character
};

struct TICD10CodeFile
{
    std::vector<TICD10FileLine> Codes;   // the well-formed lines, in file order
    int BlankLines = 0;
    QStringList Malformed;               // "Line 7: ..." for each line that is neither blank nor a code
};

// The longest line the import reads (the descriptions it keeps are 200 characters at the most).
constexpr int ICD10MaxLineLength = 4096;
// The largest file it reads.
constexpr qint64 ICD10MaxFileSize = 64 * 1024 * 1024;

// Reads and checks a whole code file before anything is written; throws EICD10FileError.
TICD10CodeFile ReadICD10CodeFile(const QString &AFileName);
// The same for the file's contents.
TICD10CodeFile ParseICD10CodeFile(const QByteArray &AContents);

struct TICD10ImportResult
{
    int Inserted = 0;
    int Skipped = 0;      // blank lines and codes already stored (or met earlier in the file)
    int Failed = 0;       // malformed lines
    bool Cancelled = false;
    QStringList Malformed;
};

// Progress: called after every 100th row written with the count so far; false cancels the import.
using TICD10ImportProgress = std::function<bool(int AImported)>;
constexpr int ICD10ProgressStep = 100;

// Writes the file's codes that CODESET does not hold yet as code type 9 rows (TAXABLE and CLAIMCHARGE "F",
// SHORTDESC and LONGDESC the description cut to 60 and 200 characters), all in one transaction, with keys drawn in
// blocks. A cancelled or failed import writes nothing (a database error passes on to the caller).
TICD10ImportResult ImportICD10Codes(TSQLConnection &AConnection, const TICD10CodeFile &AFile,
                                    const TICD10ImportProgress &AProgress = {});

// The text that reports an import to the user.
QString ICD10ImportReport(const TICD10ImportResult &AResult);
