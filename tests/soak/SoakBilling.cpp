// Several workstations walking the billing road at once against one server, which scripts/test restarts in the
// middle. Each process signs in with a workstation's machine settings (a settings file as velmora-db workstation
// writes it) and saves, round after round: a visit with its two charges, the invoice with its lines, a receipt, the
// claim with its lines, and an 837 transmission of that claim. Each save is one transaction; a save that fails is
// reported, the process reconnects and, when the save did not reach the database, saves it again. Every save that
// reached the database is written to the process's journal, which the check compares with what the server holds.
//
//   soak_billing seed  <settings-file> <processes>
//   soak_billing walk  <settings-file> <process> <rounds> <journal-folder>
//   soak_billing check <settings-file> <processes> <rounds> <journal-folder> <restarts>
//
// The check prints one line of figures and exits 1 on any fault it finds.

#include "DbError.h"
#include "Keys.h"
#include "Procedures.h"
#include "SoakWorkstation.h"
#include "TSettings.h"
#include "TTransmissionBuilder.h"
#include "TransmissionFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTextStream>
#include <QThread>
#include <cstdio>
#include <functional>

namespace {

using namespace transmissionfixture;

const int VisitCode = 1001, TestCode = 1002;
const int ReceiptCents = 4000;
const int WaitForServerMs = 60000;

QString Padded(int number) { return QString("%1").arg(number, 20, 10, QChar('0')); }
Currency Cents(qint64 cents) { return Currency::FromDouble(cents / 100.0); }

// The two charges of a round: the visit and a test, in cents.
std::pair<qint64, qint64> Charges(int AProcess, int ARound) { return {10000 + 100 * AProcess, 2500 + 100 * ARound}; }

void Seed(TSQLConnection &conn, int processes)
{
    TTransmissionFixture fix(conn);
    TDBTransaction tx(conn);
    fix.Base(QString());
    for (int p = 1; p <= processes; ++p) {
        fix.AddPatient(p, QString("Soak%1").arg(p), "Pat", p % 2 ? "F" : "M", EncodeDate(1960 + p, 1 + p % 12, 1));
        fix.AddCoverage(p, p, p % 2 ? LakesidePK : PrairiePK, SelfRelationship, QString("Soak%1").arg(p), "Pat",
                        QString("M%1").arg(p));
    }
    fix.Exec("INSERT INTO CODESET (CodeSetPK, CodeTypePK, CodeID, ShortDesc) VALUES (:V, 1, '99213', 'Office visit'), "
             "(:T, 1, '87880', 'Strep test')",
             {{"V", VisitCode}, {"T", TestCode}});
    ResetKeySequences(conn, {"PATIENT", "INSURANCEHISTORY", "INSURANCE", "INSURANCEPLAN", "RELATIONSHIP", "CODESET"});
    tx.Commit();
}

class TWalker
{
public:
    TWalker(const TConnectionProfile &AProfile, int AProcess, const QString &AJournal)
        : FConn(AProfile), FProcess(AProcess), FJournal(AJournal)
    {
        if (!FJournal.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            throw EDatabaseError("The journal " + AJournal + " cannot be written");
        WaitForServer();
    }

    void Round(int ARound)
    {
        const auto [visitCents, testCents] = Charges(FProcess, ARound);
        const TDateTime day = Date() - ARound;
        const int payer = FProcess % 2 ? LakesidePK : PrairiePK;

        int admission = 0, event1 = 0, event2 = 0;
        Save("visit", "ADMISSION", "ADMISSIONPK", [&] {
            admission = DrawTableKeys(FConn, "ADMISSION");
            event2 = DrawTableKeys(FConn, "SERVICEEVENT", 2);
            event1 = event2 - 1;
            return QList<int>{admission, event1, event2};
        }, [&] {
            FConn.ExecSQL("INSERT INTO ADMISSION (AdmissionPK, InsuranceHistoryPK, PatientPK, AdmitDate, InPatient) "
                          "VALUES (:K, :P, :P, :D, 0)", {{"K", admission}, {"P", FProcess}, {"D", DateTimeValue(day)}});
            for (const auto &[key, code, cents] : {std::tuple{event1, VisitCode, visitCents}, {event2, TestCode, testCents}})
                FConn.ExecSQL("INSERT INTO SERVICEEVENT (SERVICEEVENTPK, ADMISSIONPK, CODESETPK, SERVICEDATE, COSTPERUNIT, "
                              "UNITS, LINEITEMTYPE, ADDEDBY, TIMEADDED) VALUES (:K, :A, :C, :D, :U, 1, 1, 'SOAK', :N)",
                              {{"K", key}, {"A", admission}, {"C", code}, {"D", DateTimeValue(day)}, {"U", Cents(cents)},
                               {"N", DateTimeValue(Now())}});
        });

        int header = 0, invoiceNo = 0;
        Save("invoice", "TX", "TRANSACTIONPK", [&] {
            header = DrawTableKeys(FConn, "TX", 3) - 2;
            invoiceNo = DrawCounter(FConn, "INVOICENO");
            return QList<int>{header, header + 1, header + 2, int(visitCents + testCents)};
        }, [&] {
            const TParamValues common{{"A", admission}, {"P", FProcess}, {"I", Padded(invoiceNo)},
                                      {"D", DateTimeValue(day)}, {"Y", payer}, {"N", DateTimeValue(Now())}};
            auto row = [&](int key, int lineType, const TValue &event, const TValue &code, qint64 cents) {
                TParamValues v = common;
                v.insert(v.end(), {{"K", key}, {"L", lineType}, {"E", event}, {"C", code}, {"T", Cents(cents)}});
                FConn.ExecSQL("INSERT INTO TX (TransactionPK, AdmissionPK, PatientPK, TransactionNo, LineType, "
                              "TransactionType, TransactionDate, InvoiceNo, Units, UnitCost, DiscountAmount, Tax, Total, "
                              "ServiceEventPK, CodesetPK, BillingProviderPK, PayToProviderPK, InsurancePK, Invoiced, "
                              "AddedBy, Added) VALUES (:K, :A, :P, :I, :L, 0, :D, :I, 1, :T, 0, 0, :T, :E, :C, 1, 2, :Y, "
                              ":D, 'SOAK', :N)",
                              v);
            };
            row(header, 0, NullValue(ftInteger), NullValue(ftInteger), visitCents + testCents);
            row(header + 1, 1, TValue(event1), TValue(VisitCode), visitCents);
            row(header + 2, 1, TValue(event2), TValue(TestCode), testCents);
        });

        int receipt = 0, receiptNo = 0;
        Save("receipt", "TX", "TRANSACTIONPK", [&] {
            receipt = DrawTableKeys(FConn, "TX");
            receiptNo = DrawCounter(FConn, "RECEIPTNO");
            return QList<int>{receipt, ReceiptCents};
        }, [&] {
            FConn.ExecSQL("INSERT INTO TX (TransactionPK, AdmissionPK, PatientPK, TransactionNo, LineType, TransactionType, "
                          "TransactionDate, InvoiceNo, ReceiptNo, DiscountAmount, Tax, Total, BillingProviderPK, "
                          "InsurancePK, PaymentMethod, ChequeNo, ReceiptType, AddedBy, Added) VALUES (:K, :A, :P, :R, 0, "
                          "2, :D, :I, :R, 0, 0, :T, 1, :Y, 1, :C, 'I', 'SOAK', :N)",
                          {{"K", receipt}, {"A", admission}, {"P", FProcess}, {"R", Padded(receiptNo)},
                           {"D", DateTimeValue(day)}, {"I", Padded(invoiceNo)}, {"T", Cents(-ReceiptCents)},
                           {"Y", payer}, {"C", QString::number(receiptNo)}, {"N", DateTimeValue(Now())}});
        });

        int claim = 0;
        Save("claim", "PCLAIM", "PCLAIMPK", [&] {
            claim = DrawTableKeys(FConn, "PCLAIM");
            const int line2 = DrawTableKeys(FConn, "SERVICEPCLAIM", 2);
            return QList<int>{claim, line2 - 1, line2};
        }, [&] {
            FConn.ExecSQL("INSERT INTO PCLAIM (PCLAIMPK, TRANSACTIONPK, INSURANCEPLANPK, CLAIMID, CLAIMTYPE, CLAIMAMOUNT, "
                          "X12TYPE, SERVICELOCATION, PROVIDERSIGNATURE, PROVIDERACCEPTCODE, BENIFITSASSIGNMENT, "
                          "INFORELEASECODE, PATSIGNATURESOURCE, DIAGCODES, CLAIMCODES, RENP_NM1, RENP_PRV, RENP_NPI, "
                          "DATEONSET, OutpatientProcedureAsLineItem, ExportHCPCS, VOIDED) VALUES (:K, :H, :Y, :K, 'CH', "
                          ":A, 0, '11::1', 'Y', 'A', 'Y', 'Y', 'P', 'HI*BK:7242~', 'CL1*1*7*01~', "
                          "'NM1*82*1*Carter*Anne****34*987654321~', 'PRV*PE*ZZ*207X00000X~', 'REF*XX*1098765432~', :D, 0, "
                          "0, 'F')",
                          {{"K", claim}, {"H", header}, {"Y", payer}, {"A", Cents(visitCents + testCents)},
                           {"D", DateTimeValue(day)}});
            const QList<int> keys = FPendingKeys;
            for (int line = 1; line <= 2; ++line)
                FConn.ExecSQL("INSERT INTO SERVICEPCLAIM (SERVICEPCLAIMPK, PCLAIMPK, SERVICEEVENTPK, SERVICEDATE, "
                              "CLAIMLINENO, PROCEDUREID, AMTCLAIMED, QUANTITY, MEASUREMENTCODE, FACILITYCODE, "
                              "DIAGPRECEDENCE, TAXAMOUNT) VALUES (:K, :C, :E, :D, :N, :P, :A, 1, 'UN', '11', '1', 0)",
                              {{"K", keys[line]}, {"C", claim}, {"E", line == 1 ? event1 : event2},
                               {"D", DateTimeValue(day)}, {"N", line}, {"P", line == 1 ? "HC:99213" : "HC:87880"},
                               {"A", Cents(line == 1 ? visitCents : testCents)}});
        });

        int transmission = 0;
        Save("transmission", "TRANSMISSION", "TRANSMISSIONPK", [&] {
            transmission = DrawTableKeys(FConn, "TRANSMISSION");
            return QList<int>{transmission, claim};
        }, [&] {
            TTransmissionBuilder builder(FConn, ReadReceiverUnit(FConn, ProfessionalUnitPK));
            builder.Options.IntGroupTime = Now();
            builder.Options.Usage = "T";
            if (builder.OpenClaims({.ReceiverPK = ReceiverPK, .X12Type = 0, .BillingProviderPK = BillingProviderPK,
                                    .ClaimKeys = {claim}}) != 1)
                throw std::runtime_error(QString("claim %1 is not there to send").arg(claim).toStdString());
            builder.Build();
            FConn.ExecSQL("INSERT INTO TRANSMISSION (TRANSMISSIONPK, RECEIVERUNITPK, AUTHINFOQUALIFIER, "
                          "SECURITYINFOQUALIFIER, SENDERIDQUALIFIER, SENDERID, RECEIVERIDQUALIFIER, RECEIVERID, ISAVERSION, "
                          "INT_GROUP_TIME, CONTROLSTANDARDSID, TRANSCONTROLNO, ACKREQUESTED, USAGE, ELEMENTSEPARATOR, "
                          "SEGMENTTERMINATOR, DELIMITER, GROUPCONTROLNO, FIDCODE, SENDERUNITCODE, RESPONSIBLEAGENCY, "
                          "VERSIONCODE, SEGMENTCOUNT, TRANSCONTENT) VALUES (:K, :U, '00', '00', 'ZZ', 'DEMOSC', 'ZZ', "
                          "'CH01', '00401', :T, 'U', :C, '0', 'T', '*', '~', ':', :G, 'HC', 'DEMOSC', 'X', "
                          "'004010X098A1', :N, :B)",
                          {{"K", transmission}, {"U", ProfessionalUnitPK}, {"T", DateTimeValue(Now())},
                           {"C", QString("%1").arg(transmission, 9, 10, QChar('0'))}, {"G", QString::number(transmission)},
                           {"N", builder.SetCount()}, {"B", builder.ContentPiece(0)}});
            SaveClaimLinks(FConn, transmission, builder.Links());
            SaveContentPieces(FConn, transmission, builder);
            const std::vector<int> taken = StampClaims(FConn, builder.Stamps(), Date());
            if (!taken.empty()) throw std::runtime_error(ClaimsTakenText(taken).toStdString());
        });
    }

    void Done() { Write("done"); }

private:
    // Draws the save's keys, then writes it in one transaction. A failure is reported and the connection found
    // again; a save whose first row is there reached the database (its commit was answered by nothing), any
    // other is saved again with new keys.
    void Save(const char *AKind, const char *ATable, const char *AKey, const std::function<QList<int>()> &ADraw,
              const std::function<void()> &AWrite)
    {
        for (;;) {
            QList<int> keys;
            try {
                keys = ADraw();
                FPendingKeys = keys;
                TDBTransaction tx(FConn);
                AWrite();
                tx.Commit();
                break;
            } catch (const EDatabaseError &e) {
                Report(AKind, e.Message());
            }
            if (keys.isEmpty()) WaitForServer();
            if (!keys.isEmpty() && Reached(ATable, AKey, keys[0])) {
                FPendingKeys = keys;
                break;
            }
        }
        QStringList fields{AKind};
        for (int k : FPendingKeys) fields << QString::number(k);
        Write(fields.join(' '));
    }

    // Whether the save whose first row has the key reached the database, asked once the server answers again.
    bool Reached(const char *ATable, const char *AKey, int AValue)
    {
        for (;;) {
            WaitForServer();
            try {
                return FConn.ExecScalar(QString("SELECT COUNT(*) FROM %1 WHERE %2 = :K").arg(ATable, AKey), {{"K", AValue}})
                           .toInt() == 1;
            } catch (const EDatabaseError &e) {
                Report("probe", e.Message());
            }
        }
    }

    void Report(const char *AKind, const QString &AMessage)
    {
        const QString line = QString(AMessage).replace('\n', ' ');
        std::fprintf(stderr, "soak process %d: the %s save failed: %s\n", FProcess, AKind, qPrintable(line));
        Write(QString("failure %1 %2").arg(AKind, line));
    }

    // The next statement reconnects; while the server is away, it is tried again for a while.
    void WaitForServer()
    {
        for (int waited = 0;; waited += 250) {
            try {
                if (!FConn.Connected()) FConn.Open();
                FConn.ExecScalar("SELECT 1");
                return;
            } catch (const EDatabaseError &e) {
                if (waited >= WaitForServerMs)
                    throw EDatabaseError("The server did not come back within a minute: " + e.Message());
            }
            QThread::msleep(250);
        }
    }

    void Write(const QString &ALine)
    {
        FJournal.write((ALine + "\n").toUtf8());
        FJournal.flush();
    }

    TSQLConnection FConn;
    int FProcess;
    QFile FJournal;
    QList<int> FPendingKeys;
};

struct TJournal
{
    QMap<QString, QList<QList<int>>> Saves;   // by kind: the keys of each save (and its amount where it has one)
    int Failures = 0;
    bool Done = false;
};

TJournal ReadJournal(const QString &APath)
{
    TJournal j;
    QFile f(APath);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return j;
    for (const QString &line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(' ');
        if (fields[0] == "failure") ++j.Failures;
        else if (fields[0] == "done") j.Done = true;
        else {
            QList<int> keys;
            for (const QString &k : fields.mid(1)) keys << k.toInt();
            j.Saves[fields[0]] << keys;
        }
    }
    return j;
}

int Check(TSQLConnection &conn, int processes, int rounds, const QString &folder, int restarts)
{
    QStringList faults;
    qint64 rows = 0, saves = 0, failures = 0;
    qint64 expectedCents = 0;
    QMap<QString, int> savesOf;
    const auto count = [&](const QString &sql, const TParamValues &params = {}) {
        ++rows;
        return conn.ExecScalar(sql, params).toLongLong();
    };
    const auto once = [&](const char *table, const char *key, int value) {
        if (count(QString("SELECT COUNT(*) FROM %1 WHERE %2 = :K").arg(table, key), {{"K", value}}) != 1)
            faults << QString("%1 %2 is not there exactly once").arg(table).arg(value);
    };
    for (int p = 1; p <= processes; ++p) {
        const TJournal j = ReadJournal(QDir(folder).filePath(QString("process-%1.journal").arg(p)));
        failures += j.Failures;
        if (!j.Done) faults << QString("process %1 did not finish").arg(p);
        for (const char *kind : {"visit", "invoice", "receipt", "claim", "transmission"}) {
            if (j.Saves.value(kind).size() != rounds)
                faults << QString("process %1 journaled %2 %3 saves of %4").arg(p).arg(j.Saves.value(kind).size()).arg(kind).arg(rounds);
            savesOf[kind] += j.Saves.value(kind).size();
            saves += j.Saves.value(kind).size();
        }
        for (const QList<int> &k : j.Saves.value("visit")) {
            once("ADMISSION", "ADMISSIONPK", k[0]);
            once("SERVICEEVENT", "SERVICEEVENTPK", k[1]);
            once("SERVICEEVENT", "SERVICEEVENTPK", k[2]);
        }
        for (const QList<int> &k : j.Saves.value("invoice")) {
            for (int i = 0; i < 3; ++i) once("TX", "TRANSACTIONPK", k[i]);
            expectedCents += k[3];
        }
        for (const QList<int> &k : j.Saves.value("receipt")) {
            once("TX", "TRANSACTIONPK", k[0]);
            expectedCents -= k[1];
        }
        for (const QList<int> &k : j.Saves.value("claim")) {
            once("PCLAIM", "PCLAIMPK", k[0]);
            once("SERVICEPCLAIM", "SERVICEPCLAIMPK", k[1]);
            once("SERVICEPCLAIM", "SERVICEPCLAIMPK", k[2]);
        }
        for (const QList<int> &k : j.Saves.value("transmission")) {
            once("TRANSMISSION", "TRANSMISSIONPK", k[0]);
            if (count("SELECT COUNT(*) FROM PCLAIMTRANSMISSION WHERE TRANSMISSIONPK = :T AND PCLAIMPK = :C",
                      {{"T", k[0]}, {"C", k[1]}}) != 1)
                faults << QString("transmission %1 does not carry claim %2 once").arg(k[0]).arg(k[1]);
        }
    }

    // Nothing is there that no journal holds, and no save is there in part.
    const struct { const char *Sql; int Expected; } totals[] = {
        {"SELECT COUNT(*) FROM ADMISSION", savesOf["visit"]},
        {"SELECT COUNT(*) FROM SERVICEEVENT", 2 * savesOf["visit"]},
        {"SELECT COUNT(*) FROM TX WHERE TRANSACTIONTYPE = 0 AND LINETYPE = 0", savesOf["invoice"]},
        {"SELECT COUNT(*) FROM TX WHERE TRANSACTIONTYPE = 0 AND LINETYPE = 1", 2 * savesOf["invoice"]},
        {"SELECT COUNT(*) FROM TX WHERE TRANSACTIONTYPE = 2", savesOf["receipt"]},
        {"SELECT COUNT(*) FROM PCLAIM", savesOf["claim"]},
        {"SELECT COUNT(*) FROM SERVICEPCLAIM", 2 * savesOf["claim"]},
        {"SELECT COUNT(*) FROM TRANSMISSION", savesOf["transmission"]},
        {"SELECT COUNT(*) FROM PCLAIMTRANSMISSION", savesOf["transmission"]},
        {"SELECT COUNT(*) FROM PCLAIM WHERE SUBMITDATE IS NOT NULL", savesOf["transmission"]},
        {"SELECT COUNT(*) FROM TRANSMISSION WHERE SEGMENTCOUNT <> 1 OR TRANSCONTENT IS NULL", 0},
        // An invoice's total is its lines', and a claim claims what its invoice bills.
        {"SELECT COUNT(*) FROM TX H WHERE H.LINETYPE = 0 AND H.TRANSACTIONTYPE = 0 AND H.TOTAL <> "
         "(SELECT SUM(L.TOTAL) FROM TX L WHERE L.LINETYPE = 1 AND L.INVOICENO = H.INVOICENO)", 0},
        {"SELECT COUNT(*) FROM PCLAIM C, TX H WHERE C.TRANSACTIONPK = H.TRANSACTIONPK AND C.CLAIMAMOUNT <> H.TOTAL", 0},
    };
    for (const auto &t : totals) {
        const qint64 found = count(t.Sql);
        if (found != t.Expected) faults << QString("%1: %2, expected %3").arg(t.Sql).arg(found).arg(t.Expected);
    }

    // The balances balance: invoices less receipts, as the journals have them, as the rows hold them, and as the
    // account's invoice list shows them (each invoice's total and what was paid on it).
    const qint64 rowCents = qRound64(conn.ExecScalar("SELECT SUM(TOTAL) FROM TX WHERE LINETYPE = 0").toDouble() * 100);
    const qint64 shownCents = qRound64(
        conn.ExecScalar("SELECT SUM(TX.TOTAL + Coalesce((SELECT Sum(Coalesce(TXPAID.TOTAL, 0.00) + "
                        "Coalesce(TXPAID.TAX, 0.00) + Coalesce(TXPAID.DISCOUNTAMOUNT, 0.00)) FROM TX TXPAID "
                        "WHERE TXPAID.LINETYPE = 0 AND TXPAID.TRANSACTIONTYPE <> 0 AND TXPAID.INVOICENO = TX.INVOICENO), 0)) "
                        "FROM TX WHERE TX.LINETYPE = 0 AND TX.TRANSACTIONTYPE = 0").toDouble() * 100);
    rows += 2;
    if (rowCents != expectedCents || shownCents != expectedCents)
        faults << QString("balances: journals %1, rows %2, account %3 (cents)").arg(expectedCents).arg(rowCents).arg(shownCents);

    // The programs' role changes no table.
    for (const char *ddl : {"ALTER TABLE TX ADD COLUMN SOAKED INTEGER", "DROP TABLE PCLAIM"}) {
        try {
            conn.ExecSQL(ddl);
            faults << QString("the programs' role ran %1").arg(ddl);
        } catch (const EDatabaseError &) {
        }
    }
    if (restarts > 0 && failures == 0) faults << "the restart was reported by no process";

    std::printf("soak: %d processes x %d rounds: %lld saves, %lld failures reported (each reconnected), %lld rows "
                "checked, server restarts survived: %d, balance %.2f\n",
                processes, rounds, saves, failures, rows, faults.isEmpty() ? restarts : 0, expectedCents / 100.0);
    for (const QString &f : faults) std::fprintf(stderr, "soak fault: %s\n", qPrintable(f));
    return faults.isEmpty() ? 0 : 1;
}

int Usage()
{
    std::fprintf(stderr, "usage: soak_billing seed <settings-file> <processes>\n"
                         "       soak_billing walk <settings-file> <process> <rounds> <journal-folder>\n"
                         "       soak_billing check <settings-file> <processes> <rounds> <journal-folder> <restarts>\n");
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
        if (a[0] == "seed" && a.size() == 3) {
            TSQLConnection conn(profile);
            conn.Open();
            Seed(conn, a[2].toInt());
            return 0;
        }
        if (a[0] == "walk" && a.size() == 5) {
            const int process = a[2].toInt();
            TWalker walker(profile, process, QDir(a[4]).filePath(QString("process-%1.journal").arg(process)));
            for (int round = 1; round <= a[3].toInt(); ++round) walker.Round(round);
            walker.Done();
            return 0;
        }
        if (a[0] == "check" && a.size() == 6) {
            TSQLConnection conn(profile);
            conn.Open();
            return Check(conn, a[2].toInt(), a[3].toInt(), a[4], a[5].toInt());
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "soak_billing %s: %s\n", qPrintable(a[0]), e.what());
        return 1;
    }
    return Usage();
}
