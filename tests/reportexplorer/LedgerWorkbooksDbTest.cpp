// The billing workbooks over the fixture ledger: each one's money columns add up to what the ledger's rows give,
// to the cent, per period and billing provider, and its money cells are numbers the book computes with.

#include "KestaviewDemoTest.h"
#include "LedgerFixture.h"
#include "TfmARWorkbooks.h"
#include "TfmInvoiceTypeWorkbooks.h"
#include "TfmPhysicianWorkbooks.h"
#include "TfmQueryWorkbooks.h"

#include <gtest/gtest.h>

namespace {

Currency SumOf(TClientDataSet &ADataSet, const QString &AField, const std::function<bool(TClientDataSet &)> &AWhere = {})
{
    Currency sum;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
        if (!AWhere || AWhere(ADataSet)) sum += ADataSet.FieldByName(AField).AsCurrency();
    return sum;
}

class LedgerWorkbooksTest : public TKestaviewStartedTest
{
protected:
    void SetUp() override
    {
        TKestaviewStartedTest::SetUp();
        Fixture = TLedgerFixture::Add(Conn());
    }
    TLedgerFixture Fixture;
};

using WorkbooksDemoMonthEndTest = TKestaviewStartedTest;

} // namespace

TEST_F(LedgerWorkbooksTest, EveryBillingWorkbookAgreesWithTheLedgerPerPeriodAndProvider)
{
    const TLedger ledger(Conn());
    const auto notZero = [](Currency b) { return b > Currency::FromRaw(90) || b < Currency::FromRaw(-90); };
    const struct
    {
        const char *Name;
        TDateTime From, To;
    } periods[] = {{"last month", Fixture.LastFrom, Fixture.LastTo}, {"this month", Fixture.ThisFrom, Fixture.ThisTo}};
    for (const int provider : {Fixture.Provider, Fixture.Provider2}) {
        const QString providerId = Conn().ExecScalar("SELECT BILLINGPROVIDERID FROM BILLINGPROVIDER WHERE BILLINGPROVIDERPK = :PK",
                                                     {{"PK", provider}}).toString();
        const auto ofProvider = [providerId](TClientDataSet &d) { return d.FieldByName("BillProv").AsString() == providerId; };
        for (const auto &period : periods) {
            SCOPED_TRACE(QString("provider %1, %2").arg(provider).arg(period.Name).toStdString());
            const TDateTime end = period.To + 1;
            const Currency receivable = ledger.Receivables(provider, end, notZero);

            // Receivables at the period end, credits of their own included; the total under the last row is a number.
            TfmAccountsReceivable ar(nullptr, provider, period.From, period.To);
            EXPECT_EQ(SumOf(ar.cdsAR, "Outstanding"), receivable) << "AR Report";
            const TSheetCell *total = ar.Book().Cell(0, ar.cdsAR.RecordCount() + 1, 8);
            ASSERT_TRUE(total && total->Kind == ckNumber);
            EXPECT_EQ(Currency::FromDouble(total->Number), receivable);
            // Each grouped sheet's grand total is the same figure.
            for (int page = 1; page <= 3; ++page) {
                const TSheet &sheet = ar.Book().Sheet(page);
                int row = sheet.RowCount() - 1;
                ASSERT_EQ(ar.Book().DisplayText(page, row, 7), "Total") << sheet.Name.toStdString();
                const TSheetCell *grand = ar.Book().Cell(page, row, 8);
                ASSERT_TRUE(grand && grand->Kind == ckNumber);
                EXPECT_EQ(Currency::FromDouble(grand->Number), receivable) << sheet.Name.toStdString();
            }
            // The self-pay rows and the credits are the "Patient" group.
            EXPECT_EQ(SumOf(ar.cdsAR, "Outstanding", [](TClientDataSet &d) { return d.FieldByName("Payer").AsString() == "Patient"; }),
                      ledger.Receivables(provider, end, notZero, true, [](const TLedger::TRow &r) { return !r.Payer; }))
                << "AR Report, \"Patient\"";
            TfmARAndClosed closed(nullptr, provider, period.From, period.To);
            EXPECT_EQ(SumOf(closed.cdsAR, "Outstanding"), receivable) << "AR & Closed Invoices";

            // Invoices of the period and what each still owes at its end.
            Currency invoiced, open, balances;
            for (const TLedger::TRow &r : ledger.Rows())
                if (r.Type == 0 && r.Provider == provider && r.Date >= period.From && r.Date < end) {
                    const Currency b = ledger.Balance(r.InvoiceNo, end);
                    invoiced += r.Amount;
                    balances += b;
                    if (notZero(b)) open += b;
                }
            TfmARInvoiceTypeAll byType(nullptr, period.From, period.To, "0");
            EXPECT_EQ(SumOf(byType.cdsAR, "Outstanding", ofProvider), open) << "AR Invoice Type All";
            TfmARAuditSpreadSheet audit(nullptr, provider, period.To, period.From, period.To);
            EXPECT_EQ(SumOf(audit.cdsAudit, "Outstanding"), balances) << "AR Audit";
            TfmInvoiceActivityAllBillingProviders activity(nullptr, period.From, period.To, "0");
            EXPECT_EQ(SumOf(activity.cdsActivity, "InvoiceAmount", ofProvider), invoiced) << "Invoice Activity";

            // Receipts of the provider's invoices in the period, whatever their visit, physician or procedure.
            const Currency applied = ledger.Activity(provider, 2, period.From, period.To, true,
                                                     [](const TLedger::TRow &r) { return !r.InvoiceNo.isEmpty(); });
            TfmPhysicianIncomeReport income(nullptr, period.From, period.To, 0, "All", provider, providerId);
            EXPECT_EQ(SumOf(income.cdsReceipts, "RecieptAmount"), applied) << "Physician Invoices And Receipts";
            TfmReceiptsByProcedure byProcedure(nullptr, provider, providerId, period.From, period.To);
            EXPECT_EQ(SumOf(byProcedure.cdsReceipts, "ReceiptTotal"), applied) << "Receipts By Procedure";
        }
    }
}

// A claimed invoice without a visit is among the reimbursements of the month its claim was submitted.
TEST_F(LedgerWorkbooksTest, AClaimedInvoiceWithoutAVisitIsListedWithItsClaim)
{
    TfmInvoicesReceiptsWriteoffs w(nullptr, Fixture.Provider2, Fixture.ThisFrom, Fixture.ThisTo);
    QStringList invoices;
    for (w.cdsInsuranceActivity.First(); !w.cdsInsuranceActivity.Eof(); w.cdsInsuranceActivity.Next())
        invoices << w.cdsInsuranceActivity.FieldByName("InvoiceNo").AsString();
    EXPECT_EQ(invoices, QStringList({"F9013"}));
}

// "Still owed" is more than 0.009 either way, counted exactly: 0.009 is settled, 0.0091 is owed; a closed invoice of
// the period is one within 0.009 of nothing; "has a balance" is anything but 0.
TEST_F(LedgerWorkbooksTest, AnInvoiceIsOwedFromOneTenThousandthAbove0009)
{
    const struct
    {
        const char *No;
        int64_t Open;   // what stays open of 10.00, in ten-thousandths
    } cases[] = {{"1089", 89}, {"1090", 90}, {"1091", 91}, {"2089", -89}, {"2090", -90}, {"2091", -91}, {"3000", 0}, {"3001", 1}, {"2999", -1}};
    const int provider = Fixture.Provider2;
    const TDateTime day = Fixture.LastFrom + 3;
    auto insert = [this](const QString &ATable, const QString &AKey, const TParamValues &AValues) {
        QStringList columns, params;
        for (const auto &[name, value] : AValues) {
            columns << name;
            params << ":" + name;
        }
        return Conn()
            .ExecScalar(QString("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4").arg(ATable, columns.join(", "), params.join(", "), AKey), AValues)
            .toInt();
    };
    for (const auto &c : cases) {
        const int patient = insert("PATIENT", "PATIENTPK", {{"PATIENTID", c.No}, {"LNAME", QString("P") + c.No}, {"FNAME", "Case"}});
        // An office visit of the clinic, for the professional fees.
        const int visit = insert("ADMISSION", "ADMISSIONPK",
                                 {{"PATIENTPK", patient}, {"ADMITDATE", DateTimeValue(day)}, {"ADMITTYPE", 0}, {"LOCATIONPK", 2}, {"PROVIDERPK", 1}});
        for (const auto &[type, amount] : {std::pair{0, Currency(10)}, std::pair{2, Currency::FromRaw(c.Open) - Currency(10)}})
            insert("TX", "TRANSACTIONPK",
                   {{"PATIENTPK", patient}, {"ADMISSIONPK", visit}, {"BILLINGPROVIDERPK", provider}, {"LINETYPE", 0}, {"TRANSACTIONTYPE", type},
                    {"INVOICENO", c.No}, {"TRANSACTIONDATE", DateTimeValue(day)}, {"TOTAL", amount}});
        // A closed month's balance, split over two buckets.
        insert("PATIENTBALANCE", "PATIENTBALANCEPK",
               {{"PATIENTPK", patient}, {"BILLINGPROVIDERPK", provider}, {"PERIODSTARTDATE", DateTimeValue(Fixture.ThisFrom)},
                {"BALCURRENT", Currency(10)}, {"BAL30", Currency::FromRaw(c.Open) - Currency(10)}});
    }
    const auto names = [](TClientDataSet &d) {
        QStringList out;
        for (d.First(); !d.Eof(); d.Next()) out << d.FieldByName("PatientName").AsString();
        return out;
    };
    TfmAccountsReceivable ar(nullptr, provider, Fixture.LastFrom, Fixture.LastTo);
    TfmARAndClosed closed(nullptr, provider, Fixture.LastFrom, Fixture.LastTo);
    TfmARInvoiceTypeAll byType(nullptr, Fixture.LastFrom, Fixture.LastTo, "0");
    TfmProfessionalFees fees(nullptr, provider, Fixture.LastTo);
    TfmPhysicianIncomeReport income(nullptr, Fixture.ThisFrom, Fixture.ThisTo, 0, "All", provider, "BP9001");
    TfmOpenPatientBalances balances(nullptr, provider, Fixture.ThisFrom);
    const QStringList open = names(ar.cdsAR), all = names(closed.cdsAR), typed = names(byType.cdsAR), feesOwed = names(fees.cdsFees),
                      unpaid = names(income.cdsUnpaid), balanced = names(balances.cdsOpenBalances);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.No);
        const QString name = QString("P%1, Case").arg(c.No);
        const bool owed = c.Open > 90 || c.Open < -90;
        EXPECT_EQ(open.contains(name), owed) << "AR Report";
        EXPECT_EQ(typed.contains(name), owed) << "AR Invoice Type All";
        EXPECT_EQ(feesOwed.contains(name), owed) << "Professional Fees";
        EXPECT_TRUE(all.contains(name)) << "AR & Closed Invoices: open or closed in the period";
        EXPECT_EQ(unpaid.contains(name), c.Open != 0) << "Physician Invoices And Receipts";
        EXPECT_EQ(balanced.contains(name), c.Open != 0) << "Open Patient Balances";
    }
}

// On the plain demo installation this month's AR workbook totals what the ledger owes at the month's end, the
// figure the billing reports' accounts-receivable report gives for the same date.
TEST_F(WorkbooksDemoMonthEndTest, ThisMonthsARWorkbookTotalsTheLedgersReceivables)
{
    const QDate today = QDate::currentDate(), first(today.year(), today.month(), 1);
    const TDateTime from = FromQDate(first), to = FromQDate(first.addMonths(1).addDays(-1));
    const auto notZero = [](Currency b) { return b > Currency::FromRaw(90) || b < Currency::FromRaw(-90); };
    TfmAccountsReceivable ar(nullptr, 1, from, to);
    const TSheetCell *total = ar.Book().Cell(0, ar.cdsAR.RecordCount() + 1, 8);
    ASSERT_TRUE(total && total->Kind == ckNumber);
    EXPECT_EQ(Currency::FromDouble(total->Number), TLedger(Conn()).Receivables(1, to + 1, notZero));
}
