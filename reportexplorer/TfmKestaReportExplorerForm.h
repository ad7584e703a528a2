#pragma once
// The report explorer window: the folder tree on the left, the reports of the selected folder on the right, the
// report's description below, with the explorer's menus (and the main window's "Options"), tool bar and pop-up
// menus. Every command checks the folder rights of the signed-in user (ExplorerFolders.h) before it acts.
//
//   TfmKestaReportExplorerForm explorer(store, dmMain->MySecurity, optionsMenu);
//   explorer.Initialize();
//   explorer.SelectFolder(folderKey);
//   explorer.SelectReport(reportKey);
//   explorer.ehFilePrintPreviewClick();

#include "ExplorerFolders.h"
#include "TReportStore.h"

#include <QDialog>
#include <QTreeWidget>
#include <QWidget>
#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QToolBar;
class TReport;
class TfmKestaReportExplorerForm;

// The folder tree, which takes the drops of folders (from itself) and of reports (from the list).
class TFolderTreeWidget : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TFolderTreeWidget(TfmKestaReportExplorerForm *AForm);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    int TargetKey(const QPoint &pos) const;
    TfmKestaReportExplorerForm *FForm;
};

class TfmKestaReportExplorerForm : public QWidget
{
    Q_OBJECT
public:
    // AOptions: the main window's "Options" menu, carried on this window's menu bar (may be null).
    TfmKestaReportExplorerForm(TReportStore &AStore, const TKestaSecurityControl &ASecurity, QMenu *AOptions,
                               QWidget *AParent = nullptr);
    ~TfmKestaReportExplorerForm() override;

    enum TFocusArea { faTree, faList };
    enum TEntryKind { ekFolder = 0, ekReport = 1 };

    // ---- commands
    void ehFilePrintClick();
    void ehFilePrintPreviewClick();
    void ehFileOpenClick();
    void ehFileDesignClick();
    void ehFileNewFolderClick();
    void ehFileNewReportClick();
    void ehFileDeleteClick();
    void ehFileRenameClick();
    void ehViewListClick();
    void ehViewDetailsClick();
    void ehViewToolbarClick();
    void ehViewStatusBarClick();
    void ehFileCloseClick();
    void ehHelpAboutClick();
    void ehHelpTopicsClick();
    void ehUpOneLevelClick();
    void ehEmptyRecycleBinClick();
    void btnEditClick();

    void Initialize();
    void Refresh();
    void BuildTree();
    void SelectFolder(int AKey);
    // Selects the report entry of the key in the list (false when it is not listed).
    bool SelectReport(int AKey);
    bool SelectListFolder(int AKey);
    bool SelectEntry(TEntryKind AKind, int AKey);
    // Which side the next command works on (the side that last had the focus).
    void SetFocusArea(TFocusArea AArea) { FFocus = AArea; }
    TFocusArea FocusArea() const { return FFocus; }

    // Drops: a folder onto a node, the list's selected entries onto a node. False when refused (nothing moves).
    bool CanDropFolder(int AFolderKey, int ATargetKey) const;
    bool DropFolder(int AFolderKey, int ATargetKey);
    bool CanDropSelection(int ATargetKey) const;
    bool DropSelection(int ATargetKey);

    int SelectedFolder() const { return FFolderKey; }
    int SelectedReport() const;   // the selected report entry's key; 0 when none
    const TFolderTree &Tree() const { return FTree; }
    QTreeWidgetItem *FolderNode(int AKey) const;
    QTreeWidgetItem *ListEntry(TEntryKind AKind, int AKey) const;
    // The report's rights: the selected folder's, or for a binned report those of the folder it came from.
    TFolderRights RightsOfReport(int AKey) const;

    // Opening a report in the designer; the default shows TReportDesigner modally. Tests may replace it.
    std::function<void(TReport &, class IReportTemplateStore &)> RunDesigner;

    TFolderTreeWidget *trvFolders;
    QTreeWidget *lvReports;
    QLabel *pnlFolderTitle;
    QLabel *pnlReportTitle;
    QGroupBox *rbReportDescription;
    QPlainTextEdit *dbMemReportDescription;
    QPushButton *btnEdit;
    QStatusBar *sbrExplorer;
    QLabel *sbrCount;
    QLabel *sbrSize;
    QMenuBar *MenuBar;
    QToolBar *ToolBar;
    QMenu *FolderPopup;
    QMenu *ReportPopup;
    QAction *actNewFolder, *actNewReport, *actOpen, *actDesign, *actPrint, *actPrintPreview, *actRename, *actDelete,
        *actClose, *actViewList, *actViewDetails, *actViewToolbar, *actViewStatusBar, *actUpOneLevel,
        *actEmptyRecycleBin, *actHelpTopics, *actHelpAbout, *actViewReport, *actEditReport;

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildWindow();
    void BuildActions();
    void FillList();
    void UpdateCommands();
    void UpdateStatusBar();
    void UpdateBinPicture();
    void UpdateDescription();
    void trvFoldersChange();
    void trvFoldersEdited(QTreeWidgetItem *AItem);
    void lvReportsEdited(QTreeWidgetItem *AItem);
    void lvReportsDoubleClick(QTreeWidgetItem *AItem);
    bool Allowed(bool ARight);
    bool LoadReport(int AKey, TReport &AReport);
    void OpenInDesigner(int AKey);
    void DesignNewReport(int AFolderKey);
    void LoadState();
    void SaveState();
    QTreeWidgetItem *ListSelection() const;

    TReportStore &FStore;
    TKestaSecurityControl FSecurity;
    TFolderTree FTree;
    int FFolderKey = RootFolderKey;
    int FSortMode = 1;   // "SortMode" of the stored window state
    TFocusArea FFocus = faTree;
    bool FBuilding = false;
    bool FEditing = false;
};

// "Description": edits the free description of one report.
class TfmDescriptionEdit : public QDialog
{
    Q_OBJECT
public:
    TfmDescriptionEdit(QWidget *AOwner, TReportStore &AStore, int AReportitemPK);
    QPlainTextEdit *memDescription;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    bool Save();   // writes the description; false when there is no such report (nothing written)

private:
    TReportStore &FStore;
    int FKey;
};
