#include "TfmWardbookMain.h"

#include "BusyCursor.h"
#include "DischargeNursingCare.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "IntraoperativeOrderSheet.h"
#include "MDIFrame.h"
#include "MediciationReconciliation.h"
#include "PatientMedicalHistory.h"
#include "PerioperativeRiskAssessment.h"
#include "PreAdmitChkListForm.h"
#include "PeriOpNursingCare.h"
#include "PostOpNursingCare.h"
#include "Preferences.h"
#include "PreOpNursingCare.h"
#include "StandingPhysicianOrdersSheet.h"
#include "TdmMain.h"
#include "TfmAdmissionSearch.h"
#include "TfmDBSettings.h"
#include "TfmMAR.h"
#include "WindowPlacement.h"
#include "ChartNotesCommands.h"
#include "TfmFaceSheetPrint.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

namespace {
// A stored key; -1 when missing or not a number.
int StoredKey(const QString &AKey)
{
    bool ok = false;
    const int key = ReadSetting("MainForm", AKey).toInt(&ok);
    return ok ? key : -1;
}
} // namespace

TfmWardbookMain::TfmWardbookMain(QWidget *AParent) : QMainWindow(AParent)
{
    ApplyDesignedFont(this);
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    BuildWindow();
    TfmAdmissionSearch::FaceSheetFlow = &FaceSheetFlow;
    const int patientPK = StoredKey("PatientPK");
    if (patientPK >= 0) FPatient = TPatientList::GetSinglePatient(patientPK);
    const int admissionPK = StoredKey("AdmissionPK");
    if (admissionPK >= 0) FAdmission = TAdmissionList::GetSingleAdmission(admissionPK);
    if (FAdmission) {
        FAdmissionPK = FAdmission->AdmissionPK();
        FPatientPK = FAdmission->PatientPK();
    }
    SetCaption();
}

TfmWardbookMain::~TfmWardbookMain()
{
    // The children closing with the frame activate one another: this window no longer follows them.
    disconnect(FArea, nullptr, this, nullptr);
    TfmAdmissionSearch::FaceSheetFlow = nullptr;
    if (FAdmission) {
        WriteSetting("MainForm", "AdmissionPK", QString::number(FAdmission->AdmissionPK()));
        WriteSetting("MainForm", "PatientPK", QString::number(FAdmission->PatientPK()));
    }
}

void TfmWardbookMain::BuildWindow()
{
    FArea = new QMdiArea(this);
    setCentralWidget(FArea);
    PlaceMainWindow(this, QSize(1460, 832));

    auto guarded = [this](QAction *action, const std::function<void()> &handler) {
        connect(action, &QAction::triggered, this, [handler] { RunGuarded(handler); });
    };
    QMenu *file = menuBar()->addMenu("&File");
    miOpen = file->addAction("Open");
    miOpen->setShortcut(QKeySequence("Ctrl+O"));
    guarded(miOpen, [this] { BtnOpenClick(); });
    miSave = file->addAction("Save");
    miSave->setShortcut(QKeySequence::Save);
    guarded(miSave, [this] { miSaveClick(); });
    // Ctrl+C and Ctrl+X belong to the text fields.
    miClose = file->addAction("Close");
    guarded(miClose, [this] { miCloseClick(); });
    file->addSeparator();
    miDBSettings = file->addAction("DB Settings");
    guarded(miDBSettings, [this] { miDBSettingsClick(); });
    file->addSeparator();
    miExit = file->addAction("E&xit");
    miExit->setShortcut(QKeySequence::Quit);
    connect(miExit, &QAction::triggered, this, &QWidget::close);
    QMenu *database = menuBar()->addMenu("Database");
    miOrderSheetTemplates = database->addAction("Order Sheet Templates");
    guarded(miOrderSheetTemplates, [this] { miOrderSheetTemplatesClick(); });
    menuBar()->addMenu(CreateWindowMenu(FArea, this));
    // Save and Close act on the chart sheet in front: without one they are off.
    const auto sheetInFront = [this] {
        QWidget *form = ActiveMDIChild(FArea);
        miSave->setEnabled(dynamic_cast<TfmChartSheetForm *>(form) != nullptr ||
                           dynamic_cast<TfmMediciationReconciliation *>(form) != nullptr ||
                           dynamic_cast<TfmIntraoperativeOrderSheet *>(form) != nullptr);
        miClose->setEnabled(form != nullptr);
    };
    connect(FArea, &QMdiArea::subWindowActivated, this, sheetInFront);
    connect(FArea, &QMdiArea::subWindowActivated, this, [this] { SetCaption(); });
    connect(file, &QMenu::aboutToShow, this, sheetInFront);
    sheetInFront();

    tbMain = addToolBar("Main");
    tbMain->setObjectName("tbMain");
    tbMain->setMovable(false);
    tbMain->addAction(miOpen);
    auto *templates = new QMenu("Templates", this);
    miOrderTemplates = templates->addAction("Order Templates");
    guarded(miOrderTemplates, [this] { miOrderTemplatesClick(); });
    ProgressNoteTemplates1 = templates->addAction("Progress Note Templates");
    guarded(ProgressNoteTemplates1, [this] { ProgressNoteTemplates1Click(); });
    miOpReportTemplates = templates->addAction("Op Report Templates");
    miOpReportTemplates->setVisible(false);   // the operative report templates are kept out of this menu
    guarded(miOpReportTemplates, [this] { miOpReportTemplatesClick(); });
    btnTemplates = new QToolButton(tbMain);
    btnTemplates->setObjectName("btnTemplates");
    btnTemplates->setText("Templates");
    btnTemplates->setMenu(templates);
    btnTemplates->setPopupMode(QToolButton::InstantPopup);
    tbMain->addWidget(btnTemplates);
    QAction *exit = tbMain->addAction("Exit");
    connect(exit, &QAction::triggered, this, &QWidget::close);

    tbNavigate = new QToolBar("Navigate", this);
    tbNavigate->setObjectName("tbNavigate");
    tbNavigate->setMovable(false);
    tbNavigate->setFixedWidth(161);
    tbNavigate->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(Qt::LeftToolBarArea, tbNavigate);
    btnMedReconcilliation = tbNavigate->addAction("Medication");
    guarded(btnMedReconcilliation, [this] { btnMedReconcilliationClick(); });
    auto *carePlans = new QMenu("Nursing Care Plan", this);
    ppmiNursingCarePreOp = carePlans->addAction("Preoperative Phase");
    guarded(ppmiNursingCarePreOp, [this] { ppmiNursingCarePreOpClick(); });
    ppmiNursingCarePeriOP = carePlans->addAction("Perioperative Phase");
    guarded(ppmiNursingCarePeriOP, [this] { ppmiNursingCarePeriOPClick(); });
    ppmiNursingCarePostPp = carePlans->addAction("Postoperative Phase");
    guarded(ppmiNursingCarePostPp, [this] { ppmiNursingCarePostPpClick(); });
    ppmiNursingCareDishcarge = carePlans->addAction("Dishcarge Phase (Outpatient Only)");
    guarded(ppmiNursingCareDishcarge, [this] { ppmiNursingCareDishcargeClick(); });
    btnNursingCarePlan = new QToolButton(tbNavigate);
    btnNursingCarePlan->setObjectName("btnNursingCarePlan");
    btnNursingCarePlan->setText("Nursing Care Plan");
    btnNursingCarePlan->setMenu(carePlans);
    btnNursingCarePlan->setPopupMode(QToolButton::InstantPopup);
    btnNursingCarePlan->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tbNavigate->addWidget(btnNursingCarePlan);
    btnProgressNotes = tbNavigate->addAction("Progress Notes");
    btnProgressNotes->setVisible(false);   // the notes window is opened by the command, not offered on the bar
    guarded(btnProgressNotes, [this] { btnProgressNotesClick(); });
    btnMAR = tbNavigate->addAction("MAR");
    btnMAR->setVisible(false);   // the medication administration record has no content yet
    guarded(btnMAR, [this] { btnMARClick(); });
    btnMedHistory = tbNavigate->addAction("Medical History");
    guarded(btnMedHistory, [this] { btnMedHistoryClick(); });
    btnPreAdmCheckList = tbNavigate->addAction("Pre Adm. Checklist");
    guarded(btnPreAdmCheckList, [this] { btnPreAdmCheckListClick(); });
    auto *riskAssessments = new QMenu("Risk Assessments", this);
    ppmiPerioperative = riskAssessments->addAction("Perioperative");
    guarded(ppmiPerioperative, [this] { ppmiPerioperativeClick(); });
    btnRiskAssessments = new QToolButton(tbNavigate);
    btnRiskAssessments->setObjectName("btnRiskAssessments");
    btnRiskAssessments->setText("Risk Assessments");
    btnRiskAssessments->setMenu(riskAssessments);
    btnRiskAssessments->setPopupMode(QToolButton::InstantPopup);
    tbNavigate->addWidget(btnRiskAssessments);
    btnIntraOpOrderSheet = tbNavigate->addAction("IntraOp Order Seet");
    guarded(btnIntraOpOrderSheet, [this] { btnIntraOpOrderSheetClick(); });
    btnStandingPhysicianOrders = tbNavigate->addAction("Standing Orders");
    guarded(btnStandingPhysicianOrders, [this] { btnStandingPhysicianOrdersClick(); });
    for (QAction *a : tbNavigate->actions())
        if (QWidget *w = tbNavigate->widgetForAction(a)) w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TfmWardbookMain::SetCaption()
{
    QString caption = "Hospital Chart (64 bit)";
    // The chart window in front names its own patient, whatever admission was chosen since.
    const TPatient *patient = FPatient.get();
    if (const auto *chart = dynamic_cast<const TfmBaseChartForm *>(ActiveMDIChild(FArea))) patient = &chart->Patient();
    if (patient) caption += " " + patient->PatientName();
    // A maximized child adds " - [its title]" to the frame's title: that is kept while the caption stays.
    if (windowTitle() == caption || windowTitle().startsWith(caption + " - [")) return;
    setWindowTitle(caption);
}

bool TfmWardbookMain::BtnOpenClick()
{
    int patientPK = -1, admissionPK = -1;
    {
        TfmAdmissionSearch search(nullptr);
        if (ShowModal(search) != mrOk) return false;
        patientPK = search.PatientPK();
        admissionPK = search.AdmissionPK();
    }
    if (admissionPK <= 0) return false;
    SetCurrent(patientPK, admissionPK);
    return true;
}

void TfmWardbookMain::SetCurrent(int APatientPK, int AAdmissionPK)
{
    FPatient.reset();
    FAdmission.reset();
    FPatientPK = APatientPK;
    FAdmissionPK = AAdmissionPK;
    FPatient = TPatientList::GetSinglePatient(APatientPK);
    SetCaption();
    FAdmission = TAdmissionList::GetSingleAdmission(AAdmissionPK);
}

void TfmWardbookMain::OpenChartWindow(const std::function<QWidget *(const TAdmission &)> &ACreate)
{
    if ((FAdmissionPK <= 0 || !FAdmission) && !BtnOpenClick()) return;
    if (!FAdmission) throw EChartError(QString("The admission %1 was not found.").arg(FAdmissionPK));
    if (!CloseAllMDIChildren(FArea)) return;
    const TBusyCursor busy(this);
    SetCaption();   // before the new window is maximized, so its title joins the caption of its patient
    if (QWidget *form = ACreate(*FAdmission)) ShowMDIChild(FArea, form, msMaximized);   // null: the user stopped
}

void TfmWardbookMain::ppmiNursingCarePreOpClick()
{
    OpenChartWindow([](const TAdmission &a) { return new TfmPreOpNursingCarePlan(nullptr, a); });
}

void TfmWardbookMain::ppmiNursingCarePeriOPClick()
{
    OpenChartWindow([](const TAdmission &a) { return new TfmPeriOpNursingCarePlan(nullptr, a); });
}

void TfmWardbookMain::ppmiNursingCarePostPpClick()
{
    OpenChartWindow([](const TAdmission &a) { return new TfmPostOpNursingCarePlan(nullptr, a); });
}

void TfmWardbookMain::ppmiNursingCareDishcargeClick()
{
    OpenChartWindow([](const TAdmission &a) { return new TfmDischargeNursingCarePlan(nullptr, a); });
}

void TfmWardbookMain::btnStandingPhysicianOrdersClick()
{
    OpenChartWindow([](const TAdmission &a) { return new TfmStandingPhysicianOrdersSheet(nullptr, a); });
}

void TfmWardbookMain::btnMedReconcilliationClick()
{
    OpenChartWindow([](const TAdmission &a) { return new TfmMediciationReconciliation(nullptr, a); });
}

void TfmWardbookMain::btnMedHistoryClick()
{
    OpenChartWindow([](const TAdmission &a) { return new TfmPatientMedicalHistory(nullptr, a); });
}

void TfmWardbookMain::btnPreAdmCheckListClick()
{
    OpenChartWindow([](const TAdmission &a) { return new TfmPreAdmChkListForm(nullptr, a); });
}

void TfmWardbookMain::ppmiPerioperativeClick()
{
    OpenChartWindow([](const TAdmission &a) { return new TfmPerioperativeRiskAssessment(nullptr, a); });
}

void TfmWardbookMain::btnMARClick()
{
    if (FAdmissionPK <= 0 || !CloseAllMDIChildren(FArea)) return;
    ShowMDIChild(FArea, new TfmMAR(nullptr, FAdmissionPK), msMaximized);
}

void TfmWardbookMain::miOrderSheetTemplatesClick() { ShowOrderSheetTemplateList(); }

void TfmWardbookMain::miOrderTemplatesClick() { RunTemplateCommand(TTemplateCommand::OrderTemplates, this); }

void TfmWardbookMain::ProgressNoteTemplates1Click() { RunTemplateCommand(TTemplateCommand::ProgressNoteTemplates, this); }

void TfmWardbookMain::miOpReportTemplatesClick() { RunTemplateCommand(TTemplateCommand::OpReportTemplates, this); }

void TfmWardbookMain::btnProgressNotesClick()
{
    if (!CanOpenProgressNotes(this)) return;
    OpenChartWindow([](const TAdmission &a) { return new TfmProgressNotes(nullptr, a.AdmissionPK()); });
}

void TfmWardbookMain::btnIntraOpOrderSheetClick()
{
    OpenChartWindow([](const TAdmission &a) -> QWidget * { return OpenIntraoperativeOrderSheet(a); });
}

void TfmWardbookMain::miSaveClick()
{
    if (auto *form = dynamic_cast<TfmChartSheetForm *>(ActiveMDIChild(FArea))) form->btnSaveClick();
    else if (auto *meds = dynamic_cast<TfmMediciationReconciliation *>(ActiveMDIChild(FArea))) meds->btnSaveClick();
    else if (auto *sheet = dynamic_cast<TfmIntraoperativeOrderSheet *>(ActiveMDIChild(FArea))) sheet->btnSaveClick();
}

void TfmWardbookMain::miCloseClick()
{
    if (QWidget *form = ActiveMDIChild(FArea)) {
        if (QMdiSubWindow *sub = MDISubWindowOf(form)) sub->close();
        else form->close();
    }
}

void TfmWardbookMain::miDBSettingsClick()
{
    if (!dmMain || dmMain->MySecurity.ApplicationConfig < 2) {
        ShowPermissionDenied(this);
        return;
    }
    TfmDBSettings settings(this);
    ShowModal(settings);
}

void TfmWardbookMain::closeEvent(QCloseEvent *AEvent)
{
    if (!CloseAllMDIChildren(FArea)) AEvent->ignore();
    else AEvent->accept();
}
