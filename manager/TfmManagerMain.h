#pragma once
// The administration program's main window: menus to the master tables, the system users, the configuration
// rows and the code tables, each item tested against the signed-in user's rights (dmMain->MySecurity); the user
// and the Windows domain in the status bar; the practice system row as a maximised child window.
//
//   TfmManagerMain main;        // after the sign-in
//   main.show();                // FormShow: the status bar and the practice system child
//
// Commands whose windows are not part of the program yet test their right and do nothing more.

#include "MDIFrame.h"

#include <QMainWindow>

class QLabel;
class QMdiArea;

class TfmManagerMain : public TMDIMainWindow
{
    Q_OBJECT
public:
    explicit TfmManagerMain(QWidget *AOwner = nullptr);
    ~TfmManagerMain() override;

    QMenuBar *menMain;
    QStatusBar *sbMain;
    QLabel *sbUser;     // panel 0
    QLabel *sbDomain;   // panel 1

    // File
    QAction *miPersonel, *miPhysicians, *miSystemUsers, *miDictionaries, *miRegistrationModule, *miReportsModule,
        *miBilling, *miStokvar, *miRPTCode, *miSubstituteUser, *miExit;
    // Codes
    QAction *miCPTHCPSCodes, *miDrugCodes, *miHospitalitems, *ICD9Codes1, *miICD10, *miChargeGroups, *miPersonelTypes,
        *miReceCodes, *miRelationshipCodes, *miAdmissionTypes, *miDepartments;
    // Defaults, Import, Templates, Help
    QAction *miConditions, *miSymptoms, *miICD10Codes, *miOrderTemplates, *moProgressNoteTemplate1, *miHelpAbout,
        *miDBDetails;

    void FormShow() override;
    void SetStatusBar();
    // The shared login dialog; a user holding the program's right becomes the signed-in user.
    void miSubstituteUserClick();
    void miSystemUsersClick();
    // The configuration windows: editable only with ApplicationConfig 2.
    void miConfigClick(QAction *AItem);

private:
    void CreateMenus();
    void CreateStatusBar();
    void ConnectCommands();
    void OnCommand(QAction *AAction, const std::function<void()> &AHandler);
    // An item that needs DBMaintain above 0: without it the refusal, else the handler.
    void OnMaintenanceCommand(QAction *AAction, const std::function<void()> &AHandler);
};
