#include "TfmInvoiceTypeWorkbooks.h"

#include "Dialect.h"
#include "KestaviewRoutines.h"
#include "LedgerSql.h"
#include "TdmKestaview.h"
#include "WorkbookRoutines.h"

using namespace workbooks;

namespace {

TDialect MainDialect() { return TDialect(*kestaview::dmMain->dbADO()); }
QString PatientName(const TDialect &d) { return d.Concat({"PATIENT.LNAME", "', '", "PATIENT.FNAME"}); }
QString Physician(const TDialect &d)
{
    return d.Concat({"COALESCE(PROVIDER.FNAME, '')", "' '", "COALESCE(PROVIDER.LASTORGNAME, '')"});
}

} // namespace

// ---- AR audit

TfmARAuditSpreadSheet::TfmARAuditSpreadSheet(QWidget *AOwner, int ABillingProviderPK, TDateTime APeriodEnd, TDateTime AStartDate,
                                             TDateTime AEndDate)
    : TfmBaseWorkbook(AOwner), FBillingProviderPK(ABillingProviderPK), FPeriodEnd(APeriodEnd), FStartDate(AStartDate), FEndDate(AEndDate)
{
    setWindowTitle("AR Audit Workbook");
    const TDialect d = MainDialect();
    const QString types[] = {"Invoice", "Credit", "Receipt", "Payment", "Adjustment", "Writeoff", "Ins. Adjustment DR", "Ins. Adjustment CR"};
    QString txType = "CASE OTHER.TRANSACTIONTYPE";
    for (int i = 0; i < 8; ++i) txType += QString(" WHEN %1 THEN '%2'").arg(i).arg(types[i]);
    txType += " ELSE '' END";
    const QString sql =
        "SELECT " + d.DateText101("TX.TRANSACTIONDATE") + " AS InvoiceDate, " + d.Year("TX.TRANSACTIONDATE") + " AS InvoiceYear, " +
        d.DateOf("ADMISSION.ADMITDATE") + " AS DateOfService, PATIENT.PATIENTID AS PatientID, " +
        d.TextToInt("TX.INVOICENO") + " AS InvoiceNo, " + PatientName(d) + " AS PatientName, INSURANCE.DESCRIPT AS Payer, "
        "INSURANCE.BILLINGCITY AS City, INSURANCE.BILLINGSTATE AS State, COALESCE(INVOICETYPE.DESCRIPT, 'None') AS InvoiceType, " +
        txType + " AS TxType, " + Amount("OTHER") + " AS TransactionTotal, "
        "CASE WHEN OTHER.TRANSACTIONTYPE = 0 THEN " + ledgersql::Money(ledgersql::BalanceRaw("TX", ":PERIODEND")) + " END AS Outstanding "
        "FROM TX JOIN TX OTHER ON OTHER.INVOICENO = TX.INVOICENO AND OTHER.LINETYPE = 0 AND OTHER.TRANSACTIONDATE < :PERIODEND "
        "JOIN PATIENT ON PATIENT.PATIENTPK = TX.PATIENTPK "
        "LEFT JOIN INSURANCE ON INSURANCE.INSURANCEPK = TX.INSURANCEPK "
        "LEFT JOIN ADMISSION ON ADMISSION.ADMISSIONPK = TX.ADMISSIONPK "
        "LEFT JOIN INVOICETYPE ON INVOICETYPE.INVOICETYPEPK = TX.INVOICETYPEPK "
        "WHERE TX.TRANSACTIONTYPE = 0 AND TX.LINETYPE = 0 AND TX.BILLINGPROVIDERPK = :BP "
        "AND TX.TRANSACTIONDATE < :ENDDATE" + QString(FStartDate > 0 ? " AND TX.TRANSACTIONDATE >= :STARTDATE" : "") +
        " ORDER BY InvoiceType, INSURANCE.DESCRIPT, PATIENT.LNAME, PATIENT.FNAME, InvoiceNo, OTHER.TRANSACTIONTYPE";
    TParamValues params{{"BP", FBillingProviderPK}, {"PERIODEND", DateTimeValue(NextDay(FPeriodEnd))}, {"ENDDATE", DateTimeValue(NextDay(FEndDate))}};
    if (FStartDate > 0) params.push_back({"STARTDATE", DateTimeValue(DateOf(FStartDate))});   // else no lower bound
    OpenQuery(cdsAudit, sql, params, true);
    SetSheetCaption(0, "All Transactions");
    FillRows(*this, 0, 0, cdsAudit);
}

void TfmARAuditSpreadSheet::btnSaveClick() { GuardedWorkbookSave(*this, false, "AR By Invoice Type workbook"); }

// ---- receipts by invoice type

TfmRcptByInvType::TfmRcptByInvType(QWidget *AOwner, const QString &AInvoiceTypes, TDateTime AStartDate, TDateTime AEndDate)
    : TfmBaseWorkbook(AOwner), FInvoiceTypes(AInvoiceTypes), FStartDate(AStartDate), FEndDate(AEndDate)
{
    setWindowTitle("Receipts By Invoice Type");
    const TDialect d = MainDialect();
    TParamValues params{{"STARTDATE", DateTimeValue(DateOf(FStartDate))}, {"ENDDATE", DateTimeValue(NextDay(FEndDate))}};
    const QString types = InvoiceTypeCondition("INVOICETYPE.INVOICETYPEPK", FInvoiceTypes, params);
    const QString inner =
        "SELECT " + PatientName(d) + " AS PatName, " + d.TextToInt("INV.INVOICENO") + " AS InvoiceNo, " + Amount("INV") + " AS InvoiceAmount, "
        "RCPT.RECEIPTNO AS ReceiptNo, RCPT.TOTAL AS ReceiptTotal, BILLINGPROVIDER.BILLINGPROVIDERID AS BillingProv, "
        "RCPT.TRANSACTIONDATE AS ReceiptDate, COALESCE(INVOICETYPE.DESCRIPT, 'None') AS InvType, "
        "CASE WHEN COALESCE(INV.ADMISSIONPK, 0) = 0 THEN NULL ELSE ADMISSION.ADMITDATE END AS AdmitDate, INSURANCE.DESCRIPT AS InsCo, "
        "CASE WHEN ADMISSION.ADMISSIONPK IS NULL THEN NULL ELSE " +
        d.Concat({"COALESCE(PROVIDER.LASTORGNAME, '')", "', '", "COALESCE(PROVIDER.FNAME, '')"}) + " END AS ProvName, "
        "RCPT.INVOICENO AS RcptInvoiceNo "
        "FROM TX RCPT JOIN TX INV ON INV.TRANSACTIONNO = RCPT.INVOICENO AND INV.LINETYPE = 0 AND INV.TRANSACTIONTYPE = 0 "
        "JOIN PATIENT ON PATIENT.PATIENTPK = INV.PATIENTPK "
        // an invoice without a type counts when all types are asked for
        "LEFT JOIN INVOICETYPE ON INVOICETYPE.INVOICETYPEPK = INV.INVOICETYPEPK "
        "JOIN BILLINGPROVIDER ON BILLINGPROVIDER.BILLINGPROVIDERPK = RCPT.BILLINGPROVIDERPK "
        "LEFT JOIN INSURANCE ON INSURANCE.INSURANCEPK = INV.INSURANCEPK "
        "LEFT JOIN ADMISSION ON ADMISSION.ADMISSIONPK = INV.ADMISSIONPK "
        "LEFT JOIN PROVIDER ON PROVIDER.PROVIDERPK = ADMISSION.PROVIDERPK "
        "WHERE RCPT.TRANSACTIONTYPE = 2 AND RCPT.TRANSACTIONDATE >= :STARTDATE AND RCPT.TRANSACTIONDATE < :ENDDATE" + types;
    const auto first = [](const QString &AColumn, const QString &AAs) {
        return QString("CASE WHEN R.ReceiptNo = M.MinReceiptNo THEN R.%1 END AS %2").arg(AColumn, AAs);
    };
    const QString sql = "WITH R AS (" + inner + "), M AS (SELECT RcptInvoiceNo, MIN(ReceiptNo) AS MinReceiptNo FROM R GROUP BY RcptInvoiceNo) "
                        "SELECT R.InvType, " + first("PatName", "PatientName") + ", " + first("ProvName", "ProviderName") + ", " +
                        first("InsCo", "Payer") + ", " + first("AdmitDate", "DateofService") + ", " + first("InvoiceNo", "InvNo") + ", " +
                        first("InvoiceAmount", "Invoiced") + ", " + first("BillingProv", "BillProv") +
                        ", R.BillingProv, R.ReceiptNo, R.ReceiptTotal, R.ReceiptDate "
                        "FROM R JOIN M ON M.RcptInvoiceNo = R.RcptInvoiceNo ORDER BY R.InvType, R.BillingProv, R.InvoiceNo, R.ReceiptDate";
    OpenQuery(cdsReceipts, sql, params, true);
    SetSheetCaption(0, "All Transactions");
    FillRows(*this, 0, 0, cdsReceipts);
}

void TfmRcptByInvType::btnSaveClick() { GuardedWorkbookSave(*this, false, "Receipts By Invoice Type workbook"); }

// ---- invoice activity, all billing providers

TfmInvoiceActivityAllBillingProviders::TfmInvoiceActivityAllBillingProviders(QWidget *AOwner, TDateTime AFromDate, TDateTime AToDate,
                                                                             const QString &AInvoiceTypes)
    : TfmBaseWorkbook(AOwner), FFromDate(AFromDate), FToDate(AToDate), FInvoiceTypes(AInvoiceTypes)
{
    setWindowTitle("Invoice Activity All Billing Providers");
    const TDialect d = MainDialect();
    TParamValues params{{"FROMDATE", DateTimeValue(DateOf(FFromDate))}, {"ENDDATE", DateTimeValue(NextDay(FToDate))}};
    const QString types = InvoiceTypeCondition("TX.INVOICETYPEPK", FInvoiceTypes, params);
    const auto sum = [](const QString &ACond) {
        return "(SELECT COALESCE(SUM(COALESCE(S.TOTAL, 0.00)), 0.00) FROM TX S WHERE S.INVOICENO = TX.INVOICENO AND S.LINETYPE = 0 "
               "AND S.TRANSACTIONDATE < :ENDDATE AND " + ACond + ")";
    };
    const QString sql =
        "SELECT BILLINGPROVIDER.BILLINGPROVIDERID AS BillProv, PATIENT.PATIENTID AS PatientID, " + PatientName(d) + " AS PatientName, "
        "ADMISSION.ADMITDATE AS DateofSurgery, INSURANCE.DESCRIPT AS Payer, PROVIDER.FNAME AS ProviderFirst, "
        "PROVIDER.LASTORGNAME AS ProviderLast, " + Physician(d) + " AS Physician, COALESCE(INVOICETYPE.DESCRIPT, 'None') AS InvoiceType, "
        "PHYSICIANGROUP.DESCRIPT AS PhysicianGroup, TX.TRANSACTIONDATE AS InvoiceDate, " + d.TextToInt("TX.INVOICENO") + " AS InvoiceNo, " +
        Amount("TX") + " AS InvoiceAmount, " + sum("S.TRANSACTIONTYPE = 1") + " AS Credits, " + sum("S.TRANSACTIONTYPE = 3") +
        " AS Payments, " + sum("S.TRANSACTIONTYPE = 4") + " AS Adjustments, " + sum("S.TRANSACTIONTYPE = 2 AND S.RECEIPTTYPE = 'I'") +
        " AS InsurancePaid, " + sum("S.TRANSACTIONTYPE = 2 AND S.RECEIPTTYPE = 'P'") + " AS PatientPaid, " +
        sum("S.TRANSACTIONTYPE = 2 AND S.RECEIPTTYPE = 'C'") + " AS CollectionsPaid, " + sum("S.TRANSACTIONTYPE = 2 AND S.RECEIPTTYPE = 'A'") +
        " AS AttorneyPaid, " + sum("S.TRANSACTIONTYPE = 2 AND S.RECEIPTTYPE = 'D'") + " AS DisabilityPaid, " +
        sum("S.TRANSACTIONTYPE = 2 AND (S.RECEIPTTYPE IS NULL OR S.RECEIPTTYPE NOT IN ('I', 'P', 'C', 'A', 'D'))") + " AS OtherPaid, " +
        sum("S.TRANSACTIONTYPE = 2") + " AS TotalReceipted, " + sum("S.TRANSACTIONTYPE = 5") + " AS WriteOffs, " +
        sum("S.TRANSACTIONTYPE IN (6, 7)") + " AS InsuranceAdjustments, " + sum("S.TRANSACTIONTYPE NOT IN (0, 2, 5)") +
        " AS TotalAdjustments, (SELECT COALESCE(SUM(" + Amount("S") + "), 0.00) FROM TX S WHERE S.INVOICENO = TX.INVOICENO "
        "AND S.LINETYPE = 0 AND S.TRANSACTIONDATE < :ENDDATE) AS Outstanding "
        "FROM TX JOIN PATIENT ON PATIENT.PATIENTPK = TX.PATIENTPK "
        "JOIN BILLINGPROVIDER ON BILLINGPROVIDER.BILLINGPROVIDERPK = TX.BILLINGPROVIDERPK "
        "LEFT JOIN INSURANCE ON INSURANCE.INSURANCEPK = TX.INSURANCEPK "
        "LEFT JOIN ADMISSION ON ADMISSION.ADMISSIONPK = TX.ADMISSIONPK "
        "LEFT JOIN PROVIDER ON PROVIDER.PROVIDERPK = ADMISSION.PROVIDERPK "
        "LEFT JOIN INVOICETYPE ON INVOICETYPE.INVOICETYPEPK = TX.INVOICETYPEPK "
        "LEFT JOIN PHYSICIANGROUP ON PHYSICIANGROUP.PHYSICIANGROUPPK = TX.PHYSICIANGROUPPK "
        "WHERE TX.TRANSACTIONTYPE = 0 AND TX.LINETYPE = 0 AND TX.TRANSACTIONDATE >= :FROMDATE AND TX.TRANSACTIONDATE < :ENDDATE" + types +
        " ORDER BY BillProv, InvoiceType, ProviderLast, ProviderFirst, DateofSurgery DESC";
    OpenQuery(cdsActivity, sql, params, true);
    FillSheetPerBillingProvider(*this, cdsActivity);
}

void TfmInvoiceActivityAllBillingProviders::btnSaveClick() { GuardedWorkbookSave(*this, false, "Invoice Activity workbook"); }

// ---- AR by invoice type, all billing providers

TfmARInvoiceTypeAll::TfmARInvoiceTypeAll(QWidget *AOwner, TDateTime AFromDate, TDateTime AToDate, const QString &AInvoiceTypes)
    : TfmBaseWorkbook(AOwner), FFromDate(AFromDate), FToDate(AToDate), FInvoiceTypes(AInvoiceTypes)
{
    setWindowTitle("AR Invoice Type All");
    const TDialect d = MainDialect();
    TParamValues params{{"FROMDATE", DateTimeValue(DateOf(FFromDate))}, {"ENDDATE", DateTimeValue(NextDay(FToDate))}};
    const QString types = InvoiceTypeCondition("INVOICE.INVOICETYPEPK", FInvoiceTypes, params);
    const QString notInvoiced = ledgersql::UnappliedCredit("INVOICE", ":ENDDATE");
    const QString balance = ledgersql::Money(ledgersql::BalanceRaw("INVOICE", ":ENDDATE"));
    const QString sql =
        "SELECT BILLINGPROVIDER.BILLINGPROVIDERID AS BillProv, INVOICE.TRANSACTIONDATE AS InvoiceDate, ADMISSION.ADMITDATE AS SurgeryDate, " +
        Amount("INVOICE") + " AS InvoiceTotal, CASE WHEN " + notInvoiced + " THEN " + Amount("INVOICE") + " ELSE " + balance +
        " END AS Outstanding, PATIENT.PATIENTID AS PatientID, PROVIDER.FNAME AS ProviderFirst, PROVIDER.LASTORGNAME AS ProviderLast, " +
        Physician(d) + " AS Physician, " + d.TextToInt("INVOICE.INVOICENO") + " AS InvoiceNo, " + PatientName(d) + " AS PatientName, "
        + ledgersql::PayerOrPatient("INSURANCE.DESCRIPT") + " AS Payer, COALESCE(INVOICETYPE.DESCRIPT, 'None') AS InvoiceType, INSURANCE.BILLINGCITY AS City, "
        "INSURANCE.BILLINGSTATE AS State "
        "FROM TX INVOICE JOIN PATIENT ON PATIENT.PATIENTPK = INVOICE.PATIENTPK "
        "JOIN BILLINGPROVIDER ON BILLINGPROVIDER.BILLINGPROVIDERPK = INVOICE.BILLINGPROVIDERPK "
        "LEFT JOIN INSURANCE ON INSURANCE.INSURANCEPK = INVOICE.INSURANCEPK "
        "LEFT JOIN ADMISSION ON ADMISSION.ADMISSIONPK = INVOICE.ADMISSIONPK "
        "LEFT JOIN PROVIDER ON PROVIDER.PROVIDERPK = ADMISSION.PROVIDERPK "
        "LEFT JOIN INVOICETYPE ON INVOICETYPE.INVOICETYPEPK = INVOICE.INVOICETYPEPK "
        "WHERE INVOICE.LINETYPE = 0 AND INVOICE.TRANSACTIONTYPE = 0 AND INVOICE.TRANSACTIONDATE >= :FROMDATE "
        "AND INVOICE.TRANSACTIONDATE < :ENDDATE" + types + " AND (ABS(" + ledgersql::BalanceRaw("INVOICE", ":ENDDATE") + ") > " + ledgersql::RawLiteral(Currency::FromRaw(90)) + " OR " +
        notInvoiced + ") "
        "ORDER BY BillProv, InvoiceType, ProviderLast, ProviderFirst";
    OpenQuery(cdsAR, sql, params, true);
    FillSheetPerBillingProvider(*this, cdsAR);
}

void TfmARInvoiceTypeAll::btnSaveClick() { GuardedWorkbookSave(*this, false, "AR By Invoice Type All Billing Providers workbook"); }
