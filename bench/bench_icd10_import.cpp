// The ICD-10 code import on the embedded database: the time to import a generated code file (read, check, skip the
// stored codes, draw keys, write in one transaction) beside the time of a bare multi-row INSERT of the same rows in
// one transaction, through the same connection layer and with as many rows per statement. The import should cost
// no more than twice the insert.
//   bench_icd10_import [codes]      (75000 when not given)

#include "ICD10Codes.h"
#include "Procedures.h"
#include "Schema.h"
#include "SQLConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int RowsPerStatement = 10;

struct TCode
{
    QString Code;
    QString Description;
};

// Distinct codes: a letter and two digits per 10,000, then four digits.
std::vector<TCode> Generate(int count)
{
    std::vector<TCode> codes;
    codes.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int category = i / 10000;
        const QString code = QString("%1%2%3")
                                 .arg(QChar('A' + category % 26))
                                 .arg(category / 26 % 100, 2, 10, QChar('0'))
                                 .arg(i % 10000, 4, 10, QChar('0'));
        codes.push_back({code, QString("Generated diagnosis %1, of the benchmark's own code set, with a description of "
                                       "realistic length").arg(i)});
    }
    return codes;
}

std::unique_ptr<TSQLConnection> NewDatabase(const QString &file)
{
    TConnectionProfile profile;
    profile.Engine = TEngine::SQLite;
    profile.Database = file;
    profile.CreateIfMissing = true;
    auto conn = std::make_unique<TSQLConnection>(profile);
    conn->Open();
    CreateSchema(*conn, TDatabaseKind::Main);
    return conn;
}

void BareInsert(TSQLConnection &conn, const std::vector<TCode> &codes)
{
    TDBTransaction transaction(conn);
    for (size_t start = 0; start < codes.size(); start += RowsPerStatement) {
        const size_t end = std::min(codes.size(), start + RowsPerStatement);
        QStringList rows;
        TParamValues values;
        for (size_t i = start; i < end; ++i) {
            const QString n = QString::number(i - start);
            rows << QString("(:K%1, 9, :C%1, :S%1, :L%1, 'F', 'F')").arg(n);
            values.push_back({"K" + n, int(i + 1)});
            values.push_back({"C" + n, codes[i].Code});
            values.push_back({"S" + n, codes[i].Description.left(60)});
            values.push_back({"L" + n, codes[i].Description.left(200)});
        }
        conn.ExecSQL("INSERT INTO CODESET (CODESETPK, CODETYPEPK, CODEID, SHORTDESC, LONGDESC, TAXABLE, CLAIMCHARGE) "
                     "VALUES " + rows.join(", "),
                     values);
    }
    transaction.Commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 75000;
    QTemporaryDir dir;
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (auto scope : {QSettings::SystemScope, QSettings::UserScope}) QSettings::setPath(format, scope, dir.path());
    RegisterDatabaseProcedures();
    const std::vector<TCode> codes = Generate(count);

    // The code file: the code in the first eight characters, the description after them.
    const QString fileName = dir.path() + "/codes.txt";
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    for (const TCode &c : codes) file.write((c.Code.leftJustified(8) + c.Description + "\r\n").toLatin1());
    file.close();

    // Each side the best of three runs on a fresh database, so a busy machine disturbs the ratio less.
    double insertMs = 1e300;
    double importMs = 1e300;
    TICD10ImportResult result;
    int stored = 0;
    QElapsedTimer timer;
    for (int run = 0; run < 3; ++run) {
        auto bare = NewDatabase(dir.path() + QString("/bare%1.db").arg(run));
        timer.start();
        BareInsert(*bare, codes);
        insertMs = std::min(insertMs, timer.nsecsElapsed() / 1e6);

        auto imported = NewDatabase(dir.path() + QString("/import%1.db").arg(run));
        timer.restart();
        result = ImportICD10Codes(*imported, ReadICD10CodeFile(fileName));
        importMs = std::min(importMs, timer.nsecsElapsed() / 1e6);
        stored = imported->ExecScalar("SELECT COUNT(*) FROM CODESET WHERE CODETYPEPK = 9").toInt();
    }
    std::printf("bench_icd10_import: %d codes, %d inserted: import %.1f ms, bare multi-row INSERT %.1f ms, "
                "import/insert %.2f (at most 2)\n",
                count, result.Inserted, importMs, insertMs, importMs / insertMs);
    return result.Inserted == count && stored == count ? 0 : 1;
}
