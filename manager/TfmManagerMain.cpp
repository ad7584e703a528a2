/*
 * Builds the administration window and turns menu choices into other windows, most of them modal.
 * The constructor creates the actions first and connects them afterwards. Commands other than Exit
 * run inside RunGuarded, and those that maintain master data also pass the DBMaintain test in
 * OnMaintenanceCommand. Rights are read from dmMain->MySecurity at the moment of the click, so a
 * substituted user's rights count at once without rebuilding the menus.
 */
#include "TfmManagerMain.h"

#include "ChartNotesCommands.h"
#include "CommonRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "MDIFrame.h"
#include "NamedAction.h"
#include "RegistrationServices.h"
#include "TDBParamsFactory.h"
#include "TSecurityControl.h"
#include "TdmMain.h"
#include "TfmAdmissionType.h"
#include "TfmCodeMaintanence.h"
#include "TfmDBConnection.h"
#include "TfmHelpAbout.h"
#include "TfmItemGroups.h"
#include "TfmApplicationConfig.h"
#include "TfmDepartment.h"
#include "TfmDictionaries.h"
#include "TfmICD10.h"
#include "TfmICD10Import.h"
#include "TfmLookUpDefaults.h"
#include "TfmLookUpUsers.h"
#include "TfmPersonel.h"
#include "TfmRPTCode.h"
#include "TfmRace.h"
#include "TfmRelationship.h"
#include "TfmSystemDetail.h"
#include "TfmUserLogin.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>

namespace {
// Needs dmMain to exist, so commands may run only after the sign-in. Handlers call this on each
// click and keep no copy of the level.
int DBMaintainLevel() { return dmMain->MySecurity.DBMaintain; }

// A code list in maintenance mode, with the user's code and pricing levels.
template <class TList> void ShowMaintenance(int APricing)
{
    // TList must have a constructor taking owner, form mode, security level and pricing level. The
    // list lives on the stack and is destroyed when its modal run ends.
    TList codes(nullptr, 1, DBMaintainLevel(), APricing);
    ShowModal(codes);
}
} // namespace

TfmManagerMain::TfmManagerMain(QWidget *AOwner) : TMDIMainWindow(AOwner)
{
    setObjectName("fmManagerMain");
    setWindowTitle("Management Module (64 Bit)");
    ApplyDesignedFont(this);
    MDIArea = new QMdiArea(this);
    MDIArea->setObjectName("MDIArea");
    setCentralWidget(MDIArea);
    // Must come before ConnectCommands: it sets the action pointers, which have no initial value
    // and are used there to make the connections.
    CreateMenus();
    CreateStatusBar();
    ConnectCommands();

    PlaceMainWindow(this, QSize(1024, 768));
}

// Nothing to delete by hand: the menus, labels and MDI area have Qt parents and go with the
// window.
TfmManagerMain::~TfmManagerMain() = default;

// Only creates the items. A new item does nothing when chosen until ConnectCommands gives it a
// handler.
void TfmManagerMain::CreateMenus()
{
    menMain = menuBar();
    menMain->setObjectName("menMain");
    // The menus stay local variables because the menu bar owns them; only the actions are needed
    // later.
    QMenu *file = menMain->addMenu("&File");
    miPersonel = AddNamedAction(file, "miPersonel", "Personel");
    miPhysicians = AddNamedAction(file, "miPhysicians", "Physicians");
    miSystemUsers = AddNamedAction(file, "miSystemUsers", "System Users");
    // The shortcut fires the same triggered signal as the menu item, so the UserControl test in
    // miSystemUsersClick applies to it too.
    miSystemUsers->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    miDictionaries = AddNamedAction(file, "miDictionaries", "Dictionaries");
    QMenu *config = file->addMenu("&Application Configuration");
    miRegistrationModule = AddNamedAction(config, "miRegistrationModule", "Registration Module");
    miReportsModule = AddNamedAction(config, "miReportsModule", "Reports Module");
    miBilling = AddNamedAction(config, "miBilling", "Billing");
    miStokvar = AddNamedAction(config, "miStokvar", "Stokvar");
    miRPTCode = AddNamedAction(file, "miRPTCode", "Translate RPT Code");
    file->addSeparator();
    miSubstituteUser = AddNamedAction(file, "miSubstituteUser", "Substitute User");
    file->addSeparator();
    miExit = AddNamedAction(file, "miExit", "E&xit");

    QMenu *codes = menMain->addMenu("Codes");
    miCPTHCPSCodes = AddNamedAction(codes, "miCPTHCPSCodes", "CPT/HCPS Codes");
    miDrugCodes = AddNamedAction(codes, "miDrugCodes", "Drug Codes");
    miHospitalitems = AddNamedAction(codes, "miHospitalitems", "Hospital Items And Charges");
    ICD9Codes1 = AddNamedAction(codes, "ICD9Codes1", "ICD9 Codes");
    miICD10 = AddNamedAction(codes, "miICD10", "ICD 10 Codes");
    miChargeGroups = AddNamedAction(codes, "miChargeGroups", "Charge Groups");
    codes->addSeparator();
    miPersonelTypes = AddNamedAction(codes, "miPersonelTypes", "Personel Types");
    miReceCodes = AddNamedAction(codes, "miReceCodes", "Race Codes");
    miRelationshipCodes = AddNamedAction(codes, "miRelationshipCodes", "Relationship Codes");
    miAdmissionTypes = AddNamedAction(codes, "miAdmissionTypes", "Admission Types");
    miDepartments = AddNamedAction(codes, "miDepartments", "Departments");

    QMenu *defaults = menMain->addMenu("Defaults");
    miConditions = AddNamedAction(defaults, "miConditions", "Conditions");
    miSymptoms = AddNamedAction(defaults, "miSymptoms", "Symptoms");
    QMenu *import = menMain->addMenu("Import");
    miICD10Codes = AddNamedAction(import, "miICD10Codes", "ICD 10 Codes");
    QMenu *templates = menMain->addMenu("Templates");
    miOrderTemplates = AddNamedAction(templates, "miOrderTemplates", "Order Templates");
    moProgressNoteTemplate1 = AddNamedAction(templates, "moProgressNoteTemplate1", "Progress Note Templates");
    QMenu *help = menMain->addMenu("Help");
    miHelpAbout = AddNamedAction(help, "miHelpAbout", "About");
    miDBDetails = AddNamedAction(help, "miDBDetails", "Database Details");
}

// The labels stay empty until SetStatusBar fills them. Their fixed widths keep the domain in place
// when the user name changes length; text wider than 200 pixels is cut off.
void TfmManagerMain::CreateStatusBar()
{
    sbMain = statusBar();
    sbMain->setObjectName("sbMain");
    sbUser = new QLabel(sbMain);
    sbUser->setObjectName("sbUser");
    sbUser->setFixedWidth(200);
    sbDomain = new QLabel(sbMain);
    sbDomain->setObjectName("sbDomain");
    sbDomain->setFixedWidth(200);
    sbMain->addWidget(sbUser);
    sbMain->addWidget(sbDomain);
}

void TfmManagerMain::OnCommand(QAction *AAction, const std::function<void()> &AHandler)
{
    // AHandler is captured by copy because the reference usually points to a temporary made from
    // the caller's lambda, which is gone once this returns. With this window as context, Qt drops
    // the connection when the window is destroyed.
    connect(AAction, &QAction::triggered, this, [AHandler] { RunGuarded(AHandler); });
}

void TfmManagerMain::OnMaintenanceCommand(QAction *AAction, const std::function<void()> &AHandler)
{
    // Wraps the handler in the test and hands the result to OnCommand, so a click runs RunGuarded,
    // then CheckAccess, then AHandler. Exceptions from the test are thus treated like those from
    // the handler.
    OnCommand(AAction, [AHandler] {
        if (CheckAccess(DBMaintainLevel())) AHandler();
    });
}

// Call it once per window: a second call would connect the actions again, and one click would then
// run its handler twice.
void TfmManagerMain::ConnectCommands()
{
    // File
    OnMaintenanceCommand(miPersonel, [] { ShowPersonel(1, DBMaintainLevel()); });
    // The second argument is the reverse of CanEdit: a level that opens this item but does not
    // allow editing passes true.
    OnMaintenanceCommand(miPhysicians, [] { SelectPhysician(1, !CanEdit(DBMaintainLevel())); });
    // Uses plain OnCommand because this item depends on UserControl, not DBMaintain; the method
    // makes that test itself.
    OnCommand(miSystemUsers, [this] { miSystemUsersClick(); });
    // Each lambda copies its own action pointer, which is how the shared miConfigClick later tells
    // the four items apart.
    for (QAction *a : {miRegistrationModule, miReportsModule, miBilling, miStokvar})
        OnCommand(a, [this, a] { miConfigClick(a); });
    OnCommand(miRPTCode, [] { ShowRPTCodeTranslator(); });
    OnCommand(miSubstituteUser, [this] { miSubstituteUserClick(); });
    // Closing through the slot sends the window the same close event as its title bar button.
    connect(miExit, &QAction::triggered, this, &QWidget::close);

    // Codes and Defaults: the code windows keep their table with the user's own level.
    const auto pricing = [] { return int(dmMain->MySecurity.SetPricing); };
    // The lambdas copy the pricing function, not its result, so SetPricing is read when the item
    // is chosen and follows a change of user.
    OnMaintenanceCommand(miCPTHCPSCodes, [pricing] { ShowMaintenance<TfmCPTMaintanence>(pricing()); });
    OnMaintenanceCommand(miDrugCodes, [pricing] { ShowMaintenance<TfmDrugMaintanence>(pricing()); });
    OnMaintenanceCommand(miHospitalitems, [pricing] { ShowMaintenance<TfmItemMaintanence>(pricing()); });
    // This list takes no pricing level, so it cannot go through ShowMaintenance, which passes four
    // arguments.
    OnMaintenanceCommand(ICD9Codes1, [] {
        TfmICD9Maintanence codes(nullptr, 1, DBMaintainLevel());
        ShowModal(codes);
    });
    OnMaintenanceCommand(miChargeGroups, [] { ShowPreferenceCards(true, 1, -1, DBMaintainLevel()); });
    OnMaintenanceCommand(miAdmissionTypes, [] { ShowAdmissionTypes(1, DBMaintainLevel()); });
    OnMaintenanceCommand(miReceCodes, [] { ShowRaceCodes(1, DBMaintainLevel()); });
    OnMaintenanceCommand(miRelationshipCodes, [] { ShowRelationships(1); });
    OnMaintenanceCommand(miDepartments, [] { ShowDepartments(1, DBMaintainLevel()); });
    OnMaintenanceCommand(miConditions, [] { ShowDefaultConditions(1, DBMaintainLevel()); });
    OnMaintenanceCommand(miSymptoms, [] { ShowDefaultSymptoms(1, DBMaintainLevel()); });
    // The ICD-10 codes, their import, the dictionaries and the personnel types change master data as well.
    OnMaintenanceCommand(miICD10, [] { ShowICD10Codes(DBMaintainLevel()); });
    OnMaintenanceCommand(miICD10Codes, [] {
        TfmICD10Import import(nullptr, DBMaintainLevel());
        ShowModal(import);
    });
    OnMaintenanceCommand(miDictionaries, [] { ShowDictionaries(DBMaintainLevel()); });
    OnMaintenanceCommand(miPersonelTypes, [] { ShowPersonelTypes(1, DBMaintainLevel()); });

    // Templates and Help
    OnCommand(miOrderTemplates, [this] { RunTemplateCommand(TTemplateCommand::OrderTemplates, this); });
    OnCommand(moProgressNoteTemplate1, [this] { RunTemplateCommand(TTemplateCommand::ProgressNoteTemplates, this); });
    // The two Help windows open for any user, hence no rights test here.
    OnCommand(miHelpAbout, [] {
        TfmHelpAbout about(nullptr);
        ShowModal(about);
    });
    OnCommand(miDBDetails, [] {
        TfmDBConnection details(nullptr);
        ShowModal(details);
    });
}

void TfmManagerMain::FormShow()
{
    SetStatusBar();
    // The child is created on the heap because it stays open after this method returns, unlike the
    // modal windows, which are local variables.
    ShowMDIChild(MDIArea, new TfmSystemDetail, msMaximizedBare);
}

// The labels do not follow the current user by themselves. Call this again after CurrentUserName
// or CurrentUserDomain changes, as miSubstituteUserClick does.
void TfmManagerMain::SetStatusBar()
{
    sbUser->setText("User: " + CurrentUserName);
    sbDomain->setText("Domain: " + CurrentUserDomain);
}

// The dialog only supplies a user name; SwitchUser decides, using the callback to read the
// ManagementModule right from the security object it is given. The status bar is rewritten only
// when SwitchUser returns true, so after a cancel or a refusal it still names the earlier user.
void TfmManagerMain::miSubstituteUserClick()
{
    TfmUserLogin login(nullptr, true);
    if (ShowModal(login) != mrOk) return;
    // The new user must hold the program's own right; otherwise the signed-in user stays.
    if (dmMain->SwitchUser(login.UserName(), [](const TSecurityControl &s) { return int(s.ManagementModule); }))
        SetStatusBar();
}

void TfmManagerMain::miSystemUsersClick()
{
    if (!CheckAccess(dmMain->MySecurity.UserControl)) return;
    // Platform 3 selects the Unicode list with its role column; every other value selects the
    // narrow one.
    ShowSystemUsers(TDBParamsFactory::DatabasePlatform() == 3);
}

void TfmManagerMain::miConfigClick(QAction *AItem)
{
    const bool edit = dmMain->MySecurity.ApplicationConfig == 2;
    // An action that matches no branch is ignored silently, so a new configuration item needs a
    // branch here as well as a place in the loop of ConnectCommands.
    if (AItem == miRegistrationModule) ShowApplicationConfig<TfmRegistrationConfig>(edit);
    else if (AItem == miReportsModule) ShowApplicationConfig<TfmReportModuleConfig>(edit);
    else if (AItem == miBilling) ShowApplicationConfig<TfmBillingConfig>(edit);
    else if (AItem == miStokvar) ShowApplicationConfig<TfmStokvarConfig>(edit);
}
