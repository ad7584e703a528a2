#include "TfmExplorer.h"

#include "TReportStore.h"

#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {
const char *const ReportFolderType = "RPTAPP";
}

TfmExplorer::TfmExplorer(TReportStore &AStore, QWidget *AParent) : QWidget(AParent), FStore(AStore)
{
    setWindowTitle("Reports");
    auto *menus = new QMenuBar(this);
    mnuFile = menus->addMenu("&File");
    for (const char *caption : {"New Folder", "New Report", "Open Report", "Print Report", "View Report"})
        mnuFile->addAction(caption);
    ppmFolders = new QMenu(this);
    ppmFolders->addAction("New");
    ppmFolders->addAction("Rename");

    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    pnTreeTitle = new QLabel(left);
    tvFolders = new QTreeWidget(left);
    tvFolders->setHeaderHidden(true);
    tvFolders->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tvFolders, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { ppmFolders->popup(tvFolders->viewport()->mapToGlobal(at)); });
    leftLayout->addWidget(pnTreeTitle);
    leftLayout->addWidget(tvFolders, 1);
    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    pnListTitle = new QLabel(right);
    lvItems = new QTreeWidget(right);
    lvItems->setRootIsDecorated(false);
    lvItems->setHeaderLabels({"Name", "Type"});
    rightLayout->addWidget(pnListTitle);
    rightLayout->addWidget(lvItems, 1);
    auto *split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(split);

    connect(tvFolders, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *AItem) {
        if (!FLoading && AItem) ShowFolder(AItem->data(0, FolderRole).toInt());
    });
    BuildTree();
}

void TfmExplorer::BuildTree()
{
    FLoading = true;
    tvFolders->clear();
    auto *root = new QTreeWidgetItem(tvFolders, {"All Folders"});
    root->setData(0, FolderRole, 0);
    std::vector<TFolderRow> folders = FStore.Folders();
    folders.erase(std::remove_if(folders.begin(), folders.end(), [](const TFolderRow &f) { return f.FolderType != ReportFolderType; }),
                  folders.end());
    std::stable_sort(folders.begin(), folders.end(), [](const TFolderRow &a, const TFolderRow &b) { return a.Descript < b.Descript; });
    // Each folder under its parent's node once that node exists; a folder whose parent is not a report folder
    // goes under the root.
    QHash<int, QTreeWidgetItem *> nodes{{0, root}};
    QHash<int, const TFolderRow *> byKey;
    for (const TFolderRow &f : folders) byKey.insert(f.FolderPK, &f);
    std::function<QTreeWidgetItem *(const TFolderRow &)> place = [&](const TFolderRow &f) -> QTreeWidgetItem * {
        if (nodes.contains(f.FolderPK)) return nodes.value(f.FolderPK);   // placed, or being placed: a loop
        nodes.insert(f.FolderPK, nullptr);   // a loop of parents ends at the root
        const TFolderRow *parent = byKey.value(f.ParentPK);
        QTreeWidgetItem *under = parent && parent != &f ? place(*parent) : root;
        if (!under) under = root;
        auto *node = new QTreeWidgetItem(under, {f.Descript});
        node->setData(0, FolderRole, f.FolderPK);
        nodes.insert(f.FolderPK, node);
        return node;
    };
    for (const TFolderRow &f : folders) place(f);
    root->setExpanded(true);
    FLoading = false;
    tvFolders->setCurrentItem(root);
    ShowFolder(0);
}

void TfmExplorer::ShowFolder(int AFolderPK)
{
    QString name = "All Folders";
    std::vector<TFolderRow> children;
    for (const TFolderRow &f : FStore.Folders()) {
        if (f.FolderPK == AFolderPK) name = f.Descript;
        if (f.FolderType == ReportFolderType && f.ParentPK == AFolderPK && f.FolderPK != AFolderPK) children.push_back(f);
    }
    std::stable_sort(children.begin(), children.end(), [](const TFolderRow &a, const TFolderRow &b) { return a.Descript < b.Descript; });
    pnTreeTitle->setText(name);
    pnListTitle->setText("Contents of " + name);
    lvItems->clear();
    for (const TFolderRow &f : children) {
        auto *entry = new QTreeWidgetItem(lvItems, {f.Descript, "Folder"});
        entry->setData(0, KindRole, ekFolder);
        entry->setData(0, FolderRole, f.FolderPK);
    }
    for (const TReportRow &r : FStore.Reports(AFolderPK)) {
        if (r.Deleted != 0) continue;
        auto *entry = new QTreeWidgetItem(lvItems, {r.Descript, "Report"});
        entry->setData(0, KindRole, ekReport);
        entry->setData(0, FolderRole, r.FolderPK);
        entry->setData(0, ReportRole, r.RptItemPK);
    }
}

TfmSpreadSheetReports::TfmSpreadSheetReports(QWidget *AParent) : QWidget(AParent) { setWindowTitle("fmSpreadSheetReports"); }
