#include "TfmPeriod.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "TButtonEdit.h"
#include "TDataServices.h"
#include "TFormKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The remembered date of a range edit: each missing part is today's; a combination that is no date is today.
TDateTime RememberedRangeDate(const char *ASection, const QString &APrefix)
{
    int year, month, day;
    DecodeDate(Date(), year, month, day);
    TDateTime value;
    if (!TryEncodeDate(ReadParameterInteger(ASection, APrefix + "Year", year), ReadParameterInteger(ASection, APrefix + "Month", month),
                       ReadParameterInteger(ASection, APrefix + "Day", day), value))
        value = Date();
    return value;
}

} // namespace

// ---------------------------------------------------------------- period

TfmPeriod::TfmPeriod(QWidget *AOwner) : TfmReportParameterDialog(AOwner, "Select Period")
{
    QFormLayout *form;
    gbPeriod = AddGroup("Period", form);
    cbMonth = new QComboBox(gbPeriod);
    cbMonth->addItems(MonthNames());
    spYear = new QSpinBox(gbPeriod);
    spYear->setRange(0, 3000);
    form->addRow("Month", cbMonth);
    form->addRow("Year", spYear);

    // The month before the practice's current billing period.
    FPeriodStart = IncMonth(ReportPeriodStart(), -1);
    int year, month, day;
    DecodeDate(FPeriodStart, year, month, day);
    cbMonth->setCurrentIndex(month - 1);
    spYear->setValue(year);
}

bool TfmPeriod::ValidateSelection()
{
    if (cbMonth->currentIndex() < 0) return Refuse("You must select a period.");
    FPeriodStart = EncodeDate(spYear->value(), cbMonth->currentIndex() + 1, 1);
    FPeriodEnd = IncDay(IncMonth(FPeriodStart, 1), -1);
    return true;
}

// ---------------------------------------------------------------- billing provider

TfmBillingProviderPeriod::TfmBillingProviderPeriod(QWidget *AOwner) : TfmPeriod(AOwner)
{
    setWindowTitle("Select BillingProvider & Period");
    QFormLayout *form;
    QGroupBox *box = AddGroup("Billing Provider", form);
    FProvider = new TPersonPick(box, PickBillingProvider);
    btnebBillingProvider = FProvider->Edit;
    form->addRow(btnebBillingProvider);
    FProvider->Pick();
}

bool TfmBillingProviderPeriod::ValidateSelection()
{
    if (!TfmPeriod::ValidateSelection()) return false;
    if (BillingProviderPK() <= 0) return Refuse("You must select a Billing Provider.");
    return true;
}

// ---------------------------------------------------------------- exclusions

TfmBillingProviderPeriodExcludeBefore::TfmBillingProviderPeriodExcludeBefore(QWidget *AOwner)
    : TfmBillingProviderPeriod(AOwner)
{
    setWindowTitle("Select Billing Provider & Period");
    QFormLayout *form;
    QGroupBox *box = AddGroup("Exclusions", form);
    ckbdbExclude = new QCheckBox("Show Invoices Since:", box);
    ebdtBefore = NewParameterDateEdit(box);
    auto *row = new QHBoxLayout;
    row->addWidget(ckbdbExclude);
    row->addWidget(ebdtBefore);
    form->addRow(row);
    connect(ckbdbExclude, &QCheckBox::clicked, this, [this] { ckbdbExcludeClick(); });

    const char *const section = "BillProvPeriodExclude";
    ckbdbExclude->setChecked(ReadParameterFlag(section, "Exclude"));
    TDateTime since;
    SetDateEditValue(ebdtBefore, ReadParameterDate(section, "ExcludeYear", "ExcludeMonth", "ExcludeDay", since) ? since : Date());
    ckbdbExcludeClick();
}

TfmBillingProviderPeriodExcludeBefore::~TfmBillingProviderPeriodExcludeBefore()
{
    const char *const section = "BillProvPeriodExclude";
    WriteParameterFlag(section, "Exclude", ckbdbExclude->isChecked());
    if (ckbdbExclude->isChecked())
        WriteParameterDate(section, "ExcludeYear", "ExcludeMonth", "ExcludeDay", DateEditValue(ebdtBefore));
}

void TfmBillingProviderPeriodExcludeBefore::ckbdbExcludeClick() { ebdtBefore->setEnabled(ckbdbExclude->isChecked()); }

bool TfmBillingProviderPeriodExcludeBefore::ValidateSelection()
{
    if (!TfmBillingProviderPeriod::ValidateSelection()) return false;
    FEndDate = PeriodEnd();
    FStartDate = 0;
    if (ckbdbExclude->isChecked()) {
        const TDateTime since = DateEditValue(ebdtBefore);
        if (since > PeriodEnd())
            return Refuse("Exclude before date must be prior or equal to the Period End Date of "
                          + FormatDateTime("ddddd", PeriodEnd(), LocaleFormatSettings()));
        FStartDate = since;
    }
    return true;
}

// ---------------------------------------------------------------- date range in the period

TfmBillingProviderPeriodRange::TfmBillingProviderPeriodRange(QWidget *AOwner) : TfmBillingProviderPeriod(AOwner)
{
    setWindowTitle("Period & Date Range");
    QFormLayout *form;
    QGroupBox *box = AddGroup("Date Range", form);
    dtFrom = NewParameterDateEdit(box);
    dtTo = NewParameterDateEdit(box);
    form->addRow("From", dtFrom);
    form->addRow("To", dtTo);
    SetDateEditValue(dtFrom, RememberedRangeDate("BillProvPeriodRange", "From"));
    SetDateEditValue(dtTo, RememberedRangeDate("BillProvPeriodRange", "To"));
}

void TfmBillingProviderPeriodRange::btnOKClick()
{
    FDateFrom = DateEditValue(dtFrom);
    FDateTo = DateEditValue(dtTo);
    TfmReportParameterDialog::btnOKClick();
    if (result() != mrOk) return;
    WriteParameterDate("BillProvPeriodRange", "FromYear", "FromMonth", "FromDay", FDateFrom);
    WriteParameterDate("BillProvPeriodRange", "ToYear", "ToMonth", "ToDay", FDateTo);
}

bool TfmBillingProviderPeriodRange::ValidateSelection()
{
    if (!TfmBillingProviderPeriod::ValidateSelection()) return false;
    if (DateEditValue(dtFrom) > DateEditValue(dtTo)) return Refuse("From Date must be before To Date");
    if (DateEditValue(dtTo) > PeriodEnd()) return Refuse("To Date cannot be after Period End.");
    return true;
}

// ---------------------------------------------------------------- physician

TfmBPPeriodPysician::TfmBPPeriodPysician(QWidget *AOwner) : TfmBillingProviderPeriod(AOwner)
{
    setWindowTitle("Select Report Parameters");
    QFormLayout *form;
    QGroupBox *box = AddGroup("Physican", form);
    cdsPhysician = new TClientDataSet(MainConnection, this);
    cdsPhysician->SetCommandText("SELECT PROVIDERPK, LASTORGNAME, FNAME, ISACTIVE\nFROM PROVIDER\nWHERE INTERNAL='T'\n"
                                 "ORDER BY LASTORGNAME, FNAME");
    AddPersonNameField(*cdsPhysician, "ProviderName", "LASTORGNAME", "FNAME");
    cdsPhysician->Open();
    cbdbPhysician = new TListCombo(box);
    cbdbPhysician->SetList(cdsPhysician, "PROVIDERPK", "ProviderName");
    form->addRow(cbdbPhysician);
    // A remembered physician no longer listed starts on the first one, as a first use does.
    const int kept = ReadParameterInteger("BPPeriodPysician", "PhysicianPK", -1);
    if ((kept < 0 || !cbdbPhysician->SetKey(kept)) && cbdbPhysician->count() > 0) cbdbPhysician->setCurrentIndex(0);
}

bool TfmBPPeriodPysician::ValidateSelection()
{
    if (!TfmBillingProviderPeriod::ValidateSelection()) return false;
    if (cbdbPhysician->HasChoice()) {
        FPhysicianLastOrgName = cdsPhysician->FieldByName("LASTORGNAME").AsString();
        FPhysicianFirstName = cdsPhysician->FieldByName("FNAME").AsString();
        FPhysicianFullName = cdsPhysician->FieldByName("ProviderName").AsString();
        FProviderPK = cdsPhysician->FieldByName("PROVIDERPK").AsInteger();
    }
    WriteParameterInteger("BPPeriodPysician", "PhysicianPK", FProviderPK);
    return true;
}

// ---------------------------------------------------------------- payers

TfmBillingProviderPeriodPayers::TfmBillingProviderPeriodPayers(QWidget *AOwner) : TfmBillingProviderPeriod(AOwner)
{
    setWindowTitle("Period & Payers");
    auto *box = new QGroupBox("Payers", this);
    lbPayers = new QListWidget(box);
    btnAdd = new QPushButton("+", box);
    btnAdd->setToolTip("Add a payer");
    btnDelete = new QPushButton("-", box);
    btnDelete->setToolTip("Remove the selected payer");
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnDelete);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(box);
    layout->addWidget(lbPayers, 1);
    layout->addLayout(buttons);
    AddSection(box);
    lbPayers->addItem("All");
    FKeys << "All";
    connect(btnAdd, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnAddClick(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnDeleteClick(); }); });
}

void TfmBillingProviderPeriodPayers::btnAddClick()
{
    TfmSelectPayer list(nullptr);
    if (ShowModal(list) != mrOk) return;
    if (FKeys == QStringList{"All"}) {
        FKeys.clear();
        lbPayers->clear();
    }
    FKeys << QString::number(list.PrimaryKeyValue());
    lbPayers->addItem(list.PayerName());
}

void TfmBillingProviderPeriodPayers::btnDeleteClick()
{
    const int row = lbPayers->currentRow();
    if (row < 0) {
        MessageDlg("You must select a Payer", mtError, mbOK, this);
        return;
    }
    if (FKeys.value(0) == "All") return;
    delete lbPayers->takeItem(row);
    FKeys.removeAt(row);
    if (FKeys.isEmpty()) {
        lbPayers->addItem("All");
        FKeys << "All";
    }
}

bool TfmBillingProviderPeriodPayers::ValidateSelection()
{
    if (!TfmBillingProviderPeriod::ValidateSelection()) return false;
    FPayerList = FKeys.join(',');
    return true;
}

// ---------------------------------------------------------------- invoice type

TfmPeriodInvoiceType::TfmPeriodInvoiceType(QWidget *AOwner) : TfmPeriod(AOwner)
{
    setWindowTitle("Select Period & InvoiceType");
    QFormLayout *form;
    QGroupBox *types = AddGroup("Invoice Type", form);
    cdsInvoiceType = new TClientDataSet(MainConnection, this);
    cdsInvoiceType->SetCommandText("SELECT INVOICETYPEPK, DESCRIPT\nFROM INVOICETYPE\nORDER BY DESCRIPT");
    cdsInvoiceType->Open();
    AddAllRow(*cdsInvoiceType, "INVOICETYPEPK", "DESCRIPT", "[All]");
    cbdbInvoiceType = new TListCombo(types);
    cbdbInvoiceType->SetList(cdsInvoiceType, "INVOICETYPEPK", "DESCRIPT");
    cbdbInvoiceType->SetKey(0);
    form->addRow(cbdbInvoiceType);
    QGroupBox *providers = AddGroup("Billing Provider", form);
    cdsBillingProvider = new TClientDataSet(MainConnection, this);
    cdsBillingProvider->SetCommandText("SELECT BILLINGPROVIDERPK, LASTORGNAME, FNAME\nFROM BILLINGPROVIDER\nORDER BY LASTORGNAME");
    AddPersonNameField(*cdsBillingProvider, "ProviderName", "LASTORGNAME", "FNAME");
    cdsBillingProvider->Open();
    cbdbBillingProvider = new TListCombo(providers);
    cbdbBillingProvider->SetList(cdsBillingProvider, "BILLINGPROVIDERPK", "ProviderName");
    form->addRow(cbdbBillingProvider);
}

bool TfmPeriodInvoiceType::ValidateSelection()
{
    if (!TfmPeriod::ValidateSelection()) return false;
    if (!cbdbBillingProvider->HasChoice()) return Refuse("You must select a Billing Provider");
    if (!cbdbInvoiceType->HasChoice()) return Refuse("You must select an Invoice Type");
    FInvoiceTypePK = cbdbInvoiceType->Key();
    FInvoiceType = cdsInvoiceType->FieldByName("DESCRIPT").AsString();
    FBillingProviderPK = cbdbBillingProvider->Key();
    FBillingProvider = cdsBillingProvider->FieldByName("ProviderName").AsString();
    return true;
}
