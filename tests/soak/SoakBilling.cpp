// Several workstations saving through the programs' own windows at once against one server, which scripts/test
// restarts, kills and shuts out in the middle. Each process signs in with a workstation's machine settings (a
// settings file as velmora-db workstation writes it) and, round after round, saves with each writer: a writer fills
// a window as a clerk would and presses OK, and when the window says the save failed, presses OK again once the
// server answers, as the clerk would. Each save carries a marker of its own; every outcome the window reported is
// written to the process's journal, which the check compares with what the server holds: a save reported stored
// is there exactly once, a save reported failed at most once. The writers are the invoice and receipt windows, the
// chart record store (a pre-operative care plan of an admission of its own, in the patient-data database: the
// server's database of the settings with "_chart" after its name) and the appointment editor.
//
//   soak_billing chart-schema <owner conninfo of the patient-data database>
//   soak_billing seed  <settings-file> <processes>
//   soak_billing walk  <settings-file> <process> <rounds> <journal-folder> [<writer>,...]
//   soak_billing check <settings-file> <processes> <rounds> <journal-folder> <faults> [<writer>,...]
//
// <faults>: what the server went through, as "kind=count,..." (printed with the figures). The check prints one
// line of figures and exits 1 on any fault it finds. A new kind of save is one more entry of Writers().

#include "ChartRecordStore.h"
#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DbError.h"
#include "Dialogs.h"
#include "Procedures.h"
#include "Schema.h"
#include "SoakWorkstation.h"
#include "TDataServices.h"
#include "NursingCarePlanPreOp.h"
#include "TSettings.h"
#include "TdmMain.h"
#include "TdmSchedule.h"
#include "TfmInvoiceDetail.h"
#include "TfmPatientEvent.h"
#include "TfmReceipt.h"

#include <QComboBox>
#include <QTextEdit>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QThread>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

const int WaitForServerMs = 60000;
const int Provider = 1, DepositTo = 1, VisitItem = 1001, TestItem = 1002, Room = 1, AppointmentType = 1;
const int MaxTries = 40;   // presses of OK for one save before the process gives up

QString Marker(const char *AWriter, int AProcess, int ARound)
{
    return QString("soak %1 %2-%3").arg(AWriter).arg(AProcess).arg(ARound);
}

void Seed(TSQLConnection &conn, int processes)
{
    TDBTransaction tx(conn);
    conn.ExecSQL("INSERT INTO PRACTICE_SYSTEM (PERIODSTART) VALUES (:D)", {{"D", DateTimeValue(EncodeDate(2000, 1, 1))}});
    conn.ExecSQL("INSERT INTO INSURANCE (INSURANCEPK, INSURANCEID, DESCRIPT) VALUES (1, 'SELF', 'Self Pay')");
    conn.ExecSQL("INSERT INTO BILLINGPROVIDER (BILLINGPROVIDERPK, LASTORGNAME) VALUES (:K, 'Soak Billing')", {{"K", Provider}});
    conn.ExecSQL("INSERT INTO DEPOSITTO (DEPOSITTOPK, CODE, DESCRIPT) VALUES (:K, 'BANK', 'Bank')", {{"K", DepositTo}});
    for (const auto &[key, code, fee] : {std::tuple{VisitItem, "99213", 100.0}, {TestItem, "87880", 25.0}}) {
        conn.ExecSQL("INSERT INTO CODESET (CODESETPK, CODETYPEPK, CODEID, SHORTDESC) VALUES (:K, 8, :C, :C)",
                     {{"K", key}, {"C", code}});
        conn.ExecSQL("INSERT INTO ITEM (CODESETPK, BASEFEE) VALUES (:K, :F)", {{"K", key}, {"F", Currency::FromDouble(fee)}});
    }
    for (int p = 1; p <= processes; ++p)
        conn.ExecSQL("INSERT INTO PATIENT (PATIENTPK, LNAME, FNAME) VALUES (:P, :L, 'Pat')",
                     {{"P", p}, {"L", QString("Soak%1").arg(p)}});
    // What the appointment editor books: a surgeon, a room and an appointment type.
    conn.ExecSQL("INSERT INTO PROVIDER (PROVIDERPK, LASTORGNAME, FNAME, INTERNAL, ISACTIVE) VALUES (:K, 'Soak', 'Sam', 'T', 'T')",
                 {{"K", Provider}});
    conn.ExecSQL("INSERT INTO LOCATION (LOCATIONPK, DESCRIPT, LOCATIONID) VALUES (1, 'Main', 'MAIN')");
    conn.ExecSQL("INSERT INTO SUBLOCATION (SUBLOCATIONPK, LOCATIONPK, CODE, DESCRIPT, APPTCOLOUR, DELETED) "
                 "VALUES (:K, 1, 'OR1', 'OR 1', 255, 'F')", {{"K", Room}});
    conn.ExecSQL("INSERT INTO SERVICEGROUP (SERVICEGROUPPK, CODE, DESCRIPT, MAXNUM, CASH) VALUES (:K, 'SURG', 'Surgery', 1, 'F')",
                 {{"K", AppointmentType}});
    tx.Commit();
}

// The patient-data database of the soak: the server's database of the settings, "_chart" after its name.
TConnectionProfile ChartProfile(TConnectionProfile AMain)
{
    AMain.Database += "_chart";
    return AMain;
}

// What a process's windows share: the clerk signed in, and what the windows last said.
struct TClerk
{
    int Process = 0;
    QStringList Shown;   // the messages of the current press of OK
};

// One save through a window: made and filled once, then OK pressed until the window says it saved.
class TSave
{
public:
    virtual ~TSave() = default;
    virtual bool PressOK() = 0;   // true: the window saved and closed
};

// The databases the check reads: the main one and the patient-data one.
struct TSoakDatabases
{
    TSQLConnection &Main;
    TSQLConnection &Chart;
};

// A kind of save the soak drives: how the window of a round is made and filled, and how many saves of a marker the
// databases hold.
struct TWriter
{
    const char *Name;
    std::function<std::unique_ptr<TSave>(TClerk &, int round)> Begin;
    std::function<int(TSoakDatabases &, const QString &marker)> Count;
    // Rows of the writer that no journal can account for, or that are there in part; 0 when none.
    std::function<int(TSoakDatabases &)> Broken;
};

template <typename TWindow> class TWindowSave : public TSave
{
public:
    explicit TWindowSave(std::unique_ptr<TWindow> AWindow) : W(std::move(AWindow)) {}
    bool PressOK() override
    {
        W->setResult(0);
        W->btnOK->click();
        return W->result() == mrOk;
    }
    std::unique_ptr<TWindow> W;
};

// The invoice window: two items, the marker as the invoice's note.
std::unique_ptr<TSave> BeginInvoice(TClerk &AClerk, int ARound)
{
    auto w = std::make_unique<TfmInvoiceDetail>(nullptr, -1, AClerk.Process);
    TClientDataSet &h = *w->cdsHeader;
    h.FieldByName("BILLINGPROVIDERPK").SetAsInteger(Provider);
    h.FieldByName("TRANSNOTE").SetAsString(Marker("invoice", AClerk.Process, ARound));
    TClientDataSet &lines = *w->cdsLines;
    for (const auto &[item, code, units, cents] : {std::tuple{VisitItem, "99213", 1, 10000 + 100 * AClerk.Process},
                                                   {TestItem, "87880", 2, 2500 + ARound}}) {
        lines.Append();
        lines.FieldByName("CODESETPK").SetAsInteger(item);
        lines.FieldByName("CODEID").SetAsString(code);
        lines.FieldByName("SHORTDESC").SetAsString(code);
        lines.FieldByName("UNITS").SetAsInteger(units);
        lines.FieldByName("UNITCOST").SetAsCurrency(Currency::FromDouble(cents / 100.0));
        lines.Post();
    }
    return std::make_unique<TWindowSave<TfmInvoiceDetail>>(std::move(w));
}

// The receipt window, on the process's first invoice: a cash payment, the marker as its note.
std::unique_ptr<TSave> BeginReceipt(TClerk &AClerk, int ARound)
{
    const QString invoiceNo = MainConnection->ExecScalar(
        "SELECT MIN(INVOICENO) FROM TX WHERE LINETYPE = 0 AND TRANSACTIONTYPE = 0 AND PATIENTPK = :P", {{"P", AClerk.Process}}).toString();
    auto w = std::make_unique<TfmReceipt>(nullptr, -1, AClerk.Process, invoiceNo);
    TClientDataSet &r = *w->cdsRecord;
    if (r.State() != dsEdit && r.State() != dsInsert) r.Edit();
    r.FieldByName("TOTAL").SetAsCurrency(Currency(1));
    r.FieldByName("DEPOSITTOPK").SetAsInteger(DepositTo);
    r.FieldByName("PAYMENTMETHOD").SetAsInteger(0);
    r.FieldByName("TRANSNOTE").SetAsString(Marker("receipt", AClerk.Process, ARound));
    return std::make_unique<TWindowSave<TfmReceipt>>(std::move(w));
}

// The chart record store: a pre-operative care plan of an admission of the round's own, the marker as a text of
// it. As the chart window does, a save refused because the admission has its plan already (a save reported failed
// that was stored after all) reads the plan as stored, and the clerk enters the text again and saves.
class TChartRecordSave : public TSave
{
public:
    TChartRecordSave(int AProcess, int ARound) : FMarker(Marker("chart", AProcess, ARound))
    {
        FAdmission.SetAdmissionPK(AProcess * 100000 + ARound);
        FAdmission.SetPatientPK(AProcess);
    }
    bool PressOK() override
    {
        if (!FRecord) FRecord = OpenAdmissionRecord<TNursingCarePlanPreOpList>(FAdmission);
        FRecord->SetLearnPrefOtherText(FMarker);
        try {
            FRecord->Save();
        } catch (const ERecordChanged &) {
            FRecord.reset();
            throw;
        }
        return true;
    }

private:
    QString FMarker;
    TAdmission FAdmission;
    std::unique_ptr<TNursingCarePlanPreOp> FRecord;
};

// The appointment editor: a new appointment of the process's patient from a calendar cell of its own, the marker
// as its message.
std::unique_ptr<TSave> BeginAppointment(TClerk &AClerk, int ARound)
{
    const TDateTime start = EncodeDate(2030, 1, 1) + AClerk.Process * 7 + ARound * 15.0 / MinsPerDay;
    auto w = std::make_unique<TfmPatientEvent>(nullptr, start, -1, Provider, AClerk.Process, -1, Room);
    w->cbShowTimeAs->setCurrentIndex(2);
    w->cdsMember->FieldByName("SERVICEGROUPPK").SetAsInteger(AppointmentType);
    w->mmMessage->setPlainText(Marker("appointment", AClerk.Process, ARound));
    return std::make_unique<TWindowSave<TfmPatientEvent>>(std::move(w));
}

int CountTx(TSQLConnection &AConn, int AType, const QString &AMarker)
{
    return AConn.ExecScalar("SELECT COUNT(*) FROM TX WHERE LINETYPE = 0 AND TRANSACTIONTYPE = :T AND TRANSNOTE = :M",
                            {{"T", AType}, {"M", AMarker}}).toInt();
}

const std::vector<TWriter> &Writers()
{
    static const std::vector<TWriter> writers = {
        {"invoice", BeginInvoice, [](TSoakDatabases &d, const QString &m) { return CountTx(d.Main, 0, m); },
         [](TSoakDatabases &d) {
             TSQLConnection &c = d.Main;
             // A header without its two lines, or whose total is not theirs; lines without their header.
             return c.ExecScalar("SELECT COUNT(*) FROM TX H WHERE H.LINETYPE = 0 AND H.TRANSACTIONTYPE = 0 AND "
                                 "(2 <> (SELECT COUNT(*) FROM TX L WHERE L.LINETYPE = 1 AND L.INVOICENO = H.INVOICENO) "
                                 "OR H.TOTAL <> (SELECT SUM(L.UNITCOST * L.UNITS) FROM TX L WHERE L.LINETYPE = 1 "
                                 "AND L.INVOICENO = H.INVOICENO))")
                        .toInt()
                 + c.ExecScalar("SELECT COUNT(*) FROM TX L WHERE L.LINETYPE = 1 AND NOT EXISTS (SELECT 1 FROM TX H "
                                "WHERE H.LINETYPE = 0 AND H.TRANSACTIONTYPE = 0 AND H.INVOICENO = L.INVOICENO)")
                       .toInt();
         }},
        {"receipt", BeginReceipt, [](TSoakDatabases &d, const QString &m) { return CountTx(d.Main, 2, m); },
         [](TSoakDatabases &) { return 0; }},
        {"chart", [](TClerk &c, int round) { return std::make_unique<TChartRecordSave>(c.Process, round); },
         [](TSoakDatabases &d, const QString &m) {
             return d.Chart.ExecScalar("SELECT COUNT(*) FROM NursingCarePlanPreOp WHERE LearnPrefOtherText = :M", {{"M", m}}).toInt();
         },
         // An admission with more than one plan.
         [](TSoakDatabases &d) {
             return d.Chart.ExecScalar("SELECT COUNT(*) FROM (SELECT AdmissionPK FROM NursingCarePlanPreOp GROUP BY AdmissionPK "
                                       "HAVING COUNT(*) > 1) x").toInt();
         }},
        {"appointment", BeginAppointment,
         [](TSoakDatabases &d, const QString &m) {
             return d.Main.ExecScalar("SELECT COUNT(*) FROM APPOINTMENT WHERE APPTMESSAGE = :M", {{"M", m}}).toInt();
         },
         // An appointment without its patient row or its encounter, or those without their appointment.
         [](TSoakDatabases &d) {
             return d.Main.ExecScalar("SELECT COUNT(*) FROM APPOINTMENT A WHERE A.APPTMESSAGE LIKE 'soak appointment %' AND "
                                      "(NOT EXISTS (SELECT 1 FROM APPOINTMENTGROUP G WHERE G.APPOINTMENTPK = A.APPOINTMENTPK) "
                                      "OR NOT EXISTS (SELECT 1 FROM PATIENTENCOUNTER E WHERE E.APPOINTMENTPK = A.APPOINTMENTPK))")
                        .toInt()
                 + d.Main.ExecScalar("SELECT COUNT(*) FROM APPOINTMENTGROUP G WHERE NOT EXISTS (SELECT 1 FROM APPOINTMENT A "
                                     "WHERE A.APPOINTMENTPK = G.APPOINTMENTPK)")
                       .toInt();
         }},
    };
    return writers;
}

std::vector<const TWriter *> Chosen(const QString &ANames)
{
    std::vector<const TWriter *> out;
    for (const TWriter &w : Writers())
        if (ANames.isEmpty() || ANames.split(',').contains(w.Name)) out.push_back(&w);
    if (out.empty()) throw EDatabaseError("No writer is named " + ANames);
    return out;
}

// What a window's message says happened.
QString FaultKind(const QString &AMessage)
{
    if (AMessage.contains("may have been stored")) return "commit-unanswered";
    if (AMessage.contains("The connection to the database was lost")) return "connection-lost";
    if (AMessage.contains("connection to server at")) return "connection-refused";
    return "other";
}

class TWalker
{
public:
    TWalker(const TConnectionProfile &AProfile, int AProcess, const QString &AJournal)
        : FConn(AProfile), FJournal(AJournal)
    {
        FClerk.Process = AProcess;
        if (!FJournal.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            throw EDatabaseError("The journal " + AJournal + " cannot be written");
        MainConnection = &FConn;
        WaitForServer();
        FMain = std::make_unique<TdmMain>(nullptr, true);
        FMain->cdsSystem.SetConnection(&FConn);
        CurrentUserName = "SOAK";
        FMain->MySecurity.UserID = 1;
        FMain->MySecurity.BillingModule = 2;
        FMain->MySecurity.Receipt = 2;
        FMain->MySecurity.Scheduler = 2;
        FMain->MySecurity.SchedulerEvent = 2;
        FMain->MySecurity.AppointmentAccess = 2;
        FSchedule = std::make_unique<TdmSchedule>(*FMain);
        for (TClientDataSet *ds : {&FSchedule->cdsAdmissions, &FSchedule->cdsAppointmentTime, &FSchedule->cdsConfig,
                                   &FSchedule->cdsEncounter})
            ds->SetConnection(&FConn);
        // The clerk answers every question with Yes ("Apply Updates?") and reads every message.
        SetMessageHandler([this](const TShownMessage &m) {
            FClerk.Shown << QString(m.Text).replace('\n', ' ');
            return int(mrYes);
        });
    }
    ~TWalker()
    {
        SetMessageHandler(nullptr);
        FSchedule.reset();
        FMain.reset();
        MainConnection = nullptr;
    }

    void Round(int ARound, const std::vector<const TWriter *> &AWriters)
    {
        for (const TWriter *w : AWriters) {
            const QString marker = Marker(w->Name, FClerk.Process, ARound);
            std::unique_ptr<TSave> save;
            for (int tries = 1;; ++tries) {
                FClerk.Shown.clear();
                bool stored = false;
                try {
                    if (!save) save = w->Begin(FClerk, ARound);
                    stored = save->PressOK();
                } catch (const std::exception &e) {   // the window could not be made: the server is away
                    FClerk.Shown << QString::fromUtf8(e.what()).replace('\n', ' ');
                }
                if (stored) {
                    Write(QString("stored %1 %2").arg(w->Name, marker));
                    break;
                }
                const QString said = FClerk.Shown.join(" | ");
                Write(QString("failed %1 %2 %3 %4").arg(w->Name, marker, FaultKind(said), said));
                std::fprintf(stderr, "soak process %d: %s: %s\n", FClerk.Process, qPrintable(marker), qPrintable(said));
                if (tries == MaxTries) throw EDatabaseError("The save " + marker + " failed " + QString::number(tries) + " times");
                WaitForServer();
            }
        }
    }

    void Done() { Write("done"); }

private:
    // The server answers again; while it is away, asked again for a while (the window's next OK connects anew).
    void WaitForServer()
    {
        for (int waited = 0;; waited += 250) {
            try {
                TSQLConnection probe(FConn.Profile());
                probe.Open();
                probe.ExecScalar("SELECT 1");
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
    TClerk FClerk;
    QFile FJournal;
    std::unique_ptr<TdmMain> FMain;
    std::unique_ptr<TdmSchedule> FSchedule;
};

int Check(TSoakDatabases &conn, int processes, int rounds, const QString &folder, const QString &serverFaults,
          const std::vector<const TWriter *> &writers)
{
    QStringList faults;
    int stored = 0, failedReports = 0, failedStored = 0, lost = 0, duplicated = 0;
    QMap<QString, int> kinds;   // what the windows said when a save failed
    for (int p = 1; p <= processes; ++p) {
        QFile f(QDir(folder).filePath(QString("process-%1.journal").arg(p)));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            faults << QString("process %1 wrote no journal").arg(p);
            continue;
        }
        QMap<QString, bool> reported;   // marker -> reported stored
        QMap<QString, const TWriter *> writerOf;
        bool done = false;
        for (const QString &line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) {
            const QStringList w = line.split(' ');
            if (w[0] == "done") {
                done = true;
                continue;
            }
            if (w.size() < 5) continue;
            const QString marker = w.mid(2, 3).join(' ');
            for (const TWriter *writer : writers)
                if (w[1] == writer->Name) writerOf[marker] = writer;
            if (w[0] == "stored") reported[marker] = true;
            else {
                ++failedReports;
                kinds[w.value(5)]++;
                if (!reported.contains(marker)) reported[marker] = false;
            }
        }
        if (!done) faults << QString("process %1 did not finish").arg(p);
        if (reported.size() != rounds * int(writers.size()))
            faults << QString("process %1 journaled %2 saves of %3").arg(p).arg(reported.size()).arg(rounds * int(writers.size()));
        for (auto it = reported.begin(); it != reported.end(); ++it) {
            const TWriter *writer = writerOf.value(it.key());
            if (!writer) continue;
            const int found = writer->Count(conn, it.key());
            if (it.value()) {
                ++stored;
                if (found == 0) ++lost;
                if (found > 1) ++duplicated;
                if (found != 1) faults << QString("%1 reported stored is there %2 times").arg(it.key()).arg(found);
            } else {
                failedStored += found;
                if (found > 1) {
                    ++duplicated;
                    faults << QString("%1 reported failed is there %2 times").arg(it.key()).arg(found);
                }
            }
        }
    }
    for (const TWriter *writer : writers)
        if (const int broken = writer->Broken(conn)) faults << QString("%1: %2 saves in part").arg(writer->Name).arg(broken);
    if (!serverFaults.isEmpty() && failedReports == 0) faults << "no window reported a failed save";

    QStringList said;
    for (auto it = kinds.begin(); it != kinds.end(); ++it) said << QString("%1 %2").arg(it.key()).arg(it.value());
    std::printf("soak: %d processes x %d rounds x %d writers; faults: %s; %d saves reported stored, %d failures "
                "reported (%s), %d of the failed saves stored after all; lost %d, duplicated %d\n",
                processes, rounds, int(writers.size()), qPrintable(QString(serverFaults).replace(',', ", ")), stored,
                failedReports, qPrintable(said.join(", ")), failedStored, lost, duplicated);
    for (const QString &f : faults) std::fprintf(stderr, "soak fault: %s\n", qPrintable(f));
    return faults.isEmpty() ? 0 : 1;
}

int Usage()
{
    std::fprintf(stderr, "usage: soak_billing chart-schema <owner conninfo>\n"
                         "       soak_billing seed <settings-file> <processes>\n"
                         "       soak_billing walk <settings-file> <process> <rounds> <journal-folder> [<writer>,...]\n"
                         "       soak_billing check <settings-file> <processes> <rounds> <journal-folder> <faults> "
                         "[<writer>,...]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    if (a.size() < 2) return Usage();
    RegisterDatabaseProcedures();
    try {
        // The patient-data schema, made by the server's owner as velmora-db makes the main one.
        if (a[0] == "chart-schema" && a.size() == 2) {
            TSQLConnection conn(TConnectionProfile::FromConnInfo(a[1]));
            CreateSchema(conn, TDatabaseKind::PatientData);
            return 0;
        }
        if (a.size() < 3) return Usage();
        const TConnectionProfile profile = WorkstationProfile(a[1]);
        SetConnectionProfile(profile, dgMain);
        SetConnectionProfile(ChartProfile(profile), dgPatientData);
        if (a[0] == "seed" && a.size() == 3) {
            TSQLConnection conn(profile);
            conn.Open();
            Seed(conn, a[2].toInt());
            return 0;
        }
        if (a[0] == "walk" && (a.size() == 5 || a.size() == 6)) {
            const auto writers = Chosen(a.value(5));
            const int process = a[2].toInt();
            TWalker walker(profile, process, QDir(a[4]).filePath(QString("process-%1.journal").arg(process)));
            for (int round = 1; round <= a[3].toInt(); ++round) walker.Round(round, writers);
            walker.Done();
            return 0;
        }
        if (a[0] == "check" && (a.size() == 6 || a.size() == 7)) {
            TSQLConnection conn(profile), chart(ChartProfile(profile));
            conn.Open();
            chart.Open();
            TSoakDatabases databases{conn, chart};
            return Check(databases, a[2].toInt(), a[3].toInt(), a[4], a[5], Chosen(a.value(6)));
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "soak_billing %s: %s\n", qPrintable(a[0]), e.what());
        return 1;
    }
    return Usage();
}
