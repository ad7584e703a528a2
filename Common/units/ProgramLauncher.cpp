#include "ProgramLauncher.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

const char *const ConnectionUserVariable = "VELMORA_DB_USER";
const char *const ConnectionPasswordVariable = "VELMORA_DB_PASSWORD";
const char *const ConnectionDatabaseVariable = "VELMORA_DB_DATABASE";
const char *const ConnectionHostVariable = "VELMORA_DB_HOST";

namespace {

TProgramStarter &Starter()
{
    static TProgramStarter starter;
    return starter;
}

// The environment variable of a connection switch; null for any other argument.
const char *ConnectionVariable(const QString &AArgument)
{
    const QString a = AArgument.trimmed();
    if (a == "-u") return ConnectionUserVariable;
    if (a == "-p") return ConnectionPasswordVariable;
    if (a == "-d") return ConnectionDatabaseVariable;
    if (a == "-h") return ConnectionHostVariable;
    return nullptr;
}

} // namespace

QString ProgramFilePath(const QString &AFolder, const QString &AName)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(QDir(AFolder).filePath(AName + ".exe"));
#else
    return QDir(AFolder).filePath(AName);
#endif
}

TProgramLaunch ChildProgramLaunch(const QString &AProgram, const QStringList &AArguments)
{
    TProgramLaunch launch;
    launch.Program = AProgram;
    for (int i = 0; i < AArguments.size(); ++i) {
        // Paired as the data module reads them: a switch takes the next argument, a switch last on the line none.
        if (const char *variable = ConnectionVariable(AArguments[i])) {
            launch.Environment.insert(variable, i + 1 < AArguments.size() ? AArguments[i + 1].trimmed() : QString());
            ++i;
        } else {
            launch.Arguments << AArguments[i];
        }
    }
    return launch;
}

bool StartProgram(const TProgramLaunch &ALaunch)
{
    if (Starter()) return Starter()(ALaunch);
    QProcess process;
    process.setProgram(ALaunch.Program);
    process.setArguments(ALaunch.Arguments);
    process.setWorkingDirectory(QDir::currentPath());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (auto it = ALaunch.Environment.cbegin(); it != ALaunch.Environment.cend(); ++it)
        environment.insert(it.key(), it.value());
    process.setProcessEnvironment(environment);
    return process.startDetached();
}

void SetProgramStarter(TProgramStarter AStarter) { Starter() = std::move(AStarter); }
