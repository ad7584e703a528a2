#include "SheetView.h"

#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Rows and columns shown past the last cell, so there is room to type.
constexpr int SpareRows = 100, SpareCols = 10, MinRows = 200, MinCols = 26;

QPen EdgePen(TLineStyle AStyle)
{
    QPen pen(Qt::black);
    switch (AStyle) {
    case lsMedium: case lsMediumDashed: case lsMediumDashDot: case lsMediumDashDotDot: case lsSlantedDashDot: pen.setWidth(2); break;
    case lsThick: case lsDouble: pen.setWidth(3); break;
    default: pen.setWidth(1);
    }
    switch (AStyle) {
    case lsDashed: case lsMediumDashed: pen.setStyle(Qt::DashLine); break;
    case lsDotted: case lsHair: pen.setStyle(Qt::DotLine); break;
    case lsDashDot: case lsMediumDashDot: case lsSlantedDashDot: pen.setStyle(Qt::DashDotLine); break;
    case lsDashDotDot: case lsMediumDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    default: break;
    }
    return pen;
}

class TEdgeDelegate : public QStyledItemDelegate
{
public:
    TEdgeDelegate(TSheetBook &ABook, TSheetModel &AModel, QObject *AParent)
        : QStyledItemDelegate(AParent), FBook(ABook), FModel(AModel) {}
    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        const TCellStyle &s = FBook.CellStyle(FModel.SheetIndex(), AIndex.row(), AIndex.column());
        const QRect r = AOption.rect;
        if (s.LeftEdge != lsDefault && s.LeftEdge != lsNone) {
            APainter->setPen(EdgePen(s.LeftEdge));
            APainter->drawLine(r.topLeft(), r.bottomLeft());
        }
        if (s.TopEdge != lsDefault && s.TopEdge != lsNone) {
            APainter->setPen(EdgePen(s.TopEdge));
            APainter->drawLine(r.topLeft(), r.topRight());
        }
    }

private:
    TSheetBook &FBook;
    TSheetModel &FModel;
};

} // namespace

void TSheetModel::SetSheet(int ASheet)
{
    FSheet = ASheet;
    Reset();
}

void TSheetModel::Reset()
{
    beginResetModel();
    if (FSheet >= FBook.SheetCount()) FSheet = std::max(0, FBook.SheetCount() - 1);
    if (FBook.SheetCount() == 0) {
        FRows = FCols = 0;
    } else {
        const TSheet &sheet = FBook.Sheet(FSheet);
        FRows = std::max(MinRows, sheet.RowCount() + SpareRows);
        FCols = std::max(MinCols, sheet.ColumnCount() + SpareCols);
    }
    endResetModel();
}

int TSheetModel::rowCount(const QModelIndex &AParent) const { return AParent.isValid() ? 0 : FRows; }
int TSheetModel::columnCount(const QModelIndex &AParent) const { return AParent.isValid() ? 0 : FCols; }

QVariant TSheetModel::data(const QModelIndex &AIndex, int ARole) const
{
    if (!AIndex.isValid() || FBook.SheetCount() == 0) return {};
    const int r = AIndex.row(), c = AIndex.column();
    switch (ARole) {
    case Qt::DisplayRole: return FBook.DisplayText(FSheet, r, c);
    case Qt::EditRole: return FBook.CellText(FSheet, r, c);
    case Qt::FontRole: {
        const TCellStyle &s = FBook.CellStyle(FSheet, r, c);
        QFont f(s.FontName, s.FontSize);
        f.setBold(s.FontStyles & fsBold);
        f.setItalic(s.FontStyles & fsItalic);
        f.setUnderline(s.FontStyles & fsUnderline);
        f.setStrikeOut(s.FontStyles & fsStrikeOut);
        return f;
    }
    case Qt::TextAlignmentRole: {
        switch (FBook.DisplayAlign(FSheet, r, c)) {
        case dtaCENTER: return int(Qt::AlignHCenter | Qt::AlignBottom);
        case dtaRIGHT: return int(Qt::AlignRight | Qt::AlignBottom);
        case dtaJUSTIFY: return int(Qt::AlignJustify | Qt::AlignBottom);
        default: return int(Qt::AlignLeft | Qt::AlignBottom);
        }
    }
    default: return {};
    }
}

bool TSheetModel::setData(const QModelIndex &AIndex, const QVariant &AValue, int ARole)
{
    if (!AIndex.isValid() || ARole != Qt::EditRole) return false;
    if (AValue.toString() == FBook.CellText(FSheet, AIndex.row(), AIndex.column())) return false;
    FBook.SetCellText(FSheet, AIndex.row(), AIndex.column(), AValue.toString());
    return true;
}

Qt::ItemFlags TSheetModel::flags(const QModelIndex &AIndex) const
{
    return QAbstractTableModel::flags(AIndex) | Qt::ItemIsEditable;
}

QVariant TSheetModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (ARole != Qt::DisplayRole) return QAbstractTableModel::headerData(ASection, AOrientation, ARole);
    if (FBook.R1C1References || AOrientation == Qt::Vertical) return ASection + 1;
    return TSheetBook::ColumnName(ASection);
}

TSheetView::TSheetView(TSheetBook &ABook, QWidget *AParent) : QWidget(AParent), FBook(ABook)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FModel = new TSheetModel(FBook, this);
    FGrid = new QTableView(this);
    FGrid->setObjectName("WorkBookGrid");
    FGrid->setModel(FModel);
    FGrid->setItemDelegate(new TEdgeDelegate(FBook, *FModel, FGrid));
    FGrid->horizontalHeader()->setDefaultSectionSize(85);
    FGrid->verticalHeader()->setDefaultSectionSize(20);
    FGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FGrid->horizontalHeader()->setFont(QFont("Calibri", 11));
    FGrid->verticalHeader()->setFont(QFont("Calibri", 11));
    FGrid->setWordWrap(false);
    FTabs = new QTabBar(this);
    FTabs->setShape(QTabBar::RoundedSouth);
    FTabs->setExpanding(false);
    layout->addWidget(FGrid, 1);
    layout->addWidget(FTabs);
    connect(FTabs, &QTabBar::currentChanged, this, [this](int AIndex) {
        if (!FRefreshing && AIndex >= 0) SetActiveSheet(AIndex);
    });
    connect(FGrid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit SelectionChanged(); });
    connect(FGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { emit SelectionChanged(); });
    FBook.OnChange = [this](int) { Refresh(); };
    Refresh();
}

void TSheetView::SetActiveSheet(int ASheet)
{
    if (ASheet < 0 || ASheet >= FBook.SheetCount()) return;
    FModel->SetSheet(ASheet);
    FRefreshing = true;
    FTabs->setCurrentIndex(ASheet);
    FRefreshing = false;
    ApplyLayout();
    SetSelection({0, 0, 0, 0});
}

void TSheetView::Refresh()
{
    FRefreshing = true;
    while (FTabs->count() > FBook.SheetCount()) FTabs->removeTab(FTabs->count() - 1);
    for (int i = 0; i < FBook.SheetCount(); ++i) {
        if (i < FTabs->count()) FTabs->setTabText(i, FBook.Sheet(i).Name);
        else FTabs->addTab(FBook.Sheet(i).Name);
    }
    FRefreshing = false;
    const TSheetRange keep = Selection();
    FModel->Reset();
    FTabs->setCurrentIndex(FModel->SheetIndex());
    ApplyLayout();
    SetSelection(keep);
}

void TSheetView::ApplyLayout()
{
    FGrid->clearSpans();
    if (FBook.SheetCount() == 0) return;
    const TSheetData &d = FBook.Sheet(ActiveSheet()).Data;
    for (const TSheetRange &m : d.Merges) FGrid->setSpan(m.Top, m.Left, m.Bottom - m.Top + 1, m.Right - m.Left + 1);
    for (int r = 0; r < FModel->rowCount(); ++r)
        if (FGrid->isRowHidden(r) != d.HiddenRows.contains(r)) FGrid->setRowHidden(r, d.HiddenRows.contains(r));
    for (int c = 0; c < FModel->columnCount(); ++c)
        if (FGrid->isColumnHidden(c) != d.HiddenCols.contains(c)) FGrid->setColumnHidden(c, d.HiddenCols.contains(c));
}

TSheetRange TSheetView::Selection() const
{
    const QModelIndexList sel = FGrid->selectionModel() ? FGrid->selectionModel()->selectedIndexes() : QModelIndexList{};
    if (sel.isEmpty()) {
        const QModelIndex cur = FGrid->currentIndex();
        if (cur.isValid()) return {cur.row(), cur.column(), cur.row(), cur.column()};
        return {0, 0, 0, 0};
    }
    TSheetRange r{sel[0].row(), sel[0].column(), sel[0].row(), sel[0].column()};
    for (const QModelIndex &i : sel) {
        r.Top = std::min(r.Top, i.row());
        r.Bottom = std::max(r.Bottom, i.row());
        r.Left = std::min(r.Left, i.column());
        r.Right = std::max(r.Right, i.column());
    }
    return r;
}

void TSheetView::SetSelection(const TSheetRange &ARange)
{
    if (FModel->rowCount() == 0) return;
    const QModelIndex tl = FModel->index(std::min(ARange.Top, FModel->rowCount() - 1), std::min(ARange.Left, FModel->columnCount() - 1));
    const QModelIndex br = FModel->index(std::min(ARange.Bottom, FModel->rowCount() - 1), std::min(ARange.Right, FModel->columnCount() - 1));
    FGrid->selectionModel()->setCurrentIndex(tl, QItemSelectionModel::NoUpdate);
    FGrid->selectionModel()->select(QItemSelection(tl, br), QItemSelectionModel::ClearAndSelect);
    emit SelectionChanged();
}
