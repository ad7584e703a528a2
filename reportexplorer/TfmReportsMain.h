#pragma once
// The report explorer's main window: a multiple-document frame whose only child is the explorer, the template
// store's datasets, and the "Options" menu (carried on the explorer's menu bar) that opens every other tool.
// Closing the explorer ends the program.

#include "TReportStore.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class TfmKestaReportExplorerForm;

class TfmReportsMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfmReportsMain(QWidget *AParent = nullptr);
    ~TfmReportsMain() override;

    // Shows the explorer as the maximized child (what showing the window does).
    void FormShow();
    void HandleAppException(const std::exception &AError);
    // The tool bar's views: every other child window closes and the folder browser ("Reports") or the empty
    // spreadsheets window ("Spreadsheets") opens. The explorer stays, since closing it ends the program.
    void btnReportsClick();
    void btnSpreadsheetsClick();

    // ---- the Options menu
    void miDataDictionaryClick();
    void miLogViewClick();
    void miStandardReportsClick();
    void Billing1Click();
    void Patient1Click();
    void miSurgeryLogClick();
    void miCollectionsExportClick();
    void miScratchPadClick();
    void miReimbursementTimesClick();
    void miReceiptsByPhysicianClick();
    void miReceiptsByPhysicianGroupClick();
    void miAdmissionsClick();
    void miBuildingReportsClick();
    void ppmiProgrammingReportsClick();

    TReportStore &Store() { return *FStore; }
    TfmKestaReportExplorerForm *Explorer() const { return FExplorer; }

    // Seams: the log file to view (empty: cancelled), and opening a learning file.
    std::function<QString(const QString &AFolder)> AskLogFile;
    std::function<bool(const QString &AFile)> OpenDocument;

    QMdiArea *MdiArea;
    QToolBar *tbMain;
    QAction *btnReports, *btnSpreadsheets;
    QMenu *miDatabase;   // "Options"
    QAction *miDataDictionary, *miLogView, *miStandardReports, *Billing1, *Patient1, *miSurgeryLog,
        *miCollectionsExport, *miScratchPad, *miReimbursementTimes, *miReceiptsByPhysician,
        *miReceiptsByPhysicianGroup, *miAdmissions, *miBuildingReports, *ppmiProgrammingReports;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildMenu();
    void OpenLearningFile(const QString &AFile);
    void ShowView(QWidget *AView);
    std::unique_ptr<TReportStore> FStore;
    TfmKestaReportExplorerForm *FExplorer = nullptr;
    QMdiSubWindow *FExplorerWindow = nullptr;
    bool FShown = false;
};

extern const char *const ReportLogFilter;   // "Log Files (*.log);;All Files (*.*)"
