#pragma once
// The common ground of the receiver list windows: read-only grids over row sets, buttons, and key commands that
// the window sees before its grids do.

#include "DataSetModel.h"

#include <QDialog>

class QHBoxLayout;
class QPushButton;
class QTableView;

class TListWindow : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

    // The window's keys; true when the key was one of them.
    virtual bool FormKeyDown(int AKey) = 0;

protected:
    // A read-only, whole-row grid whose keys go to FormKeyDown first.
    QTableView *AddGrid(const QString &AName, QWidget *AParent);
    // Shows the model in the grid and keeps the dataset's current row and the grid's in step.
    static void Attach(QTableView *AGrid, TDataSetModel *AModel);
    QPushButton *AddButton(QHBoxLayout *ALayout, const QString &AName, const QString &ACaption);

    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
