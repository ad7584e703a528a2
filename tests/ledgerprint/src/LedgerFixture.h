#pragma once
// The one ledger every money test runs over: the demo installation's rows plus the shapes a clinic's books have
// (an invoice without a visit and without a payer, a visit without a principal procedure or physician, invoices on
// the first and last day of a month, a credit, an adjustment, a write-off, a receipt after the period end, a
// receipt never applied, a prepayment applied in the next month, a voided and a current claim on one invoice, a
// second billing provider, amounts with odd cents). TLedger then answers what each report should show, from the
// rows of a plain query and the money type, never from the reports' own SQL.

#include "ClientDataSet.h"
#include "Currency.h"
#include "Demo.h"
#include "ReportProcedures.h"
#include "SQLConnection.h"
#include "TDateTime.h"
#include "Values.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

// Money in a failed expectation reads as money.
inline void PrintTo(const Currency &AValue, std::ostream *AOut)
{
    const qint64 r = AValue.Raw(), a = r < 0 ? -r : r;
    *AOut << (r < 0 ? "-" : "") << a / 10000 << "." << QString::number(a % 10000).rightJustified(4, '0').toStdString();
}

struct TLedgerFixture
{
    int Provider = 1, Provider2 = 0;
    // Last month and this month, the two periods of the fixture: first day and last day of each.
    TDateTime LastFrom = 0, LastTo = 0, ThisFrom = 0, ThisTo = 0;

    // The demo's rows and the fixture's own on AConn.
    static TLedgerFixture Load(TSQLConnection &AConn)
    {
        LoadDemoData(AConn);
        return Add(AConn);
    }
    // The fixture's own rows on a database that holds the demo's.
    static TLedgerFixture Add(TSQLConnection &AConn)
    {
        TLedgerFixture f;
        const QDate today = QDate::currentDate(), m0(today.year(), today.month(), 1), m1 = m0.addMonths(-1);
        f.LastFrom = FromQDate(m1);
        f.LastTo = FromQDate(m0.addDays(-1));
        f.ThisFrom = FromQDate(m0);
        f.ThisTo = FromQDate(m0.addMonths(1).addDays(-1));
        auto day = [](const QDate &d, int n = 0) { return DateTimeValue(FromQDate(d.addDays(n))); };
        auto insert = [&](const QString &ATable, const TParamValues &AValues) {
            QStringList columns, params;
            for (const auto &[name, value] : AValues) {
                columns << name;
                params << ":" + name;
            }
            AConn.ExecSQL(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(ATable, columns.join(", "), params.join(", ")), AValues);
        };
        f.Provider2 = 9001;
        insert("BILLINGPROVIDER", {{"BILLINGPROVIDERPK", 9001}, {"BILLINGPROVIDERID", "BP9001"}, {"LASTORGNAME", "Hilltop Clinic"}});
        insert("PATIENT", {{"PATIENTPK", 9002}, {"PATIENTID", "P9002"}, {"LNAME", "Noproc"}, {"FNAME", "Cy"}});
        insert("PATIENT", {{"PATIENTPK", 9003}, {"PATIENTID", "P9003"}, {"LNAME", "Selfpay"}, {"FNAME", "Zed"}});
        // A visit without principal procedure, physician or coverage.
        insert("ADMISSION", {{"ADMISSIONPK", 9001}, {"PATIENTPK", 9002}, {"ADMITDATE", day(m1, 9)}, {"ADMITTYPE", 1}});
        auto tx = [&](int APK, int AType, int APatient, QVariant AAdmission, int AProvider, const QString &AInvoiceNo, TValue ADate,
                      Currency ATotal, TParamValues AMore = {}) {
            TParamValues v{{"TRANSACTIONPK", APK},     {"TRANSACTIONNO", QString("F%1").arg(APK)}, {"LINETYPE", 0},
                           {"TRANSACTIONTYPE", AType}, {"PATIENTPK", APatient},                     {"BILLINGPROVIDERPK", AProvider},
                           {"TRANSACTIONDATE", ADate}, {"TOTAL", ATotal}};
            if (AAdmission.isValid()) v.push_back({"ADMISSIONPK", AAdmission.toInt()});
            if (!AInvoiceNo.isEmpty()) v.push_back({"INVOICENO", AInvoiceNo});
            for (auto &m : AMore) v.push_back(m);
            insert("TX", v);
        };
        const Currency noTax;
        // Self-pay, no visit, on the first day of last month; part paid on the first day after it.
        tx(9001, 0, 9003, {}, 1, "F9001", day(m1), Currency(250));
        tx(9002, 2, 9003, {}, 1, "F9001", day(m0, 1), Currency(-100), {{"RECEIPTTYPE", "P"}});
        // The visit without procedure, on the last day of last month in the afternoon, odd cents.
        tx(9003, 0, 9002, 9001, 1, "F9003", DateTimeValue(FromQDate(m0.addDays(-1)) + 14.5 / 24), Currency::FromRaw(3333300),
           {{"TAX", Currency::FromRaw(166700)}, {"DISCOUNTAMOUNT", Currency::FromRaw(-33333)}});
        tx(9004, 2, 9002, 9001, 1, "F9003", day(m0, -1), Currency::FromRaw(-1001111), {{"RECEIPTTYPE", "P"}});
        tx(9005, 1, 9002, 9001, 1, "F9003", day(m1, 20), Currency(-10));
        tx(9006, 5, 9002, 9001, 1, "F9003", day(m0), Currency::FromRaw(-5556));
        tx(9007, 4, 9002, 9001, 1, "F9003", day(m1, 21), Currency::FromRaw(123400));
        // A receipt of a visit never applied to an invoice.
        tx(9008, 2, 1, 502, 1, QString(), day(m1, 11), Currency(-40), {{"RECEIPTTYPE", "P"}});
        // A prepayment taken last month and applied this month to a new invoice.
        tx(9009, 2, 9003, {}, 1, "F9010", day(m1, 4), Currency(-75),
           {{"PREPAY", "T"}, {"INVOICED", day(m0, 2)}, {"RECEIPTNO", "F9009"}, {"RECEIPTTYPE", "P"}});
        tx(9010, 0, 9003, {}, 1, "F9010", day(m0, 2), Currency(300), {{"PREPAID", "F9009"}});
        // A payer's remittance posted to the demo's Lakeside invoice without a visit of its own.
        tx(9014, 2, 4, {}, 1, "00000000000000000372", day(m1, 25), Currency::FromRaw(-1234567), {{"RECEIPTTYPE", "I"}});
        // A voided claim beside the current one on the demo's Lakeside invoice.
        insert("PCLAIM", {{"PCLAIMPK", 9001}, {"TRANSACTIONPK", 372}, {"INSURANCEPLANPK", 3}, {"CLAIMID", 9001}, {"CLAIMAMOUNT", Currency(850)},
                          {"REMITTED", noTax}, {"WRITEOFF", noTax}, {"VOIDED", "T"}});
        // The second provider: one invoice settled in full, one on the last day of this month without a visit.
        tx(9011, 0, 1, 1, 9001, "F9011", day(m1, 14), Currency(500));
        tx(9012, 2, 1, 1, 9001, "F9011", day(m1, 19), Currency(-500), {{"RECEIPTTYPE", "I"}});
        tx(9013, 0, 4, {}, 9001, "F9013", day(m0.addMonths(1), -1), Currency(120), {{"INSURANCEPK", 3}});
        // It is claimed all the same.
        insert("PCLAIM", {{"PCLAIMPK", 9002}, {"TRANSACTIONPK", 9013}, {"INSURANCEPLANPK", 3}, {"CLAIMID", 9002}, {"CLAIMAMOUNT", Currency(120)},
                          {"REMITTED", noTax}, {"WRITEOFF", noTax}, {"VOIDED", "F"}, {"CLAIMDATE", day(m0)}, {"SUBMITDATE", day(m0)}});
        return f;
    }
};

// The ledger's header rows, read by a plain query, and what each kind of report should total.
class TLedger
{
public:
    struct TRow
    {
        int Type = 0, Provider = 0;
        bool Visit = false, Covered = false, Prepay = false;   // Covered: its visit has a coverage
        bool Payer = false;                                     // billed to a payer (not self-pay)
        QString InvoiceNo;
        TDateTime Date = 0, Invoiced = -1;
        Currency Amount;
    };

    explicit TLedger(TSQLConnection &AConn)
    {
        TClientDataSet q(&AConn);
        q.SetCommandText("SELECT TX.TRANSACTIONTYPE, TX.BILLINGPROVIDERPK, TX.ADMISSIONPK, ADMISSION.INSURANCEHISTORYPK, TX.PREPAY, "
                         "TX.INSURANCEPK, TX.INVOICENO, TX.TRANSACTIONDATE, TX.INVOICED, TX.TOTAL, TX.TAX, TX.DISCOUNTAMOUNT FROM TX "
                         "LEFT JOIN ADMISSION ON ADMISSION.ADMISSIONPK = TX.ADMISSIONPK WHERE TX.LINETYPE = 0");
        q.AddField("TRANSACTIONDATE", ftDateTime);
        q.AddField("INVOICED", ftDateTime);
        for (const char *m : {"TOTAL", "TAX", "DISCOUNTAMOUNT"}) q.AddField(m, ftCurrency);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            TRow x;
            x.Type = q.FieldByName("TRANSACTIONTYPE").AsInteger();
            x.Provider = q.FieldByName("BILLINGPROVIDERPK").AsInteger();
            x.Visit = !q.FieldByName("ADMISSIONPK").IsNull();
            x.Covered = !q.FieldByName("INSURANCEHISTORYPK").IsNull();
            x.Payer = !q.FieldByName("INSURANCEPK").IsNull();
            x.Prepay = q.FieldByName("PREPAY").AsString() == "T";
            x.InvoiceNo = q.FieldByName("INVOICENO").AsString();
            x.Date = q.FieldByName("TRANSACTIONDATE").AsDateTime();
            x.Invoiced = q.FieldByName("INVOICED").IsNull() ? -1 : q.FieldByName("INVOICED").AsDateTime();
            for (const char *m : {"TOTAL", "TAX", "DISCOUNTAMOUNT"}) x.Amount += q.FieldByName(m).AsCurrency();
            FRows.push_back(x);
        }
    }

    // A receipt or prepayment that is a credit of its own at ABefore: never applied, or applied only later.
    static bool Unapplied(const TRow &r, TDateTime ABefore)
    {
        return r.Type == 2 && (r.InvoiceNo.isEmpty() || (r.Prepay && r.Invoiced >= 0 && r.Invoiced >= ABefore));
    }
    // What was posted to the invoice before ABefore (everything when negative); ASettled: without the invoice itself.
    Currency Balance(const QString &AInvoiceNo, TDateTime ABefore, bool ASettledOnly = false) const
    {
        Currency sum;
        for (const TRow &r : FRows)
            if (r.InvoiceNo == AInvoiceNo && (ABefore < 0 || (r.Date < ABefore && !Unapplied(r, ABefore))) && !(ASettledOnly && r.Type == 0))
                sum += r.Amount;
        return sum;
    }
    // The open items of the provider at ABefore: each invoice dated before it whose balance AOpen accepts, with that
    // balance, and (ACredits) each credit of its own.
    Currency Receivables(int AProvider, TDateTime ABefore, const std::function<bool(Currency)> &AOpen, bool ACredits = true,
                         const std::function<bool(const TRow &)> &AAlso = {}) const
    {
        Currency sum;
        for (const TRow &r : FRows) {
            if (r.Provider != AProvider || !(r.Date < ABefore) || (AAlso && !AAlso(r))) continue;
            if (r.Type == 0) {
                const Currency b = Balance(r.InvoiceNo, ABefore);
                if (AOpen(b)) sum += b;
            } else if (ACredits && Unapplied(r, ABefore)) {
                sum += r.Amount;
            }
        }
        return sum;
    }
    // The rows of a type dated from AFrom to the end of ATo's day; AByInvoice: a settling row counts for its
    // invoice's provider (its own when it has none).
    Currency Activity(int AProvider, int AType, TDateTime AFrom, TDateTime ATo, bool AByInvoice = false,
                      const std::function<bool(const TRow &)> &AAlso = {}) const
    {
        Currency sum;
        for (const TRow &r : FRows) {
            if (r.Type != AType || r.Date < AFrom || !(r.Date < ATo + 1)) continue;
            if ((AByInvoice ? InvoiceProvider(r) : r.Provider) != AProvider) continue;
            if (AAlso && !AAlso(r)) continue;
            sum += r.Amount;
        }
        return sum;
    }
    int InvoiceProvider(const TRow &r) const
    {
        if (!r.InvoiceNo.isEmpty())
            for (const TRow &i : FRows)
                if (i.Type == 0 && i.InvoiceNo == r.InvoiceNo) return i.Provider;
        return r.Provider;
    }
    const std::vector<TRow> &Rows() const { return FRows; }

private:
    std::vector<TRow> FRows;
};

// The rows a report procedure answers for the arguments.
inline std::unique_ptr<TClientDataSet> OpenReportProcedure(TSQLConnection &AConn, const QString &AName, const std::vector<TValue> &AArgs)
{
    const TReportStatement st = ReportProcedureStatement(AConn, AName, AArgs);
    auto ds = std::make_unique<TClientDataSet>(&AConn);
    ds->SetCommandText(st.SQL);
    for (const auto &[name, value] : st.Params) ds->ParamByName(name).SetValue(value);
    ds->Open();
    return ds;
}
