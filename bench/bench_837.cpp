// The 837 batch against a bare read of its rows, on an embedded database in a temporary folder.
//   bench_837 <claims> [runs]        e.g. 500, 5000, 50000 (two service lines a claim, a patient per ten claims)
// One line: the bare read (the claim query and the line query through the same driver, every value read), the
// build and write (the claims read and built, the transmission stored, the interchange file written from it), their
// ratio, and the peak memory each added to the process.
#include "BenchSupport.h"
#include "Procedures.h"
#include "Schema.h"
#include "TInterchangeFile.h"
#include "TTransmissionBuilder.h"
#include "TransmissionFixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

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

// Runs a query of the builder's text with Qt SQL alone and reads every value of every row; the rows read.
qint64 BareRead(TSQLConnection &conn, const QStringList &sql, const TParamValues &params)
{
    QSqlQuery q(conn.Database());
    q.setForwardOnly(true);
    if (!q.prepare(sql.join('\n'))) throw std::runtime_error("the bare query does not prepare");
    for (const auto &[name, value] : params) q.bindValue(":" + name, value.Data);
    if (!q.exec()) throw std::runtime_error("the bare query does not run");
    qint64 rows = 0, values = 0;
    const int columns = q.record().count();
    while (q.next()) {
        ++rows;
        for (int i = 0; i < columns; ++i) values += q.value(i).isValid();
    }
    return rows + (values < 0 ? 1 : 0);
}

void Read(TSQLConnection &conn)
{
    TParamValues params;
    BareRead(conn, TTransmissionBuilder::ClaimQueryText(Filter(), params), params);
    BareRead(conn, TTransmissionBuilder::LineQueryText(Filter(), params), params);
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

// Times the build like bench::Measure, each run after the previous run's transmission and claim links are gone: the
// clearing is the bench's own, and links left behind would make every run store into a larger table.
bench::TFigure MeasureBuilds(TSQLConnection &conn, int runs, const std::function<void()> &build)
{
    bench::TFigure figure;
    for (int i = 0; i < runs; ++i) {
        conn.ExecSQL("DELETE FROM PCLAIMTRANSMISSION");
        conn.ExecSQL("DELETE FROM TRANSMISSION");
        const bench::TFigure one = bench::Measure(1, build);
        figure.All.push_back(one.Ms);
        figure.PeakMiB = std::max(figure.PeakMiB, one.PeakMiB);
    }
    std::vector<double> sorted = figure.All;
    std::sort(sorted.begin(), sorted.end());
    figure.Ms = sorted[sorted.size() / 2];
    return figure;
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
    qint64 fileSize = 0;
    const bench::TFigure read = bench::Measure(runs, [&] { Read(conn); });
    const bench::TFigure build = MeasureBuilds(conn, runs, [&] { fileSize = BuildAndWrite(conn, path); });
    std::printf("bench_837 %d claims: bare read %.1f ms, build and write %.1f ms, ratio %.2f; peak memory added: read "
                "%.1f MiB, build and write %.1f MiB (file %.1f MiB)\n",
                claims, read.Ms, build.Ms, build.Ms / read.Ms, read.PeakMiB, build.PeakMiB, fileSize / 1048576.0);
    return 0;
}
