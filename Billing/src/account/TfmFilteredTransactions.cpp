#include "TfmFilteredTransactions.h"

#include "AccountFormat.h"
#include "AccountServices.h"
#include "BusyCursor.h"
#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DBControls.h"
#include "DataSetModel.h"
#include "DatasetRoutines.h"
#include "DbError.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "NamedAction.h"
#include "Preferences.h"
#include "RegistrationServices.h"
#include "StoredProc.h"
#include "TAdmission.h"
#include "TBillingConfig.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TVerticalGrid.h"
#include "TfmBaseReportForm.h"
#include "TfmGetDate.h"
#include "TfmNotesViewer.h"
#include "TfmPatientDetail.h"
#include "TfmPrepaymentAllocation.h"
#include "TfmTransactionSearch.h"
#include "TransactionDialogs.h"
#include "TdmMain.h"
#include "X12CompositeElements.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

const char *const Section = "PatientTransactions";

// Sets a flag for the length of a scope, and clears it again however the scope ends.
class TFlagScope
{
public:
    explicit TFlagScope(bool &AFlag) : FFlag(AFlag) { FFlag = true; }
    ~TFlagScope() { FFlag = false; }
    TFlagScope(const TFlagScope &) = delete;
    TFlagScope &operator=(const TFlagScope &) = delete;

private:
    bool &FFlag;
};

int SettingInt(const char *AKey, int ADefault)
{
    bool ok = false;
    const int value = ReadSetting(Section, AKey).trimmed().toInt(&ok);
    return ok ? value : ADefault;
}

// A declared column of a grid: name, type, caption ("" keeps the field name), display format.
struct TColumn
{
    const char *Name;
    TFieldType Type;
    const char *Caption;
    bool Calculated = false;
    const char *Format = "";
};

// Declares the grid's columns (in order) and the dataset's other typed fields; every further field stays hidden.
void DeclareFields(TClientDataSet &ADataSet, std::initializer_list<TColumn> AColumns,
                   std::initializer_list<TColumn> AHidden = {})
{
    for (const TColumn &c : AColumns) {
        TField &f = c.Calculated ? ADataSet.AddCalcField(c.Name, c.Type, 120) : ADataSet.AddField(c.Name, c.Type);
        if (*c.Caption) f.DisplayLabel = c.Caption;
        f.DisplayFormat = c.Format;
    }
    for (const TColumn &c : AHidden) {
        TField &f = c.Calculated ? ADataSet.AddCalcField(c.Name, c.Type, 120) : ADataSet.AddField(c.Name, c.Type);
        f.Visible = false;
    }
    ShowFirstFieldsOnly(ADataSet, int(AColumns.size()));
}

QVariant RowValue(const TClientDataSet &ADataSet, int ARecord, const char *AField)
{
    const TField *f = ADataSet.FindField(AField);
    return f && ARecord >= 0 && ARecord < ADataSet.RecordCount() ? ADataSet.RowValue(ARecord, f->Index()) : QVariant();
}

// The kind of a transaction as the workspace's lists show it.
QString KindText(int AType, bool ATakeback)
{
    switch (AType) {
    case 0: return "Invoice";
    case 1: return "Credit";
    case 2: return "Receipt";
    case 3: return "Payment";
    case 4: return "Misc. Charge";
    case 5: return ATakeback ? "Take Back" : "Write Off";
    case 6: return "Ins. Adjustment";
    case 7: return "Ins. Payment";
    default: return {};
    }
}

QString TrimmedText(const TField &AField) { return AField.AsString().trimmed(); }

} // namespace

// ---------------------------------------------------------------- creation

TfmFilteredTransactions *TfmFilteredTransactions::Create(QWidget *AOwner, int APatientPK)
{
    auto *form = new TfmFilteredTransactions(AOwner);
    try {
        if (form->FormCreate(APatientPK)) return form;
    } catch (...) {
        delete form;
        throw;
    }
    delete form;
    return nullptr;
}

TfmFilteredTransactions::TfmFilteredTransactions(QWidget *AOwner) : QWidget(AOwner)
{
    setObjectName("fmFilteredTransactions");
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle("Transactions");
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    CreateDataSets();
    CreateFilters();
    CreateAdmissions();
    CreateTransactions();
    CreateNotes();

    auto *middle = new QSplitter(Qt::Horizontal, this);
    auto *left = new QWidget(middle);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(gbAdmissions, 1);
    leftLayout->addWidget(gbBalances);
    middle->addWidget(left);
    middle->addWidget(gbTransactions);
    middle->setStretchFactor(0, 0);
    middle->setStretchFactor(1, 1);
    middle->setSizes({300, 900});
    auto *body = new QSplitter(Qt::Vertical, this);
    body->addWidget(middle);
    body->addWidget(pcNotes);
    body->setStretchFactor(0, 1);
    body->setStretchFactor(1, 0);
    body->setSizes({560, 180});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbFilters);
    layout->addWidget(body, 1);
    resize(1200, 780);

    ConnectCommands();
}

TfmFilteredTransactions::~TfmFilteredTransactions()
{
    WriteSetting(Section, "PatientPK", QString::number(FPatientPK));
    WriteSetting(Section, "NotesTab", QString::number(pcNotes->currentIndex()));
    WriteSetting(Section, "BillProvPK", cbdbBalBillProv->currentData().isValid()
                                            ? cbdbBalBillProv->currentData().toString()
                                            : QStringLiteral("-1"));
    WriteSetting("MainForm", "OpenForm", "F");
    // The grids let go of their datasets before these go.
    for (TDBGrid *g : findChildren<TDBGrid *>()) g->SetDataSet(nullptr);
}

const TSecurityControl &TfmFilteredTransactions::Security() const { return dmMain->MySecurity; }

bool TfmFilteredTransactions::FormCreate(int APatientPK)
{
    const TSecurityControl &security = Security();
    cbCollections->setEnabled(int(security.SetCollections) == 2);
    cbPaymentPlan->setEnabled(int(security.SetPaymentPlan) == 2);
    FEnforceTransactionPrivileges = ReadEnforceTransactionPrivileges();
    FClosing = false;
    FSearchList = std::make_unique<TSearchList>(Section, "MostRecent");
    FSearchList->Load();
    FillBillingProviders();
    pcNotes->setCurrentIndex(std::clamp(SettingInt("NotesTab", 0), 0, pcNotes->count() - 1));

    int patient = APatientPK;
    if (patient <= 0) {
        patient = SettingInt("PatientPK", 0);
        if (patient < 1) {
            bool restricted = false, collections = false, lawsuit = false;
            patient = LookUpPatient(0, security.UserID, restricted, collections, lawsuit, false);
            if (patient <= 0) return false;
        }
    }
    QString name, id;
    FPatientPK = LoadPatient(patient, name, id);
    btnebPatient->setText(id + " - " + name);
    // A patient who no longer exists does not enter the recent list.
    if (FPatientPK > 0 && FSearchList->IndexOf(FPatientPK) < 0) {
        FSearchList->Add(FPatientPK);
        FSearchList->Save();
    }
    btnDeleteAdmission->setVisible(int(security.DeleteAdmission) == 2);
    UpdateNavigationButtons();
    LoadRowColours();
    LoadAdmissions();
    LoadBalances(FPatientPK, BalancesBillingProvider(),
                 IncMonth(dmMain->PeriodStart(), -1));
    miCostAnalysis->setVisible(int(security.ShowCosts) == 2);
    miCorrectRounding->setVisible(int(security.CorrectRounding) == 2);
    return true;
}

void TfmFilteredTransactions::showEvent(QShowEvent *AEvent)
{
    QWidget::showEvent(AEvent);
    tvInvoices->setFocus();
}

void TfmFilteredTransactions::closeEvent(QCloseEvent *AEvent)
{
    // Notes typed but not yet written go to the database first; a refusal keeps the window open.
    try {
        SavePatientNotes();
    } catch (const std::exception &e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
        AEvent->ignore();
        return;
    }
    if (cdsComments->Active() && cdsComments->ChangeCount() > 0) {
        AEvent->ignore();
        return;
    }
    FClosing = true;
    QWidget::closeEvent(AEvent);
}

// ---------------------------------------------------------------- the window's parts

void TfmFilteredTransactions::CreateFilters()
{
    gbFilters = new QGroupBox("Filters", this);
    btnebPatient = new QLineEdit(gbFilters);
    btnebPatient->setObjectName("btnebPatient");
    btnebPatient->setReadOnly(true);
    btnebPatient->setMinimumWidth(260);
    QPalette tip = btnebPatient->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
    btnebPatient->setPalette(tip);
    btnFindPatient = new QToolButton(gbFilters);
    btnFindPatient->setObjectName("btnFindPatient");
    btnFindPatient->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnFindPatient->setToolTip("Find Patient");
    btnPatientInsurance = new QToolButton(gbFilters);
    btnPatientInsurance->setObjectName("btnPatientInsurance");
    btnPatientInsurance->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    btnPatientInsurance->setToolTip("Patient Insurance");
    btnPrevious = new QPushButton("Previous", gbFilters);
    btnPrevious->setObjectName("btnPrevious");
    btnNext = new QPushButton("Next", gbFilters);
    btnNext->setObjectName("btnNext");

    pnPatientDetail = new QWidget(gbFilters);
    pnPatientDetail->setObjectName("pnPatientDetail");
    cbCollections = new TDBCheckBox("Collections", pnPatientDetail);
    cbCollections->setObjectName("cbCollections");
    cbCollections->Bind(cdsPatient, "COLLECTIONS");
    cbCollections->SetValues("T", "F");
    cbBankrupt = new TDBCheckBox("Bankrupt", pnPatientDetail);
    cbBankrupt->setObjectName("cbBankrupt");
    cbBankrupt->Bind(cdsPatient, "BANKRUPT");
    cbBankrupt->SetValues("T", "F");
    cbPaymentPlan = new TDBCheckBox("Payment Plan", pnPatientDetail);
    cbPaymentPlan->setObjectName("cbPaymentPlan");
    cbPaymentPlan->Bind(cdsPatient, "PAYMENTPLAN");
    cbPaymentPlan->SetValues("-1", "0");
    for (TDBCheckBox *c : {cbCollections, cbBankrupt, cbPaymentPlan}) c->SetReadOnly(true);
    btnPatientDetail = new QToolButton(pnPatientDetail);
    btnPatientDetail->setObjectName("btnPatientDetail");
    btnPatientDetail->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    btnPatientDetail->setToolTip("Patient Detail");
    auto *detail = new QHBoxLayout(pnPatientDetail);
    detail->setContentsMargins(0, 0, 0, 0);
    detail->addWidget(cbCollections);
    detail->addWidget(cbBankrupt);
    detail->addWidget(cbPaymentPlan);
    detail->addWidget(btnPatientDetail);

    btnFindTransaction = new QPushButton("Find Transaction", gbFilters);
    btnFindTransaction->setObjectName("btnFindTransaction");
    btnPatientNotify = new QPushButton("Patient Notify", gbFilters);
    btnPatientNotify->setObjectName("btnPatientNotify");
    btnPatientData = new QPushButton("Patient Data", gbFilters);
    btnPatientData->setObjectName("btnPatientData");
    cbdbBillingProvider = new QComboBox(gbFilters);
    cbdbBillingProvider->setObjectName("cbdbBillingProvider");
    cbdbBillingProvider->setMinimumWidth(200);
    // A long provider name widens the open list, not the workspace.
    cbdbBillingProvider->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbdbBillingProvider->setMinimumContentsLength(24);

    // Two rows: the patient, then the commands and the provider, so the workspace fits a 1280-pixel screen.
    auto *patient = new QHBoxLayout;
    patient->addWidget(new QLabel("Patient", gbFilters));
    patient->addWidget(btnebPatient, 1);
    patient->addWidget(btnFindPatient);
    patient->addWidget(btnPatientInsurance);
    patient->addWidget(btnPrevious);
    patient->addWidget(btnNext);
    patient->addSpacing(8);
    patient->addWidget(pnPatientDetail);
    auto *commands = new QHBoxLayout;
    commands->addWidget(btnFindTransaction);
    commands->addWidget(btnPatientNotify);
    commands->addWidget(btnPatientData);
    commands->addStretch(1);
    commands->addWidget(new QLabel("Billing Provider", gbFilters));
    commands->addWidget(cbdbBillingProvider);
    auto *rows = new QVBoxLayout(gbFilters);
    rows->setContentsMargins(6, 2, 6, 2);
    rows->setSpacing(2);
    rows->addLayout(patient);
    rows->addLayout(commands);
}

void TfmFilteredTransactions::CreateAdmissions()
{
    gbAdmissions = new QGroupBox("Admissions/Visits", this);
    btnNewAdmission = new QToolButton(gbAdmissions);
    btnNewAdmission->setObjectName("btnNewAdmission");
    btnNewAdmission->setText("New");
    btnNewAdmission->setPopupMode(QToolButton::InstantPopup);
    auto *newAdmission = new QMenu(btnNewAdmission);
    miHospitalAdmission = newAdmission->addAction("HospitialAdmission");
    miHospitalAdmission->setObjectName("miHospitalAdmission");
    miOfficeVisit = newAdmission->addAction("Office Visit");
    miOfficeVisit->setObjectName("miOfficeVisit");
    btnNewAdmission->setMenu(newAdmission);
    btnEditAdmission = new QPushButton("Edit", gbAdmissions);
    btnEditAdmission->setObjectName("btnEditAdmission");
    btnDeleteAdmission = new QPushButton("Delete", gbAdmissions);
    btnDeleteAdmission->setObjectName("btnDeleteAdmission");
    btnDeleteAdmission->setVisible(false);
    auto *tools = new QHBoxLayout;
    tools->addWidget(btnNewAdmission);
    tools->addWidget(btnEditAdmission);
    tools->addWidget(btnDeleteAdmission);
    tools->addStretch(1);

    gAdmissions = new TDBGrid(gbAdmissions);
    gAdmissions->setObjectName("gAdmissions");
    gAdmissions->SetEmptyText(QString());
    gAdmissions->SetAllowSorting(false);
    gAdmissions->SetDataSet(cdsAdmissions);
    gAdmissions->SetCheckColumn(1, "T", "F");
    gAdmissions->SetGroupColumn(2);
    gAdmissions->setColumnHidden(2, true);
    gAdmissions->setMinimumWidth(240);
    gAdmissions->SetRowStyle([this](int record) { return AdmissionRowStyle(record); });
    gAdmissions->setContextMenuPolicy(Qt::CustomContextMenu);
    ppmAdmissions = new QMenu(this);
    miEditAdmission = ppmAdmissions->addAction("Edit");
    miEditAdmission->setObjectName("miEditAdmission");
    miReprice = ppmAdmissions->addAction("Reprice");
    miReprice->setObjectName("miReprice");
    miColours = ppmAdmissions->addAction("Colours");
    miColours->setObjectName("miColours");
    miCostAnalysis = ppmAdmissions->addAction("Cost Analysis");
    miCostAnalysis->setObjectName("miCostAnalysis");
    miCostAnalysis->setVisible(false);
    connect(gAdmissions, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { ppmAdmissions->popup(gAdmissions->viewport()->mapToGlobal(p)); });
    lblAutoAccident = new QLabel("Auto Accident", gbAdmissions);
    lblAutoAccident->setObjectName("lblAutoAccident");
    lblAutoAccident->setStyleSheet("color: red; font-weight: bold;");
    lblAutoAccident->setVisible(false);
    auto *admissions = new QVBoxLayout(gbAdmissions);
    admissions->addLayout(tools);
    admissions->addWidget(gAdmissions, 1);
    admissions->addWidget(lblAutoAccident);

    gbBalances = new QGroupBox("Patient Balances", this);
    cbdbBalBillProv = new QComboBox(gbBalances);
    cbdbBalBillProv->setObjectName("cbdbBalBillProv");
    vgBalances = new TVerticalGrid({"12 Months", "6 Months", "120 Days", "90 Day", "60 Day", "30 Days", "Current"},
                                   gbBalances);
    vgBalances->setObjectName("vgBalances");
    vgBalances->setContextMenuPolicy(Qt::CustomContextMenu);
    ppmBalances = new QMenu(this);
    miEditBalances = ppmBalances->addAction("Edit Balances");
    miEditBalances->setObjectName("miEditBalances");
    // The balances' menu is user 1's alone.
    connect(vgBalances, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        if (BalancesMenuAllowed()) ppmBalances->popup(vgBalances->viewport()->mapToGlobal(p));
    });
    auto *balances = new QVBoxLayout(gbBalances);
    balances->addWidget(cbdbBalBillProv);
    balances->addWidget(vgBalances);
}

void TfmFilteredTransactions::CreateTransactions()
{
    gbTransactions = new QGroupBox("Transactions", this);
    pnPatientWarning = new QWidget(gbTransactions);
    pnPatientWarning->setObjectName("pnPatientWarning");
    pnPatientWarning->setAutoFillBackground(true);
    QPalette red = pnPatientWarning->palette();
    red.setColor(QPalette::Window, QColor(Qt::red));
    pnPatientWarning->setPalette(red);
    lblPatientWarning = new QLabel(pnPatientWarning);
    lblPatientWarning->setObjectName("lblPatientWarning");
    QFont bold = lblPatientWarning->font();
    bold.setBold(true);
    lblPatientWarning->setFont(bold);
    QPalette warning = lblPatientWarning->palette();
    warning.setColor(QPalette::WindowText, warning.color(QPalette::HighlightedText));
    lblPatientWarning->setPalette(warning);
    // The label spans the strip less 10 pixels, whatever the strip's width.
    auto *warningLayout = new QHBoxLayout(pnPatientWarning);
    warningLayout->setContentsMargins(5, 3, 5, 3);
    warningLayout->addWidget(lblPatientWarning, 1);
    pnPatientWarning->setVisible(false);

    const auto grid = [](const char *name, QWidget *parent, TClientDataSet *dataSet) {
        auto *g = new TDBGrid(parent);
        g->setObjectName(name);
        g->SetEmptyText(QString());
        g->SetDataSet(dataSet);
        return g;
    };
    gTransactions = new QSplitter(Qt::Vertical, gbTransactions);
    gTransactions->setObjectName("gTransactions");
    tvInvoices = grid("tvInvoices", gTransactions, cdsInvoices);
    tvInvoices->SetRowStyle([this](int record) { return InvoiceRowStyle(record); });
    tvInvoices->setContextMenuPolicy(Qt::CustomContextMenu);
    tcInvoiceDetail = new QTabWidget(gTransactions);
    tcInvoiceDetail->setObjectName("tcInvoiceDetail");
    tcInvoiceDetail->setTabPosition(QTabWidget::North);
    tvTransDetail = grid("tvTransDetail", tcInvoiceDetail, cdsTransDetail);
    auto *claims = new QSplitter(Qt::Vertical, tcInvoiceDetail);
    tvClaims = grid("tvClaims", claims, cdsPClaim);
    tvClaims->SetRowStyle([this](int record) {
        TRowStyle style;
        style.StrikeOut = RowValue(*cdsPClaim, record, "VOIDED").toString() == "T";
        return style;
    });
    tvClaims->setContextMenuPolicy(Qt::CustomContextMenu);
    tvClaimLines = grid("tvClaimLines", claims, cdsServicePClaim);
    tvReceipts = grid("tvReceipts", tcInvoiceDetail, cdsReceipts);
    tvAdjustments = grid("tvAdjustments", tcInvoiceDetail, cdsAdjustments);
    tvTakebacks = grid("tvTakebacks", tcInvoiceDetail, cdsTakeBacks);
    tcInvoiceDetail->addTab(tvTransDetail, "Items");
    tcInvoiceDetail->addTab(claims, "Claims");
    tcInvoiceDetail->addTab(tvReceipts, "Receipts, Credits && Wrtite Offs");
    tcInvoiceDetail->addTab(tvAdjustments, "Adjustments And Payments");
    tcInvoiceDetail->addTab(tvTakebacks, "Takebacks");
    gTransactions->addWidget(tvInvoices);
    gTransactions->addWidget(tcInvoiceDetail);
    gTransactions->setStretchFactor(0, 3);
    gTransactions->setStretchFactor(1, 2);

    vgInvoiceProperties =
        new TVerticalGrid({"Invoice #", "Takebacks", "Payment Plan", "Payer", "Claims", "Added", "AddedBy"}, gbTransactions);
    vgInvoiceProperties->setObjectName("vgInvoiceProperties");
    vgInvoiceProperties->SetCheckRow(2);
    vgInvoiceProperties->setFixedWidth(240);

    btnNew = new QToolButton(gbTransactions);
    btnNew->setObjectName("btnNew");
    btnNew->setText("New");
    btnNew->setPopupMode(QToolButton::InstantPopup);
    ppmNew = new QMenu(btnNew);
    miInvoice = ppmNew->addMenu("Invoice");
    miClaimInvoice = AddNamedAction(miInvoice, "miClaimInvoice", "Claim Invoice");
    miNonClaimInvoice = AddNamedAction(miInvoice, "miNonClaimInvoice", "Non-Claim Invoice");
    miReceipt = AddNamedAction(ppmNew, "miReceipt", "Receipt");
    miCredit = AddNamedAction(ppmNew, "miCredit", "Credit");
    miPayment = AddNamedAction(ppmNew, "miPayment", "Payment");
    miDebitAdjustment = AddNamedAction(ppmNew, "miDebitAdjustment", "Debit Adjustment");
    miWriteOff = AddNamedAction(ppmNew, "miWriteOff", "Write Off");
    miInsuranceAdjustment = AddNamedAction(ppmNew, "miInsuranceAdjustment", "Insurance Adjustment");
    miInsurancePayment = AddNamedAction(ppmNew, "miInsurancePayment", "Insurance Payment");
    miPrepayment = AddNamedAction(ppmNew, "miPrepayment", "Prepayment");
    ppmNew->addSeparator();
    miNewClaim = AddNamedAction(ppmNew, "miNewClaim", "Claim");
    miNew5010Claim = AddNamedAction(ppmNew, "miNew5010Claim", "5010 Claim");
    miNew5010Claim->setVisible(false);
    btnNew->setMenu(ppmNew);
    btnEdit = new QPushButton("Edit", gbTransactions);
    btnEdit->setObjectName("btnEdit");
    btnDelete = new QPushButton("Delete", gbTransactions);
    btnDelete->setObjectName("btnDelete");
    cbSelectedAdmission = new QCheckBox("Show Only Transactions For Selected Admission", gbTransactions);
    cbSelectedAdmission->setObjectName("cbSelectedAdmission");
    btnClaimOptions = new QToolButton(gbTransactions);
    btnClaimOptions->setObjectName("btnClaimOptions");
    btnClaimOptions->setText("Claim Options");
    btnClaimOptions->setPopupMode(QToolButton::InstantPopup);
    ppmClaims = new QMenu(btnClaimOptions);
    miRemit = AddNamedAction(ppmClaims, "miRemit", "Remit");
    miPrintClaim = AddNamedAction(ppmClaims, "miPrintClaim", "Print");
    miTransmissionHistory = AddNamedAction(ppmClaims, "miTransmissionHistory", "View Transmission History");
    miReSubmit = AddNamedAction(ppmClaims, "miReSubmit", "Re-Submit");
    miVoid = AddNamedAction(ppmClaims, "miVoid", "Void");
    miCheckStolen = AddNamedAction(ppmClaims, "miCheckStolen", "Check Stolen");
    miDeleteClaim = AddNamedAction(ppmClaims, "miDeleteClaim", "Delete");
    btnClaimOptions->setMenu(ppmClaims);
    btnPrint = new QPushButton("Print", gbTransactions);
    btnPrint->setObjectName("btnPrint");

    ppmInvoices = new QMenu(this);
    miShowItems = AddNamedAction(ppmInvoices, "miShowItems", "Show Items (F3)");
    miShowClaims = AddNamedAction(ppmInvoices, "miShowClaims", "Show Claims (F4)");
    miShowReceipts = AddNamedAction(ppmInvoices, "miShowReceipts", "Show Receipts, Credits && Write Offs (F5)");
    miShowAdjustments = AddNamedAction(ppmInvoices, "miShowAdjustments", "Show Misc Charges && Payments (F6)");
    ppmInvoices->addSeparator();
    miInvoiceProperties = AddNamedAction(ppmInvoices, "miInvoiceProperties", "Invoice Properties");
    miViewAllNotes = AddNamedAction(ppmInvoices, "miViewAllNotes", "View All Notes");
    miShowAllocation = AddNamedAction(ppmInvoices, "miShowAllocation", "Show Allocation");
    miShowAllocation->setVisible(false);
    miCorrectRounding = AddNamedAction(ppmInvoices, "miCorrectRounding", "Correct Rounding");
    miCorrectRounding->setVisible(false);
    miSetBillingStatus = ppmInvoices->addMenu("Set Billing Status");
    int code = 0;
    for (const char *status : {"Open", "Paid In Full", "Attorney", "Collections", "Appeals", "Written Off", "Void"})
        miSetBillingStatus->addAction(status)->setData(code++);
    connect(tvInvoices, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { ppmInvoices->popup(tvInvoices->viewport()->mapToGlobal(p)); });
    connect(tvClaims, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { ppmClaims->popup(tvClaims->viewport()->mapToGlobal(p)); });

    auto *centre = new QHBoxLayout;
    centre->addWidget(gTransactions, 1);
    centre->addWidget(vgInvoiceProperties, 0, Qt::AlignTop);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnNew);
    buttons->addWidget(btnEdit);
    buttons->addWidget(btnDelete);
    buttons->addSpacing(12);
    buttons->addWidget(cbSelectedAdmission);
    buttons->addStretch(1);
    buttons->addWidget(btnClaimOptions);
    buttons->addWidget(btnPrint);
    auto *layout = new QVBoxLayout(gbTransactions);
    layout->addWidget(pnPatientWarning);
    layout->addLayout(centre, 1);
    layout->addLayout(buttons);

    for (TDBGrid *g : {tvInvoices, tvTransDetail, tvClaims, tvClaimLines, tvReceipts, tvAdjustments, tvTakebacks})
        g->installEventFilter(this);
    for (TDBGrid *g : {tvInvoices, gAdmissions}) g->viewport()->installEventFilter(this);
}

void TfmFilteredTransactions::CreateNotes()
{
    pcNotes = new QTabWidget(this);
    pcNotes->setObjectName("pcNotes");
    pcNotes->setTabPosition(QTabWidget::South);
    pcNotes->setMinimumHeight(96);   // the splitter gives the notes more; the workspace fits 800 pixels
    pcNotes->setStyleSheet("QTabBar::tab:selected { color: fuchsia; }");
    mmPatientNotes = new TDBMemo(pcNotes);
    mmPatientNotes->setObjectName("mmPatientNotes");
    mmPatientNotes->Bind(cdsComments, "COMMENTS");
    mmPatientNotes->installEventFilter(this);

    const auto notesPage = [this](const char *grid, TClientDataSet *dataSet, TDBGrid *&AGrid, QPushButton *&ANew,
                                  QPushButton *&AEdit, QPushButton *&ADelete) {
        auto *page = new QWidget(pcNotes);
        ANew = new QPushButton("New", page);
        AEdit = new QPushButton("Edit", page);
        ADelete = new QPushButton("Delete", page);
        AGrid = new TDBGrid(page);
        AGrid->setObjectName(grid);
        AGrid->SetEmptyText(QString());
        AGrid->setWordWrap(true);
        AGrid->verticalHeader()->setDefaultSectionSize(5 * fontMetrics().lineSpacing() + 6);
        AGrid->SetDataSet(dataSet);
        auto *tools = new QHBoxLayout;
        tools->addWidget(ANew);
        tools->addWidget(AEdit);
        tools->addWidget(ADelete);
        tools->addStretch(1);
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addLayout(tools);
        layout->addWidget(AGrid, 1);
        return page;
    };
    pcNotes->addTab(mmPatientNotes, "Patient Notes (F7)");
    pcNotes->addTab(notesPage("gAdmissionNotes", cdsAdmissionNote, gAdmissionNotes, btnNewAdmissionNote,
                              btnEditAdmissionNote, btnDeleteAdmissionNote),
                    "Admission Notes (F8)");
    pcNotes->addTab(notesPage("gTransactionNotes", cdsTransNote, gTransactionNotes, btnNewTransactionNote,
                              btnEditTransactionNote, btnDeleteTransactionNote),
                    "Transaction Notes (F9)");
}

void TfmFilteredTransactions::CreateDataSets()
{
    TSQLConnection *conn = MainConnection;
    const TDialect d(*conn);
    const auto dataSet = [this, conn](const QString &sql, const char *key) {
        auto *ds = new TClientDataSet(conn, this);
        ds->SetCommandText(sql);
        if (*key) ds->SetKeyFields(key);
        return ds;
    };

    cdsPatient = dataSet("SELECT PATIENTPK, PATIENTID, LNAME, FNAME, COLLECTIONS, DOB, DOD, BANKRUPT,\n"
                         "Coalesce(PAYMENTPLAN, 0) PAYMENTPLAN\n"
                         "FROM PATIENT\n"
                         "WHERE PATIENTPK=:PK",
                         "PATIENTPK");
    cdsPatient->AddField("PAYMENTPLAN", ftInteger);

    cdsComments = dataSet("SELECT PATIENTPK, COMMENTS FROM PATIENT WHERE PATIENTPK=:PK", "PATIENTPK");
    cdsComments->SetUpdateTableName("PATIENT");

    cdsAdmissions = dataSet("", "ADMISSIONPK");
    DeclareFields(*cdsAdmissions,
                  {{"DATESTRING", ftString, "Admission", true},
                   {"IsICD10", ftString, "ICD10", true},
                   {"LOCATIONDESCRIPT", ftString, "Location"}},
                  {{"TOTAL", ftCurrency, ""},
                   {"ADMITDATE", ftDateTime, ""},
                   {"TXCOUNT", ftInteger, ""},
                   {"AccNo", ftString, "", true},
                   {"InsurancePK", ftInteger, ""}});
    cdsAdmissions->OnCalcFields = [](TClientDataSet &ds) {
        QString text = ShortDateOf(ds.FieldByName("ADMITDATE")) + "($"
                       + FormatCurr("#0.00", ds.FieldByName("TOTAL").AsCurrency(), LocaleFormatSettings()) + ")";
        if (ds.FieldByName("ADMITTYPE").AsInteger() == 1) text += " (I)";
        ds.FieldByName("DATESTRING").SetAsString(text);
        ds.FieldByName("AccNo").SetAsString(MakeRecordNumber(ds.FieldByName("PATIENTPK").AsInteger(),
                                                             ds.FieldByName("PatFirst").AsString(),
                                                             ds.FieldByName("ADMISSIONPK").AsInteger()));
        const auto icd10 = [&ds](const char *field) {
            const TField &f = ds.FieldByName(field);
            return f.IsNull() ? false : f.AsInteger() == 11;
        };
        // The procedure code types fall back to the diagnosis code type.
        const bool diagnosis = icd10("CodeType");
        const bool procedure = ds.FieldByName("ProcedureCodeType").IsNull() ? diagnosis : icd10("ProcedureCodeType");
        const bool other = ds.FieldByName("OtherProcedureCodeType").IsNull() ? diagnosis : icd10("OtherProcedureCodeType");
        ds.FieldByName("IsICD10").SetAsString(diagnosis && procedure && other ? "T" : "F");
    };
    cdsAdmissions->AfterScroll = [this](TClientDataSet &) { AdmissionScrolled(); };

    cdsPatientBalances = dataSet("", "PATIENTBALANCEPK");
    for (const char *f : {"BAL12M", "BAL6M", "BAL120", "BAL90", "BAL60", "BAL30", "BALCURRENT"})
        cdsPatientBalances->AddField(f, ftCurrency);

    cdsBillProv = dataSet("SELECT BILLINGPROVIDERPK, LASTORGNAME, FNAME FROM BILLINGPROVIDER ORDER BY LASTORGNAME",
                          "BILLINGPROVIDERPK");

    // The invoices (and unapplied prepayments), the master list.
    cdsInvoices = dataSet("", "TRANSACTIONPK");
    DeclareFields(*cdsInvoices,
                  {{"TRANSACTIONDATE", ftDateTime, "Date", false, "ddddd"},
                   {"AdmDisplay", ftString, "Admit Date", true},
                   {"TypeDisplay", ftString, "Type", true},
                   {"ProviderName", ftString, "Physician"},
                   {"LineTotal", ftCurrency, "Total", true},
                   {"Outstanding", ftCurrency, "", true},
                   {"BillProvCode", ftString, " "}},
                  {{"TOTAL", ftCurrency, ""},
                   {"DISCOUNTAMOUNT", ftCurrency, ""},
                   {"TAX", ftCurrency, ""},
                   {"UNITCOST", ftCurrency, ""},
                   {"ADDED", ftDateTime, ""},
                   {"ADMITDATE", ftDateTime, ""},
                   {"PAYER", ftString, "Payer"},
                   {"ClaimCount", ftInteger, "Claims"},
                   {"RemittedClaimCount", ftInteger, ""},
                   {"ReceiptCount", ftInteger, ""},
                   {"InsAdjustments", ftCurrency, "Adj"},
                   {"Paid", ftCurrency, ""},
                   {"CodeType", ftInteger, ""},
                   {"DiscDisplay", ftCurrency, "", true},
                   {"UserDetail", ftString, "", true}});
    cdsInvoices->OnCalcFields = [this](TClientDataSet &ds) {
        if (FClosing) return;
        const int type = ds.FieldByName("TRANSACTIONTYPE").AsInteger();
        const bool visit = !ds.FieldByName("ADMISSIONPK").IsNull();
        if (type == 0)
            ds.FieldByName("TypeDisplay").SetAsString(ds.FieldByName("InsAdjustments").IsNull() ? "Invoice" : "Invoice*");
        else if (type == 2)
            ds.FieldByName("TypeDisplay").SetAsString(visit ? "Receipt" : "Prepayment");
        else
            ds.FieldByName("TypeDisplay").SetAsString(KindText(type, false));
        ds.FieldByName("AdmDisplay").SetAsString(ShortDateOf(ds.FieldByName("ADMITDATE")));
        const Currency amount =
            HeaderAmount(ds.FieldByName("TOTAL"), ds.FieldByName("DISCOUNTAMOUNT"), ds.FieldByName("TAX"));
        ds.FieldByName("LineTotal").SetAsCurrency(amount);
        if (!ds.FieldByName("DISCOUNTAMOUNT").IsNull())
            ds.FieldByName("DiscDisplay").SetAsCurrency(ds.FieldByName("DISCOUNTAMOUNT").AsCurrency());
        if (type == 0) ds.FieldByName("Outstanding").SetAsCurrency(amount + ds.FieldByName("Paid").AsCurrency());
        if (!ds.FieldByName("ADDEDBY").IsNull())
            ds.FieldByName("UserDetail")
                .SetAsString("Added By " + ds.FieldByName("ADDEDBY").AsString() + ", " + ShortDateOf(ds.FieldByName("ADDED")));
    };
    cdsInvoices->AfterScroll = [this](TClientDataSet &) { InvoiceScrolled(); };

    // The invoice's items: lines of a visit's charges, and lines billed straight from a code.
    const QString itemColumns = "TX.TRANSACTIONPK, TX.SERVICEEVENTPK, TX.ADMISSIONPK, TX.PATIENTPK, TX.TRANSACTIONNO, "
                                "TX.LINETYPE, TX.TRANSACTIONTYPE, TX.TRANSACTIONDATE, TX.INVOICENO, TX.CREDITNO, "
                                "TX.PAYMENTNO, TX.RECEIPTNO, TX.UNITS, TX.UNITCOST, TX.DISCOUNTAMOUNT, TX.TAX, TX.TOTAL, "
                                "TX.INSURANCEPK, TX.ITEMCODE, TX.ITEMDESC, CODESET.BILLINGCODE, ";
    cdsTransDetail = dataSet("SELECT " + itemColumns
                                 + "REVENUECODE.CODE REVCODE, CODETYPE.MODSEPARATOR\n"
                                   "FROM TX, SERVICEEVENT, CODETYPE, CODESET\n"
                                   "  LEFT OUTER JOIN REVENUECODE ON REVENUECODE.REVENUECODEPK=CODESET.REVENUECODEPK\n"
                                   "WHERE TX.PATIENTPK=:PK\n"
                                   "AND TX.LINETYPE=1\n"
                                   "AND TX.SERVICEEVENTPK=SERVICEEVENT.SERVICEEVENTPK\n"
                                   "AND SERVICEEVENT.CODESETPK=CODESET.CODESETPK\n"
                                   "AND CODESET.CODETYPEPK=CODETYPE.CODETYPEPK\n"
                                   "UNION\n"
                                   "SELECT "
                                 + itemColumns
                                 + "NULL REVCODE, NULL MODSEPARATOR\n"
                                   "FROM TX, CODESET\n"
                                   "WHERE TX.PATIENTPK=:PK\n"
                                   "AND TX.LINETYPE=1\n"
                                   "AND TX.CODESETPK=CODESET.CODESETPK\n"
                                   "ORDER BY INVOICENO",
                             "TRANSACTIONPK");
    DeclareFields(*cdsTransDetail,
                  {{"TRANSACTIONDATE", ftDateTime, "Date", false, "ddddd"},
                   {"ITEMDESC", ftString, "Description"},
                   {"UNITS", ftInteger, "Qty"},
                   {"UNITCOST", ftCurrency, "Cost Per Unit"},
                   {"DISCOUNTAMOUNT", ftCurrency, "Discount"},
                   {"TAX", ftCurrency, "Tax"},
                   {"LineTotal", ftCurrency, "Total", true}},
                  {{"ITEMCODE", ftString, "Code"},
                   {"TOTAL", ftCurrency, ""},
                   {"REVCODE", ftString, ""},
                   {"MODSEPARATOR", ftString, ""}});
    cdsTransDetail->OnCalcFields = [](TClientDataSet &ds) {
        const TField &units = ds.FieldByName("UNITS");
        const TField &cost = ds.FieldByName("UNITCOST");
        if (units.IsNull() || cost.IsNull()) return;
        ds.FieldByName("LineTotal")
            .SetAsCurrency(cost.AsCurrency() * int64_t(units.AsLargeInt()) + ds.FieldByName("DISCOUNTAMOUNT").AsCurrency()
                           + ds.FieldByName("TAX").AsCurrency());
    };
    cdsTransDetail->SetMasterSource(cdsInvoices, "INVOICENO", "INVOICENO");

    // The patient's claims; the claim commands write them back to PCLAIM.
    cdsPClaim = dataSet("SELECT PCLAIM.*, INSURANCEPLAN.PAPERONLY, INSURANCEPLAN.INSURANCEPK,\n"
                        "TX.INVOICENO, TX.ADMISSIONPK\n"
                        "FROM PCLAIM, INSURANCEPLAN, TX\n"
                        "WHERE PCLAIM.TRANSACTIONPK=TX.TRANSACTIONPK\n"
                        "AND PCLAIM.INSURANCEPLANPK=INSURANCEPLAN.INSURANCEPLANPK\n"
                        "AND TX.PATIENTPK=:PK\n"
                        "ORDER BY TX.INVOICENO, PCLAIM.CLAIMDATE DESC",
                        "PCLAIMPK");
    cdsPClaim->SetUpdateTableName("PCLAIM");
    DeclareFields(*cdsPClaim,
                  {{"CLAIMID", ftInteger, "Claim No"},
                   {"CLAIMDATE", ftDateTime, "Date", false, "ddddd"},
                   {"SUBMITDATE", ftDateTime, "Submitted", false, "ddddd"},
                   {"CLAIMAMOUNT", ftCurrency, "Amount"},
                   {"REMITTED", ftCurrency, "Remitted"},
                   {"WRITEOFF", ftCurrency, "Write Off"}});
    cdsPClaim->SetMasterSource(cdsInvoices, "INVOICENO", "INVOICENO");

    cdsServicePClaim = dataSet("SELECT SERVICEPCLAIM.*, SERVICEEVENT.CODESETPK, SERVICEEVENT.SERVICEDATE EVENTDATE,\n"
                               "CODESET.CODEID, CODESET.SHORTDESC, CODESET.MOD1, CODESET.MOD2, CODESET.MOD3, "
                               "CODESET.MOD4,\nCODESET.BILLINGCODE, CODESET.CODETYPEPK, CODETYPE.MODSEPARATOR\n"
                               "FROM SERVICEPCLAIM\n"
                               "  LEFT OUTER JOIN SERVICEEVENT ON SERVICEEVENT.SERVICEEVENTPK=SERVICEPCLAIM.SERVICEEVENTPK\n"
                               "  LEFT OUTER JOIN CODESET ON CODESET.CODESETPK=SERVICEEVENT.CODESETPK\n"
                               "  LEFT OUTER JOIN CODETYPE ON CODETYPE.CODETYPEPK=CODESET.CODETYPEPK\n"
                               "WHERE SERVICEPCLAIM.PCLAIMPK IN (SELECT PCLAIM.PCLAIMPK FROM PCLAIM, TX\n"
                               "  WHERE PCLAIM.TRANSACTIONPK=TX.TRANSACTIONPK AND TX.PATIENTPK=:PK)\n"
                               "ORDER BY SERVICEPCLAIM.PCLAIMPK, SERVICEPCLAIM.CLAIMLINENO",
                               "SERVICEPCLAIMPK");
    DeclareFields(*cdsServicePClaim,
                  {{"CLAIMLINENO", ftInteger, "Line No"},
                   {"SERVICEDATE", ftDateTime, "Date", false, "ddddd"},
                   {"DISPLAYCODE", ftString, "Code", true},
                   {"DESCR", ftString, "Description", true},
                   {"AMTCLAIMED", ftCurrency, "Amt. Claimed"},
                   {"AMTPAID", ftCurrency, "Amt. Paid"}});
    cdsServicePClaim->OnCalcFields = [](TClientDataSet &ds) {
        QString code;
        if (ds.FieldByName("BUNDLEDITEM").AsString() != "T") {
            TServiceCode procedure(":");
            procedure.SetCompundElement(ds.FieldByName("PROCEDUREID").AsString());
            code = procedure.Code().trimmed();
            const QString separator = ds.FieldByName("MODSEPARATOR").AsString().trimmed();
            for (int i = 1; i <= 4; ++i)
                if (!procedure.Modifier(i).trimmed().isEmpty()) code += separator + procedure.Modifier(i).trimmed();
        } else {
            code = ds.FieldByName("REVENUECODE").AsString().trimmed();
        }
        ds.FieldByName("DISPLAYCODE").SetAsString(code);
        ds.FieldByName("DESCR").SetAsString(ds.FieldByName("BUNDLEDESC").AsString().trimmed());
    };
    cdsServicePClaim->SetMasterSource(cdsPClaim, "PCLAIMPK", "PCLAIMPK");

    // Receipts, credits, write-offs and insurance adjustments of the invoices; adjustments and payments.
    const QString txColumns = "TX.TRANSACTIONPK, TX.TRANSACTIONDATE, TX.LINETYPE, TX.TRANSACTIONTYPE, TX.ADMISSIONPK, "
                              "TX.SERVICEEVENTPK, TX.PATIENTPK, TX.TRANSACTIONNO, TX.INVOICENO, TX.CREDITNO, "
                              "TX.RECEIPTNO, TX.PAYMENTNO, TX.WRITEOFFNO, TX.ADJUSTMENTNO, TX.UNITS, TX.UNITCOST, "
                              "TX.TOTAL, TX.DISCOUNTAMOUNT, TX.TAX, TX.BILLINGPROVIDERPK, TX.PAYTOPROVIDERPK, "
                              "TX.PAYMENTMETHOD, TX.CHEQUENO, TX.RECEIPTTYPE, TX.TAKEBACK, TX.INSURANCEPK";
    const QString ownerName = d.Concat({"OWNER.LNAME", "', '", "OWNER.FNAME"});
    cdsReceipts = dataSet("SELECT " + txColumns
                              + ", TX.ADDEDBY, TX.ADDED, TX.PREPAY, TX.IAINVOICENO, ADMISSION.ADMITDATE,\n"
                                "(SELECT MAX("
                              + ownerName
                              + ") FROM TX IAINVOICE, PATIENT OWNER\n"
                                "  WHERE IAINVOICE.INVOICENO=TX.IAINVOICENO AND IAINVOICE.LINETYPE=0\n"
                                "  AND IAINVOICE.TRANSACTIONTYPE=0 AND OWNER.PATIENTPK=IAINVOICE.PATIENTPK) Note\n"
                                "FROM TX LEFT OUTER JOIN ADMISSION ON TX.ADMISSIONPK=ADMISSION.ADMISSIONPK\n"
                                "WHERE TX.PATIENTPK=:PK\n"
                                "AND TX.LINETYPE=0\n"
                                "AND ((TX.TRANSACTIONTYPE IN (1, 5, 6)) OR ((TX.TRANSACTIONTYPE=2) AND (TX.INVOICENO IS NOT NULL)))\n"
                                "ORDER BY TX.INVOICENO, TX.TRANSACTIONDATE",
                          "TRANSACTIONPK");
    DeclareFields(*cdsReceipts,
                  {{"TRANSACTIONDATE", ftDateTime, "Date", false, "ddddd"},
                   {"TypeDispaly", ftString, "Type", true},
                   {"TRANSACTIONNO", ftString, "Trans. No."},
                   {"TOTAL", ftCurrency, "Total"},
                   {"Note", ftString, "Taken From"},
                   {"UserDetail", ftString, "User Detail", true}},
                  {{"DISCOUNTAMOUNT", ftCurrency, ""},
                   {"TAX", ftCurrency, ""},
                   {"ADDED", ftDateTime, ""},
                   {"ADMITDATE", ftDateTime, ""}});
    ShowAsDocumentNumber(cdsReceipts->FieldByName("TRANSACTIONNO"));
    cdsReceipts->OnCalcFields = [](TClientDataSet &ds) {
        const int type = ds.FieldByName("TRANSACTIONTYPE").AsInteger();
        QString text = KindText(type, ds.FieldByName("TAKEBACK").AsString() == "T");
        if (type == 2 && ds.FieldByName("ADMISSIONPK").IsNull() && ds.FieldByName("PREPAY").AsString() == "T")
            text = "Prepayment";
        ds.FieldByName("TypeDispaly").SetAsString(text);
        if (!ds.FieldByName("ADDEDBY").IsNull())
            ds.FieldByName("UserDetail")
                .SetAsString("Added By " + ds.FieldByName("ADDEDBY").AsString() + ", " + ShortDateOf(ds.FieldByName("ADDED")));
    };
    cdsReceipts->SetMasterSource(cdsInvoices, "INVOICENO", "INVOICENO");

    cdsAdjustments = dataSet("SELECT " + txColumns
                                 + ", ADMISSION.ADMITDATE\n"
                                   "FROM TX LEFT OUTER JOIN ADMISSION ON TX.ADMISSIONPK=ADMISSION.ADMISSIONPK\n"
                                   "WHERE TX.PATIENTPK=:PK\n"
                                   "AND TX.LINETYPE=0\n"
                                   "AND TX.TRANSACTIONTYPE IN (3, 4, 7)\n"
                                   "ORDER BY TX.INVOICENO, TX.TRANSACTIONDATE",
                             "TRANSACTIONPK");
    DeclareFields(*cdsAdjustments,
                  {{"TRANSACTIONDATE", ftDateTime, "Date", false, "ddddd"},
                   {"TypeDisplay", ftString, "Type", true},
                   {"TRANSACTIONNO", ftString, "Trans. No"},
                   {"TOTAL", ftCurrency, "Total"}},
                  {{"DISCOUNTAMOUNT", ftCurrency, ""}, {"TAX", ftCurrency, ""}, {"ADMITDATE", ftDateTime, ""}});
    ShowAsDocumentNumber(cdsAdjustments->FieldByName("TRANSACTIONNO"));
    cdsAdjustments->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("TypeDisplay").SetAsString(KindText(ds.FieldByName("TRANSACTIONTYPE").AsInteger(), false));
    };
    cdsAdjustments->SetMasterSource(cdsInvoices, "INVOICENO", "INVOICENO");

    // Insurance adjustments of any patient taken from this patient's invoices.
    cdsTakeBacks = dataSet("SELECT TX.TRANSACTIONPK, TX.TRANSACTIONDATE, TX.TRANSACTIONTYPE, TX.ADMISSIONPK, "
                           "TX.PATIENTPK, TX.TRANSACTIONNO, TX.INVOICENO,\n"
                           "TX.INSURANCEADJUSMENTNO ADJUSTMENTNO, TX.TOTAL, TX.IAINVOICENO, TX.ADDED, TX.ADDEDBY,\n"
                               + d.DateOf("ADMISSION.ADMITDATE") + " DateOfService,\n"
                               + d.Concat({"PATIENT.LNAME", "', '", "PATIENT.FNAME"}) + " Patient,\n"
                               + d.Concat({"PROVIDER.FNAME", "' '", "PROVIDER.LASTORGNAME"})
                               + " Physician\n"
                                 "FROM TX\n"
                                 "  LEFT OUTER JOIN ADMISSION ON ADMISSION.ADMISSIONPK=TX.ADMISSIONPK\n"
                                 "  LEFT OUTER JOIN PATIENT ON PATIENT.PATIENTPK=ADMISSION.PATIENTPK\n"
                                 "  LEFT OUTER JOIN PROVIDER ON PROVIDER.PROVIDERPK=ADMISSION.PROVIDERPK\n"
                                 "WHERE TX.LINETYPE=0\n"
                                 "AND TX.IAINVOICENO IN (SELECT OWN.INVOICENO FROM TX OWN WHERE OWN.PATIENTPK=:PK)\n"
                                 "ORDER BY TX.INVOICENO, TX.TRANSACTIONDATE",
                           "TRANSACTIONPK");
    DeclareFields(*cdsTakeBacks,
                  {{"TRANSACTIONDATE", ftDateTime, "Date", false, "ddddd"},
                   {"TakenFrom", ftString, "Applied To", true},
                   {"ADDED", ftDateTime, "Added", false, "ddddd"},
                   {"ADDEDBY", ftString, "Added By"},
                   {"TOTAL", ftCurrency, "Amount"}},
                  {{"DateOfService", ftDateTime, ""}});
    cdsTakeBacks->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("TakenFrom")
            .SetAsString(ds.FieldByName("Patient").AsString() + " (" + ShortDateOf(ds.FieldByName("DateOfService")) + ", "
                         + ds.FieldByName("Physician").AsString() + ")");
    };
    cdsTakeBacks->SetMasterSource(cdsInvoices, "INVOICENO", "IAINVOICENO");

    // The billing notes of the focused invoice and of the current visit.
    const QString noteColumns = "SELECT BILLINGNOTE.BILLINGNOTEPK, BILLINGNOTE.ADMISSIONPK, BILLINGNOTE.ADDED, "
                                "BILLINGNOTE.ADDEDBY, BILLINGNOTE.TRANSACTIONPK, BILLINGNOTE.NOTE, ADMISSION.ADMITDATE\n"
                                "FROM BILLINGNOTE LEFT OUTER JOIN ADMISSION ON ADMISSION.ADMISSIONPK=BILLINGNOTE.ADMISSIONPK\n";
    const auto noteFields = [](TClientDataSet &ds, const char *dosCaption) {
        DeclareFields(ds,
                      {{"ADDED", ftDateTime, "Added", false, "ddddd t"},
                       {"ADDEDBY", ftString, "Added By"},
                       {"ADMITDATE", ftDateTime, dosCaption, false, "ddddd"},
                       {"NOTE", ftBlob, "Note"}});
        ds.FieldByName("NOTE").OnGetText = [](const TField &f) { return NotePlainText(f.AsBytes()); };
    };
    cdsTransNote = dataSet(noteColumns + "WHERE BILLINGNOTE.TRANSACTIONPK=:TRANSACTIONPK\nORDER BY BILLINGNOTE.ADDED DESC",
                           "BILLINGNOTEPK");
    cdsTransNote->SetUpdateTableName("BILLINGNOTE");
    noteFields(*cdsTransNote, "Date Of Service");
    cdsAdmissionNote = dataSet(noteColumns
                                   + "WHERE BILLINGNOTE.ADMISSIONPK=:ADMISSIONPK\n"
                                     "AND BILLINGNOTE.TRANSACTIONPK IS NULL\n"
                                     "ORDER BY BILLINGNOTE.ADDED DESC",
                               "BILLINGNOTEPK");
    cdsAdmissionNote->SetUpdateTableName("BILLINGNOTE");
    noteFields(*cdsAdmissionNote, "Date of Service");
}

// ---------------------------------------------------------------- commands and keys

void TfmFilteredTransactions::OnCommand(QAction *AAction, void (TfmFilteredTransactions::*AHandler)())
{
    connect(AAction, &QAction::triggered, this, [this, AHandler] { RunGuarded([this, AHandler] { (this->*AHandler)(); }); });
}

void TfmFilteredTransactions::OnClick(QPushButton *AButton, void (TfmFilteredTransactions::*AHandler)())
{
    connect(AButton, &QPushButton::clicked, this, [this, AHandler] { RunGuarded([this, AHandler] { (this->*AHandler)(); }); });
}

void TfmFilteredTransactions::ConnectCommands()
{
    OnCommand(miClaimInvoice, &TfmFilteredTransactions::miClaimInvoiceClick);
    OnCommand(miNonClaimInvoice, &TfmFilteredTransactions::miNonClaimInvoiceClick);
    OnCommand(miReceipt, &TfmFilteredTransactions::miReceiptClick);
    OnCommand(miCredit, &TfmFilteredTransactions::miCreditClick);
    OnCommand(miPayment, &TfmFilteredTransactions::miPaymentClick);
    OnCommand(miDebitAdjustment, &TfmFilteredTransactions::miDebitAdjustmentClick);
    OnCommand(miWriteOff, &TfmFilteredTransactions::miWriteOffClick);
    OnCommand(miInsuranceAdjustment, &TfmFilteredTransactions::miInsuranceAdjustmentClick);
    OnCommand(miInsurancePayment, &TfmFilteredTransactions::miInsurancePaymentClick);
    OnCommand(miPrepayment, &TfmFilteredTransactions::miPrepaymentClick);
    OnClick(btnEdit, &TfmFilteredTransactions::btnEditClick);
    OnClick(btnDelete, &TfmFilteredTransactions::btnDeleteClick);
    OnClick(btnFindTransaction, &TfmFilteredTransactions::btnFindTransactionClick);
    OnClick(btnPrevious, &TfmFilteredTransactions::btnPreviousClick);
    OnClick(btnNext, &TfmFilteredTransactions::btnNextClick);
    connect(btnFindPatient, &QToolButton::clicked, this, [this] { RunGuarded([this] { btnFindPatientClick(); }); });
    OnCommand(miInvoiceProperties, &TfmFilteredTransactions::miInvoicePropertiesClick);
    OnCommand(miViewAllNotes, &TfmFilteredTransactions::miViewAllNotesClick);
    OnCommand(miShowAllocation, &TfmFilteredTransactions::miShowAllocationClick);
    OnCommand(miCorrectRounding, &TfmFilteredTransactions::miCorrectRoundingClick);
    // Claims
    OnCommand(miNewClaim, &TfmFilteredTransactions::miNewClaimClick);
    OnCommand(miNew5010Claim, &TfmFilteredTransactions::miNew5010ClaimClick);
    OnCommand(miRemit, &TfmFilteredTransactions::miRemitClick);
    OnCommand(miPrintClaim, &TfmFilteredTransactions::miPrintClaimClick);
    OnCommand(miTransmissionHistory, &TfmFilteredTransactions::miTransmissionHistoryClick);
    OnCommand(miReSubmit, &TfmFilteredTransactions::miReSubmitClick);
    OnCommand(miVoid, &TfmFilteredTransactions::miVoidClick);
    OnCommand(miCheckStolen, &TfmFilteredTransactions::miCheckStolenClick);
    OnCommand(miDeleteClaim, &TfmFilteredTransactions::miDeleteClaimClick);
    // Admissions, balances
    OnCommand(miHospitalAdmission, &TfmFilteredTransactions::miHospitalAdmissionClick);
    OnCommand(miOfficeVisit, &TfmFilteredTransactions::miOfficeVisitClick);
    OnClick(btnEditAdmission, &TfmFilteredTransactions::EditAdmissionClick);
    OnCommand(miEditAdmission, &TfmFilteredTransactions::EditAdmissionClick);
    OnClick(btnDeleteAdmission, &TfmFilteredTransactions::DeleteAdmissionClick);
    OnCommand(miReprice, &TfmFilteredTransactions::miRepriceClick);
    OnCommand(miColours, &TfmFilteredTransactions::EditRowColours);
    OnCommand(miCostAnalysis, &TfmFilteredTransactions::miCostAnalysisClick);
    OnCommand(miEditBalances, &TfmFilteredTransactions::miEditBalancesClick);
    for (QAction *status : miSetBillingStatus->actions())
        connect(status, &QAction::triggered, this,
                [this, status] { RunGuarded([this, status] { SetBillingStatus(status->data().toInt()); }); });
    // Notes
    OnClick(btnNewAdmissionNote, &TfmFilteredTransactions::NewAdmissionNote);
    OnClick(btnNewTransactionNote, &TfmFilteredTransactions::NewTransactionNote);
    const std::pair<QPushButton *, TClientDataSet *> noteEdits[] = {{btnEditAdmissionNote, cdsAdmissionNote},
                                                                     {btnEditTransactionNote, cdsTransNote}};
    for (const auto &[button, notes] : noteEdits)
        connect(button, &QPushButton::clicked, this, [this, notes] { RunGuarded([this, notes] { EditNote(notes); }); });
    const std::pair<QPushButton *, TClientDataSet *> noteDeletes[] = {{btnDeleteAdmissionNote, cdsAdmissionNote},
                                                                       {btnDeleteTransactionNote, cdsTransNote}};
    for (const auto &[button, notes] : noteDeletes)
        connect(button, &QPushButton::clicked, this, [this, notes] { RunGuarded([this, notes] { DeleteNote(notes); }); });
    // Patient tools
    connect(btnPatientDetail, &QToolButton::clicked, this, [this] { RunGuarded([this] { btnPatientDetailClick(); }); });
    connect(btnPatientInsurance, &QToolButton::clicked, this,
            [this] { RunGuarded([this] { btnPatientInsuranceClick(); }); });
    OnClick(btnPatientNotify, &TfmFilteredTransactions::btnPatientNotifyClick);
    OnClick(btnPatientData, &TfmFilteredTransactions::btnPatientDataClick);
    // Ctrl is read as the button is clicked.
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        const bool design = QApplication::keyboardModifiers() & Qt::ControlModifier;
        RunGuarded([this, design] { PrintItemizedBill(design); });
    });

    const std::pair<QAction *, int> tabs[] = {
        {miShowItems, dtItems}, {miShowClaims, dtClaims}, {miShowReceipts, dtReceipts}, {miShowAdjustments, dtAdjustments}};
    for (const auto &[item, tab] : tabs)
        connect(item, &QAction::triggered, this, [this, tab] { RunGuarded([this, tab] { ShowInvoiceDetailTab(tab); }); });

    // The window's keys come before its controls'.
    auto *keys = new TFormKeys(this);
    const auto key = [keys](int AKey, const std::function<void()> &AAction) {
        keys->Bind(AKey, [AAction] { RunGuarded(AAction); });
    };
    key(Qt::Key_Escape, [this] { CollapseInvoices(); });
    key(Qt::Key_F3, [this] { ShowInvoiceDetailTab(dtItems); });
    key(Qt::Key_F4, [this] { ShowInvoiceDetailTab(dtClaims); });
    key(Qt::Key_F5, [this] { ShowInvoiceDetailTab(dtReceipts); });
    key(Qt::Key_F6, [this] { ShowInvoiceDetailTab(dtAdjustments); });
    key(Qt::Key_F7, [this] { pcNotes->setCurrentIndex(ntPatient); });
    key(Qt::Key_F8, [this] { pcNotes->setCurrentIndex(ntAdmission); });
    key(Qt::Key_F9, [this] { pcNotes->setCurrentIndex(ntTransaction); });

    connect(cbSelectedAdmission, &QCheckBox::clicked, this,
            [this] { RunGuarded([this] { ShowAdmission(CurrentAdmissionPK()); }); });
    connect(cbdbBillingProvider, qOverload<int>(&QComboBox::activated), this,
            [this] { RunGuarded([this] { ReloadForFilters(); }); });
    connect(cbdbBalBillProv, qOverload<int>(&QComboBox::activated), this, [this] {
        RunGuarded([this] { ShowClosedMonthBalances(); });
    });
    connect(tvInvoices, &TDBGrid::RecordActivated, this, [this] {
        RunGuarded([this] {
            if (InvoiceExpanded()) CollapseInvoices();
            else ExpandFocusedInvoice();
        });
    });
}

// ---------------------------------------------------------------- loading

int TfmFilteredTransactions::LoadPatient(int APatientPK, QString &AName, QString &APatientID)
{
    int result = -1;
    cdsPatient->Close();
    cdsPatient->ParamByName("PK").SetAsInteger(APatientPK);
    cdsPatient->Open();
    AName.clear();
    APatientID.clear();
    if (!cdsPatient->IsEmpty()) {
        result = cdsPatient->FieldByName("PATIENTPK").AsInteger();
        AName = FormatPersonName(cdsPatient->FieldByName("LNAME").AsString(), cdsPatient->FieldByName("FNAME").AsString(), "");
        APatientID = TrimmedText(cdsPatient->FieldByName("PATIENTID"));
    }
    ShowPatientFlags();
    cdsComments->Close();
    cdsComments->ParamByName("PK").SetAsInteger(APatientPK);
    cdsComments->Open();
    ShowNotifyState(HasOpenNotifications(APatientPK), 1);
    return result;
}

void TfmFilteredTransactions::ShowPatientFlags()
{
    if (cdsPatient->IsEmpty()) {
        ShowPatientWarnings(false, false, false, false);
        return;
    }
    ShowPatientWarnings(TrimmedText(cdsPatient->FieldByName("BANKRUPT")) == "T",
                        TrimmedText(cdsPatient->FieldByName("COLLECTIONS")) == "T",
                        !cdsPatient->FieldByName("DOD").IsNull(), cdsPatient->FieldByName("PAYMENTPLAN").AsInteger() != 0);
}

void TfmFilteredTransactions::ShowNotifyState(bool AOpen, int AClosedImage)
{
    FNotifyImageIndex = AOpen ? 2 : AClosedImage;
    QPalette p = btnPatientNotify->palette();
    p.setColor(QPalette::ButtonText, AOpen ? QColor("fuchsia") : QApplication::palette().color(QPalette::WindowText));
    btnPatientNotify->setPalette(p);
    btnPatientNotify->setIcon(style()->standardIcon(AOpen ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation));
}

bool TfmFilteredTransactions::HasOpenNotifications(int APatientPK) { return UncompletedNotificationCount(APatientPK) > 0; }

void TfmFilteredTransactions::ShowPatientWarnings(bool ABankrupt, bool ACollections, bool ADeceased, bool APaymentPlan)
{
    QString text;
    if (ABankrupt) text += "Patient Has Filed For Bankruptcy. ";
    if (ACollections) text += "Patient Is In Collections. ";
    if (ADeceased) text += "Patient Is Deceased. ";
    if (APaymentPlan) text += "Patient Has Payment Plan. ";
    lblPatientWarning->setText(text);
    pnPatientWarning->setVisible(!text.isEmpty());
}

void TfmFilteredTransactions::FillBillingProviders()
{
    cbdbBillingProvider->clear();
    cbdbBillingProvider->addItem("All", -1);
    if (cdsBillProv->Active()) cdsBillProv->Refresh();
    else cdsBillProv->Open();
    cbdbBalBillProv->clear();
    for (cdsBillProv->First(); !cdsBillProv->Eof(); cdsBillProv->Next()) {
        const int key = cdsBillProv->FieldByName("BILLINGPROVIDERPK").AsInteger();
        cbdbBillingProvider->addItem(
            FormatPersonName(cdsBillProv->FieldByName("LASTORGNAME").AsString(), cdsBillProv->FieldByName("FNAME").AsString(), ""),
            key);
        cbdbBalBillProv->addItem(cdsBillProv->FieldByName("LASTORGNAME").AsString(), key);
    }
    cbdbBillingProvider->setCurrentIndex(0);
    cdsBillProv->First();
    const int saved = SettingInt("BillProvPK", -1);
    if (saved > 0) cdsBillProv->Locate("BILLINGPROVIDERPK", saved);
    cbdbBalBillProv->setCurrentIndex(
        cdsBillProv->IsEmpty() ? -1 : cbdbBalBillProv->findData(cdsBillProv->FieldByName("BILLINGPROVIDERPK").AsInteger()));
}

bool TfmFilteredTransactions::ReadEnforceTransactionPrivileges()
{
    const std::unique_ptr<TBillingConfig> config = TBillingConfig::GetBillingConfig();
    return config && config->EnforceTransactionPrivileges();
}

void TfmFilteredTransactions::LoadRowColours()
{
    FRowStyles = LoadAccountRowStyles();
    gAdmissions->viewport()->update();
    tvInvoices->viewport()->update();
}

int TfmFilteredTransactions::CurrentAdmissionPK() const
{
    if (!cdsAdmissions->Active() || cdsAdmissions->IsEmpty()) return 0;
    return cdsAdmissions->FieldByName("ADMISSIONPK").AsInteger();
}

void TfmFilteredTransactions::LoadAdmissions()
{
    const TDialect d(*MainConnection);
    {
        TFlagScope loading(FLoadingAdmissions);
        cdsAdmissions->Close();
        cdsAdmissions->SetCommandText(
            "SELECT ADMISSION.ADMISSIONPK, ADMISSION.ADMITDATE,\n"
            "(SELECT SUM(SERVICEEVENT.COSTPERUNIT * SERVICEEVENT.UNITS) FROM SERVICEEVENT\n"
            "  WHERE SERVICEEVENT.ADMISSIONPK=ADMISSION.ADMISSIONPK) TOTAL,\n"
            "(SELECT COUNT(*) FROM TX WHERE TX.ADMISSIONPK=ADMISSION.ADMISSIONPK) TXCOUNT,\n"
            "ADMISSION.ADMITTYPE, ADMISSION.PROVIDERPK, ADMISSION.PATIENTPK, ADMISSION.AUTOACCIDENT, ADMISSION.BILLINGSTATUS,\n"
            "PROVIDER.LASTORGNAME, PROVIDER.FNAME, ADMISSION.CODESETPK, ADMISSION.INSURANCEHISTORYPK,\n"
            "ADMISSION.CodeType, ADMISSION.ProcedureCodeType, ADMISSION.OtherProcedureCodeType,\n"
            "CODESET.SHORTDESC, CODESET.CODEID, ADMISSION.LOCATIONPK, LOCATION.DESCRIPT LOCATIONDESCRIPT,\n"
            "PATIENT.FNAME PatFirst,\n"
            "(SELECT INSURANCEPLAN.INSURANCEPK FROM INSURANCEHISTORY, INSURANCEPLAN\n"
            "  WHERE INSURANCEHISTORY.INSURANCEHISTORYPK=ADMISSION.INSURANCEHISTORYPK\n"
            "  AND INSURANCEPLAN.INSURANCEPLANPK=INSURANCEHISTORY.INSURANCEPLANPK) InsurancePK,\n"
            "(SELECT INSURANCE.DESCRIPT FROM INSURANCEHISTORY, INSURANCEPLAN, INSURANCE\n"
            "  WHERE INSURANCEHISTORY.INSURANCEHISTORYPK=ADMISSION.INSURANCEHISTORYPK\n"
            "  AND INSURANCEPLAN.INSURANCEPLANPK=INSURANCEHISTORY.INSURANCEPLANPK\n"
            "  AND INSURANCE.INSURANCEPK=INSURANCEPLAN.INSURANCEPK) Payer\n"
            "FROM ADMISSION\n"
            "  JOIN PATIENT ON PATIENT.PATIENTPK=ADMISSION.PATIENTPK\n"
            "  LEFT OUTER JOIN PROVIDER ON PROVIDER.PROVIDERPK=ADMISSION.PROVIDERPK\n"
            "  LEFT OUTER JOIN CODESET ON CODESET.CODESETPK=ADMISSION.CODESETPK\n"
            "  LEFT OUTER JOIN LOCATION ON LOCATION.LOCATIONPK=ADMISSION.LOCATIONPK\n"
            "WHERE ADMISSION.PATIENTPK=:PK\n"
            "AND ADMISSION.ADMITTYPE<>2\n"
            "AND Coalesce(ADMISSION.POSTPONED, 0) <> 1\n"
            "AND Coalesce(ADMISSION.CANCELLED, 0) <> 1\n"
            "ORDER BY LOCATION.DESCRIPT, ADMISSION.ADMITDATE DESC");
        cdsAdmissions->ParamByName("PK").SetAsInteger(FPatientPK);
        cdsAdmissions->Open();
        cdsAdmissions->First();
        gAdmissions->ExpandAll();
    }
    LoadAdmissionNotes(CurrentAdmissionPK());
    ShowAdmission(CurrentAdmissionPK());
}

void TfmFilteredTransactions::AdmissionScrolled()
{
    if (FLoadingAdmissions) return;
    RunGuarded([this] {
        LoadAdmissionNotes(CurrentAdmissionPK());
        if (cbSelectedAdmission->isChecked()) ShowAdmission(CurrentAdmissionPK());
    });
}

void TfmFilteredTransactions::ShowAdmission(int AAdmissionPK)
{
    TBusyCursor wait;
    LoadInvoices(FPatientPK, AAdmissionPK);
    LoadInvoiceItems(FPatientPK, AAdmissionPK);
    LoadClaims(FPatientPK, AAdmissionPK);
    LoadReceipts(FPatientPK);
    LoadAdjustments(FPatientPK);
    LoadTakebacks(FPatientPK);
    LoadClaimLines(FPatientPK);
    lblAutoAccident->setVisible(cdsAdmissions->Active() && !cdsAdmissions->IsEmpty()
                                && cdsAdmissions->FieldByName("AUTOACCIDENT").AsString() == "T");
    InvoiceScrolled();
}

void TfmFilteredTransactions::ReloadForFilters() { ShowAdmission(CurrentAdmissionPK()); }

void TfmFilteredTransactions::LoadBalances(int APatientPK, int ABillingProviderPK, TDateTime APeriodStart)
{
    const QStringList keys = dmMain->GetBillingProviderList(ABillingProviderPK).split(',', Qt::SkipEmptyParts);
    QStringList placeholders;
    for (int i = 0; i < keys.size(); ++i) placeholders << ":BP" + QString::number(i);
    cdsPatientBalances->Close();
    cdsPatientBalances->SetCommandText(
        "SELECT PATIENTBALANCE.PATIENTBALANCEPK,\n"
        "Coalesce(PATIENTBALANCE.BAL360, 0.00) BAL12M,\n"
        "Coalesce(PATIENTBALANCE.BAL180, 0.00) + Coalesce(PATIENTBALANCE.BAL210, 0.00) + Coalesce(PATIENTBALANCE.BAL240, 0.00)"
        " + Coalesce(PATIENTBALANCE.BAL270, 0.00) + Coalesce(PATIENTBALANCE.BAL300, 0.00)"
        " + Coalesce(PATIENTBALANCE.BAL330, 0.00) BAL6M,\n"
        "Coalesce(PATIENTBALANCE.BAL120, 0.00) + Coalesce(PATIENTBALANCE.BAL150, 0.00) BAL120,\n"
        "Coalesce(PATIENTBALANCE.BAL90, 0.00) BAL90, Coalesce(PATIENTBALANCE.BAL60, 0.00) BAL60,\n"
        "Coalesce(PATIENTBALANCE.BAL30, 0.00) BAL30, Coalesce(PATIENTBALANCE.BALCURRENT, 0.00) BALCURRENT,\n"
        "BILLINGPROVIDER.LASTORGNAME, BILLINGPROVIDER.FNAME\n"
        "FROM PATIENTBALANCE, BILLINGPROVIDER\n"
        "WHERE PATIENTBALANCE.BILLINGPROVIDERPK=BILLINGPROVIDER.BILLINGPROVIDERPK\n"
        "AND "
        + (keys.isEmpty() ? QString("1=0") : "PATIENTBALANCE.BILLINGPROVIDERPK IN (" + placeholders.join(", ") + ")")
        + "\nAND PATIENTBALANCE.PATIENTPK=:PK\n"
          "AND PATIENTBALANCE.PERIODSTARTDATE=:PERIODSTART\n"
          "ORDER BY BILLINGPROVIDER.LASTORGNAME");
    for (int i = 0; i < keys.size(); ++i) cdsPatientBalances->ParamByName("BP" + QString::number(i)).SetAsInteger(keys[i].toInt());
    cdsPatientBalances->ParamByName("PK").SetAsInteger(APatientPK);
    cdsPatientBalances->ParamByName("PERIODSTART").SetAsDateTime(APeriodStart);
    cdsPatientBalances->Open();
    vgBalances->ClearValues();
    if (cdsPatientBalances->IsEmpty()) return;
    int row = 0;
    for (const char *f : {"BAL12M", "BAL6M", "BAL120", "BAL90", "BAL60", "BAL30", "BALCURRENT"})
        vgBalances->SetText(row++, cdsPatientBalances->FieldByName(f).DisplayText());
}

void TfmFilteredTransactions::ShowClosedMonthBalances()
{
    if (FPatientPK > 0) LoadBalances(FPatientPK, BalancesBillingProvider(), IncMonth(dmMain->PeriodStart(), -1));
}

void TfmFilteredTransactions::LoadInvoices(int APatientPK, int AAdmissionPK)
{
    const TDialect d(*MainConnection);
    cdsInvoices->Close();
    cdsInvoices->SetFiltered(false);
    cdsInvoices->SetFilter(QString());
    cdsInvoices->SetCommandText(
        "SELECT TX.TRANSACTIONPK, TX.TRANSACTIONDATE, TX.LINETYPE, TX.TRANSACTIONTYPE, TX.ADMISSIONPK,\n"
        "TX.SERVICEEVENTPK, TX.PATIENTPK, TX.TRANSACTIONNO, TX.INVOICENO, TX.CREDITNO, TX.RECEIPTNO, TX.PAYMENTNO,\n"
        "TX.WRITEOFFNO, TX.ADJUSTMENTNO, TX.UNITS, TX.UNITCOST, TX.TOTAL, TX.DISCOUNTAMOUNT, TX.TAX,\n"
        "TX.BILLINGPROVIDERPK, TX.PAYTOPROVIDERPK, TX.PAYMENTMETHOD, TX.CHEQUENO, TX.RECEIPTTYPE, TX.TAKEBACK,\n"
        "TX.INSURANCEPK, TX.ADDEDBY, TX.ADDED, TX.PAYMENTPLAN, INSURANCE.DESCRIPT PAYER,\n"
        "ADMISSION.ADMITDATE, ADMISSION.ADMITTYPE, ADMISSION.BILLINGSTATUS, ADMISSION.INSURANCEHISTORYPK,\n"
        "Coalesce(ADMISSION.CodeType, 1) CodeType,\n"
        + d.Concat({"PROVIDER.LASTORGNAME", "', '", "PROVIDER.FNAME"})
        + " ProviderName,\n"
          "BILLINGPROVIDER.BILLINGPROVIDERID BillProvCode,\n"
          "(SELECT COUNT(PCLAIMPK) FROM PCLAIM WHERE VOIDED<>'T' AND PCLAIM.TRANSACTIONPK=TX.TRANSACTIONPK) ClaimCount,\n"
          "(SELECT COUNT(PCLAIMPK) FROM PCLAIM WHERE VOIDED<>'T' AND PCLAIM.TRANSACTIONPK=TX.TRANSACTIONPK\n"
          "  AND Abs(Coalesce(PCLAIM.CLAIMAMOUNT, 0.00) + Coalesce(PCLAIM.REMITTED, 0.00)"
          " + Coalesce(PCLAIM.WRITEOFF, 0.00)) < 0.009\n"
          "  AND Coalesce(PCLAIM.REMITTED, 0.00) < 0.00) RemittedClaimCount,\n"
          "(SELECT COUNT(TRANSACTIONPK) FROM TX RECEIPT WHERE RECEIPT.TRANSACTIONTYPE=2 AND RECEIPT.LINETYPE=0\n"
          "  AND RECEIPT.INVOICENO=TX.INVOICENO AND RECEIPT.RECEIPTTYPE='I') ReceiptCount,\n"
          "(SELECT SUM(TXTKBK.TOTAL) FROM TX TXTKBK WHERE TXTKBK.IAINVOICENO=TX.INVOICENO AND TXTKBK.LINETYPE=0)"
          " InsAdjustments,\n"
          "(SELECT Sum(Coalesce(TXPAID.TOTAL, 0.00) +  Coalesce(TXPAID.TAX, 0.00) + Coalesce(TXPAID.DISCOUNTAMOUNT, 0.00))\n"
          "  FROM TX TXPAID WHERE TXPAID.LINETYPE=0 AND TXPAID.TRANSACTIONTYPE <> 0 AND TXPAID.INVOICENO=TX.INVOICENO) Paid\n"
          // Every header row of the patient shows, also one without a payer, visit or billing provider.
          "FROM TX LEFT OUTER JOIN ADMISSION\n"
          "  ON TX.ADMISSIONPK=ADMISSION.ADMISSIONPK\n"
          "  LEFT OUTER JOIN PROVIDER\n"
          "  ON PROVIDER.PROVIDERPK=ADMISSION.PROVIDERPK\n"
          "  LEFT OUTER JOIN INSURANCE\n"
          "  ON TX.INSURANCEPK=INSURANCE.INSURANCEPK\n"
          "  LEFT OUTER JOIN BILLINGPROVIDER\n"
          "  ON TX.BILLINGPROVIDERPK=BILLINGPROVIDER.BILLINGPROVIDERPK\n"
          "WHERE TX.PATIENTPK = :PK\n"
          "AND TX.LINETYPE=0\n"
          "AND ( (TX.TRANSACTIONTYPE=0) OR ( (TX.TRANSACTIONTYPE=2) AND (TX.INVOICENO IS NULL ) ) )\n"
          "ORDER BY TX.TRANSACTIONDATE");
    cdsInvoices->ParamByName("PK").SetAsInteger(APatientPK);
    cdsInvoices->Open();
    QString filter;
    if (cbSelectedAdmission->isChecked()) filter = "(ADMISSIONPK=" + QString::number(AAdmissionPK) + ") ";
    const int provider = cbdbBillingProvider->currentData().isValid() ? cbdbBillingProvider->currentData().toInt() : -1;
    if (provider > 0)
        filter += (filter.isEmpty() ? "" : "AND ") + QString("(BILLINGPROVIDERPK=%1) ").arg(provider);
    cdsInvoices->SetFilter(filter);
    cdsInvoices->SetFiltered(!filter.isEmpty());
}

namespace {

// Reopens a list of the patient, showing only the admission's rows while that filter is asked for.
void ReopenForPatient(TClientDataSet &ADataSet, int APatientPK, bool AAdmissionFilter, int AAdmissionPK)
{
    ADataSet.Close();
    ADataSet.SetFiltered(false);
    ADataSet.SetFilter(QString());
    ADataSet.ParamByName("PK").SetAsInteger(APatientPK);
    ADataSet.Open();
    if (AAdmissionFilter) {
        ADataSet.SetFilter("ADMISSIONPK=" + QString::number(AAdmissionPK));
        ADataSet.SetFiltered(true);
    }
}

} // namespace

void TfmFilteredTransactions::LoadInvoiceItems(int APatientPK, int AAdmissionPK)
{
    ReopenForPatient(*cdsTransDetail, APatientPK, cbSelectedAdmission->isChecked(), AAdmissionPK);
}

void TfmFilteredTransactions::LoadClaims(int APatientPK, int AAdmissionPK)
{
    ReopenForPatient(*cdsPClaim, APatientPK, cbSelectedAdmission->isChecked(), AAdmissionPK);
}

void TfmFilteredTransactions::LoadReceipts(int APatientPK) { ReopenForPatient(*cdsReceipts, APatientPK, false, 0); }
void TfmFilteredTransactions::LoadAdjustments(int APatientPK) { ReopenForPatient(*cdsAdjustments, APatientPK, false, 0); }
void TfmFilteredTransactions::LoadTakebacks(int APatientPK) { ReopenForPatient(*cdsTakeBacks, APatientPK, false, 0); }
void TfmFilteredTransactions::LoadClaimLines(int APatientPK) { ReopenForPatient(*cdsServicePClaim, APatientPK, false, 0); }

void TfmFilteredTransactions::LoadTransactionNotes(int ATransactionPK)
{
    cdsTransNote->Close();
    cdsTransNote->ParamByName("TRANSACTIONPK").SetAsInteger(ATransactionPK);
    cdsTransNote->Open();
}

void TfmFilteredTransactions::LoadAdmissionNotes(int AAdmissionPK)
{
    cdsAdmissionNote->Close();
    cdsAdmissionNote->ParamByName("ADMISSIONPK").SetAsInteger(AAdmissionPK);
    cdsAdmissionNote->Open();
}

void TfmFilteredTransactions::ShowInvoiceProperties()
{
    vgInvoiceProperties->ClearValues();
    // The property grid only informs: a value it cannot show stays empty.
    try {
        if (!cdsInvoices->Active() || cdsInvoices->IsEmpty()) return;
        vgInvoiceProperties->SetText(0, DocumentNumberText(cdsInvoices->FieldByName("INVOICENO").AsString()));
        const TField &adjustments = cdsInvoices->FieldByName("InsAdjustments");
        vgInvoiceProperties->SetText(1, adjustments.IsNull() ? QString()
                                                             : DollarFormatText(Currency::FromRaw(std::abs(adjustments.AsCurrency().Raw()))));
        vgInvoiceProperties->SetChecked(2, cdsInvoices->FieldByName("PAYMENTPLAN").AsInteger() != 0);
        vgInvoiceProperties->SetText(3, cdsInvoices->FieldByName("PAYER").AsString());
        vgInvoiceProperties->SetText(4, cdsInvoices->FieldByName("ClaimCount").AsString());
        vgInvoiceProperties->SetText(5, ShortDateOf(cdsInvoices->FieldByName("ADDED")));
        vgInvoiceProperties->SetText(6, cdsInvoices->FieldByName("ADDEDBY").AsString());
    } catch (const std::exception &) {
    }
}

// ---------------------------------------------------------------- patients

void TfmFilteredTransactions::ShowPatient()
{
    TBusyCursor wait;
    QString name, id;
    FPatientPK = LoadPatient(FPatientPK, name, id);
    btnebPatient->setText(id + " - " + name);
    LoadAdmissions();
    LoadBalances(FPatientPK, BalancesBillingProvider(),
                 IncMonth(dmMain->PeriodStart(), -1));
    tvInvoices->setFocus();
    UpdateNavigationButtons();
}

void TfmFilteredTransactions::ChangePatient(int APatientPK)
{
    SavePatientNotes();
    FPatientPK = APatientPK;
    ShowPatient();
}

void TfmFilteredTransactions::btnFindPatientClick()
{
    bool restricted = false, collections = false, lawsuit = false;
    const int patient = LookUpPatient(0, Security().UserID, restricted, collections, lawsuit, false);
    if (patient <= 0) return;
    FSearchList->Add(patient);
    FSearchList->Save();
    ChangePatient(patient);
}

void TfmFilteredTransactions::btnPreviousClick()
{
    const int index = FSearchList->IndexOf(FPatientPK);
    if (index + 1 < FSearchList->Count()) ChangePatient(FSearchList->GetListItem(index + 1));
}

void TfmFilteredTransactions::btnNextClick()
{
    const int index = FSearchList->IndexOf(FPatientPK);
    if (index > 0) ChangePatient(FSearchList->GetListItem(index - 1));
}

void TfmFilteredTransactions::UpdateNavigationButtons()
{
    const int index = FSearchList->IndexOf(FPatientPK);
    btnPrevious->setEnabled(index != FSearchList->Count() - 1);
    btnNext->setEnabled(index > 0);
}

void TfmFilteredTransactions::SavePatientNotes()
{
    if (!cdsComments->Active()) return;
    cdsComments->CheckBrowseMode();
    if (cdsComments->ChangeCount() == 0) return;
    if (cdsComments->ApplyUpdates(0) != 0) {
        const QString why = cdsComments->ApplyErrors().empty() ? QString() : cdsComments->ApplyErrors().front().Message;
        MessageDlg(why, mtError, mbOK);
    }
}

// ---------------------------------------------------------------- rows, styles, hints

int TfmFilteredTransactions::FocusedInvoiceRecord() const
{
    return cdsInvoices->Active() && !cdsInvoices->IsEmpty() ? cdsInvoices->CurrentRow() : -1;
}

TRowStyle TfmFilteredTransactions::AdmissionRowStyle(int ARecord) const
{
    switch (RowValue(*cdsAdmissions, ARecord, "BILLINGSTATUS").toInt()) {
    case 1: return FRowStyles[arPaidInFull];
    case 2: return FRowStyles[arAttorney];
    case 3: return FRowStyles[arCollections];
    case 4: return FRowStyles[arAppeals];
    case 5: return FRowStyles[arWrittenOff];
    default: return {};
    }
}

TRowStyle TfmFilteredTransactions::InvoiceRowStyle(int ARecord) const
{
    const TClientDataSet &ds = *cdsInvoices;
    // An invoice from which insurance adjustments were taken.
    if (RowValue(ds, ARecord, "InsAdjustments").isValid()) return FRowStyles[arTakeback];
    if (RowValue(ds, ARecord, "PAYMENTPLAN").toInt() == -1) return FRowStyles[arPaymentPlan];
    const QVariant remitted = RowValue(ds, ARecord, "RemittedClaimCount");
    const QVariant receipts = RowValue(ds, ARecord, "ReceiptCount");
    const QVariant outstanding = RowValue(ds, ARecord, "Outstanding");
    // A settled claim without an insurance receipt: the payment still has to be entered.
    if (remitted.isValid() && receipts.isValid() && outstanding.isValid() && remitted.toInt() == 1 && receipts.toInt() == 0
        && Currency::FromRaw(outstanding.toLongLong()) > Currency::FromRaw(90))
        return FRowStyles[arCheck];
    switch (RowValue(ds, ARecord, "BILLINGSTATUS").toInt()) {
    case 1: return FRowStyles[arPaidInFull];
    case 2: return FRowStyles[arAttorney];
    case 3: return FRowStyles[arCollections];
    case 4: return FRowStyles[arAppeals];
    case 5: return FRowStyles[arWrittenOff];
    case 6: return FRowStyles[arVoided];
    default: return {};
    }
}

QString TfmFilteredTransactions::InvoiceTypeText(int ARecord) const
{
    return cdsInvoices->RowDisplayText(ARecord, cdsInvoices->FieldByName("TypeDisplay").Index());
}

QString TfmFilteredTransactions::GridHint(const TDBGrid *AGrid, int ARecord, const QString &AFieldName) const
{
    try {
        if (AGrid == gAdmissions && AFieldName.compare("DATESTRING", Qt::CaseInsensitive) == 0) {
            const QVariant account = RowValue(*cdsAdmissions, ARecord, "AccNo");
            return account.isValid() ? "Acc No: " + account.toString() : QString();
        }
        if (AGrid != tvInvoices) return {};
        if (AFieldName.compare("TRANSACTIONDATE", Qt::CaseInsensitive) == 0
            || AFieldName.compare("AdmDisplay", Qt::CaseInsensitive) == 0) {
            const QVariant number = RowValue(*cdsInvoices, ARecord, "TRANSACTIONNO");
            return number.isValid() ? "Invoice# " + DocumentNumberText(number.toString()) : QString();
        }
        if (AFieldName.compare("ProviderName", Qt::CaseInsensitive) == 0
            || AFieldName.compare("LineTotal", Qt::CaseInsensitive) == 0
            || AFieldName.compare("Outstanding", Qt::CaseInsensitive) == 0)
            return RowValue(*cdsInvoices, ARecord, "UserDetail").toString();
    } catch (const std::exception &) {
    }
    return {};
}

bool TfmFilteredTransactions::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::FocusIn) {
        const std::pair<QObject *, TTransactionView> views[] = {
            {tvInvoices, tvwInvoices},     {tvTransDetail, tvwTransDetail}, {tvClaims, tvwClaims},
            {tvClaimLines, tvwClaimLines}, {tvReceipts, tvwReceipts},       {tvAdjustments, tvwAdjustments},
            {tvTakebacks, tvwTakebacks}};
        for (const auto &[grid, view] : views)
            if (AWatched == grid) SetFocusedView(view);
    }
    if (AEvent->type() == QEvent::FocusOut && AWatched == mmPatientNotes) RunGuarded([this] { SavePatientNotes(); });
    if (AEvent->type() == QEvent::ToolTip) {
        for (TDBGrid *grid : {gAdmissions, tvInvoices}) {
            if (AWatched != grid->viewport()) continue;
            const auto *help = static_cast<QHelpEvent *>(AEvent);
            const QModelIndex index = grid->indexAt(help->pos());
            const int record = index.isValid() ? grid->GridModel()->RecordOfRow(index.row()) : -1;
            const TField *field = record >= 0 ? grid->DataSetModel()->FieldAt(index.column()) : nullptr;
            const QString hint = field ? GridHint(grid, record, field->FieldName()) : QString();
            if (hint.isEmpty()) QToolTip::hideText();
            else QToolTip::showText(help->globalPos(), hint, grid->viewport());
            return true;
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

// ---------------------------------------------------------------- the invoice rows' details

bool TfmFilteredTransactions::CanExpand(int ARecord) const { return !FExpanding || ARecord == FFocusedRecordIndex; }

bool TfmFilteredTransactions::InvoiceHasDetails() const
{
    if (FocusedInvoiceRecord() < 0) return false;
    for (const TClientDataSet *ds : {cdsTransDetail, cdsPClaim, cdsReceipts, cdsAdjustments, cdsTakeBacks})
        if (ds->Active() && !ds->IsEmpty()) return true;
    return false;
}

bool TfmFilteredTransactions::InvoiceExpanded() const
{
    return FExpandedRecord >= 0 && FExpandedRecord == FocusedInvoiceRecord();
}

void TfmFilteredTransactions::UpdateDetailPane()
{
    tcInvoiceDetail->setVisible(InvoiceExpanded());
    tvClaimLines->setVisible(cdsServicePClaim->Active() && !cdsServicePClaim->IsEmpty());
}

void TfmFilteredTransactions::InvoiceScrolled()
{
    const int record = FocusedInvoiceRecord();
    FExpandedRecord = FDetailsOpen && InvoiceHasDetails() && CanExpand(record) ? record : -1;
    UpdateDetailPane();
    RunGuarded([this] {
        LoadTransactionNotes(cdsInvoices->Active() && !cdsInvoices->IsEmpty()
                                 ? cdsInvoices->FieldByName("TRANSACTIONPK").AsInteger()
                                 : -1);
        ShowInvoiceProperties();
    });
}

void TfmFilteredTransactions::ExpandFocusedInvoice()
{
    RecordFocusedInvoice();
    TFlagScope expanding(FExpanding);
    FDetailsOpen = true;
    const int record = FocusedInvoiceRecord();
    FExpandedRecord = InvoiceHasDetails() && CanExpand(record) ? record : -1;
    UpdateDetailPane();
}

void TfmFilteredTransactions::CollapseInvoices()
{
    FDetailsOpen = false;
    FExpandedRecord = -1;
    UpdateDetailPane();
    if (FFocusedView != tvwInvoices && FFocusedView != tvwNone) SetFocusedView(tvwInvoices);
}

int TfmFilteredTransactions::ActiveDetailTab() const { return tcInvoiceDetail->currentIndex(); }

void TfmFilteredTransactions::SetActiveDetailTab(int ATab) { tcInvoiceDetail->setCurrentIndex(ATab); }

void TfmFilteredTransactions::SetFocusedView(TTransactionView AView)
{
    FFocusedView = AView;
    btnPrint->setEnabled(AView == tvwInvoices || AView == tvwClaims || AView == tvwClaimLines);
    btnClaimOptions->setEnabled(AView == tvwClaims || AView == tvwClaimLines);
}

void TfmFilteredTransactions::RecordFocusedInvoice() { FFocusedRecordIndex = FocusedInvoiceRecord(); }

void TfmFilteredTransactions::RefreshLists(std::initializer_list<TClientDataSet *> ALists, bool AExpanding)
{
    if (!AExpanding) {
        for (TClientDataSet *ds : ALists) ds->Refresh();
        InvoiceScrolled();
        return;
    }
    {
        TFlagScope expanding(FExpanding);
        for (TClientDataSet *ds : ALists) ds->Refresh();
        // The expansion is decided while only the invoice the action began on may open.
        InvoiceScrolled();
    }
}

TClientDataSet *TfmFilteredTransactions::ViewDataSet(TTransactionView AView) const
{
    switch (AView) {
    case tvwInvoices: return cdsInvoices;
    case tvwTransDetail: return cdsTransDetail;
    case tvwClaims: return cdsPClaim;
    case tvwClaimLines: return cdsServicePClaim;
    case tvwReceipts: return cdsReceipts;
    case tvwAdjustments: return cdsAdjustments;
    case tvwTakebacks: return cdsTakeBacks;
    default: return nullptr;
    }
}

TDBGrid *TfmFilteredTransactions::ViewGrid(TTransactionView AView) const
{
    switch (AView) {
    case tvwInvoices: return tvInvoices;
    case tvwTransDetail: return tvTransDetail;
    case tvwClaims: return tvClaims;
    case tvwClaimLines: return tvClaimLines;
    case tvwReceipts: return tvReceipts;
    case tvwAdjustments: return tvAdjustments;
    case tvwTakebacks: return tvTakebacks;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------- transaction commands

namespace {

// A key field as the dialogs take it: -1 for NULL.
int KeyOf(const TField &AField) { return AField.IsNull() ? -1 : AField.AsInteger(); }

void ResetCursor()
{
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

} // namespace

bool TfmFilteredTransactions::HasInvoiceKey() const
{
    return cdsInvoices->Active() && !cdsInvoices->IsEmpty() && !cdsInvoices->FieldByName("TRANSACTIONPK").IsNull();
}

bool TfmFilteredTransactions::InvoiceSelected() const
{
    return HasInvoiceKey() && cdsInvoices->FieldByName("TRANSACTIONTYPE").AsInteger() == 0;
}

int TfmFilteredTransactions::KindLevel(int ATransactionType) const
{
    const TSecurityControl &s = Security();
    switch (ATransactionType) {
    case 0: return s.Invoice;
    case 1: return s.Credits;
    case 2: return s.Receipt;
    case 3: return s.Payments;
    case 5: return s.Writeoff;
    default: return s.Adjustment;   // 4 debit adjustments, 6 insurance adjustments, 7 insurance payments
    }
}

bool TfmFilteredTransactions::CheckRights(bool ANeedBillingModule, int AKindLevel)
{
    if ((ANeedBillingModule && !CanEdit(Security().BillingModule)) || (FEnforceTransactionPrivileges && AKindLevel != 2)) {
        ShowPermissionDenied(this);
        return false;
    }
    return true;
}

bool TfmFilteredTransactions::EditInvoiceHeader(int ATransactionPK, int AAdmissionPK, int APatientPK, int AAdmitType,
                                                int AInsurancePK)
{
    const bool ok =
        TransactionDialogs::EditInvoiceHeaderDetail(ATransactionPK, AAdmissionPK, APatientPK, AAdmitType, AInsurancePK);
    ResetCursor();
    return ok;
}

bool TfmFilteredTransactions::OpenRoundingCorrection(int ATransactionPK)
{
    return TransactionDialogs::EditRoundingCorrection(ATransactionPK);
}

int TfmFilteredTransactions::GetPayer(int AInsuranceHistoryPK)
{
    const QVariant payer = MainConnection->ExecScalar(
        "SELECT INSURANCE.INSURANCEPK, INSURANCEPLAN.INSURANCEPLANPK\n"
        "FROM INSURANCEHISTORY, INSURANCEPLAN, INSURANCE\n"
        "WHERE INSURANCEHISTORY.INSURANCEHISTORYPK=:PK\n"
        "AND INSURANCEPLAN.INSURANCEPLANPK=INSURANCEHISTORY.INSURANCEPLANPK\n"
        "AND INSURANCE.INSURANCEPK=INSURANCEPLAN.INSURANCEPK",
        {{"PK", AInsuranceHistoryPK}});
    return payer.isValid() ? payer.toInt() : -1;
}

void TfmFilteredTransactions::miClaimInvoiceClick()
{
    if (!CheckRights(false, Security().Invoice)) return;
    if (!cdsAdmissions->Active() || cdsAdmissions->IsEmpty()) {
        MessageDlg("Please Select An Admisison", mtError, mbOK, this);
        return;
    }
    const TField &history = cdsAdmissions->FieldByName("INSURANCEHISTORYPK");
    const int payer = history.IsNull() ? 1 : GetPayer(history.AsInteger());
    if (EditInvoiceHeader(-1, cdsAdmissions->FieldByName("ADMISSIONPK").AsInteger(), FPatientPK,
                          cdsAdmissions->FieldByName("ADMITTYPE").AsInteger(), payer))
        RefreshLists({cdsInvoices, cdsTransDetail, cdsReceipts}, false);
}

void TfmFilteredTransactions::miNonClaimInvoiceClick()
{
    if (!CheckRights(false, Security().Invoice)) return;
    if (TransactionDialogs::EditInvoiceDetail(-1, FPatientPK)) RefreshLists({cdsInvoices, cdsTransDetail}, false);
}

void TfmFilteredTransactions::NewInvoiceEntry(int AKindLevel, const QString &ANoInvoiceText,
                                              const std::function<bool()> &AOpen,
                                              std::initializer_list<TClientDataSet *> ARefresh)
{
    if (!CheckRights(true, AKindLevel)) return;
    if (!InvoiceSelected()) {
        MessageDlg(ANoInvoiceText, mtError, mbOK, this);
        return;
    }
    RecordFocusedInvoice();
    if (AOpen()) RefreshLists(ARefresh, true);
}

void TfmFilteredTransactions::miReceiptClick()
{
    NewInvoiceEntry(
        Security().Receipt, "You must select an Invoice",
        [this] {
            return TransactionDialogs::EditReceipt(-1, cdsInvoices->FieldByName("PATIENTPK").AsInteger(),
                                                   cdsInvoices->FieldByName("INVOICENO").AsString(), false);
        },
        {cdsInvoices, cdsReceipts});
}

void TfmFilteredTransactions::miCreditClick()
{
    NewInvoiceEntry(
        Security().Credits, "You must select an Invoice",
        [this] {
            return TransactionDialogs::EditCreditDetail(-1, false, cdsInvoices->FieldByName("TRANSACTIONNO").AsString(), false);
        },
        {cdsInvoices, cdsReceipts});
}

void TfmFilteredTransactions::miPaymentClick()
{
    NewInvoiceEntry(
        Security().Payments, "You must select an Invoice.",
        [this] {
            return TransactionDialogs::EditPaymentDetail(-1, false, cdsInvoices->FieldByName("INVOICENO").AsString(), false);
        },
        {cdsInvoices, cdsAdjustments});
}

void TfmFilteredTransactions::miDebitAdjustmentClick()
{
    NewInvoiceEntry(
        Security().Adjustment, "You must select an Invoice.",
        [this] {
            return TransactionDialogs::EditAdjustmentDetail(-1, false, cdsInvoices->FieldByName("INVOICENO").AsString(),
                                                            false);
        },
        {cdsInvoices, cdsAdjustments});
}

namespace {

// A write-off, insurance adjustment or insurance payment of the invoice row.
bool NewReceiptDetail(int AKind, TClientDataSet &AInvoices)
{
    return TransactionDialogs::EditReceiptDetail(
        AKind, -1, AInvoices.FieldByName("TRANSACTIONTYPE").AsInteger(), AInvoices.FieldByName("TRANSACTIONNO").AsString(),
        KeyOf(AInvoices.FieldByName("BILLINGPROVIDERPK")), KeyOf(AInvoices.FieldByName("ADMISSIONPK")),
        KeyOf(AInvoices.FieldByName("PATIENTPK")), KeyOf(AInvoices.FieldByName("INSURANCEPK")), false);
}

} // namespace

void TfmFilteredTransactions::miWriteOffClick()
{
    NewInvoiceEntry(Security().Writeoff, "You must select an Invoice", [this] { return NewReceiptDetail(5, *cdsInvoices); },
                    {cdsInvoices, cdsReceipts});
}

void TfmFilteredTransactions::miInsuranceAdjustmentClick()
{
    NewInvoiceEntry(Security().Adjustment, "You must select an Invoice",
                    [this] { return NewReceiptDetail(6, *cdsInvoices); }, {cdsInvoices, cdsReceipts});
}

void TfmFilteredTransactions::miInsurancePaymentClick()
{
    NewInvoiceEntry(Security().Adjustment, "You must select an Invoice",
                    [this] { return NewReceiptDetail(7, *cdsInvoices); }, {cdsInvoices, cdsAdjustments});
}

void TfmFilteredTransactions::miPrepaymentClick()
{
    if (!CheckRights(true, Security().Receipt)) return;
    RecordFocusedInvoice();
    if (TransactionDialogs::EditPrepayment(-1, FPatientPK, false, false)) RefreshLists({cdsInvoices}, true);
}

void TfmFilteredTransactions::btnEditClick()
{
    RecordFocusedInvoice();
    if (!HasInvoiceKey()) return;
    const bool enforce = FEnforceTransactionPrivileges;
    const TClientDataSet &invoice = *cdsInvoices;
    switch (FFocusedView) {
    case tvwInvoices: {
        const int type = invoice.FieldByName("TRANSACTIONTYPE").AsInteger();
        const int key = invoice.FieldByName("TRANSACTIONPK").AsInteger();
        if (type == 0) {
            if (!CheckRights(true, Security().Invoice)) return;
            if (invoice.FieldByName("ADMISSIONPK").IsNull()) {
                if (TransactionDialogs::EditInvoiceDetail(key, FPatientPK)) RefreshLists({cdsInvoices, cdsTransDetail}, false);
            } else if (EditInvoiceHeader(key, invoice.FieldByName("ADMISSIONPK").AsInteger(), FPatientPK, 0,
                                         KeyOf(invoice.FieldByName("INSURANCEPK")))) {
                RefreshLists({cdsInvoices, cdsTransDetail, cdsReceipts}, false);
            }
        } else if (type == 2) {
            if (!CheckRights(true, Security().Receipt)) return;
            if (TransactionDialogs::EditPrepayment(key, KeyOf(invoice.FieldByName("PATIENTPK")), false, enforce))
                RefreshLists({cdsInvoices}, false);
        }
        return;
    }
    case tvwTransDetail:
        if (cdsTransDetail->IsEmpty()) return;
        if (!CheckRights(true, Security().Invoice)) return;
        if (TransactionDialogs::EditLineItem(cdsTransDetail->FieldByName("TRANSACTIONPK").AsInteger()))
            RefreshLists({cdsTransDetail}, false);
        return;
    case tvwReceipts: {
        if (cdsReceipts->IsEmpty()) return;
        const TClientDataSet &row = *cdsReceipts;
        const int type = row.FieldByName("TRANSACTIONTYPE").AsInteger();
        const int key = row.FieldByName("TRANSACTIONPK").AsInteger();
        bool ok = false;
        if (type != 1 && type != 2 && type != 5 && type != 6) return;
        if (!CheckRights(true, KindLevel(type))) return;
        if (type == 1)
            ok = TransactionDialogs::EditCreditDetail(key, false, row.FieldByName("INVOICENO").AsString(), enforce);
        else if (type == 2)
            ok = TransactionDialogs::EditReceipt(key, invoice.FieldByName("PATIENTPK").AsInteger(),
                                                 invoice.FieldByName("INVOICENO").AsString(), enforce);
        else if (type == 5)
            ok = TransactionDialogs::EditReceiptDetail(5, key, invoice.FieldByName("TRANSACTIONTYPE").AsInteger(),
                                                       row.FieldByName("INVOICENO").AsString(),
                                                       KeyOf(row.FieldByName("BILLINGPROVIDERPK")),
                                                       KeyOf(row.FieldByName("ADMISSIONPK")),
                                                       KeyOf(row.FieldByName("PATIENTPK")),
                                                       KeyOf(row.FieldByName("INSURANCEPK")), enforce);
        else
            ok = TransactionDialogs::EditReceiptDetail(6, key, type, row.FieldByName("TRANSACTIONNO").AsString(), -1,
                                                       KeyOf(row.FieldByName("ADMISSIONPK")),
                                                       KeyOf(row.FieldByName("PATIENTPK")),
                                                       KeyOf(row.FieldByName("INSURANCEPK")), enforce);
        if (ok) RefreshLists({cdsInvoices, cdsReceipts}, true);
        return;
    }
    case tvwAdjustments: {
        if (cdsAdjustments->IsEmpty()) return;
        const TClientDataSet &row = *cdsAdjustments;
        const int type = row.FieldByName("TRANSACTIONTYPE").AsInteger();
        const int key = row.FieldByName("TRANSACTIONPK").AsInteger();
        bool ok = false;
        if (type != 3 && type != 4 && type != 7) return;
        if (!CheckRights(true, KindLevel(type))) return;
        if (type == 3)
            ok = TransactionDialogs::EditPaymentDetail(key, false, row.FieldByName("INVOICENO").AsString(), enforce);
        else if (type == 4)
            ok = TransactionDialogs::EditAdjustmentDetail(key, false, row.FieldByName("INVOICENO").AsString(), enforce);
        else
            ok = TransactionDialogs::EditReceiptDetail(7, key, type, row.FieldByName("TRANSACTIONNO").AsString(), -1,
                                                       KeyOf(row.FieldByName("ADMISSIONPK")),
                                                       KeyOf(row.FieldByName("PATIENTPK")),
                                                       KeyOf(row.FieldByName("INSURANCEPK")), enforce);
        if (ok) RefreshLists({cdsInvoices, cdsAdjustments}, true);
        return;
    }
    case tvwClaims:
    case tvwClaimLines:
        EditClaim();
        return;
    default:
        return;   // claim lines and takebacks are not edited here
    }
}

namespace {

// The question before a row of the list is deleted; empty when the list's row is not deleted from here.
QString DeleteQuestion(TfmFilteredTransactions::TTransactionView AView, const TClientDataSet &ARow)
{
    using T = TfmFilteredTransactions;
    const int type = ARow.FieldByName("TRANSACTIONTYPE").AsInteger();
    const QString date = ShortDateOf(ARow.FieldByName("TRANSACTIONDATE"));
    if (AView == T::tvwInvoices) {
        const QString amount = " in the amount of " + DollarFormatText(ARow.FieldByName("LineTotal").AsCurrency()) + "?";
        if (type == 0) return "Delete Invoice for Date Of Service " + ARow.FieldByName("AdmDisplay").AsString() + amount;
        if (type == 2) return "Delete Pre-Payment on Date " + date + amount;
        return {};
    }
    const char *what = nullptr;
    if (AView == T::tvwReceipts) {
        switch (type) {
        case 1: what = "Credit"; break;
        case 2: what = "Receipt"; break;
        case 5: what = "Write-Off"; break;
        case 6: what = "Insurance Adjustment"; break;
        }
    } else if (AView == T::tvwAdjustments) {
        switch (type) {
        case 3: what = "Payment"; break;
        case 4: what = "Misc Charge"; break;
        case 7: what = "Insurance Adjustment"; break;
        }
    }
    if (!what) return {};
    return QString("Delete %1 on Date ").arg(what) + date + " in the amount of "
           + DollarFormatText(ARow.FieldByName("TOTAL").AsCurrency()) + "?";
}

} // namespace

void TfmFilteredTransactions::btnDeleteClick()
{
    const TTransactionView view = FFocusedView;
    TClientDataSet *ds = ViewDataSet(view);
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    const QString question = DeleteQuestion(view, *ds);
    if (question.isEmpty()) return;
    const int type = ds->FieldByName("TRANSACTIONTYPE").AsInteger();
    if (!CheckRights(true, KindLevel(type))) return;
    const TDateTime periodStart = dmMain->PeriodStart();
    if (periodStart > ds->FieldByName("TRANSACTIONDATE").AsDateTime() && int(Security().UserID) != 1) {
        MessageDlg("Transaction date must be after the period start date of " + ShortDate(periodStart), mtError, mbOK,
                   this);
        return;
    }
    if (MessageDlg(question, mtConfirmation, mbYesNo, this) != mrYes) return;

    const int key = ds->FieldByName("TRANSACTIONPK").AsInteger();
    if (view == tvwInvoices && type == 0) {
        DeleteInvoice(key, ds->FieldByName("INVOICENO").AsString());
        return;
    }
    DeleteTransaction(key);
    if (view == tvwInvoices) {
        RefreshLists({cdsInvoices}, false);
    } else {
        RecordFocusedInvoice();
        RefreshLists({cdsInvoices, ds}, true);
    }
}

void TfmFilteredTransactions::DeleteInvoice(int ATransactionPK, const QString &AInvoiceNo)
{
    TSQLConnection &conn = *MainConnection;
    const int claims = conn.ExecScalar("SELECT COUNT(PCLAIMPK) CLAIMCOUNT FROM PCLAIM WHERE TRANSACTIONPK=:PK",
                                       {{"PK", ATransactionPK}})
                           .toInt();
    const int others = conn.ExecScalar("SELECT COUNT(TRANSACTIONPK) TXCOUNT FROM TX WHERE INVOICENO=:INVOICENO\n"
                                       "AND TRANSACTIONTYPE<>0 AND LINETYPE=0",
                                       {{"INVOICENO", AInvoiceNo}})
                           .toInt();
    if (claims > 0 && others > 0)
        MessageDlg("Transaction has Claims and Receipts/WriteOffs and cannot be deleted.", mtError, mbOK, this);
    else if (claims > 0)
        MessageDlg("Transaction has Claims and cannot be deleted.", mtError, mbOK, this);
    else if (others > 0)
        MessageDlg("Transaction has Receipts/WriteOffs and cannot be deleted.", mtError, mbOK, this);
    else {
        // One statement for the header and its lines; it deletes nothing when a claim or a receipt has come since.
        try {
            conn.ExecSQL("DELETE FROM TX WHERE INVOICENO=:INVOICENO AND TRANSACTIONTYPE=0\n"
                         "AND NOT EXISTS (SELECT 1 FROM PCLAIM WHERE PCLAIM.TRANSACTIONPK=:PK)\n"
                         "AND NOT EXISTS (SELECT 1 FROM TX OTHER WHERE OTHER.INVOICENO=:INVOICENO\n"
                         "  AND OTHER.TRANSACTIONTYPE<>0 AND OTHER.LINETYPE=0)",
                         {{"INVOICENO", AInvoiceNo}, {"PK", ATransactionPK}});
        } catch (const std::exception &) {
            ResetCursor();
            MessageDlg("Record in use by database or altered by another user.", mtError, mbOK, this);
        }
    }
    RefreshLists({cdsInvoices}, false);
}

void TfmFilteredTransactions::DeleteTransaction(int ATransactionPK)
{
    MainConnection->ExecSQL("DELETE FROM TX WHERE TRANSACTIONPK=:PK", {{"PK", ATransactionPK}});
}

void TfmFilteredTransactions::LocateInvoice(const QString &AField, const QVariant &AValue)
{
    const bool found = AField == "INVOICENO" ? cdsInvoices->Locate(AField, TValue(AValue.toString()))
                                             : cdsInvoices->Locate(AField, TValue(AValue.toInt()));
    if (found) ExpandFocusedInvoice();
}

void TfmFilteredTransactions::btnFindTransactionClick()
{
    const std::unique_ptr<TfmTransactionSearch> search = TfmTransactionSearch::Create(nullptr, FPatientPK, -1);
    if (!search || ShowModal(*search) != mrOk) return;
    const int key = search->TransactionPK();
    const int patient = search->PatientPK();
    const int type = search->TransactionType();
    const QString invoiceNo = search->InvoiceNo();
    if (patient != FPatientPK) {
        FSearchList->Add(patient);
        FSearchList->Save();
        ChangePatient(patient);
    }
    const auto showDetail = [this, key](int ATab, TClientDataSet *AList, TTransactionView AView) {
        if (!InvoiceExpanded()) return;
        SetActiveDetailTab(ATab);
        AList->Locate("TRANSACTIONPK", TValue(key));
        SetFocusedView(AView);
        ViewGrid(AView)->setFocus();
    };
    switch (type) {
    case 0:
        LocateInvoice("TRANSACTIONPK", key);
        break;
    case 1:
    case 5:
        LocateInvoice("INVOICENO", invoiceNo);
        showDetail(dtReceipts, cdsReceipts, tvwReceipts);
        break;
    case 2:
        if (!invoiceNo.trimmed().isEmpty()) {
            LocateInvoice("INVOICENO", invoiceNo);
            showDetail(dtReceipts, cdsReceipts, tvwReceipts);
        } else {
            cdsInvoices->Locate("TRANSACTIONPK", TValue(key));
        }
        break;
    case 3:
    case 4:
        LocateInvoice("INVOICENO", invoiceNo);
        showDetail(dtAdjustments, cdsAdjustments, tvwAdjustments);
        break;
    default:
        break;
    }
}

void TfmFilteredTransactions::ShowInvoiceDetailTab(int ATab)
{
    if (!HasInvoiceKey() || cdsInvoices->FieldByName("ADMISSIONPK").IsNull()) return;
    ExpandFocusedInvoice();
    SetActiveDetailTab(ATab);
}

void TfmFilteredTransactions::miInvoicePropertiesClick()
{
    if (!InvoiceSelected()) {
        MessageDlg("You must select an Invoice.", mtError, mbOK, this);
        return;
    }
    TransactionDialogs::EditInvoiceProperties(cdsInvoices->FieldByName("TRANSACTIONPK").AsInteger());
}

void TfmFilteredTransactions::miViewAllNotesClick()
{
    if (!InvoiceSelected()) {
        MessageDlg("You must select an Invoice.", mtError, mbOK, this);
        return;
    }
    TfmNotesViewer viewer(nullptr, KeyOf(cdsInvoices->FieldByName("ADMISSIONPK")));
    ShowModal(viewer);
}

void TfmFilteredTransactions::miShowAllocationClick()
{
    if (FFocusedView != tvwInvoices || !InvoiceSelected()) return;
    TfmPrepaymentAllocation allocation(nullptr, cdsInvoices->FieldByName("TRANSACTIONPK").AsInteger(), 0);
    ShowModal(allocation);
}

void TfmFilteredTransactions::miCorrectRoundingClick()
{
    RecordFocusedInvoice();
    if (!HasInvoiceKey()) return;
    switch (FFocusedView) {
    case tvwInvoices:
        if (OpenRoundingCorrection(cdsInvoices->FieldByName("TRANSACTIONPK").AsInteger())) RefreshLists({cdsInvoices}, false);
        break;
    case tvwReceipts:
        if (!cdsReceipts->IsEmpty() && OpenRoundingCorrection(cdsReceipts->FieldByName("TRANSACTIONPK").AsInteger()))
            RefreshLists({cdsReceipts}, false);
        break;
    case tvwAdjustments:
        if (!cdsAdjustments->IsEmpty()
            && OpenRoundingCorrection(cdsAdjustments->FieldByName("TRANSACTIONPK").AsInteger()))
            RefreshLists({cdsAdjustments}, false);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- claim commands

bool TfmFilteredTransactions::CanEditBilling()
{
    if (CanEdit(Security().BillingModule)) return true;
    ShowPermissionDenied(this);
    return false;
}

bool TfmFilteredTransactions::HasClaim() const
{
    return cdsPClaim->Active() && !cdsPClaim->IsEmpty() && !cdsPClaim->FieldByName("PCLAIMPK").IsNull();
}

bool TfmFilteredTransactions::HasUnvoidedClaim(const QString &AInvoiceNo, int AExceptPClaimPK)
{
    return MainConnection
               ->ExecScalar("SELECT COUNT(PCLAIM.PCLAIMPK) FROM PCLAIM, TX\n"
                            "WHERE PCLAIM.TRANSACTIONPK=TX.TRANSACTIONPK AND TX.INVOICENO=:INVOICENO\n"
                            "AND Coalesce(PCLAIM.VOIDED, 'F')<>'T' AND PCLAIM.PCLAIMPK<>:PK",
                            {{"INVOICENO", AInvoiceNo}, {"PK", AExceptPClaimPK}})
               .toInt()
           > 0;
}

bool TfmFilteredTransactions::ClaimWasTransmitted(int APClaimPK)
{
    return MainConnection
               ->ExecScalar("SELECT COUNT(*) TRANSMISSIONCOUNT FROM PCLAIMTRANSMISSION WHERE PCLAIMPK=:PK",
                            {{"PK", APClaimPK}})
               .toInt()
           > 0;
}

void TfmFilteredTransactions::miNewClaimClick()
{
    if (!CanEditBilling()) return;
    if (!cdsPClaim->Active() || !HasInvoiceKey()) return;
    if (cdsInvoices->FieldByName("INSURANCEHISTORYPK").IsNull()) {
        MessageDlg("No insurance indicated. Cannot create claim.", mtError, mbOK, this);
        return;
    }
    const QString invoiceNo = cdsInvoices->FieldByName("INVOICENO").AsString();
    if (HasUnvoidedClaim(invoiceNo)) {
        MessageDlg("Only one unvoided claim is allowed", mtError, mbOK, this);
        return;
    }
    const int admitType = cdsInvoices->FieldByName("ADMITTYPE").AsInteger();
    if (cdsInvoices->FieldByName("ADMITTYPE").IsNull() || (admitType != 0 && admitType != 1)) return;
    const bool icd10 = cdsInvoices->FieldByName("CodeType").AsInteger() == 11;
    RecordFocusedInvoice();
    const AccountServices::TClaimEditor &editor =
        admitType == 0 ? AccountServices::EditProfessionalClaim : AccountServices::EditInstitutionalClaim;
    if (editor(-1, invoiceNo, icd10)) RefreshLists({cdsInvoices, cdsPClaim, cdsServicePClaim}, true);
}

void TfmFilteredTransactions::miNew5010ClaimClick()
{
    if (!HasInvoiceKey()) return;
    if (cdsInvoices->FieldByName("INSURANCEHISTORYPK").IsNull()) {
        MessageDlg("No insurance indicated. Cannot create claim.", mtError, mbOK, this);
        return;
    }
    if (cdsInvoices->FieldByName("LINETYPE").AsInteger() != 0) {
        MessageDlg("You must select an Invoice. Cannot create claim.", mtError, mbOK, this);
        return;
    }
    const TField &admitType = cdsInvoices->FieldByName("ADMITTYPE");
    if (admitType.IsNull() || (admitType.AsInteger() != 0 && admitType.AsInteger() != 1)) return;
    RecordFocusedInvoice();
    const AccountServices::THealthcareClaimEditor &editor = admitType.AsInteger() == 0
                                                                ? AccountServices::EditHealthcareClaimProfessional
                                                                : AccountServices::EditHealthcareClaimInstitutional;
    if (editor(-1, cdsInvoices->FieldByName("TRANSACTIONPK").AsInteger())) RefreshLists({cdsInvoices, cdsPClaim, cdsServicePClaim}, true);
}

void TfmFilteredTransactions::EditClaim()
{
    if (!HasClaim()) return;
    const bool icd10 = cdsInvoices->FieldByName("CodeType").AsInteger() == 11;
    const AccountServices::TClaimEditor &editor = cdsPClaim->FieldByName("X12TYPE").AsInteger() != 0
                                                      ? AccountServices::EditInstitutionalClaim
                                                      : AccountServices::EditProfessionalClaim;
    if (editor(cdsPClaim->FieldByName("PCLAIMPK").AsInteger(), cdsInvoices->FieldByName("INVOICENO").AsString(), icd10))
        RefreshLists({cdsInvoices, cdsPClaim, cdsServicePClaim}, true);
}

void TfmFilteredTransactions::miRemitClick()
{
    if (!HasClaim()) return;
    if (!CanEditBilling()) return;
    RecordFocusedInvoice();
    if (AccountServices::RemitClaim(cdsPClaim->FieldByName("PCLAIMPK").AsInteger())) RefreshLists({cdsInvoices, cdsPClaim}, true);
}

void TfmFilteredTransactions::miPrintClaimClick()
{
    if (!CanOpen(Security().BillingReports)) {
        ShowPermissionDenied(this);
        return;
    }
    if (!HasClaim()) return;
    const int claim = cdsPClaim->FieldByName("PCLAIMPK").AsInteger();
    const int x12Type = cdsPClaim->FieldByName("X12TYPE").AsInteger();
    // The date asked for is stamped once the claim has printed.
    bool stamp = false;
    TDateTime submitted = 0;
    if (cdsPClaim->FieldByName("SUBMITDATE").IsNull()) {
        TfmGetDate prompt(nullptr, "Submit Claim?", "Show Claim as submitted on", false, true);
        if (ShowModal(prompt) == mrOk) {
            stamp = true;
            submitted = prompt.SelectedDate();
        }
    }
    WriteStartupLog("Claim Types Form Created.");
    AccountServices::TClaimTemplateChoice choice;
    try {
        if (!AccountServices::SelectClaimTemplate(x12Type, choice)) return;
    } catch (const std::exception &e) {
        WriteStartupLog("Exption in Print Claim: " + QString::fromUtf8(e.what()));
        return;
    }
    const int reportPK = choice.CreateNew ? -1 : choice.SelectedTemplate;
    const bool design = choice.OpenForEditing || choice.CreateNew;
    const int copyFrom = choice.UseSelected ? choice.SelectedTemplate : -1;
    const int designLevel = Security().BillingReports;
    std::unique_ptr<TfmBaseReportForm> form;
    if (x12Type == 0) {
        form = AccountServices::CreateHCFA1500(reportPK, choice.ReportName, claim, choice.CreateNew, copyFrom, designLevel);
        WriteStartupLog("Claim Types Form Created ");
    } else {
        form = AccountServices::CreateHospitalClaim(reportPK, choice.ReportName, claim, choice.CreateNew, copyFrom,
                                                    designLevel);
    }
    if (!form) return;
    if (form->LoadReportFromTemplate(form->ReportName()) && !design) {
        // A preview closed without printing sent nothing: the claim stays unsent.
        if (form->PrintReport() && stamp)
            ChangeClaim([submitted](TClientDataSet &ds) { ds.FieldByName("SUBMITDATE").SetAsDateTime(submitted); });
    } else {
        form->EditReport();
    }
}

void TfmFilteredTransactions::miTransmissionHistoryClick()
{
    if (HasClaim()) AccountServices::ViewClaimTransmissionHistory(cdsPClaim->FieldByName("PCLAIMPK").AsInteger());
}

void TfmFilteredTransactions::ChangeClaim(const std::function<void(TClientDataSet &)> &AChange)
{
    cdsPClaim->Edit();
    AChange(*cdsPClaim);
    cdsPClaim->Post();
    if (cdsPClaim->ApplyUpdates(0) != 0) {
        const QString why = cdsPClaim->ApplyErrors().empty() ? QString() : cdsPClaim->ApplyErrors().front().Message;
        cdsPClaim->CancelUpdates();
        throw EDatabaseError(why);
    }
}

void TfmFilteredTransactions::miReSubmitClick()
{
    if (!HasClaim() || !CanEditBilling()) return;
    ChangeClaim([](TClientDataSet &ds) { ds.FieldByName("SUBMITDATE").Clear(); });
}

void TfmFilteredTransactions::miVoidClick()
{
    if (!HasClaim() || !CanEditBilling()) return;
    const bool voided = cdsPClaim->FieldByName("VOIDED").AsString() == "T";
    // A claim comes back only while no other claim of its invoice stands.
    if (voided && HasUnvoidedClaim(cdsPClaim->FieldByName("INVOICENO").AsString(),
                                   cdsPClaim->FieldByName("PCLAIMPK").AsInteger())) {
        MessageDlg("Only one unvoided claim is allowed", mtError, mbOK, this);
        return;
    }
    ChangeClaim([voided](TClientDataSet &ds) { ds.FieldByName("VOIDED").SetAsString(voided ? "F" : "T"); });
    tvClaims->viewport()->update();
}

void TfmFilteredTransactions::miCheckStolenClick()
{
    if (!HasClaim() || !CanEditBilling()) return;
    const bool theft = cdsPClaim->FieldByName("THEFT").AsString() == "T";
    ChangeClaim([theft](TClientDataSet &ds) { ds.FieldByName("THEFT").SetAsString(theft ? "F" : "T"); });
}

void TfmFilteredTransactions::miDeleteClaimClick()
{
    if (!HasClaim() || !CanEditBilling()) return;
    const int claim = cdsPClaim->FieldByName("PCLAIMPK").AsInteger();
    if (!cdsPClaim->FieldByName("SUBMITDATE").IsNull() || ClaimWasTransmitted(claim)) {
        MessageDlg("Claim has been submitted and cannot be deleted", mtError, mbOK, this);
        return;
    }
    if (MessageDlg("Delete Claim?", mtConfirmation, mbYesNo, this) != mrYes) return;
    DeleteClaim(claim);
    RecordFocusedInvoice();
    RefreshLists({cdsInvoices, cdsPClaim, cdsServicePClaim}, true);
}

void TfmFilteredTransactions::DeleteClaim(int APClaimPK)
{
    TDBTransaction transaction(*MainConnection);
    MainConnection->ExecSQL("DELETE FROM SERVICEPCLAIM WHERE PCLAIMPK=:PK", {{"PK", APClaimPK}});
    MainConnection->ExecSQL("DELETE FROM PCLAIM WHERE PCLAIMPK=:PK", {{"PK", APClaimPK}});
    transaction.Commit();
}

// ---------------------------------------------------------------- admission commands

void TfmFilteredTransactions::miHospitalAdmissionClick()
{
    if (!CanEditBilling()) return;
    if (!cdsPatient->Active() || cdsPatient->IsEmpty()) return;
    EditHospitalAdmission(-1, cdsPatient->FieldByName("PATIENTPK").AsInteger());
    ResetCursor();
    RefreshLists({cdsAdmissions, cdsInvoices}, false);
}

void TfmFilteredTransactions::miOfficeVisitClick()
{
    if (!CanEditBilling()) return;
    if (!cdsPatient->Active() || cdsPatient->IsEmpty()) return;
    EditOfficeVisit(-1, cdsPatient->FieldByName("PATIENTPK").AsInteger());
    ResetCursor();
    RefreshLists({cdsAdmissions, cdsInvoices}, false);
}

void TfmFilteredTransactions::EditAdmissionClick()
{
    if (CurrentAdmissionPK() <= 0 || cdsPatient->IsEmpty()) return;
    if (!CanEditBilling()) return;
    const int admission = CurrentAdmissionPK();
    const int patient = cdsPatient->FieldByName("PATIENTPK").AsInteger();
    switch (cdsAdmissions->FieldByName("ADMITTYPE").AsInteger()) {
    case 1: EditHospitalAdmission(admission, patient); break;
    case 0: EditOfficeVisit(admission, patient); break;
    default: return;
    }
    ResetCursor();
    RefreshLists({cdsAdmissions, cdsInvoices}, false);
}

void TfmFilteredTransactions::DeleteAdmissionClick()
{
    const int admission = CurrentAdmissionPK();
    if (admission <= 0) return;
    TSQLConnection &conn = *MainConnection;
    const TParamValues key{{"PK", admission}};
    if (conn.ExecScalar("SELECT COUNT(*) TransCount FROM TX WHERE ADMISSIONPK=:PK", key).toInt() > 0) {
        MessageDlg("Admissions with invoices cannot be deleted.", mtError, mbOK, this);
        return;
    }
    int target = 0;
    if (conn.ExecScalar("SELECT COUNT(*) NoteCount FROM BILLINGNOTE WHERE ADMISSIONPK=:PK", key).toInt() > 0
        || conn.ExecScalar("SELECT COUNT(*) DocCount FROM PATIENTDOCUMENT WHERE ADMISSIONPK=:PK", key).toInt() > 0) {
        // The notes and documents need an admission to go to; without one nothing is deleted.
        if (!AccountServices::SelectMergeTarget(cdsAdmissions->FieldByName("PATIENTPK").AsInteger(), admission, target)
            || target <= 0 || target == admission)
            return;
    }
    RemoveAdmission(admission, target);
    cdsAdmissions->Refresh();
}

void TfmFilteredTransactions::RemoveAdmission(int AAdmissionPK, int AMergeToAdmissionPK)
{
    if (MessageDlg("Are You sure you wish to delete this Admission?", mtConfirmation, mbYesNo, this) != mrYes) return;
    TBusyCursor wait;
    TSQLStoredProc proc(*MainConnection, "DeleteAdmission");
    proc.Params().Add("@AdmissionPK", ftInteger).SetAsInteger(AAdmissionPK);
    proc.Params().Add("@AdmissionTo", ftInteger).SetAsInteger(AMergeToAdmissionPK);
    proc.ExecProc();
    cdsAdmissions->Refresh();
}

void TfmFilteredTransactions::miRepriceClick()
{
    if (CurrentAdmissionPK() <= 0) return;
    if (!CanEditBilling()) return;
    const TField &payer = cdsAdmissions->FieldByName("InsurancePK");
    if (payer.IsNull()) {
        MessageDlg("Admission must have a payer.", mtError, mbOK, this);
        return;
    }
    RepriceAdmission(CurrentAdmissionPK(), payer.AsInteger());
}

void TfmFilteredTransactions::RepriceAdmission(int AAdmissionPK, int AInsurancePK)
{
    TSQLStoredProc proc(*MainConnection, "Billing_Reprice_Admission");
    proc.Params().Add("@AdmissionPK", ftInteger).SetAsInteger(AAdmissionPK);
    proc.Params().Add("@InsurancePK", ftInteger).SetAsInteger(AInsurancePK);
    proc.ExecProc();
    cdsAdmissions->Refresh();
}

void TfmFilteredTransactions::EditRowColours()
{
    if (AccountServices::EditAdmissionStatuses()) LoadRowColours();
}

void TfmFilteredTransactions::miCostAnalysisClick()
{
    if (CurrentAdmissionPK() > 0) AccountServices::ShowCostAnalysis(CurrentAdmissionPK());
}

void TfmFilteredTransactions::SetBillingStatus(int AStatus)
{
    if (!CanEditBilling()) return;
    if (!cdsInvoices->Active() || cdsInvoices->IsEmpty() || cdsInvoices->FieldByName("ADMISSIONPK").IsNull()) {
        MessageDlg("You must select an Invoice", mtError, mbOK, this);
        return;
    }
    const int key = cdsInvoices->FieldByName("ADMISSIONPK").AsInteger();
    std::unique_ptr<TAdmission> admission = TAdmissionList::GetSingleAdmission(key);
    // The loader skips admissions not yet coded; their status is set all the same.
    if (!admission) {
        admission = std::make_unique<TAdmission>();
        admission->SetAdmissionPK(key);
    }
    admission->SetBillingStatus(AStatus);
    RecordFocusedInvoice();
    RefreshLists({cdsInvoices}, true);
}

// ---------------------------------------------------------------- notes

void TfmFilteredTransactions::NewAdmissionNote()
{
    if (int(Security().AddBillingNotes) != 2) {
        ShowPermissionDenied(this);
        return;
    }
    if (CurrentAdmissionPK() <= 0) {
        MessageDlg("You must select an Admission", mtError, mbOK, this);
        return;
    }
    if (EditBillingNote(CurrentAdmissionPK(), -1, -1, false)) LoadAdmissionNotes(CurrentAdmissionPK());
}

void TfmFilteredTransactions::NewTransactionNote()
{
    if (int(Security().AddBillingNotes) != 2) {
        ShowPermissionDenied(this);
        return;
    }
    if (!InvoiceSelected()) {
        MessageDlg("You must select an Invoice", mtError, mbOK, this);
        return;
    }
    const int transaction = cdsInvoices->FieldByName("TRANSACTIONPK").AsInteger();
    if (EditBillingNote(KeyOf(cdsInvoices->FieldByName("ADMISSIONPK")), transaction, -1, false))
        LoadTransactionNotes(transaction);
}

void TfmFilteredTransactions::EditNote(TClientDataSet *ANotes)
{
    if (!ANotes->Active() || ANotes->IsEmpty()) return;
    const bool readOnly = int(Security().EditBillingNotes) != 2;
    if (EditBillingNote(KeyOf(ANotes->FieldByName("ADMISSIONPK")), KeyOf(ANotes->FieldByName("TRANSACTIONPK")),
                        ANotes->FieldByName("BILLINGNOTEPK").AsInteger(), readOnly))
        ANotes->Refresh();
}

void TfmFilteredTransactions::DeleteNote(TClientDataSet *ANotes)
{
    if (int(Security().DeleteBillingNotes) != 2) {
        ShowPermissionDenied(this);
        return;
    }
    if (!ANotes->Active() || ANotes->IsEmpty()) {
        MessageDlg("You must select a note.", mtError, mbOK, this);
        return;
    }
    ConfirmDeleteRecord(*ANotes);
}

// ---------------------------------------------------------------- patient tools, balances, itemized bill

void TfmFilteredTransactions::btnPatientDetailClick()
{
    if (FPatientPK <= 0) return;
    TfmPatientDetail detail(nullptr, FPatientPK);
    if (ShowModal(detail) != mrOk) return;
    cdsPatient->Refresh();
    ShowPatientFlags();
}

void TfmFilteredTransactions::btnPatientNotifyClick()
{
    ShowPatientNotifications(true, Security().PatientNotifications, FPatientPK);
    ShowNotifyState(HasOpenNotifications(FPatientPK), 0);
}

void TfmFilteredTransactions::btnPatientDataClick() { ShowPatientData(FPatientPK, -1); }

void TfmFilteredTransactions::btnPatientInsuranceClick()
{
    if (cdsPatient->Active() && !cdsPatient->IsEmpty())
        SelectPatientInsurance(cdsPatient->FieldByName("PATIENTPK").AsInteger(), 1);
}

int TfmFilteredTransactions::BalancesBillingProvider() const
{
    return cbdbBalBillProv->currentData().isValid() ? cbdbBalBillProv->currentData().toInt() : -1;
}

bool TfmFilteredTransactions::BalancesMenuAllowed() const { return int(Security().UserID) == 1; }

void TfmFilteredTransactions::miEditBalancesClick()
{
    if (!BalancesMenuAllowed()) return;
    if (AccountServices::EditPatientBalances(FPatientPK, BalancesBillingProvider(), dmMain->PeriodStart(), false))
        ShowClosedMonthBalances();
}

void TfmFilteredTransactions::PrintItemizedBill(bool ADesign)
{
    if (!HasInvoiceKey()) return;
    bool insurancePaid = false, secondary = false;
    if (!AccountServices::SelectItemizedBillType(insurancePaid, secondary)) return;
    const std::unique_ptr<TfmBaseReportForm> form = AccountServices::CreateItemizedBill(
        insurancePaid, secondary, cdsInvoices->FieldByName("INVOICENO").AsString(), Security().BillingReports);
    if (!form) return;
    if (form->LoadReportFromTemplate(form->ReportName()) && !ADesign) form->PrintReport();
    else form->EditReport();
}
