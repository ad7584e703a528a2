/*
 * Builds the billing program's main window and turns its menu, toolbar and key commands into
 * windows, reports and other programs. The constructor creates the actions and then binds them in
 * ConnectCommands, where OnCommand runs each handler through RunGuarded. On show, FormShow decides
 * which commands are visible; the next paint opens the start view, which then starts the reminder
 * timer. The views share one MDI area that ClearViews must empty first, so a child window that
 * refuses to close stops both a change of view and the exit. Rights are read from
 * dmMain->MySecurity, so dmMain must exist before the window is shown.
 */
#include "TfmBillingMain.h"
#include "DateText.h"
#include "NamedAction.h"

#include "CommonRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "MDIFrame.h"
#include "PlatformFacts.h"
#include "Preferences.h"
#include "ProgramLauncher.h"
#include "RegistrationServices.h"
#include "SharedLibrary.h"
#include "TDBParamsFactory.h"
#include "TLibrary.h"
#include "TdmMain.h"
#include "TfmApplicationFont.h"
#include "TfmDBConnection.h"
#include "TfmDBParams.h"
#include "TfmImproperlyScheduled.h"
#include "TfmInventorySearchAdvanced.h"
#include "TfmLocationMaintanence.h"
#include "TfmFilteredTransactions.h"
#include "TfmLookUpDepartment.h"
#include "TfmCodeMaintanence.h"
#include "TfmICD10LookUp.h"
#include "TfmICD9Surgical.h"
#include "TfmItemGroups.h"
#include "TfmPriceAdjustment.h"
#include "TfmNonClaimItems.h"
#include "TfmPCDetail.h"
#include "TfmPayerInvoice.h"
#include "TfmPayerTransactions.h"
#include "TfmPeriodSelect.h"
#include "TfmPreferencesINIFolder.h"
#include "TfmProviderTransactions.h"
#include "TfmRollover.h"
#include "TfmRolloverOptions.h"
#include "TfmReceivers.h"
#include "TfmStatementMessages.h"
#include "TfmStatements.h"
#include "TfmTransmissions.h"
#include "TfmUserLogin.h"
#include "WindowPlacement.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <utility>
#include <QToolBar>
#include <QToolButton>

namespace {

// Text fields own Ctrl+X, Ctrl+A and their kin: with one focused, the window's command keys stay out of the way.
bool IsTextField(const QWidget *AWidget)
{
    // QApplication::focusWidget() gives null when nothing has the focus; the answer is then false
    // and the window's keys work.
    if (!AWidget) return false;
    if (qobject_cast<const QLineEdit *>(AWidget) || qobject_cast<const QTextEdit *>(AWidget)
        || qobject_cast<const QPlainTextEdit *>(AWidget) || qobject_cast<const QAbstractSpinBox *>(AWidget))
        return true;
    // A combo box with a fixed list has no text to edit, so only an editable one keeps the keys
    // for itself.
    const auto *combo = qobject_cast<const QComboBox *>(AWidget);
    return combo && combo->isEditable();
}

// The bannerlib export that shows the splash screen or, with AAbout, the About box.
class TBannerLibrary : public TLibrary
{
public:
    using TLibrary::TLibrary;
    int ShowSplashScreen(QWidget *AOwner, bool AAbout)
    {
        // The compiler can't check this signature against the library. The function type must
        // match the export exactly, int32_t result and bool flag included, or the call reads wrong
        // values.
        return CallExport<int32_t (*)(void *, bool)>("ShowSplashScreen", static_cast<void *>(AOwner), AAbout);
    }
};

// Only the file name is kept, so that the caller can join it to a folder of its own, as
// miAboutClick does with FProgramFolder.
QString LibraryFileName(const QString &ABaseName) { return QFileInfo(ProgramLibraryPath(ABaseName)).fileName(); }

// Handlers call this at the moment of the click and don't keep the result, so after Switch User
// the next command is judged by the new user's level.
int BillingModuleLevel() { return dmMain->MySecurity.BillingModule; }

// The code and item windows of the Database menu are for users who may change codes.
void ShowCodeSearch(TSearchType AType)
{
    // The right is tested before the window is built, so a refused user causes no search window to
    // be constructed.
    if (!CheckAccess(BillingModuleLevel(), anEdit)) return;
    TfmInventorySearchAdvanced codes(nullptr, AType);
    ShowModal(codes);
}

} // namespace

// mid(1) drops the program's own path from the argument list: {"billing", "-i", "x.ini"} is kept
// as {"-i", "x.ini"}. The rest is handed on when Kestaview or Stokvar is started.
TfmBillingMain::TfmBillingMain(QWidget *AOwner)
    : QMainWindow(AOwner), FProgramFolder(QCoreApplication::applicationDirPath()),
      FProgramArguments(QCoreApplication::arguments().mid(1))
{
    setObjectName("fmBillingMain");
    setWindowTitle("Billing Module (64 Bit) " + GetVersionString());
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);

    MDIArea = new QMdiArea(this);
    MDIArea->setObjectName("MDIArea");
    setCentralWidget(MDIArea);
    // The order matters: CreateToolBar hangs ppmView and ppmReports on its buttons, so the menus
    // must exist by then, and ConnectCommands needs the actions of both.
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    tmReminders = new QTimer(this);
    tmReminders->setObjectName("tmReminders");
    // The interval is in milliseconds, so the reminder comes one second after the start. The timer
    // isn't started here but at the end of OpenStartView.
    tmReminders->setInterval(1000);
    connect(tmReminders, &QTimer::timeout, this, [this] { RunGuarded([this] { tmRemindersTimer(); }); });
    ConnectCommands();

    // The workspace's filters and buttons need about 1,600 pixels: a smaller screen gets the window maximised.
    PlaceMainWindow(this, QSize(1600, 900));
}

TfmBillingMain::~TfmBillingMain() = default;

// ---------------------------------------------------------------- construction

void TfmBillingMain::CreateMenus()
{
    // Only actions and their first state are made here. An action without an OnCommand line in
    // ConnectCommands does nothing when chosen.
    menMain = menuBar();
    menMain->setObjectName("menMain");
    QMenu *file = menMain->addMenu("&File");
    Rollover1 = AddNamedAction(file, "Rollover1", "Rollover");
    miPatientAccountInquiry = AddNamedAction(file, "miPatientAccountInquiry", "Patient Account Inquiry");
    miStatementRun = AddNamedAction(file, "miStatementRun", "Statement Run");
    miSetFont = AddNamedAction(file, "miSetFont", "Application Font");
    miDefaultDeprtment = AddNamedAction(file, "miDefaultDeprtment", "Default Department");
    miAlias = AddNamedAction(file, "miAlias", "Alias");
    miAlias->setVisible(false);   // reached by its key alone
    miPreferencesINIFolder = AddNamedAction(file, "miPreferencesINIFolder", "Preferences INI Folder");
    miSwitchUser = AddNamedAction(file, "miSwitchUser", "Switch User");
    miStartTraceLog = AddNamedAction(file, "miStartTraceLog", "Start Trace Log");
    miTestMode = AddNamedAction(file, "miTestMode", "Run In Test Mode");
    file->addSeparator();
    // The key is the window's (see AddWindowKey); the menu only names it.
    miExit = AddNamedAction(file, "miExit", "Exit");
    miExit->setShortcut(QKeySequence::Quit);   // Ctrl+X belongs to the text fields and grids, never to Exit
    // Two items the program keeps in its menu without a command: shown disabled, so a click never goes unanswered.
    for (QAction *a : {miPatientAccountInquiry, miStartTraceLog}) a->setEnabled(false);

    QMenu *database = menMain->addMenu("Database");
    miCodes = AddNamedAction(database, "miCodes", "CPT/HCPCS Codes");
    DrugCodes1 = AddNamedAction(database, "DrugCodes1", "Drug Codes");
    miHospitalItems = AddNamedAction(database, "miHospitalItems", "Hospital Items");
    ICD9Codes1 = AddNamedAction(database, "ICD9Codes1", "ICD9 Codes");
    miICD9SurgicalCodes = AddNamedAction(database, "miICD9SurgicalCodes", "ICD9 Surgical Codes");
    miICD10Codes = AddNamedAction(database, "miICD10Codes", "ICD 10 Diagnostic Codes");
    miICD10PCS = AddNamedAction(database, "miICD10PCS", "ICD10 Procedural Coding System");
    miItemGroups = AddNamedAction(database, "miItemGroups", "Preference Cards");
    miNonClaimableItems = AddNamedAction(database, "miNonClaimableItems", "Non Claimable Items");
    miPriceAdjustment = AddNamedAction(database, "miPriceAdjustment", "Price Adjustment");
    database->addSeparator();
    miBillingProviders = AddNamedAction(database, "miBillingProviders", "Billing Providers");
    miInsurance = AddNamedAction(database, "miInsurance", "Insurance Companies");
    miInsurancePlans = AddNamedAction(database, "miInsurancePlans", "Insurance Plans");
    miInvoiceTypes = AddNamedAction(database, "miInvoiceTypes", "Invoice Types");
    miProviders = AddNamedAction(database, "miProviders", "Providers");
    miPhysicians = AddNamedAction(database, "miPhysicians", "Physicians");
    miLocations = AddNamedAction(database, "miLocations", "Locations");
    miServiceFacilities = AddNamedAction(database, "miServiceFacilities", "Service Facilities");
    miReceivers = AddNamedAction(database, "miReceivers", "Transmission Receivers");
    miSpecialty = AddNamedAction(database, "miSpecialty", "Specialty");
    miStatementMessages = AddNamedAction(database, "miStatementMessages", "Statement Messages");

    menFunctions = menMain->addMenu("F&unctions");
    menFunctions->setObjectName("menFunctions");
    miPayerInvoice = AddNamedAction(menFunctions, "miPayerInvoice", "&Payer Invoice");
    // A menu's entry on the menu bar is its menuAction, so that is what must be hidden. The item
    // inside still gets its handler in ConnectCommands.
    menFunctions->menuAction()->setVisible(false);

    QMenu *exports = menMain->addMenu("Exports");
    mi837Transmission = AddNamedAction(exports, "mi837Transmission", "837 Transmissions");

    QMenu *view = menMain->addMenu("&View");
    menFilteredTransactions = AddNamedAction(view, "menFilteredTransactions", "Filtered Transactions");
    miPayerTransactions = AddNamedAction(view, "miPayerTransactions", "Payer Transactions");
    miPayerTransactions->setCheckable(true);

    QMenu *help = menMain->addMenu("Help");
    miAbout = AddNamedAction(help, "miAbout", "About");
    miDatabaseDetails = AddNamedAction(help, "miDatabaseDetails", "Database Details");
    miEnvironmentDetail = AddNamedAction(help, "miEnvironmentDetail", "Environment Detail");

    // The two popup menus don't belong to the menu bar; they drop down from the View and Reports
    // buttons of the toolbar. ClearViews and FormShow go through ppmView's actions to remove
    // ticks, so an item added here is unticked with the others.
    ppmView = new QMenu(this);
    ppmView->setObjectName("ppmView");
    miFilteredTransactions = AddNamedAction(ppmView, "miFilteredTransactions", "Filtered Transactions");
    ppmiProviderTransactions = AddNamedAction(ppmView, "ppmiProviderTransactions", "Physician Transactions");
    for (QAction *a : {miFilteredTransactions, ppmiProviderTransactions}) a->setCheckable(true);
    // FormShow sets this again on each show and reveals the item only when a debugger is present.
    ppmiProviderTransactions->setVisible(false);

    ppmReports = new QMenu(this);
    ppmReports->setObjectName("ppmReports");
    miCustomRpt = AddNamedAction(ppmReports, "miCustomRpt", "Custom...");
    ppmReports->addSeparator();
    ppmiUnsentInstitutionalClaims = AddNamedAction(ppmReports, "ppmiUnsentInstitutionalClaims", "Unsent Institutional Claims");
    ppmiUnsentProfessionalClaims = AddNamedAction(ppmReports, "ppmiUnsentProfessionalClaims", "Unsent Professional Claims");
    miBillingNotes = AddNamedAction(ppmReports, "miBillingNotes", "Billing Notes");
    miAccReceivable = AddNamedAction(ppmReports, "miAccReceivable", "Acc Receivable");
    miAccReceivable->setVisible(false);
    miHospitalAdmisisonsReport = AddNamedAction(ppmReports, "miHospitalAdmisisonsReport", "Hospital Admisisons Report");
    miSelected = AddNamedAction(ppmReports, "miSelected", "Selected...");
}

void TfmBillingMain::CreateToolBar()
{
    tbMain = addToolBar("Toolbar");
    tbMain->setObjectName("tbMain");
    tbMain->setMovable(false);
    tbMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto button = [this](const char *name, const QString &caption, QStyle::StandardPixmap icon) {
        QAction *a = tbMain->addAction(style()->standardIcon(icon), caption);
        a->setObjectName(name);
        // The toolbar makes the button widget itself when the action is added, so the width can
        // only be set afterwards, through widgetForAction.
        if (QWidget *w = tbMain->widgetForAction(a)) w->setMinimumWidth(60);
        return a;
    };
    const auto spacer = [this](const char *name) {
        // A separator is an action too and can be hidden like one. That is why spcStokvar is kept
        // in a field: it must vanish together with its button.
        QAction *a = tbMain->addSeparator();
        a->setObjectName(name);
        return a;
    };
    const auto dropDown = [this](QAction *a, QMenu *menu) {
        a->setMenu(menu);
        // With InstantPopup a press opens the menu at once and the button's own action isn't
        // triggered. BtnView and btnReports therefore have no handler in ConnectCommands.
        if (auto *b = qobject_cast<QToolButton *>(tbMain->widgetForAction(a))) b->setPopupMode(QToolButton::InstantPopup);
    };

    BtnStatementrun = button("BtnStatementrun", "Statement Run", QStyle::SP_FileDialogDetailedView);
    BtnPending = button("BtnPending", "Pending", QStyle::SP_FileDialogInfoView);
    spacer("spcView");
    BtnView = button("BtnView", "View", QStyle::SP_FileDialogListView);
    dropDown(BtnView, ppmView);
    btnReports = button("btnReports", "Reports", QStyle::SP_FileIcon);
    dropDown(btnReports, ppmReports);
    spacer("spcTransmissions");
    BtnTransmissions = button("BtnTransmissions", "837 Transmissions", QStyle::SP_DriveNetIcon);
    spcStokvar = spacer("spcStokvar");
    btnStokvar = button("btnStokvar", "Stokvar", QStyle::SP_DirIcon);
    btnStokvar->setToolTip("Stokvar inventory program");
    spacer("spcExit");
    BtnExit = button("BtnExit", "Exit", QStyle::SP_DialogCloseButton);
}

void TfmBillingMain::CreateStatusBar()
{
    sbMain = statusBar();
    sbMain->setObjectName("sbMain");
    sbUser = new QLabel(sbMain);
    sbUser->setObjectName("sbUser");
    sbUser->setMinimumWidth(200);
    sbPeriodStart = new QLabel(sbMain);
    sbPeriodStart->setObjectName("sbPeriodStart");
    sbPeriodStart->setMinimumWidth(50);
    sbMain->addWidget(sbUser);
    // The stretch of 1 gives the period label the remaining width, while the user label, added
    // with no stretch, keeps to at least 200 pixels.
    sbMain->addWidget(sbPeriodStart, 1);
}

void TfmBillingMain::OnCommand(QAction *AAction, const std::function<void()> &AHandler)
{
    // Qt flips a checkable action before it emits triggered. For an unticked view item the click
    // sets the tick, the handler takes it off again, and ShowFilteredTransactions or its like sets
    // it once the old view is gone. setChecked doesn't emit triggered, so this can't call itself.
    // The handler is captured by value because it runs long after ConnectCommands has returned.
    connect(AAction, &QAction::triggered, this, [AAction, AHandler] {
        // A view item is checked by its command alone, not by the click that chose it.
        if (AAction->isCheckable()) AAction->setChecked(!AAction->isChecked());
        RunGuarded(AHandler);
    });
}

void TfmBillingMain::AddWindowKey(const QKeySequence &AKey, QAction *AAction)
{
    // A separate QShortcut is needed because Qt doesn't fire the shortcut of an invisible action,
    // and miAlias is hidden. The key works while this window is the active one.
    auto *key = new QShortcut(AKey, this);
    connect(key, &QShortcut::activated, this, [AAction] {
        // The focus is looked up at each key press. trigger() sends the command through the same
        // OnCommand path as a click, RunGuarded included.
        if (!IsTextField(QApplication::focusWidget())) AAction->trigger();
    });
}

// Must run once, after the menus and the toolbar exist: a second run would connect each handler
// again, and one click would then open its window twice.
void TfmBillingMain::ConnectCommands()
{
    // File
    OnCommand(Rollover1, [this] { Rollover1Click(); });
    OnCommand(miStatementRun, [this] { miStatementRunClick(); });
    OnCommand(miSetFont, [] {
        TfmApplicationFont font(nullptr);
        ShowModal(font);
    });
    OnCommand(miPreferencesINIFolder, [this] { miPreferencesINIFolderClick(); });
    OnCommand(miDefaultDeprtment, [this] { miDefaultDeprtmentClick(); });
    OnCommand(miAlias, [this] { miAliasClick(); });
    OnCommand(miSwitchUser, [this] { miSwitchUserClick(); });
    OnCommand(miTestMode, [this] { miTestModeClick(); });
    OnCommand(miExit, [this] { ApplicationTerminate(); });
    AddWindowKey(QKeySequence(Qt::CTRL | Qt::Key_A), miAlias);

    // Database: the code windows that exist open here; the others test their right and stop.
    OnCommand(miCodes, [this] { miCodesClick(); });
    OnCommand(DrugCodes1, [] { ShowCodeSearch(stDrug); });
    OnCommand(miHospitalItems, [] { ShowCodeSearch(stInventory); });
    OnCommand(miNonClaimableItems, [] {
        TfmNonClaimItems items(nullptr, 1);
        ShowModal(items);
    });
    OnCommand(miLocations, [] {
        if (!CheckAccess(BillingModuleLevel(), anEdit)) return;
        TfmLocationMaintanence locations(nullptr, 1, true);
        ShowModal(locations);
    });
    OnCommand(ICD9Codes1, [this] { ICD9Codes1Click(); });
    OnCommand(miICD9SurgicalCodes, [] {
        TfmICD9Surgical codes(nullptr, BillingModuleLevel());
        ShowModal(codes);
    });
    OnCommand(miItemGroups, [] { ShowPreferenceCards(true, 1, -1, BillingModuleLevel()); });
    OnCommand(miPriceAdjustment, [] {
        TfmPriceAdjustment prices(nullptr, BillingModuleLevel());
        ShowModal(prices);
    });
    OnCommand(miICD10Codes, [] { ShowModal(*GetICD10DiagnosticMaintenanceForm(BillingModuleLevel())); });
    OnCommand(miICD10PCS, [] { ShowModal(*GetICD10PCSMaintenanceForm(BillingModuleLevel(), dmMain->MySecurity.SetPricing)); });
    OnCommand(miReceivers, [this] { miReceiversClick(); });
    // The master data of the registration windows, opened in browse mode.
    const auto billingEditor = [this](QAction *AItem, std::function<void()> AOpen) {
        // AOpen is copied into the handler because the local lambda that receives it is gone when
        // the user clicks. These items share one rule: without the edit right the selection window
        // never opens.
        OnCommand(AItem, [AOpen] {
            if (CheckAccess(BillingModuleLevel(), anEdit)) AOpen();
        });
    };
    billingEditor(miBillingProviders, [] { SelectBillingProvider(1); });
    billingEditor(miInsurance, [] { SelectPayer(1, true); });
    billingEditor(miInsurancePlans, [] { SelectInsuranceCoPlan(1); });
    billingEditor(miInvoiceTypes, [] { ShowInvoiceTypes(1); });
    OnCommand(miProviders, [] {
        int show = 0;   // the filter starts at "All"; what the user leaves is not kept
        SelectProvider(1, show);
    });
    OnCommand(miPhysicians, [] { SelectPhysician(1, false); });
    OnCommand(miServiceFacilities, [] { SelectServiceFacility(1); });
    OnCommand(miSpecialty, [] { ShowSpecialties(1); });
    OnCommand(miStatementMessages, [] {
        TfmStatementMessages messages(nullptr, true, BillingModuleLevel());
        ShowModal(messages);
    });

    // Views and Help
    OnCommand(menFilteredTransactions, [this] { ShowFilteredTransactions(); });
    OnCommand(miFilteredTransactions, [this] { ShowFilteredTransactions(); });
    OnCommand(miPayerTransactions, [this] { ShowPayerTransactions(); });
    OnCommand(miPayerInvoice, [this] {
        const int payer = SelectPayer(0, false);
        // Only -1 counts as no payer chosen here, unlike the statement run, which stops at any
        // provider number of 0 or below.
        if (payer != -1) ShowPayerInvoice(payer, FProgramFolder);
    });
    OnCommand(ppmiProviderTransactions, [this] { ShowPhysicianTransactions(); });
    OnCommand(miAbout, [this] { miAboutClick(); });
    OnCommand(miDatabaseDetails, [] {
        TfmDBConnection details(nullptr);
        ShowModal(details);
    });
    OnCommand(miEnvironmentDetail, [] {
        TfmPCDetail details(nullptr);
        ShowModal(details);
    });

    // Toolbar
    OnCommand(BtnStatementrun, [this] { miStatementRunClick(); });
    OnCommand(BtnPending, [] { ShowPendingAdmissions(); });
    OnCommand(btnStokvar, [this] { btnStokvarClick(); });
    OnCommand(BtnExit, [this] { ApplicationTerminate(); });
    // Exports: the 837 transmissions, in browse mode, with the user's own levels.
    for (QAction *transmissions : {mi837Transmission, BtnTransmissions})
        OnCommand(transmissions, [this] {
            // The menu item and the toolbar button share this handler. It asks for anOpen, where
            // the master data windows ask for anEdit, and passes the levels on to the window.
            if (CheckAccess(BillingModuleLevel(), anOpen))
                ShowTransmissions(true, BillingModuleLevel(), dmMain->MySecurity.BillingReports, FProgramFolder);
        });

    // Reports
    void *const window = static_cast<QWidget *>(this);
    OnCommand(miCustomRpt, [this] { miCustomRptClick(); });
    // The second argument picks the kind of claim: 1 for institutional, 0 for professional. The
    // address in window was taken from a QWidget pointer before its type was dropped; in a class
    // with several bases, an address taken through another base may differ.
    OnCommand(ppmiUnsentInstitutionalClaims,
              [=, this] { RunReportCommand([=](TBillingReports &r) { r.GetUnsentClaims(window, 1); }); });
    OnCommand(ppmiUnsentProfessionalClaims,
              [=, this] { RunReportCommand([=](TBillingReports &r) { r.GetUnsentClaims(window, 0); }); });
    OnCommand(miBillingNotes, [=, this] { RunReportCommand([=](TBillingReports &r) { r.GetBillingNotes(window); }); });
    OnCommand(miAccReceivable, [=, this] { RunReportCommand([=](TBillingReports &r) { r.ARReport(window); }); });
    OnCommand(miHospitalAdmisisonsReport,
              [=, this] { RunReportCommand([=](TBillingReports &r) { r.PrintAdmissionsReport(window); }); });
    OnCommand(miSelected, [=, this] { RunReportCommand([=](TBillingReports &r) { r.RunSelectedReport(window); }); });
}

// QDir::filePath puts the name behind the folder: "C:/Billing" and "a.ini" give
// "C:/Billing/a.ini". An absolute name comes back unchanged. Nothing checks that the file exists.
QString TfmBillingMain::FileInProgramFolder(const QString &AName) const { return QDir(FProgramFolder).filePath(AName); }

// ---------------------------------------------------------------- show and close

void TfmBillingMain::showEvent(QShowEvent *AEvent)
{
    QMainWindow::showEvent(AEvent);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Without this test each restore would set up the window again and reopen the start
    // view.
    if (AEvent->spontaneous()) return;
    RunGuarded([this] { FormShow(); });
    SettleLayout();
    // Set last, so that the paint which picks it up finds the rights, the visible commands and the
    // layout settled.
    FStartViewDue = true;
}

// Paint events come many times, also while a dialog opened by the start view is up. The flag is
// read and cleared in one step, so one show leads to one start view, however often the window is
// painted.
void TfmBillingMain::paintEvent(QPaintEvent *AEvent)
{
    QMainWindow::paintEvent(AEvent);
    // The start view may ask for a patient in a modal dialog: the window is on the screen first. The children are
    // painted in this same pass, so the call runs once the whole window is.
    if (std::exchange(FStartViewDue, false))
        QTimer::singleShot(0, this, [this] { RunGuarded([this] { OpenStartView(); }); });
}

void TfmBillingMain::closeEvent(QCloseEvent *AEvent)
{
    // The children are asked before the window itself closes. Ignoring the event keeps the program
    // open, though children that closed before the one that refused stay closed.
    if (!ClearMDIForms()) {
        AEvent->ignore();
        return;
    }
    QMainWindow::closeEvent(AEvent);
}

void TfmBillingMain::FormShow()
{
    miCustomRpt->setVisible(QFileInfo::exists(ProgramFilePath(FProgramFolder, "Kestaview")));
    ppmiProviderTransactions->setVisible(DebuggerPresent());
    // Both conditions must hold: the program lies in the program folder and the user's Stokvar
    // right is above 0. With a right of 1 but no program file, the button stays hidden.
    const bool stokvar =
        QFileInfo::exists(ProgramFilePath(FProgramFolder, "Stokvar")) && dmMain->MySecurity.Stokvar > 0;
    btnStokvar->setVisible(stokvar);
    // Hidden along with the button, or two separators would stand side by side.
    spcStokvar->setVisible(stokvar);
    for (QAction *a : ppmView->actions()) a->setChecked(false);
    // The whole Reports button goes when the reports library is absent, and with it the Custom
    // item, even if Kestaview is installed.
    btnReports->setVisible(QFileInfo::exists(TBillingReports::LibraryPath(FProgramFolder)));
    SetStatusBar();
}

void TfmBillingMain::OpenStartView()
{
    // The physician view starts only for a developer who asked for it.
    if (ReadSetting("MainForm", "OpenForm") == "PR" && DebuggerPresent()) {
        ppmiProviderTransactions->setChecked(true);
        ShowPhysicianTransactions();
    } else {
        miFilteredTransactions->setChecked(true);
        ShowFilteredTransactions();
    }
    // Started only after the view call has returned. That call may wait in a patient dialog, and a
    // timer started earlier could bring up the reminder on top of it.
    tmReminders->start();
}

bool TfmBillingMain::ClearMDIForms()
{
    // The list is a copy, so deleting sub-windows in the loop doesn't disturb it. It is walked
    // backwards, the newest window first: with A, B and C open, C closes, and if B then refuses, A
    // and B stay and the result is false. An empty area gives true.
    const QList<QMdiSubWindow *> windows = MDIArea->subWindowList();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QMdiSubWindow *window = *it;
        if (!window->close()) return false;
        // close() alone may only hide the sub-window or leave its deletion for later. Deleting it
        // here frees the form inside as well, so that on return nothing of the old view is left.
        delete window;
    }
    return true;
}

void TfmBillingMain::ApplicationTerminate()
{
    // close() runs closeEvent and returns false when a child window refuses; the program then goes
    // on as before.
    if (!close()) return;
    // Ends the message loop; outside one (the window driven without it) nothing more happens.
    QCoreApplication::quit();
}

// ---------------------------------------------------------------- views

bool TfmBillingMain::ClearViews()
{
    // The three view methods call this before they open a form, so one view replaces another. A
    // false result means a window is still open, and the caller must not add its own.
    for (QAction *a : ppmView->actions()) a->setChecked(false);
    return ClearMDIForms();
}

void TfmBillingMain::ShowFilteredTransactions()
{
    if (!ClearViews()) return;
    // No window when no patient was chosen; the view stays the workspace's.
    if (TfmFilteredTransactions *form = TfmFilteredTransactions::Create(nullptr, -1))
        ShowMDIChild(MDIArea, form, msMaximized);
    // The tick must come after ClearViews, which would remove it again. Both the View menu and the
    // toolbar's View button lead here, but only the toolbar item carries the tick.
    miFilteredTransactions->setChecked(true);
}

void TfmBillingMain::ShowPayerTransactions()
{
    if (!ClearViews()) return;
    auto *form = new TfmPayerTransactions;
    ShowMDIChild(MDIArea, form, msMaximizedBare);
    miPayerTransactions->setChecked(true);
}

void TfmBillingMain::ShowPhysicianTransactions()
{
    // Judged by a right of its own, not by the billing level. It is tested before ClearViews, so a
    // refused user keeps the view that is open.
    if (!CheckAccess(dmMain->MySecurity.ProviderReimbursement, anEdit)) return;
    if (!ClearViews()) return;
    if (TfmProviderTransactions *form = TfmProviderTransactions::Create(nullptr, -1)) ShowMDIChild(MDIArea, form);
    ppmiProviderTransactions->setChecked(true);
}

// ---------------------------------------------------------------- status bar and reminder

void TfmBillingMain::SetStatusBar()
{
    // Called on show and again after a rollover, since the rollover moves the period that dmMain
    // reports.
    sbUser->setText("User: " + CurrentUserName);
    sbPeriodStart->setText("Period Start Date: "
                           + DateText(ToQDate(dmMain->PeriodStart())));
}

void TfmBillingMain::tmRemindersTimer()
{
    // Stopping first makes this a single reminder. The modal list below runs its own event loop,
    // in which a timer still running would fire again after a second and open another list.
    tmReminders->stop();
    // Only the value 2 turns the reminder on; at any other level the method ends before it builds
    // the list window.
    if (dmMain->MySecurity.ShowWronglyScheduled != 2) return;
    TfmImproperlyScheduled list(nullptr);
    // DateOf drops the time of day, so the list is asked for the whole current day. With no
    // records nothing is shown.
    if (list.GetRecords(DateOf(Now())) > 0) ShowModal(list);
}

// ---------------------------------------------------------------- File

void TfmBillingMain::miStatementRunClick()
{
    // The run (billing provider, period, statements) is for users who may change accounts.
    if (!CheckAccess(BillingModuleLevel(), anEdit)) return;
    const int billingProvider = SelectBillingProvider(0);
    // Zero and negative numbers both mean that no provider was chosen, and the run ends without a
    // message.
    if (billingProvider <= 0) return;
    // The dialog is offered the month before the open period: with a period start of 1 March it
    // proposes 1 February. The statements then use period.FPeriodStart, what the dialog holds
    // after OK, not this proposal.
    TfmStatementPeriodSelect period(nullptr, IncMonth(dmMain->PeriodStart(), -1));
    if (ShowModal(period) != mrOk) return;
    TfmStatements statements(nullptr, billingProvider, period.FPeriodStart, -1, period.FShowBalance);
    ShowModal(statements);
}

void TfmBillingMain::Rollover1Click()
{
    // Closing a month writes every patient's balances and moves the period: an editing right.
    if (!CheckAccess(BillingModuleLevel(), anEdit)) return;
    // These values stand for a run that isn't narrowed and resets nothing. A user whose ReRoll
    // right isn't 2 never sees the options window, and TfmRollover gets exactly -1, -1, false,
    // -1.0 and -1.0.
    int patient = -1, billingProvider = -1;
    bool reset = false;
    TDateTime resetFrom = -1.0, resetTo = -1.0;
    // Only users who may re-roll narrow the run or reset past months.
    if (dmMain->MySecurity.ReRoll == 2) {
        TfmRolloverOptions options(nullptr);
        // Cancelling the options cancels the whole command; it doesn't fall back to a full
        // rollover.
        if (ShowModal(options) != mrOk) return;
        patient = options.FPatientPK;
        billingProvider = options.FBillingProviderPK;
        reset = options.FReset;
        resetFrom = options.FResetFrom;
        resetTo = options.FResetTo;
    }
    TfmRollover rollover(nullptr, patient, billingProvider, reset, resetFrom, resetTo);
    // Without an OK from the rollover window, the status bar and the open accounts are left as
    // they are.
    if (ShowModal(rollover) != mrOk) return;
    SetStatusBar();
    // Open accounts show the month just closed.
    for (QMdiSubWindow *window : MDIArea->subWindowList())
        if (auto *account = qobject_cast<TfmFilteredTransactions *>(window->widget())) account->ShowClosedMonthBalances();
}

void TfmBillingMain::miDefaultDeprtmentClick()
{
    const int department = SelectDepartment();
    if (department <= 0) return;
    // The running program reads the variable and the setting keeps the choice for later, so both
    // must be written. A cancelled selection, 0 or below, changes neither.
    DefaultDepartment = department;
    WriteSetting("Billing", "DefaultDepartment", QString::number(department));
}

void TfmBillingMain::miAliasClick()
{
    QString user, password, database, host;
    if (!ShowDBParamsDialog(user, password, database, host)) return;
    // The order differs from the dialog's: there user, password, database, host; here host,
    // database, user, password. All four are QString, so the compiler wouldn't notice two of them
    // swapped.
    if (!TDBParamsFactory::SaveConnectionParams(host, database, user, password))
        MessageDlg("The connection values could not be saved.", mtError, mbOK);
}

void TfmBillingMain::miPreferencesINIFolderClick()
{
    TfmPreferencesINIFolder folder(nullptr, PreferencesFolder);
    if (ShowModal(folder) != mrOk) return;
    // The variable is set first because the next line passes it on, together with the current
    // user's name, to load that user's preferences. After a cancel the old folder stays in force.
    PreferencesFolder = folder.PreferencesINIFolder();
    dmMain->SetPreferencesINI(CurrentUserName, PreferencesFolder);
}

// The lambda tells SwitchUser which right to look at, here the billing level. Only when it reports
// success is the user label rewritten; the period label stays, as the period doesn't depend on the
// user.
void TfmBillingMain::miSwitchUserClick()
{
    TfmUserLogin login(nullptr, true);
    if (ShowModal(login) != mrOk) return;
    // The new user must hold the program's own right; otherwise the signed-in user stays.
    if (dmMain->SwitchUser(login.UserName(), [](const TSecurityControl &s) { return int(s.BillingModule); }))
        sbUser->setText("User: " + CurrentUserName);
}

void TfmBillingMain::miTestModeClick()
{
    TProgramLaunch launch;
    launch.Program = QCoreApplication::applicationFilePath();
    // Qt joins paths with forward slashes; on Windows toNativeSeparators turns them into
    // backslashes before the path goes on the command line.
    launch.Arguments = {"-i", QDir::toNativeSeparators(FileInProgramFolder("DBParamsBrunqTest.ini"))};
    StartProgram(launch);
    // The test copy is started before this one ends. If a child window refuses to close, this copy
    // stays open beside it.
    ApplicationTerminate();
}

// ---------------------------------------------------------------- Database

void TfmBillingMain::miCodesClick() { ShowCodeSearch(stProcedure); }

void TfmBillingMain::ICD9Codes1Click()
{
    if (!CheckAccess(BillingModuleLevel(), anEdit)) return;
    TfmICD9Maintanence codes(nullptr, 1, BillingModuleLevel());
    ShowModal(codes);
}

void TfmBillingMain::miReceiversClick()
{
    // The level is used twice: here to decide whether the window opens at all, and below as an
    // argument for the window itself.
    if (!CheckAccess(BillingModuleLevel(), anEdit)) return;
    TfmReceivers receivers(nullptr, true, BillingModuleLevel());
    ShowModal(receivers);
}

// ---------------------------------------------------------------- Help

void TfmBillingMain::miAboutClick()
{
    const QString path = QDir(FProgramFolder).filePath(LibraryFileName("bannerlib"));
    // Without the library in the program folder, About does nothing and gives no message.
    if (!QFileInfo::exists(path)) return;
    TBannerLibrary banner(path);
    banner.ShowSplashScreen(this, true);
}

// ---------------------------------------------------------------- programs and reports

void TfmBillingMain::miCustomRptClick()
{
    // The path isn't tested here because FormShow hides the item when Kestaview is absent.
    StartProgram(ChildProgramLaunch(ProgramFilePath(FProgramFolder, "Kestaview"), FProgramArguments));
}

void TfmBillingMain::btnStokvarClick()
{
    const QString program = ProgramFilePath(FProgramFolder, "Stokvar");
    // Tested again at the click, as the file may have gone since FormShow showed the button;
    // nothing happens then.
    if (QFileInfo::exists(program)) StartProgram(ChildProgramLaunch(program, FProgramArguments));
}

void TfmBillingMain::RunReportCommand(const std::function<void(TBillingReports &)> &AReport)
{
    // Reports have their own right, separate from the billing level, and it is tested before the
    // reports library is touched.
    if (!CheckAccess(dmMain->MySecurity.BillingReports)) return;
    try {
        // RunReport supplies the TBillingReports object that the command's lambda works on, so the
        // lambda must not keep the reference after it returns.
        TBillingReports::RunReport(AReport, FProgramFolder);
    } catch (...) {
        // Whatever is thrown, by loading the library or by the report itself, ends in this one
        // message and doesn't travel on to RunGuarded.
        MessageDlg(CouldNotInstantiateReportText, mtError, mbOK);
    }
}
