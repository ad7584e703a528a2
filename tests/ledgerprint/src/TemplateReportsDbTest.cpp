// The library's template reports on small fixtures: their rows, and the figures a user reads once the report
// engine has rendered them (totals, bucket amounts, row counts).

#include "LedgerprintTestHelpers.h"

#include "ClientDataSet.h"
#include "FamilyReports.h"
#include "PeriodReports.h"
#include "ReportLayout.h"
#include "TfmARReports.h"
#include "TfmAdmissionsReport.h"
#include "TfmBillingActivityForPeriod.h"
#include "TfmPatientBalances.h"
#include "TfmPatientStatements.h"
#include "TfmPayerInvoiceSummary.h"

#include <QComboBox>
#include <QDialog>
#include <QDateEdit>
#include "TDBGrid.h"
#include <gtest/gtest.h>

extern "C" int32_t GetPatientStatements(void *AppHandle, int32_t AStatmentPK, bool ACanEdit);

namespace {

// The texts of the report rendered with a plain layout: the fields on each detail row, the sums in the summary.
QStringList Render(TfmBaseReportForm &AForm, const QStringList &AFields, const QStringList &ASums = {})
{
    TReportTemplate t = FixedReport("Test", "MainReportData");
    t.Body.Detail.Height = 6;
    double left = 0;
    for (const QString &f : AFields) {
        AddField(t.Body.Detail, "db" + f, f, left, 0, 30);
        left += 31;
    }
    t.Body.Summary.Height = 6;
    left = 0;
    for (const QString &s : ASums) {
        AddSum(t.Body.Summary, "sum" + s, s, left, 0, 40);
        left += 41;
    }
    AForm.rptReport.Template = t;
    const auto doc = AForm.rptReport.Generate();
    QStringList texts;
    for (const TReportPage &page : doc->Pages) texts << page.Texts();
    return texts;
}

QStringList Column(TClientDataSet &ADataSet, const QString &AField)
{
    QStringList values;
    for (int r = 0; r < ADataSet.RecordCount(); ++r) values << ADataSet.RowDisplayText(r, ADataSet.FieldByName(AField).Index());
    return values;
}

QStringList Column(const TReportRows &ARows, const QString &AField)
{
    QStringList values;
    for (int r = 0; r < ARows.Count(); ++r) values << ARows.Text(r, AField);
    return values;
}

TDateTime Day(int y, int m, int d, double AHours = 0) { return EncodeDate(y, m, d) + AHours / 24; }

} // namespace

class TemplateReportsTest : public TLedgerprintDbTest
{
protected:
    void SetUp() override
    {
        TLedgerprintDbTest::SetUp();
        Rights().BillingReports = 2;
        Provider = AddProvider("BP1", "Lakeside Surgery");
        Other = AddProvider("BP2", "Hilltop", "Ann");
        Patient = AddPatient("Doe", "Jane");
        Surgeon = Insert("PROVIDER", "PROVIDERPK", {{"LASTORGNAME", "House"}, {"FNAME", "Greg"}, {"APRINS", 300.0},
                                                    {"APRCASH", 250.0}, {"OPRINS", 500.0}, {"OPRCASH", 450.0}});
        Code = AddCode(1, "27447", "Knee replacement");
        Plan = AddPlan("Acme Health", "Acme PPO");
        Coverage = Insert("INSURANCEHISTORY", "INSURANCEHISTORYPK", {{"PATIENTPK", Patient}, {"INSURANCEPLANPK", Plan}});
    }
    int AddCode(int AType, const QString &ACode, const QString &ADesc)
    {
        return Insert("CODESET", "CODESETPK", {{"CODETYPEPK", AType}, {"CODEID", ACode}, {"SHORTDESC", ADesc}});
    }
    int Admit(int APatient, TDateTime ADate, int AType = 1, int ACoverage = 0, const QString &AGender = "F")
    {
        TParamValues v = {{"PATIENTPK", APatient}, {"ADMITDATE", DateTimeValue(ADate)}, {"ADMITTYPE", AType},
                          {"PRINCIPALPROCEDUREPK", Code}, {"PROVIDERPK", Surgeon}, {"RENDERINGPROVIDERPK", Surgeon}};
        if (ACoverage) v.push_back({"INSURANCEHISTORYPK", ACoverage});
        Value("UPDATE PATIENT SET GENDER = :G WHERE PATIENTPK = :P", {{"G", AGender}, {"P", APatient}});
        return Insert("ADMISSION", "ADMISSIONPK", v);
    }
    // A transaction header posted to an invoice number.
    int Post(int AAdmission, int AType, const QString &AInvoiceNo, TDateTime ADate, Currency AAmount, int AProvider = 0,
             int APatient = 0)
    {
        TParamValues v = {{"ADMISSIONPK", AAdmission}, {"PATIENTPK", APatient ? APatient : Patient},
                          {"BILLINGPROVIDERPK", AProvider ? AProvider : Provider}, {"LINETYPE", 0},
                          {"TRANSACTIONTYPE", AType}, {"TRANSACTIONDATE", DateTimeValue(ADate)}, {"TOTAL", AAmount}};
        if (!AInvoiceNo.isEmpty()) v.push_back({"INVOICENO", AInvoiceNo});
        return Insert("TX", "TRANSACTIONPK", v);
    }
    void Void(int AClaim) { Value("UPDATE PCLAIM SET VOIDED = 'T' WHERE PCLAIMPK = :K", {{"K", AClaim}}); }
    int Provider = 0, Other = 0, Patient = 0, Surgeon = 0, Code = 0, Plan = 0, Coverage = 0;
};

TEST_F(TemplateReportsTest, ReceiptsCountEachReceiptOnceAndTheWholeLastDay)
{
    const TDateTime day = Day(2016, 3, 10);
    const int extra = AddCode(1, "29881", "Arthroscopy");
    const int admission = Admit(Patient, day, 1, Coverage);
    Insert("ADDLPROC", "ADDLPROCPK", {{"ADMISSIONPK", admission}, {"CODESETPK", extra}});
    const int invoice = Post(admission, 0, "I1", day, Currency(500));
    Void(AddClaim(invoice, Plan, 0, Currency(500)));
    AddClaim(invoice, Plan, 0, Currency(500));
    AddClaim(invoice, Plan, 0, Currency(500));   // a second current claim: the receipt still counts once
    Post(admission, 2, "I1", day + 8.0 / 24, Currency(-100));
    Post(admission, 2, "I1", day + 23.0 / 24, Currency(-150));
    Post(admission, 2, "I1", IncDay(day, 1), Currency(-75));   // the next day

    TfmReceiptsByPhysician physician(nullptr, day, day, Provider);
    EXPECT_EQ(physician.cdsReceipts->RecordCount(), 2);
    const QStringList texts = Render(physician, {"ProviderName", "PatientName", "DateFrom", "DateTo", "INSURANCECO"},
                                     {"RECEIPTTOTAL", "TotalBilled"});
    EXPECT_TRUE(texts.contains("House, Greg"));
    EXPECT_EQ(texts.count(ShortDateText(day)), 4);   // from and to on both rows
    EXPECT_TRUE(texts.contains("Acme Health"));
    EXPECT_TRUE(texts.contains("($250.00)"));
    EXPECT_TRUE(texts.contains("$1,000.00"));

    TfmReceiptsByProcedure byExtra(nullptr, day, IncDay(day, 1), Provider, extra);
    EXPECT_EQ(Column(*byExtra.cdsReceipts, "CODEID"), QStringList({"27447", "27447", "27447"}));
    TfmReceiptsByProcedure byOther(nullptr, day, IncDay(day, 1), Provider, AddCode(1, "11111", "Other"));
    EXPECT_EQ(byOther.cdsReceipts->RecordCount(), 0);
}

TEST_F(TemplateReportsTest, SimpleMembers)
{
    // Price list: the deleted code types only in the second variant.
    Value("INSERT INTO CODETYPE (CODETYPEPK, MODSEPARATOR) VALUES (1, '-'), (3, ''), (5, ''), (6, ''), (7, '')");
    AddCode(7, "00409488201", "Old drug");
    AddCode(5, "TRAY", "Tray");
    TfmPriceList current(nullptr, false), all(nullptr, true);
    EXPECT_EQ(Column(*current.cdsPrices, "ItemCode"), QStringList({"27447", "TRAY"}));
    EXPECT_EQ(Column(*all.cdsPrices, "ItemCode"), QStringList({"27447", "TRAY", "00409-4882-01"}));

    // Stolen checks: a voided claim is left out; a patient without a first name keeps the comma.
    const int nameless = AddPatient("Roe", "");
    const int admission = Admit(nameless, Day(2016, 3, 1));
    const int invoice = Post(admission, 0, "I1", Day(2016, 3, 1), Currency(80), 0, nameless);
    const int stolen = AddClaim(invoice, Plan, 0, Currency(80), true);
    Void(AddClaim(invoice, Plan, 0, Currency(80), true));
    Value("UPDATE PCLAIM SET THEFT = 'T'");
    TfmStolenCheckReport checks(nullptr, Provider, "Lakeside Surgery");
    EXPECT_EQ(Column(*checks.cdsClaims, "PatientFullName"), QStringList({"Roe, "}));
    EXPECT_EQ(Render(checks, {"BillingProviderName"}, {"ClaimAmount"}), QStringList({"Lakeside Surgery", "$80.00"}));

    // A claim never transmitted has no history.
    TfmClaimTransmissionReport history(nullptr, stolen);
    EXPECT_EQ(history.cdsTransmissions->RecordCount(), 0);
}

TEST_F(TemplateReportsTest, PatientBalancesCountEachPatientsBucketsOnce)
{
    const TDateTime march = Day(2016, 3, 1);
    auto balance = [&](int APatient, TDateTime AStart, double ACur, double A30) {
        Insert("PATIENTBALANCE", "PATIENTBALANCEPK",
               {{"PATIENTPK", APatient}, {"BILLINGPROVIDERPK", Provider}, {"PERIODSTARTDATE", DateTimeValue(AStart)},
                {"BALCURRENT", ACur}, {"BAL30", A30}, {"BAL60", 0.0}, {"BAL90", 0.0}, {"BAL120", 0.0}});
    };
    const int quiet = AddPatient("Quiet", "Paid"), owing = AddPatient("Owing", "Olga"), twice = AddPatient("Twice", "Tom");
    balance(Patient, Day(2016, 2, 1), 100, 0);
    balance(Patient, march, 40, 60);
    balance(quiet, march, 0, 0);   // nothing owed, no activity: not listed
    balance(owing, march, 0, 25);
    balance(twice, march, 10, 0);   // no row the month before: those buckets are 0
    Post(0, 0, "I1", Day(2016, 3, 31, 23), Currency(120));
    const int receipt = Post(0, 2, "I1", Day(2016, 3, 5), Currency(-80));
    Value("UPDATE TX SET PAYMENTMETHOD = 1 WHERE TRANSACTIONPK = :K", {{"K", receipt}});
    Post(0, 4, "I1", Day(2016, 4, 1), Currency(-5));   // next month
    Post(0, 5, "I2", Day(2016, 3, 6), Currency(-3), 0, twice);

    TfmPatientBalancesReport report(nullptr, Provider, 3, 2016);
    const TReportRows &rows = report.dmPatientBalances->cdsBalances;
    EXPECT_EQ(Column(rows, "PatientName"), QStringList({"Doe, Jane", "Doe, Jane", "Owing, Olga", "Twice, Tom"}));
    EXPECT_EQ(Column(rows, "TransType"), QStringList({"Invoice", "Receipt", "", "WriteOff"}));
    EXPECT_EQ(rows.Text(1, "ReceiptType"), "(Cheque)");
    EXPECT_EQ(rows.Money(1, "ChequeAmt"), Currency(-80));
    EXPECT_EQ(rows.Money(0, "Bal30") + rows.Money(0, "BalCurrent"), Currency(100));
    EXPECT_EQ(rows.Money(3, "NewBalCurrent"), Currency(10));
    EXPECT_EQ(rows.Money(3, "BalCurrent"), Currency());
    EXPECT_EQ(rows.Text(0, "PeriodEnding"), ShortDateText(Day(2016, 3, 31)));
    // The increase columns add up to the month's buckets, each patient once.
    const QStringList texts = Render(report, {"PatientName"}, {"IncCurrent", "Inc30", "Total"});
    EXPECT_EQ(texts.mid(texts.size() - 3), QStringList({"$50.00", "$85.00", "$37.00"}));
}

TEST_F(TemplateReportsTest, BillingActivityListsAnInvoiceOnceWithItsCurrentClaim)
{
    const TDateTime day = Day(2016, 3, 10);
    const int covered = Admit(Patient, day, 1, Coverage);
    const int invoice = Post(covered, 0, "I1", day + 0.9, Currency(500));
    Void(AddClaim(invoice, Plan, 0, Currency(500)));
    AddClaim(invoice, Plan, 0, Currency(500));
    Post(covered, 2, "I1", day, Currency(-200));
    Post(covered, 5, "I1", day, Currency(-50));
    Post(covered, 4, "", day, Currency(-7));
    const int selfPay = Admit(AddPatient("Roe", "Rita"), day);
    Post(selfPay, 0, "I2", day, Currency(90));
    Post(selfPay, 0, "I3", IncDay(day, 1), Currency(1000));   // after the period

    TfmBillingActivityForPeriod report(nullptr, Provider);
    report.dtFrom->setDate(ToQDate(day));
    report.dtTo->setDate(ToQDate(day));
    report.ComputeTotals();
    EXPECT_EQ(Column(*report.cdsInvoices, "Payer"), QStringList({"Acme Healt", "Patient"}));
    EXPECT_EQ(report.cdsReceipts->RecordCount(), 1);
    EXPECT_EQ(Column(*report.cdsReceipts, "PayerName"), QStringList({"Acme Health"}));
    EXPECT_EQ(Render(report, {"ProviderName", "DateFrom"}, {"InvoiceTotal", "ReceiptTotal", "AdjustmentTotal", "WriteOffTotal"}),
              QStringList({"Lakeside Surgery", ShortDateText(day), "$590.00", "($200.00)", "($7.00)", "($50.00)"}));
    EXPECT_TRUE(report.cdsReport.Value(0, "CreditTotal").isNull());
}

TEST_F(TemplateReportsTest, PayerInvoiceSummaryPutsAnInvoicesLinesBeforeIt)
{
    const int admission = Admit(Patient, Day(2016, 2, 3), 1, Coverage);
    Post(admission, 0, "I1", Day(2016, 2, 29, 22), Currency(230));
    for (auto [units, cost, tax] : {std::tuple{2, 100, 10}, std::tuple{0, 50, 20}}) {
        const int event = Insert("SERVICEEVENT", "SERVICEEVENTPK", {{"ADMISSIONPK", admission}, {"CODESETPK", Code}});
        Insert("TX", "TRANSACTIONPK", {{"LINETYPE", 1}, {"INVOICENO", "I1"}, {"SERVICEEVENTPK", event}, {"UNITS", units},
                                       {"UNITCOST", Currency(cost)}, {"TAX", Currency(tax)}});
    }
    Post(admission, 2, "I1", Day(2016, 2, 10), Currency(-100));
    Post(admission, 2, "I1", Day(2016, 3, 1), Currency(-30));   // the next month
    Post(Admit(AddPatient("Roe", "Rita"), Day(2016, 2, 3)), 0, "I9", Day(2016, 2, 5), Currency(10));   // not this payer's
    Value("INSERT INTO CODETYPE (CODETYPEPK, MODSEPARATOR) VALUES (1, '-')");
    const int payer = Value("SELECT INSURANCEPK FROM INSURANCEPLAN WHERE INSURANCEPLANPK = :P", {{"P", Plan}}).toInt();

    TSQLTimeStamp start, end;
    start.Year = end.Year = 2016;
    start.Month = 2;
    end.Month = 3;
    start.Day = end.Day = 1;
    TfmPayerInvoiceSummary report(nullptr, start, end, payer, Provider);
    const TReportRows &rows = report.cdsReport;
    EXPECT_EQ(Column(rows, "Type"), QStringList({"Receipt", "", "", "Invoice"}));
    EXPECT_EQ(Column(rows, "ServiceCode"), QStringList({"", "27447", "27447", ""}));
    EXPECT_EQ(rows.Money(1, "TotalLineCost"), Currency(210));
    EXPECT_EQ(rows.Money(2, "TotalLineCost"), Currency(20));   // no units: the tax alone
    EXPECT_EQ(rows.Value(1, "PeriodEnd").toDouble(), double(Day(2016, 3, 1)));
    EXPECT_EQ(rows.Value(3, "PeriodEnd").toDouble(), double(Day(2016, 2, 29)));
    EXPECT_EQ(Render(report, {"PayerName"}, {"Total"}).last(), "$130.00");
}

TEST_F(TemplateReportsTest, ReceivablesListOnlyWhatIsStillOwedAtThePeriodEnd)
{
    const TDateTime end = Day(2016, 3, 31);
    const int admission = Admit(Patient, Day(2016, 3, 1), 1, Coverage);
    Post(admission, 0, "A", Day(2016, 3, 2), Currency(100));
    Post(admission, 2, "A", Day(2016, 3, 3), Currency(-40));
    Post(admission, 2, "A", Day(2016, 3, 4), Currency(-20));     // two receipts of one invoice: one row
    Post(admission, 0, "B", Day(2016, 3, 2), Currency(50));
    Post(admission, 2, "B", Day(2016, 4, 1), Currency(-50));     // settled after the period end: still owed
    Post(admission, 0, "C", Day(2016, 3, 2), Currency(50));
    Post(admission, 5, "C", Day(2016, 3, 5), Currency::FromRaw(-499900));   // 0.01 left: not listed
    Post(admission, 0, "D", end + 0.9, Currency(50));
    Post(admission, 5, "D", end, Currency::FromRaw(-499800));    // 0.02 left, invoiced on the last evening
    Post(0, 2, "", Day(2016, 3, 9), Currency());                 // an unapplied receipt of 0.00
    Post(admission, 0, "E", IncDay(end, 1), Currency(70));       // after the period end

    TfmARByPatient report(nullptr);
    report.cbdbBillingProvider->setCurrentIndex(report.cbdbBillingProvider->findData(Provider));
    report.dtpEnding->setDate(ToQDate(end));
    report.BuildReport(Provider, end);
    report.SortReport();
    EXPECT_EQ(report.cdsReport.Count(), 4);
    EXPECT_EQ(Render(report, {"PATID"}, {"INVTOTAL", "RCPTTOTAL", "OUTSTANDING"}).mid(4),
              QStringList({"$200.00", "($109.98)", "$90.02"}));
    EXPECT_EQ(report.cdsReport.Text(0, "PATID"), "Doe, Jane ()");
}

TEST_F(TemplateReportsTest, BalanceProgressAgesAdmissionsByTheirFirstInvoice)
{
    // February 2016: the statement date is the leap day.
    auto open = [&](TDateTime AFirstInvoice, Currency AOwed, const QString &AName) {
        const int patient = AddPatient(AName, "X");
        const int admission = Admit(patient, AFirstInvoice);
        Post(admission, 0, AName, AFirstInvoice, Currency(100), 0, patient);
        Post(admission, 2, AName, AFirstInvoice, AOwed - Currency(100), 0, patient);
        return admission;
    };
    open(Day(2016, 1, 30), Currency(10), "A30");     // exactly 30 days
    open(Day(2016, 1, 31), Currency(10), "B0");      // 29 days
    open(Day(2015, 10, 1), Currency(10), "C120");
    open(Day(2015, 10, 1), Currency(), "D0");        // settled: never listed
    const int noInvoice = Admit(AddPatient("E", "X"), Day(2015, 1, 1));
    Post(noInvoice, 4, "", Day(2015, 1, 1), Currency(5), 0, Value("SELECT PATIENTPK FROM ADMISSION WHERE ADMISSIONPK = :A", {{"A", noInvoice}}).toInt());

    TfmOverdueReport report30(nullptr, Provider, 2016, 2, 30);
    EXPECT_EQ(report30.StatementDate(), Day(2016, 2, 29));
    EXPECT_EQ(Column(*report30.cdsPatients, "LNAME"), QStringList({"A30", "C120"}));
    EXPECT_EQ(Column(*report30.cdsPatients, "AGE"), QStringList({"30", "120"}));
    EXPECT_EQ(Render(report30, {"PATNAME", "ADDRESSLINE1"}), QStringList({"A30, X", "C120, X"}));
    TfmOverdueReport report120(nullptr, Provider, 2016, 2, 120);
    EXPECT_EQ(Column(*report120.cdsPatients, "LNAME"), QStringList({"C120"}));
}

TEST_F(TemplateReportsTest, AdmissionsOfTheRangeAreCountedBySexAndCoverage)
{
    const TDateTime day = Day(2016, 3, 10);
    const int extra = AddCode(1, "29881", "Arthroscopy");
    const int covered = Admit(Patient, day + 0.95, 1, Coverage);
    Value("UPDATE ADMISSION SET DISCHARGEDATE = :D WHERE ADMISSIONPK = :A", {{"D", DateTimeValue(IncDay(day, 2))}, {"A", covered}});
    const int male = AddPatient("Roe", "Rick");
    const int selfPay = Admit(male, day, 1, 0, "");
    Insert("ADDLPROC", "ADDLPROCPK", {{"ADMISSIONPK", selfPay}, {"CODESETPK", extra}});
    Admit(male, day, 0, 0, "");                 // an office visit
    Admit(male, day, 2, 0, "");                 // pending
    Admit(male, IncDay(day, 1), 1, 0, "");      // the next day

    TfmAdmissionsReport report(nullptr);
    EXPECT_EQ(report.cdsAdmissions->RecordCount(), 0);   // today's
    report.dtFrom->setDate(ToQDate(day));
    report.dtTo->setDate(ToQDate(day));
    report.btnGetAdmissionsClick();
    EXPECT_EQ(report.grdAdmissions->ColumnCount(), 7);   // the grid's own columns, also after filtering again
    EXPECT_EQ(Column(*report.cdsAdmissions, "PATGENDER"), QStringList({"Male", "Female"}));
    EXPECT_EQ(Column(*report.cdsAdmissions, "Nights"), QStringList({"", "1"}));   // whole days: admitted late in the evening
    EXPECT_EQ((QList<int>{report.NumberFemale(), report.NumberMale(), report.NumberInsured(), report.NumberSelfPay()}),
              (QList<int>{1, 1, 1, 1}));
    EXPECT_EQ(Column(*report.cdsAdmissions, "Procedure"), QStringList({"27447: Knee replacement", "27447: Knee replacement"}));

    TfmAdmissionReimbursment reimbursement(nullptr);
    reimbursement.dtFrom->setDate(ToQDate(day));
    reimbursement.dtTo->setDate(ToQDate(day));
    reimbursement.btnGetAdmissionsClick();
    EXPECT_EQ(Column(*reimbursement.cdsAdmissions, "Reimbursment"), QStringList({"250.00", "300.00"}));
    reimbursement.cbRole->setCurrentIndex(1);
    EXPECT_EQ(Column(*reimbursement.cdsAdmissions, "Reimbursment"), QStringList({"250.00", "300.00"}));   // until filtered again
    reimbursement.btnGetAdmissionsClick();
    EXPECT_EQ(Column(*reimbursement.cdsAdmissions, "Reimbursment"), QStringList({"450.00", "500.00"}));
    EXPECT_EQ(Render(reimbursement, {"Provider"}, {"Reimbursment"}).last(), "$950.00");
}

TEST_F(TemplateReportsTest, InvoicesOfAMonthByPayerOncePerInvoice)
{
    const int covered = Admit(Patient, Day(2015, 12, 1), 1, Coverage);
    const int first = Post(covered, 0, "I1", Day(2015, 12, 1), Currency(100));
    AddClaim(first, Plan, 0, Currency(100));
    AddClaim(first, Plan, 0, Currency(60));     // two current claims: listed once
    const int voided = Post(covered, 0, "I2", Day(2015, 12, 31, 23), Currency(40));
    Void(AddClaim(voided, Plan, 0, Currency(40)));
    Post(Admit(AddPatient("Roe", "Rita"), Day(2015, 12, 2)), 0, "I3", Day(2015, 12, 2), Currency(30));
    Post(covered, 0, "I4", Day(2016, 1, 1), Currency(999));   // January

    TfmInvoiceByPayerMonth report(nullptr, Provider, 12, 2015);
    EXPECT_EQ(Column(*report.cdsInvoices, "PAYERID"), QStringList({"Acme Healt", "Acme Healt", "Patient"}));
    EXPECT_EQ(Column(*report.cdsInvoices, "CLMBALANCE"), QStringList({"60.00", "0.00", "0.00"}));
    EXPECT_EQ(Render(report, {"INVOICENO"}, {"TOTAL", "CLAIMAMOUNT"}).mid(3), QStringList({"$170.00", "$60.00"}));
}

TEST_F(TemplateReportsTest, StatementsOfAMonthLeaveOutOnlyThoseMarkedNotToPrint)
{
    auto statement = [&](const QString &AName, TDateTime AEnding, const QVariant &ANoPrint) {
        TParamValues v = {{"BILLINGPROVIDERPK", Provider}, {"PATNAME", AName}, {"PERIODENDING", DateTimeValue(AEnding)},
                          {"AMOUNTOWED", 10.0}};
        if (ANoPrint.isValid()) v.push_back({"NOPRINT", ANoPrint.toString()});
        return Insert("PATIENTSTATEMENT", "PATIENTSTATEMENTPK", v);
    };
    statement("Unmarked", Day(2016, 2, 29), QVariant());
    statement("Printed", Day(2016, 2, 29), "F");
    const int hidden = statement("Hidden", Day(2016, 2, 29), "T");
    statement("March", Day(2016, 3, 31), "F");

    TfmPatientStatements month(nullptr, Provider, 0, Day(2016, 2, 1));
    EXPECT_EQ(Column(*month.cdsStatements, "PATNAME"), QStringList({"Printed", "Unmarked"}));
    EXPECT_EQ(Render(month, {"PATNAME"}, {"AMOUNTOWED"}).last(), "$20.00");
    TfmPatientStatements one(nullptr, 0, hidden, 0);
    EXPECT_EQ(Column(*one.cdsStatements, "PATNAME"), QStringList({"Hidden"}));

    // The export: a statement key asks nothing (no layout yet: the designer, for this user); the monthly run
    // ends with 0 when its provider list is cancelled.
    QString opened;
    testsupport::OnModal([&](QDialog &d) {
        opened = d.windowTitle();
        return int(mrCancel);
    });
    EXPECT_EQ(GetPatientStatements(nullptr, hidden, false), 1);
    EXPECT_EQ(opened, "Report Editor");
    testsupport::OnModal([&](QDialog &d) {
        opened = d.windowTitle();
        return int(mrCancel);
    });
    EXPECT_EQ(GetPatientStatements(nullptr, 0, false), 0);
    EXPECT_EQ(opened, "Billing Providers");
}
