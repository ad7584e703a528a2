/*
 * Builds the grids and buttons of the list windows and routes key presses to the window's commands
 * before a grid can act on them. Attach ties a grid's selection to its model in both directions.
 * The event filter that AddGrid installs and the window's own keyPressEvent both end in
 * FormKeyDown.
 */
#include "TListWindow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

QTableView *TListWindow::AddGrid(const QString &AName, QWidget *AParent)
{
    auto *grid = new QTableView(AParent);
    grid->setObjectName(AName);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setSectionsMovable(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    grid->installEventFilter(this);
    return grid;
}

void TListWindow::Attach(QTableView *AGrid, TDataSetModel *AModel)
{
    AGrid->setModel(AModel);
    // Connected after setModel, since that call gives the grid a new selection model.
    connect(AGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, AModel,
            [AModel](const QModelIndex &index) { AModel->SetCurrentRow(index.row()); });
    connect(AModel, &TDataSetModel::CurrentRowChanged, AGrid, [AGrid, AModel](int row) {
        // The comparison stops the echo of a row change that began in the grid.
        if (row >= 0 && row != AGrid->currentIndex().row()) AGrid->setCurrentIndex(AModel->index(row, 0));
    });
}

QPushButton *TListWindow::AddButton(QHBoxLayout *ALayout, const QString &AName, const QString &ACaption)
{
    auto *button = new QPushButton(ACaption, this);
    button->setObjectName(AName);
    // Otherwise Enter could press this button while it has the focus.
    button->setAutoDefault(false);
    ALayout->addWidget(button);
    return button;
}

void TListWindow::keyPressEvent(QKeyEvent *event)
{
    // A key declined in eventFilter can arrive here when the grid ignores it, so FormKeyDown may
    // be asked twice.
    if (!FormKeyDown(event->key())) QDialog::keyPressEvent(event);
}

bool TListWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent *>(event)->key())) return true;
    return QDialog::eventFilter(watched, event);
}
