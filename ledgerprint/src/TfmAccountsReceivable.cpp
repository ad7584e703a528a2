#include "TfmAccountsReceivable.h"

#include "ClientDataSet.h"
#include "LedgerSql.h"
#include "ReportLayout.h"
#include "TDataServices.h"
#include "TDataSetPipeline.h"

namespace {

TReportTemplate AccountsReceivableLayout()
{
    TReportTemplate t = FixedReport("Accounts Receivable Report", "pplInvoices");
    TReportBand &header = t.PageHeader;
    header.Height = 34;
    AddLabel(header, "lbTitle", "Accounts Receivable Report", 0, 2, 203, 14, true).Align = THAlign::Center;
    AddLabel(header, "lbProviderCaption", "Provider", 0, 12, 20, 10, true);
    AddLabel(header, "lbProvider", "", 22, 12, 150);
    AddLabel(header, "lbPeriodCaption", "Period", 0, 18, 20, 10, true);
    AddLabel(header, "lbPeriod", "", 22, 18, 150);
    AddLabel(header, "lbTranDate", "Tran Date", 0, 27, 25, 10, true);
    AddLabel(header, "lbSurgeryDate", "Surgery Date", 27, 27, 25, 10, true);
    AddLabel(header, "lbPatient", "Patient", 54, 27, 50, 10, true);
    AddLabel(header, "lbInvoiceTotal", "InvoiceTotal", 106, 27, 30, 10, true).Align = THAlign::Right;
    AddLabel(header, "lbReceipted", "Receipted", 138, 27, 30, 10, true).Align = THAlign::Right;
    AddLabel(header, "lbOutstanding", "Outstanding", 170, 27, 32, 10, true).Align = THAlign::Right;

    TReportBand &detail = t.Body.Detail;
    detail.Height = 5.5;
    AddField(detail, "dbTranDate", "TRANSACTIONDATE", 0, 0, 25, "ddddd");
    AddField(detail, "dbSurgDate", "SURGDATE", 27, 0, 25);
    AddField(detail, "dbPatName", "PATNAME", 54, 0, 50);
    AddMoney(detail, "dbInvTotal", "INVTOTAL", 106, 0, 30);
    AddMoney(detail, "dbRcptTotal", "RCPTTOTAL", 138, 0, 30);
    AddMoney(detail, "dbOutstanding", "OUTSTANDING", 170, 0, 32);

    TReportBand &footer = t.PageFooter;
    footer.Height = 10;
    AddLabel(footer, "lbTotals", "Totals", 54, 2, 40, 10, true);
    AddSum(footer, "sumInvTotal", "INVTOTAL", 106, 2, 30);
    AddSum(footer, "sumRcptTotal", "RCPTTOTAL", 138, 2, 30);
    AddSum(footer, "sumOutstanding", "OUTSTANDING", 170, 2, 32);
    return t;
}

} // namespace

TfmAccountsReceivable::TfmAccountsReceivable(QWidget *AOwner)
    : TfmProviderPeriodReport(AOwner, "Accounts Receivable")
{
    // One row per invoice (by its key), so two invoices with equal values are never merged.
    cdsInvoices->SetCommandText(
        "SELECT TXCURR.TRANSACTIONPK, TXCURR.TRANSACTIONDATE, ADMISSION.ADMITDATE AS SURGERYDATE, PATIENT.LNAME, "
        "PATIENT.FNAME, "
        + ledgersql::Amount("TXCURR") + " AS INVTOTAL, "
        + ledgersql::Money(ledgersql::BalanceRaw("TXCURR", QString(), "LB.TRANSACTIONTYPE <> 0")) + " AS RCPTTOTAL "
          "FROM TX TXCURR "
          "JOIN PATIENT ON PATIENT.PATIENTPK = TXCURR.PATIENTPK "
          // an invoice without a visit is owed all the same
          "LEFT JOIN ADMISSION ON ADMISSION.ADMISSIONPK = TXCURR.ADMISSIONPK "
          "WHERE TXCURR.TRANSACTIONTYPE = 0 AND TXCURR.LINETYPE = 0 AND TXCURR.BILLINGPROVIDERPK = :BILLINGPROVIDERPK "
          "AND TXCURR.TRANSACTIONDATE >= :FROMDATE AND TXCURR.TRANSACTIONDATE < :TODATE "
          "ORDER BY TXCURR.TRANSACTIONDATE, TXCURR.TRANSACTIONPK");
    DeclareInvoiceFields();
    cdsInvoices->AddField("RCPTTOTAL", ftCurrency);
    cdsInvoices->AddCalcField("OUTSTANDING", ftCurrency);
    cdsInvoices->OnCalcFields = [](TClientDataSet &ds) {
        CalcInvoiceFields(ds);
        ds.FieldByName("OUTSTANDING")
            .SetAsCurrency(ds.FieldByName("INVTOTAL").AsCurrency() + ds.FieldByName("RCPTTOTAL").AsCurrency());
    };
    // Settling transactions carry negative amounts: only what is still owed is listed.
    cdsInvoices->OnFilterRecord = [](TClientDataSet &ds) {
        return (ds.FieldByName("INVTOTAL").AsCurrency() + ds.FieldByName("RCPTTOTAL").AsCurrency()) > Currency(0);
    };
    cdsInvoices->SetFiltered(true);

    rptAR.Template = AccountsReceivableLayout();
    if (MainConnection) rptAR.SetConnection(MainConnection->Database());
    rptAR.SetDataPipeline("pplInvoices", std::make_shared<TDataSetPipeline>(*cdsInvoices));
}

void TfmAccountsReceivable::PrintReport()
{
    SetLabelText(rptAR.Template, "lbProvider", ChosenProviderName());
    SetLabelText(rptAR.Template, "lbPeriod", PeriodText());
    OpenInvoices();
    rptAR.Print();
}
