#include "Keys.h"

#include "DbError.h"

namespace {
QString SingleKey(TSQLConnection &connection, const QString &table)
{
    const QStringList pk = connection.TableInfo(table)->PrimaryKey;
    if (pk.size() != 1) throw EDatabaseError(QString("Table '%1' has no single-column key").arg(table));
    return pk[0];
}

int Checked(const QVariant &v, const QString &what)
{
    const qint64 key = v.toLongLong();
    if (!v.isValid() || key <= 0 || key > std::numeric_limits<int>::max())
        throw EDatabaseError(QString("No new key could be drawn for %1").arg(what));
    return int(key);
}
} // namespace

int DrawTableKeys(TSQLConnection &connection, const QString &table, int count)
{
    if (count < 1) throw EDatabaseError("A key block needs at least one key");
    if (!connection.Connected()) connection.Open();
    const QString key = SingleKey(connection, table);
    TDBTransaction tx(connection);
    QVariant last;
    if (connection.Engine() == TEngine::SQLite) {
        // sqlite_sequence holds the AUTOINCREMENT counter; an insert with a larger explicit key moves it too.
        connection.ExecSQL("INSERT INTO sqlite_sequence (name, seq) SELECT :T, 0 "
                           "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = :T)",
                           {{"T", table}});
        last = connection.ExecScalar(QString("UPDATE sqlite_sequence SET seq = MAX(seq, "
                                             "(SELECT COALESCE(MAX(%1), 0) FROM %2)) + :N WHERE name = :T RETURNING seq")
                                         .arg(key, table),
                                     {{"T", table}, {"N", count}});
    } else {
        // Inserts hold ROW EXCLUSIVE on the table while they take a value; a block waits for them, so nobody
        // takes a value between the block's first and last key.
        connection.ExecSQL(QString("LOCK TABLE %1 IN %2 MODE").arg(table, count > 1 ? "SHARE ROW EXCLUSIVE" : "ROW EXCLUSIVE"));
        const QString seq = QString("pg_get_serial_sequence('%1', '%2')").arg(table.toLower(), key.toLower());
        last = count == 1 ? connection.ExecScalar(QString("SELECT nextval(%1)").arg(seq))
                          : connection.ExecScalar(QString("SELECT setval(%1, nextval(%1) + :N)").arg(seq), {{"N", count - 1}});
    }
    tx.Commit();
    return Checked(last, table);
}

int DrawCounter(TSQLConnection &connection, const QString &counter, int count)
{
    if (count < 1) throw EDatabaseError("A key block needs at least one key");
    if (!connection.Connected()) connection.Open();
    TDBTransaction tx(connection);
    connection.ExecSQL("INSERT INTO KEYCOUNTER (KEYNAME, LASTKEY) VALUES (:K, 0) ON CONFLICT (KEYNAME) DO NOTHING",
                       {{"K", counter}});
    const QVariant last = connection.ExecScalar(
        "UPDATE KEYCOUNTER SET LASTKEY = LASTKEY + :N WHERE KEYNAME = :K RETURNING LASTKEY", {{"K", counter}, {"N", count}});
    tx.Commit();
    return Checked(last, counter);
}

void ResetKeySequences(TSQLConnection &connection, const QStringList &tables)
{
    if (connection.Engine() == TEngine::SQLite) return;   // AUTOINCREMENT follows explicit keys by itself
    for (const QString &table : tables) {
        const auto info = connection.TableInfo(table);
        if (info->PrimaryKey.size() != 1) continue;
        const TColumnInfo *c = info->Column(info->PrimaryKey[0]);
        if (!c || !c->AutoIncrement) continue;
        connection.ExecScalar(QString("SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                                      "COALESCE((SELECT MAX(%2) FROM %1), 0) + 1, false)")
                                  .arg(table.toLower(), c->Name.toLower()));
    }
}
