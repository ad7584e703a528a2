// The ICD-10 code import on the embedded database: the time to import a generated code file (read, check, skip the
// stored codes, draw keys, write in one transaction) beside the floor, the same rows inserted in one transaction with
// the engine's C API, the statement prepared once (the faster of one row and of the import's rows per statement).
// The import should cost no more than 1.5 times the floor.
//   bench_icd10_import [codes]      (75000 when not given)

#include "ICD10Codes.h"
#include "Procedures.h"
#include "Schema.h"
#include "SQLConnection.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QSqlDriver>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// The floor: the same rows written with the engine's own API, each statement prepared once and stepped per row
// group, in one transaction.
void BareInsert(TSQLConnection &conn, const std::vector<TCode> &codes, int rowsPerStatement)
{
    sqlite3 *db = *static_cast<sqlite3 *const *>(conn.Database().driver()->handle().constData());
    auto prepare = [db](int rows) {
        QStringList values;
        for (int i = 0; i < rows; ++i) values << "(?, 9, ?, ?, ?, 'F', 'F')";
        const QByteArray sql = ("INSERT INTO CODESET (CODESETPK, CODETYPEPK, CODEID, SHORTDESC, LONGDESC, TAXABLE, "
                                "CLAIMCHARGE) VALUES " + values.join(", ")).toUtf8();
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) std::abort();
        return stmt;
    };
    auto text = [](sqlite3_stmt *stmt, int index, const QString &value) {
        sqlite3_bind_text16(stmt, index, value.utf16(), int(value.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    };
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt *full = prepare(rowsPerStatement);
    sqlite3_stmt *tail = nullptr;
    for (size_t start = 0; start < codes.size(); start += rowsPerStatement) {
        const size_t end = std::min(codes.size(), start + rowsPerStatement);
        sqlite3_stmt *stmt = end - start == size_t(rowsPerStatement) ? full : (tail = prepare(int(end - start)));
        for (size_t i = start; i < end; ++i) {
            const int at = int(i - start) * 4;
            sqlite3_bind_int64(stmt, at + 1, qint64(i + 1));
            text(stmt, at + 2, codes[i].Code);
            text(stmt, at + 3, codes[i].Description.left(60));
            text(stmt, at + 4, codes[i].Description.left(200));
        }
        if (sqlite3_step(stmt) != SQLITE_DONE) std::abort();
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(full);
    sqlite3_finalize(tail);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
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
        for (int rows : {1, RowsPerStatement}) {
            auto bare = NewDatabase(dir.path() + QString("/bare%1_%2.db").arg(run).arg(rows));
            timer.start();
            BareInsert(*bare, codes, rows);
            insertMs = std::min(insertMs, timer.nsecsElapsed() / 1e6);
        }

        auto imported = NewDatabase(dir.path() + QString("/import%1.db").arg(run));
        timer.restart();
        result = ImportICD10Codes(*imported, ReadICD10CodeFile(fileName));
        importMs = std::min(importMs, timer.nsecsElapsed() / 1e6);
        stored = imported->ExecScalar("SELECT COUNT(*) FROM CODESET WHERE CODETYPEPK = 9").toInt();
    }
    std::printf("bench_icd10_import: %d codes, %d inserted: C-API insert prepared once %.1f ms, import %.1f ms, "
                "ratio %.2f\n",
                count, result.Inserted, insertMs, importMs, importMs / insertMs);
    return result.Inserted == count && stored == count ? 0 : 1;
}
