#pragma once
// A Qt item model over a TClientDataSet, for grids: one row per visible row, one column per visible field,
// headers from DisplayLabel, text from DisplayText. The dataset stays the truth: sorting and filtering are the
// dataset's, and an edit made in the grid is posted to the dataset row at once (writable fields only, when
// the model is editable).
//
//   TDataSetModel model(&cds);
//   view->setModel(&model);
//   connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged,
//           &model, [&](const QModelIndex &i) { model.SetCurrentRow(i.row()); });

#include "ClientDataSet.h"

#include <QAbstractTableModel>
#include <QPointer>

class TDataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TDataSetModel(TClientDataSet *dataSet, QObject *parent = nullptr);

    TClientDataSet *DataSet() const { return FDataSet; }
    void SetEditable(bool editable) { FEditable = editable; }
    bool Editable() const { return FEditable; }
    TField *FieldAt(int column) const;      // the field a column shows
    int ColumnOf(const QString &fieldName) const;
    void SetCurrentRow(int row);            // moves the dataset's current row

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void CurrentRowChanged(int row);        // the dataset moved; views follow it
    void EditFailed(const QString &message); // a grid edit was refused (the edit is cancelled)

private:
    void Reset();
    QPointer<TClientDataSet> FDataSet;
    std::vector<int> FColumns;              // field indexes of the visible fields
    bool FEditable = false;
};
