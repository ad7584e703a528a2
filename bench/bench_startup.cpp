// A program of the suite to its painted, signed-in main window against a bare Qt program that shows one main window
// (bench_startup_window), each a fresh process timed from its start until it says it has painted.
//   bench_startup [runs]          the billing program, e.g. 20 runs; the programs take turns
//   bench_startup --all [runs]    each of the seven programs, one line each, on the display it is given
// The programs run on the demo installation (both embedded databases) in a temporary folder, signed in by the
// machine's automatic default user (the billing clerk for billing, the administrator for the others) with a
// saved default department, so no dialog comes before the window. A line holds the bare window's median, the
// median of the bare window with a menu bar and a status label (bench_startup_window --text), the program's
// median, and its ratios to both (the medians of the paired rounds' ratios); both bare windows are as large as the
// program's.
//   bench_startup --install <folder>          only makes such a folder, to profile a program on it
// Each program's side is an executable of its own that links that program's libraries only, as the program's own
// file does (one executable holding all of them loads and relocates about twice what any program does):
//   bench_startup_<program> --program <name> <folder>   the program's own start on the folder's settings
#include "BenchSupport.h"
#include "CommonRoutines.h"
#include "Demo.h"
#include "FirstPaint.h"
#include "Preferences.h"
#include "Procedures.h"
#include "Schema.h"
#include "TRegistry.h"

#ifdef VELMORA_SIDE_RUN
#include VELMORA_SIDE_HEADER
#include "TApplication.h"
#endif

#include <QCoreApplication>
#include <QProcess>
#include <map>
#include <QTemporaryDir>
#include <stdexcept>

namespace {

#ifdef VELMORA_SIDE_RUN
int ProgramSide(int argc, char **argv)
{
    if (QByteArray(argv[2]) != VELMORA_SIDE_NAME) throw std::runtime_error(std::string("No program named ") + argv[2]);
    bench::KeepSettingsIn(QString::fromLocal8Bit(argv[3]));
    TApplication app(argc, argv);
    bench::TFirstPaint paint([] { return CurrentUserName; });
    return VELMORA_SIDE_RUN({});
}
#else

struct TProgram
{
    const char *Name;
    const char *User;       // the demo user the machine signs in
    const char *Settings;   // the name the program keeps its settings under
    const char *Side;       // the executable the program starts in
};

const std::vector<TProgram> &Programs()
{
    static const std::vector<TProgram> programs = {
        {"Billing", "BILLING", "Billing", "bench_startup_billing"},
        {"schedule", "ADMIN", "Schedule", "bench_startup_schedule"},
        {"Caremon", "ADMIN", "Caremon", "bench_startup_caremon"},
        {"Manager", "ADMIN", "Management", "bench_startup_manager"},
        {"Kestaview", "ADMIN", "Reporting", "bench_startup_kestaview"},
        {"Wardbook", "ADMIN", "Wardbook", "bench_startup_wardbook"},
        {"Wardtally", "ADMIN", "ChargeSheet", "bench_startup_wardtally"},
    };
    return programs;
}

void WriteMachine(const QString &AKey, const std::vector<std::pair<QString, QString>> &AValues)
{
    TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    if (!reg.OpenKey(AKey, true)) throw std::runtime_error("The machine settings cannot be written.");
    for (const auto &[name, value] : AValues) reg.WriteString(name, value);
    if (!reg.CloseKey()) throw std::runtime_error("The machine settings cannot be written.");
}

TConnectionProfile EmbeddedProfile(const QString &AFile)
{
    TConnectionProfile profile;
    profile.Engine = TEngine::SQLite;
    profile.Database = AFile;
    profile.CreateIfMissing = true;
    return profile;
}

// The demo installation in the folder: both databases, the machine settings naming them, and each user's saved
// department. Returns the demo users' keys by name.
std::map<QString, QString> Install(const QString &AFolder)
{
    std::map<QString, QString> users;
    QString department;
    const TConnectionProfile main = EmbeddedProfile(AFolder + "/main.db");
    {
        TSQLConnection conn(main);
        conn.Open();
        CreateSchema(conn, TDatabaseKind::Main);
        LoadDemoData(conn);
        for (const TProgram &p : Programs())
            users[p.User] = conn.ExecScalar("SELECT UserID FROM TBL_SYSTEMUSERS WHERE UserName = '" + QString(p.User) + "'")
                                .toString();
        department = conn.ExecScalar("SELECT MIN(DEPARTMENTPK) FROM DEPARTMENT").toString();
    }
    const TConnectionProfile chart = EmbeddedProfile(AFolder + "/patientdata.db");
    {
        TSQLConnection conn(chart);
        conn.Open();
        CreateSchema(conn, TDatabaseKind::PatientData);
        LoadDemoData(conn, TDatabaseKind::PatientData);
    }
    WriteMachine("SOFTWARE\\Tolvar\\Velmora\\DBSettings\\DB", {{"Database", main.Database}, {"Engine", EngineName(main.Engine)}});
    WriteMachine("SOFTWARE\\Tolvar\\Velmora\\DBSettings\\PatientDataDB",
                 {{"Database", chart.Database}, {"Engine", EngineName(chart.Engine)}});
    // The department choice is kept in each program's own settings, in its "Billing" section.
    for (const TProgram &p : Programs()) {
        SetApplicationName(p.Settings);
        WriteSetting("Billing", "DefaultDepartment", department);
    }
    SetApplicationName("Billing");
    return users;
}

void SignInAs(const QString &AUserID) { WriteMachine("\\Software\\Tolvar\\", {{"AutoDefaultUser", AUserID}}); }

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

#endif

} // namespace

int main(int argc, char **argv)
{
#ifdef VELMORA_SIDE_RUN
    return argc > 3 && QByteArray(argv[1]) == "--program" ? ProgramSide(argc, argv) : 2;
#else
    QCoreApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--install") {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        bench::KeepSettingsIn(folder);
        RegisterDatabaseProcedures();
        SignInAs(Install(folder).at("ADMIN"));
        return 0;
    }
    const bool all = argc > 1 && QByteArray(argv[1]) == "--all";
    const int first = all ? 2 : 1;
    const int runs = argc > first ? std::max(1, atoi(argv[first])) : 20;
    QTemporaryDir dir;
    bench::KeepSettingsIn(dir.path());   // the children inherit the folder through the environment
    // The schedule program admits one copy per user by a socket in the temporary folder: a folder of this run's own
    // keeps another run of the bench (the test command's, meanwhile) from taking it for a running copy.
    qputenv("TMPDIR", dir.path().toUtf8());
    RegisterDatabaseProcedures();
    const std::map<QString, QString> users = Install(dir.path());

    const QString folder = QCoreApplication::applicationDirPath();
    const QString bare = folder + "/bench_startup_window";
    QString said, user;
    TimeRun(bare, {}, said);   // one run each first: the files in the page cache
    TimeRun(bare, {"--text"}, said);
    for (const TProgram &program : Programs()) {
        if (!all && QString(program.Name) != "Billing") continue;
        SignInAs(users.at(program.User));
        const QStringList args{"--program", program.Name, dir.path()};
        const QString side = folder + "/" + program.Side;
        TimeRun(side, args, user);   // the program's first start, which also tells its window's size
        // "painted <user> <width>x<height>": the bare window is made as large as the program's.
        const QStringList painted = user.split(' ');
        const QString size = painted.value(2);
        const QStringList bareArgs{"--size", size}, textArgs{"--size", size, "--text"};
        // Paired rounds: each round runs the three once, and the ratios are the medians of the rounds' ratios, so
        // a change in the machine's load between rounds falls on both sides.
        std::vector<double> bareMs, textMs, programMs, toBare, toText;
        for (int i = 0; i < runs; ++i) {
            bareMs.push_back(TimeRun(bare, bareArgs, said));
            textMs.push_back(TimeRun(bare, textArgs, said));
            programMs.push_back(TimeRun(side, args, user));
            toBare.push_back(programMs.back() / bareMs.back());
            toText.push_back(programMs.back() / textMs.back());
        }
        const double b = bench::Percentile(bareMs, 0.5), t = bench::Percentile(textMs, 0.5),
                     p = bench::Percentile(programMs, 0.5);
        std::printf("bench_startup %d runs, %s: bare main window p50 %.1f ms (with a menu bar and status text p50 "
                    "%.1f ms), %s signed in as %s p50 %.1f ms, %.2f x the window with text, ratio %.2f\n",
                    runs, qPrintable(size), b, t, program.Name, qPrintable(painted.value(1)), p,
                    bench::Percentile(toText, 0.5), bench::Percentile(toBare, 0.5));
        std::fflush(stdout);
    }
    return 0;
#endif
}
