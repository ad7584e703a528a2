#pragma once
// A read-only grid over a row set: one row selected at a time, and the grid's current row and the dataset's
// current row follow each other. The visible fields show in the order and widths the window sets.

#include "DataSetModel.h"

#include <QTableView>
#include <utility>
#include <vector>

class TDataSetTableView : public QTableView
{
    Q_OBJECT
public:
    TDataSetTableView(TDataSetModel *AModel, QWidget *AParent = nullptr);
    TDataSetModel *Model() const { return FModel; }

    // Columns by field name, left to right, each with its width in pixels (0: as it comes); kept across reopens.
    void SetColumnLayout(std::vector<std::pair<QString, int>> AColumns);

private:
    void ShowDataSetRow();
    void ApplyColumnLayout();
    TDataSetModel *FModel;
    std::vector<std::pair<QString, int>> FColumns;
};
