#include "TfmDateRange.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "Preferences.h"
#include "TButtonEdit.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TfmLookUpCPT.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char *const DateRangeSection = "DateRange";

const std::vector<TGridColumn> &PlanColumns()
{
    static const std::vector<TGridColumn> columns = {{"CODE", "Code"}, {"DESCRIPT", "Description"}};
    return columns;
}

TClientDataSet *OpenList(QObject *AOwner, const QString &ASQL)
{
    auto *list = new TClientDataSet(MainConnection, AOwner);
    list->SetCommandText(ASQL);
    list->Open();
    return list;
}

} // namespace

// ---------------------------------------------------------------- date range

TfmDateRange::TfmDateRange(QWidget *AOwner) : TfmReportParameterDialog(AOwner, "Date Range")
{
    QFormLayout *form;
    gbSelectDates = AddGroup("Select Dates", form);
    dtFrom = NewParameterDateEdit(gbSelectDates);
    dtFrom->setObjectName("dtFrom");
    dtTo = NewParameterDateEdit(gbSelectDates);
    dtTo->setObjectName("dtTo");
    form->addRow("Date From", dtFrom);
    form->addRow("Date To", dtTo);
    TDateTime kept;
    if (ReadParameterDate(DateRangeSection, "FromYear", "FromMonth", "FromDay", kept)) SetDateEditValue(dtFrom, kept);
    if (ReadParameterDate(DateRangeSection, "ToYear", "ToMonth", "ToDay", kept)) SetDateEditValue(dtTo, kept);
}

TfmDateRange::~TfmDateRange()
{
    WriteParameterDate(DateRangeSection, "FromYear", "FromMonth", "FromDay", FromDate());
    WriteParameterDate(DateRangeSection, "ToYear", "ToMonth", "ToDay", ToDate());
}

TDateTime TfmDateRange::FromDate() const { return DateEditValue(dtFrom); }

TDateTime TfmDateRange::ToDate() const { return DateEditValue(dtTo); }

// ---------------------------------------------------------------- billing provider, provider

TfmPersonDateRange::TfmPersonDateRange(QWidget *AOwner, const QString &ACaption, const QString &AGroup,
                                       bool (*APick)(TPickedPerson &))
    : TfmDateRange(AOwner)
{
    setWindowTitle(ACaption);
    QFormLayout *form;
    QGroupBox *box = AddGroup(AGroup, form);
    FProvider = new TPersonPick(box, APick);
    btnebProvider = FProvider->Edit;
    form->addRow(btnebProvider);
    FProvider->Pick();
}

bool TfmPersonDateRange::ValidateSelection()
{
    if (FProvider->Person.PK < 0) return Refuse("You must select a Provider");
    return true;
}

TfmBillingProviderDateRange::TfmBillingProviderDateRange(QWidget *AOwner)
    : TfmPersonDateRange(AOwner, "Billing Provider Date Range", "Biiling Provider", PickBillingProvider)
{
}

TfmProviderDateRange::TfmProviderDateRange(QWidget *AOwner)
    : TfmPersonDateRange(AOwner, "Select Provider And Date Range", "Select Provider", PickProvider)
{
}

// ---------------------------------------------------------------- physician

TfmBillingProviderPhysicianDateRange::TfmBillingProviderPhysicianDateRange(QWidget *AOwner, bool AShowAll)
    : TfmBillingProviderDateRange(AOwner)
{
    setWindowTitle("Billing Provider Physician Date Range");
    QFormLayout *form;
    QGroupBox *box = AddGroup("Physician", form);
    FPhysician = new TPersonPick(box, PickProvider);
    btnebPhysician = FPhysician->Edit;
    ckbAll = new QCheckBox("All", box);
    ckbAll->setVisible(AShowAll);
    form->addRow(btnebPhysician);
    form->addRow(ckbAll);
    connect(ckbAll, &QCheckBox::clicked, this, [this] { ckbAllClick(); });
    if (AShowAll && MessageDlg("Run report for all Physicians?", mtConfirmation, mbYesNo, this) == mrYes) {
        ckbAll->setChecked(true);
        btnebPhysician->setEnabled(false);
    } else {
        FPhysician->Pick();
    }
}

void TfmBillingProviderPhysicianDateRange::ckbAllClick()
{
    const bool all = ckbAll->isChecked();
    btnebPhysician->setEnabled(!all);
    if (all) FPhysician->Clear();
}

bool TfmBillingProviderPhysicianDateRange::ValidateSelection()
{
    if (!ckbAll->isChecked() && PhysicianPK() < 0) return Refuse("You must select a Physician");
    return TfmPersonDateRange::ValidateSelection();
}

// ---------------------------------------------------------------- physician group

TfmBillingProviderPhysGroup::TfmBillingProviderPhysGroup(QWidget *AOwner) : TfmBillingProviderDateRange(AOwner)
{
    setWindowTitle("BillingProvider/Group");
    QFormLayout *form;
    QGroupBox *box = AddGroup("Physician Group", form);
    cdsPhysicianGroup = OpenList(this, "SELECT PHYSICIANGROUPPK, DESCRIPT \nFROM PHYSICIANGROUP\nORDER BY DESCRIPT");
    cbdbPhysicianGroup = new TListCombo(box);
    cbdbPhysicianGroup->SetList(cdsPhysicianGroup, "PHYSICIANGROUPPK", "DESCRIPT");
    if (cbdbPhysicianGroup->count() > 0) cbdbPhysicianGroup->setCurrentIndex(0);
    form->addRow(cbdbPhysicianGroup);
}

bool TfmBillingProviderPhysGroup::ValidateSelection()
{
    if (!cbdbPhysicianGroup->HasChoice()) return Refuse("You must select a Group");
    FPhysicianGroupPK = cbdbPhysicianGroup->Key();
    return TfmPersonDateRange::ValidateSelection();
}

// ---------------------------------------------------------------- invoice type

TfmBillingProviderInvoiceType::TfmBillingProviderInvoiceType(QWidget *AOwner) : TfmBillingProviderDateRange(AOwner)
{
    setWindowTitle("Select Billing Provider & Invoice Type");
    QFormLayout *form;
    QGroupBox *box = AddGroup("Invoice Type", form);
    cdsInvoiceType = OpenList(this, "SELECT INVOICETYPEPK, CODE, DESCRIPT\nFROM INVOICETYPE\nORDER BY DESCRIPT");
    cbdbInvoiceType = new TListCombo(box);
    cbdbInvoiceType->SetList(cdsInvoiceType, "INVOICETYPEPK", "DESCRIPT");
    form->addRow(cbdbInvoiceType);
}

bool TfmBillingProviderInvoiceType::ValidateSelection()
{
    if (!cbdbInvoiceType->HasChoice()) return Refuse("You must select an invoice type.");
    FInvoiceTypePK = cbdbInvoiceType->Key();
    FDescription = cdsInvoiceType->FieldByName("DESCRIPT").AsString();
    return TfmPersonDateRange::ValidateSelection();
}

// ---------------------------------------------------------------- CPT filter

TfmCPTFilter::TfmCPTFilter(QWidget *AOwner) : TfmBillingProviderDateRange(AOwner)
{
    setWindowTitle("fmCPTFilter");
    QFormLayout *form;
    QGroupBox *box = AddGroup("CPT", form);
    btnebCPTCode = new TButtonEdit(box);
    ckbPartial = new QCheckBox("Partial", box);
    lbDescription = new QLabel(box);
    form->addRow(btnebCPTCode);
    form->addRow(ckbPartial);
    form->addRow(lbDescription);
    connect(btnebCPTCode, &TButtonEdit::ButtonClicked, this, [this] { RunGuarded([this] { btnebCPTCodeButtonClick(); }); });
    connect(ckbPartial, &QCheckBox::clicked, this, [this] { ckbPartialClick(); });

    const char *const section = "CPTFilter";
    ckbPartial->setChecked(ReadParameterFlag(section, "Partial"));
    btnebCPTCode->Edit()->setReadOnly(!ckbPartial->isChecked());
    btnebCPTCode->SetText(ReadSetting(section, "CPTCode"));
    if (ckbPartial->isChecked()) {
        FCodeSetPK = ReadParameterInteger(section, "CodeSetPK", -1);
        FCPTDescription = ReadSetting(section, "CPTDescription");
        lbDescription->setText(FCPTDescription);
    }
}

void TfmCPTFilter::btnebCPTCodeButtonClick()
{
    TfmLookUpCPT search(nullptr, 0, false, false);
    if (ShowModal(search) != mrOk) return;
    FCodeSetPK = search.CodeSetPK();
    FCPTCode = search.Code();
    FCPTDescription = search.Description();
    lbDescription->setText(FCPTDescription);
    btnebCPTCode->SetText(FCPTCode);
}

void TfmCPTFilter::ckbPartialClick()
{
    const bool partial = ckbPartial->isChecked();
    btnebCPTCode->Edit()->setReadOnly(!partial);
    FCodeSetPK = -1;
    FCPTCode.clear();
    FCPTDescription.clear();
    if (!partial) {
        lbDescription->clear();
        btnebCPTCode->SetText(QString());
    }
}

bool TfmCPTFilter::ValidateSelection()
{
    if (ckbPartial->isChecked()) {
        const QString code = btnebCPTCode->Text().trimmed();
        if (code.isEmpty()) return Refuse("You must enter a CPT Code");
        FPartial = true;
        FCPTCode = code;
    } else {
        if (FCodeSetPK == -1) return Refuse("You must select a CPT Code");
        FPartial = false;
    }
    return TfmPersonDateRange::ValidateSelection();
}

// ---------------------------------------------------------------- CPT and location

TfmCPTDateRange::TfmCPTDateRange(QWidget *AOwner, bool ACanSelectAll) : TfmDateRange(AOwner)
{
    setWindowTitle("CPT & Date Range");
    QFormLayout *form;
    QGroupBox *box = AddGroup("Select CPT Code", form);
    btnebCPT = new QLineEdit(box);
    btnebCPT->setReadOnly(true);
    form->addRow(btnebCPT);
    TfmLookUpCPT search(nullptr, 0, ACanSelectAll, false);
    if (ShowModal(search) != mrOk) return;
    FCodeSetPK = search.CodeSetPK();
    FCode = search.Code();
    FDescription = search.Description();
    FFormattedCode = search.FormattedCode();
    FUseAllCodes = search.UseAll();
    btnebCPT->setText(FUseAllCodes ? QString("All") : FFormattedCode + ": " + FDescription);
}

TfmCPTLocationDateRange::TfmCPTLocationDateRange(QWidget *AOwner, bool ACanSelectAll) : TfmCPTDateRange(AOwner, ACanSelectAll)
{
    setWindowTitle("fmCPTLocationDateRange");
    QFormLayout *form;
    QGroupBox *box = AddGroup("Select Location", form);
    cdsLocation = OpenList(this, "SELECT LOCATIONPK, DESCRIPT\nFROM\nLOCATION");
    AddAllRow(*cdsLocation, "LOCATIONPK", "DESCRIPT", "All");
    cdsLocation->SetIndexFieldNames("DESCRIPT");
    cbdbLocation = new TListCombo(box);
    cbdbLocation->SetList(cdsLocation, "LOCATIONPK", "DESCRIPT");
    cbdbLocation->SetKey(0);
    form->addRow(cbdbLocation);
}

bool TfmCPTLocationDateRange::ValidateSelection()
{
    FLocationPK = cbdbLocation->Key();
    FLocation = cbdbLocation->HasChoice() ? cdsLocation->FieldByName("DESCRIPT").AsString() : QString();
    return true;
}

// ---------------------------------------------------------------- invoice types

TfmInvoiceTypeDateRange::TfmInvoiceTypeDateRange(QWidget *AOwner) : TfmDateRange(AOwner)
{
    setWindowTitle("Invoice Type & Date Range");
    clInvoiceType = new QListWidget(this);
    auto add = [this](const QString &AText, const QString &AKey, bool ATicked) {
        auto *item = new QListWidgetItem(AText, clInvoiceType);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(ATicked ? Qt::Checked : Qt::Unchecked);
        FKeys << AKey;
    };
    add("All", "0", true);
    TClientDataSet types(MainConnection);
    types.SetCommandText("SELECT INVOICETYPEPK, CODE, DESCRIPT, ACTIVE\nFROM INVOICETYPE \nORDER BY DESCRIPT");
    types.Open();
    for (types.First(); !types.Eof(); types.Next())
        add(types.FieldByName("DESCRIPT").AsString(), types.FieldByName("INVOICETYPEPK").AsString(), false);
    AddSection(clInvoiceType);
    connect(clInvoiceType, &QListWidget::itemChanged, this, &TfmInvoiceTypeDateRange::clInvoiceTypeChange);
}

void TfmInvoiceTypeDateRange::clInvoiceTypeChange(QListWidgetItem *AItem)
{
    if (FChanging || !AItem) return;
    FChanging = true;
    const int row = clInvoiceType->row(AItem);
    if (row != 0) {
        clInvoiceType->item(0)->setCheckState(Qt::Unchecked);
    } else if (AItem->checkState() == Qt::Checked) {
        for (int i = 1; i < clInvoiceType->count(); ++i) clInvoiceType->item(i)->setCheckState(Qt::Unchecked);
    }
    FChanging = false;
}

QString TfmInvoiceTypeDateRange::PKList() const
{
    QStringList keys;
    for (int i = 0; i < clInvoiceType->count(); ++i)
        if (clInvoiceType->item(i)->checkState() == Qt::Checked) keys << FKeys.value(i);
    return keys.join(',');
}

bool TfmInvoiceTypeDateRange::ValidateSelection()
{
    // An empty list would select no invoice type at all: the report would come out empty without saying why.
    if (PKList().isEmpty()) return Refuse("You must select an invoice type");
    return true;
}

// ---------------------------------------------------------------- location

TfmLocationDateRange::TfmLocationDateRange(QWidget *AOwner) : TfmDateRange(AOwner)
{
    setWindowTitle("Select Date Range & Location");
    QFormLayout *form;
    QGroupBox *box = AddGroup("Location", form);
    cdsLocation = OpenList(this, "SELECT LOCATIONPK, DESCRIPT \nFROM LOCATION\nORDER BY DESCRIPT");
    cbdbLocation = new TListCombo(box);
    cbdbLocation->SetList(cdsLocation, "LOCATIONPK", "DESCRIPT");
    cbdbLocation->SetKey(ReadParameterInteger("LocationDateRange", "LocationPK", -1));
    form->addRow(cbdbLocation);
}

TfmLocationDateRange::~TfmLocationDateRange()
{
    if (result() == mrOk) WriteParameterInteger("LocationDateRange", "LocationPK", FLocationPK);
}

bool TfmLocationDateRange::ValidateSelection()
{
    if (!cbdbLocation->HasChoice()) return Refuse("You must select a Location.");
    FLocation = cdsLocation->FieldByName("DESCRIPT").AsString();
    FLocationPK = cdsLocation->FieldByName("LOCATIONPK").AsInteger();
    return true;
}

// ---------------------------------------------------------------- billing provider and payer

TBillingProviderPayerChoice::TBillingProviderPayerChoice(QGroupBox *ABox, const QString &ASection)
    : QObject(ABox), FSection(ASection)
{
    auto *form = qobject_cast<QFormLayout *>(ABox->layout());
    if (!form) form = new QFormLayout(ABox);
    cdsBillingProvider = new TClientDataSet(MainConnection, this);
    OpenBillingProviderList(*cdsBillingProvider);
    cbdbBillingProvider = new TListCombo(ABox);
    cbdbBillingProvider->SetList(cdsBillingProvider, "PK", "Description");
    cbPayer = new TPayerCombo(ABox);
    cbPayer->Fill();
    form->addRow("Billing Provider", cbdbBillingProvider);
    form->addRow("Payer", cbPayer);
}

void TBillingProviderPayerChoice::Restore()
{
    cbPayer->SetPayerKey(ReadParameterInteger(FSection, "Payer", 0));
    const int provider = ReadParameterInteger(FSection, "BillingProvider", -1);
    if (provider > 0) cbdbBillingProvider->SetKey(provider);
}

void TBillingProviderPayerChoice::Save() const
{
    WriteSetting(FSection, "Payer", QString::number(PayerPK));
    WriteParameterInteger(FSection, "BillingProvider", BillingProviderPK);
}

bool TBillingProviderPayerChoice::Take(QWidget *ADialog)
{
    const QString missing = !cbdbBillingProvider->HasChoice() ? "You must select a Billing Provider."
                            : !cbPayer->HasChoice()           ? "You must select a Payer."
                                                              : QString();
    if (!missing.isEmpty()) {
        MessageDlg(missing, mtError, mbOK, ADialog);
        return false;
    }
    PayerPK = cbPayer->PayerKey();
    Payer = cbPayer->currentText();
    BillingProviderPK = cbdbBillingProvider->Key();
    BillingProvider = RowPersonName(*cdsBillingProvider);
    return true;
}

TfmPayerDateRange::TfmPayerDateRange(QWidget *AOwner) : TfmDateRange(AOwner)
{
    setWindowTitle("Select Payer & Date Range");
    gbBillingProviderPayer = new QGroupBox("Select Billing Provider && Payer", this);
    new QFormLayout(gbBillingProviderPayer);
    FChoice = new TBillingProviderPayerChoice(gbBillingProviderPayer, "PayerDateRange");
    cbdbBillingProvider = FChoice->cbdbBillingProvider;
    cbPayer = FChoice->cbPayer;
    AddSection(gbBillingProviderPayer);
    FChoice->Restore();
}

void TfmPayerDateRange::SaveSettings() { FChoice->Save(); }

bool TfmPayerDateRange::ValidateSelection()
{
    if (!FChoice->Take(this)) return false;
    SaveSettings();
    return true;
}

// ---------------------------------------------------------------- procedure code with payer or payer group

TCPTPick::TCPTPick(QWidget *AParent, const QString &ASection) : QObject(AParent), FSection(ASection)
{
    Edit = new TButtonEdit(AParent);
    connect(Edit, &TButtonEdit::ButtonClicked, this, [this] { RunGuarded([this] { Pick(); }); });
}

void TCPTPick::Restore()
{
    CodeSetPK = ReadParameterInteger(FSection, "CodeSetPK", -1);
    CodeID = ReadSetting(FSection, "CodeID");
    ShortDesc = ReadSetting(FSection, "ShortDesc");
    if (!CodeID.isEmpty()) Show();
}

void TCPTPick::Save() const
{
    WriteParameterInteger(FSection, "CodeSetPK", CodeSetPK);
    WriteSetting(FSection, "CodeID", CodeID);
    WriteSetting(FSection, "ShortDesc", ShortDesc);
}

void TCPTPick::Pick()
{
    TfmLookUpCPT search(nullptr, 0, false, true);
    if (ShowModal(search) != mrOk) return;
    CodeSetPK = search.CodeSetPK();
    ShortDesc = search.Description();
    CodeID = search.Code();
    Show();
}

void TCPTPick::Show() { Edit->SetText(CodeID + ": " + ShortDesc); }

TfmCPTPayerDateRange::TfmCPTPayerDateRange(QWidget *AOwner) : TfmPayerDateRange(AOwner)
{
    setWindowTitle("Select CPT, Payer & Date Range");
    FCPT = new TCPTPick(gbBillingProviderPayer, "CPTPayerDateRange");
    btnebCPT = FCPT->Edit;
    qobject_cast<QFormLayout *>(gbBillingProviderPayer->layout())->addRow("CPT Code", btnebCPT);
    FCPT->Restore();
}

void TfmCPTPayerDateRange::SaveSettings()
{
    FCPT->Save();
    TfmPayerDateRange::SaveSettings();
}

bool TfmCPTPayerDateRange::ValidateSelection()
{
    if (CodeSetPK() == -1) return Refuse("You must select a CPT code");
    return TfmPayerDateRange::ValidateSelection();
}

TfmPayerGroupDateRange::TfmPayerGroupDateRange(QWidget *AOwner) : TfmDateRange(AOwner)
{
    setWindowTitle("Select Payer Group & Date Range");
    auto *form = qobject_cast<QFormLayout *>(gbSelectDates->layout());
    cdsBillingProvider = new TClientDataSet(MainConnection, this);
    OpenBillingProviderList(*cdsBillingProvider);
    cbdbBillingProvider = new TListCombo(gbSelectDates);
    cbdbBillingProvider->SetList(cdsBillingProvider, "PK", "LNAME");
    cdsPayerGroup = OpenList(this, "SELECT DISTINCT(INSURANCEGROUP) InsuranceGroup\nFROM INSURANCE\n"
                                   "WHERE INSURANCEGROUP IS NOT NULL\nORDER BY InsuranceGroup");
    cbdbPayerGroup = new TListCombo(gbSelectDates);
    cbdbPayerGroup->SetList(cdsPayerGroup, "InsuranceGroup", "InsuranceGroup");
    form->addRow("Billing Provider", cbdbBillingProvider);
    form->addRow("Payer Groups", cbdbPayerGroup);

    const char *const section = "PayerGroupDateRange";
    const QString group = ReadSetting(section, "PayerGroup");
    if (!group.isEmpty()) cbdbPayerGroup->SetKey(group);
    const int provider = ReadParameterInteger(section, "BillingProvider", -1);
    if (provider > 0) cbdbBillingProvider->SetKey(provider);
}

void TfmPayerGroupDateRange::SaveSettings()
{
    WriteSetting("PayerGroupDateRange", "PayerGroup", FPayerGroup);
    WriteParameterInteger("PayerGroupDateRange", "BillingProvider", FBillingProviderPK);
}

bool TfmPayerGroupDateRange::ValidateSelection()
{
    if (!cbdbBillingProvider->HasChoice()) return Refuse("You must select a Billing Provider.");
    if (!cbdbPayerGroup->HasChoice()) return Refuse("You must select a Payer Group.");
    FPayerGroup = cbdbPayerGroup->KeyText();
    FBillingProviderPK = cbdbBillingProvider->Key();
    FBillingProvider = RowPersonName(*cdsBillingProvider);
    SaveSettings();
    return true;
}

TfmCPTPayerGroupDateRange::TfmCPTPayerGroupDateRange(QWidget *AOwner) : TfmPayerGroupDateRange(AOwner)
{
    setWindowTitle("Select Payer Group, Date Range  and CPT");
    FCPT = new TCPTPick(gbSelectDates, "CPTPayerGroupDateRange");
    btnebCPT = FCPT->Edit;
    qobject_cast<QFormLayout *>(gbSelectDates->layout())->addRow("CPT Code", btnebCPT);
    FCPT->Restore();
}

void TfmCPTPayerGroupDateRange::SaveSettings()
{
    FCPT->Save();
    TfmPayerGroupDateRange::SaveSettings();
}

bool TfmCPTPayerGroupDateRange::ValidateSelection()
{
    if (CodeSetPK() == -1) return Refuse("You must select a CPT code");
    return TfmPayerGroupDateRange::ValidateSelection();
}

// ---------------------------------------------------------------- insurance plan

TfmInsurancePlanSelect::TfmInsurancePlanSelect(QWidget *AOwner) : TfmDateRange(AOwner)
{
    setWindowTitle("Insurance Plan Select");
    QFormLayout *form;
    QGroupBox *provider = AddGroup("Billing Provider", form);
    btnebBillingProvider = new TButtonEdit(provider);
    form->addRow(btnebBillingProvider);
    QGroupBox *payer = AddGroup("Payer", form);
    btnebPayer = new TButtonEdit(payer);
    form->addRow(btnebPayer);
    QGroupBox *plans = AddGroup("Plans", form);
    cdsBillingProvider = new TClientDataSet(MainConnection, this);
    cdsBillingProvider->SetCommandText("SELECT BILLINGPROVIDERPK, LASTORGNAME\nFROM BILLINGPROVIDER\nWHERE BILLINGPROVIDERPK=:PK");
    cdsPayer = new TClientDataSet(MainConnection, this);
    cdsPayer->SetCommandText("SELECT INSURANCEID, DESCRIPT, INSURANCEPK\nFROM INSURANCE\nWHERE INSURANCEPK=:PK");
    cdsPlans = new TClientDataSet(MainConnection, this);
    cdsPlans->SetCommandText("SELECT CODE, DESCRIPT, INSURANCEPLANPK\nFROM INSURANCEPLAN\nWHERE INSURANCEPK=:PK\n"
                             "ORDER BY CODE, DESCRIPT");
    gPlans = new TDBGrid(plans);
    gPlans->SetDataSet(cdsPlans);
    form->addRow(gPlans);
    connect(btnebBillingProvider, &TButtonEdit::ButtonClicked, this,
            [this] { RunGuarded([this] { btnebBillingProviderButtonClick(); }); });
    connect(btnebPayer, &TButtonEdit::ButtonClicked, this, [this] { RunGuarded([this] { btnebPayerButtonClick(); }); });

    FBillingProviderPK = ReadParameterInteger("InsPlanSelect", "BillProvPK", -1);
    FInsurancePK = ReadParameterInteger("InsPlanSelect", "InsurancePK", -1);
    if (FBillingProviderPK > 0) LoadBillingProvider(FBillingProviderPK);
    if (FInsurancePK > 0) LoadPayer(FInsurancePK);
}

TfmInsurancePlanSelect::~TfmInsurancePlanSelect()
{
    if (FInsurancePK > 0) WriteParameterInteger("InsPlanSelect", "InsurancePK", FInsurancePK);
    if (FBillingProviderPK > 0) WriteParameterInteger("InsPlanSelect", "BillProvPK", FBillingProviderPK);
}

int TfmInsurancePlanSelect::LoadBillingProvider(int AKey)
{
    cdsBillingProvider->Close();
    cdsBillingProvider->ParamByName("PK").SetAsInteger(AKey);
    cdsBillingProvider->Open();
    btnebBillingProvider->SetText(cdsBillingProvider->FieldByName("LASTORGNAME").AsString());
    return cdsBillingProvider->FieldByName("BILLINGPROVIDERPK").AsInteger();
}

int TfmInsurancePlanSelect::LoadPayer(int AKey)
{
    cdsPayer->Close();
    cdsPayer->ParamByName("PK").SetAsInteger(AKey);
    cdsPayer->Open();
    btnebPayer->SetText(cdsPayer->FieldByName("INSURANCEID").AsString() + " - " + cdsPayer->FieldByName("DESCRIPT").AsString());
    const int key = cdsPayer->FieldByName("INSURANCEPK").AsInteger();
    cdsPlans->Close();
    cdsPlans->ParamByName("PK").SetAsInteger(FInsurancePK);
    cdsPlans->Open();
    ShowColumns(*cdsPlans, PlanColumns());
    return key;
}

void TfmInsurancePlanSelect::btnebBillingProviderButtonClick()
{
    TfmSelectBillingProvider list(nullptr);
    if (ShowModal(list) != mrOk) return;
    FBillingProviderPK = LoadBillingProvider(list.PrimaryKeyValue());
}

void TfmInsurancePlanSelect::btnebPayerButtonClick()
{
    TfmSelectPayer list(nullptr);
    if (ShowModal(list) != mrOk) return;
    FInsurancePK = list.PrimaryKeyValue();
    FInsurancePK = LoadPayer(FInsurancePK);
}

bool TfmInsurancePlanSelect::ValidateSelection()
{
    if (!cdsPlans->Active() || cdsPlans->IsEmpty() || cdsPlans->FieldByName("INSURANCEPLANPK").IsNull())
        return Refuse("You must select a plan.");
    FPlanPK = cdsPlans->FieldByName("INSURANCEPLANPK").AsInteger();
    FPlanCode = cdsPlans->FieldByName("CODE").AsString();
    FPlanDescription = cdsPlans->FieldByName("DESCRIPT").AsString();
    if (cdsBillingProvider->Active()) FBillingProvider = cdsBillingProvider->FieldByName("LASTORGNAME").AsString();
    FPayerCode = cdsPayer->FieldByName("INSURANCEID").AsString();
    FPayerDescript = cdsPayer->FieldByName("DESCRIPT").AsString();
    return true;
}
