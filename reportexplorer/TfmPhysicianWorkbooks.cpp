#include "TfmPhysicianWorkbooks.h"

#include "Dialect.h"
#include "KestaviewRoutines.h"
#include "LedgerSql.h"
#include "TdmKestaview.h"
#include "WorkbookRoutines.h"

#include <cmath>

using namespace workbooks;

namespace {

TDialect MainDialect() { return TDialect(*kestaview::dmMain->dbADO()); }
QString Name(const TDialect &d, const QString &ALast, const QString &AFirst)
{
    return d.Concat({"COALESCE(" + ALast + ", '')", "', '", "COALESCE(" + AFirst + ", '')"});
}

// Money kept to the cent.
Currency Cents(Currency AValue) { return Currency::FromDouble(std::round(AValue.ToDouble() * 100.0) / 100.0); }

void TitleRows(TfmBaseWorkbook &AWorkbook, int APage, const QString &ABillingProvider, const QString &AProvider)
{
    AWorkbook.WriteRowText(APage, 0, "Physician Invoices And Receipts Report");
    AWorkbook.WriteRowText(APage, 1, ABillingProvider);
    AWorkbook.WriteRowText(APage, 2, "Physician: " + AProvider);
    AWorkbook.WriteRowText(APage, 3, QString());
}

} // namespace

// ---- physician invoices and receipts

TfmPhysicianIncomeReport::TfmPhysicianIncomeReport(QWidget *AOwner, TDateTime ADateFrom, TDateTime ADateTo, int AProviderPK,
                                                   const QString &AProviderName, int ABillingProviderPK,
                                                   const QString &ABillingProviderName)
    : TfmBaseWorkbook(AOwner), FDateFrom(ADateFrom), FDateTo(ADateTo), FProviderPK(AProviderPK),
      FBillingProviderPK(ABillingProviderPK), FProviderName(AProviderName), FBillingProviderName(ABillingProviderName)
{
    setWindowTitle("Physician Invoices And Receipts Report");
    const TDialect d = MainDialect();
    const QString physician = FProviderPK > 0 ? " AND PROVIDER.PROVIDERPK = :PROVIDERPK" : "";
    TParamValues params{{"BP", FBillingProviderPK}, {"FROMDATE", DateTimeValue(DateOf(FDateFrom))}, {"TODATE", DateTimeValue(NextDay(FDateTo))}};
    if (FProviderPK > 0) params.push_back({"PROVIDERPK", FProviderPK});
    // Paid and outstanding are worked out per row afterwards; the columns hold their place.
    cdsUnpaid.AddField("PatientName", ftString, 102);
    cdsUnpaid.AddField("DateOfSurgery", ftDateTime);
    cdsUnpaid.AddField("InvoiceDate", ftDateTime);
    cdsUnpaid.AddField("InvoiceNo", ftString, 20);
    cdsUnpaid.AddField("Amount", ftCurrency);
    cdsUnpaid.AddField("PaidAmount", ftCurrency);
    cdsUnpaid.AddField("OutstandingAmount", ftCurrency);
    OpenQuery(cdsUnpaid,
              "SELECT " + d.Concat({"PATIENT.LNAME", "', '", "PATIENT.FNAME"}) + " AS PatientName, ADMISSION.ADMITDATE AS DateOfSurgery, "
              "INVCOICES.TRANSACTIONDATE AS InvoiceDate, INVCOICES.INVOICENO AS InvoiceNo, " + Amount("INVCOICES") + " AS Amount, "
              "CAST(NULL AS NUMERIC) AS PaidAmount, CAST(NULL AS NUMERIC) AS OutstandingAmount "
              "FROM TX INVCOICES JOIN PATIENT ON PATIENT.PATIENTPK = INVCOICES.PATIENTPK "
              "LEFT JOIN ADMISSION ON ADMISSION.ADMISSIONPK = INVCOICES.ADMISSIONPK "
              "LEFT JOIN PROVIDER ON PROVIDER.PROVIDERPK = ADMISSION.PROVIDERPK "
              "WHERE INVCOICES.TRANSACTIONTYPE = 0 AND INVCOICES.LINETYPE = 0 AND INVCOICES.BILLINGPROVIDERPK = :BP" + physician +
              " AND " + ledgersql::BalanceRaw("INVCOICES", QString()) + " <> 0 "
              "AND NOT EXISTS (SELECT 1 FROM TX O WHERE O.INVOICENO = INVCOICES.INVOICENO AND O.LINETYPE = 0 "
              "AND O.TRANSACTIONTYPE <> 2 AND O.TRANSACTIONDATE >= :FROMDATE AND O.TRANSACTIONDATE < :TODATE) "
              "ORDER BY INVCOICES.TRANSACTIONDATE",
              params, true);
    // What was paid on each row's invoice, and what it still owes.
    const auto fillPaid = [this](TClientDataSet &ADataSet, const char *AAmount, const char *APaid, const char *AOutstanding) {
        for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next()) {
            const Currency paid = Cents(PaidSum(ADataSet.FieldByName("InvoiceNo").AsString()));
            ADataSet.Edit();
            ADataSet.FieldByName(APaid).SetAsCurrency(paid);
            ADataSet.FieldByName(AOutstanding).SetAsCurrency(Cents(ADataSet.FieldByName(AAmount).AsCurrency() + paid));
            ADataSet.Post();
        }
    };
    fillPaid(cdsUnpaid, "Amount", "PaidAmount", "OutstandingAmount");

    cdsReceipts.AddField("ReceiptDate", ftDateTime);
    cdsReceipts.AddField("PatientName", ftString, 102);
    cdsReceipts.AddField("DateOfSurgery", ftDateTime);
    cdsReceipts.AddField("InvoiceDate", ftDateTime);
    cdsReceipts.AddField("InvoiceNo", ftString, 20);
    cdsReceipts.AddField("RecieptAmount", ftCurrency);
    cdsReceipts.AddField("InvoiceAmount", ftCurrency);
    cdsReceipts.AddField("AmountPaid", ftCurrency);
    cdsReceipts.AddField("AmountOutstanding", ftCurrency);
    OpenQuery(cdsReceipts,
              "SELECT RCPT.TRANSACTIONDATE AS ReceiptDate, " + d.Concat({"PATIENT.LNAME", "', '", "PATIENT.FNAME"}) +
              " AS PatientName, ADMISSION.ADMITDATE AS DateOfSurgery, INV.TRANSACTIONDATE AS InvoiceDate, INV.INVOICENO AS InvoiceNo, " +
              Amount("RCPT") + " AS RecieptAmount, " + Amount("INV") + " AS InvoiceAmount, "
              "CAST(NULL AS NUMERIC) AS AmountPaid, CAST(NULL AS NUMERIC) AS AmountOutstanding "
              "FROM TX RCPT JOIN TX INV ON INV.INVOICENO = RCPT.INVOICENO AND INV.TRANSACTIONTYPE = 0 AND INV.LINETYPE = 0 "
              "JOIN PATIENT ON PATIENT.PATIENTPK = INV.PATIENTPK LEFT JOIN ADMISSION ON ADMISSION.ADMISSIONPK = INV.ADMISSIONPK "
              "LEFT JOIN PROVIDER ON PROVIDER.PROVIDERPK = ADMISSION.PROVIDERPK "
              "WHERE RCPT.TRANSACTIONTYPE = 2 AND RCPT.LINETYPE = 0 AND RCPT.TRANSACTIONDATE >= :FROMDATE "
              "AND RCPT.TRANSACTIONDATE < :TODATE AND INV.BILLINGPROVIDERPK = :BP" + physician + " ORDER BY RCPT.TRANSACTIONDATE",
              params, true);
    fillPaid(cdsReceipts, "InvoiceAmount", "AmountPaid", "AmountOutstanding");

    TBusyCursor wait;
    SetSheetCaption(0, "Outstanding Invoices");
    TitleRows(*this, 0, FBillingProviderName, FProviderName);
    FillRows(*this, 0, 4, cdsUnpaid);
    const int page = AddSheet("Receipts");
    TitleRows(*this, page, FBillingProviderName, FProviderName);
    FillRows(*this, page, 4, cdsReceipts);
    WorkBook->SetActiveSheet(0);
}

Currency TfmPhysicianIncomeReport::PaidSum(const QString &AInvoiceNo)
{
    const QVariant v = kestaview::dmMain->dbADO()->ExecScalar(
        "SELECT SUM(" + Amount("TX") + ") FROM TX WHERE TX.INVOICENO = :INVOICENO AND TX.LINETYPE = 0 AND TX.TRANSACTIONTYPE <> 0",
        {{"INVOICENO", AInvoiceNo}});
    return Currency::FromDouble(v.toDouble());
}

void TfmPhysicianIncomeReport::btnSaveClick() { GuardedWorkbookSave(*this, false, "Physician Billing Report workbook"); }

// ---- professional fees

TfmProfessionalFees::TfmProfessionalFees(QWidget *AOwner, int ABillingProviderPK, TDateTime APeriodEnd)
    : TfmBaseWorkbook(AOwner), FBillingProviderPK(ABillingProviderPK), FPeriodEnd(APeriodEnd)
{
    setWindowTitle("Professional Fees");
    const TDialect d = MainDialect();
    const TDateTime end = NextDay(FPeriodEnd);
    const QString notInvoiced = ledgersql::UnappliedCredit("INVOICE", ":ENDDATE");
    const QString balance = ledgersql::Money(ledgersql::BalanceRaw("INVOICE", ":ENDDATE"));
    const QString months = QString("((:ENDY - %1) * 12 + :ENDM - %2)").arg(d.Year("INVOICE.TRANSACTIONDATE"), d.Month("INVOICE.TRANSACTIONDATE"));
    const QString sql =
        "SELECT INVOICE.TRANSACTIONDATE AS InvoiceDate, ADMISSION.ADMITDATE AS SurgeryDate, " +
        Name(d, "PROVIDER.LASTORGNAME", "PROVIDER.FNAME") + " AS Physician, " + Amount("INVOICE") + " AS InvoiceTotal, "
        "CASE WHEN " + notInvoiced + " THEN " + Amount("INVOICE") + " ELSE " + balance + " END AS Outstanding, " +
        d.Concat({"PATIENT.LNAME", "', '", "PATIENT.FNAME"}) + " AS PatientName, " + ledgersql::PayerOrPatient("INSURANCE.DESCRIPT") + " AS Payer, "
        "INSURANCE.BILLINGCITY AS City, INSURANCE.BILLINGSTATE AS State, "
        "CASE LOCATION.FACILITYCODE WHEN '21' THEN 'SurgicalFee' WHEN '11' THEN 'OfficeVisitFee' ELSE 'Unknown' END AS CaseType, "
        "CASE " + months + " WHEN 1 THEN 'Current' WHEN 2 THEN '30 Days' WHEN 3 THEN '60 Days' WHEN 4 THEN '90 Days' "
        "ELSE '120 Days' END AS Age "
        "FROM TX INVOICE JOIN ADMISSION ON ADMISSION.ADMISSIONPK = INVOICE.ADMISSIONPK "
        "JOIN LOCATION ON LOCATION.LOCATIONPK = ADMISSION.LOCATIONPK "
        "JOIN PATIENT ON PATIENT.PATIENTPK = INVOICE.PATIENTPK "
        "LEFT JOIN PROVIDER ON PROVIDER.PROVIDERPK = ADMISSION.PROVIDERPK "
        "LEFT JOIN INSURANCE ON INSURANCE.INSURANCEPK = INVOICE.INSURANCEPK "
        "WHERE INVOICE.LINETYPE = 0 AND INVOICE.BILLINGPROVIDERPK = :BP AND INVOICE.TRANSACTIONDATE < :ENDDATE "
        "AND ADMISSION.ADMITTYPE = 0 AND LOCATION.FACILITYCODE IN ('21', '11') "
        "AND ((INVOICE.TRANSACTIONTYPE = 0 AND ABS(" + ledgersql::BalanceRaw("INVOICE", ":ENDDATE") + ") > " +
        ledgersql::RawLiteral(Currency::FromRaw(90)) + ") OR " + notInvoiced + ") "
        "ORDER BY INSURANCE.DESCRIPT, PATIENT.LNAME, PATIENT.FNAME";
    OpenQuery(cdsFees, sql,
              {{"BP", FBillingProviderPK}, {"ENDDATE", DateTimeValue(end)}, {"ENDY", YearOf(end)}, {"ENDM", MonthOf(end)}}, true);
    TBusyCursor wait;
    FillRows(*this, 0, 0, cdsFees);
    WorkBook->Refresh();
}

void TfmProfessionalFees::btnSaveClick() { GuardedWorkbookSave(*this, false, "Professional Fees workbook"); }

// ---- provider transactions

TfmProviderTransactions::TfmProviderTransactions(QWidget *AOwner, int AProviderPK, const QString &AProviderName, TDateTime ADateFrom,
                                                 TDateTime ADateTo)
    : TfmBaseWorkbook(AOwner), FProviderPK(AProviderPK), FProviderName(AProviderName), FDateFrom(ADateFrom), FDateTo(ADateTo)
{
    setWindowTitle("Provider Transactions");
    const TDialect d = MainDialect();
    OpenQuery(cdsBillingProviders, "SELECT BILLINGPROVIDERPK, LASTORGNAME FROM BILLINGPROVIDER ORDER BY LASTORGNAME", {}, false);
    const QString sql =
        "SELECT " + d.Concat({"PATIENT.LNAME", "', '", "PATIENT.FNAME"}) + " AS PatientName, ADMISSION.ADMITDATE AS DateOfSurgery, "
        "CASE WHEN CODESET.CODESETPK IS NULL THEN 'Professional Services/Office Visit' ELSE CODESET.SHORTDESC END AS ProcedureDescription, "
        "INSURANCE.DESCRIPT AS Payer, (SELECT COALESCE(SUM(COALESCE(R.TOTAL, 0.00)), 0.00) FROM TX R WHERE R.INVOICENO = TX.INVOICENO "
        "AND R.LINETYPE = 0 AND R.TRANSACTIONTYPE = 2 AND R.RECEIPTTYPE = 'P') AS ReceivedFromPatient, " + Amount("TX") + " AS BilledAmount "
        "FROM TX JOIN ADMISSION ON ADMISSION.ADMISSIONPK = TX.ADMISSIONPK JOIN PATIENT ON PATIENT.PATIENTPK = TX.PATIENTPK "
        "LEFT JOIN CODESET ON CODESET.CODESETPK = ADMISSION.PRINCIPALPROCEDUREPK "
        "LEFT JOIN INSURANCE ON INSURANCE.INSURANCEPK = TX.INSURANCEPK "
        "WHERE TX.LINETYPE = 0 AND TX.TRANSACTIONTYPE = 0 AND TX.BILLINGPROVIDERPK = :BILLINGPROVIDERPK "
        "AND ADMISSION.PROVIDERPK = :PROVIDERPK AND ADMISSION.ADMITTYPE <> 2 "
        "AND ADMISSION.ADMITDATE >= :FROMDATE AND ADMISSION.ADMITDATE < :TODATE "
        "ORDER BY PATIENT.LNAME, TX.TRANSACTIONTYPE";
    TBusyCursor wait;
    bool first = true;
    for (cdsBillingProviders.First(); !cdsBillingProviders.Eof(); cdsBillingProviders.Next()) {
        const QString name = cdsBillingProviders.FieldByName("LASTORGNAME").AsString();
        OpenQuery(cdsTransactions, sql,
                  {{"PROVIDERPK", FProviderPK}, {"FROMDATE", DateTimeValue(FDateFrom)}, {"TODATE", DateTimeValue(FDateTo)},
                   {"BILLINGPROVIDERPK", cdsBillingProviders.FieldByName("BILLINGPROVIDERPK").AsInteger()}},
                  false);
        int page = 0;
        if (first) SetSheetCaption(0, name);
        else page = AddSheet(name);
        first = false;
        TitleRows(*this, page, name, FProviderName);
        FillRows(*this, page, 4, cdsTransactions);
    }
    WorkBook->SetActiveSheet(0);
}

void TfmProviderTransactions::btnSaveClick() { GuardedWorkbookSave(*this, false, "Physician Transaction Report workbook"); }

// ---- receipts by procedure

TfmReceiptsByProcedure::TfmReceiptsByProcedure(QWidget *AOwner, int ABillingProviderPK, const QString &ABillingProviderName,
                                               TDateTime ADateFrom, TDateTime ADateTo)
    : TfmBaseWorkbook(AOwner), FBillingProviderPK(ABillingProviderPK), FBillingProviderName(ABillingProviderName),
      FDateFrom(ADateFrom), FDateTo(ADateTo)
{
    setWindowTitle("Receipts By Procedure");
    const QString sql =
        "SELECT COALESCE(CODESET.CODEID, 'No Procedure') AS ProcedureID, CODESET.SHORTDESC AS ProcedureDesc, INV.TOTAL AS InvoiceTotal, INV.TAX AS InvoiceTax, "
        "INV.DISCOUNTAMOUNT AS InvoiceDiscount, RCPT.TOTAL AS ReceiptTotal, RCPT.TRANSACTIONDATE AS ReceiptDate, "
        "ADMISSION.ADMITDATE AS AdmitDate, ADMISSION.DISCHARGEDATE AS DischargeDate, PATIENT.LNAME AS PatientLastName, "
        "PATIENT.FNAME AS PatientFirstName, CASE WHEN PROVIDER.PROVIDERPK IS NULL THEN 'No Physician' ELSE PROVIDER.LASTORGNAME END AS ProviderName, PROVIDER.FNAME AS ProviderFirstName, "
        "PCLAIM.CLAIMAMOUNT AS ClaimAmount, PCLAIM.REMITTED AS RemittedAmount, PCLAIM.WRITEOFF AS ClaimWriteOff, "
        "INSURANCE.DESCRIPT AS Payer "
        "FROM TX RCPT JOIN TX INV ON INV.INVOICENO = RCPT.INVOICENO AND INV.TRANSACTIONTYPE = 0 AND INV.LINETYPE = 0 "
        // every receipt of an invoice counts, whatever its visit, physician or procedure, with the invoice's one current claim
        "JOIN PATIENT ON PATIENT.PATIENTPK = INV.PATIENTPK LEFT JOIN ADMISSION ON ADMISSION.ADMISSIONPK = INV.ADMISSIONPK "
        "LEFT JOIN PROVIDER ON PROVIDER.PROVIDERPK = ADMISSION.PROVIDERPK "
        "LEFT JOIN CODESET ON CODESET.CODESETPK = ADMISSION.PRINCIPALPROCEDUREPK " + ledgersql::CurrentClaimJoin("INV") + " "
        "LEFT JOIN INSURANCEPLAN ON INSURANCEPLAN.INSURANCEPLANPK = PCLAIM.INSURANCEPLANPK "
        "LEFT JOIN INSURANCE ON INSURANCE.INSURANCEPK = INSURANCEPLAN.INSURANCEPK "
        "WHERE RCPT.TRANSACTIONTYPE = 2 AND RCPT.TRANSACTIONDATE >= :FROMDATE AND RCPT.TRANSACTIONDATE < :TODATE "
        "AND INV.BILLINGPROVIDERPK = :BP ORDER BY ProcedureID, RCPT.TRANSACTIONDATE";
    OpenQuery(cdsReceipts, sql,
              {{"BP", FBillingProviderPK}, {"FROMDATE", DateTimeValue(DateOf(FDateFrom))}, {"TODATE", DateTimeValue(NextDay(FDateTo))}}, true);
    TBusyCursor wait;
    FillRows(*this, 0, 0, cdsReceipts);
    WorkBook->Refresh();
}

void TfmReceiptsByProcedure::btnSaveClick() { GuardedWorkbookSave(*this, false, "Receipts By Procedure workbook"); }
