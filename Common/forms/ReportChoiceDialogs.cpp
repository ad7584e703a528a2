#include "ReportChoiceDialogs.h"

#include "ClientDataSet.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "Preferences.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TfmDateRange.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const char *const YearSection = "YearSelect";

int CurrentYear() { return YearOf(Date()); }

} // namespace

// ---------------------------------------------------------------- year

TfmSelectYear::TfmSelectYear(QWidget *AOwner) : TfmReportParameterDialog(AOwner, "Select Year")
{
    QFormLayout *form;
    AddGroup("Year", form);
    spYear = new QSpinBox(this);
    spYear->setRange(0, 5000);
    form->addRow(spYear);
    FYear = ReadParameterInteger(YearSection, "Year", CurrentYear());
    spYear->setValue(FYear);
    TDateTime first;
    if (TryEncodeDate(FYear, 1, 1, first)) {
        FYearStart = first;
        FYearEnd = EncodeDate(FYear, 12, 31);
    }
}

void TfmSelectYear::TakeYear()
{
    const int year = spYear->value();
    const TDateTime first = EncodeDate(year, 1, 1);   // year 0 forms no date: the error is shown, the dialog stays
    FYear = year;
    FYearStart = first;
    FYearEnd = EncodeDate(year, 12, 31);
    WriteParameterInteger(YearSection, "Year", FYear);
}

bool TfmSelectYear::ValidateSelection()
{
    TakeYear();
    return true;
}

void TfmSelectYear::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    if (!AEvent->spontaneous()) CentreOnWindow(this, MainWindow());
}

TfmSelectBillProvYear::TfmSelectBillProvYear(QWidget *AOwner) : TfmSelectYear(AOwner)
{
    setWindowTitle("Billing Provider Year");
    QFormLayout *form;
    AddGroup("Billing Provider", form);
    cdsBillingProvider = new TClientDataSet(MainConnection, this);
    OpenBillingProviderList(*cdsBillingProvider);
    cbdbBillingProvider = new TListCombo(this);
    cbdbBillingProvider->SetList(cdsBillingProvider, "PK", "Description");
    form->addRow("Billing Provider", cbdbBillingProvider);
    // The remembered provider when the list still has it, else the first.
    cdsBillingProvider->First();
    const int kept = ReadParameterInteger("BillProvYear", "BillingProviderPK", -1);
    if (kept > 0) cdsBillingProvider->Locate("PK", TValue(kept));
    if (!cdsBillingProvider->IsEmpty()) cbdbBillingProvider->SetKey(cdsBillingProvider->FieldByName("PK").AsInteger());
}

bool TfmSelectBillProvYear::ValidateSelection()
{
    TakeYear();
    FBillingProviderPK = cbdbBillingProvider->Key();
    WriteParameterInteger("BillProvYear", "BillingProviderPK", FBillingProviderPK);
    FBillingProviderName = cbdbBillingProvider->HasChoice() ? RowPersonName(*cdsBillingProvider) : QString();
    return true;
}

// ---------------------------------------------------------------- billing provider, payer and year

TfmBillingProviderPayerYearSelect::TfmBillingProviderPayerYearSelect(QWidget *AOwner)
    : TfmReportParameterDialog(AOwner, "Billing Provider, Payer, Year Select")
{
    QFormLayout *form;
    AddGroup("Billing Provider", form);
    cdsBillingProvider = new TClientDataSet(MainConnection, this);
    cdsBillingProvider->SetCommandText("SELECT BILLINGPROVIDERPK, LASTORGNAME\nFROM BILLINGPROVIDER\nORDER BY LASTORGNAME");
    cdsBillingProvider->Open();
    cbdbBillingProvider = new TListCombo(this);
    cbdbBillingProvider->SetList(cdsBillingProvider, "BILLINGPROVIDERPK", "LASTORGNAME");
    form->addRow(cbdbBillingProvider);
    AddGroup("Payer", form);
    cdsPayer = new TClientDataSet(MainConnection, this);
    cdsPayer->SetCommandText("SELECT INSURANCEPK, DESCRIPT\nFROM INSURANCE\nORDER BY DESCRIPT");
    cdsPayer->Open();
    cbdbPayer = new TListCombo(this);
    cbdbPayer->SetList(cdsPayer, "INSURANCEPK", "DESCRIPT");
    form->addRow(cbdbPayer);
    AddGroup("Year", form);
    spYear = new QSpinBox(this);
    spYear->setRange(0, 5000);
    form->addRow(spYear);

    const char *const section = "BPYearSelect";
    const int provider = ReadParameterInteger(section, "BillingProvider", -1);
    if (provider > 0) cbdbBillingProvider->SetKey(provider);
    const int payer = ReadParameterInteger(section, "Payer", -1);
    if (payer > 0) cbdbPayer->SetKey(payer);
    spYear->setValue(ReadParameterInteger(section, "Year", CurrentYear()));
}

bool TfmBillingProviderPayerYearSelect::ValidateSelection()
{
    if (!cbdbBillingProvider->HasChoice()) return Refuse("You must select a Billing Provider");
    if (!cbdbPayer->HasChoice()) return Refuse("You must select a Payer");
    const char *const section = "BPYearSelect";
    WriteParameterInteger(section, "BillingProvider", cbdbBillingProvider->Key());
    WriteParameterInteger(section, "Payer", cbdbPayer->Key());
    WriteParameterInteger(section, "Year", spYear->value());
    FBillingProviderPK = cbdbBillingProvider->Key();
    FInsurancePK = cbdbPayer->Key();
    FYear = spYear->value();
    FBillingProviderName = cdsBillingProvider->FieldByName("LASTORGNAME").AsString();
    FInsuranceName = cdsPayer->FieldByName("DESCRIPT").AsString();
    return true;
}

// ---------------------------------------------------------------- billing provider and payer

TfmSelectBillingProviderPayer::TfmSelectBillingProviderPayer(QWidget *AOwner)
    : TfmReportParameterDialog(AOwner, "Select Billing Provider & Payer")
{
    QFormLayout *form;
    QGroupBox *box = AddGroup("Select Billing Provider && Payer", form);
    FChoice = new TBillingProviderPayerChoice(box, "BillProvPayer");
    cbdbBillingProvider = FChoice->cbdbBillingProvider;
    cbPayer = FChoice->cbPayer;
    FChoice->Restore();
}

int TfmSelectBillingProviderPayer::PayerPK() const { return FChoice->PayerPK; }
QString TfmSelectBillingProviderPayer::Payer() const { return FChoice->Payer; }
int TfmSelectBillingProviderPayer::BillingProviderPK() const { return FChoice->BillingProviderPK; }
QString TfmSelectBillingProviderPayer::BillingProvider() const { return FChoice->BillingProvider; }

bool TfmSelectBillingProviderPayer::ValidateSelection()
{
    if (!FChoice->Take(this)) return false;
    FChoice->Save();
    return true;
}

// ---------------------------------------------------------------- invoice type

TfmSelectInvoiceType::TfmSelectInvoiceType(QWidget *AOwner) : TfmReportParameterDialog(AOwner, "Select Invoice Type")
{
    QFormLayout *form;
    AddGroup("Invoice Types", form);
    cdsInvoiceType = new TClientDataSet(MainConnection, this);
    cdsInvoiceType->SetCommandText("SELECT INVOICETYPEPK, CODE, DESCRIPT\nFROM INVOICETYPE\nORDER BY DESCRIPT");
    cdsInvoiceType->Open();
    cbdbInvoiceType = new TListCombo(this);
    cbdbInvoiceType->SetList(cdsInvoiceType, "INVOICETYPEPK", "DESCRIPT");
    form->addRow(cbdbInvoiceType);
}

bool TfmSelectInvoiceType::ValidateSelection()
{
    if (!cdsInvoiceType->IsEmpty()) {
        FInvoiceTypePK = cdsInvoiceType->FieldByName("INVOICETYPEPK").AsInteger();
        FCode = cdsInvoiceType->FieldByName("CODE").AsString();
        FDescription = cdsInvoiceType->FieldByName("DESCRIPT").AsString();
    }
    return true;
}

// ---------------------------------------------------------------- admission indicator

TfmAdmissionIndicator::TfmAdmissionIndicator(QWidget *AOwner) : TfmReportParameterDialog(AOwner, "Admission Indicator")
{
    QFormLayout *form;
    AddGroup("Select Indicator", form);
    cbIndicator = new QComboBox(this);
    cbIndicator->addItems({"All", "Paid In Full", "Attorney", "Collections", "Appeals"});
    form->addRow(cbIndicator);
    const int kept = ReadParameterInteger("AdmissionIndicator", "LastSelected", 0);
    cbIndicator->setCurrentIndex(kept >= 0 && kept < cbIndicator->count() ? kept : 0);
}

TfmAdmissionIndicator::~TfmAdmissionIndicator()
{
    WriteParameterInteger("AdmissionIndicator", "LastSelected", cbIndicator->currentIndex());
}

bool TfmAdmissionIndicator::ValidateSelection()
{
    FIndicator = cbIndicator->currentIndex();
    return true;
}

// ---------------------------------------------------------------- restrict data

TfmRestrictData::TfmRestrictData(QWidget *AOwner, int AYear) : TfmReportParameterDialog(AOwner, "Restrict Data?")
{
    QFormLayout *form;
    AddGroup(QString(), form);
    form->addRow(new QLabel("Do not show data beyond the end of the period:", this));
    cbMonth = new QComboBox(this);
    cbMonth->addItems(MonthNames());
    seYear = new QSpinBox(this);
    seYear->setRange(2000, 3000);
    lbYear = new QLabel(this);
    form->addRow("Month", cbMonth);
    form->addRow("Year", seYear);
    form->addRow(lbYear);

    // The last day of the previous billing period.
    const TDateTime lastDay = IncDay(ReportPeriodStart(), -1);
    int year, month, day;
    DecodeDate(lastDay, year, month, day);
    if (AYear >= 2000) {
        seYear->setValue(AYear);
        seYear->hide();
        lbYear->setText(QString::number(AYear));
        cbMonth->setCurrentIndex(0);
    } else {
        seYear->setValue(year);
        cbMonth->setCurrentIndex(month - 1);
        lbYear->hide();
    }
}

TDateTime TfmRestrictData::PeriodEnding() const
{
    const int year = seYear->value();
    const int month = cbMonth->currentIndex() + 1;
    if (month < 1) return EncodeDate(year - 1, 12, 31);
    return IncDay(IncMonth(EncodeDate(year, month, 1), 1), -1);
}
