#pragma once
// The scheduling program's main window "Scheduler": one calendar view at a time as a maximised child window,
// menus to the master data, the slotprint reports (shown only when the library lies beside the program), the
// daily schedule, the configuration, About and the database details, each tested against the signed-in user's
// rights (dmMain->MySecurity); the user, the view's date range and the unscheduled admissions in the status bar.
//
//   TfmSchedulerMain main;      // after the sign-in
//   main.show();                // FormShow: the first view by SchedulingType, the status bar, the timer

#include "MDIFrame.h"
#include "TDateTime.h"

#include <QMainWindow>
#include <QStringList>

class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class TfmView;

class TfmSchedulerMain : public TMDIMainWindow
{
    Q_OBJECT
public:
    explicit TfmSchedulerMain(QWidget *AOwner = nullptr);
    ~TfmSchedulerMain() override;

    QStatusBar *sbMain;
    QLabel *sbUser, *sbDateRange, *sbUnscheduled;   // panels 0, 1 and 2
    QTimer *tmMain;                                  // once, 2000 ms after FormShow, for ShowWronglyScheduled 2
    QMenu *menFile, *menShow, *menReports, *menHelp;
    QAction *miAppConfig, *miLocations, *miAppointmentTypes, *miProviders, *miServiceFacilities, *miSpecialties,
        *miAnesthesiologists, *miSwitchUser, *miExit;
    QAction *miProviderView, *miLocationView, *miAnesthesiaView;
    QAction *miRecalls, *miDailySchedule, *miSelectedReport;
    QAction *miAbout, *miDatabaseDetails;

    // ---- where the program's files lie and what it was started with
    QString ProgramFolder() const { return FProgramFolder; }
    void SetProgramFolder(const QString &AFolder);
    QStringList ProgramArguments() const { return FProgramArguments; }
    void SetProgramArguments(const QStringList &AArguments) { FProgramArguments = AArguments; }

    void FormShow() override;
    // The first view of the signed-in user's SchedulingType, and the "Show" menu it allows.
    void ShowUserView();
    // Closes and frees the open windows (their settings are written now); false when one stays open.
    bool CloseViews();
    // The open calendar view, or null.
    TfmView *ActiveView() const;
    // Closes the open view and opens the view of that letter ("P" provider, "L" location, "A" anesthesia).
    TfmView *ShowView(const QString &ALetter);
    // The open view's days: "Date Range: <first> - <last>" in the machine's short date format.
    void ShowDate(TDateTime ADateFrom, TDateTime ADateTo);
    int GetUnscheduledAdmissionsCount(TDateTime ADate);
    void tmMainTimer();
    void miSwitchUserClick();
    void StartReportExplorer();
    // Brings the window forward (a second copy of the program was started).
    void BringForward();

private:
    void CreateMenus();
    void CreateStatusBar();
    void ConnectCommands();
    void SetUserPanel();

    QString FProgramFolder;
    QStringList FProgramArguments;
};
