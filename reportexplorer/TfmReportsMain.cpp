#include "TfmReportsMain.h"

#include "CommonRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "Guard.h"
#include "KestaviewRoutines.h"
#include "MDIFrame.h"
#include "NamedAction.h"
#include "PlatformFacts.h"
#include "StandardReports.h"
#include "TdmKestaview.h"
#include "TfmCharts.h"
#include "TfmDataDictionary.h"
#include "TfmExplorer.h"
#include "TfmKestaReportExplorerForm.h"
#include "TfmScratchPad.h"
#include "WindowPlacement.h"

#include <algorithm>

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QUrl>

using kestaview::dmMain;

const char *const ReportLogFilter = "Log Files (*.log);;All Files (*.*)";

TfmReportsMain::TfmReportsMain(QWidget *AParent) : QMainWindow(AParent)
{
    QString caption = "Reports - 64 Bit";
    if (kestaview::TdmMain::CanShowDB() && dmMain) caption += " (DATABASE: " + dmMain->InitialCatalog() + ")";
    setWindowTitle(caption);
    // Every error a user meets in the explorer is logged as well as shown.
    SetExceptionHook([this](const std::exception &AError) { HandleAppException(AError); });
    MdiArea = new QMdiArea(this);
    setCentralWidget(MdiArea);
    tbMain = addToolBar("Main");
    btnReports = tbMain->addAction("Reports");
    btnSpreadsheets = tbMain->addAction("Spreadsheets");
    connect(btnReports, &QAction::triggered, this, Guarded([this] { btnReportsClick(); }));
    connect(btnSpreadsheets, &QAction::triggered, this, Guarded([this] { btnSpreadsheetsClick(); }));
    // The explorer brings its own menu bar and tools when the window is first shown: these are never on screen,
    // and hidden from the start they are neither polished nor laid out for the first paint.
    tbMain->hide();
    menuBar()->hide();
    BuildMenu();
    AskLogFile = [this](const QString &folder) { return QFileDialog::getOpenFileName(this, "Open", folder, ReportLogFilter); };
    OpenDocument = [](const QString &file) { return QDesktopServices::openUrl(QUrl::fromLocalFile(file)); };

    // The template store: the user's folders, seeded, and the explorer's reports.
    TSQLConnection *conn = dmMain ? dmMain->dbADO() : nullptr;
    FStore = std::make_unique<TReportStore>(
        conn, [] { return dmMain->NextFolderPK(); }, [] { return dmMain->NextItemPK(); });
    if (dmMain) {
        FStore->OpenFolders(CurrentUserName, dmMain->MySecurity.ShowAllUserFolders == 2);
        FStore->SeedFolders(CurrentUserName);
        FStore->OpenItems();
    }
    PlaceMainWindow(this, QSize(1000, 720));
}

TfmReportsMain::~TfmReportsMain()
{
    SetExceptionHook({});
    if (FExplorerWindow) FExplorerWindow->disconnect(this);
    delete FExplorerWindow;
}

void TfmReportsMain::BuildMenu()
{
    miDatabase = new QMenu("Options", this);
    const auto item = [this](QMenu *menu, const char *name, const QString &text, void (TfmReportsMain::*handler)()) {
        QAction *a = AddNamedAction(menu, name, text);
        connect(a, &QAction::triggered, this, [this, handler] { KestaGuarded([this, handler] { (this->*handler)(); }); });
        return a;
    };
    miDataDictionary = item(miDatabase, "miDataDictionary", "Data Dictionary", &TfmReportsMain::miDataDictionaryClick);
    miLogView = item(miDatabase, "miLogView", "Log View", &TfmReportsMain::miLogViewClick);
    miStandardReports = item(miDatabase, "miStandardReports", "Standard Reports", &TfmReportsMain::miStandardReportsClick);
    QMenu *spreadsheets = miDatabase->addMenu("Spreadsheets");
    Billing1 = item(spreadsheets, "Billing1", "Billing", &TfmReportsMain::Billing1Click);
    Patient1 = item(spreadsheets, "Patient1", "Patient", &TfmReportsMain::Patient1Click);
    QMenu *other = spreadsheets->addMenu("Other");
    miSurgeryLog = item(other, "miSurgeryLog", "Surgery Log", &TfmReportsMain::miSurgeryLogClick);
    miCollectionsExport = item(miDatabase, "miCollectionsExport", "Collections Export", &TfmReportsMain::miCollectionsExportClick);
    miScratchPad = item(miDatabase, "miScratchPad", "Scratch Pad", &TfmReportsMain::miScratchPadClick);
    QMenu *charts = miDatabase->addMenu("Charts");
    miReimbursementTimes = item(charts, "miReimbursementTimes", "Reimbursement Times", &TfmReportsMain::miReimbursementTimesClick);
    miReceiptsByPhysician = item(charts, "miReceiptsByPhysician", "Receipts By Physician", &TfmReportsMain::miReceiptsByPhysicianClick);
    miReceiptsByPhysicianGroup = item(charts, "miReceiptsByPhysicianGroup", "Receipts By Physician Group",
                                      &TfmReportsMain::miReceiptsByPhysicianGroupClick);
    QMenu *exports = miDatabase->addMenu("Exports");
    miAdmissions = item(exports, "miAdmissions", "Admissions", &TfmReportsMain::miAdmissionsClick);
    QMenu *learning = miDatabase->addMenu("Learning");
    miBuildingReports = item(learning, "miBuildingReports", "Building Reports", &TfmReportsMain::miBuildingReportsClick);
    ppmiProgrammingReports = item(learning, "ppmiProgrammingReports", "Programming Reports",
                                  &TfmReportsMain::ppmiProgrammingReportsClick);
    // Offered while developing only (a debugger attached, or VELMORA_STANDARD_REPORTS set).
    miStandardReports->setVisible(DebuggerPresent() || qEnvironmentVariableIsSet("VELMORA_STANDARD_REPORTS"));
}

void TfmReportsMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!FShown) {
        FShown = true;
        RunGuarded([this] { FormShow(); });
        SettleLayout();
    }
}

void TfmReportsMain::FormShow()
{
    if (FExplorer) return;
    FShown = true;
    FExplorer = new TfmKestaReportExplorerForm(*FStore, dmMain ? dmMain->MySecurity : TKestaSecurityControl{}, miDatabase);
    FExplorerWindow = MdiArea->addSubWindow(FExplorer, Qt::SubWindow | Qt::FramelessWindowHint);
    FExplorerWindow->setAttribute(Qt::WA_DeleteOnClose);
    FExplorer->Initialize();
    FExplorerWindow->showMaximized();
    // Closing the explorer ends the program.
    connect(FExplorer, &TfmKestaReportExplorerForm::Closed, this, [this] {
        FExplorer = nullptr;
        FExplorerWindow = nullptr;
        close();
    });
}

void TfmReportsMain::ShowView(QWidget *AView)
{
    const QList<QMdiSubWindow *> children = MdiArea->subWindowList();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (*it != FExplorerWindow) delete *it;
    QMdiSubWindow *window = MdiArea->addSubWindow(AView, Qt::SubWindow | Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->showMaximized();
}

void TfmReportsMain::btnReportsClick() { ShowView(new TfmExplorer(*FStore)); }

void TfmReportsMain::btnSpreadsheetsClick() { ShowView(new TfmSpreadSheetReports); }

void TfmReportsMain::HandleAppException(const std::exception &AError)
{
    kestaview::WriteReportLog("Exception occurred in Reporting Application: " + QString::fromUtf8(AError.what()));
}

void TfmReportsMain::miDataDictionaryClick()
{
    if (!CheckDBMaintain(this)) return;
    TfmDataDictionary dialog(nullptr);
    ShowModal(dialog);
}

void TfmReportsMain::miLogViewClick()
{
    const QString file = AskLogFile(dmMain ? dmMain->MyDocumentsDir() : QString());
    if (file.isEmpty()) return;
    TfmLogViewer viewer(nullptr, file);
    ShowModal(viewer);
}

void TfmReportsMain::miStandardReportsClick() { RunSelectedStandardReport(); }

void TfmReportsMain::Billing1Click()
{
    // The billing workbooks show money: they need the billing workbook right as well as the workbook one.
    const int level = dmMain ? std::min(int(dmMain->MySecurity.SpreadSheets), int(dmMain->MySecurity.BillingSpreadSheets)) : 0;
    if (!CheckAccess(level, anOpen, this)) return;
    if (KestaviewHooks().RunSelectedSpreadsheet) KestaviewHooks().RunSelectedSpreadsheet();
}

void TfmReportsMain::Patient1Click()
{
    if (!CheckAccess(dmMain ? int(dmMain->MySecurity.SpreadSheets) : 0, anOpen, this)) return;
    if (KestaviewHooks().RunSelectedPatientSpreadsheet) KestaviewHooks().RunSelectedPatientSpreadsheet();
}

void TfmReportsMain::miSurgeryLogClick()
{
    if (!CheckAccess(dmMain ? int(dmMain->MySecurity.SpreadSheets) : 0, anOpen, this)) return;
    const TKestaviewHooks &hooks = KestaviewHooks();
    if (!hooks.AskDateRange) return;
    QDate from, to;
    if (!hooks.AskDateRange(from, to)) return;
    if (hooks.ShowSurgeryLogSpreadsheet) hooks.ShowSurgeryLogSpreadsheet(from, to);
}

void TfmReportsMain::miCollectionsExportClick()
{
    if (!CheckAccess(dmMain ? int(dmMain->MySecurity.SpreadSheets) : 0, anOpen, this)) return;
    if (KestaviewHooks().ShowCollectionsExport) KestaviewHooks().ShowCollectionsExport();
}

void TfmReportsMain::miScratchPadClick()
{
    if (!CheckDBMaintain(this)) return;
    TfmScratchPad dialog(nullptr);
    ShowModal(dialog);
}

void TfmReportsMain::miReimbursementTimesClick()
{
    TfmReimbursementTimes dialog(nullptr);
    ShowModal(dialog);
}

void TfmReportsMain::miReceiptsByPhysicianClick()
{
    TfmReceiptsByPhysician dialog(nullptr);
    ShowModal(dialog);
}

void TfmReportsMain::miReceiptsByPhysicianGroupClick()
{
    TfmReceiptsByPhysicianGroup dialog(nullptr);
    ShowModal(dialog);
}

void TfmReportsMain::miAdmissionsClick()
{
    if (!CheckAccess(dmMain ? int(dmMain->MySecurity.SpreadSheets) : 0, anOpen, this)) return;
    if (KestaviewHooks().ShowAdmissionsExport) KestaviewHooks().ShowAdmissionsExport();
}

void TfmReportsMain::OpenLearningFile(const QString &AFile)
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(AFile);
    if (!QFileInfo::exists(path)) {
        MessageDlg(AFile + " not found", mtError, mbOK, this);
        return;
    }
    OpenDocument(path);
}

void TfmReportsMain::miBuildingReportsClick() { OpenLearningFile("LearnReportBuilder.pdf"); }

void TfmReportsMain::ppmiProgrammingReportsClick() { OpenLearningFile("LearnRAP.pdf"); }
