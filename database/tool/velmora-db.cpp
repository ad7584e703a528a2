// velmora-db: creates a Velmora database, and shares an installation with the accounts that run the suite.
//   velmora-db create [--demo] [--group <group>] [--patientdata <file>] <sqlite-file>
//   velmora-db create [--demo] [--group <group>] --pg "host=... port=... user=... dbname=..."
//   velmora-db share --group <group> [<sqlite-file>...]
// An SQLite file is built under a temporary name and renamed when complete, so a failed run leaves nothing
// that a later run would take for a finished database.
//
// The installation's secrets (machine settings) are created when missing and made readable by a group: every
// account that runs the suite on this workstation joins that group (README, "Shared workstations"). With
// --group the secrets file and the SQLite files are given to that group, the database files writable by it.

#include "DbError.h"
#include "Demo.h"
#include "InstallationSecrets.h"
#include "PasswordHash.h"
#include "Procedures.h"
#include "Schema.h"
#include "SQLConnection.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#ifndef Q_OS_WIN
#include <grp.h>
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
                           "       velmora-db share --group <group> [<sqlite-file>...]\n";
    return 2;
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
    if (command != "create" && command != "share") return Usage();
    bool demo = false;
    QString target, patientData, pg, group;
    QStringList files;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == "--demo") demo = true;
        else if (a == "--patientdata" && !args.isEmpty()) patientData = args.takeFirst();
        else if (a == "--pg" && !args.isEmpty()) pg = args.takeFirst();
        else if (a == "--group" && !args.isEmpty()) group = args.takeFirst();
        else if (!a.startsWith("--")) files << a;
        else return Usage();
    }
    QTextStream out(stdout);
    if (command == "share") {
        if (group.isEmpty() || demo || !patientData.isEmpty() || !pg.isEmpty()) return Usage();
        return ShareInstallation(group, files, out) ? 0 : 1;
    }
    if (files.size() > 1) return Usage();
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
