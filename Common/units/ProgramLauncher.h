#pragma once
// Starting another program of the suite from the running program's folder, without waiting for it.
//
//   const TProgramLaunch launch = ChildProgramLaunch(ProgramFilePath(folder, "Kestaview"), myArguments);
//   StartProgram(launch);
//
// A child gets its arguments as a list (a value holding a blank arrives whole) and the connection switches
// -u, -p, -d and -h through its environment, where other users of the machine cannot read them as they can a
// command line: VELMORA_DB_USER, VELMORA_DB_PASSWORD, VELMORA_DB_DATABASE and VELMORA_DB_HOST. The child's
// TdmMain reads them back (ParseCommandLine).

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

extern const char *const ConnectionUserVariable;       // "VELMORA_DB_USER"
extern const char *const ConnectionPasswordVariable;   // "VELMORA_DB_PASSWORD"
extern const char *const ConnectionDatabaseVariable;   // "VELMORA_DB_DATABASE"
extern const char *const ConnectionHostVariable;       // "VELMORA_DB_HOST"

struct TProgramLaunch
{
    QString Program;                    // full path of the program file
    QStringList Arguments;
    QMap<QString, QString> Environment; // set over the caller's own environment
};

// A program file of the suite in a folder: the name as it is, with ".exe" on Windows.
QString ProgramFilePath(const QString &AFolder, const QString &AName);

// The launch of a child program that is handed the caller's arguments: every argument in order, except that
// each connection switch and the value after it move into the environment.
TProgramLaunch ChildProgramLaunch(const QString &AProgram, const QStringList &AArguments);

// Starts the program detached, in the caller's current folder, with the caller's environment and the launch's
// additions. False when it could not be started.
bool StartProgram(const TProgramLaunch &ALaunch);

// Test seam: with a starter installed, StartProgram hands it the launch and starts nothing.
using TProgramStarter = std::function<bool(const TProgramLaunch &)>;
void SetProgramStarter(TProgramStarter AStarter);
