// Builds and writes an 837 batch of 5,000 professional claims (two service lines each, 500 patients, two
// payers) from an embedded database, reporting claims per second: reading and building the sets, writing the
// interchange file, and both together. The database, the preferences and the log live in a temporary folder.
#include "Procedures.h"
#include "Schema.h"
#include "TInterchangeFile.h"
#include "TTransmissionBuilder.h"
#include "TransmissionFixture.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace transmissionfixture;

constexpr int Claims = 5000;
constexpr int Patients = 500;
const int TransmissionKey = 1;

struct TBatch
{
    std::unique_ptr<QTemporaryDir> Dir;
    std::unique_ptr<TSQLConnection> Conn;
};

TBatch &Batch()
{
    static TBatch batch;
    return batch;
}

TDateTime Stamp() { return EncodeDateTime(2025, 3, 14, 9, 30, 0, 0); }

void Seed(TSQLConnection &conn)
{
    TTransmissionFixture fix(conn);
    TDBTransaction tx(conn);
    fix.Base(QString());
    for (int p = 1; p <= Patients; ++p) {
        fix.AddPatient(p, QString("Patient%1").arg(p), "Pat", p % 2 ? "F" : "M", EncodeDate(1950 + p % 50, 1 + p % 12, 1));
        fix.AddCoverage(p, p, p % 2 ? LakesidePK : PrairiePK, SelfRelationship, QString("Patient%1").arg(p), "Pat",
                        QString("M%1").arg(p));
    }
    for (int k = 1; k <= Claims; ++k) {
        const int patient = 1 + k % Patients;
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

TSQLConnection &Database()
{
    TBatch &b = Batch();
    if (!b.Conn) {
        b.Dir = std::make_unique<QTemporaryDir>();
        // Keep the preferences and the log out of the user's own folders.
        qputenv("HOME", b.Dir->path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (b.Dir->path() + "/config").toUtf8());
        qputenv("XDG_DOCUMENTS_DIR", b.Dir->path().toUtf8());
        for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            for (auto scope : {QSettings::SystemScope, QSettings::UserScope}) QSettings::setPath(format, scope, b.Dir->path());
        TConnectionProfile profile;
        profile.Engine = TEngine::SQLite;
        profile.Database = b.Dir->path() + "/bench837.db";
        profile.CreateIfMissing = true;
        SetConnectionProfile(profile, dgMain);
        RegisterDatabaseProcedures();
        b.Conn = std::make_unique<TSQLConnection>(profile);
        b.Conn->Open();
        CreateSchema(*b.Conn, TDatabaseKind::Main);
        Seed(*b.Conn);
    }
    return *b.Conn;
}

// Every unsent claim of the professional unit, built.
std::unique_ptr<TTransmissionBuilder> Build(TSQLConnection &conn)
{
    auto builder = std::make_unique<TTransmissionBuilder>(conn, ReadReceiverUnit(conn, ProfessionalUnitPK));
    builder->Options.IntGroupTime = Stamp();
    builder->Options.Usage = "P";
    builder->OpenClaims({.ReceiverPK = ReceiverPK, .X12Type = 0, .BillingProviderPK = BillingProviderPK,
                         .PayerPK = 0, .TransmissionPK = 0, .AllUnsent = true, .ClaimKeys = {}});
    builder->Build();
    return builder;
}

// The build stored as the transmission the file is written from.
TDataRow Store(TSQLConnection &conn, const TTransmissionBuilder &builder)
{
    conn.ExecSQL("DELETE FROM TRANSMISSION");
    conn.ExecSQL("INSERT INTO TRANSMISSION (TRANSMISSIONPK, RECEIVERUNITPK, AUTHINFOQUALIFIER, SECURITYINFOQUALIFIER, "
                 "SENDERIDQUALIFIER, SENDERID, RECEIVERIDQUALIFIER, RECEIVERID, ISAVERSION, INT_GROUP_TIME, "
                 "CONTROLSTANDARDSID, TRANSCONTROLNO, ACKREQUESTED, USAGE, ELEMENTSEPARATOR, SEGMENTTERMINATOR, "
                 "DELIMITER, GROUPCONTROLNO, FIDCODE, SENDERUNITCODE, RESPONSIBLEAGENCY, VERSIONCODE, SEGMENTCOUNT, "
                 "TRANSCONTENT) VALUES (:K, 1, '00', '00', 'ZZ', 'DEMOSC', 'ZZ', 'CH01', '00401', :T, 'U', "
                 "'000000001', '0', 'P', '*', '~', ':', '1', 'HC', 'DEMOSC', 'X', '004010X098A1', :N, :B)",
                 {{"K", TransmissionKey}, {"T", DateTimeValue(Stamp())}, {"N", builder.SetCount()},
                  {"B", builder.Content()}});
    return ReadTransmission(conn, TransmissionKey);
}

void ReportClaims(benchmark::State &state)
{
    state.counters["claims/s"] = benchmark::Counter(double(Claims), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Build837(benchmark::State &state)
{
    TSQLConnection &conn = Database();
    for (auto _ : state) benchmark::DoNotOptimize(Build(conn)->Content().size());
    ReportClaims(state);
}

void BM_Write837(benchmark::State &state)
{
    TSQLConnection &conn = Database();
    TInterchangeFile file(Store(conn, *Build(conn)));
    const QString path = Batch().Dir->path() + "/batch.txt";
    for (auto _ : state)
        if (!file.Write(path, true)) state.SkipWithError(file.Error().toStdString().c_str());
    ReportClaims(state);
}

void BM_BuildAndWrite837(benchmark::State &state)
{
    TSQLConnection &conn = Database();
    const QString path = Batch().Dir->path() + "/batch.txt";
    for (auto _ : state) {
        TInterchangeFile file(Store(conn, *Build(conn)));
        if (!file.Write(path, true)) state.SkipWithError(file.Error().toStdString().c_str());
    }
    ReportClaims(state);
}

} // namespace

BENCHMARK(BM_Build837)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write837)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAndWrite837)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Batch().Conn.reset();
    return 0;
}
