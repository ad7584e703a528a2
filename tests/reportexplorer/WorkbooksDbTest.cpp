// The spreadsheet workbooks and exports of the report explorer on a fresh demo installation: the menus through
// their pickers and dialogs, the figures each workbook shows, the admissions XML file and the collections file.

#include "KestaviewDemoTest.h"
#include "KestaviewProgram.h"
#include "PasswordHash.h"
#include "Preferences.h"
#include "SheetFiles.h"
#include "StartupTestHelpers.h"
#include "TdmKestaview.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "TfmARWorkbooks.h"
#include "TfmAdmissionsExportExcel.h"
#include "TfmCollectionsExport.h"
#include "TfmDateRange.h"
#include "TfmInvoiceTypeWorkbooks.h"
#include "TfmPeriod.h"
#include "TfmPhysicianWorkbooks.h"
#include "TfmProcedureWorkbooks.h"
#include "TfmQueryWorkbooks.h"
#include "TfmReportsMain.h"
#include "TfmSelectEntity.h"
#include "TfmSpreadSheetPicker.h"
#include "TfmUserLogin.h"
#include "WorkbookRoutines.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using testsupport::OnModal;

namespace {

class WorkbooksDbTest : public TKestaviewStartedTest
{
protected:
    // The first day of the month n months from this one.
    static TDateTime MonthStart(int n)
    {
        const QDate t = QDate::currentDate();
        return FromQDate(QDate(t.year(), t.month(), 1).addMonths(n));
    }
    static QString Cell(TfmBaseWorkbook &w, int page, int row, int col) { return w.Book().DisplayText(page, row, col); }
    // A money or count cell: a number the book computes with.
    static double Number(TfmBaseWorkbook &w, int page, int row, int col)
    {
        const TSheetCell *c = w.Book().Cell(page, row, col);
        EXPECT_TRUE(c && c->Kind == ckNumber) << "row " << row << ", column " << col << ": " << Cell(w, page, row, col).toStdString();
        return c ? c->Number : 0;
    }
    static QStringList Column(TfmBaseWorkbook &w, int page, int col)
    {
        QStringList out;
        for (int r = 0; r < w.Book().Sheet(page).RowCount(); ++r) out << Cell(w, page, r, col);
        return out;
    }
    static QStringList SheetNames(TfmBaseWorkbook &w)
    {
        QStringList out;
        for (int i = 0; i < w.Book().SheetCount(); ++i) out << w.Book().Sheet(i).Name;
        return out;
    }
};

} // namespace

TEST_F(WorkbooksDbTest, TheARReportRunsFromTheMenuThroughThePickerAndGroupsLastMonthsReceivables)
{
    // The picker opens on its last choice; the period dialog asks the billing provider first.
    WriteSetting("WkBkSelector", "LastSelected", "2");
    OnModal([](QDialog &d) {
        auto &picker = dynamic_cast<TfmSpreadSheetPicker &>(d);
        EXPECT_EQ(picker.windowTitle(), "SpreadSheet Picker");
        EXPECT_EQ(picker.cbReports->currentText(), "AR Report");
        picker.btnOKClick();
        return picker.result();
    });
    OnModal([](QDialog &d) {
        auto &list = dynamic_cast<TfmSelectBillingProvider &>(d);
        list.btnOK->click();
        return list.result();
    });
    OnModal([](QDialog &d) {
        auto &period = dynamic_cast<TfmBillingProviderPeriod &>(d);
        const QDate last = QDate::currentDate().addMonths(-1);
        period.cbMonth->setCurrentIndex(last.month() - 1);
        period.spYear->setValue(last.year());
        period.btnOK->click();
        return period.result();
    });
    QStringList sheets;
    OnModal([&](QDialog &d) {
        sheets = SheetNames(dynamic_cast<TfmAccountsReceivable &>(d));
        return int(mrClose);
    });
    FProgram.MainWindow()->Billing1->trigger();
    EXPECT_TRUE(testsupport::ShownTexts().isEmpty()) << testsupport::ShownTexts().join("\n").toStdString();
    EXPECT_EQ(sheets.size(), 4);
    EXPECT_EQ(ReadSetting("WkBkSelector", "LastSelected"), "2");

    TfmAccountsReceivable ar(nullptr, 1, MonthStart(-1), MonthStart(0) - 1);
    EXPECT_EQ(ar.windowTitle(), "Accounts Receivable Workbook");
    EXPECT_EQ(SheetNames(ar), QStringList({"Ordered By Payer", "Ordered By Age", "Ordered By Invoice Type", "Ordered By Physician Group"}));
    // Three open invoices at the end of last month: Lakeside's 850.00, Prairie's 1200.00 less 700.00 received, and
    // the self-pay 180.00 less 100.00 under "Patient".
    EXPECT_EQ(Cell(ar, 0, 0, 8), "Outstanding");
    EXPECT_EQ(Cell(ar, 0, 1, 10), "Lakeside Health Plan");
    EXPECT_EQ(Cell(ar, 0, 2, 10), "Patient");
    EXPECT_EQ(Cell(ar, 0, 3, 10), "Prairie Mutual Insurance");
    EXPECT_EQ(Number(ar, 0, 2, 8), 80.0);
    EXPECT_EQ(Number(ar, 0, 2, 2), 180.0);
    EXPECT_EQ(Number(ar, 0, 4, 8), 1430.0);
    EXPECT_EQ(Cell(ar, 0, 1, 18), "01 Month");
    // By physician group: two groups, each with its total, then the grand total.
    EXPECT_EQ(Column(ar, 3, 0).mid(0, 2), QStringList({"InvoiceDate", "AR For Clinic Physicians"}));
    EXPECT_EQ(Cell(ar, 3, 4, 7), "Total For Clinic Physicians");
    EXPECT_EQ(Number(ar, 3, 4, 8), 930.0);
    EXPECT_EQ(Cell(ar, 3, 6, 0), "AR For Surgical Staff");
    EXPECT_EQ(Number(ar, 3, 8, 8), 500.0);
    EXPECT_EQ(Cell(ar, 3, 10, 7), "Total");
    EXPECT_EQ(Number(ar, 3, 10, 8), 1430.0);
    EXPECT_TRUE(ar.Book().UndoList().isEmpty());   // filling is not an action

    // The period before: the receipt had not come, and nothing was closed in it.
    TfmARAndClosed closed(nullptr, 1, MonthStart(-2), MonthStart(-1) - 1);
    EXPECT_EQ(Cell(closed, 0, 0, 9), "Outstanding");
    EXPECT_EQ(Number(closed, 0, 3, 9), 2050.0);
    // An empty period still gives the four sheets with their zero totals.
    TfmAccountsReceivable none(nullptr, 1, MonthStart(-24), MonthStart(-23) - 1);
    EXPECT_EQ(Number(none, 0, 1, 8), 0.0);
    EXPECT_EQ(Cell(none, 1, 1, 0), "AR For ");
    EXPECT_EQ(Cell(none, 1, 4, 7), "Total");
}

TEST_F(WorkbooksDbTest, EveryBillingWorkbookFillsOnTheDemoData)
{
    const TDateTime from = MonthStart(-3), to = Date();
    {
        TfmInvoicesReceiptsWriteoffs w(nullptr, 1, from, to);
        EXPECT_EQ(Cell(w, 0, 0, 0), "ClaimType");
        EXPECT_TRUE(Column(w, 0, 10).contains("Receipt"));
        EXPECT_TRUE(w.sbPanel->text().startsWith("Retrieved "));
    }
    {
        TfmAdmissionsWorkbook w(nullptr, from, to, 0);
        EXPECT_EQ(Cell(w, 0, 0, 3), "PrrocedureDesc");
        EXPECT_GE(w.cdsAdmissions.RecordCount(), 2);
    }
    {
        TfmSurgeryLogSpreadsheet w(nullptr, from, to);
        EXPECT_EQ(Cell(w, 0, 0, 0), "Surgery Log");
        EXPECT_EQ(Cell(w, 0, 4, 0), "PatientName");
        EXPECT_EQ(Cell(w, 0, 4, 12), "Procedure2");
        EXPECT_EQ(w.cdsSurgeryLog.RecordCount(), 2);
    }
    {
        TfmARAuditSpreadSheet w(nullptr, 1, MonthStart(0) - 1, 0, MonthStart(0) - 1);
        EXPECT_EQ(SheetNames(w), QStringList{"All Transactions"});
        EXPECT_TRUE(Column(w, 0, 10).contains("Receipt"));
    }
    {
        TfmInvoiceActivityAllBillingProviders w(nullptr, from, to, "0");
        EXPECT_EQ(SheetNames(w), QStringList{"VDSC"});
        TfmARInvoiceTypeAll ar(nullptr, from, to, "1");
        EXPECT_EQ(SheetNames(ar), QStringList{"VDSC"});
        TfmRcptByInvType r(nullptr, "1,2", from, to);
        EXPECT_EQ(Cell(r, 0, 0, 0), "InvType");
    }
    {
        TfmPhysicianIncomeReport w(nullptr, MonthStart(-1), to, -1, "", 1, "Velmora Demo Surgical Center");
        EXPECT_EQ(SheetNames(w), QStringList({"Outstanding Invoices", "Receipts"}));
        EXPECT_EQ(Cell(w, 1, 2, 0), "Physician: ");
        TfmProfessionalFees fees(nullptr, 1, MonthStart(0) - 1);
        TfmProviderTransactions tx(nullptr, 2, "Okafor, Daniel", from, to);
        EXPECT_EQ(SheetNames(tx), QStringList{"Velmora Demo Surgical Center"});
        TfmReceiptsByProcedure rp(nullptr, 1, "", from, to);
        EXPECT_EQ(Cell(rp, 0, 0, 0), "ProcedureID");
    }
    {
        TfmOutstandingClaims w(nullptr, 1, "Velmora Demo Surgical Center", 0, "[All]");
        EXPECT_EQ(SheetNames(w), QStringList{"OutStanding Claims"});
        EXPECT_EQ(Cell(w, 0, 4, 0), "Payer");
        EXPECT_GE(w.cdsClaims.RecordCount(), 2);
        TfmPhysicianAR one(nullptr, 1, "VDSC", 2, "Okafor, Daniel", from, to);
        EXPECT_EQ(Cell(one, 0, 3, 0), "TransactionDate");
        // The knee replacement: 1200.00 invoiced, 700.00 from the payer, 500.00 still owed.
        ASSERT_TRUE(one.cdsAR.Locate("InvoiceNo", TValue(370)));
        EXPECT_DOUBLE_EQ(one.cdsAR.FieldByName("InvoicedAmount").AsFloat(), 1200.0);
        EXPECT_DOUBLE_EQ(one.cdsAR.FieldByName("PayerPayment").AsFloat(), -700.0);
        EXPECT_DOUBLE_EQ(one.cdsAR.FieldByName("TotalOutstanding").AsFloat(), 500.0);
        EXPECT_FALSE(one.cdsAR.Locate("InvoiceNo", TValue(372)));   // another physician's
        TfmPhysicianAR all(nullptr, 1, "VDSC", -1, "", from, to);
        EXPECT_EQ(Cell(all, 0, 2, 0), "Physician");
        EXPECT_TRUE(all.cdsAR.Locate("InvoiceNo", TValue(372)));
        TfmReimbursementWorkBook re(nullptr, 1, "VDSC", from, to, 0);
        EXPECT_EQ(Cell(re, 0, 2, 22), "TotalPaymentRate");
        ASSERT_TRUE(re.cdsReimbursement.Locate("InvoiceNo", TValue(370)));
        EXPECT_DOUBLE_EQ(re.cdsReimbursement.FieldByName("PayerPaymentRate").AsFloat(), 58.33);
        EXPECT_EQ(re.cdsReimbursement.FieldByName("PayerPaymentDays").AsInteger(),
                  int(MonthStart(-1) - MonthStart(-2)));
        TfmTotalCasesByProcedure cases(nullptr, from, to);
        EXPECT_EQ(Cell(cases, 0, 2, 3), "TotalCases");
        TfmPhysGroupARWorkBook group(nullptr, from, to, 1, 0);
        EXPECT_EQ(Cell(group, 0, 0, 0), "AR By Group - Velmora Demo Surgical Center");
        TfmPayerStats stats(nullptr, 1, 4, QDate::currentDate().addMonths(-2).year(), "VDSC", "Prairie Mutual Insurance");
        // Eight summary rows from row 5, two empty rows, then the detail header.
        EXPECT_EQ(Cell(stats, 0, 5, 0), "Invoices");
        EXPECT_EQ(Cell(stats, 0, 5, 1), "1");
        EXPECT_EQ(Cell(stats, 0, 15, 0), "Physician");
    }
}

// Each workbook command checks the user's levels before any dialog opens: the billing picker needs both workbook
// rights, the surgery log the general one.
TEST_F(WorkbooksDbTest, TheWorkbookCommandsOpenOnlyWithTheirRights)
{
    auto &rights = kestaview::dmMain->MySecurity;
    const struct
    {
        const char *Name;
        QAction *TfmReportsMain::*Command;
        int SpreadSheets, BillingSpreadSheets;
        bool Opens;
    } cases[] = {
        {"billing, no billing right", &TfmReportsMain::Billing1, 2, 0, false},
        {"billing, billing right to view", &TfmReportsMain::Billing1, 1, 1, true},
        {"billing, no workbook right", &TfmReportsMain::Billing1, 0, 2, false},
        {"billing, both to edit", &TfmReportsMain::Billing1, 2, 2, true},
        {"surgery log, no workbook right", &TfmReportsMain::miSurgeryLog, 0, 2, false},
        {"surgery log, workbook right to view", &TfmReportsMain::miSurgeryLog, 1, 0, true},
    };
    for (const auto &c : cases) {
        rights.SpreadSheets = c.SpreadSheets;
        rights.BillingSpreadSheets = c.BillingSpreadSheets;
        testsupport::ClearShown();
        bool opened = false;
        if (c.Opens)
            OnModal([&](QDialog &) {
                opened = true;
                return int(mrCancel);
            });
        (FProgram.MainWindow()->*c.Command)->trigger();
        EXPECT_EQ(opened, c.Opens) << c.Name;
        EXPECT_EQ(testsupport::ShownTexts(), c.Opens ? QStringList() : QStringList{"Permission Denied. Insuficient Privileges."})
            << c.Name;
    }
}

TEST_F(WorkbooksDbTest, SavingNeedsTheRightAndIsLogged)
{
    TfmOpenPatientBalances w(nullptr, 1, MonthStart(-1));
    const QString file = testsupport::TempDir() + "/balances.xlsx";
    w.AskSaveFile = [&] { return file; };
    kestaview::dmMain->MySecurity.BillingSpreadSheets = 1;
    w.btnSaveClick();
    EXPECT_EQ(testsupport::ShownTexts().value(0), "Permission Denied. Insuficient Privileges.");
    EXPECT_FALSE(QFile::exists(file));
    kestaview::dmMain->MySecurity.BillingSpreadSheets = 2;
    w.btnSaveClick();
    ASSERT_TRUE(QFile::exists(file));
    TSheetBook back;
    LoadSheetFile(back, file);
    EXPECT_EQ(back.CellText(0, 0, 0), "PatientName");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM AccessLog WHERE ObjectType = 2 AND ObjectName = :F", {{"F", file}}).toInt(), 1);
}

TEST_F(WorkbooksDbTest, TheAdmissionsExportWritesTheGoldenFile)
{
    // One hospital admission in range: Tunde Adeyemi's hernia repair forty days ago, on Lakeside, invoiced.
    const QDate day = QDate::currentDate().addDays(-40);
    TfmAdmissionsExportExcel w(nullptr);
    w.dteFrom->setDate(day);
    w.dteTo->setDate(day);
    Conn().ExecSQL("UPDATE PATIENT SET LNAME = 'Adeyemi & Sons', ADD1 = '77 Cedar Street 100%', MNAME = '  ' WHERE PATIENTPK = 4");
    w.btnRefreshClick();
    EXPECT_FALSE(w.btnRefresh->isEnabled());
    ASSERT_EQ(w.cdsAdmissions.RecordCount(), 1);
    EXPECT_EQ(w.Book().Sheet(0).ColumnCount(), 115);
    const QString file = testsupport::TempDir() + "/OHAExport.xml";
    ASSERT_TRUE(w.WriteXmlFile(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    const QString d = day.toString("MM/dd/yyyy"), next = day.addDays(1).toString("MM/dd/yyyy");
    const QStringList expected{
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<PatientRecord xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">",
        "  <PatientRecord>",
        "    <ADMITDATE>" + d + "</ADMITDATE>",
        "    <ADMITTIME>07:00</ADMITTIME>",
        "    <ADMSNSRC>1</ADMSNSRC>",
        "    <ADMSNTYPE>3</ADMSNTYPE>",
        "    <BIRTHDATE>" + QDate(QDate::currentDate().year() - 64, 1, 30).toString("MM/dd/yyyy") + "</BIRTHDATE>",
        "    <DISCHDT>" + next + "</DISCHDT>",
        "    <DISCHTM>10:00</DISCHTM>",
        "    <DISCHGSTAT>01</DISCHGSTAT>",
        "    <ENCOUNTERTYPEID>I</ENCOUNTERTYPEID>",
        "    <ETHNICITY>3</ETHNICITY>",
        "    <FIRSTNAME>Tunde</FIRSTNAME>",
        "    <HCOID/>",
        "    <LANGUAGE/>",
        "    <LASTNAME>Adeyemi &amp; Sons</LASTNAME>",
        "    <MEDRECNO>P00004</MEDRECNO>"};
    const QStringList lines = text.split("\r\n");
    EXPECT_EQ(lines.mid(0, expected.size()), expected);
    EXPECT_TRUE(text.contains("    <ADDRESS1>77 Cedar Street 100&#37;</ADDRESS1>\r\n"));
    EXPECT_TRUE(text.contains("    <MIDDLENAME>UNK</MIDDLENAME>\r\n"));
    EXPECT_TRUE(text.contains("    <RACE>2</RACE>\r\n"));
    EXPECT_TRUE(text.contains("    <TC>850.00</TC>\r\n"));
    EXPECT_TRUE(text.contains("    <PMTSRCE>Lakeside Health Plan</PMTSRCE>\r\n"));
    EXPECT_TRUE(text.endsWith("  </PatientRecord>\r\n</PatientRecord>\r\n"));
    EXPECT_EQ(testsupport::ShownTexts().last(), "1 Admission records exported to Xml file " + file);
    // A line break inside a value is a blank.
    Conn().ExecSQL("UPDATE PATIENT SET ADD1 = :A WHERE PATIENTPK = 4", {{"A", QString("12 Main St\r\nApt 4")}});
    TfmAdmissionsExportExcel again(nullptr);
    again.dteFrom->setDate(day);
    again.dteTo->setDate(day);
    again.btnRefreshClick();
    ASSERT_TRUE(again.WriteXmlFile(file));
    QFile joined(file);
    ASSERT_TRUE(joined.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(joined.readAll()).contains("    <ADDRESS1>12 Main St Apt 4</ADDRESS1>\r\n"));
}

TEST_F(WorkbooksDbTest, TheAdmissionsExportsValueMappings)
{
    struct { const char *In, *Source, *Payment; } cases[] = {
        {"2", "2", "E"}, {"E", "E", "E"}, {"3", "1", "E"}, {"", "1", "E"}, {"WC", "1", "E"}, {"WB", "1", "WB"}, {"13", "1", "F"}, {"09", "1", "09"}};
    for (const auto &c : cases) {
        EXPECT_EQ(TfmAdmissionsExportExcel::MapAdmissionSource(c.In), c.Source) << c.In;
        EXPECT_EQ(TfmAdmissionsExportExcel::MapPaymentSource(c.In), c.Payment) << c.In;
    }
    EXPECT_EQ(TfmAdmissionsExportExcel::SheetPaymentSource(QVariant(QString("WC"))), "B");
    EXPECT_EQ(TfmAdmissionsExportExcel::SheetPaymentSource(QVariant()), "A");
    const std::pair<int, const char *> races[] = {{2, "2"}, {4, "6"}, {7, "6"}, {8, "4"}, {13, "4"}, {15, "3"}, {16, "3"}, {14, "1"}, {0, "1"}, {-3, "1"}};
    for (const auto &[key, race] : races) EXPECT_EQ(TfmAdmissionsExportExcel::MapRace(key), race) << key;
}

TEST_F(WorkbooksDbTest, TheCollectionsFileQuotesEveryFieldAndDoublesEmbeddedQuotes)
{
    Conn().ExecSQL("UPDATE PATIENT SET FNAME = 'Tunde \"T\"', ADD2 = '   ', EMPLOYER = 'Cedar, Ltd' WHERE PATIENTPK = 4");
    Conn().ExecSQL("UPDATE PRACTICE_SYSTEM SET PERIODSTART = :P", {{"P", DateTimeValue(MonthStart(0))}});
    TfmCollectionsExport w(nullptr);
    ASSERT_TRUE(w.cbdbBillingProvider->HasChoice());
    w.cbAge->setCurrentIndex(1);   // older than 30 days
    const QString file = testsupport::TempDir() + "/collections.txt";
    w.AskFileName = [&] { return file; };
    w.btnExportClick();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3);   // two lines and the end
    const QByteArray tunde = lines[0].contains("Adeyemi") ? lines[0] : lines[1];
    EXPECT_TRUE(tunde.endsWith("\r"));
    EXPECT_TRUE(tunde.startsWith("\"Lakeside Health Plan\",\"\",\"Adeyemi\",\"Tunde \"\"T\"\"\",\"\",\"Tunde \"\"T\"\"\",\"77 Cedar Street\",\"\","));
    EXPECT_TRUE(tunde.contains(",\"Cedar, Ltd\","));
    EXPECT_TRUE(tunde.contains(",\"850.00\",\"5\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r"));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM AccessLog WHERE ObjectType = 2").toInt(), 1);
    // Names beyond Latin-1 are written in UTF-8, and a line break inside a value is a blank.
    Conn().ExecSQL("UPDATE PATIENT SET FNAME = :F, ADD2 = :A WHERE PATIENTPK = 4",
                   {{"F", QString::fromUtf8("Łukasz-Nguyễn")}, {"A", QString("Apt 4\r\nRear")}});
    w.btnExportClick();
    QFile unicode(file);
    ASSERT_TRUE(unicode.open(QIODevice::ReadOnly));
    const QByteArray utf8 = unicode.readAll();
    EXPECT_EQ(utf8.count('\n'), 2);
    EXPECT_TRUE(utf8.contains(QString::fromUtf8(",\"Łukasz-Nguyễn\",\"\",\"Łukasz-Nguyễn\",\"77 Cedar Street\",\"Apt 4 Rear\",").toUtf8()));
    EXPECT_FALSE(utf8.startsWith("\xEF\xBB\xBF"));
    // Nothing older than 120 days: an empty file.
    w.cbAge->setCurrentIndex(4);
    w.btnExportClick();
    EXPECT_EQ(QFile(file).size(), 0);
}

TEST_F(WorkbooksDbTest, SqlToSpreadsheetRunsTheScriptsStatementReadOnly)
{
    TfmSqlToSpreadsheet w(nullptr, "SELECT PATIENTID, LNAME FROM PATIENT WHERE PATIENTPK < 0", "Patients", "01/01/2025 - 01/31/2025");
    EXPECT_EQ(w.windowTitle(), "Sql To Spreadsheet");
    EXPECT_EQ(Column(w, 0, 0), QStringList({"Patients", "01/01/2025 - 01/31/2025", "", "", "PATIENTID"}));
    EXPECT_EQ(Cell(w, 0, 4, 1), "LNAME");
    TfmSqlToSpreadsheet rows(nullptr, "SELECT PATIENTID FROM PATIENT WHERE PATIENTPK IN (1, 2) ORDER BY PATIENTID", "", "");
    EXPECT_EQ(Column(rows, 0, 0).mid(5), QStringList({"P00001", "P00002"}));
    try {
        TfmSqlToSpreadsheet(nullptr, "DELETE FROM PATIENT", "", "");
        ADD_FAILURE() << "a writing statement was run";
    } catch (const std::exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "ExportToExcell: the statement was refused: it would change data, and a report may only read data.");
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PATIENT WHERE PATIENTPK = 1").toInt(), 1);
}

TEST_F(WorkbooksDbTest, ThePatientPickerOpensTheAdmissionsWorkbookForTheRangeAndCode)
{
    OnModal([](QDialog &d) {
        auto &picker = dynamic_cast<TfmPatientSheetPicker &>(d);
        EXPECT_EQ(picker.windowTitle(), "Select Spreadsheet");
        EXPECT_EQ(picker.cbReports->currentText(), "Admissions");
        picker.btnOKClick();
        return picker.result();
    });
    OnModal([](QDialog &) { return int(mrCancel); });   // the code search: no code, all procedures
    OnModal([](QDialog &d) {
        auto &range = dynamic_cast<TfmCPTDateRange &>(d);
        EXPECT_EQ(range.windowTitle(), "CPT & Date Range");
        range.dtFrom->setDate(QDate::currentDate().addDays(-41));
        range.dtTo->setDate(QDate::currentDate().addDays(-8));
        range.btnOK->click();
        return range.result();
    });
    QStringList patients;
    OnModal([&](QDialog &d) {
        auto &w = dynamic_cast<TfmAdmissionsWorkbook &>(d);
        EXPECT_EQ(w.windowTitle(), "Admissions Workbook");
        patients = Column(w, 0, 4);
        return int(mrClose);
    });
    FProgram.MainWindow()->Patient1->trigger();
    EXPECT_TRUE(testsupport::ShownTexts().isEmpty()) << testsupport::ShownTexts().join("\n").toStdString();
    // The hospital stays of the range by surgeon: Harlow's hernia repair first, Okafor's knee last.
    EXPECT_EQ(patients, QStringList({"PatientName", "Adeyemi, Tunde", "Brennan, Siobhan", "Whitfield, Margaret"}));
}

TEST_F(WorkbooksDbTest, AReportsDatesAreDatesInTheWorkbookAndItsFile)
{
    TfmBaseWorkbook w(nullptr);
    TClientDataSet ds;
    workbooks::OpenQuery(ds, "SELECT ADMITDATE, PATIENTPK FROM ADMISSION WHERE ADMITDATE IS NOT NULL ORDER BY ADMISSIONPK", {}, false);
    ASSERT_FALSE(ds.Eof());
    const QDateTime admitted = SerialDate(ds.FieldByName("ADMITDATE").AsDateTime());
    w.WriteFieldValues(0, 1, ds);
    EXPECT_EQ(w.Book().Cell(0, 1, 0)->Kind, ckNumber);
    EXPECT_TRUE(w.Book().DisplayText(0, 1, 0).startsWith(admitted.date().toString("MM/dd/yyyy")));
    const QString file = testsupport::TempDir() + "/dates.xlsx";
    ASSERT_TRUE(SaveXlsx(w.Book(), file));
    TSheetBook back;
    LoadSheetFile(back, file);
    EXPECT_EQ(back.Cell(0, 1, 0)->Number, w.Book().Cell(0, 1, 0)->Number);
    EXPECT_TRUE(IsDateFormat(back.CellStyle(0, 1, 0).NumberFormat));
}
