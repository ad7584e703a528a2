#include "TfmARReports.h"

#include "ClientDataSet.h"
#include "TfmDateRangeSelect.h"
#include "Currency.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "LedgerSql.h"
#include "ReportLayout.h"
#include "ReportParameterRoutines.h"
#include "ReportPeriods.h"
#include "TDataServices.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QList<TPipelineField> ARFields()
{
    using T = TReportFieldType;
    return {{"TRANSACTIONDATE", T::DateTime}, {"SURGERYDATE", T::DateTime}, {"LNAME", T::String},
            {"FNAME", T::String},           {"INVTOTAL", T::Currency},    {"RCPTTOTAL", T::Currency},
            {"SURGDATE", T::String},        {"OUTSTANDING", T::Currency}, {"PATNAME", T::String},
            {"BILLINGPROVIDER", T::String}, {"PERIODEND", T::DateTime},   {"PATID", T::String}};
}

} // namespace

TfmBaseARReport::TfmBaseARReport(QWidget *AOwner, const QString &AReportName, const QString &ACaption,
                                 const QString &ASection)
    : TfmTemplateReport(AOwner, AReportName, ACaption), cdsReport(ARFields()), FSection(ASection)
{
    SetReportPipeline(cdsReport.Pipeline());
    auto *gbProvider = new QGroupBox("Billing Provider", this);
    cbdbBillingProvider = new QComboBox(gbProvider);
    cbdbBillingProvider->setObjectName("cbdbBillingProvider");
    FillBillingProviders(cbdbBillingProvider);
    (new QVBoxLayout(gbProvider))->addWidget(cbdbBillingProvider);
    auto *gbEnding = new QGroupBox("Period Ending", this);
    TDateTime saved = 0;
    dtpEnding = NewReportDateEdit(ReadParameterDate(FSection, "ToYear", "ToMonth", "ToDay", saved) ? saved : Date(), gbEnding);
    dtpEnding->setObjectName("dtpEnding");
    (new QVBoxLayout(gbEnding))->addWidget(dtpEnding);
    pbAR = new QProgressBar(this);
    pbAR->setValue(0);
    AddControl(gbProvider);
    AddControl(gbEnding);
    AddControl(pbAR);
    SetWindowSize(420, 260);
    disconnect(btnPrintReport, &QPushButton::clicked, nullptr, nullptr);
    disconnect(btnEdit, &QPushButton::clicked, nullptr, nullptr);
    connect(btnPrintReport, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnPrintReportClick(); }); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnEditClick(); }); });
}

TfmBaseARReport::~TfmBaseARReport()
{
    WriteParameterDate(FSection, "ToYear", "ToMonth", "ToDay", FromQDate(dtpEnding->date()));
}

void TfmBaseARReport::BuildReport(int ABillingProviderPK, TDateTime APeriodEnd)
{
    cdsReport.Clear();
    QString providerName;
    {
        TClientDataSet p(MainConnection);
        p.SetCommandText("SELECT LASTORGNAME, FNAME FROM BILLINGPROVIDER WHERE BILLINGPROVIDERPK = :PK");
        p.ParamByName("PK").SetAsInteger(ABillingProviderPK);
        p.Open();
        if (!p.IsEmpty()) providerName = PersonName(p.FieldByName("LASTORGNAME").AsString(), p.FieldByName("FNAME").AsString());
    }
    TClientDataSet patients(MainConnection);
    patients.SetCommandText("SELECT DISTINCT PATIENTPK FROM TX WHERE BILLINGPROVIDERPK = :PK AND TRANSACTIONDATE < :BOUNDARY");
    patients.ParamByName("PK").SetAsInteger(ABillingProviderPK);
    patients.ParamByName("BOUNDARY").SetAsDateTime(RangeEnd(APeriodEnd));
    patients.Open();
    pbAR->setMaximum(patients.RecordCount());
    pbAR->setValue(0);
    for (patients.First(); !patients.Eof(); patients.Next()) {
        pbAR->setValue(pbAR->value() + 1);
        if (!patients.FieldByName("PATIENTPK").IsNull())
            AddPatientRows(ABillingProviderPK, patients.FieldByName("PATIENTPK").AsInteger(), APeriodEnd, providerName);
    }
    pbAR->setValue(0);
}

void TfmBaseARReport::AddPatientRows(int ABillingProviderPK, int APatientPK, TDateTime APeriodEnd,
                                     const QString &AProviderName)
{
    const TDateTime boundary = RangeEnd(APeriodEnd);
    auto append = [&](TClientDataSet &ds, const Currency &AInvoice, const Currency &AReceived, bool AInvoiceRow) {
        const QString last = ds.FieldByName("LNAME").AsString(), first = ds.FieldByName("FNAME").AsString();
        const TField &surgery = ds.FieldByName("SURGERYDATE");
        const bool hasSurgery = AInvoiceRow && !surgery.IsNull();
        cdsReport.Append({{"TRANSACTIONDATE", DateValue(ds.FieldByName("TRANSACTIONDATE").AsDateTime())},
                          {"SURGERYDATE", hasSurgery ? DateValue(surgery.AsDateTime()) : QVariant()},
                          {"LNAME", last},
                          {"FNAME", first},
                          {"INVTOTAL", MoneyValue(AInvoice)},
                          {"RCPTTOTAL", MoneyValue(AReceived)},
                          {"SURGDATE", hasSurgery ? ShortDateText(surgery.AsDateTime()) : QString()},
                          {"OUTSTANDING", MoneyValue(AInvoice + AReceived)},
                          {"PATNAME", PersonName(last, first)},
                          {"BILLINGPROVIDER", AProviderName},
                          {"PERIODEND", DateValue(DateOf(APeriodEnd))},
                          {"PATID", last.trimmed() + ", " + first.trimmed() + " (" + ds.FieldByName("PATIENTID").AsString().trimmed() + ")"}});
    };
    // One row per invoice (by its key), with what was posted against it before the boundary.
    TClientDataSet invoices(MainConnection);
    invoices.SetCommandText(
        "SELECT INV.TRANSACTIONPK, INV.TRANSACTIONDATE, ADMISSION.ADMITDATE AS SURGERYDATE, PATIENT.PATIENTID, PATIENT.LNAME,\n"
        "PATIENT.FNAME, INV.TOTAL, INV.TAX, INV.DISCOUNTAMOUNT,\n"
        + ledgersql::Money(ledgersql::BalanceRaw("INV", ":RBOUNDARY", "LB.TRANSACTIONTYPE <> 0")) + " AS RCPTTOTAL\n"
        "FROM TX INV\n"
        "JOIN PATIENT ON PATIENT.PATIENTPK = INV.PATIENTPK\n"
        // an invoice without a visit is owed all the same
        "LEFT JOIN ADMISSION ON ADMISSION.ADMISSIONPK = INV.ADMISSIONPK\n"
        "WHERE INV.TRANSACTIONTYPE = 0 AND INV.LINETYPE = 0 AND INV.BILLINGPROVIDERPK = :PK\n"
        "AND INV.PATIENTPK = :PATIENTPK AND INV.TRANSACTIONDATE < :BOUNDARY");
    invoices.AddField("RCPTTOTAL", ftCurrency);
    invoices.ParamByName("RBOUNDARY").SetAsDateTime(boundary);
    invoices.ParamByName("PK").SetAsInteger(ABillingProviderPK);
    invoices.ParamByName("PATIENTPK").SetAsInteger(APatientPK);
    invoices.ParamByName("BOUNDARY").SetAsDateTime(boundary);
    invoices.Open();
    const Currency cent = Currency::FromRaw(100);
    for (invoices.First(); !invoices.Eof(); invoices.Next()) {
        const Currency invoice = invoices.FieldByName("TOTAL").AsCurrency() + invoices.FieldByName("TAX").AsCurrency()
                                 + invoices.FieldByName("DISCOUNTAMOUNT").AsCurrency();
        const Currency received = invoices.FieldByName("RCPTTOTAL").AsCurrency();
        if (invoice + received > cent) append(invoices, invoice, received, true);
    }
    TClientDataSet receipts(MainConnection);
    receipts.SetCommandText("SELECT TX.TRANSACTIONDATE, TX.TOTAL, PATIENT.LNAME, PATIENT.FNAME, PATIENT.PATIENTID,\n"
                            "TX.TRANSACTIONDATE AS SURGERYDATE\n"
                            "FROM TX JOIN PATIENT ON PATIENT.PATIENTPK = TX.PATIENTPK\n"
                            "WHERE TX.PATIENTPK = :PATIENTPK AND TX.BILLINGPROVIDERPK = :PK AND TX.TRANSACTIONTYPE = 2\n"
                            "AND " + ledgersql::UnappliedCredit("TX", ":BOUNDARY") + " AND TX.TRANSACTIONDATE < :BOUNDARY");
    receipts.ParamByName("PATIENTPK").SetAsInteger(APatientPK);
    receipts.ParamByName("PK").SetAsInteger(ABillingProviderPK);
    receipts.ParamByName("BOUNDARY").SetAsDateTime(boundary);
    receipts.Open();
    for (receipts.First(); !receipts.Eof(); receipts.Next())
        append(receipts, Currency(), receipts.FieldByName("TOTAL").AsCurrency(), false);
}

bool TfmBaseARReport::Build()
{
    if (cbdbBillingProvider->currentIndex() < 0) {
        MessageDlg("You must select a Billing Provider", mtError, mbOK, this);
        return false;
    }
    BuildReport(cbdbBillingProvider->currentData().toInt(), FromQDate(dtpEnding->date()));
    SortReport();
    LoadReportFromTemplate(FReportName);
    return true;
}

void TfmBaseARReport::btnPrintReportClick()
{
    if (Build()) PrintReport();
}

void TfmBaseARReport::btnEditClick()
{
    if (DesignLevel() < 2) {
        ShowPermissionDenied(this);
        return;
    }
    if (Build()) EditReport();
}

TfmARByPatient::TfmARByPatient(QWidget *AOwner) : TfmBaseARReport(AOwner, "ARByPatient", "AR By Patient", "ARByPatient") {}

void TfmARByPatient::SortReport() { cdsReport.SortBy({"LNAME", "FNAME"}); }

TfmARByDate::TfmARByDate(QWidget *AOwner) : TfmBaseARReport(AOwner, "ARByDate", "AR By Date", "ARByDate") {}

void TfmARByDate::SortReport() { cdsReport.SortBy({"TRANSACTIONDATE"}); }
