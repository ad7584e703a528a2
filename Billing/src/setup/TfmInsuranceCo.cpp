#include "TfmInsuranceCo.h"

#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TLookUpSearch.h"
#include "TRadioGroup.h"
#include "TfmInsuranceContactDetail.h"
#include "TfmInsuranceDetail.h"
#include "TfmInsurancePlanDetail.h"
#include "TfmShiftPlan.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const char *const OrderSection = "InsuranceCo";

bool HasRow(const TClientDataSet &ADataSet) { return ADataSet.Active() && !ADataSet.IsEmpty(); }

void PopupOn(TDBGrid *AGrid, QMenu *AMenu)
{
    AGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(AGrid, &QWidget::customContextMenuRequested, AGrid,
                     [AGrid, AMenu](const QPoint &pos) { AMenu->popup(AGrid->viewport()->mapToGlobal(pos)); });
}

} // namespace

TfmInsuranceCo::TfmInsuranceCo(QWidget *AOwner, int AFormMode) : QDialog(AOwner, FixedDialogFlags), FFormMode(AFormMode)
{
    setWindowTitle("Insurance Co / Plan");
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    cdsInsurance = new TClientDataSet(MainConnection, this);
    cdsContacts = new TClientDataSet(MainConnection, this);
    cdsPlans = new TClientDataSet(MainConnection, this);

    // ---- left: payers and their contacts
    gbInsurance = new QGroupBox("Insurance", this);
    rgInsuranceOrder = new TRadioGroup(QString(), {"Code", "Description"}, gbInsurance);
    rgInsuranceOrder->SetColumns(2);
    rgInsuranceOrder->SetItemIndex(0);
    ebInsuranceCode = new QLineEdit(gbInsurance);
    ebInsuranceDescript = new QLineEdit(gbInsurance);
    ebInsuranceDescript->hide();
    gInsurance = new TDBGrid(gbInsurance);
    gInsurance->SetAllowSorting(false);
    gContacts = new TDBGrid(gbInsurance);
    gContacts->SetAllowSorting(false);
    auto *left = new QVBoxLayout(gbInsurance);
    left->addWidget(rgInsuranceOrder);
    left->addWidget(ebInsuranceCode);
    left->addWidget(ebInsuranceDescript);
    left->addWidget(gInsurance, 3);
    left->addWidget(new QLabel("Contacts", gbInsurance));
    left->addWidget(gContacts, 1);

    // ---- right: the plans of the current payer
    auto *right = new QVBoxLayout;
    rgPlanOrder = new TRadioGroup("Order Plans", {"Code", "Description"}, this);
    rgPlanOrder->SetColumns(2);
    rgPlanOrder->SetItemIndex(0);
    gbSearchPlans = new QGroupBox("Search Plans", this);
    ebPlanCode = new QLineEdit(gbSearchPlans);
    ebPlanDescript = new QLineEdit(gbSearchPlans);
    ebPlanDescript->hide();
    auto *planSearch = new QVBoxLayout(gbSearchPlans);
    planSearch->addWidget(ebPlanCode);
    planSearch->addWidget(ebPlanDescript);
    gPlans = new TDBGrid(this);
    gPlans->SetAllowSorting(false);
    right->addWidget(rgPlanOrder);
    right->addWidget(gbSearchPlans);
    right->addWidget(gPlans, 1);

    auto *halves = new QHBoxLayout;
    halves->addWidget(gbInsurance, 1);
    halves->addLayout(right, 1);
    btnOK = DialogButton("&OK", this);
    btnClose = DialogButton(AFormMode == 0 ? "&Cancel" : "&Close", this);
    btnClose->setIcon(style()->standardIcon(AFormMode == 0 ? QStyle::SP_DialogCancelButton : QStyle::SP_DialogCloseButton));
    btnOK->setVisible(AFormMode == 0);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(halves, 1);
    layout->addLayout(ButtonRow({}, {btnOK, btnClose}));
    resize(860, 560);

    // ---- menus
    ppmInsurance = new QMenu(this);
    QMenu *newMenu = ppmInsurance->addMenu("New");
    miNewInsuranceCo = newMenu->addAction("Insurance Co");
    miNewContact = newMenu->addAction("Contact");
    QMenu *editMenu = ppmInsurance->addMenu("Edit");
    miEditInsuranceCo = editMenu->addAction("Insurance Co");
    miEditContact = editMenu->addAction("Contact");
    QMenu *deleteMenu = ppmInsurance->addMenu("Delete");
    miDeleteInsuranceCo = deleteMenu->addAction("Insurance Co");
    miDeleteContact = deleteMenu->addAction("Contact");
    PopupOn(gInsurance, ppmInsurance);
    PopupOn(gContacts, ppmInsurance);
    ppmPlans = new QMenu(this);
    miNewPlan = ppmPlans->addAction("New");
    miEditPlan = ppmPlans->addAction("Edit");
    miDeletePlan = ppmPlans->addAction("Delete");
    miShiftPlan = ppmPlans->addAction("Shift Plan");
    PopupOn(gPlans, ppmPlans);
    const std::pair<QAction *, void (TfmInsuranceCo::*)()> commands[] = {
        {miNewInsuranceCo, &TfmInsuranceCo::NewInsuranceCo},     {miNewContact, &TfmInsuranceCo::NewContact},
        {miEditInsuranceCo, &TfmInsuranceCo::EditInsuranceCo},   {miEditContact, &TfmInsuranceCo::EditContact},
        {miDeleteInsuranceCo, &TfmInsuranceCo::DeleteInsuranceCo}, {miDeleteContact, &TfmInsuranceCo::DeleteContact},
        {miNewPlan, &TfmInsuranceCo::NewPlan},                   {miEditPlan, &TfmInsuranceCo::EditPlan},
        {miDeletePlan, &TfmInsuranceCo::DeletePlan},             {miShiftPlan, &TfmInsuranceCo::ShiftPlan}};
    for (const auto &[action, command] : commands)
        connect(action, &QAction::triggered, this, [this, command] { RunGuarded([&] { (this->*command)(); }); });
    connect(btnOK, &QPushButton::clicked, this, &TfmInsuranceCo::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(gPlans, &TDBGrid::RecordActivated, this, [this] {
        if (btnOK->isVisibleTo(this)) btnOK->click();
    });
    FKeys = new TFormKeys(this);
    FKeys->Bind(Qt::Key_Return, btnOK, TFormKeys::WhileShown(btnOK));
    FKeys->Bind(Qt::Key_Escape, btnClose);

    // ---- data
    {
        TClientDataSet config(MainConnection);
        config.SetCommandText("SELECT * FROM BillingConfig");
        config.Open();
        ShiftPlans = !config.IsEmpty() && config.FieldByName("ShiftPlans").AsInteger() != 0;
    }
    miShiftPlan->setVisible(ShiftPlans);

    cdsInsurance->SetCommandText("SELECT INSURANCEPK, INSURANCEID, DESCRIPT, BILLINGADD1, BILLINGADD2, BILLINGCITY, "
                                 "BILLINGSTATE, BILLINGZIP, BILLINGCOUNTRY, IDCODE, IDCODEQUALIFIER, ENTITYIDCODE, "
                                 "ENTITYTYPEQUALIFIER, MEDICARE, MEDICAID, ADDITIONALNAME, BILLINGCONTACT FROM INSURANCE "
                                 "ORDER BY DESCRIPT");
    cdsInsurance->SetUpdateTableName("INSURANCE");
    cdsInsurance->Open();
    ShowColumns(*cdsInsurance, {{"INSURANCEID", "Code"}, {"DESCRIPT", "Name"}});
    gInsurance->SetDataSet(cdsInsurance);

    const std::vector<TGridColumn> contactColumns = {{"CONTACTDESC", "Type", ftString, 50},
                                                     {"CONTACTPERSON", "Name", ftString, 100},
                                                     {"PHONE", "Phone", ftString, 25}};
    DeclareColumns(*cdsContacts, contactColumns);
    cdsContacts->SetCommandText(
        "SELECT CONTACTTYPE.DESCRIPT CONTACTDESC, INSURANCECONTACT.CONTACTPERSON CONTACTPERSON, INSURANCECONTACT.PHONE "
        "PHONE, INSURANCECONTACT.INSURANCECONTACTPK INSURANCECONTACTPK, INSURANCECONTACT.INSURANCEPK INSURANCEPK, "
        "INSURANCECONTACT.CONTACTTYPEPK CONTACTTYPEPK FROM INSURANCECONTACT LEFT JOIN CONTACTTYPE ON "
        "CONTACTTYPE.CONTACTTYPEPK=INSURANCECONTACT.CONTACTTYPEPK ORDER BY INSURANCECONTACT.INSURANCEPK, "
        "INSURANCECONTACT.CONTACTPERSON");
    cdsContacts->SetUpdateTableName("INSURANCECONTACT");
    cdsContacts->SetKeyFields("INSURANCECONTACTPK");
    cdsContacts->SetMasterSource(cdsInsurance, "INSURANCEPK");
    cdsContacts->Open();
    ShowColumns(*cdsContacts, contactColumns);
    gContacts->SetDataSet(cdsContacts);

    cdsPlans->SetCommandText(
        "SELECT INSURANCEPLAN.INSURANCEPLANPK INSURANCEPLANPK, INSURANCEPLAN.INSURANCEPK INSURANCEPK, INSURANCEPLAN.CODE "
        "CODE, INSURANCEPLAN.DESCRIPT DESCRIPT, INSURANCEPLAN.IDCODE IDCODE, INSURANCEPLAN.IDCODEQUALIFIER "
        "IDCODEQUALIFIER, INSURANCEPLAN.ENTITYIDCODE ENTITYIDCODE, INSURANCEPLAN.ENTITYTYPEQUALIFIER ENTITYTYPEQUALIFIER "
        "FROM INSURANCEPLAN WHERE INSURANCEPLAN.INSURANCEPK=:INSURANCEPK");
    cdsPlans->SetUpdateTableName("INSURANCEPLAN");
    cdsPlans->SetKeyFields("INSURANCEPLANPK");
    ReadPlans();
    ShowColumns(*cdsPlans, {{"CODE", "Code"}, {"DESCRIPT", "Description"}});
    gPlans->SetDataSet(cdsPlans);
    connect(cdsInsurance, &TClientDataSet::CurrentChanged, this, [this] {
        if (HasRow(*cdsInsurance)) RunGuarded([this] { ReadPlans(); });
    });

    FPayerSearch = new TLookUpSearch(rgInsuranceOrder, ebInsuranceCode, ebInsuranceDescript, cdsInsurance,
                                     "INSURANCEID", "DESCRIPT", this);
    FPayerSearch->SetTrimmed(true);
    FPlanSearch = new TLookUpSearch(rgPlanOrder, ebPlanCode, ebPlanDescript, cdsPlans, "CODE", "DESCRIPT", this);
    FPlanSearch->SetTrimmed(true);
    if (HasRow(*cdsInsurance)) {
        rgInsuranceOrder->SetItemIndex(ReadSetting(OrderSection, "InsuranceOrder") == "D" ? 1 : 0);
        FPayerSearch->OrderStep();
        rgPlanOrder->SetItemIndex(StrToIntDef(ReadSetting(OrderSection, "PlanOrder"), 0) == 1 ? 1 : 0);
        FPlanSearch->OrderStep();
    }
}

TfmInsuranceCo::~TfmInsuranceCo()
{
    WriteSetting(OrderSection, "InsuranceOrder", rgInsuranceOrder->ItemIndex() == 1 ? "D" : "I");
    WriteSetting(OrderSection, "PlanOrder", QString::number(rgPlanOrder->ItemIndex()));
}

int TfmInsuranceCo::CurrentPayerPK() const
{
    return HasRow(*cdsInsurance) ? cdsInsurance->FieldByName("INSURANCEPK").AsInteger() : -1;
}

int TfmInsuranceCo::CurrentPlanPK() const
{
    return HasRow(*cdsPlans) ? cdsPlans->FieldByName("INSURANCEPLANPK").AsInteger() : -1;
}

void TfmInsuranceCo::ReadPlans()
{
    cdsPlans->ParamByName("INSURANCEPK").SetAsInteger(CurrentPayerPK());
    if (cdsPlans->Active()) cdsPlans->Refresh();
    else cdsPlans->Open();
}

void TfmInsuranceCo::NewInsuranceCo()
{
    TfmInsuranceDetail dialog(this, -1);
    if (ShowModal(dialog) != mrOk) return;
    cdsInsurance->Refresh();
    cdsInsurance->Locate("INSURANCEPK", TValue(dialog.FInsurancePK));
}

void TfmInsuranceCo::NewContact()
{
    if (HasRow(*cdsInsurance) && EditInsuranceContact(-1, CurrentPayerPK())) cdsContacts->Refresh();
}

void TfmInsuranceCo::EditInsuranceCo()
{
    if (!HasRow(*cdsInsurance) || CurrentPayerPK() == 1) return;
    TfmInsuranceDetail dialog(this, CurrentPayerPK());
    if (ShowModal(dialog) == mrOk) cdsInsurance->Refresh();
}

void TfmInsuranceCo::EditContact()
{
    if (HasRow(*cdsContacts)
        && EditInsuranceContact(cdsContacts->FieldByName("INSURANCECONTACTPK").AsInteger(), CurrentPayerPK()))
        cdsContacts->Refresh();
}

void TfmInsuranceCo::DeleteInsuranceCo()
{
    if (HasRow(*cdsInsurance) && CurrentPayerPK() != 1) ConfirmDeleteRecord(*cdsInsurance);
}

void TfmInsuranceCo::DeleteContact()
{
    if (HasRow(*cdsContacts)) ConfirmDeleteRecord(*cdsContacts);
}

void TfmInsuranceCo::NewPlan()
{
    if (HasRow(*cdsInsurance) && EditInsurancePlan(-1, CurrentPayerPK())) ReadPlans();
}

void TfmInsuranceCo::EditPlan()
{
    if (HasRow(*cdsPlans) && CurrentPlanPK() != 1 && EditInsurancePlan(CurrentPlanPK(), CurrentPayerPK())) ReadPlans();
}

void TfmInsuranceCo::DeletePlan()
{
    if (HasRow(*cdsPlans) && CurrentPlanPK() != 1) ConfirmDeleteRecord(*cdsPlans);
}

void TfmInsuranceCo::ShiftPlan()
{
    if (!ShiftPlans || !HasRow(*cdsPlans)) return;
    TfmShiftPlan dialog(this, CurrentPayerPK(), CurrentPlanPK());
    if (ShowModal(dialog) == mrOk) ReadPlans();
}

void TfmInsuranceCo::btnOKClick()
{
    if (HasRow(*cdsInsurance)) FInsurancePK = CurrentPayerPK();
    if (HasRow(*cdsPlans)) FInsurancePlanPK = CurrentPlanPK();
    done(mrOk);
}

int TfmInsuranceCo::SelectInsuranceCoPlan(int AFormMode)
{
    int key;
    {
        TfmInsuranceCo window(nullptr, AFormMode);
        key = ShowModal(window) == mrOk ? window.FInsurancePlanPK : -1;
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return key;
}
