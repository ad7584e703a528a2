// Two workstations editing the same rows at once, through the programs' save paths: a data-aware window's apply
// on account rows (ADMISSION.Copay, in whole currency units) and a data class saved through its update procedure (RELATIONSHIP.Descript).
// Every edit reads a row's counter and writes it plus one; a save the other writer overtook must be refused.
// The check adds up the saves that were reported written and compares them with the counters the rows hold:
// each save lost on the way (written over by a save that had read before it) is one count missing.
//
//   soak_same_rows seed  <settings-file> <rows>
//   soak_same_rows edit  <settings-file> <writer> <rounds> <journal-folder>
//   soak_same_rows check <settings-file> <rows> <writers> <journal-folder>
//
// The check prints one line of figures and exits 1 when an update was lost or a save failed otherwise.

#include "ClientDataSet.h"
#include "DbError.h"
#include "Procedures.h"
#include "SQLQuery.h"
#include "SoakWorkstation.h"
#include "TRelationship.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>
#include <cstdio>

namespace {

const QString Marker = "SAMEROWS";   // the relationship rows of this soak, by their code

QList<int> Keys(TSQLConnection &conn, const QString &sql)
{
    QList<int> keys;
    TSQLQuery q(conn);
    q.SetSQL(sql);
    for (q.Open(); !q.Eof(); q.Next()) keys << q.Fields(0).AsInteger();
    return keys;
}

QList<int> AccountRows(TSQLConnection &conn)
{
    return Keys(conn, "SELECT AdmissionPK FROM ADMISSION WHERE RecordNumber = '" + Marker + "' ORDER BY AdmissionPK");
}

QList<int> RelationshipRows(TSQLConnection &conn)
{
    return Keys(conn, "SELECT RelationshipPK FROM RELATIONSHIP WHERE RelationshipID = '" + Marker + "' ORDER BY RelationshipPK");
}

// The soak's rows, counters at 0: rows left by an earlier run are reset and reused.
void Seed(TSQLConnection &conn, int rows)
{
    TDBTransaction tx(conn);
    conn.ExecSQL("UPDATE ADMISSION SET Copay = 0 WHERE RecordNumber = :M", {{"M", Marker}});
    conn.ExecSQL("UPDATE RELATIONSHIP SET Descript = '0' WHERE RelationshipID = :M", {{"M", Marker}});
    for (int i = int(AccountRows(conn).size()); i < rows; ++i) {
        conn.ExecSQL("INSERT INTO ADMISSION (RecordNumber, Copay) VALUES (:M, 0)", {{"M", Marker}});
        conn.ExecSQL("INSERT INTO RELATIONSHIP (RelationshipID, EDIID, Descript) VALUES (:M, '99', '0')", {{"M", Marker}});
    }
    tx.Commit();
}

// A pause of up to two milliseconds between reading and saving, so the two writers overtake one another.
void Think() { QThread::usleep(QRandomGenerator::global()->bounded(2000)); }

struct TTally
{
    int Saved = 0, Refused = 0, Failed = 0;
};

// One edit in a data-aware window: read the row, add one to the counter, apply.
void EditAccount(TSQLConnection &conn, int key, TTally &tally)
{
    TClientDataSet data(&conn);
    data.SetCommandText("SELECT AdmissionPK, Copay FROM ADMISSION WHERE AdmissionPK = :K");
    data.SetUpdateTableName("ADMISSION");
    data.ParamByName("K").SetAsInteger(key);
    data.Open();
    const Currency read = data.FieldByName("Copay").AsCurrency();
    Think();
    data.Edit();
    data.FieldByName("Copay").SetAsCurrency(read + Currency::FromDouble(1));
    data.Post();
    if (data.ApplyUpdates(0) == 0) ++tally.Saved;
    else if (data.ApplyErrors().front().Changed) ++tally.Refused;
    else {
        ++tally.Failed;
        std::fprintf(stderr, "account %d: %s\n", key, qPrintable(data.ApplyErrors().front().Message));
    }
}

// One edit of a data class: load the record, add one to the counter, save through its procedure.
void EditRelationship(int key, TTally &tally)
{
    auto all = TRelationshipList::GetAll();
    TRelationship *record = all ? all->FindFirst([key](const TRelationship &r) { return r.RelationshipPK() == key; }) : nullptr;
    if (!record) throw EDatabaseError(QString("relationship %1 is gone").arg(key));
    record->SetDescript(QString::number(record->Descript().toInt() + 1));
    Think();
    try {
        record->Save();
        ++tally.Saved;
    } catch (const ERecordChanged &) {
        ++tally.Refused;
    }
}

int Edit(const TConnectionProfile &profile, int writer, int rounds, const QString &journal)
{
    TSQLConnection conn(profile);
    conn.Open();
    const QList<int> accounts = AccountRows(conn), relationships = RelationshipRows(conn);
    TTally account, relationship;
    for (int round = 0; round < rounds; ++round) {
        for (int key : accounts) EditAccount(conn, key, account);
        for (int key : relationships) EditRelationship(key, relationship);
    }
    QFile f(journal);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw EDatabaseError("Cannot write " + journal);
    QTextStream(&f) << account.Saved << ' ' << account.Refused << ' ' << account.Failed << ' ' << relationship.Saved << ' '
                    << relationship.Refused << '\n';
    std::printf("writer %d: accounts %d saved, %d refused; relationships %d saved, %d refused\n", writer, account.Saved,
                account.Refused, relationship.Saved, relationship.Refused);
    return account.Failed == 0 ? 0 : 1;
}

int Check(TSQLConnection &conn, int rows, int writers, const QString &folder)
{
    qint64 saved[2] = {0, 0}, refused = 0, failed = 0, held[2] = {0, 0};
    for (int w = 1; w <= writers; ++w) {
        QFile f(QDir(folder).filePath(QString("writer-%1.journal").arg(w)));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "writer %d left no journal\n", w);
            return 1;
        }
        const QStringList n = QString::fromUtf8(f.readAll()).split(' ', Qt::SkipEmptyParts);
        if (n.size() != 5) return 1;
        saved[0] += n[0].toInt();
        refused += n[1].toInt() + n[4].toInt();
        failed += n[2].toInt();
        saved[1] += n[3].toInt();
    }
    held[0] = conn.ExecScalar("SELECT CAST(SUM(Copay) AS INTEGER) FROM ADMISSION WHERE RecordNumber = :M", {{"M", Marker}})
                  .toLongLong();
    for (int key : RelationshipRows(conn))
        held[1] += conn.ExecScalar("SELECT Descript FROM RELATIONSHIP WHERE RelationshipPK = :K", {{"K", key}}).toInt();
    const qint64 lost = (saved[0] - held[0]) + (saved[1] - held[1]);
    std::printf("same rows: %d rows, %d writers, %lld saves, %lld conflicts reported, %lld lost updates, %lld other "
                "failures\n",
                rows, writers, saved[0] + saved[1], refused, lost, failed);
    return lost == 0 && failed == 0 && AccountRows(conn).size() >= rows ? 0 : 1;
}

int Usage()
{
    std::fprintf(stderr, "usage: soak_same_rows seed <settings-file> <rows>\n"
                         "       soak_same_rows edit <settings-file> <writer> <rounds> <journal-folder>\n"
                         "       soak_same_rows check <settings-file> <rows> <writers> <journal-folder>\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    if (a.size() < 3) return Usage();
    RegisterDatabaseProcedures();
    try {
        const TConnectionProfile profile = WorkstationProfile(a[1]);
        SetConnectionProfile(profile, dgMain);
        TSQLConnection conn(profile);
        if (a[0] == "seed" && a.size() == 3) {
            conn.Open();
            Seed(conn, a[2].toInt());
            return 0;
        }
        if (a[0] == "edit" && a.size() == 5)
            return Edit(profile, a[2].toInt(), a[3].toInt(), QDir(a[4]).filePath(QString("writer-%1.journal").arg(a[2])));
        if (a[0] == "check" && a.size() == 5) {
            conn.Open();
            return Check(conn, a[2].toInt(), a[3].toInt(), a[4]);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "soak_same_rows %s: %s\n", qPrintable(a[0]), e.what());
        return 1;
    }
    return Usage();
}
