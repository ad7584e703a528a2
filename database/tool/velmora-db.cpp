// velmora-db: creates a Velmora database.
//   velmora-db create [--demo] [--patientdata <file>] <sqlite-file>
//   velmora-db create [--demo] --pg "host=... port=... user=... dbname=..."
// An SQLite file is built under a temporary name and renamed when complete, so a failed run leaves nothing
// that a later run would take for a finished database.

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

namespace {

int Usage()
{
    QTextStream(stderr) << "usage: velmora-db create [--demo] [--patientdata <file>] <sqlite-file>\n"
                           "       velmora-db create [--demo] --pg \"host=... port=... user=... dbname=...\"\n";
    return 2;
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
    if (args.isEmpty() || args.takeFirst() != "create") return Usage();
    bool demo = false;
    QString target, patientData, pg;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == "--demo") demo = true;
        else if (a == "--patientdata" && !args.isEmpty()) patientData = args.takeFirst();
        else if (a == "--pg" && !args.isEmpty()) pg = args.takeFirst();
        else if (!a.startsWith("--") && target.isEmpty()) target = a;
        else return Usage();
    }
    if (target.isEmpty() == pg.isEmpty()) return Usage();
    QTextStream out(stdout);
    RegisterDatabaseProcedures();
    SetDemoPasswordHasher([](const QString &password) { return HashPassword(password); });
    SetDemoPinHasher([](const QString &pin) {
        TStoredPin stored{HashPassword(pin), QString()};
        KeyedHash(pin, stored.Keyed);
        return stored;
    });
    // Set-up creates the installation's secrets, so every program finds them.
    for (const char *name : {AesPassPhraseValue, PinHashKeyValue}) {
        QByteArray secret;
        if (!GetInstallationSecret(name, secret)) {
            QTextStream(stderr) << "The installation's secrets cannot be written to the machine settings.\n";
            return 1;
        }
    }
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
