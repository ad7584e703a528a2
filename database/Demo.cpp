#include "Demo.h"

#include "DbError.h"
#include "Keys.h"
#include "Schema.h"
#include "SQLQuery.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

static void InitDemoResources() { Q_INIT_RESOURCE(schema); }

namespace {

TPasswordHasher &Hasher()
{
    static TPasswordHasher h;
    return h;
}

QString RandomPassword()
{
    static const QString alphabet = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString p;
    for (int i = 0; i < 14; ++i) p += alphabet[int(QRandomGenerator::system()->bounded(alphabet.size()))];
    return p;
}

} // namespace

void SetDemoPasswordHasher(TPasswordHasher hasher) { Hasher() = std::move(hasher); }

TDemoResult LoadDemoData(TSQLConnection &connection)
{
    InitDemoResources();
    QFile f(":/database/demo/demo.sql");
    if (!f.open(QIODevice::ReadOnly)) throw EDatabaseError("The demo data set is missing from the program");
    const QString text = QString::fromUtf8(f.readAll());
    if (!connection.Connected()) connection.Open();

    TDBTransaction tx(connection);
    QString statement;
    for (const QString &line : text.split('\n')) {
        if (line.trimmed().startsWith("--")) continue;
        statement += line + '\n';
        if (line.trimmed().endsWith(';')) {
            connection.ExecSQL(statement.trimmed().chopped(1));
            statement.clear();
        }
    }
    // Template layouts are blobs: bound, never pasted into SQL.
    for (const auto &[key, file] : {std::pair{1, "CMS1500Template.json"}, std::pair{2, "UB04Template.json"}}) {
        QFile layout(QString(":/database/demo/") + file);
        if (!layout.open(QIODevice::ReadOnly)) throw EDatabaseError(QString("The demo template %1 is missing").arg(file));
        const QByteArray blob = layout.readAll();
        connection.ExecSQL("UPDATE RPT_ITEM SET TEMPLATE = :T, ITEMSIZE = :S WHERE RPTITEMPK = :K",
                           {{"T", blob}, {"S", int(blob.size())}, {"K", key}});
    }
    ResetKeySequences(connection, SchemaTables(TDatabaseKind::Main));

    TDemoResult result;
    const QString shared = qEnvironmentVariable("VELMORA_DEMO_PASSWORD");
    if (Hasher()) {
        QStringList names;
        {
            auto q = std::make_unique<TSQLQuery>(connection);
            q->SetSQL("SELECT UserName FROM TBL_SYSTEMUSERS ORDER BY UserID");
            for (q->Open(); !q->Eof(); q->Next()) names << q->FieldByName("UserName").AsString();
        }
        for (const QString &name : names) {
            const QString password = shared.isEmpty() ? RandomPassword() : shared;
            connection.ExecSQL("UPDATE TBL_SYSTEMUSERS SET Password = :P WHERE UserName = :U",
                               {{"P", Hasher()(password)}, {"U", name}});
            result.Passwords.emplace_back(name, password);
        }
        result.PasswordsSet = true;
    }
    tx.Commit();
    return result;
}
