#include "TfmPatientInvoice.h"

#include "ClientDataSet.h"
#include "ReportLayout.h"
#include "TDataServices.h"
#include "TDataSetPipeline.h"

namespace {

const char *const AmountFormat = "#,0.00;(#,0.00)";

// The name, with ", " first and middle names when the trimmed first name is not empty.
QString FullName(const QString &ALast, const QString &AFirst, const QString &AMiddle)
{
    if (AFirst.trimmed().isEmpty()) return ALast;
    return ALast + ", " + AFirst.trimmed() + " " + AMiddle.trimmed();
}

TReportTemplate InvoiceLayout()
{
    TReportTemplate t = FixedReport("Itemized Bill", "pldbTransHeader");
    AddPipeline(t, "pldbTransDetail", "pldbTransHeader", "INVOICENO");
    TReportBand &h = t.PageHeader;
    h.Height = 80;
    AddLabel(h, "lbTitle", "Itemized Bill", 0, 2, 203, 16, true).Align = THAlign::Center;
    const char *provider[] = {"BILLNAME", "BILLADD1", "BILLADD2", "BILLCITY"};
    for (int i = 0; i < 4; ++i) AddField(h, QString("dbProv%1").arg(i), provider[i], 0, 14 + i * 5, 90);
    AddField(h, "dbBillState", "BILLSTATE", 0, 34, 12);
    AddField(h, "dbBillZip", "BILLPOSTALCODE", 14, 34, 30);
    const std::pair<const char *, const char *> dates[] = {{"Invoice No:", "INVOICENO"},
                                                           {"Invoice Date:", "TRANSDATE"},
                                                           {"Admit Date:", "ADMITDATE"},
                                                           {"Discharge Date:", "DISCHARGEDATE"}};
    for (int i = 0; i < 4; ++i) {
        AddLabel(h, QString("lbDate%1").arg(i), dates[i].first, 120, 14 + i * 5, 30, 10, true);
        AddField(h, QString("dbDate%1").arg(i), dates[i].second, 152, 14 + i * 5, 50, i == 0 ? QString() : "ddddd");
    }
    AddLabel(h, "lbAccount", "Account No:", 0, 44, 25, 10, true);
    AddField(h, "dbAccount", "PATIENTID", 26, 44, 40);
    const char *patient[] = {"PATNAME", "ADD1", "ADD2", "CITY"};
    for (int i = 0; i < 4; ++i) AddField(h, QString("dbPat%1").arg(i), patient[i], 0, 50 + i * 5, 90);
    AddField(h, "dbState", "STATE", 0, 70, 12);
    AddField(h, "dbZip", "POSTCODE", 14, 70, 30);
    AddLabel(h, "lbInsurance", "Insurance: ", 105, 44, 22, 10, true);
    TReportComponent &insurer = AddField(h, "dbInsurance", "InsuranceAddress", 128, 44, 75);
    insurer.Kind = TComponentKind::Memo;
    insurer.Height = 20;
    insurer.WordWrap = true;
    AddLabel(h, "lbPatientID", "Patient ID: ", 105, 68, 22, 10, true);
    AddField(h, "dbPatientNo", "PatientNo", 128, 68, 75);

    t.Body.Detail.Height = 6;
    TReportBody &body = AddSubReport(t.Body.Detail, "srLines", "pldbTransDetail");
    body.Title.Height = 8;
    const char *captions[] = {"Date", "Rv. Code", "Item", "Units", "Unit Cost", "Total"};
    const double left[] = {0, 25, 45, 120, 140, 170};
    for (int i = 0; i < 6; ++i) {
        TReportComponent &c = AddLabel(body.Title, QString("lbCap%1").arg(i), captions[i], left[i], 1, i == 2 ? 73 : 25, 10, true);
        if (i >= 3) c.Align = THAlign::Right;
    }
    TReportGroup &rev = AddGroup(body, "grpRevCode", "REVCODE");
    rev.Footer.Height = 7;
    AddSum(rev.Footer, "sumRevCode", "LINETOTAL", 170, 1, 32, "grpRevCode").DisplayFormat = AmountFormat;
    body.Detail.Height = 5.5;
    AddField(body.Detail, "dbDate", "strDATE", 0, 0, 23);
    AddField(body.Detail, "dbRevCode", "REVCODE", 25, 0, 18);
    AddField(body.Detail, "dbItem", "ITEMDESC", 45, 0, 73);
    AddField(body.Detail, "dbUnits", "UNITS", 120, 0, 18).Align = THAlign::Right;
    AddField(body.Detail, "dbUnitCost", "UNITCOST", 140, 0, 28, AmountFormat).Align = THAlign::Right;
    AddMoney(body.Detail, "dbLineTotal", "LINETOTAL", 170, 0, 32).DisplayFormat = AmountFormat;
    body.Summary.Height = 8;
    AddLabel(body.Summary, "lbTotal", "Total", 140, 2, 28, 10, true);
    AddSum(body.Summary, "sumLines", "LINETOTAL", 170, 2, 32);

    TReportBand &f = t.PageFooter;
    f.Height = 40;
    const std::pair<const char *, const char *> totals[] = {
        {"Discount", "DISCOUNTAMOUNT"}, {"Sub Total", "InvoiceTotal"}, {"Paid", "ReceiptTotal"}, {"REMAINING BALANCE", "Balance"}};
    for (int i = 0; i < 4; ++i) {
        AddLabel(f, QString("lbTotal%1").arg(i), totals[i].first, 110, 2 + i * 6, 50, 10, true);
        AddMoney(f, QString("dbTotal%1").arg(i), totals[i].second, 165, 2 + i * 6, 37).DisplayFormat =
            i == 0 ? AmountFormat : MoneyFormat;
    }
    AddLabel(f, "lbThanks", "Your Prompt Payment Is Appreciated", 0, 30, 203, 11, true).Align = THAlign::Center;
    return t;
}

} // namespace

TfmPatientInvoice::TfmPatientInvoice(QWidget *AOwner) : QDialog(AOwner)
{
    cdsTransHeader = new TClientDataSet(MainConnection, this);
    cdsTransHeader->SetCommandText(
        "SELECT TX.TRANSACTIONDATE AS TRANSDATE, TX.INVOICENO, TX.ADMISSIONPK, ADMISSION.ADMITDATE, TX.TOTAL, "
        "TX.DISCOUNTAMOUNT, TX.TAX, (SELECT COALESCE(SUM(RCPT.TOTAL), 0) FROM TX RCPT WHERE RCPT.INVOICENO = TX.INVOICENO "
        "AND RCPT.TRANSACTIONTYPE = 2 AND RCPT.LINETYPE = 0) AS RECEIPTTOTAL, ADMISSION.DISCHARGEDATE, "
        "ADMISSION.PATIENTPK, ADMISSION.INSURANCEHISTORYPK, PATIENT.LNAME, PATIENT.FNAME, PATIENT.MNAME, PATIENT.ADD1, "
        "PATIENT.ADD2, PATIENT.CITY, PATIENT.STATE, PATIENT.POSTCODE, PATIENT.PATIENTID, BILLINGPROVIDER.LASTORGNAME, "
        "BILLINGPROVIDER.FNAME AS BILLFNAME, BILLINGPROVIDER.MNAME AS BILLMNAME, BILLINGPROVIDER.ADD1 AS BILLADD1, "
        "BILLINGPROVIDER.ADD2 AS BILLADD2, BILLINGPROVIDER.CITY AS BILLCITY, BILLINGPROVIDER.STATE AS BILLSTATE, "
        "BILLINGPROVIDER.POSTALCODE AS BILLPOSTALCODE FROM TX "
        "JOIN ADMISSION ON ADMISSION.ADMISSIONPK = TX.ADMISSIONPK "
        "JOIN PATIENT ON PATIENT.PATIENTPK = ADMISSION.PATIENTPK "
        "JOIN BILLINGPROVIDER ON BILLINGPROVIDER.BILLINGPROVIDERPK = TX.BILLINGPROVIDERPK "
        "WHERE TX.INVOICENO = :INVOICENO AND TX.LINETYPE = 0 AND TX.TRANSACTIONTYPE = 0");
    cdsTransHeader->AddField("TRANSDATE", ftDateTime);
    cdsTransHeader->AddField("INVOICENO", ftString, 20);
    cdsTransHeader->AddField("ADMITDATE", ftDateTime);
    cdsTransHeader->AddField("DISCHARGEDATE", ftDateTime);
    for (const char *name : {"TOTAL", "DISCOUNTAMOUNT", "TAX"}) cdsTransHeader->AddField(name, ftCurrency);
    cdsTransHeader->AddField("ReceiptTotal", ftCurrency);
    cdsTransHeader->AddField("INSURANCEHISTORYPK", ftInteger);
    for (const char *name : {"LASTORGNAME", "BILLFNAME", "BILLMNAME", "LNAME", "FNAME", "MNAME"})
        cdsTransHeader->AddField(name, ftString, 50);
    cdsTransHeader->AddCalcField("BILLNAME", ftString, 160);
    cdsTransHeader->AddCalcField("PATNAME", ftString, 160);
    cdsTransHeader->AddCalcField("InvoiceTotal", ftCurrency);
    cdsTransHeader->AddCalcField("Balance", ftCurrency);
    cdsTransHeader->AddCalcField("InsuranceAddress", ftMemo);
    cdsTransHeader->AddCalcField("PatientNo", ftString, 50);

    cdsInsuranceAddress = new TClientDataSet(MainConnection, this);
    cdsInsuranceAddress->SetCommandText(
        "SELECT INSURANCE.DESCRIPT AS InsuranceCo, INSURANCEPLAN.ADD1 AS Address1, INSURANCEPLAN.ADD2 AS Address2, "
        "INSURANCEPLAN.CITY AS City, INSURANCEPLAN.STATE AS InsState, INSURANCEPLAN.POSTCODE AS ZipCode, "
        "INSURANCEHISTORY.PATIENTNO AS PatientNo FROM INSURANCEHISTORY "
        "JOIN INSURANCEPLAN ON INSURANCEPLAN.INSURANCEPLANPK = INSURANCEHISTORY.INSURANCEPLANPK "
        "JOIN INSURANCE ON INSURANCE.INSURANCEPK = INSURANCEPLAN.INSURANCEPK "
        "WHERE INSURANCEHISTORY.INSURANCEHISTORYPK = :PK");

    cdsTransHeader->OnCalcFields = [this](TClientDataSet &ds) {
        ds.FieldByName("BILLNAME").SetAsString(FullName(ds.FieldByName("LASTORGNAME").AsString(),
                                                        ds.FieldByName("BILLFNAME").AsString(),
                                                        ds.FieldByName("BILLMNAME").AsString()));
        ds.FieldByName("PATNAME").SetAsString(FullName(ds.FieldByName("LNAME").AsString(), ds.FieldByName("FNAME").AsString(),
                                                       ds.FieldByName("MNAME").AsString()));
        const Currency total = ds.FieldByName("TOTAL").AsCurrency() + ds.FieldByName("DISCOUNTAMOUNT").AsCurrency()
                               + ds.FieldByName("TAX").AsCurrency();
        ds.FieldByName("InvoiceTotal").SetAsCurrency(total);
        // Receipts carry negative amounts.
        ds.FieldByName("Balance").SetAsCurrency(total + ds.FieldByName("ReceiptTotal").AsCurrency());
        const TField &coverage = ds.FieldByName("INSURANCEHISTORYPK");
        if (coverage.IsNull()) return;
        cdsInsuranceAddress->Close();
        cdsInsuranceAddress->ParamByName("PK").SetAsInteger(coverage.AsInteger());
        cdsInsuranceAddress->Open();
        if (cdsInsuranceAddress->IsEmpty()) return;
        auto value = [this](const char *AName) { return cdsInsuranceAddress->FieldByName(AName).AsString(); };
        QString block = value("InsuranceCo") + "\r\n" + value("Address1");
        if (!value("Address2").trimmed().isEmpty()) block += "\r\n" + value("Address2");
        block += "\r\n" + value("City") + " " + value("InsState") + " " + value("ZipCode");
        ds.FieldByName("InsuranceAddress").SetAsString(block);
        ds.FieldByName("PatientNo").SetAsString(value("PatientNo"));
    };

    cdsTransDetail = new TClientDataSet(MainConnection, this);
    cdsTransDetail->SetCommandText(
        "SELECT TX.INVOICENO, TX.UNITS, TX.UNITCOST, TX.DISCOUNTAMOUNT, TX.TAX, TX.SERVICEEVENTPK, TX.ITEMCODE, "
        "TX.ITEMDESC, SERVICEEVENT.CODESETPK, SERVICEEVENT.SERVICEDATE, CODESET.CODEID, CODESET.SHORTDESC, CODESET.MOD1, "
        "CODESET.MOD2, CODESET.MOD3, CODESET.MOD4, CODETYPE.MODSEPARATOR, REVENUECODE.CODE AS REVCODE FROM TX "
        "JOIN SERVICEEVENT ON SERVICEEVENT.SERVICEEVENTPK = TX.SERVICEEVENTPK "
        "JOIN CODESET ON CODESET.CODESETPK = SERVICEEVENT.CODESETPK "
        "JOIN CODETYPE ON CODETYPE.CODETYPEPK = CODESET.CODETYPEPK "
        "LEFT JOIN REVENUECODE ON REVENUECODE.REVENUECODEPK = CODESET.REVENUECODEPK "
        "WHERE TX.INVOICENO = :INVOICENO AND TX.LINETYPE = 1 AND TX.TRANSACTIONTYPE = 0");
    cdsTransDetail->AddField("INVOICENO", ftString, 20);
    cdsTransDetail->AddField("UNITS", ftInteger);
    for (const char *name : {"UNITCOST", "DISCOUNTAMOUNT", "TAX"}) cdsTransDetail->AddField(name, ftCurrency);
    cdsTransDetail->AddField("SERVICEDATE", ftDateTime);
    cdsTransDetail->AddField("REVCODE", ftString, 10);
    cdsTransDetail->AddCalcField("LINETOTAL", ftCurrency);
    cdsTransDetail->AddCalcField("strDATE", ftString, 20);
    cdsTransDetail->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("LINETOTAL")
            .SetAsCurrency(ds.FieldByName("UNITCOST").AsCurrency() * int(ds.FieldByName("UNITS").AsInteger())
                           + ds.FieldByName("DISCOUNTAMOUNT").AsCurrency() + ds.FieldByName("TAX").AsCurrency());
        const TField &date = ds.FieldByName("SERVICEDATE");
        ds.FieldByName("strDATE").SetAsString(date.IsNull() ? QString() : ShortDateText(date.AsDateTime()));
    };
    cdsTransDetail->SetIndexFieldNames("REVCODE");

    rptInvoice.Template = InvoiceLayout();
    if (MainConnection) rptInvoice.SetConnection(MainConnection->Database());
    rptInvoice.SetDataPipeline("pldbTransHeader", std::make_shared<TDataSetPipeline>(*cdsTransHeader));
    rptInvoice.SetDataPipeline("pldbTransDetail", std::make_shared<TDataSetPipeline>(*cdsTransDetail));
}

TfmPatientInvoice::~TfmPatientInvoice() = default;

void TfmPatientInvoice::OpenInvoice(const QString &AInvoiceNo)
{
    for (TClientDataSet *ds : {cdsTransHeader, cdsTransDetail}) {
        ds->ParamByName("INVOICENO").SetAsString(AInvoiceNo);
        if (ds->Active()) ds->Refresh();
        else ds->Open();
    }
}

int TfmPatientInvoice::PrintItemizedBill(const QString &AInvoiceNo)
{
    OpenInvoice(AInvoiceNo);
    rptInvoice.Print();
    return 1;
}
