#pragma once
// The quality program's window: on the left the hospital admissions of a date range grouped by their surgeon
// (rendering provider), an admission without a surgery log painted fuchsia; on the right at most one quality
// window for the focused admission (infection control, courtesy calls, surgery log, surgical care protocol), which
// follows the focus (the protocol keeps its admission). Opening a quality window needs CaremonIC above 0.
//
//   TfmCaremonMain main;   // after the sign-in: reads the date range, lists the admissions
//   main.show();
//
// The range runs from "Date From" to the end of "Date To"; the invoice type filters the fetched rows. Switch User
// keeps the signed-in user unless the new one holds the program's right. "Printed Reports" runs Caremonprint's
// report picker; "Custom Reports" starts the report explorer with the program's own arguments.

#include "ClientDataSet.h"

#include <QMainWindow>
#include <QStringList>

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QMdiArea;
class QPushButton;
class QToolBar;
class TDBGrid;

class TfmCaremonMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfmCaremonMain(QWidget *AOwner = nullptr);
    ~TfmCaremonMain() override;   // keeps the date range

    // ---- components
    QMdiArea *MDIArea;
    QGroupBox *gbAdmissions, *gbFilter;
    QDateEdit *deDateFrom, *deDateTo;
    QComboBox *cbType;
    QPushButton *btnGetRecords;
    TDBGrid *cvAdmissions;              // "Patient", "Admit Date", grouped by the provider
    QLabel *lblMRN, *lblAcctNo;
    QToolBar *tbMain;
    QAction *btnInfectionControl, *btnCourtesyCalls, *btnSurgeryLog, *btnSCIPProtocol, *btnCustomReports;
    QAction *miSwitchUser, *miExit, *miPrintedReports, *miAbout, *miDatabaseConnection;
    QLabel *sbUser, *sbSecond;

    TClientDataSet *cdsAdmissions;
    TClientDataSet *cdsInvoiceType;

    // ---- where the program's files lie and what it was started with
    QString ProgramFolder() const { return FProgramFolder; }
    void SetProgramFolder(const QString &AFolder) { FProgramFolder = AFolder; }
    QStringList ProgramArguments() const { return FProgramArguments; }
    void SetProgramArguments(const QStringList &AArguments) { FProgramArguments = AArguments; }

    // ---- state
    int CurrentAdmissionPK() const;   // 0 without one
    QWidget *ChildWindow() const;     // the open quality window, or null

    // ---- behaviour
    void LoadList();
    void btnGetRecordsClick();
    // Opens one quality window for the focused admission (after closing the open one).
    void OpenQualityWindow(QAction *AButton);
    void miSwitchUserClick();
    void miPrintedReportsClick();
    void btnCustomReportsClick();
    void SetStatusBar();
    // Closes the quality window; false when it keeps unsaved edits and stays open.
    bool CloseChildWindows();

    // The calculated columns of an admission row.
    static void CalcAdmission(TClientDataSet &ADataSet);

protected:
    void closeEvent(QCloseEvent *AEvent) override;

private:
    void BuildWindow();
    void LoadDateRange();
    void SaveDateRange();
    void LoadInvoiceTypes();
    // The focus moved to another admission: the open window follows, unless the surgery log keeps its edits.
    void AdmissionFocused();
    void ShowRowTexts();

    QString FProgramFolder;
    QStringList FProgramArguments;
    int FFocusedAdmissionPK = 0;
    bool FRestoringFocus = false;
};
