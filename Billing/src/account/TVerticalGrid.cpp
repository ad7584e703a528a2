#include "TVerticalGrid.h"

#include <QHeaderView>

TVerticalGrid::TVerticalGrid(const QStringList &ACaptions, QWidget *AParent) : QTableWidget(int(ACaptions.size()), 1, AParent)
{
    setVerticalHeaderLabels(ACaptions);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    for (int row = 0; row < rowCount(); ++row) setItem(row, 0, new QTableWidgetItem);
    setMinimumHeight(verticalHeader()->defaultSectionSize() * rowCount() + 2 * frameWidth());
}

int TVerticalGrid::RowOf(const QString &ACaption) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (verticalHeaderItem(row) && verticalHeaderItem(row)->text() == ACaption) return row;
    return -1;
}

QTableWidgetItem *TVerticalGrid::Cell(int ARow) { return item(ARow, 0); }

QString TVerticalGrid::Text(int ARow) const { return item(ARow, 0) ? item(ARow, 0)->text() : QString(); }

void TVerticalGrid::SetText(int ARow, const QString &AText)
{
    if (QTableWidgetItem *c = Cell(ARow)) c->setText(AText);
}

void TVerticalGrid::SetCheckRow(int ARow)
{
    if (QTableWidgetItem *c = Cell(ARow)) {
        c->setFlags(c->flags() & ~Qt::ItemIsUserCheckable);
        c->setCheckState(Qt::Unchecked);
    }
}

bool TVerticalGrid::Checked(int ARow) const { return item(ARow, 0) && item(ARow, 0)->checkState() == Qt::Checked; }

void TVerticalGrid::SetChecked(int ARow, bool AChecked)
{
    if (QTableWidgetItem *c = Cell(ARow)) c->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
}

void TVerticalGrid::ClearValues()
{
    for (int row = 0; row < rowCount(); ++row) {
        QTableWidgetItem *c = Cell(row);
        c->setText(QString());
        if (c->data(Qt::CheckStateRole).isValid()) c->setCheckState(Qt::Unchecked);
    }
}
