// The 837 batch against the same statements stepped with the engine's C API, on an embedded database in a
// temporary folder.
//   bench_837 <claims> [runs]        e.g. 500, 5000, 50000 (two service lines a claim, a patient per ten claims)
// One line: the floor (the builder's claim and line queries, same text, parameters and order, stepped with the C
// API on the same connection, every column read), the build and write (the claims read and built, the transmission
// stored, the interchange file written from it), the peak memory each added to the process, and the median of the
// paired rounds' ratios.
#include "BenchSupport.h"
#include "Procedures.h"
#include "Schema.h"
#include "TInterchangeFile.h"
#include "TTransmissionBuilder.h"
#include "TransmissionFixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>

namespace {

using namespace transmissionfixture;

const int TransmissionKey = 1;
TDateTime Stamp() { return EncodeDateTime(2025, 3, 14, 9, 30, 0, 0); }

void Seed(TSQLConnection &conn, int claims)
{
    TTransmissionFixture fix(conn);
    TDBTransaction tx(conn);
    fix.Base(QString());
    const int patients = std::max(claims / 10, 1);
    for (int p = 1; p <= patients; ++p) {
        fix.AddPatient(p, QString("Patient%1").arg(p), "Pat", p % 2 ? "F" : "M", EncodeDate(1950 + p % 50, 1 + p % 12, 1));
        fix.AddCoverage(p, p, p % 2 ? LakesidePK : PrairiePK, SelfRelationship, QString("Patient%1").arg(p), "Pat",
                        QString("M%1").arg(p));
    }
    for (int k = 1; k <= claims; ++k) {
        const int patient = 1 + k % patients;
        fix.AddClaim({.Key = k, .Coverage = patient, .Amount = 250, .Signature = "Y", .AcceptCode = "A",
                      .Benefits = "Y", .Release = "Y", .SignatureSource = "P", .DiagCodes = "HI*BK:7242*BF:72210~",
                      .RenderingNM1 = "NM1*82*1*Carter*Anne****34*987654321~",
                      .RenderingPRV = "PRV*PE*ZZ*207X00000X~", .RenderingNPI = "REF*XX*1098765432~",
                      .OnsetDate = EncodeDate(2025, 3, 1)},
                     patient);
        for (int line = 0; line < 2; ++line)
            fix.AddLine({.Key = 2 * k + line, .Claim = k, .LineNo = line + 1, .ServiceDate = EncodeDate(2025, 3, 10),
                         .ProcedureID = line ? "HC:87880" : "HC:99213:25", .Amount = 125, .Facility = "11",
                         .LineItemType = 1, .CodeID = line ? "87880" : "99213"});
    }
    tx.Commit();
}

TClaimFilter Filter()
{
    return {.ReceiverPK = ReceiverPK, .X12Type = 0, .BillingProviderPK = BillingProviderPK, .PayerPK = 0,
            .TransmissionPK = 0, .AllUnsent = true, .ClaimKeys = {}};
}

// A statement of the builder's text with its parameters, prepared with the engine's C API.
sqlite3_stmt *Prepare(sqlite3 *db, const QStringList &sql, const TParamValues &params)
{
    const QByteArray text = sql.join('\n').toUtf8();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    for (const auto &[name, value] : params) {
        const int at = sqlite3_bind_parameter_index(stmt, (":" + name).toUtf8().constData());
        if (at == 0) continue;
        const QVariant &v = value.Data;
        if (!v.isValid() || v.isNull()) sqlite3_bind_null(stmt, at);
        else if (v.typeId() == QMetaType::Double) sqlite3_bind_double(stmt, at, v.toDouble());
        else if (v.typeId() == QMetaType::QString) {
            const QByteArray utf8 = v.toString().toUtf8();
            sqlite3_bind_text(stmt, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        } else sqlite3_bind_int64(stmt, at, v.toLongLong());
    }
    return stmt;
}

// Every column of the statement's current row, as its storage class gives it; a checksum, so nothing is skipped.
quint64 ReadRow(sqlite3_stmt *stmt, int columns)
{
    quint64 sum = 0;
    for (int c = 0; c < columns; ++c) {
        switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER: sum += quint64(sqlite3_column_int64(stmt, c)); break;
        case SQLITE_FLOAT: sum += quint64(sqlite3_column_double(stmt, c)); break;
        case SQLITE_NULL: break;
        default: sum += quint64(sqlite3_column_bytes(stmt, c)) + uchar(*static_cast<const char *>(sqlite3_column_blob(stmt, c))); break;
        }
    }
    return sum;
}

// The floor: the builder's claim query and line query, stepped side by side with the C API as the builder steps
// them (a claim, then that claim's lines), every column of every row read; the rows read.
qint64 BareRead(sqlite3 *db)
{
    TParamValues params;
    const QStringList claimSql = TTransmissionBuilder::ClaimQueryText(Filter(), params);
    const QStringList lineSql = TTransmissionBuilder::LineQueryText(Filter(), params);
    sqlite3_stmt *claims = Prepare(db, claimSql, params);
    sqlite3_stmt *lines = Prepare(db, lineSql, params);
    const int claimColumns = sqlite3_column_count(claims), lineColumns = sqlite3_column_count(lines);
    int lineRc = sqlite3_step(lines);
    qint64 rows = 0;
    quint64 sum = 0;
    while (sqlite3_step(claims) == SQLITE_ROW) {
        ++rows;
        sum += ReadRow(claims, claimColumns);
        const qint64 key = sqlite3_column_int64(claims, 0);
        for (; lineRc == SQLITE_ROW && sqlite3_column_int64(lines, 0) == key; lineRc = sqlite3_step(lines)) {
            ++rows;
            sum += ReadRow(lines, lineColumns);
        }
    }
    sqlite3_finalize(claims);
    sqlite3_finalize(lines);
    static volatile quint64 sink;
    sink = sum;
    return rows;
}

// Builds every unsent claim, stores the transmission and writes its file; the file's size.
qint64 BuildAndWrite(TSQLConnection &conn, const QString &path)
{
    TTransmissionBuilder builder(conn, ReadReceiverUnit(conn, ProfessionalUnitPK));
    builder.Options.IntGroupTime = Stamp();
    builder.Options.Usage = "P";
    builder.OpenClaims(Filter());
    builder.Build();
    {
        TDBTransaction tx(conn);
        conn.ExecSQL("INSERT INTO TRANSMISSION (TRANSMISSIONPK, RECEIVERUNITPK, AUTHINFOQUALIFIER, SECURITYINFOQUALIFIER, "
                     "SENDERIDQUALIFIER, SENDERID, RECEIVERIDQUALIFIER, RECEIVERID, ISAVERSION, INT_GROUP_TIME, "
                     "CONTROLSTANDARDSID, TRANSCONTROLNO, ACKREQUESTED, USAGE, ELEMENTSEPARATOR, SEGMENTTERMINATOR, "
                     "DELIMITER, GROUPCONTROLNO, FIDCODE, SENDERUNITCODE, RESPONSIBLEAGENCY, VERSIONCODE, SEGMENTCOUNT, "
                     "TRANSCONTENT) VALUES (:K, 1, '00', '00', 'ZZ', 'DEMOSC', 'ZZ', 'CH01', '00401', :T, 'U', "
                     "'000000001', '0', 'P', '*', '~', ':', '1', 'HC', 'DEMOSC', 'X', '004010X098A1', :N, :B)",
                     {{"K", TransmissionKey}, {"T", DateTimeValue(Stamp())}, {"N", builder.SetCount()},
                      {"B", builder.ContentPiece(0)}});
        SaveClaimLinks(conn, TransmissionKey, builder.Links());
        SaveContentPieces(conn, TransmissionKey, builder);
        tx.Commit();
    }
    TInterchangeFile file(ReadTransmission(conn, TransmissionKey), &conn);
    if (!file.Write(path, true)) throw std::runtime_error(file.Error().toStdString());
    return file.BytesWritten();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int claims = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    QTemporaryDir dir;
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("VELMORA_BENCH_KEEP"));   // set: the folder stays for a look
    bench::KeepSettingsIn(dir.path());
    TConnectionProfile profile;
    profile.Engine = TEngine::SQLite;
    profile.Database = dir.path() + "/bench837.db";
    profile.CreateIfMissing = true;
    SetConnectionProfile(profile, dgMain);
    RegisterDatabaseProcedures();
    TSQLConnection conn(profile);
    conn.Open();
    CreateSchema(conn, TDatabaseKind::Main);
    Seed(conn, claims);

    const QString path = dir.path() + "/batch.txt";
    sqlite3 *db = *static_cast<sqlite3 *const *>(conn.Database().driver()->handle().constData());
    qint64 fileSize = 0;
    // Paired rounds: the floor, then the build, each round's ratio taken; each build after the previous run's
    // transmission and claim links are gone (links left behind would make every run store into a larger table).
    bench::TFigure read, build;
    std::vector<double> ratios;
    for (int i = 0; i < runs; ++i) {
        const bench::TFigure r = bench::Measure(1, [&] { BareRead(db); });
        conn.ExecSQL("DELETE FROM PCLAIMTRANSMISSION");
        conn.ExecSQL("DELETE FROM TRANSMISSION");
        const bench::TFigure b = bench::Measure(1, [&] { fileSize = BuildAndWrite(conn, path); });
        read.All.push_back(r.Ms);
        build.All.push_back(b.Ms);
        read.PeakMiB = std::max(read.PeakMiB, r.PeakMiB);
        build.PeakMiB = std::max(build.PeakMiB, b.PeakMiB);
        ratios.push_back(b.Ms / r.Ms);
    }
    std::printf("bench_837 %d claims: C-API read of the same statements %.1f ms, build and write %.1f ms; peak memory "
                "added: read %.1f MiB, build and write %.1f MiB (file %.1f MiB); ratio %.2f\n",
                claims, bench::Percentile(read.All, 0.5), bench::Percentile(build.All, 0.5), read.PeakMiB,
                build.PeakMiB, fileSize / 1048576.0, bench::Percentile(ratios, 0.5));
    return 0;
}
