#include "TfmProviderPeriodReport.h"

#include "ClientDataSet.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "ReportLayout.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TfmDateRangeSelect.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfmProviderPeriodReport::TfmProviderPeriodReport(QWidget *AOwner, const QString &ACaption)
    : QDialog(AOwner, FixedDialogFlags)
{
    ApplyDesignedFont(this);
    setWindowTitle(ACaption);
    cdsBillingProvider = new TClientDataSet(MainConnection, this);
    cdsBillingProvider->SetCommandText(
        "SELECT BILLINGPROVIDERPK, LASTORGNAME, FNAME FROM BILLINGPROVIDER ORDER BY LASTORGNAME");
    cdsBillingProvider->AddField("BILLINGPROVIDERPK", ftInteger);
    cdsBillingProvider->AddField("LASTORGNAME", ftString, 50);
    cdsBillingProvider->AddField("FNAME", ftString, 50);
    cdsBillingProvider->AddCalcField("FULLNAME", ftString, 110);
    cdsBillingProvider->OnCalcFields = [](TClientDataSet &ds) {
        const QString first = ds.FieldByName("FNAME").AsString().trimmed();
        const QString last = ds.FieldByName("LASTORGNAME").AsString().trimmed();
        ds.FieldByName("FULLNAME").SetAsString(first.isEmpty() ? last : last + ", " + first);
    };
    cdsInvoices = new TClientDataSet(MainConnection, this);

    auto *gbProvider = new QGroupBox("Billing Provider", this);
    cbdbBillingProvider = new QComboBox(gbProvider);
    cbdbBillingProvider->setObjectName("cbdbBillingProvider");
    cbdbBillingProvider->setMinimumWidth(280);
    auto *provider = new QVBoxLayout(gbProvider);
    provider->addWidget(cbdbBillingProvider);
    auto *gbDates = new QGroupBox("Date Range", this);
    dtFrom = NewReportDateEdit(Date(), gbDates);
    dtFrom->setObjectName("dtFrom");
    dtTo = NewReportDateEdit(Date(), gbDates);
    dtTo->setObjectName("dtTo");
    auto *dates = new QFormLayout(gbDates);
    dates->addRow("From", dtFrom);
    dates->addRow("To", dtTo);
    btnPrint = DialogButton("&Print", this);
    btnClose = DialogButton("&Close", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbProvider);
    layout->addWidget(gbDates);
    layout->addLayout(ButtonRow({btnPrint}, {btnClose}));
    connect(btnPrint, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnPrintClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Escape, btnClose);

    cdsBillingProvider->Open();
    for (cdsBillingProvider->First(); !cdsBillingProvider->Eof(); cdsBillingProvider->Next())
        cbdbBillingProvider->addItem(cdsBillingProvider->FieldByName("FULLNAME").AsString(),
                                     cdsBillingProvider->FieldByName("BILLINGPROVIDERPK").AsInteger());
    cbdbBillingProvider->setCurrentIndex(-1);
}

TfmProviderPeriodReport::~TfmProviderPeriodReport() = default;

void TfmProviderPeriodReport::DeclareInvoiceFields()
{
    cdsInvoices->AddField("TRANSACTIONDATE", ftDateTime);
    cdsInvoices->AddField("SURGERYDATE", ftDateTime);
    cdsInvoices->AddField("LNAME", ftString, 50);
    cdsInvoices->AddField("FNAME", ftString, 50);
    cdsInvoices->AddField("INVTOTAL", ftCurrency);
    cdsInvoices->AddCalcField("SURGDATE", ftString, 20);
    cdsInvoices->AddCalcField("PATNAME", ftString, 110);
    cdsInvoices->OnCalcFields = CalcInvoiceFields;
}

void TfmProviderPeriodReport::CalcInvoiceFields(TClientDataSet &ADataSet)
{
    const TField &surgery = ADataSet.FieldByName("SURGERYDATE");
    ADataSet.FieldByName("SURGDATE").SetAsString(surgery.IsNull() ? QString() : ShortDateText(surgery.AsDateTime()));
    ADataSet.FieldByName("PATNAME")
        .SetAsString(PatientNameText(ADataSet.FieldByName("LNAME").AsString(), ADataSet.FieldByName("FNAME").AsString()));
}

void TfmProviderPeriodReport::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    dtFrom->setDate(ToQDate(Date()));
    dtTo->setDate(ToQDate(Date()));
}

int TfmProviderPeriodReport::ChosenProviderPK() const
{
    return cbdbBillingProvider->currentIndex() < 0 ? 0 : cbdbBillingProvider->currentData().toInt();
}

QString TfmProviderPeriodReport::ChosenProviderName() const { return cbdbBillingProvider->currentText(); }

QString TfmProviderPeriodReport::PeriodText() const
{
    return ShortDateText(FromQDate(dtFrom->date())) + " Through " + ShortDateText(FromQDate(dtTo->date()));
}

void TfmProviderPeriodReport::OpenInvoices()
{
    cdsInvoices->ParamByName("BILLINGPROVIDERPK").SetAsInteger(ChosenProviderPK());
    cdsInvoices->ParamByName("FROMDATE").SetAsDateTime(FromQDate(dtFrom->date()));
    cdsInvoices->ParamByName("TODATE").SetAsDateTime(IncDay(FromQDate(dtTo->date()), 1));
    if (cdsInvoices->Active()) cdsInvoices->Refresh();
    else cdsInvoices->Open();
    cdsInvoices->First();
}

void TfmProviderPeriodReport::btnPrintClick()
{
    if (ChosenProviderPK() <= 0) return;
    PrintReport();
}
