#include "TfmBillingActivityForPeriod.h"

#include "ClientDataSet.h"
#include "TfmDateRangeSelect.h"
#include "Currency.h"
#include "LedgerSql.h"
#include "ReportLayout.h"
#include "ReportParameterRoutines.h"
#include "ReportPeriods.h"
#include "TDataServices.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>

namespace {

const char *const PeriodSection = "BillingActivityPeriodRpt";

// %1: the activity's own rows; %2: the invoice whose current claim and coverage the row shows.
const char *const ActivitySql =
    "SELECT TX.TRANSACTIONDATE AS TransactionDate, TX.DISCOUNTAMOUNT AS Discount, TX.TAX AS Tax, TX.TOTAL AS SubTotal,\n"
    "ADMISSION.ADMITDATE AS DateOfService, ADMISSION.INSURANCEHISTORYPK AS InsuranceHistoryPK, PATIENT.LNAME AS LName,\n"
    "PATIENT.FNAME AS FName%3\n"
    "FROM TX\n"
    // every row of the ledger counts, with or without a visit
    "JOIN PATIENT ON PATIENT.PATIENTPK = TX.PATIENTPK\n"
    "LEFT JOIN ADMISSION ON ADMISSION.ADMISSIONPK = TX.ADMISSIONPK\n"
    "%2"
    "WHERE %1 AND TX.TRANSACTIONDATE >= :DATEFROM AND TX.TRANSACTIONDATE < :DATETO";

const char *const ClaimColumns =
    ", PCLAIM.PCLAIMPK AS ClaimPK, PCLAIM.CLAIMAMOUNT AS ClaimAmount, PCLAIM.REMITTED AS Remitted,\n"
    "PCLAIM.WRITEOFF AS WriteOff, INSURANCE.INSURANCEID AS COVERAGEPAYERID, INSURANCE.DESCRIPT AS COVERAGEPAYERNAME";

// The invoice's one current claim, so that no row is listed twice.
QString ClaimJoins(const QString &AInvoice)
{
    return ledgersql::CurrentClaimJoin(AInvoice) + "\n" + ledgersql::CoveragePayerJoins("ADMISSION") + "\n";
}

Currency Sum(TClientDataSet &ADataSet, const QString &AField)
{
    Currency sum;
    const int f = ADataSet.FieldByName(AField).Index();
    for (int r = 0; r < ADataSet.RecordCount(); ++r) {
        const QVariant v = ADataSet.RowValue(r, f);
        if (v.isValid() && !v.isNull()) sum += StorageToCurrency(ftCurrency, v);
    }
    return sum;
}

TDateTime SavedDate(const char *AYear, const char *AMonth, const char *ADay)
{
    TDateTime d = 0;
    return ReadParameterDate(PeriodSection, AYear, AMonth, ADay, d) ? d : Date();
}

} // namespace

TfmBillingActivityForPeriod::TfmBillingActivityForPeriod(QWidget *AOwner, int ABillingProviderPK)
    : TfmTemplateReport(AOwner, "Billing Activity For Period", "Billing Activity For Period"),
      cdsReport({{"BillingProviderPK", TReportFieldType::String}, {"ProviderName", TReportFieldType::String},
                 {"DateFrom", TReportFieldType::String}, {"DateTo", TReportFieldType::String},
                 {"InvoiceTotal", TReportFieldType::Currency}, {"CreditTotal", TReportFieldType::Currency},
                 {"AdjustmentTotal", TReportFieldType::Currency}, {"WriteOffTotal", TReportFieldType::Currency},
                 {"PaymentTotal", TReportFieldType::Currency}, {"ReceiptTotal", TReportFieldType::Currency}}),
      FBillingProviderPK(ABillingProviderPK)
{
    SetReportPipeline(cdsReport.Pipeline());
    cdsBillingProvider = NewDataSet("SELECT BILLINGPROVIDERPK, LASTORGNAME, FNAME, ADD1, ADD2, CITY, STATE, POSTALCODE,\n"
                                    "BILLINGPROVIDERID FROM BILLINGPROVIDER WHERE BILLINGPROVIDERPK = :PK",
                                    false);
    cdsBillingProvider->AddCalcField("DateFrom", ftString, 15);
    cdsBillingProvider->AddCalcField("DateTo", ftString, 15);
    cdsBillingProvider->OnCalcFields = [this](TClientDataSet &ds) {
        ds.FieldByName("DateFrom").SetAsString(ShortDateText(FFrom));
        ds.FieldByName("DateTo").SetAsString(ShortDateText(FTo));
    };
    cdsInvoices = NewActivity("Invoices",
                              QString(ActivitySql)
                                  .arg("TX.TRANSACTIONTYPE = 0 AND TX.LINETYPE = 0 AND TX.BILLINGPROVIDERPK = :PK",
                                       ClaimJoins("TX"), ClaimColumns),
                              true);
    cdsAdjustments = NewActivity(
        "Adjustments",
        QString(ActivitySql).arg("TX.TRANSACTIONTYPE = 4 AND TX.LINETYPE = 0 AND TX.BILLINGPROVIDERPK = :PK", QString(), QString()),
        false);
    for (auto [name, type] : {std::pair<const char *, int>{"Receipts", 2}, {"WriteOffs", 5}}) {
        // A receipt or write-off counts for its invoice's provider; one never applied to an invoice for its own.
        const QString joins = "LEFT JOIN TX INV ON INV.INVOICENO = TX.INVOICENO AND INV.TRANSACTIONTYPE = 0 AND INV.LINETYPE = 0\n"
                              + ClaimJoins("INV");
        TClientDataSet *ds = NewActivity(
            name,
            QString(ActivitySql)
                .arg(QString("TX.TRANSACTIONTYPE = %1 AND TX.LINETYPE = 0 AND COALESCE(INV.BILLINGPROVIDERPK, TX.BILLINGPROVIDERPK) = :PK")
                         .arg(type),
                     joins, ClaimColumns),
            true);
        (type == 2 ? cdsReceipts : cdsWriteOffs) = ds;
    }

    auto *gbPeriod = new QGroupBox("Period", this);
    dtFrom = NewReportDateEdit(Date(), gbPeriod);
    dtFrom->setObjectName("dtFrom");
    dtTo = NewReportDateEdit(Date(), gbPeriod);
    dtTo->setObjectName("dtTo");
    auto *form = new QFormLayout(gbPeriod);
    form->addRow("Date From", dtFrom);
    form->addRow("Date To", dtTo);
    AddControl(gbPeriod);
    SetWindowSize(420, 200);

    FillProviderRow();
    FFrom = SavedDate("YearFrom", "MonthFrom", "DayFrom");
    FTo = SavedDate("YearTo", "MonthTo", "DayTo");
    dtFrom->setDate(ToQDate(FFrom));
    dtTo->setDate(ToQDate(FTo));
    OpenActivity(FFrom, FTo);
}

TfmBillingActivityForPeriod::~TfmBillingActivityForPeriod()
{
    WriteParameterDate(PeriodSection, "YearFrom", "MonthFrom", "DayFrom", FromQDate(dtFrom->date()));
    WriteParameterDate(PeriodSection, "YearTo", "MonthTo", "DayTo", FromQDate(dtTo->date()));
}

TClientDataSet *TfmBillingActivityForPeriod::NewActivity(const QString &AName, const QString &ASql, bool APayer)
{
    TClientDataSet *ds = NewDataSet(ASql, false);
    ds->AddCalcField("Total", ftCurrency);
    ds->AddCalcField("PatientName", ftString, 100);
    if (APayer) {
        ds->AddCalcField("Payer", ftString, AName == "Invoices" ? 50 : 15);
        ds->AddCalcField("PayerName", ftString, 50);
    }
    ds->OnCalcFields = [APayer](TClientDataSet &d) {
        d.FieldByName("Total").SetAsCurrency(d.FieldByName("SubTotal").AsCurrency() + d.FieldByName("Tax").AsCurrency()
                                             + d.FieldByName("Discount").AsCurrency());
        d.FieldByName("PatientName").SetAsString(PatientNameText(d.FieldByName("LName").AsString(), d.FieldByName("FName").AsString()));
        if (!APayer) return;
        const bool patient = d.FieldByName("InsuranceHistoryPK").IsNull() || d.FieldByName("ClaimPK").IsNull();
        d.FieldByName("Payer").SetAsString(patient ? QString("Patient") : d.FieldByName("COVERAGEPAYERID").AsString().trimmed());
        d.FieldByName("PayerName").SetAsString(patient ? QString() : d.FieldByName("COVERAGEPAYERNAME").AsString().trimmed());
    };
    BindPipeline(AName, *ds);
    return ds;
}

void TfmBillingActivityForPeriod::showEvent(QShowEvent *event) { QDialog::showEvent(event); }

void TfmBillingActivityForPeriod::FillProviderRow()
{
    cdsBillingProvider->ParamByName("PK").SetAsInteger(FBillingProviderPK);
    cdsBillingProvider->Open();
    cdsReport.Clear();
    const QString name = cdsBillingProvider->IsEmpty()
                             ? QString()
                             : PersonName(cdsBillingProvider->FieldByName("LASTORGNAME").AsString(),
                                          cdsBillingProvider->FieldByName("FNAME").AsString());
    cdsReport.Append({{"BillingProviderPK", QString::number(FBillingProviderPK)}, {"ProviderName", name}});
}

void TfmBillingActivityForPeriod::OpenActivity(TDateTime AFrom, TDateTime ATo)
{
    for (TClientDataSet *ds : {cdsInvoices, cdsAdjustments, cdsReceipts, cdsWriteOffs}) {
        ds->Close();
        ds->ParamByName("DATEFROM").SetAsDateTime(DateOf(AFrom));
        ds->ParamByName("DATETO").SetAsDateTime(RangeEnd(ATo));
        ds->ParamByName("PK").SetAsInteger(FBillingProviderPK);
        ds->Open();
        ds->SetIndexFieldNames(ds == cdsAdjustments ? "TransactionDate" : "Payer;TransactionDate");
    }
}

void TfmBillingActivityForPeriod::ComputeTotals()
{
    FFrom = FromQDate(dtFrom->date());
    FTo = FromQDate(dtTo->date());
    OpenActivity(FFrom, FTo);
    cdsBillingProvider->Refresh();
    cdsReport.SetValue(0, "InvoiceTotal", MoneyValue(Sum(*cdsInvoices, "Total")));
    cdsReport.SetValue(0, "ReceiptTotal", MoneyValue(Sum(*cdsReceipts, "SubTotal")));
    cdsReport.SetValue(0, "AdjustmentTotal", MoneyValue(Sum(*cdsAdjustments, "Total")));
    cdsReport.SetValue(0, "WriteOffTotal", MoneyValue(Sum(*cdsWriteOffs, "Total")));
    cdsReport.SetValue(0, "DateFrom", ShortDateText(FFrom));
    cdsReport.SetValue(0, "DateTo", ShortDateText(FTo));
}

bool TfmBillingActivityForPeriod::PrintReport()
{
    ComputeTotals();
    LoadReportFromTemplate(FReportName);
    return TfmTemplateReport::PrintReport();
}

void TfmBillingActivityForPeriod::EditReport()
{
    ComputeTotals();
    LoadReportFromTemplate(FReportName);
    TfmTemplateReport::EditReport();
}
