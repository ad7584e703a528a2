#include "TDataSetTableView.h"

#include <QHeaderView>

TDataSetTableView::TDataSetTableView(TDataSetModel *AModel, QWidget *AParent) : QTableView(AParent), FModel(AModel)
{
    setModel(AModel);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { FModel->SetCurrentRow(current.row()); });
    connect(AModel, &TDataSetModel::CurrentRowChanged, this, &TDataSetTableView::ShowDataSetRow);
    connect(AModel, &QAbstractItemModel::modelReset, this, [this] {
        ApplyColumnLayout();
        ShowDataSetRow();
    });
}

void TDataSetTableView::SetColumnLayout(std::vector<std::pair<QString, int>> AColumns)
{
    FColumns = std::move(AColumns);
    ApplyColumnLayout();
}

void TDataSetTableView::ApplyColumnLayout()
{
    QHeaderView *h = horizontalHeader();
    int position = 0;
    for (const auto &[field, width] : FColumns) {
        const int column = FModel->ColumnOf(field);
        if (column < 0) continue;
        h->moveSection(h->visualIndex(column), position++);
        if (width > 0) h->resizeSection(column, width);
    }
}

void TDataSetTableView::ShowDataSetRow()
{
    const TClientDataSet *ds = FModel->DataSet();
    const int row = ds && ds->Active() ? ds->CurrentRow() : -1;
    if (row < 0 || row >= FModel->rowCount()) return;
    if (currentIndex().row() != row) setCurrentIndex(FModel->index(row, std::max(currentIndex().column(), 0)));
}
