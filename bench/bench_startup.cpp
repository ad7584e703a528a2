// The billing program to its painted, signed-in main window against a bare Qt program that shows one main window
// (bench_startup_window), each a fresh process timed from its start until it says it has painted.
//   bench_startup [runs]        e.g. 20; the programs take turns
// The billing program runs on the demo installation in an embedded database in a temporary folder, signed in by
// the machine's automatic default user (the demo billing clerk) with a saved default department, so no dialog
// comes before its window. One line: both medians and their ratio, and between them the median of the bare window
// with a menu bar and a status label (bench_startup_window --text), the part of the difference that any text costs.
//   bench_startup --billing <folder>   the billing side itself: the program's own start on the folder's settings
//   bench_startup --install <folder>   only makes such a folder, to profile the billing side on it
#include "BenchSupport.h"
#include "BillingProgram.h"
#include "CommonRoutines.h"
#include "Demo.h"
#include "FirstPaint.h"
#include "Preferences.h"
#include "Procedures.h"
#include "Schema.h"
#include "TApplication.h"
#include "TRegistry.h"

#include <QProcess>
#include <QTemporaryDir>
#include <stdexcept>

namespace {

int BillingSide(int argc, char **argv)
{
    bench::KeepSettingsIn(QString::fromLocal8Bit(argv[2]));
    TApplication app(argc, argv);
    bench::TFirstPaint paint([] { return CurrentUserName; });
    return RunBillingProgram({});
}

void WriteMachine(const QString &AKey, const std::vector<std::pair<QString, QString>> &AValues)
{
    TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    if (!reg.OpenKey(AKey, true)) throw std::runtime_error("The machine settings cannot be written.");
    for (const auto &[name, value] : AValues) reg.WriteString(name, value);
    if (!reg.CloseKey()) throw std::runtime_error("The machine settings cannot be written.");
}

// The demo installation in the folder, its machine settings and the clerk's saved department.
void Install(const QString &AFolder)
{
    TConnectionProfile profile;
    profile.Engine = TEngine::SQLite;
    profile.Database = AFolder + "/billing.db";
    profile.CreateIfMissing = true;
    TSQLConnection conn(profile);
    conn.Open();
    CreateSchema(conn, TDatabaseKind::Main);
    LoadDemoData(conn);
    const QString clerk = conn.ExecScalar("SELECT UserID FROM TBL_SYSTEMUSERS WHERE UserName = 'BILLING'").toString();
    const QString department = conn.ExecScalar("SELECT MIN(DEPARTMENTPK) FROM DEPARTMENT").toString();
    conn.Close();
    WriteMachine("SOFTWARE\\Tolvar\\Velmora\\DBSettings\\DB",
                 {{"Database", profile.Database}, {"Engine", EngineName(profile.Engine)}});
    WriteMachine("\\Software\\Tolvar\\", {{"AutoDefaultUser", clerk}});
    WriteSetting("Billing", "DefaultDepartment", department);
}

// One run of a program: the milliseconds until it said it was painted, and what it said.
double TimeRun(const QString &AProgram, const QStringList &AArguments, QString &ASaid)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    process.start(AProgram, AArguments);
    if (!process.waitForFinished(120000)) throw std::runtime_error(qPrintable(AProgram + " did not end"));
    const double ms = t.nsecsElapsed() / 1e6;
    ASaid = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    if (process.exitCode() != 0 || !ASaid.startsWith("painted "))
        throw std::runtime_error(qPrintable(QString("%1 did not paint its window (exit %2): %3")
                                                .arg(AProgram).arg(process.exitCode()).arg(ASaid)));
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 2 && QByteArray(argv[1]) == "--billing") return BillingSide(argc, argv);
    QCoreApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--install") {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        bench::KeepSettingsIn(folder);
        SetApplicationName("Billing");
        RegisterDatabaseProcedures();
        Install(folder);
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    QTemporaryDir dir;
    bench::KeepSettingsIn(dir.path());   // the children inherit the folder through the environment
    SetApplicationName("Billing");
    RegisterDatabaseProcedures();
    Install(dir.path());

    const QString folder = QCoreApplication::applicationDirPath();
    const QString bare = folder + "/bench_startup_window", self = QCoreApplication::applicationFilePath();
    const QStringList billingArgs{"--billing", dir.path()};
    QString said, user;
    const QStringList textArgs{"--text"};
    TimeRun(bare, {}, said);   // one run each first: the files in the page cache, the database made
    TimeRun(bare, textArgs, said);
    TimeRun(self, billingArgs, user);
    std::vector<double> bareMs, textMs, billingMs;
    for (int i = 0; i < runs; ++i) {
        bareMs.push_back(TimeRun(bare, {}, said));
        textMs.push_back(TimeRun(bare, textArgs, said));
        billingMs.push_back(TimeRun(self, billingArgs, user));
    }
    const double b = bench::Percentile(bareMs, 0.5), t = bench::Percentile(textMs, 0.5),
                 p = bench::Percentile(billingMs, 0.5);
    std::printf("bench_startup %d runs: bare main window p50 %.1f ms (with a menu bar and status text p50 %.1f ms, "
                "ratio %.2f), Billing signed in as %s p50 %.1f ms, ratio %.2f\n",
                runs, b, t, t / b, qPrintable(user.mid(QString("painted ").size())), p, p / b);
    return 0;
}
