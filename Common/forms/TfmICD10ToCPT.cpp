#include "TfmICD10ToCPT.h"

#include "DbError.h"
#include "Dialogs.h"
#include "Format.h"
#include "Preferences.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const char *const SortSection = "ICD10ToCPT";
const int SortRole = Qt::UserRole;
const char *const Captions[] = {"", "Code", "Description", "Fee", "Minute Charge"};

QVariant FeeText(Currency AFee)
{
    return AFee > Currency() ? QVariant("$" + FormatFloat("#0.00", AFee.ToDouble(), LocaleFormatSettings())) : QVariant();
}

} // namespace

// ---- TGridDataSource

TGridDataSource::TGridDataSource(int ACodesetPK, QObject *AParent) : QAbstractTableModel(AParent), FCodesetPK(ACodesetPK)
{
    FCPTCodes = TICD10LinkList::GetAllForICD10(FCodesetPK);
    if (!FCPTCodes) FCPTCodes = std::make_unique<TICD10LinkList>();
}

void TGridDataSource::Refresh()
{
    beginResetModel();
    FCPTCodes.reset();
    try {
        FCPTCodes = TICD10LinkList::GetAllForICD10(FCodesetPK);
    } catch (...) {
        endResetModel();
        throw;
    }
    if (!FCPTCodes) FCPTCodes = std::make_unique<TICD10LinkList>();
    endResetModel();
}

QVariant TGridDataSource::Value(int ARecord, int AColumn) const
{
    if (!FCPTCodes || ARecord < 0 || ARecord >= FCPTCodes->Count()) return {};
    const TICD10Link &link = *FCPTCodes->GetICD10Link(ARecord);
    switch (AColumn) {
    case 0: return link.ICD10LinkPK();
    case 1: return link.DisplayCode();
    case 2: return link.ShortDesc();
    case 3: return FeeText(link.BaseFee());
    case 4: return FeeText(link.MinuteCharge());
    default: return {};
    }
}

int TGridDataSource::rowCount(const QModelIndex &AParent) const
{
    return AParent.isValid() || !FCPTCodes ? 0 : FCPTCodes->Count();
}

int TGridDataSource::columnCount(const QModelIndex &AParent) const { return AParent.isValid() ? 0 : 5; }

QVariant TGridDataSource::data(const QModelIndex &AIndex, int ARole) const
{
    if (ARole == Qt::DisplayRole) return Value(AIndex.row(), AIndex.column());
    if (ARole == SortRole) {   // fees sort by amount, not by their text
        const TICD10Link &link = *FCPTCodes->GetICD10Link(AIndex.row());
        if (AIndex.column() == 3) return link.BaseFee().ToDouble();
        if (AIndex.column() == 4) return link.MinuteCharge().ToDouble();
        return Value(AIndex.row(), AIndex.column());
    }
    return {};
}

QVariant TGridDataSource::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (ARole != Qt::DisplayRole || AOrientation != Qt::Horizontal || ASection < 0 || ASection > 4) return {};
    return Captions[ASection];
}

// ---- TfmICD10ToCPT

TfmICD10ToCPT::TfmICD10ToCPT(QWidget *AOwner, int AFormMode, bool AShowNewEditDelete, int ASecurity, int ACodesetPK)
    : TKeyPreviewDialog(AOwner), FSecurity(ASecurity), FCodesetPK(ACodesetPK)
{
    setWindowTitle("ICD10 To CPT");
    gbSearchString = new QGroupBox("Enter Search String", this);
    ebSearchString = new QLineEdit(gbSearchString);
    (new QVBoxLayout(gbSearchString))->addWidget(ebSearchString);

    gbGrid = new QGroupBox("CPT Codes", this);
    gLookUp = new QTableView(gbGrid);
    gLookUp->setSelectionBehavior(QAbstractItemView::SelectRows);
    gLookUp->setSelectionMode(QAbstractItemView::SingleSelection);
    gLookUp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gLookUp->verticalHeader()->hide();
    gLookUp->setContextMenuPolicy(Qt::CustomContextMenu);
    (new QVBoxLayout(gbGrid))->addWidget(gLookUp);
    FSorted = new QSortFilterProxyModel(this);
    FSorted->setSortRole(SortRole);
    FSorted->setSortCaseSensitivity(Qt::CaseInsensitive);
    gLookUp->setModel(FSorted);
    gLookUp->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);   // no column sorted as designed
    gLookUp->setSortingEnabled(true);

    pmGrid = new QMenu(this);
    miMigrateFee = pmGrid->addAction("Migrate Fee To ICD10");

    pnNewEditDelete = new QWidget(this);
    btnNew = new QPushButton("&New", pnNewEditDelete);
    btnEdit = new QPushButton("&Edit", pnNewEditDelete);
    btnDelete = new QPushButton("&Delete", pnNewEditDelete);
    auto *ned = new QHBoxLayout(pnNewEditDelete);
    ned->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {btnNew, btnEdit, btnDelete}) {
        ned->addWidget(b);
        b->hide();   // this window adds, edits and deletes nothing
    }
    pnNewEditDelete->setVisible(AShowNewEditDelete);
    btnOK = new QPushButton("&OK", this);
    btnClose = new QPushButton(AFormMode == 0 ? "&Cancel" : "&Close", this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(pnNewEditDelete);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbSearchString);
    layout->addWidget(gbGrid, 1);
    layout->addLayout(buttons);
    resize(720, 460);

    connect(btnOK, &QPushButton::clicked, this, [this] {
        FPrimaryKey = GetSelectedPK();
        if (FPrimaryKey >= 0) done(mrOk);
    });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(ebSearchString, &QLineEdit::textChanged, this, &TfmICD10ToCPT::SearchString);
    connect(gLookUp, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { pmGrid->popup(gLookUp->viewport()->mapToGlobal(at)); });
    connect(miMigrateFee, &QAction::triggered, this, [this] {
        try {
            MigrateFee();
        } catch (const EDatabaseError &e) {
            MessageDlg(e.Message(), mtError, mbOK, this);
        }
    });
    PreviewKeys();

    RestoreGridSort();
    LoadGrid();
}

TfmICD10ToCPT::~TfmICD10ToCPT()
{
    SaveGridSort();
    FSorted->setSourceModel(nullptr);
    delete FDataSource;
}

void TfmICD10ToCPT::LoadGrid()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    gLookUp->setUpdatesEnabled(false);
    const std::unique_ptr<TfmICD10ToCPT, void (*)(TfmICD10ToCPT *)> restore(this, [](TfmICD10ToCPT *f) {
        f->gLookUp->setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    });
    FSorted->setSourceModel(nullptr);
    delete FDataSource;
    FDataSource = nullptr;
    FDataSource = new TGridDataSource(FCodesetPK, this);
    FSorted->setSourceModel(FDataSource);
    gLookUp->hideColumn(0);
    const int widths[] = {0, 124, 368, 80, 103};
    for (int c = 1; c < 5; ++c) gLookUp->setColumnWidth(c, widths[c]);
}

int TfmICD10ToCPT::GetSelectedPK()
{
    const QModelIndex current = gLookUp->currentIndex();
    if (!current.isValid()) {
        MessageDlg("You must select a record.", mtError, mbOK, this);
        return -1;
    }
    return FSorted->index(current.row(), 0).data().toInt();
}

void TfmICD10ToCPT::MigrateFee()
{
    if (FSecurity < 2) {
        ShowPermissionDenied(this);
        return;
    }
    const int key = GetSelectedPK();
    if (key < 1) return;
    const TICD10Link *link = nullptr;
    for (const auto &l : *FDataSource->CPTCodes())
        if (l->ICD10LinkPK() == key) link = l.get();
    if (!link) return;
    TProcedureCall("dbo.Demographics_MigrateItem").Add("@FromPK", link->CPTPK()).Add("@ToPK", FCodesetPK).Execute();
    ShowMessage("Fee Migrated", this);
}

void TfmICD10ToCPT::SearchString(const QString &AText)
{
    const int column = FSorted->sortColumn();
    if (column < 0) return;
    const int rows = FSorted->rowCount();
    for (int i = 1; i <= rows; ++i) {
        const int row = i % rows;
        if (FSorted->index(row, column).data().toString().startsWith(AText, Qt::CaseInsensitive)) {
            gLookUp->setCurrentIndex(FSorted->index(row, column));
            return;
        }
    }
    gLookUp->setCurrentIndex(QModelIndex());
}

bool TfmICD10ToCPT::KeyDown(int AKey, QObject *ATarget)
{
    const bool editing = !pnNewEditDelete->isHidden();
    switch (AKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: btnOK->click(); return true;
    case Qt::Key_Escape: btnClose->click(); return true;
    case Qt::Key_Insert: if (editing) btnNew->click(); return editing;
    case Qt::Key_Delete: if (editing) btnDelete->click(); return editing;
    case Qt::Key_F2: if (editing) btnEdit->click(); return editing;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (ATarget != ebSearchString) return false;
        const int row = gLookUp->currentIndex().row() + (AKey == Qt::Key_Up ? -1 : 1);
        if (row >= 0 && row < FSorted->rowCount()) gLookUp->setCurrentIndex(FSorted->index(row, 1));
        return true;
    }
    default: return false;
    }
}

void TfmICD10ToCPT::reject() { btnClose->click(); }

// The sort kept in the preferences: LastSort the sorted column, LastSortOrder 1 ascending or 2 descending. The
// grid sorts by one column, the first of the stored list that names a valid column and order.
void TfmICD10ToCPT::RestoreGridSort()
{
    const QStringList columns = ReadSetting(SortSection, "LastSort").split(',', Qt::SkipEmptyParts);
    const QStringList orders = ReadSetting(SortSection, "LastSortOrder").split(',', Qt::SkipEmptyParts);
    if (columns.isEmpty() || columns.size() != orders.size()) return;
    for (const QString &c : columns) {
        bool ok = false;
        const int column = c.trimmed().toInt(&ok);
        if (!ok || column < 0 || column >= 5) return;
    }
    for (int i = 0; i < columns.size(); ++i) {
        const int order = orders[i].trimmed().toInt();
        if (order == 1 || order == 2) {
            gLookUp->sortByColumn(columns[i].trimmed().toInt(), order == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
            return;
        }
    }
}

void TfmICD10ToCPT::SaveGridSort()
{
    const int column = FSorted->sortColumn();
    WriteSetting(SortSection, "LastSort", column < 0 ? QString() : QString::number(column));
    WriteSetting(SortSection, "LastSortOrder",
                 column < 0 ? QString() : FSorted->sortOrder() == Qt::AscendingOrder ? "1" : "2");
}
