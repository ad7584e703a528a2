// velmora-db: creates a Velmora database.
//   velmora-db create [--demo] [--patientdata <file>] <sqlite-file>
//   velmora-db create [--demo] --pg "<host=... port=... user=... dbname=...>"

#include "DbError.h"
#include "Demo.h"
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

void CreateSQLite(const QString &path, TDatabaseKind kind)
{
    if (QFileInfo::exists(path)) throw EDatabaseError(QString("%1 exists already; nothing was changed").arg(path));
    TConnectionProfile p;
    p.Engine = TEngine::SQLite;
    p.Database = path;
    p.CreateIfMissing = true;
    try {
        TSQLConnection conn(p);
        conn.Open();
        CreateSchema(conn, kind);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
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
    try {
        RegisterDatabaseProcedures();
        TConnectionProfile profile;
        if (pg.isEmpty()) {
            CreateSQLite(target, TDatabaseKind::Main);
            profile.Engine = TEngine::SQLite;
            profile.Database = target;
            out << "Created " << target << "\n";
            if (!patientData.isEmpty()) {
                CreateSQLite(patientData, TDatabaseKind::PatientData);
                out << "Created " << patientData << "\n";
            }
        } else {
            profile = TConnectionProfile::FromConnInfo(pg);
            TSQLConnection conn(profile);
            conn.Open();
            CreateSchema(conn, TDatabaseKind::Main);
            out << "Created the schema in " << profile.Describe() << "\n";
        }
        if (demo) {
            TSQLConnection conn(profile);
            conn.Open();
            const TDemoResult result = LoadDemoData(conn);
            out << "Loaded the demo data set.\n";
            if (result.PasswordsSet) {
                out << "Demo users and their passwords (shown this once):\n";
                for (const auto &[user, password] : result.Passwords) out << "  " << user << "  " << password << "\n";
            } else {
                out << "The demo users have no password yet: no password hasher is installed.\n";
            }
        }
    } catch (const EDatabaseError &e) {
        QTextStream(stderr) << "velmora-db: " << e.Message() << "\n";
        return 1;
    }
    return 0;
}
