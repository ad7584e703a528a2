#pragma once
// The billing program's main window: menus, toolbar and pop-up menus to every billing window, each tested
// against the signed-in user's rights (dmMain->MySecurity); one account view at a time as a child window; the
// user and the billing period start in the status bar; the reminder once after start; the report explorer,
// the inventory program and the test-mode copy of the program started beside it; About through bannerlib.
//
//   TfmBillingMain main;        // before the data modules: reads the font size, sets the caption
//   ...sign-in...
//   main.show();                // FormShow: item visibility and the status bar; once the window is painted,
//                               // OpenStartView: the start view (which may ask for a patient), the reminder
//
// Commands whose windows are not part of the program yet test their right and do nothing more.

#include "TBillingReports.h"

#include <QMainWindow>
#include <QStringList>
#include <functional>

class QLabel;
class QMdiArea;
class QMenu;
class QTimer;

class TfmBillingMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfmBillingMain(QWidget *AOwner = nullptr);
    ~TfmBillingMain() override;

    // ---- components
    QMenuBar *menMain;
    QToolBar *tbMain;
    QStatusBar *sbMain;
    QLabel *sbUser;          // panel 0
    QLabel *sbPeriodStart;   // panel 1
    QMenu *ppmView;
    QMenu *ppmReports;
    QTimer *tmReminders;
    QMdiArea *MDIArea;

    // "&File"
    QAction *Rollover1, *miPatientAccountInquiry, *miStatementRun, *miSetFont, *miDefaultDeprtment, *miAlias,
        *miPreferencesINIFolder, *miSwitchUser, *miStartTraceLog, *miTestMode, *miExit;
    // "Database"
    QAction *miCodes, *DrugCodes1, *miHospitalItems, *ICD9Codes1, *miICD9SurgicalCodes, *miICD10Codes, *miICD10PCS,
        *miItemGroups, *miNonClaimableItems, *miPriceAdjustment, *miBillingProviders, *miInsurance, *miInsurancePlans,
        *miInvoiceTypes, *miProviders, *miPhysicians, *miLocations, *miServiceFacilities, *miReceivers, *miSpecialty,
        *miStatementMessages;
    // "F&unctions" (hidden with its item), "Exports", "&View", "Help"
    QMenu *menFunctions;
    QAction *miPayerInvoice;
    QAction *mi837Transmission;
    QAction *menFilteredTransactions, *miPayerTransactions;
    QAction *miAbout, *miDatabaseDetails, *miEnvironmentDetail;
    // The toolbar, left to right; spcStokvar is the spacer before the inventory button.
    QAction *BtnStatementrun, *BtnPending, *BtnView, *btnReports, *BtnTransmissions, *spcStokvar, *btnStokvar,
        *BtnExit;
    // ppmView
    QAction *miFilteredTransactions, *ppmiProviderTransactions;
    // ppmReports
    QAction *miCustomRpt, *ppmiUnsentInstitutionalClaims, *ppmiUnsentProfessionalClaims, *miBillingNotes,
        *miAccReceivable, *miHospitalAdmisisonsReport, *miSelected;

    // ---- where the program's files lie and what it was started with (the program's folder and command line)
    QString ProgramFolder() const { return FProgramFolder; }
    void SetProgramFolder(const QString &AFolder) { FProgramFolder = AFolder; }
    QStringList ProgramArguments() const { return FProgramArguments; }
    void SetProgramArguments(const QStringList &AArguments) { FProgramArguments = AArguments; }

    // ---- behaviour
    void FormShow();
    void OpenStartView();
    // Closes and frees the child windows, last first. False when one keeps unsaved edits and stays open; the
    // windows before it stay as well.
    bool ClearMDIForms();
    void ShowFilteredTransactions();
    void ShowPayerTransactions();
    void ShowPhysicianTransactions();
    void SetStatusBar();
    // Ends the program once every child window agreed to close.
    void ApplicationTerminate();

    void Rollover1Click();
    void miStatementRunClick();
    void miDefaultDeprtmentClick();
    void miAliasClick();
    void miPreferencesINIFolderClick();
    void miSwitchUserClick();
    void miTestModeClick();
    void miCodesClick();
    void ICD9Codes1Click();
    void miReceiversClick();
    void miAboutClick();
    void miCustomRptClick();
    void btnStokvarClick();
    void tmRemindersTimer();
    // One report command: BillingReports of at least 1, then one conversation with the reports library; any
    // error on the way shows "Could not instantiate report class.".
    void RunReportCommand(const std::function<void(TBillingReports &)> &AReport);

protected:
    void showEvent(QShowEvent *AEvent) override;
    void closeEvent(QCloseEvent *AEvent) override;
    void paintEvent(QPaintEvent *AEvent) override;

private:
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void ConnectCommands();
    void OnCommand(QAction *AAction, const std::function<void()> &AHandler);
    // A key of a menu item that a text field keeps for itself whenever one has the focus.
    void AddWindowKey(const QKeySequence &AKey, QAction *AAction);
    // Unchecks the views and closes the child windows; false when a child window stays open.
    bool ClearViews();
    QString FileInProgramFolder(const QString &AName) const;

    QString FProgramFolder;
    QStringList FProgramArguments;
    bool FStartViewDue = false;   // shown, not painted yet
};
