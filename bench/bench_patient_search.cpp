// The patient look-up typed into letter by letter, against the raw query of each keystroke.
//   bench_patient_search <patients> [sqlite|pg]      e.g. 100000; pg: a throwaway database on the server that
//                                                    VELMORA_TEST_PG names (scripts/test's form), dropped after
// One line an engine: the raw query (the look-up's columns, the same search-key condition, every value read through
// Qt SQL) and the look-up's own search as typed (the query, its grid and detail panel), p50 and p95 per keystroke,
// and the ratio of the p50s.
#include "BenchSupport.h"
#include "CommonRoutines.h"
#include "Procedures.h"
#include "Schema.h"
#include "TDataServices.h"
#include "TRadioGroup.h"
#include "TfmPatientLookUp.h"
#include "TdmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

// Name parts whose mix spreads the patients over the alphabet as real names do, unevenly.
const char *const Starts[] = {"Sm", "J", "W", "Br", "Da", "Mi", "Mo", "Ta", "An", "Th", "Ja", "Ma", "Ha", "Ro",
                              "Cl", "Le", "Wa", "Ha", "Al", "Yo", "Ki", "Wr", "Lo", "Hi", "Sc", "Gr", "Ne", "Ad",
                              "Ba", "Ca", "Ni", "Ca", "Pe", "Ph", "Ev", "Ed", "Co", "St", "Pa", "Mu", "Ri", "Ga"};
const char *const Middles[] = {"ith", "ohn", "ill", "own", "vi", "ll", "ore", "yl", "der", "om", "cks", "rt",
                               "rri", "ber", "ar", "ew", "lk", "ll", "len", "ung", "ng", "ight", "pe", "ll"};
const char *const Ends[] = {"", "son", "s", "er", "ez", "ton", "man", "ford", "ley", "ins", "es", "ard"};
const char *const Firsts[] = {"James", "Mary", "Robert", "Patricia", "John", "Jennifer", "Michael", "Linda",
                              "David", "Elizabeth", "William", "Barbara", "Richard", "Susan", "Joseph", "Jessica"};

template <typename T, std::size_t N> const char *Pick(const T (&AList)[N], QRandomGenerator &ARandom)
{
    return AList[ARandom.bounded(int(N))];
}

void Seed(TSQLConnection &AConn, int APatients)
{
    QRandomGenerator random(837);
    TDBTransaction tx(AConn);
    constexpr int RowsPerStatement = 100;
    for (int from = 0; from < APatients; from += RowsPerStatement) {
        QStringList rows;
        TParamValues params;
        for (int i = from; i < std::min(APatients, from + RowsPerStatement); ++i) {
            const QString n = QString::number(i - from);
            rows << QString("(:I%1, :L%1, :F%1, :D%1, 'T', 0)").arg(n);
            params.push_back({"I" + n, QString("P%1").arg(i + 1, 7, 10, QChar('0'))});
            params.push_back({"L" + n, QString(Pick(Starts, random)) + Pick(Middles, random) + Pick(Ends, random)});
            params.push_back({"F" + n, QString(Pick(Firsts, random))});
            params.push_back({"D" + n, DateTimeValue(EncodeDate(1930 + random.bounded(90), 1 + random.bounded(12),
                                                                1 + random.bounded(28)))});
        }
        AConn.ExecSQL("INSERT INTO PATIENT (PATIENTID, LNAME, FNAME, DOB, ISACTIVE, CANDIDATE) VALUES " + rows.join(", "),
                      params);
    }
    tx.Commit();
    if (AConn.Engine() == TEngine::PostgreSQL) AConn.ExecSQL("ANALYZE PATIENT");
    else AConn.ExecSQL("ANALYZE");
}

// The look-up's columns with its search-key condition for a last name, every value read.
void RawQuery(TSQLConnection &AConn, const QString &ATyped)
{
    const QString key = TfmPatientLookUp::SearchKey(ATyped);
    QString next = key;
    next.back() = QChar(char16_t(next.back().unicode() + 1));
    QSqlQuery q(AConn.Database());
    q.setForwardOnly(true);
    q.prepare("SELECT PATIENTPK, PATIENTID, LNAME, PreviousLName, FNAME, SSN, COLLECTIONS, RESTRICTED, LAWSUIT FROM PATIENT "
              "WHERE LNAMESEARCH >= :F AND LNAMESEARCH < :T AND (CANDIDATE = 0 OR CANDIDATE IS NULL) "
              "AND (ISACTIVE = 'T' OR ISACTIVE IS NULL) ORDER BY LNAME, FNAME");
    q.bindValue(":F", key);
    q.bindValue(":T", next);
    if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
    qint64 values = 0;
    const int columns = q.record().count();
    while (q.next())
        for (int i = 0; i < columns; ++i) values += q.value(i).isValid();
    if (values < 0) std::puts("");
}

// What a user types: a few last names, a letter at a time.
QStringList Keystrokes()
{
    QStringList typed;
    for (const QString name : {"Smith", "Johnson", "Williams", "Brown", "Davis", "Miller", "Moore", "Taylor", "Harris",
                               "Clark", "Lewis", "Walker", "Young", "King", "Wright", "Scott", "Green", "Adams"})
        for (int n = 1; n <= name.size(); ++n) typed << name.left(n);
    return typed;
}

void Run(const TConnectionProfile &AProfile, const char *AEngine, int APatients)
{
    SetConnectionProfile(AProfile, dgMain);
    TSQLConnection conn(AProfile);
    conn.Open();
    CreateSchema(conn, TDatabaseKind::Main);
    Seed(conn, APatients);
    MainConnection = &conn;
    {
        TdmMain module(nullptr, true);
        TfmPatientLookUp form(nullptr, 0, 1, false);   // the administrator: no caseload condition
        form.rgSearch->SetItemIndex(1);
        form.rgSearchClick();
        form.rbSearchAsIType->setChecked(true);
        form.cbOnlyShowActive->setChecked(true);
        QLineEdit *box = form.SearchBox();
        const QStringList typed = Keystrokes();
        std::vector<double> raw, lookUp;
        for (const QString &text : typed) {
            raw.push_back(bench::Measure(1, [&] { RawQuery(conn, text); }).Ms);
            lookUp.push_back(bench::Measure(1, [&] {
                box->setText(text);
                emit box->textEdited(text);
            }).Ms);
        }
        const double rawP50 = bench::Percentile(raw, 0.5), lookUpP50 = bench::Percentile(lookUp, 0.5);
        std::printf("bench_patient_search %s %d patients, %lld keystrokes: raw query p50 %.2f ms p95 %.2f ms, look-up "
                    "p50 %.2f ms p95 %.2f ms, ratio %.2f\n",
                    AEngine, APatients, static_cast<long long>(typed.size()), rawP50, bench::Percentile(raw, 0.95),
                    lookUpP50, bench::Percentile(lookUp, 0.95), lookUpP50 / rawP50);
        std::fflush(stdout);
    }
    MainConnection = nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int patients = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const QString engine = argc > 2 ? QString(argv[2]) : QString("sqlite");
    QTemporaryDir dir;
    bench::KeepSettingsIn(dir.path());
    SetApplicationName("Billing");
    RegisterDatabaseProcedures();
    if (engine == "pg") {
        TConnectionProfile server = TConnectionProfile::FromConnInfo(qEnvironmentVariable("VELMORA_TEST_PG"));
        if (server.Database.isEmpty()) server.Database = "postgres";
        const QString name = QString("velmora_bench_%1").arg(QCoreApplication::applicationPid());
        {
            TSQLConnection admin(server);
            admin.Open();
            admin.ExecSQL("CREATE DATABASE " + name);
        }
        TConnectionProfile profile = server;
        profile.Database = name;
        try {
            Run(profile, "postgresql", patients);
        } catch (...) {
            TSQLConnection admin(server);
            admin.Open();
            admin.ExecSQL("DROP DATABASE " + name);
            throw;
        }
        TSQLConnection admin(server);
        admin.Open();
        admin.ExecSQL("DROP DATABASE " + name);
        return 0;
    }
    TConnectionProfile profile;
    profile.Engine = TEngine::SQLite;
    profile.Database = dir.path() + "/bench_patient_search.db";
    profile.CreateIfMissing = true;
    Run(profile, "sqlite", patients);
    return 0;
}
