// velmora-db: creates a Velmora database, shares an installation with the accounts that run the suite, and sets
// up a PostgreSQL server for several workstations.
//   velmora-db create [--demo] [--group <group>] [--patientdata <file>] <sqlite-file>
//   velmora-db create [--demo] [--group <group>] --pg "host=... port=... user=... dbname=..."
//   velmora-db share --group <group> [<sqlite-file>...]
//   velmora-db login-role --pg "<the owner's connection>" <role>
//   velmora-db workstation [--settings <file>] --pg "host=... port=... user=... dbname=... sslmode=... sslrootcert=..."
// An SQLite file is built under a temporary name and renamed when complete, so a failed run leaves nothing
// that a later run would take for a finished database.
//
// The installation's secrets (machine settings) are created when missing and made readable by a group: every
// account that runs the suite on this workstation joins that group (README, "Shared workstations"). With
// --group the secrets file and the SQLite files are given to that group, the database files writable by it.
//
// On a server the schema belongs to the role that created it; the programs sign in with a login role that reads
// and writes the rows but can change no table (README, "Several workstations"). login-role and workstation read
// the role's password from standard input, so it is never on a command line.

#include "DbError.h"
#include "Demo.h"
#include "InstallationSecrets.h"
#include "PasswordHash.h"
#include "Procedures.h"
#include "Schema.h"
#include "SQLConnection.h"
#include "TSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <iostream>
#include <string>

#ifndef Q_OS_WIN
#include <grp.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace {

// A database file the group's accounts read and write (the group, when named, becomes the file's).
bool ShareFileWithGroup(const QString &APath, const QString &AGroup, QString &AError)
{
#ifndef Q_OS_WIN
    if (!AGroup.isEmpty()) {
        const group *g = ::getgrnam(AGroup.toLocal8Bit().constData());
        if (!g || ::chown(QFile::encodeName(APath).constData(), uid_t(-1), g->gr_gid) != 0) {
            AError = QString("%1 cannot be given to the group \"%2\"").arg(APath, AGroup);
            return false;
        }
    }
    const auto shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
    if (!QFile::setPermissions(APath, shared)) {
        AError = QString("The permissions of %1 cannot be set").arg(APath);
        return false;
    }
#else
    Q_UNUSED(APath);
    Q_UNUSED(AGroup);
    Q_UNUSED(AError);
#endif
    return true;
}

int Usage()
{
    QTextStream(stderr) << "usage: velmora-db create [--demo] [--group <group>] [--patientdata <file>] <sqlite-file>\n"
                           "       velmora-db create [--demo] [--group <group>] --pg \"host=... port=... user=... "
                           "dbname=...\"\n"
                           "       velmora-db share --group <group> [<sqlite-file>...]\n"
                           "       velmora-db login-role --pg \"<the owner's connection>\" <role>\n"
                           "       velmora-db workstation [--settings <file>] --pg \"host=... port=... user=... "
                           "dbname=... sslmode=... sslrootcert=...\"\n";
    return 2;
}

// One line of standard input; typed at a terminal, the prompt is shown and the typing is not.
QString ReadSecret(const QString &APrompt)
{
    std::string line;
#ifndef Q_OS_WIN
    if (::isatty(STDIN_FILENO)) {
        QTextStream(stderr) << APrompt << Qt::flush;
        termios saved{};
        ::tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        std::getline(std::cin, line);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        QTextStream(stderr) << "\n";
        return QString::fromStdString(line);
    }
#else
    Q_UNUSED(APrompt);
#endif
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return QString::fromStdString(line);
}

// The machine settings of a workstation that works on a server: the main database's engine, host and port,
// database, user, password (stored encrypted) and TLS. The other groups keep what they hold.
bool WriteWorkstationSettings(const TConnectionProfile &AServer, const QString &ASettingsFile, QString &AWhere)
{
    // A settings file of its own starts empty, or from what it holds; the machine settings keep their other groups.
    const bool fromFile = !ASettingsFile.isEmpty() && QFileInfo(ASettingsFile).isFile();
    if (fromFile) SettingsFileName = ASettingsFile;
    TSettings settings(fromFile ? QString() : ASettingsFile);
    if (fromFile || ASettingsFile.isEmpty()) settings.Load();
    settings.SetEngine(EngineName(TEngine::PostgreSQL));
    settings.SetHost(AServer.Port > 0 ? AServer.Host + ":" + QString::number(AServer.Port) : AServer.Host);
    settings.SetDatabase(AServer.Database);
    settings.SetUserName(AServer.UserName);
    settings.SetPassword(AServer.Password);
    settings.SetSslMode(AServer.SslMode);
    settings.SetSslRootCert(AServer.SslRootCert.isEmpty() ? QString()
                                                          : QFileInfo(AServer.SslRootCert).absoluteFilePath());
    if (!ASettingsFile.isEmpty()) {
        AWhere = "the settings file " + ASettingsFile + " (start the programs with -i " + ASettingsFile + ")";
        return settings.SaveToFile();
    }
    AWhere = "the machine settings";
    return settings.Save();
}

// The secrets (created when missing) and the database files go to the group of the suite's accounts.
bool ShareInstallation(const QString &AGroup, const QStringList &AFiles, QTextStream &out)
{
    for (const char *name : {AesPassPhraseValue, PinHashKeyValue}) {
        QByteArray secret;
        if (!GetInstallationSecret(name, secret)) {
            QTextStream(stderr) << "The installation's secrets cannot be written to the machine settings ("
                                << InstallationSecretsFile() << ").\n";
            return false;
        }
    }
    QString error;
    if (!ShareInstallationSecrets(AGroup, error)) {
        QTextStream(stderr) << "velmora-db: " << error << "\n";
        return false;
    }
    const QString group = AGroup.isEmpty() ? QFileInfo(InstallationSecretsFile()).group() : AGroup;
    out << "The installation's secrets are in " << InstallationSecretsFile() << ", readable by the group \"" << group
        << "\"; add each account that runs the suite to it.\n";
    for (const QString &file : AFiles) {
        if (!ShareFileWithGroup(file, AGroup, error)) {
            QTextStream(stderr) << "velmora-db: " << error << "\n";
            return false;
        }
    }
    return true;
}

void RemoveSQLite(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + suffix);
}

TConnectionProfile SQLiteProfile(const QString &path)
{
    TConnectionProfile p;
    p.Engine = TEngine::SQLite;
    p.Database = path;
    p.CreateIfMissing = true;
    return p;
}

void Report(const TDemoResult &result, QTextStream &out)
{
    out << "Loaded the demo data set.\n";
    if (result.PasswordsSet) {
        out << "Demo users and their passwords (shown this once):\n";
        for (const auto &[user, password] : result.Passwords) out << "  " << user << "  " << password << "\n";
    } else {
        out << "The demo users have no password yet: no password hasher is installed.\n";
    }
    if (!result.Pins.empty()) {
        out << "Medical administrators and their PINs (shown this once):\n";
        for (const auto &[user, pin] : result.Pins) out << "  " << user << "  " << pin << "\n";
    }
}

// Creates the schema (and the demo data) in `path` + ".creating"; the caller renames it when all is done.
void BuildSQLite(const QString &path, TDatabaseKind kind, bool demo, QTextStream &out)
{
    if (QFileInfo::exists(path)) throw EDatabaseError(QString("%1 exists already; nothing was changed").arg(path));
    const QString building = path + ".creating";
    RemoveSQLite(building);
    TSQLConnection conn(SQLiteProfile(building));
    CreateSchema(conn, kind);
    if (!demo) return;
    if (kind == TDatabaseKind::Main) Report(LoadDemoData(conn), out);
    else LoadDemoData(conn, kind);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    if (command != "create" && command != "share" && command != "login-role" && command != "workstation")
        return Usage();
    bool demo = false;
    QString target, patientData, pg, group, settingsFile;
    QStringList files;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == "--demo") demo = true;
        else if (a == "--patientdata" && !args.isEmpty()) patientData = args.takeFirst();
        else if (a == "--pg" && !args.isEmpty()) pg = args.takeFirst();
        else if (a == "--group" && !args.isEmpty()) group = args.takeFirst();
        else if (a == "--settings" && !args.isEmpty()) settingsFile = args.takeFirst();
        else if (!a.startsWith("--")) files << a;
        else return Usage();
    }
    QTextStream out(stdout);
    if (command == "share") {
        if (group.isEmpty() || demo || !patientData.isEmpty() || !pg.isEmpty() || !settingsFile.isEmpty()) return Usage();
        return ShareInstallation(group, files, out) ? 0 : 1;
    }
    if (command == "login-role") {
        if (pg.isEmpty() || files.size() != 1 || demo || !patientData.isEmpty() || !group.isEmpty()
            || !settingsFile.isEmpty())
            return Usage();
        const QString role = files.first().trimmed();
        const QString password = ReadSecret(QString("Password of the login role %1: ").arg(role));
        if (password.isEmpty()) {
            QTextStream(stderr) << "velmora-db: the login role needs a password; nothing was changed\n";
            return 1;
        }
        try {
            const TConnectionProfile profile = TConnectionProfile::FromConnInfo(pg);
            TSQLConnection conn(profile);
            conn.Open();
            SetUpLoginRole(conn, role, password);
            out << "The login role " << role << " reads and writes the rows of the database " << profile.Database
                << " and cannot change its tables.\n";
        } catch (const EDatabaseError &e) {
            QTextStream(stderr) << "velmora-db: " << e.Message() << "\n";
            return 1;
        }
        return 0;
    }
    if (command == "workstation") {
        if (pg.isEmpty() || !files.isEmpty() || demo || !patientData.isEmpty()) return Usage();
        TConnectionProfile server = TConnectionProfile::FromConnInfo(pg);
        if (server.Host.isEmpty() || server.Database.isEmpty() || server.UserName.isEmpty() || !server.Password.isEmpty()) {
            QTextStream(stderr) << "velmora-db: name host, dbname and user (the password is read from standard "
                                   "input, never given on the command line)\n";
            return 2;
        }
        if (!ValidSslMode(server.SslMode)) {
            QTextStream(stderr) << "velmora-db: the TLS mode \"" << server.SslMode << "\" is not known\n";
            return 2;
        }
        if (!server.SslRootCert.isEmpty() && !QFileInfo(server.SslRootCert).isFile()) {
            QTextStream(stderr) << "velmora-db: " << server.SslRootCert << " is no file\n";
            return 1;
        }
        server.Password = ReadSecret(QString("Password of %1: ").arg(server.UserName));
        // The secrets that encrypt the stored password are made first, readable by the group of the accounts.
        if (!ShareInstallation(group, {}, out)) return 1;
        // The values are tried before they are stored, so a workstation never keeps settings that cannot work.
        try {
            TSQLConnection conn(server);
            conn.Open();
            if (StoredSchemaVersion(conn) <= 0)
                throw EDatabaseError("it holds no Velmora schema (velmora-db create --pg, as the server's owner)");
        } catch (const EDatabaseError &e) {
            QTextStream(stderr) << "velmora-db: " << server.Describe() << ": " << e.Message()
                                << "\nNothing was written.\n";
            return 1;
        }
        QString where;
        if (!WriteWorkstationSettings(server, settingsFile, where)) {
            QTextStream(stderr) << "velmora-db: the settings could not be written to " << where << "\n";
            return 1;
        }
        out << "This workstation works on " << server.Describe()
            << (server.SslMode.isEmpty() ? QString() : " (TLS: " + server.SslMode + ")") << "; written to " << where
            << ".\n";
        return 0;
    }
    if (files.size() > 1 || !settingsFile.isEmpty()) return Usage();
    target = files.value(0);
    if (target.isEmpty() == pg.isEmpty()) return Usage();
    // Nothing is built while any of the files exists: a half-made installation is never reported as made.
    for (const QString &path : {target, patientData}) {
        if (!path.isEmpty() && QFileInfo::exists(path)) {
            QTextStream(stderr) << "velmora-db: " << path << " exists already; nothing was changed\n";
            return 1;
        }
    }
    RegisterDatabaseProcedures();
    SetDemoPasswordHasher([](const QString &password) { return HashPassword(password); });
    SetDemoPinHasher([](const QString &pin) {
        TStoredPin stored{HashPassword(pin), QString()};
        KeyedHash(pin, stored.Keyed);
        return stored;
    });
    // Set-up creates the installation's secrets, so every program of every account finds them.
    if (!ShareInstallation(group, {}, out)) return 1;
    QStringList built;
    try {
        if (!pg.isEmpty()) {
            const TConnectionProfile profile = TConnectionProfile::FromConnInfo(pg);
            TSQLConnection conn(profile);
            CreateSchema(conn, TDatabaseKind::Main);
            out << "Created the schema in " << profile.Describe() << "\n";
            if (demo) Report(LoadDemoData(conn), out);
            return 0;
        }
        BuildSQLite(target, TDatabaseKind::Main, demo, out);
        built << target;
        if (!patientData.isEmpty()) {
            BuildSQLite(patientData, TDatabaseKind::PatientData, demo, out);
            built << patientData;
        }
        for (const QString &path : built) {
            QString error;
            if (!ShareFileWithGroup(path + ".creating", group, error)) throw EDatabaseError(error);
            if (!QFile::rename(path + ".creating", path))
                throw EDatabaseError(QString("Could not name the new database %1").arg(path));
            out << "Created " << path << "\n";
        }
    } catch (const EDatabaseError &e) {
        for (const QString &path : built) RemoveSQLite(path + ".creating");
        if (!target.isEmpty()) RemoveSQLite(target + ".creating");
        if (!patientData.isEmpty()) RemoveSQLite(patientData + ".creating");
        QTextStream(stderr) << "velmora-db: " << e.Message() << "\n";
        return 1;
    }
    return 0;
}
