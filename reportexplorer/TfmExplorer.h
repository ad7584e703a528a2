#pragma once
// The older folder browser of the explorer's "Reports" view: the explorer folders as a tree under "All Folders"
// and, for the folder chosen, its folders and live reports. It only shows: its menus carry no commands.
//
//   auto *browser = new TfmExplorer(store);
//   mdiArea->addSubWindow(browser)->show();

#include <QWidget>

class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TReportStore;

class TfmExplorer : public QWidget
{
    Q_OBJECT
public:
    explicit TfmExplorer(TReportStore &AStore, QWidget *AParent = nullptr);

    enum TKind { ekFolder, ekReport };
    static constexpr int KindRole = Qt::UserRole, FolderRole = Qt::UserRole + 1, ReportRole = Qt::UserRole + 2;

    QTreeWidget *tvFolders;
    QTreeWidget *lvItems;   // "Name", "Type"
    QLabel *pnTreeTitle, *pnListTitle;
    QMenu *mnuFile, *ppmFolders;

    // Lists the contents of the folder with this key (0: the root).
    void ShowFolder(int AFolderPK);

private:
    void BuildTree();
    TReportStore &FStore;
    bool FLoading = false;
};

// The empty window of the "Spreadsheets" view.
class TfmSpreadSheetReports : public QWidget
{
    Q_OBJECT
public:
    explicit TfmSpreadSheetReports(QWidget *AParent = nullptr);
};
