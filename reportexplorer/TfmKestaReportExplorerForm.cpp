#include "TfmKestaReportExplorerForm.h"
#include "DateText.h"

#include "Dialogs.h"
#include "FormRoutines.h"
#include "PlatformFacts.h"
#include "Preferences.h"
#include "Report.h"
#include "ReportDesigner.h"
#include "ReportTemplateStore.h"
#include "TDataServices.h"
#include "TrbPrintPreview.h"
#include "KestaviewRoutines.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragMoveEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const char *const PositionSection = "Explorer Form Position";
const char *const StateSection = "Explorer Form State";
constexpr int KeyRole = Qt::UserRole;
constexpr int KindRole = Qt::UserRole + 1;

// A report's row in the store as the designer loads and saves it. A new report gets its row at the first save.
class TExplorerTemplateStore : public IReportTemplateStore
{
public:
    TExplorerTemplateStore(TReportStore &AStore, int AKey, int AFolderKey, QString AName)
        : FStore(AStore), FKey(AKey), FFolderKey(AFolderKey), FName(std::move(AName))
    {
    }
    QString TemplateName() const override { return FName; }
    QByteArray LoadTemplate() override { return FKey > 0 ? FStore.LoadTemplate(FKey) : QByteArray(); }
    void SaveTemplate(const QString &name, const QByteArray &blob) override
    {
        const QString stored = name.trimmed().isEmpty() ? FName : name.trimmed();
        if (FKey > 0) FStore.SaveTemplate(FKey, stored, blob);
        else FKey = FStore.AddReport(FFolderKey, stored, blob);
        FName = stored;
    }
    int Key() const { return FKey; }

private:
    TReportStore &FStore;
    int FKey, FFolderKey;
    QString FName;
};

QString SizeText(qint64 bytes) { return QString("%1 KB").arg(bytes / 1000); }

} // namespace

// ---------------------------------------------------------------- the tree's drops

TFolderTreeWidget::TFolderTreeWidget(TfmKestaReportExplorerForm *AForm) : QTreeWidget(AForm), FForm(AForm)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
}

int TFolderTreeWidget::TargetKey(const QPoint &pos) const
{
    const QTreeWidgetItem *item = itemAt(pos);
    return item ? item->data(0, KeyRole).toInt() : RootFolderKey - 100;
}

void TFolderTreeWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() == this || event->source() == FForm->lvReports) event->acceptProposedAction();
    else event->ignore();
}

void TFolderTreeWidget::dragMoveEvent(QDragMoveEvent *event)
{
    const int target = TargetKey(event->position().toPoint());
    bool ok = false;
    if (event->source() == this && currentItem()) ok = FForm->CanDropFolder(currentItem()->data(0, KeyRole).toInt(), target);
    else if (event->source() == FForm->lvReports) ok = FForm->CanDropSelection(target);
    if (ok) event->acceptProposedAction();
    else event->ignore();
}

void TFolderTreeWidget::dropEvent(QDropEvent *event)
{
    const int target = TargetKey(event->position().toPoint());
    // The move is ours: the widget must not move its items itself.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    RunGuarded([&] {
        if (event->source() == this && currentItem()) FForm->DropFolder(currentItem()->data(0, KeyRole).toInt(), target);
        else if (event->source() == FForm->lvReports) FForm->DropSelection(target);
    });
}

// ---------------------------------------------------------------- the window

TfmKestaReportExplorerForm::TfmKestaReportExplorerForm(TReportStore &AStore, const TKestaSecurityControl &ASecurity,
                                                       QMenu *AOptions, QWidget *AParent)
    : QWidget(AParent), FStore(AStore), FSecurity(ASecurity)
{
    setWindowTitle("User Defined Reports");
    QFont f = font();
    f.setPointSize(11);
    setFont(f);
    RunDesigner = [this](TReport &report, IReportTemplateStore &store) {
        TReportDesigner designer(report, this);
        designer.setWindowTitle("Report Designer");
        designer.SetTemplateStore(&store);
        ShowModal(designer);
    };
    BuildActions();
    BuildWindow();
    if (AOptions) MenuBar->insertMenu(MenuBar->actions().size() > 1 ? MenuBar->actions()[MenuBar->actions().size() - 1] : nullptr, AOptions);
}

TfmKestaReportExplorerForm::~TfmKestaReportExplorerForm()
{
    try {
        SaveState();
    } catch (...) {
        // The window state is a convenience; it never stops the window from closing.
    }
}

void TfmKestaReportExplorerForm::BuildActions()
{
    const auto make = [this](const QString &text, void (TfmKestaReportExplorerForm::*handler)(), QStyle::StandardPixmap icon = QStyle::SP_CustomBase) {
        auto *a = new QAction(text, this);
        if (icon != QStyle::SP_CustomBase) a->setIcon(style()->standardIcon(icon));
        connect(a, &QAction::triggered, this, [this, handler] { KestaGuarded([this, handler] { (this->*handler)(); }); });
        return a;
    };
    actNewFolder = make("New &Folder", &TfmKestaReportExplorerForm::ehFileNewFolderClick, QStyle::SP_FileDialogNewFolder);
    actNewReport = make("New &Report", &TfmKestaReportExplorerForm::ehFileNewReportClick, QStyle::SP_FileIcon);
    actOpen = make("&Open", &TfmKestaReportExplorerForm::ehFileOpenClick, QStyle::SP_DialogOpenButton);
    actDesign = make("&Design", &TfmKestaReportExplorerForm::ehFileDesignClick);
    actPrint = make("&Print...", &TfmKestaReportExplorerForm::ehFilePrintClick);
    actPrintPreview = make("Print Pre&view", &TfmKestaReportExplorerForm::ehFilePrintPreviewClick, QStyle::SP_FileDialogContentsView);
    actRename = make("Rena&me", &TfmKestaReportExplorerForm::ehFileRenameClick);
    actDelete = make("De&lete", &TfmKestaReportExplorerForm::ehFileDeleteClick, QStyle::SP_TrashIcon);
    actClose = make("&Close", &TfmKestaReportExplorerForm::ehFileCloseClick);
    actViewList = make("&List", &TfmKestaReportExplorerForm::ehViewListClick);
    actViewDetails = make("&Details", &TfmKestaReportExplorerForm::ehViewDetailsClick);
    actViewToolbar = make("&Toolbar", &TfmKestaReportExplorerForm::ehViewToolbarClick);
    actViewStatusBar = make("&Status Bar", &TfmKestaReportExplorerForm::ehViewStatusBarClick);
    actUpOneLevel = make("&Up One Level", &TfmKestaReportExplorerForm::ehUpOneLevelClick, QStyle::SP_FileDialogToParent);
    actEmptyRecycleBin = make("&Empty Recycle Bin", &TfmKestaReportExplorerForm::ehEmptyRecycleBinClick);
    actHelpTopics = make("&Help Topics", &TfmKestaReportExplorerForm::ehHelpTopicsClick);
    actHelpAbout = make("&About...", &TfmKestaReportExplorerForm::ehHelpAboutClick);
    actViewReport = make("View Report", &TfmKestaReportExplorerForm::ehFilePrintPreviewClick);
    actEditReport = make("Edit Report", &TfmKestaReportExplorerForm::ehFileOpenClick);
    for (QAction *a : {actViewList, actViewDetails, actViewToolbar, actViewStatusBar}) a->setCheckable(true);
    actDelete->setShortcut(QKeySequence::Delete);
    actRename->setShortcut(Qt::Key_F2);
    actPrintPreview->setShortcut(Qt::CTRL | Qt::Key_W);
    for (QAction *a : {actDelete, actRename}) a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Opening a report already designs it.
    actDesign->setVisible(false);
}

void TfmKestaReportExplorerForm::BuildWindow()
{
    MenuBar = new QMenuBar(this);
    QMenu *file = MenuBar->addMenu("&File");
    QMenu *fileNew = file->addMenu("&New");
    fileNew->addAction(actNewFolder);
    fileNew->addAction(actNewReport);
    file->addAction(actOpen);
    file->addAction(actDesign);
    file->addSeparator();
    file->addAction(actPrint);
    file->addAction(actPrintPreview);
    file->addSeparator();
    file->addAction(actDelete);
    file->addAction(actRename);
    file->addSeparator();
    file->addAction(actClose);
    QMenu *view = MenuBar->addMenu("&View");
    view->addAction(actViewToolbar);
    view->addAction(actViewStatusBar);
    view->addSeparator();
    view->addAction(actViewList);
    view->addAction(actViewDetails);
    MenuBar->addMenu("&Go")->addAction(actUpOneLevel);
    QMenu *help = MenuBar->addMenu("&Help");
    help->addAction(actHelpTopics);
    help->addAction(actHelpAbout);

    ToolBar = new QToolBar(this);
    ToolBar->addAction(actUpOneLevel);
    ToolBar->addAction(actNewFolder);
    ToolBar->addAction(actNewReport);
    ToolBar->addSeparator();
    ToolBar->addAction(actOpen);
    ToolBar->addAction(actPrintPreview);
    ToolBar->addAction(actDelete);

    trvFolders = new TFolderTreeWidget(this);
    trvFolders->setObjectName("trvFolders");
    trvFolders->setHeaderHidden(true);
    trvFolders->setEditTriggers(QAbstractItemView::NoEditTriggers);
    trvFolders->setContextMenuPolicy(Qt::CustomContextMenu);
    lvReports = new QTreeWidget(this);
    lvReports->setObjectName("lvReports");
    lvReports->setHeaderLabels({"Name", "Size", "Type", "Modified"});
    lvReports->setRootIsDecorated(false);
    lvReports->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvReports->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvReports->setDragEnabled(true);
    lvReports->setDragDropMode(QAbstractItemView::DragOnly);
    lvReports->setContextMenuPolicy(Qt::CustomContextMenu);
    pnlFolderTitle = new QLabel(this);
    pnlReportTitle = new QLabel(this);
    for (QLabel *l : {pnlFolderTitle, pnlReportTitle}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Raised);
        l->setMargin(3);
    }

    rbReportDescription = new QGroupBox("Report Description", this);
    dbMemReportDescription = new QPlainTextEdit(rbReportDescription);
    dbMemReportDescription->setReadOnly(true);
    btnEdit = new QPushButton("Edit", rbReportDescription);
    auto *descLayout = new QHBoxLayout(rbReportDescription);
    descLayout->addWidget(dbMemReportDescription, 1);
    descLayout->addWidget(btnEdit, 0, Qt::AlignTop);
    rbReportDescription->setMaximumHeight(110);

    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    leftLayout->addWidget(pnlFolderTitle);
    leftLayout->addWidget(trvFolders);
    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->addWidget(pnlReportTitle);
    rightLayout->addWidget(lvReports, 1);
    rightLayout->addWidget(rbReportDescription);
    auto *split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({260, 530});

    sbrExplorer = new QStatusBar(this);
    sbrExplorer->setSizeGripEnabled(false);
    sbrCount = new QLabel(sbrExplorer);
    sbrSize = new QLabel(sbrExplorer);
    sbrExplorer->addWidget(sbrCount, 1);
    sbrExplorer->addWidget(sbrSize, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MenuBar);
    layout->addWidget(ToolBar);
    layout->addWidget(split, 1);
    layout->addWidget(sbrExplorer);

    FolderPopup = new QMenu(this);
    FolderPopup->addAction(actOpen);
    FolderPopup->addAction(actNewFolder);
    FolderPopup->addAction(actNewReport);
    FolderPopup->addSeparator();
    FolderPopup->addAction(actDelete);
    FolderPopup->addAction(actRename);
    FolderPopup->addSeparator();
    FolderPopup->addAction(actEmptyRecycleBin);
    ReportPopup = new QMenu(this);
    ReportPopup->addAction(actViewReport);
    ReportPopup->addAction(actEditReport);
    ReportPopup->addAction(actPrint);
    ReportPopup->addSeparator();
    ReportPopup->addAction(actDelete);
    ReportPopup->addAction(actRename);
    connect(trvFolders, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        FFocus = faTree;
        actEmptyRecycleBin->setVisible(FFolderKey == RecycleBinKey);
        FolderPopup->popup(trvFolders->viewport()->mapToGlobal(p));
    });
    connect(lvReports, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        FFocus = faList;
        ReportPopup->popup(lvReports->viewport()->mapToGlobal(p));
    });

    trvFolders->installEventFilter(this);
    lvReports->installEventFilter(this);
    connect(trvFolders, &QTreeWidget::currentItemChanged, this, [this] { RunGuarded([this] { trvFoldersChange(); }); });
    connect(trvFolders, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *i) { RunGuarded([=, this] { trvFoldersEdited(i); }); });
    connect(trvFolders, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *i) {
        if (i->data(0, KeyRole).toInt() == RootFolderKey) trvFolders->expandItem(i);   // the root stays open
    });
    connect(lvReports, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *i) { RunGuarded([=, this] { lvReportsEdited(i); }); });
    connect(lvReports, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (FBuilding) return;
        RunGuarded([this] {
            UpdateDescription();
            UpdateStatusBar();
            UpdateCommands();
        });
    });
    connect(lvReports, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *i) { RunGuarded([=, this] { lvReportsDoubleClick(i); }); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnEditClick(); }); });
    resize(790, 600);
}

bool TfmKestaReportExplorerForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        FFocus = watched == lvReports ? faList : faTree;
        UpdateCommands();
    }
    return QWidget::eventFilter(watched, event);
}

void TfmKestaReportExplorerForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted()) emit Closed();
}

// ---------------------------------------------------------------- state

void TfmKestaReportExplorerForm::LoadState()
{
    const auto flag = [](const char *key, bool def) {
        const QString v = ReadSetting(StateSection, key);
        return v.isEmpty() ? def : (v.compare("true", Qt::CaseInsensitive) == 0 || v == "1");
    };
    const auto integer = [](const char *section, const char *key, int def) {
        bool ok = false;
        const int v = ReadSetting(section, key).toInt(&ok);
        return ok ? v : def;
    };
    if (integer(PositionSection, "WindowState", 0) == 0) {
        const int w = integer(PositionSection, "Width", 790), h = integer(PositionSection, "Height", 600);
        resize(std::max(200, w), std::max(150, h));
        const int left = integer(PositionSection, "Left", -1), top = integer(PositionSection, "Top", -1);
        if (left >= 0 && top >= 0) move(left, top);
    }
    // The list has one order; the stored sort mode is kept for the next start as it was found.
    FSortMode = integer(StateSection, "SortMode", 1);
    ToolBar->setVisible(flag("ViewToolbar", true));
    sbrExplorer->setVisible(flag("ViewStatusBar", true));
    actViewToolbar->setChecked(ToolBar->isVisibleTo(this));
    actViewStatusBar->setChecked(sbrExplorer->isVisibleTo(this));
    if (flag("ViewList", true)) ehViewListClick();
    else ehViewDetailsClick();
    const int widths[4] = {integer(StateSection, "ListViewColumn1Width", 250), integer(StateSection, "ListViewColumn2Width", 120),
                           integer(StateSection, "ListViewColumn3Width", 100), integer(StateSection, "ListViewColumn4Width", 140)};
    for (int i = 0; i < 4; ++i) lvReports->setColumnWidth(i, widths[i]);
    FFolderKey = integer(StateSection, "Selected Folder", 0);
}

void TfmKestaReportExplorerForm::SaveState()
{
    WriteSetting(PositionSection, "WindowState", QString::number(isMaximized() ? 2 : 0));
    WriteSetting(PositionSection, "Left", QString::number(std::max(0, x())));
    WriteSetting(PositionSection, "Top", QString::number(std::max(0, y())));
    WriteSetting(PositionSection, "Width", QString::number(width()));
    WriteSetting(PositionSection, "Height", QString::number(height()));
    WriteSetting(StateSection, "SortMode", QString::number(FSortMode));
    WriteSetting(StateSection, "ViewList", actViewList->isChecked() ? "True" : "False");
    WriteSetting(StateSection, "ViewToolbar", actViewToolbar->isChecked() ? "True" : "False");
    WriteSetting(StateSection, "ViewStatusBar", actViewStatusBar->isChecked() ? "True" : "False");
    for (int i = 0; i < 4; ++i)
        WriteSetting(StateSection, QString("ListViewColumn%1Width").arg(i + 1), QString::number(lvReports->columnWidth(i)));
    WriteSetting(StateSection, "Selected Folder", QString::number(FFolderKey));
    const QTreeWidgetItem *item = ListSelection();
    WriteSetting(StateSection, "Selected Item", item && item->data(0, KindRole).toInt() == ekReport ? item->text(0) : QString());
}

// ---------------------------------------------------------------- tree and list

void TfmKestaReportExplorerForm::Initialize()
{
    LoadState();
    const QString item = ReadSetting(StateSection, "Selected Item");
    BuildTree();
    SelectFolder(FFolderKey);
    if (!item.isEmpty())
        for (const TReportRow &r : FStore.Reports(FFolderKey))
            if (r.Descript == item) SelectReport(r.RptItemPK);
}

void TfmKestaReportExplorerForm::Refresh()
{
    const int report = SelectedReport();
    FStore.Refresh();
    BuildTree();
    SelectFolder(FFolderKey);
    if (report) SelectReport(report);
}

void TfmKestaReportExplorerForm::BuildTree()
{
    FBuilding = true;
    FTree.Build(FStore.Folders(), FSecurity);
    trvFolders->clear();
    std::function<void(QTreeWidgetItem *, int)> add = [&](QTreeWidgetItem *parent, int key) {
        const TFolderTree::TNode *n = FTree.Find(key);
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(trvFolders);
        item->setText(0, n->Name);
        item->setData(0, KeyRole, key);
        item->setIcon(0, style()->standardIcon(key == RecycleBinKey ? QStyle::SP_TrashIcon : QStyle::SP_DirClosedIcon));
        if (key > 0) item->setFlags(item->flags() | Qt::ItemIsEditable);
        for (int child : n->Children) add(item, child);
    };
    add(nullptr, RootFolderKey);
    trvFolders->expandItem(trvFolders->topLevelItem(0));
    UpdateBinPicture();
    FBuilding = false;
}

void TfmKestaReportExplorerForm::UpdateBinPicture()
{
    if (QTreeWidgetItem *bin = FolderNode(RecycleBinKey))
        bin->setToolTip(0, FStore.RecycleBinHasReports() ? "The recycle bin holds reports" : "The recycle bin is empty");
}

QTreeWidgetItem *TfmKestaReportExplorerForm::FolderNode(int AKey) const
{
    QTreeWidgetItemIterator it(trvFolders);
    for (; *it; ++it)
        if ((*it)->data(0, KeyRole).toInt() == AKey) return *it;
    return nullptr;
}

QTreeWidgetItem *TfmKestaReportExplorerForm::ListEntry(TEntryKind AKind, int AKey) const
{
    for (int i = 0; i < lvReports->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvReports->topLevelItem(i);
        if (item->data(0, KindRole).toInt() == AKind && item->data(0, KeyRole).toInt() == AKey) return item;
    }
    return nullptr;
}

void TfmKestaReportExplorerForm::SelectFolder(int AKey)
{
    QTreeWidgetItem *node = FolderNode(AKey);
    if (!node) node = trvFolders->topLevelItem(0);
    FFolderKey = node->data(0, KeyRole).toInt();
    for (QTreeWidgetItemIterator it(trvFolders); *it; ++it)
        if ((*it)->data(0, KeyRole).toInt() >= 0) (*it)->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
    for (QTreeWidgetItem *n = node; n; n = n->parent()) {
        if (n->data(0, KeyRole).toInt() >= 0) n->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
        if (n != node) trvFolders->expandItem(n);
    }
    FBuilding = true;
    trvFolders->setCurrentItem(node);
    FBuilding = false;
    pnlFolderTitle->setText(node->text(0));
    pnlReportTitle->setText(" Contents of '" + FTree.Path(FFolderKey) + "'");
    FillList();
}

void TfmKestaReportExplorerForm::trvFoldersChange()
{
    if (FBuilding || !trvFolders->currentItem()) return;
    SelectFolder(trvFolders->currentItem()->data(0, KeyRole).toInt());
}

void TfmKestaReportExplorerForm::FillList()
{
    FBuilding = true;
    lvReports->clear();
    const TFolderTree::TNode *node = FTree.Find(FFolderKey);
    if (node) {
        for (int child : node->Children) {
            if (child == RecycleBinKey) continue;
            auto *item = new QTreeWidgetItem(lvReports, {FTree.Find(child)->Name, QString(), "Folder", QString()});
            item->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
            item->setData(0, KeyRole, child);
            item->setData(0, KindRole, ekFolder);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
        for (const TReportRow &r : FStore.Reports(FFolderKey)) {
            // A binned report stays hidden from a user who may not see the folder it came from.
            if (FFolderKey == RecycleBinKey && !FTree.ReportRights(r.FolderPK, r.BinFolderPK).CanSee()) continue;
            const QString modified = r.Modified > 0 ? DateTimeText(r.Modified) : QString();
            auto *item = new QTreeWidgetItem(lvReports, {r.Descript, SizeText(r.ItemSize), "Report", modified});
            item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
            item->setData(0, KeyRole, r.RptItemPK);
            item->setData(0, KindRole, ekReport);
            item->setData(1, KeyRole, r.ItemSize);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
    }
    FBuilding = false;
    UpdateDescription();
    UpdateStatusBar();
    UpdateCommands();
}

QTreeWidgetItem *TfmKestaReportExplorerForm::ListSelection() const
{
    const QList<QTreeWidgetItem *> selected = lvReports->selectedItems();
    if (!selected.isEmpty()) return lvReports->currentItem() && lvReports->currentItem()->isSelected() ? lvReports->currentItem() : selected.front();
    return nullptr;
}

int TfmKestaReportExplorerForm::SelectedReport() const
{
    const QTreeWidgetItem *item = ListSelection();
    return item && item->data(0, KindRole).toInt() == ekReport ? item->data(0, KeyRole).toInt() : 0;
}

bool TfmKestaReportExplorerForm::SelectEntry(TEntryKind AKind, int AKey)
{
    QTreeWidgetItem *item = ListEntry(AKind, AKey);
    if (!item) return false;
    lvReports->clearSelection();
    lvReports->setCurrentItem(item);
    item->setSelected(true);
    FFocus = faList;
    return true;
}

bool TfmKestaReportExplorerForm::SelectReport(int AKey) { return SelectEntry(ekReport, AKey); }

bool TfmKestaReportExplorerForm::SelectListFolder(int AKey) { return SelectEntry(ekFolder, AKey); }

TFolderRights TfmKestaReportExplorerForm::RightsOfReport(int AKey) const
{
    TReportRow r;
    if (FStore.FindReport(AKey, r)) return FTree.ReportRights(r.FolderPK, r.BinFolderPK);
    return FTree.Rights(FFolderKey);
}

void TfmKestaReportExplorerForm::UpdateDescription()
{
    const int key = SelectedReport();
    dbMemReportDescription->setPlainText(key ? FStore.ReportDescription(key) : QString());
}

void TfmKestaReportExplorerForm::UpdateStatusBar()
{
    qint64 bytes = 0;
    for (const QTreeWidgetItem *item : lvReports->selectedItems()) bytes += item->data(1, KeyRole).toLongLong();
    sbrCount->setText(QString("%1 object(s)").arg(lvReports->topLevelItemCount()));
    sbrSize->setText(SizeText(bytes));
}

void TfmKestaReportExplorerForm::UpdateCommands()
{
    const bool bin = FTree.InRecycleBin(FFolderKey), root = FFolderKey == RootFolderKey;
    const bool report = SelectedReport() != 0 && !bin;
    const QTreeWidgetItem *node = FolderNode(FFolderKey);
    actUpOneLevel->setEnabled(!root && FFolderKey != RecycleBinKey);
    actNewFolder->setEnabled(!bin);
    actNewReport->setEnabled(!bin && !root);
    // Either side may be the one the command works on.
    const bool entry = ListSelection() != nullptr, folder = !root && FFolderKey != RecycleBinKey;
    actRename->setEnabled(entry || folder);
    actDelete->setEnabled(entry || folder);
    actOpen->setEnabled(FFocus == faList ? report : (node && node->childCount() > 0 && !node->isExpanded()));
    for (QAction *a : {actPrint, actPrintPreview, actDesign, actViewReport, actEditReport}) a->setEnabled(report || (a == actPrintPreview || a == actViewReport ? SelectedReport() != 0 : false));
    actEmptyRecycleBin->setVisible(FFolderKey == RecycleBinKey);
}

// ---------------------------------------------------------------- commands

bool TfmKestaReportExplorerForm::Allowed(bool ARight)
{
    if (!ARight) ShowPermissionDenied(this);
    return ARight;
}

bool TfmKestaReportExplorerForm::LoadReport(int AKey, TReport &AReport)
{
    TReportRow row;
    if (!FStore.FindReport(AKey, row)) return false;
    const QByteArray blob = FStore.LoadTemplate(AKey);
    if (!blob.isEmpty()) AReport.LoadTemplate(blob);
    AReport.Template.Name = row.Descript;
    if (AReport.Template.DocumentName.isEmpty()) AReport.Template.DocumentName = row.Descript;
    if (MainConnection) AReport.SetConnection(MainConnection->Database());
    return true;
}

void TfmKestaReportExplorerForm::OpenInDesigner(int AKey)
{
    TReport report;
    {
        const TBusyCursor wait;
        if (!LoadReport(AKey, report)) return;
    }
    TReportRow row;
    FStore.FindReport(AKey, row);
    TExplorerTemplateStore store(FStore, AKey, row.FolderPK, row.Descript);
    RunDesigner(report, store);
    Refresh();
}

void TfmKestaReportExplorerForm::DesignNewReport(int AFolderKey)
{
    QString name = "New Report";
    for (int n = 2; FStore.ReportNameTaken(AFolderKey, name); ++n) name = QString("New Report (%1)").arg(n);
    TReport report;
    report.Template.Name = name;
    report.Template.DocumentName = name;
    if (MainConnection) report.SetConnection(MainConnection->Database());
    TExplorerTemplateStore store(FStore, 0, AFolderKey, name);
    RunDesigner(report, store);
    FStore.OpenItems();
    FillList();
    if (store.Key() > 0) SelectReport(store.Key());
}

void TfmKestaReportExplorerForm::ehFileOpenClick()
{
    if (FFocus == faTree) {
        if (QTreeWidgetItem *node = FolderNode(FFolderKey)) trvFolders->expandItem(node);
        return;
    }
    const QTreeWidgetItem *item = ListSelection();
    if (!item) return;
    if (item->data(0, KindRole).toInt() == ekFolder) {
        SelectFolder(item->data(0, KeyRole).toInt());
        return;
    }
    if (FTree.InRecycleBin(FFolderKey)) return;
    const int key = item->data(0, KeyRole).toInt();
    if (!Allowed(RightsOfReport(key).CanDesign())) return;
    OpenInDesigner(key);
}

void TfmKestaReportExplorerForm::ehFileDesignClick()
{
    const int key = SelectedReport();
    if (!key || FTree.InRecycleBin(FFolderKey)) return;
    if (!Allowed(RightsOfReport(key).CanDesign())) return;
    OpenInDesigner(key);
}

void TfmKestaReportExplorerForm::ehFilePrintClick()
{
    const int key = SelectedReport();
    if (!key) return;
    if (!Allowed(RightsOfReport(key).CanPrint())) return;
    TReport report;
    if (!LoadReport(key, report)) return;
    report.PrintToPrinter(true);
}

void TfmKestaReportExplorerForm::ehFilePrintPreviewClick()
{
    const int key = SelectedReport();
    if (!key) return;
    const TFolderRights rights = RightsOfReport(key);
    // Without the print right, this one preview has no print button; the default previewer comes back after it.
    const TViewOnlyPreviewScope viewOnly(!rights.CanPrint());
    if (!Allowed(rights.CanPreview())) return;
    TReport report;
    {
        const TBusyCursor wait;
        if (!LoadReport(key, report)) return;
    }
    report.Preview();
}

void TfmKestaReportExplorerForm::lvReportsDoubleClick(QTreeWidgetItem *AItem)
{
    if (!AItem) return;
    if (AItem->data(0, KindRole).toInt() == ekFolder) {
        SelectFolder(AItem->data(0, KeyRole).toInt());
        return;
    }
    SelectReport(AItem->data(0, KeyRole).toInt());
    ehFilePrintPreviewClick();
}

void TfmKestaReportExplorerForm::ehFileNewReportClick()
{
    if (FTree.InRecycleBin(FFolderKey) || FFolderKey == RootFolderKey) return;
    if (!Allowed(FTree.Rights(FFolderKey).CanDesign())) return;
    DesignNewReport(FFolderKey);
}

void TfmKestaReportExplorerForm::ehFileNewFolderClick()
{
    if (FTree.InRecycleBin(FFolderKey)) return;
    if (!Allowed(FSecurity.ReportAccess >= 2)) return;
    const int parent = FFolderKey;
    const int key = FStore.AddFolder(parent, FStore.UniqueFolderName(parent));
    BuildTree();
    SelectFolder(key);
    FFocus = faTree;
    if (QTreeWidgetItem *node = FolderNode(key)) trvFolders->editItem(node);
}

void TfmKestaReportExplorerForm::ehFileRenameClick()
{
    if (!Allowed(FSecurity.ReportAccess >= 2)) return;
    if (FFocus == faTree) {
        if (FFolderKey <= 0) return;
        if (QTreeWidgetItem *node = FolderNode(FFolderKey)) trvFolders->editItem(node);
        return;
    }
    QTreeWidgetItem *item = ListSelection();
    if (!item) return;
    // A report is renamed only by whom may design it where it lies.
    if (item->data(0, KindRole).toInt() == ekReport && !Allowed(RightsOfReport(item->data(0, KeyRole).toInt()).CanDesign()))
        return;
    lvReports->editItem(item, 0);
}

void TfmKestaReportExplorerForm::trvFoldersEdited(QTreeWidgetItem *AItem)
{
    if (FBuilding || FEditing) return;
    const int key = AItem->data(0, KeyRole).toInt();
    TFolderRow row;
    if (key <= 0 || !FStore.FindFolder(key, row) || AItem->text(0) == row.Descript) return;
    const QString name = AItem->text(0).trimmed();
    QString why = CheckItemName(name);
    if (why.isEmpty() && FStore.FolderNameTaken(row.ParentPK, name, key))
        why = QString("A folder named '%1' already exists.").arg(name);
    FEditing = true;
    if (!why.isEmpty() || FSecurity.ReportAccess < 2) {
        AItem->setText(0, row.Descript);   // the old name back
        FEditing = false;
        if (!why.isEmpty()) MessageDlg(why, mtError, mbOK, this);
        return;
    }
    FEditing = false;
    FStore.RenameFolder(key, name);
    BuildTree();
    SelectFolder(key);
}

void TfmKestaReportExplorerForm::lvReportsEdited(QTreeWidgetItem *AItem)
{
    if (FBuilding || FEditing) return;
    const int key = AItem->data(0, KeyRole).toInt();
    const bool folder = AItem->data(0, KindRole).toInt() == ekFolder;
    const QString name = AItem->text(0).trimmed();
    QString old;
    TFolderRow f;
    TReportRow r;
    if (folder && FStore.FindFolder(key, f)) old = f.Descript;
    else if (!folder && FStore.FindReport(key, r)) old = r.Descript;
    else return;
    if (AItem->text(0) == old) return;
    QString why = CheckItemName(name);
    if (why.isEmpty() && (folder ? FStore.FolderNameTaken(f.ParentPK, name, key) : FStore.ReportNameTaken(r.FolderPK, name, key)))
        why = QString("'%1' already exists in this folder.").arg(name);
    if (!why.isEmpty() || FSecurity.ReportAccess < 2 || (!folder && !RightsOfReport(key).CanDesign())) {
        FEditing = true;
        AItem->setText(0, old);
        FEditing = false;
        if (!why.isEmpty()) MessageDlg(why, mtError, mbOK, this);
        return;
    }
    if (folder) {
        FStore.RenameFolder(key, name);
        BuildTree();
        SelectFolder(FFolderKey);
        SelectListFolder(key);
    } else {
        FStore.RenameReport(key, name);
        FillList();
        SelectReport(key);
    }
}

void TfmKestaReportExplorerForm::ehFileDeleteClick()
{
    if (FFocus == faTree) {
        if (FFolderKey == RootFolderKey || FFolderKey == RecycleBinKey) return;
        if (!Allowed(FSecurity.ReportAccess >= 2)) return;
        TFolderRow row;
        if (!FStore.FindFolder(FFolderKey, row)) return;
        if (row.SysFolder > 0) {
            MessageDlg(row.Descript + " folder cannot be deleted", mtError, mbOK, this);
            return;
        }
        if (MessageDlg(QString("Are you sure you want to move '%1' to the Recycle Bin?").arg(row.Descript),
                       mtConfirmation, mbYesNo, this) != mrYes)
            return;
        const int next = FTree.Neighbour(FFolderKey);
        FStore.MoveFolder(FFolderKey, RecycleBinKey);
        BuildTree();
        SelectFolder(next);
        return;
    }
    const QList<QTreeWidgetItem *> selected = lvReports->selectedItems();
    if (selected.isEmpty()) return;
    // Every report needs view 2 where it lies (a binned one: where it came from); folders need ReportAccess 2.
    bool allowed = true;
    for (const QTreeWidgetItem *item : selected) {
        const int key = item->data(0, KeyRole).toInt();
        if (item->data(0, KindRole).toInt() == ekFolder) allowed = allowed && FSecurity.ReportAccess >= 2;
        else allowed = allowed && RightsOfReport(key).CanDesign();
    }
    if (!Allowed(allowed)) return;
    const bool inBin = FTree.InRecycleBin(FFolderKey);
    const QString question = selected.size() == 1
                                 ? (inBin ? QString("Are you sure you want to delete '%1'?") : QString("Are you sure you want to move '%1' to the Recycle Bin?")).arg(selected.front()->text(0))
                                 : (inBin ? QString("Are you sure you want to delete these %1 items?") : QString("Are you sure you want to move these %1 items to the Recycle Bin?")).arg(selected.size());
    if (MessageDlg(question, mtConfirmation, mbYesNo, this) != mrYes) return;
    for (const QTreeWidgetItem *item : selected) {
        const int key = item->data(0, KeyRole).toInt();
        if (item->data(0, KindRole).toInt() == ekFolder) {
            TFolderRow row;
            if (!FStore.FindFolder(key, row)) continue;
            if (row.SysFolder > 0) {
                MessageDlg(row.Descript + " folder cannot be deleted", mtError, mbOK, this);
                continue;
            }
            if (!inBin) FStore.MoveFolder(key, RecycleBinKey);
        } else if (inBin && FFolderKey == RecycleBinKey) {
            FStore.RemoveReport(key);
        } else {
            FStore.MoveReport(key, RecycleBinKey);
        }
    }
    BuildTree();
    SelectFolder(FFolderKey);
}

bool TfmKestaReportExplorerForm::CanDropFolder(int AFolderKey, int ATargetKey) const
{
    return ::CanDropFolder(FTree, FSecurity, AFolderKey, ATargetKey);
}

bool TfmKestaReportExplorerForm::DropFolder(int AFolderKey, int ATargetKey)
{
    if (!CanDropFolder(AFolderKey, ATargetKey)) return false;
    const int next = ATargetKey == RecycleBinKey ? FTree.Neighbour(AFolderKey) : AFolderKey;
    FStore.MoveFolder(AFolderKey, ATargetKey);
    BuildTree();
    SelectFolder(next);
    return true;
}

bool TfmKestaReportExplorerForm::CanDropSelection(int ATargetKey) const
{
    const QList<QTreeWidgetItem *> selected = lvReports->selectedItems();
    if (selected.isEmpty()) return false;
    for (const QTreeWidgetItem *item : selected) {
        const int key = item->data(0, KeyRole).toInt();
        if (item->data(0, KindRole).toInt() == ekFolder) {
            if (!CanDropFolder(key, ATargetKey)) return false;
        } else if (ATargetKey == FFolderKey || !::CanDropReport(FTree, RightsOfReport(key), ATargetKey)) {
            return false;
        }
    }
    return true;
}

bool TfmKestaReportExplorerForm::DropSelection(int ATargetKey)
{
    if (!CanDropSelection(ATargetKey)) return false;
    for (const QTreeWidgetItem *item : lvReports->selectedItems()) {
        const int key = item->data(0, KeyRole).toInt();
        if (item->data(0, KindRole).toInt() == ekFolder) FStore.MoveFolder(key, ATargetKey);
        else FStore.MoveReport(key, ATargetKey);
    }
    BuildTree();
    SelectFolder(FFolderKey);
    return true;
}

void TfmKestaReportExplorerForm::ehEmptyRecycleBinClick()
{
    if (!Allowed(FSecurity.ReportAccess >= 2)) return;
    if (MessageDlg("Are you sure you want to empty the Recycle Bin?", mtConfirmation, mbYesNo, this) != mrYes) return;
    FStore.EmptyRecycleBin();
    BuildTree();
    SelectFolder(FFolderKey);
}

void TfmKestaReportExplorerForm::ehUpOneLevelClick()
{
    const TFolderTree::TNode *n = FTree.Find(FFolderKey);
    if (n && FFolderKey != RootFolderKey) SelectFolder(n->ParentKey);
}

void TfmKestaReportExplorerForm::ehViewListClick()
{
    lvReports->setHeaderHidden(true);
    for (int i = 1; i < 4; ++i) lvReports->setColumnHidden(i, true);
    actViewList->setChecked(true);
    actViewDetails->setChecked(false);
}

void TfmKestaReportExplorerForm::ehViewDetailsClick()
{
    lvReports->setHeaderHidden(false);
    for (int i = 1; i < 4; ++i) lvReports->setColumnHidden(i, false);
    actViewList->setChecked(false);
    actViewDetails->setChecked(true);
}

void TfmKestaReportExplorerForm::ehViewToolbarClick()
{
    ToolBar->setVisible(!ToolBar->isVisibleTo(this));
    actViewToolbar->setChecked(ToolBar->isVisibleTo(this));
}

void TfmKestaReportExplorerForm::ehViewStatusBarClick()
{
    sbrExplorer->setVisible(!sbrExplorer->isVisibleTo(this));
    actViewStatusBar->setChecked(sbrExplorer->isVisibleTo(this));
}

void TfmKestaReportExplorerForm::ehFileCloseClick() { close(); }

void TfmKestaReportExplorerForm::ehHelpAboutClick()
{
    MessageDlg("Velmora Report Explorer\n" + GetVersionString(), mtInformation, mbOK, this);
}

void TfmKestaReportExplorerForm::ehHelpTopicsClick()
{
    // The guide to building reports stands in for the engine's help file.
    if (QAction *guide = window()->findChild<QAction *>("miBuildingReports")) guide->trigger();
    else MessageDlg("LearnReportBuilder.pdf not found", mtError, mbOK, this);
}

void TfmKestaReportExplorerForm::btnEditClick()
{
    const QTreeWidgetItem *item = ListSelection();
    if (!item) return;
    const int key = item->data(0, KindRole).toInt() == ekReport ? item->data(0, KeyRole).toInt() : -1;
    if (key > 0 && !Allowed(RightsOfReport(key).CanDesign())) return;
    TfmDescriptionEdit dialog(this, FStore, key);
    if (ShowModal(dialog) == mrOk) UpdateDescription();
}

// ---------------------------------------------------------------- description

TfmDescriptionEdit::TfmDescriptionEdit(QWidget *AOwner, TReportStore &AStore, int AReportitemPK)
    : QDialog(AOwner), FStore(AStore), FKey(AReportitemPK)
{
    setWindowTitle("Description");
    auto *box = new QGroupBox("Description", this);
    memDescription = new QPlainTextEdit(box);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(memDescription);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box, 1);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    if (FKey > 0) memDescription->setPlainText(FStore.ReportDescription(FKey));
    memDescription->setEnabled(FKey > 0);
    ConnectGuarded(btnOK, [this] {
        if (Save()) accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 260);
}

bool TfmDescriptionEdit::Save()
{
    if (FKey <= 0) return false;
    FStore.SetReportDescription(FKey, memDescription->toPlainText());
    return true;
}
