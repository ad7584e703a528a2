// Every money report of the library, and the report procedures, over the fixture ledger: their totals (and the
// totals of their groups) equal what the ledger's rows add up to, to the cent, for each period and billing provider.

#include "LedgerFixture.h"
#include "LedgerprintTestHelpers.h"

#include "ClientDataSet.h"
#include "Format.h"
#include "FamilyReports.h"
#include "PeriodReports.h"
#include "TfmARReports.h"
#include "TfmAdmissionsReport.h"
#include "TfmAccountsReceivable.h"
#include "TfmBillingActivityForPeriod.h"
#include "TfmPayerInvoiceSummary.h"
#include "TfmInvoiceReceipt.h"

#include <QComboBox>
#include <QDateEdit>
#include <gtest/gtest.h>

namespace {

Currency RoundCents(Currency c)
{
    const int64_t r = c.Raw(), half = r < 0 ? -50 : 50;
    return Currency::FromRaw((r + half) / 100 * 100);
}

Currency SumOf(TClientDataSet &ADataSet, const QString &AField, const std::function<bool(TClientDataSet &)> &AWhere = {})
{
    Currency sum;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
        if (!AWhere || AWhere(ADataSet)) sum += ADataSet.FieldByName(AField).AsCurrency();
    return sum;
}

Currency SumOf(const TReportRows &ARows, const QString &AField)
{
    Currency sum;
    for (int r = 0; r < ARows.Count(); ++r) sum += ARows.Money(r, AField);
    return sum;
}

struct TPeriod
{
    const char *Name;
    TDateTime From, To;
};

template <class TForm> void Choose(TForm &AForm, int AProvider, const TPeriod &APeriod)
{
    AForm.cbdbBillingProvider->setCurrentIndex(AForm.cbdbBillingProvider->findData(AProvider));
    AForm.dtFrom->setDate(ToQDate(APeriod.From));
    AForm.dtTo->setDate(ToQDate(APeriod.To));
}

} // namespace

class LedgerTotalsTest : public TLedgerprintDbTest
{
protected:
    void SetUp() override
    {
        TLedgerprintDbTest::SetUp();
        Fixture = TLedgerFixture::Load(Conn());
    }
    TClientDataSet &Procedure(const QString &AName, const std::vector<TValue> &AArgs)
    {
        FProc = OpenReportProcedure(Conn(), AName, AArgs);
        return *FProc;
    }
    TLedgerFixture Fixture;
    std::unique_ptr<TClientDataSet> FProc;
};

TEST_F(LedgerTotalsTest, EveryMoneyReportAgreesWithTheLedgerPerPeriodAndProvider)
{
    const TLedger ledger(Conn());
    const auto aboveCent = [](Currency b) { return b > Currency::FromRaw(100); };
    const auto notZero = [](Currency b) { return b > Currency::FromRaw(90) || b < Currency::FromRaw(-90); };
    const TPeriod periods[] = {{"last month", Fixture.LastFrom, Fixture.LastTo}, {"this month", Fixture.ThisFrom, Fixture.ThisTo}};
    for (const int provider : {Fixture.Provider, Fixture.Provider2}) {
        for (const TPeriod &period : periods) {
            SCOPED_TRACE(QString("provider %1, %2").arg(provider).arg(period.Name).toStdString());
            const TDateTime end = period.To + 1;

            // Receivables at the period end: by patient and by date, with the credits of their own.
            const Currency receivable = ledger.Receivables(provider, end, aboveCent);
            for (bool byDate : {false, true}) {
                std::unique_ptr<TfmBaseARReport> ar;
                if (byDate) ar = std::make_unique<TfmARByDate>(nullptr);
                else ar = std::make_unique<TfmARByPatient>(nullptr);
                ar->BuildReport(provider, period.To);
                EXPECT_EQ(SumOf(ar->cdsReport, "OUTSTANDING"), receivable) << (byDate ? "AR By Date" : "AR By Patient");
            }

            // The accounts-receivable report: invoices of the period with everything posted to them.
            {
                Currency expected;
                for (const TLedger::TRow &r : ledger.Rows())
                    if (r.Type == 0 && r.Provider == provider && r.Date >= period.From && r.Date < end) {
                        const Currency b = ledger.Balance(r.InvoiceNo, -1);
                        if (b > Currency()) expected += b;
                    }
                TfmAccountsReceivable form;
                Choose(form, provider, period);
                form.OpenInvoices();
                EXPECT_EQ(SumOf(*form.cdsInvoices, "OUTSTANDING"), expected) << "Accounts Receivable";
            }

            // Invoices and receipts: each type's section.
            {
                TfmInvoiceReceipt form;
                Choose(form, provider, period);
                form.OpenInvoices();
                for (int type = 0; type <= 5; ++type)
                    EXPECT_EQ(SumOf(*form.cdsInvoices, "INVTOTAL",
                                    [type](TClientDataSet &d) { return d.FieldByName("TRANSACTIONTYPE").AsInteger() == type; }),
                              ledger.Activity(provider, type, period.From, period.To))
                        << "Invoices And Receipts, type " << type;
            }

            // Billing activity: the four totals.
            {
                TfmBillingActivityForPeriod form(nullptr, provider);
                form.dtFrom->setDate(ToQDate(period.From));
                form.dtTo->setDate(ToQDate(period.To));
                form.ComputeTotals();
                EXPECT_EQ(form.cdsReport.Money(0, "InvoiceTotal"), ledger.Activity(provider, 0, period.From, period.To));
                EXPECT_EQ(form.cdsReport.Money(0, "AdjustmentTotal"), ledger.Activity(provider, 4, period.From, period.To));
                EXPECT_EQ(form.cdsReport.Money(0, "ReceiptTotal"), ledger.Activity(provider, 2, period.From, period.To, true));
                EXPECT_EQ(form.cdsReport.Money(0, "WriteOffTotal"), ledger.Activity(provider, 5, period.From, period.To, true));
            }

            // Invoices by payer: every invoice of the month, the self-pay ones under "Patient".
            {
                const QDate month = ToQDate(period.From);
                TfmInvoiceByPayerMonth form(nullptr, provider, month.month(), month.year());
                EXPECT_EQ(SumOf(*form.cdsInvoices, "TOTAL"), ledger.Activity(provider, 0, period.From, period.To));
                EXPECT_EQ(SumOf(*form.cdsInvoices, "TOTAL", [](TClientDataSet &d) { return d.FieldByName("PAYERID").AsString() == "Patient"; }),
                          ledger.Activity(provider, 0, period.From, period.To, false, [](const TLedger::TRow &r) { return !r.Covered; }))
                    << "the \"Patient\" group";
            }

            // Receipts by physician: every receipt of the period, of a visit without physician or procedure too.
            {
                TfmReceiptsByPhysician form(nullptr, period.From, period.To, provider);
                EXPECT_EQ(SumOf(*form.cdsReceipts, "RECEIPTTOTAL"), ledger.Activity(provider, 2, period.From, period.To, true));
            }

            // The report procedures, to the cent per invoice.
            {
                Currency expected;
                for (const TLedger::TRow &r : ledger.Rows())
                    if (r.Provider == provider && r.Date < end) {
                        if (r.Type == 0 && notZero(ledger.Balance(r.InvoiceNo, end))) expected += RoundCents(ledger.Balance(r.InvoiceNo, end));
                        else if (TLedger::Unapplied(r, end)) expected += RoundCents(r.Amount);
                    }
                TClientDataSet &ds = Procedure("AccountsReceivable", {DateTimeValue(end), provider, 0});
                EXPECT_EQ(SumOf(ds, "Outstanding"), expected) << "AccountsReceivable";
            }
            {
                Currency invoiced, outstanding;
                for (const TLedger::TRow &r : ledger.Rows())
                    if (r.Type == 0 && r.Provider == provider && r.Date >= period.From && r.Date < end) {
                        invoiced += RoundCents(r.Amount);
                        outstanding += RoundCents(ledger.Balance(r.InvoiceNo, end));
                    }
                TClientDataSet &ds = Procedure("PhysicianAR", {provider, -1, DateTimeValue(period.From), DateTimeValue(end)});
                EXPECT_EQ(SumOf(ds, "InvoicedAmount"), invoiced) << "PhysicianAR";
                EXPECT_EQ(SumOf(ds, "TotalOutstanding"), outstanding) << "PhysicianAR";
            }
        }
    }
}

// The fixture's awkward rows show where they belong: the self-pay invoice under "Patient", the receipt of a visit
// without physician under "No Physician", the receipt never applied and the prepayment as credits of their patients.
TEST_F(LedgerTotalsTest, RowsWithoutAGroupingValueFallInAGroupOfTheirOwn)
{
    const QDate last = ToQDate(Fixture.LastFrom);
    TfmInvoiceByPayerMonth payers(nullptr, 1, last.month(), last.year());
    QStringList payerIds;
    for (payers.cdsInvoices->First(); !payers.cdsInvoices->Eof(); payers.cdsInvoices->Next())
        payerIds << payers.cdsInvoices->FieldByName("PAYERID").AsString();
    EXPECT_TRUE(payerIds.contains("Patient")) << payerIds.join(", ").toStdString();

    TfmReceiptsByPhysician receipts(nullptr, Fixture.LastFrom, Fixture.LastTo, 1);
    QStringList physicians;
    for (receipts.cdsReceipts->First(); !receipts.cdsReceipts->Eof(); receipts.cdsReceipts->Next())
        physicians << receipts.cdsReceipts->FieldByName("ProviderName").AsString();
    EXPECT_TRUE(physicians.contains("No Physician")) << physicians.join(", ").toStdString();

    // The payer's remittance without a visit of its own is in the payer's summary, by its invoice's visit.
    const int payer = Conn().ExecScalar("SELECT INSURANCEPLAN.INSURANCEPK FROM TX JOIN ADMISSION ON ADMISSION.ADMISSIONPK = TX.ADMISSIONPK "
                                        "JOIN INSURANCEHISTORY ON INSURANCEHISTORY.INSURANCEHISTORYPK = ADMISSION.INSURANCEHISTORYPK "
                                        "JOIN INSURANCEPLAN ON INSURANCEPLAN.INSURANCEPLANPK = INSURANCEHISTORY.INSURANCEPLANPK "
                                        "WHERE TX.TRANSACTIONPK = 372").toInt();
    TfmPayerInvoiceSummary summary(nullptr, MakeSQLTimeStamp(Fixture.LastFrom), MakeSQLTimeStamp(Fixture.ThisFrom), payer, 1);
    QStringList remitted;
    for (int r = 0; r < summary.cdsReport.Count(); ++r)
        if (summary.cdsReport.Text(r, "Type") == "Receipt") remitted << QString::number(summary.cdsReport.Money(r, "Total").Raw());
    EXPECT_TRUE(remitted.contains("-1234567")) << remitted.join(", ").toStdString();

    // The visit without a principal procedure or physician is reimbursed and counted all the same.
    TfmAdmissionReimbursment reimbursement(nullptr);
    reimbursement.LoadAdmissions(Fixture.LastFrom, Fixture.LastTo);
    QStringList visits;
    for (reimbursement.cdsAdmissions->First(); !reimbursement.cdsAdmissions->Eof(); reimbursement.cdsAdmissions->Next())
        visits << reimbursement.cdsAdmissions->FieldByName("Provider").AsString() + " / " +
                      reimbursement.cdsAdmissions->FieldByName("Procedure").AsString();
    EXPECT_TRUE(visits.contains("No Physician / No Procedure")) << visits.join(", ").toStdString();
    TClientDataSet &cases = Procedure("TotalCasesByProcedure", {DateTimeValue(Fixture.LastFrom), DateTimeValue(Fixture.ThisFrom)});
    QStringList groups;
    for (cases.First(); !cases.Eof(); cases.Next())
        groups << cases.FieldByName("Physician").AsString() + " / " + cases.FieldByName("CPTCode").AsString();
    EXPECT_TRUE(groups.contains("No Physician / No Procedure")) << groups.join(", ").toStdString();

    TfmARByPatient ar(nullptr);
    ar.BuildReport(1, Fixture.LastTo);
    QStringList credits;
    for (int r = 0; r < ar.cdsReport.Count(); ++r)
        if (ar.cdsReport.Money(r, "INVTOTAL") == Currency()) credits << ar.cdsReport.Text(r, "PATNAME") + " " + QString::number(ar.cdsReport.Money(r, "OUTSTANDING").ToDouble());
    credits.sort();
    EXPECT_EQ(credits, QStringList({"Selfpay, Zed -75", "Whitfield, Margaret -40"}));
}

// A billing manager's month end on the plain demo installation: receivables today by patient equal the
// accounts-receivable report of the same date, and last month's receivables plus this month's activity; this
// month's invoices by payer and receipts by physician equal the billing activity's totals.
class DemoMonthEndTest : public TLedgerprintDbTest
{
protected:
    void SetUp() override
    {
        TLedgerprintDbTest::SetUp();
        LoadDemoData(Conn());
    }
};

TEST_F(DemoMonthEndTest, ThisMonthsFiguresAgreeWithTheAccountsReceivableReport)
{
    const QDate today = QDate::currentDate(), first(today.year(), today.month(), 1);
    const TPeriod month{"this month", FromQDate(first), Date()};

    TfmAccountsReceivable report;
    Choose(report, 1, {"all", FromQDate(today.addYears(-3)), Date()});
    report.OpenInvoices();
    const Currency receivable = SumOf(*report.cdsInvoices, "OUTSTANDING");
    EXPECT_GT(receivable, Currency());

    TfmARByPatient byPatient(nullptr);
    byPatient.BuildReport(1, Date());
    EXPECT_EQ(SumOf(byPatient.cdsReport, "OUTSTANDING"), receivable);

    TfmBillingActivityForPeriod activity(nullptr, 1);
    activity.dtFrom->setDate(first);
    activity.dtTo->setDate(today);
    activity.ComputeTotals();
    const auto total = [&](const char *AField) { return activity.cdsReport.Money(0, AField); };
    TfmARByPatient lastMonth(nullptr);
    lastMonth.BuildReport(1, month.From - 1);
    EXPECT_EQ(SumOf(lastMonth.cdsReport, "OUTSTANDING") + total("InvoiceTotal") + total("ReceiptTotal") + total("AdjustmentTotal") +
                  total("WriteOffTotal"),
              receivable);

    TfmInvoiceByPayerMonth payers(nullptr, 1, today.month(), today.year());
    EXPECT_EQ(SumOf(*payers.cdsInvoices, "TOTAL"), total("InvoiceTotal"));
    TfmReceiptsByPhysician receipts(nullptr, month.From, month.To, 1);
    EXPECT_EQ(SumOf(*receipts.cdsReceipts, "RECEIPTTOTAL"), total("ReceiptTotal"));
}

// The demo is made with its past month closed: each patient's stored balance of the month before the open one is
// what the receivables report by patient shows at that month's end.
TEST_F(DemoMonthEndTest, TheClosedMonthsBalancesAreTheReceivablesAtItsEnd)
{
    const QDate today = QDate::currentDate();
    const TDateTime periodStart = FromQDate(QDate(today.year(), today.month(), 1).addMonths(-1));   // the demo's open month
    ASSERT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM PRACTICE_SYSTEM WHERE PERIODSTART = :D",
                                {{"D", DateTimeValue(periodStart)}}).toInt(), 1);
    TfmARByPatient report(nullptr);
    report.BuildReport(1, periodStart - 1);
    std::map<QString, Currency> reported, stored;
    for (int r = 0; r < report.cdsReport.Count(); ++r)
        reported[report.cdsReport.Text(r, "LNAME").trimmed()] += report.cdsReport.Money(r, "OUTSTANDING");
    TClientDataSet balances(MainConnection);
    balances.SetCommandText("SELECT PATIENT.LNAME, PATIENTBALANCE.* FROM PATIENTBALANCE JOIN PATIENT ON "
                            "PATIENT.PATIENTPK = PATIENTBALANCE.PATIENTPK WHERE BILLINGPROVIDERPK = 1 AND PERIODSTARTDATE = :D");
    balances.ParamByName("D").SetAsDateTime(IncMonth(periodStart, -1));
    balances.Open();
    for (balances.First(); !balances.Eof(); balances.Next()) {
        Currency sum;
        for (const char *b : {"BALCURRENT", "BAL30", "BAL60", "BAL90", "BAL120", "BAL150", "BAL180", "BAL210", "BAL240",
                              "BAL270", "BAL300", "BAL330", "BAL360"})
            sum += balances.FieldByName(b).AsCurrency();
        if (sum != Currency()) stored[balances.FieldByName("LNAME").AsString().trimmed()] += sum;
    }
    const auto shown = [](const std::map<QString, Currency> &AByName) {
        std::string text;
        for (const auto &[name, amount] : AByName) text += (name + " " + FormatCurr("0.00", amount) + "; ").toStdString();
        return text;
    };
    EXPECT_FALSE(reported.empty());
    EXPECT_EQ(shown(stored), shown(reported));
    // The ledger starts in that month, so nothing older is left out of its balances.
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM TX WHERE LINETYPE = 0 AND TRANSACTIONDATE < :D",
                                {{"D", DateTimeValue(IncMonth(periodStart, -1))}}).toInt(), 0);
}
