#include "TfmBaseSelectionForm.h"
#include "DateEdits.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "Preferences.h"
#include "TDataServices.h"
#include "TFormKeys.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace Caremonprint {

namespace {

const char *const RangeSection = "PhysDateRangeSelect";

TDateTime RememberedDate(const char *AYear, const char *AMonth, const char *ADay)
{
    TDateTime date = 0;
    const bool valid = TryEncodeDate(ReadSetting(RangeSection, AYear).trimmed().toInt(),
                                     ReadSetting(RangeSection, AMonth).trimmed().toInt(),
                                     ReadSetting(RangeSection, ADay).trimmed().toInt(), date);
    return valid ? date : Date();
}

void RememberDate(const QDate &ADate, const char *AYear, const char *AMonth, const char *ADay)
{
    WriteSetting(RangeSection, AYear, QString::number(ADate.year()));
    WriteSetting(RangeSection, AMonth, QString::number(ADate.month()));
    WriteSetting(RangeSection, ADay, QString::number(ADate.day()));
}

bool Refuse(const QString &AText, QWidget *AOwner)
{
    MessageDlg(AText, mtError, mbOK, AOwner);
    return false;
}

} // namespace

// ---------------------------------------------------------------- base

TfmBaseSelectionForm::TfmBaseSelectionForm(QWidget *AOwner) : QDialog(AOwner, FixedDialogFlags)
{
    ApplyDesignedFont(this);
    setWindowTitle("Base Selection Form");
    pnSelection = new QWidget(this);
    gbSelection = new QGroupBox("Selection Criteria", pnSelection);
    SelectionLayout = new QFormLayout(gbSelection);
    auto *panel = new QVBoxLayout(pnSelection);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(gbSelection);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnSelection, 1);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    connect(btnOK, &QPushButton::clicked, this, &TfmBaseSelectionForm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmBaseSelectionForm::btnCancelClick);
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, btnOK);
    keys->Bind(Qt::Key_Escape, btnCancel);
    keys->Bind(Qt::Key_Cancel, btnCancel);   // Ctrl+Break
}

void TfmBaseSelectionForm::btnOKClick()
{
    RunGuarded([this] {
        if (ValidateSelection()) done(mrOk);
    });
}

void TfmBaseSelectionForm::btnCancelClick() { done(mrCancel); }

void LoadPhysicians(QComboBox *ACombo, bool AWithAll)
{
    TClientDataSet physicians(MainConnection);
    physicians.SetCommandText("SELECT PROVIDERPK, LASTORGNAME, FNAME FROM PROVIDER WHERE INTERNAL='T' ORDER BY LASTORGNAME");
    physicians.Open();
    ACombo->clear();
    if (AWithAll) ACombo->addItem("All", 0);
    for (; !physicians.Eof(); physicians.Next())
        ACombo->addItem(FormatPersonName(physicians.FieldByName("LASTORGNAME").AsString(),
                                         physicians.FieldByName("FNAME").AsString(), QString()),
                        physicians.FieldByName("PROVIDERPK").AsInteger());
    ACombo->setCurrentIndex(AWithAll ? 0 : -1);
}

// ---------------------------------------------------------------- physician and date range

TfmSelectPhysician::TfmSelectPhysician(QWidget *AOwner) : TfmBaseSelectionForm(AOwner)
{
    setWindowTitle("Select Physician");
    cbdbProvider = new QComboBox(gbSelection);
    cbdbProvider->setObjectName("cbdbProvider");
    cbdbProvider->setMinimumWidth(260);
    SelectionLayout->addRow("Physician", cbdbProvider);
    LoadPhysicians(cbdbProvider, false);
}

bool TfmSelectPhysician::ValidateSelection()
{
    if (cbdbProvider->currentIndex() < 0) return Refuse("You must select a Physician", this);
    FProviderPK = cbdbProvider->currentData().toInt();
    return true;
}

TfmSelectPhysicianDateRange::TfmSelectPhysicianDateRange(QWidget *AOwner) : TfmSelectPhysician(AOwner)
{
    setWindowTitle("Select Physician And Date Range");
    dteFrom = new TDateEdit(gbSelection);
    dteFrom->setObjectName("dteFrom");
    dteTo = new TDateEdit(gbSelection);
    dteTo->setObjectName("dteTo");
    for (QDateEdit *e : {dteFrom, dteTo}) e->setCalendarPopup(true);
    SelectionLayout->addRow("Date From", dteFrom);
    SelectionLayout->addRow("Date To", dteTo);
    dteFrom->setDate(ToQDate(RememberedDate("FromYear", "FromMonth", "FromDay")));
    dteTo->setDate(ToQDate(RememberedDate("ToYear", "ToMonth", "ToDay")));
}

TfmSelectPhysicianDateRange::~TfmSelectPhysicianDateRange()
{
    RememberDate(dteFrom->date(), "FromYear", "FromMonth", "FromDay");
    RememberDate(dteTo->date(), "ToYear", "ToMonth", "ToDay");
}

bool TfmSelectPhysicianDateRange::ValidateSelection()
{
    if (!TfmSelectPhysician::ValidateSelection()) return false;
    if (dteFrom->text().trimmed().isEmpty() || dteTo->text().trimmed().isEmpty())
        return Refuse("You must select a From Date", this);
    FDateFrom = FromQDate(dteFrom->date());
    FDateTo = FromQDate(dteTo->date());
    return true;
}

// ---------------------------------------------------------------- year, quarter, month

TfmSelectYear::TfmSelectYear(QWidget *AOwner) : TfmBaseSelectionForm(AOwner)
{
    setWindowTitle("Select Year");
    gbSelection->setTitle("Select Year");
    spYear = new QSpinBox(gbSelection);
    spYear->setObjectName("spYear");
    spYear->setRange(0, 5000);
    SelectionLayout->addRow("Year", spYear);
    TfmSelectYear::SetDefaults();
}

void TfmSelectYear::SetDefaults() { spYear->setValue(YearOf(Date())); }

void TfmSelectYear::ComputeRange()
{
    FYear = int(std::lround(spYear->value()));
    FStartDate = EncodeDate(FYear, 1, 1);
    FEndDate = EncodeDate(FYear, 12, 31);
}

bool TfmSelectYear::ValidateSelection()
{
    ComputeRange();
    return true;
}

TfmSelectQuater::TfmSelectQuater(QWidget *AOwner) : TfmSelectYear(AOwner)
{
    setWindowTitle("Select Quater");
    gbSelection->setTitle("Select Quater");
    cbQuater = new QComboBox(gbSelection);
    cbQuater->setObjectName("cbQuater");
    cbQuater->addItems({"1st Quater", "2nd Quater", "3rd Quater", "4th Quater"});
    SelectionLayout->addRow("Quater", cbQuater);
    TfmSelectQuater::SetDefaults();
}

void TfmSelectQuater::SetDefaults()
{
    TfmSelectYear::SetDefaults();
    cbQuater->setCurrentIndex((MonthOf(Date()) - 1) / 3);
}

void TfmSelectQuater::ComputeRange()
{
    TfmSelectYear::ComputeRange();
    FQuater = cbQuater->currentIndex() + 1;
    const int first = (FQuater - 1) * 3 + 1;
    FStartDate = EncodeDate(FYear, first, 1);
    FEndDate = EncodeDate(FYear, first + 2, DaysInAMonth(FYear, first + 2));
}

TfmSelectMonth::TfmSelectMonth(QWidget *AOwner) : TfmSelectYear(AOwner)
{
    setWindowTitle("Select Month");
    gbSelection->setTitle("Select Month");
    cbMonth = new QComboBox(gbSelection);
    cbMonth->setObjectName("cbMonth");
    cbMonth->addItems({"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
                       "Novemaber", "December"});
    SelectionLayout->addRow("Month", cbMonth);
    TfmSelectMonth::SetDefaults();
}

void TfmSelectMonth::SetDefaults()
{
    TfmSelectYear::SetDefaults();
    cbMonth->setCurrentIndex(MonthOf(Date()) - 1);
}

void TfmSelectMonth::ComputeRange()
{
    TfmSelectYear::ComputeRange();
    FStartDate = EncodeDate(FYear, cbMonth->currentIndex() + 1, 1);
    FEndDate = IncDay(IncMonth(FStartDate, 1), -1);
}

// ---------------------------------------------------------------- physician variants

template <class TBase>
TPhysicianPeriod<TBase>::TPhysicianPeriod(QWidget *AOwner, const QString &ACaption, const QString &AGroup) : TBase(AOwner)
{
    this->setWindowTitle(ACaption);
    this->gbSelection->setTitle(AGroup);
    cbdbProvider = new QComboBox(this->gbSelection);
    cbdbProvider->setObjectName("cbdbProvider");
    cbdbProvider->setMinimumWidth(260);
    this->SelectionLayout->insertRow(0, "Physician", cbdbProvider);
    LoadPhysicians(cbdbProvider, true);
}

template <class TBase> bool TPhysicianPeriod<TBase>::ValidateSelection()
{
    if (!TBase::ValidateSelection()) return false;
    FProviderPK = cbdbProvider->currentIndex() < 0 ? 0 : cbdbProvider->currentData().toInt();
    return true;
}

template class TPhysicianPeriod<TfmSelectYear>;
template class TPhysicianPeriod<TfmSelectQuater>;
template class TPhysicianPeriod<TfmSelectMonth>;

TfmSelectPhysicianYear::TfmSelectPhysicianYear(QWidget *AOwner)
    : TPhysicianPeriod<TfmSelectYear>(AOwner, "Se;lect Physician And Year", "Select Physician && Year")
{
}

TfmSelectPhysicianQuater::TfmSelectPhysicianQuater(QWidget *AOwner)
    : TPhysicianPeriod<TfmSelectQuater>(AOwner, "fmSelectPhysicianQuater", "Select Physician && Quater")
{
}

TfmSelectPhysicianMonth::TfmSelectPhysicianMonth(QWidget *AOwner)
    : TPhysicianPeriod<TfmSelectMonth>(AOwner, "Select Physician & Month", "Select Physician && Month")
{
}

// ---------------------------------------------------------------- billing type

TfmBillingTypeSelect::TfmBillingTypeSelect(QWidget *AOwner) : TfmBaseSelectionForm(AOwner)
{
    setWindowTitle("Billing Type");
    cbdbInvoiceType = new QComboBox(gbSelection);
    cbdbInvoiceType->setObjectName("cbdbInvoiceType");
    cbdbInvoiceType->setMinimumWidth(200);
    SelectionLayout->addRow("Billing Type", cbdbInvoiceType);
    TClientDataSet types(MainConnection);
    types.SetCommandText("SELECT INVOICETYPEPK, CODE FROM INVOICETYPE ORDER BY CODE");
    types.Open();
    cbdbInvoiceType->addItem("[All]", 0);
    for (; !types.Eof(); types.Next())
        cbdbInvoiceType->addItem(types.FieldByName("CODE").AsString(), types.FieldByName("INVOICETYPEPK").AsInteger());
    cbdbInvoiceType->setCurrentIndex(0);
}

bool TfmBillingTypeSelect::ValidateSelection()
{
    FInvoiceTypePK = cbdbInvoiceType->currentIndex() < 0 ? 0 : cbdbInvoiceType->currentData().toInt();
    return true;
}

} // namespace Caremonprint
