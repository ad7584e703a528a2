#include "Demo.h"

#include "DbError.h"
#include "Keys.h"
#include "Schema.h"
#include "SQLQuery.h"

#include <QDir>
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

TPinHasher &PinHasher()
{
    static TPinHasher h;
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

void SetDemoPinHasher(TPinHasher hasher) { PinHasher() = std::move(hasher); }

namespace {

// Each medical administrator's PIN, stored in its two hashed forms; distinct PINs, as the administration program
// keeps them.
void SetDemoPins(TSQLConnection &connection, TDemoResult &result)
{
    QStringList names;
    {
        TSQLQuery q(connection);
        q.SetSQL("SELECT UserName FROM TBL_SYSTEMUSERS WHERE MEDICALADMIN = 'T' ORDER BY UserID");
        for (q.Open(); !q.Eof(); q.Next()) names << q.FieldByName("UserName").AsString();
    }
    const QString shared = qEnvironmentVariable("VELMORA_DEMO_PIN").trimmed();
    bool numeric = false;
    const qlonglong first = shared.toLongLong(&numeric);
    QStringList used;
    for (int i = 0; i < names.size(); ++i) {
        QString pin;
        if (numeric) pin = QString::number(first + i);
        else
            do pin = QString::number(QRandomGenerator::system()->bounded(100000, 1000000));
            while (used.contains(pin));
        used << pin;
        const TStoredPin stored = PinHasher()(pin);
        connection.ExecSQL("UPDATE TBL_SYSTEMUSERS SET PINNO = :P, PINKEY = :K WHERE UserName = :U",
                           {{"P", stored.Hash}, {"K", stored.Keyed.isEmpty() ? NullValue(ftString) : TValue(stored.Keyed)},
                            {"U", names[i]}});
        result.Pins.emplace_back(names[i], pin);
    }
}

} // namespace

QString ExpandDemoDates(const QString &sql, QDate today)
{
    static const QRegularExpression word(R"(\{\{\s*(DAY|MONTH|YEAR)\s+([+-]?\d+)(?:\s+([0-9:-]+))?\s*\}\})");
    QString out;
    qsizetype from = 0;
    for (auto it = word.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        out += sql.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const QString kind = m.captured(1), extra = m.captured(3);
        const int n = m.captured(2).toInt();
        QDate date;
        QTime time(0, 0);
        if (kind == "DAY") {
            date = today.addDays(n);
            if (!extra.isEmpty()) time = QTime::fromString(extra, "HH:mm");
        } else if (kind == "MONTH") {
            date = QDate(today.year(), today.month(), 1).addMonths(n);
        } else {
            const QDate md = QDate::fromString("2000-" + extra, "yyyy-MM-dd");
            if (md.isValid()) date = QDate(today.year() + n, md.month(), std::min(md.day(), QDate(today.year() + n, md.month(), 1).daysInMonth()));
        }
        if (!date.isValid() || !time.isValid())
            throw EDatabaseError(QString("The demo data set has a date it cannot read: %1").arg(m.captured(0)));
        out += "'" + date.toString("yyyy-MM-dd") + " " + time.toString("HH:mm:ss.zzz") + "'";
    }
    out += sql.mid(from);
    return out;
}

TDemoResult LoadDemoData(TSQLConnection &connection, TDatabaseKind kind, QDate today)
{
    InitDemoResources();
    const QString dir = kind == TDatabaseKind::Main ? ":/database/demo/main" : ":/database/demo/patientdata";
    if (!connection.Connected()) connection.Open();

    TDBTransaction tx(connection);
    for (const QString &name : QDir(dir).entryList({"*.sql"}, QDir::Files, QDir::Name)) {
        QFile f(dir + "/" + name);
        if (!f.open(QIODevice::ReadOnly)) throw EDatabaseError(QString("The demo file %1 is missing").arg(name));
        for (const QString &statement : SplitStatements(ExpandDemoDates(QString::fromUtf8(f.readAll()), today))) {
            try {
                connection.ExecSQL(statement);
            } catch (const EDatabaseError &e) {
                throw EDatabaseError(QString("%1 (%2)\n%3").arg(e.Message(), name, statement.section('\n', 0, 0)));
            }
        }
    }
    TDemoResult result;
    if (kind == TDatabaseKind::PatientData) {
        ResetKeySequences(connection, SchemaTables(kind));
        tx.Commit();
        return result;
    }
    // Template layouts are blobs: bound, never pasted into SQL.
    static const QRegularExpression templateName(R"(^(\d+)-.*\.json$)");
    for (const QString &file : QDir(":/database/demo/templates").entryList({"*.json"}, QDir::Files, QDir::Name)) {
        const auto m = templateName.match(file);
        QFile layout(":/database/demo/templates/" + file);
        if (!m.hasMatch() || !layout.open(QIODevice::ReadOnly))
            throw EDatabaseError(QString("The demo template %1 cannot be read").arg(file));
        const QByteArray blob = layout.readAll();
        if (connection.ExecSQL("UPDATE RPT_ITEM SET TEMPLATE = :T, ITEMSIZE = :S WHERE RPTITEMPK = :K",
                               {{"T", blob}, {"S", int(blob.size())}, {"K", m.captured(1).toInt()}}) != 1)
            throw EDatabaseError(QString("The demo template %1 has no report row").arg(file));
    }
    ResetKeySequences(connection, SchemaTables(kind));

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
    if (PinHasher()) SetDemoPins(connection, result);
    tx.Commit();
    return result;
}
