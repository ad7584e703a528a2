#include "TfmPatientStatement.h"

#include "ClientDataSet.h"
#include "Format.h"
#include "ReportLayout.h"
#include "SQLConnection.h"
#include "TDataServices.h"
#include "TDataSetPipeline.h"
#include "TemplateReports.h"

namespace {

const char *const StatementMoney = "$#,0.00;-$#,0.00";

const char *const InvoiceSql = "SELECT INVOICENO, COALESCE(TOTAL, 0) + COALESCE(TAX, 0) + COALESCE(DISCOUNTAMOUNT, 0) "
                               "AS AMOUNT FROM TX WHERE TRANSACTIONTYPE = 0 AND LINETYPE = 0 AND PATIENTPK = :PATIENTPK "
                               "AND BILLINGPROVIDERPK = :BILLINGPROVIDERPK";

QString TypeText(int AType)
{
    return AType == -1 ? QString("No Activity") : TransactionTypeLabel(AType, "Ins Writeoff");
}

TReportTemplate StatementLayout()
{
    TReportTemplate t = FixedReport("Patient Statement", "ppStatement");
    t.ShowPrintDialog = false;
    TReportBand &h = t.PageHeader;
    h.Height = 66;
    TReportComponent &provider = AddLabel(h, "memBillingProvider", "", 0, 2, 110, 11);
    provider.Kind = TComponentKind::Memo;
    provider.Height = 18;
    AddLabel(h, "lbDateCaption", "Date", 150, 2, 15, 10, true);
    AddLabel(h, "lbDate", "", 166, 2, 36);
    TReportComponent &patient = AddLabel(h, "memPatient", "", 0, 26, 110);
    patient.Kind = TComponentKind::Memo;
    patient.Height = 22;
    AddLabel(h, "lbActivity", "Activity For Current Period:", 0, 52, 80, 10, true);
    const char *captions[] = {"Type", "Date", "Sub Total", "Discount", "Tax", "Total"};
    for (int i = 0; i < 6; ++i) {
        TReportComponent &c = AddLabel(h, QString("lbCaption%1").arg(i), captions[i], i * 34, 59, 32, 10, true);
        if (i >= 2) c.Align = THAlign::Right;
    }
    TReportBand &d = t.Body.Detail;
    d.Height = 5.5;
    AddField(d, "dbType", "TXTYPE", 0, 0, 32);
    AddField(d, "dbDate", "TRANSACTIONDATE", 34, 0, 32, "ddddd");
    const char *amounts[] = {"TOTAL", "DISCOUNTAMOUNT", "TAX", "TRANSTOTAL"};
    for (int i = 0; i < 4; ++i) AddMoney(d, QString("dbAmount%1").arg(i), amounts[i], 68 + i * 34, 0, 32).DisplayFormat = StatementMoney;

    TReportBand &f = t.PageFooter;
    f.Height = 50;
    const char *buckets[] = {"Current", "30 Day", "60 Day", "90 Day", "120 Day", "Balance Due"};
    const char *labels[] = {"lbCurrent", "lb30Day", "lb60Day", "lb90Day", "lb120Day", "lbBalanceDue"};
    AddLabel(f, "lbBalances", "Balances", 0, 8, 25, 10, true);
    for (int i = 0; i < 6; ++i) {
        AddLabel(f, QString("lbBucket%1").arg(i), buckets[i], 28 + i * 29, 2, 27, 10, true).Align = THAlign::Right;
        AddLabel(f, labels[i], "", 28 + i * 29, 8, 27).Align = THAlign::Right;
    }
    const char *coupon[] = {"Amount Paid", "Exp Date", "Visa Discover MC Amex #", "Signature"};
    for (int i = 0; i < 4; ++i) {
        AddLabel(f, QString("lbCoupon%1").arg(i), coupon[i], (i % 2) * 100, 20 + (i / 2) * 12, 45, 9);
        AddLine(f, QString("lnCoupon%1").arg(i), 26 + (i / 2) * 12, 90).Left = (i % 2) * 100 + 46;
    }
    return t;
}

} // namespace

TfmPatientStatement::TfmPatientStatement(QWidget *AOwner) : QDialog(AOwner)
{
    cdsPatient = new TClientDataSet(MainConnection, this);
    cdsPatient->SetCommandText("SELECT * FROM PATIENT WHERE PATIENTPK = :PK");
    cdsBillingProvider = new TClientDataSet(MainConnection, this);
    cdsBillingProvider->SetCommandText("SELECT * FROM BILLINGPROVIDER WHERE BILLINGPROVIDERPK = :PK");
    cdsTransactions = new TClientDataSet(MainConnection, this);
    cdsTransactions->SetCommandText(
        "SELECT TRANSACTIONNO, TOTAL, DISCOUNTAMOUNT, TAX, TRANSACTIONTYPE, TRANSACTIONDATE FROM TX "
        // header rows only: an invoice is one activity, not one per line
        "WHERE PATIENTPK = :PATIENTPK AND BILLINGPROVIDERPK = :BILLINGPROVIDERPK AND LINETYPE = 0 "
        "AND TRANSACTIONDATE > :TRANSFROMDATE AND TRANSACTIONDATE <= :TRANSTODATE ORDER BY TRANSACTIONTYPE");
    cdsTransactions->AddField("TRANSACTIONNO", ftString, 20);
    for (const char *name : {"TOTAL", "DISCOUNTAMOUNT", "TAX"}) cdsTransactions->AddField(name, ftCurrency);
    cdsTransactions->AddField("TRANSACTIONTYPE", ftInteger);
    cdsTransactions->AddField("TRANSACTIONDATE", ftDateTime);
    cdsTransactions->AddCalcField("TRANSTOTAL", ftCurrency);
    cdsTransactions->AddCalcField("TXTYPE", ftString, 20);
    cdsTransactions->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("TRANSTOTAL")
            .SetAsCurrency(ds.FieldByName("TAX").AsCurrency() + ds.FieldByName("DISCOUNTAMOUNT").AsCurrency()
                           + ds.FieldByName("TOTAL").AsCurrency());
        const TField &type = ds.FieldByName("TRANSACTIONTYPE");
        ds.FieldByName("TXTYPE").SetAsString(type.IsNull() ? QString() : TypeText(type.AsInteger()));
    };
    rptStatement.Template = StatementLayout();
    if (MainConnection) rptStatement.SetConnection(MainConnection->Database());
    rptStatement.SetDataPipeline("ppStatement", std::make_shared<TDataSetPipeline>(*cdsTransactions));
}

TfmPatientStatement::~TfmPatientStatement() = default;

namespace {

// The invoices' date condition of a bucket, its values bound.
QString InvoiceRange(TDateTime ALower, TDateTime AUpper, TParamValues &AParams)
{
    AParams.push_back({"UPPER", DateTimeValue(AUpper)});
    if (ALower > AUpper) return " AND TRANSACTIONDATE <= :UPPER";
    AParams.push_back({"LOWER", DateTimeValue(ALower)});
    return " AND TRANSACTIONDATE > :LOWER AND TRANSACTIONDATE <= :UPPER";
}

} // namespace

double TfmPatientStatement::GetInvoiceTotal(int ABillingProviderPK, int APatientPK, TDateTime ALower, TDateTime AUpper)
{
    TParamValues params = {{"PATIENTPK", APatientPK}, {"BILLINGPROVIDERPK", ABillingProviderPK}};
    const QString sql = QString(InvoiceSql) + InvoiceRange(ALower, AUpper, params);
    const QVariant v = MainConnection->ExecScalar("SELECT COALESCE(SUM(AMOUNT), 0) FROM (" + sql + ") INV", params);
    return v.toDouble();
}

double TfmPatientStatement::GetReceiptTotal(int ABillingProviderPK, int APatientPK, TDateTime ALower, TDateTime AUpper)
{
    TParamValues params = {{"PATIENTPK", APatientPK}, {"BILLINGPROVIDERPK", ABillingProviderPK}};
    const QString invoices = QString(InvoiceSql) + InvoiceRange(ALower, AUpper, params);
    const QVariant v = MainConnection->ExecScalar(
        "SELECT COALESCE(SUM(TOTAL), 0) FROM TX WHERE LINETYPE = 0 AND TRANSACTIONTYPE <> 0 AND INVOICENO IN "
        "(SELECT INVOICENO FROM (" + invoices + ") INV)",
        params);
    return v.toDouble();
}

QString TfmPatientStatement::Text(const QString &AName) const { return FTexts.value(AName); }

void TfmPatientStatement::PrepareStatement(int ABillingProviderPK, int APatientPK, TDateTime D, int ADestination)
{
    FTexts.clear();
    cdsPatient->Close();
    cdsPatient->ParamByName("PK").SetAsInteger(APatientPK);
    cdsPatient->Open();
    auto p = [this](const char *AName) { return cdsPatient->FieldByName(AName).AsString(); };
    if (!cdsPatient->IsEmpty())
        FTexts["memPatient"] = QStringList{p("LNAME") + ", " + p("FNAME"), p("ADD1"),
                                           p("ADD2") + " " + p("CITY") + ", " + p("STATE") + " " + p("POSTCODE"),
                                           "Account No: " + p("PATIENTID")}
                                   .join("\n");
    cdsBillingProvider->Close();
    cdsBillingProvider->ParamByName("PK").SetAsInteger(ABillingProviderPK);
    cdsBillingProvider->Open();
    auto b = [this](const char *AName) { return cdsBillingProvider->FieldByName(AName).AsString().trimmed(); };
    if (!cdsBillingProvider->IsEmpty()) {
        const QString name = b("FNAME").isEmpty() ? b("LASTORGNAME") : b("LASTORGNAME") + ", " + b("FNAME");
        const QString place = b("CITY") + ", " + b("STATE") + " " + b("POSTALCODE");
        FTexts["memBillingProvider"] =
            QStringList{name, cdsBillingProvider->FieldByName("ADD1").AsString(),
                        b("ADD2").isEmpty() ? place : b("ADD2") + " " + place}
                .join("\n");
    }

    struct TBucket
    {
        const char *Label;
        TDateTime Lower, Upper;
    };
    const TBucket buckets[] = {{"lb120Day", Date(), D - 120}, {"lb90Day", D - 120, D - 90}, {"lb60Day", D - 90, D - 60},
                               {"lb30Day", D - 60, D - 30},   {"lbCurrent", D - 30, D}};
    double due = 0;
    for (const TBucket &bucket : buckets) {
        // Settling transactions carry negative amounts.
        const double amount = GetInvoiceTotal(ABillingProviderPK, APatientPK, bucket.Lower, bucket.Upper)
                              + GetReceiptTotal(ABillingProviderPK, APatientPK, bucket.Lower, bucket.Upper);
        FTexts[bucket.Label] = "$" + FormatFloat("#.00", amount, LocaleFormatSettings());
        due += amount;
    }
    FTexts["lbBalanceDue"] = "$" + FormatFloat("#0.00", due, LocaleFormatSettings());
    FTexts["lbDate"] = ShortDateText(D);
    for (const char *name : {"memPatient", "memBillingProvider", "lb120Day", "lb90Day", "lb60Day", "lb30Day", "lbCurrent",
                             "lbBalanceDue", "lbDate"})
        SetLabelText(rptStatement.Template, name, FTexts.value(name));

    if (cdsTransactions->Active()) cdsTransactions->CancelUpdates();
    cdsTransactions->Close();
    cdsTransactions->ParamByName("PATIENTPK").SetAsInteger(APatientPK);
    cdsTransactions->ParamByName("BILLINGPROVIDERPK").SetAsInteger(ABillingProviderPK);
    cdsTransactions->ParamByName("TRANSFROMDATE").SetAsDateTime(D - 30);
    cdsTransactions->ParamByName("TRANSTODATE").SetAsDateTime(D);
    cdsTransactions->Open();
    if (cdsTransactions->IsEmpty()) {
        // A local row only, never saved: it prints as "No Activity".
        cdsTransactions->Append();
        cdsTransactions->FieldByName("TRANSACTIONTYPE").SetAsInteger(-1);
        cdsTransactions->Post();
    }
    if (ADestination == 0) rptStatement.Template.Device = TDeviceType::Screen;
    else if (ADestination == 1) {
        rptStatement.Template.Device = TDeviceType::Printer;
        rptStatement.Template.ShowPrintDialog = false;
    }
}

int TfmPatientStatement::PrintStatement(int ABillingProviderPK, int APatientPK, TDateTime ABalanceDate, int ADestination)
{
    PrepareStatement(ABillingProviderPK, APatientPK, ABalanceDate, ADestination);
    rptStatement.Print();
    return 1;
}
