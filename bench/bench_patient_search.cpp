// The patient look-up typed into letter by letter, against the raw query of the rows each keystroke shows.
//   bench_patient_search [--patients N]      (100000 when not given) on SQLite, and on PostgreSQL too when
//                                            VELMORA_TEST_PG names a server (scripts/test's form): a throwaway
//                                            database there, dropped after
// One line an engine and user kind (the administrator, a user limited to caseloads): the raw query (the look-up's
// own statement and values, every value read through Qt SQL, on a connection of its own) and the look-up's search as
// typed until the window has painted what the keystroke changed, p50 and p95 per keystroke (and the painting's
// share), and the median of the keystrokes' ratios. After each keystroke (not timed) the grid on the screen is checked against a fresh paint of it.
#include "BenchSupport.h"
#include "CommonRoutines.h"
#include "Procedures.h"
#include "Schema.h"
#include "TDataServices.h"
#include "TRadioGroup.h"
#include "TfmPatientLookUp.h"
#include "TdmMain.h"
#include "TDBGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <QCheckBox>
#include <QRadioButton>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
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

// The raw query of the rows shown: the look-up's own statement and values through Qt SQL, every value read.
void RawQuery(TSQLConnection &AConn, const QString &ASQL, const TParamValues &AParams)
{
    QSqlQuery q(AConn.Database());
    q.setForwardOnly(true);
    q.prepare(ASQL);
    for (const auto &[name, value] : AParams) q.bindValue(":" + name, value.Data);
    if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
    qint64 values = 0;
    const int columns = q.record().count();
    while (q.next())
        for (int i = 0; i < columns; ++i) values += q.value(i).isValid();
    if (values < 0) std::puts("");
}

// A user who sees only the patients of his providers' caseloads and those in none: every tenth patient is in
// another provider's caseload, every twentieth in his.
constexpr int LimitedUser = 7;
void SeedCaseloads(TSQLConnection &AConn, int APatients)
{
    TDBTransaction tx(AConn);
    AConn.ExecSQL("INSERT INTO PROVIDER (PROVIDERPK, LASTORGNAME, FNAME, INTERNAL, ISACTIVE) VALUES (1, 'Reyes', 'Ann', 'T', 'T'), "
                  "(2, 'Stone', 'Bob', 'T', 'T')");
    AConn.ExecSQL("INSERT INTO PROVIDERUSERLINK (UserID, PROVIDERPK) VALUES (:U, 1)", {{"U", LimitedUser}});
    AConn.ExecSQL("INSERT INTO CASELOAD (PATIENTPK, PROVIDERPK) SELECT PATIENTPK, CASE WHEN PATIENTPK % 20 = 0 THEN 1 ELSE 2 "
                  "END FROM PATIENT WHERE PATIENTPK % 10 = 0 AND PATIENTPK <= :N", {{"N", APatients}});
    tx.Commit();
    AConn.ExecSQL("ANALYZE");
    // A clinic's file is read long after it was written: the seeding's log goes into the file first.
    if (AConn.Engine() == TEngine::SQLite) AConn.ExecSQL("PRAGMA wal_checkpoint(TRUNCATE)");
}

// Counts the paints of a window's widgets.
class TPaintCounter : public QObject
{
public:
    int Paints = 0;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::Paint) ++Paints;
        return QObject::eventFilter(AWatched, AEvent);
    }
};

// What the screen shows of a widget (its window's backing store) against a fresh paint of it.
bool ShownAsPainted(QWidget &AWidget)
{
    const QPoint at = AWidget.mapTo(AWidget.window(), QPoint(0, 0));
    const QImage shown = AWidget.screen()
                             ->grabWindow(AWidget.window()->winId(), at.x(), at.y(), AWidget.width(), AWidget.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    return shown == AWidget.grab().toImage().convertToFormat(QImage::Format_RGB32);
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
    SeedCaseloads(conn, APatients);
    MainConnection = &conn;
    // The raw query runs on a connection of its own: each side then finds in its page cache only what its own
    // earlier keystrokes read, never the pages the other has just read for the same keystroke.
    TSQLConnection rawConn(AProfile);
    rawConn.Open();
    {
        TdmMain module(nullptr, true);
        for (const bool limited : {false, true}) {
            module.MySecurity.PatientAccess = limited ? 1 : 2;
            TfmPatientLookUp form(nullptr, 0, limited ? LimitedUser : 1, false);   // user 1: the administrator
            form.rgSearch->SetItemIndex(1);
            form.rgSearchClick();
            form.rbSearchAsIType->setChecked(true);
            form.cbOnlyShowActive->setChecked(true);
            form.show();
            // A window not yet exposed paints nothing: the keystrokes are timed on one that is on screen.
            QElapsedTimer shown;
            shown.start();
            while (!(form.windowHandle() && form.windowHandle()->isExposed()) && shown.elapsed() < 5000)
                QApplication::processEvents(QEventLoop::AllEvents, 50);
            QApplication::processEvents();
            TPaintCounter paints;
            form.installEventFilter(&paints);
            for (QWidget *w : form.findChildren<QWidget *>()) w->installEventFilter(&paints);
            QLineEdit *box = form.SearchBox();
            const QStringList typed = Keystrokes();
            std::vector<double> raw, lookUp, painting, ratios;
            for (const QString &text : typed) {
                QElapsedTimer painted;
                lookUp.push_back(bench::Measure(1, [&] {
                    box->setText(text);
                    emit box->textEdited(text);
                    painted.start();
                    const int before = paints.Paints;
                    // Until painted: the event loop paints whatever the keystroke left to update, as on screen, in
                    // one pass over the window.
                    for (int round = 0; round < 100 && paints.Paints == before; ++round) QApplication::processEvents();
                    if (paints.Paints == before) throw std::runtime_error("the look-up was not painted");
                    painting.push_back(painted.nsecsElapsed() / 1e6);
                }).Ms);
                // The grid paints again only the rows that look otherwise: what the screen shows must be its rows.
                if (!ShownAsPainted(*form.tvPatient->viewport()))
                    throw std::runtime_error("the look-up's grid does not show the rows it holds");
                TParamValues params;
                const QString sql = form.SearchQuery(params, TfmPatientLookUp::PageRows);
                raw.push_back(bench::Measure(1, [&] { RawQuery(rawConn, sql, params); }).Ms);
                ratios.push_back(lookUp.back() / raw.back());
            }
            std::printf("bench_patient_search %s %s, %d patients, %lld keystrokes: raw query p50 %.2f ms p95 %.2f ms, "
                        "look-up until painted p50 %.2f ms p95 %.2f ms (painting p50 %.2f ms), ratio %.2f\n",
                        AEngine, limited ? "limited user" : "administrator", APatients,
                        static_cast<long long>(typed.size()), bench::Percentile(raw, 0.5), bench::Percentile(raw, 0.95),
                        bench::Percentile(lookUp, 0.5), bench::Percentile(lookUp, 0.95), bench::Percentile(painting, 0.5),
                        bench::Percentile(ratios, 0.5));
            std::fflush(stdout);
        }
    }
    MainConnection = nullptr;
}

int Option(int argc, char **argv, const char *name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::max(1, atoi(argv[i + 1]));
    return fallback;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int patients = Option(argc, argv, "--patients", 100000);
    QTemporaryDir dir;
    bench::KeepSettingsIn(dir.path());
    SetApplicationName("Billing");
    RegisterDatabaseProcedures();
    TConnectionProfile profile;
    profile.Engine = TEngine::SQLite;
    profile.Database = dir.path() + "/bench_patient_search.db";
    profile.CreateIfMissing = true;
    Run(profile, "sqlite", patients);
    if (qEnvironmentVariableIsEmpty("VELMORA_TEST_PG")) return 0;
    TConnectionProfile server = TConnectionProfile::FromConnInfo(qEnvironmentVariable("VELMORA_TEST_PG"));
    if (server.Database.isEmpty()) server.Database = "postgres";
    const QString name = QString("velmora_bench_%1").arg(QCoreApplication::applicationPid());
    const auto drop = [&] {
        TSQLConnection admin(server);
        admin.Open();
        admin.ExecSQL("DROP DATABASE " + name);
    };
    {
        TSQLConnection admin(server);
        admin.Open();
        admin.ExecSQL("CREATE DATABASE " + name);
    }
    TConnectionProfile pg = server;
    pg.Database = name;
    try {
        Run(pg, "postgresql", patients);
    } catch (...) {
        drop();
        throw;
    }
    drop();
    return 0;
}
