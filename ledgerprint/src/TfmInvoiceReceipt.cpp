#include "TfmInvoiceReceipt.h"

#include "ClientDataSet.h"
#include "ReportLayout.h"
#include "TemplateReports.h"
#include "TDataServices.h"
#include "TDataSetPipeline.h"

namespace {

TReportTemplate InvoiceReceiptLayout()
{
    TReportTemplate t = FixedReport("Invoices And Receipts", "pplBilProv");
    AddPipeline(t, "pplInvoices", "pplBilProv", "BILLINGPROVIDERPK");
    TReportBand &header = t.PageHeader;
    header.Height = 20;
    AddLabel(header, "lbTitle", "Invoices And Receipts", 0, 2, 203, 14, true).Align = THAlign::Center;
    AddLabel(header, "lbPeriodCaption", "Period", 0, 12, 20, 10, true);
    AddLabel(header, "lbPeriod", "", 22, 12, 150);

    TReportGroup &provider = AddGroup(t.Body, "grpProvider", "FULLNAME");
    provider.NewPage = true;
    provider.Header.Height = 8;
    AddLabel(provider.Header, "lbProviderCaption", "Billing Provider", 0, 1, 35, 10, true);
    AddField(provider.Header, "dbProvider", "FULLNAME", 37, 1, 150).Font.Bold = true;

    TReportBand &detail = t.Body.Detail;
    detail.Height = 6;
    TReportBody &body = AddSubReport(detail, "srTransactions", "pplInvoices");
    body.Title.Height = 8;
    AddLabel(body.Title, "lbType", "Type", 0, 1, 30, 10, true);
    AddLabel(body.Title, "lbTransDate", "Trans Date", 32, 1, 25, 10, true);
    AddLabel(body.Title, "lbSurgeryDate", "Surgery Date", 59, 1, 25, 10, true);
    AddLabel(body.Title, "lbPatient", "Patient", 86, 1, 70, 10, true);
    AddLabel(body.Title, "lbTotal", "Total", 160, 1, 42, 10, true).Align = THAlign::Right;
    TReportGroup &type = AddGroup(body, "grpType", "TRANSACTIONTYPE");
    type.NewPage = true;
    type.Footer.Height = 8;
    AddLabel(type.Footer, "lbTypeTotal", "Total", 120, 1, 30, 10, true);
    AddSum(type.Footer, "sumType", "INVTOTAL", 160, 1, 42, "grpType");
    body.Detail.Height = 5.5;
    AddField(body.Detail, "dbTxType", "TXTYPE", 0, 0, 30).SuppressRepeated = true;
    AddField(body.Detail, "dbTransDate", "TRANSACTIONDATE", 32, 0, 25, "ddddd");
    AddField(body.Detail, "dbSurgDate", "SURGDATE", 59, 0, 25);
    AddField(body.Detail, "dbPatName", "PATNAME", 86, 0, 70);
    AddMoney(body.Detail, "dbInvTotal", "INVTOTAL", 160, 0, 42);

    t.PageFooter.Height = 8;
    AddPageNumber(t.PageFooter, 2);
    return t;
}

} // namespace

TfmInvoiceReceipt::TfmInvoiceReceipt(QWidget *AOwner) : TfmProviderPeriodReport(AOwner, "Invoices And Receipts")
{
    cdsInvoices->SetCommandText(
        "SELECT TX.TRANSACTIONPK, TX.BILLINGPROVIDERPK, TX.TRANSACTIONTYPE, TX.TRANSACTIONDATE, "
        "ADMISSION.ADMITDATE AS SURGERYDATE, PATIENT.LNAME, PATIENT.FNAME, "
        "COALESCE(TX.TOTAL, 0) + COALESCE(TX.TAX, 0) + COALESCE(TX.DISCOUNTAMOUNT, 0) AS INVTOTAL "
        "FROM TX "
        "JOIN PATIENT ON PATIENT.PATIENTPK = TX.PATIENTPK "
        // transactions without a visit (non-claim invoices, prepayments) count all the same
        "LEFT JOIN ADMISSION ON ADMISSION.ADMISSIONPK = TX.ADMISSIONPK "
        "WHERE TX.LINETYPE = 0 AND TX.BILLINGPROVIDERPK = :BILLINGPROVIDERPK "
        "AND TX.TRANSACTIONDATE >= :FROMDATE AND TX.TRANSACTIONDATE < :TODATE "
        "ORDER BY TX.TRANSACTIONTYPE, TX.TRANSACTIONDATE");
    DeclareInvoiceFields();
    cdsInvoices->AddField("BILLINGPROVIDERPK", ftInteger);
    cdsInvoices->AddField("TRANSACTIONTYPE", ftInteger);
    cdsInvoices->AddCalcField("TXTYPE", ftString, 20);
    cdsInvoices->OnCalcFields = [](TClientDataSet &ds) {
        CalcInvoiceFields(ds);
        const TField &type = ds.FieldByName("TRANSACTIONTYPE");
        ds.FieldByName("TXTYPE").SetAsString(type.IsNull() ? QString() : TransactionTypeLabel(type.AsInteger()));
    };

    rptInvRc.Template = InvoiceReceiptLayout();
    if (MainConnection) rptInvRc.SetConnection(MainConnection->Database());
    rptInvRc.SetDataPipeline("pplBilProv", std::make_shared<TDataSetPipeline>(*cdsBillingProvider));
    rptInvRc.SetDataPipeline("pplInvoices", std::make_shared<TDataSetPipeline>(*cdsInvoices));
}

void TfmInvoiceReceipt::PrintReport()
{
    SetLabelText(rptInvRc.Template, "lbPeriod", PeriodText());
    OpenInvoices();
    const int provider = ChosenProviderPK();
    cdsBillingProvider->OnFilterRecord = [provider](TClientDataSet &ds) {
        return ds.FieldByName("BILLINGPROVIDERPK").AsInteger() == provider;
    };
    cdsBillingProvider->SetFiltered(true);
    // The whole list again once the preview closed, however it ended.
    struct TUnfilter
    {
        TClientDataSet *List;
        ~TUnfilter() { List->SetFiltered(false); }
    } unfilter{cdsBillingProvider};
    rptInvRc.Print();
}
