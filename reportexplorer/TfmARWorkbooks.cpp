#include "TfmARWorkbooks.h"

#include "Dialect.h"
#include "KestaviewRoutines.h"
#include "LedgerSql.h"
#include "TdmKestaview.h"
#include "WorkbookRoutines.h"

using namespace workbooks;

namespace {

// The sum of the amounts of the header rows posted to the invoice dated before the as-of instant, of one
// transaction type (all when ATypes is empty), from the period start on when AInPeriod; exact, as money.
QString InvoiceSum(const QString &ATypes, bool AInPeriod = false)
{
    QString cond = ATypes.isEmpty() ? QString() : "LB.TRANSACTIONTYPE = " + ATypes;
    if (AInPeriod) cond += QString(cond.isEmpty() ? "" : " AND ") + "LB.TRANSACTIONDATE >= :PSTART";
    return ledgersql::Money(ledgersql::BalanceRaw("INVOICE", ":ASOF", cond));
}

// A receipt or prepayment not applied to an invoice at the as-of instant: a credit of its patient, listed with its
// own amount.
QString UnappliedAtAsOf() { return ledgersql::UnappliedCredit("INVOICE", ":ASOF"); }

// One select of the receivables: AWithClosed adds the invoice number, the patient id and the period's sums;
// AClosed selects the invoices closed by activity in the period instead of the open ones.
QString ARSelect(const TDialect &d, bool AWithClosed, bool AClosed)
{
    QStringList c;
    if (AWithClosed) c << d.TextToInt("INVOICE.INVOICENO") + " AS InvoiceNo";
    c << "INVOICE.TRANSACTIONDATE AS InvoiceDate" << "ADMISSION.ADMITDATE AS SurgeryDate"
      << ledgersql::Amount("INVOICE") + " AS InvoiceTotal" << InvoiceSum("1") + " AS TotalCredits" << InvoiceSum("2") + " AS TotalReceipts"
      << InvoiceSum("5") + " AS TotalWriteOffs" << InvoiceSum("4") + " AS TotalAdjustments" << InvoiceSum("3") + " AS TotalPayments"
      << QString("CASE WHEN %1 THEN %2 ELSE %3 END AS Outstanding").arg(UnappliedAtAsOf(), ledgersql::Amount("INVOICE"), InvoiceSum(""));
    if (AWithClosed) c << "PATIENT.PATIENTID AS PatientID";
    c << d.Concat({"PATIENT.LNAME", "', '", "PATIENT.FNAME"}) + " AS PatientName" << ledgersql::PayerOrPatient("INSURANCE.DESCRIPT") + " AS Payer"
      << "INSURANCE.BILLINGCITY AS City" << "INSURANCE.BILLINGSTATE AS State"
      << "COALESCE(INVOICETYPE.DESCRIPT, '') AS InvoiceType" << "COALESCE(PHYSICIANGROUP.DESCRIPT, 'Unknown') AS PhysicianGroup"
      << "CASE WHEN ADMISSION.ADMISSIONPK IS NULL THEN '' ELSE " +
             d.Concat({"COALESCE(PROVIDER.LASTORGNAME, '')", "', '", "COALESCE(PROVIDER.FNAME, '')"}) + " END AS Provider"
      << "CASE WHEN ADMISSION.ADMISSIONPK IS NULL THEN '' ELSE COALESCE(PROVIDER.PA, '') END AS PA"
      << "CASE WHEN LOCATION.FACILITYCODE = '21' AND ADMISSION.ADMITTYPE = 0 THEN 'Surgery' "
         "WHEN LOCATION.FACILITYCODE = '11' AND ADMISSION.ADMITTYPE = 0 THEN 'Office Visit' "
         "WHEN LOCATION.FACILITYCODE = '21' AND ADMISSION.ADMITTYPE = 1 THEN 'FacilityCharges' ELSE '' END AS ServiceType";
    // Month boundaries between the invoice date and the as-of instant, as the database counts them.
    const QString months = QString("((:ASOFY - %1) * 12 + :ASOFM - %2)").arg(d.Year("INVOICE.TRANSACTIONDATE"), d.Month("INVOICE.TRANSACTIONDATE"));
    QString age = "CASE " + months;
    for (int m = 1; m <= 12; ++m)
        age += QString(" WHEN %1 THEN '%2 %3'").arg(m).arg(m - 1, 2, 10, QChar('0')).arg(m == 2 ? "Month" : "Months");
    c << age + " ELSE '12 Months' END AS Age";
    if (AWithClosed)
        for (const auto &[name, type] : {std::pair{"CreditsThisPeriod", "1"}, {"ReceiptsThisPeriod", "2"}, {"WriteOffsThisPeriod", "5"},
                                         {"AdjustmentsThisPeriod", "4"}, {"PaymentsThisPeriod", "3"}})
            c << InvoiceSum(type, true) + " AS " + name;

    // A self-pay invoice has no payer: it is listed under "Patient".
    QString sql = "SELECT " + c.join(", ") +
                  " FROM TX INVOICE JOIN PATIENT ON PATIENT.PATIENTPK = INVOICE.PATIENTPK "
                  "LEFT JOIN INSURANCE ON INSURANCE.INSURANCEPK = INVOICE.INSURANCEPK "
                  "LEFT JOIN ADMISSION ON ADMISSION.ADMISSIONPK = INVOICE.ADMISSIONPK "
                  "LEFT JOIN PROVIDER ON PROVIDER.PROVIDERPK = ADMISSION.PROVIDERPK "
                  "LEFT JOIN LOCATION ON LOCATION.LOCATIONPK = ADMISSION.LOCATIONPK "
                  "LEFT JOIN INVOICETYPE ON INVOICETYPE.INVOICETYPEPK = INVOICE.INVOICETYPEPK "
                  "LEFT JOIN PHYSICIANGROUP ON PHYSICIANGROUP.PHYSICIANGROUPPK = INVOICE.PHYSICIANGROUPPK "
                  "WHERE INVOICE.LINETYPE = 0 AND INVOICE.BILLINGPROVIDERPK = :BP AND INVOICE.TRANSACTIONDATE < :ASOF AND ";
    const QString balance = ledgersql::BalanceRaw("INVOICE", ":ASOF"), cent = ledgersql::RawLiteral(Currency::FromRaw(90));
    if (!AClosed)
        sql += QString("((INVOICE.TRANSACTIONTYPE = 0 AND ABS(%1) > %2) OR %3)").arg(balance, cent, UnappliedAtAsOf());
    else
        sql += QString("INVOICE.TRANSACTIONTYPE = 0 AND ABS(%1) <= %2 AND EXISTS (SELECT 1 FROM TX A "
                       "WHERE A.INVOICENO = INVOICE.INVOICENO AND A.LINETYPE = 0 AND A.TRANSACTIONTYPE <> 0 "
                       "AND A.TRANSACTIONDATE >= :PSTART AND A.TRANSACTIONDATE < :ASOF)")
                   .arg(balance, cent);
    return sql;
}

TParamValues ARParams(int ABillingProviderPK, TDateTime APeriodStart, TDateTime APeriodEnd, bool AWithStart)
{
    const TDateTime asOf = NextDay(APeriodEnd);
    TParamValues p{{"BP", ABillingProviderPK}, {"ASOF", DateTimeValue(asOf)}, {"ASOFY", YearOf(asOf)}, {"ASOFM", MonthOf(asOf)}};
    if (AWithStart) p.push_back({"PSTART", DateTimeValue(DateOf(APeriodStart))});
    return p;
}

} // namespace

TfmAccountsReceivable::TfmAccountsReceivable(QWidget *AOwner, int ABillingProviderPK, TDateTime APeriodStart, TDateTime APeriodEnd)
    : TfmBaseWorkbook(AOwner), FBillingProviderPK(ABillingProviderPK), FPeriodStart(APeriodStart), FPeriodEnd(APeriodEnd)
{
    setWindowTitle("Accounts Receivable Workbook");
    const TDialect d(*kestaview::dmMain->dbADO());
    const QString sql = ARSelect(d, false, false) +
                        " ORDER BY " + ledgersql::PayerOrPatient("INSURANCE.DESCRIPT") + ", INSURANCE.BILLINGSTATE, PATIENT.LNAME, PATIENT.FNAME";
    OpenQuery(cdsAR, sql, ARParams(FBillingProviderPK, FPeriodStart, FPeriodEnd, false), true);
    FillARSheets(*this, cdsAR, 7, 8);
}

void TfmAccountsReceivable::btnSaveClick() { GuardedWorkbookSave(*this, false, "AR Report workbook"); }

TfmARAndClosed::TfmARAndClosed(QWidget *AOwner, int ABillingProviderPK, TDateTime APeriodStart, TDateTime APeriodEnd)
    : TfmBaseWorkbook(AOwner), FBillingProviderPK(ABillingProviderPK), FPeriodStart(APeriodStart), FPeriodEnd(APeriodEnd)
{
    setWindowTitle("AR & Closed Invoices");
    const TDialect d(*kestaview::dmMain->dbADO());
    const QString sql = ARSelect(d, true, false) + " UNION ALL " + ARSelect(d, true, true) + " ORDER BY Payer, PatientName, InvoiceNo";
    OpenQuery(cdsAR, sql, ARParams(FBillingProviderPK, FPeriodStart, FPeriodEnd, true), true);
    FillARSheets(*this, cdsAR, 8, 9);
}

void TfmARAndClosed::btnSaveClick() { GuardedWorkbookSave(*this, false, "AR & Closed Invoices workbook"); }
