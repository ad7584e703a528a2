#include "DataSetModel.h"

#include "DbError.h"

TDataSetModel::TDataSetModel(TClientDataSet *dataSet, QObject *parent) : QAbstractTableModel(parent), FDataSet(dataSet)
{
    connect(dataSet, &TClientDataSet::DataReset, this, &TDataSetModel::Reset);
    connect(dataSet, &TClientDataSet::RowRemoved, this, &TDataSetModel::Reset);
    connect(dataSet, &TClientDataSet::RowInserted, this, &TDataSetModel::Reset);
    connect(dataSet, &TClientDataSet::RowChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount() && !FColumns.empty())
            emit dataChanged(index(row, 0), index(row, int(FColumns.size()) - 1));
    });
    connect(dataSet, &TClientDataSet::CurrentChanged, this, &TDataSetModel::CurrentRowChanged);
    Reset();
}

void TDataSetModel::Reset()
{
    beginResetModel();
    FColumns.clear();
    if (FDataSet)
        for (int i = 0; i < FDataSet->FieldCount(); ++i)
            if (FDataSet->Fields(i).Visible) FColumns.push_back(i);
    endResetModel();
}

TField *TDataSetModel::FieldAt(int column) const
{
    if (!FDataSet || column < 0 || column >= int(FColumns.size())) return nullptr;
    return &FDataSet->Fields(FColumns[column]);
}

int TDataSetModel::ColumnOf(const QString &fieldName) const
{
    for (int c = 0; c < int(FColumns.size()); ++c)
        if (FieldAt(c)->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

void TDataSetModel::SetCurrentRow(int row)
{
    if (FDataSet && FDataSet->Active() && row >= 0 && row != FDataSet->CurrentRow()) FDataSet->SetRecNo(row + 1);
}

int TDataSetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !FDataSet || !FDataSet->Active()) return 0;
    return FDataSet->RecordCount();
}

int TDataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FColumns.size());
}

QVariant TDataSetModel::data(const QModelIndex &index, int role) const
{
    TField *f = FieldAt(index.column());
    if (!f || !index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
        return FDataSet->RowDisplayText(index.row(), f->Index());
    case Qt::EditRole: {
        const QVariant v = FDataSet->RowValue(index.row(), f->Index());
        if (!v.isValid()) return {};
        switch (f->DataType()) {
        case ftDateTime: return ToQDateTime(v.toDouble());
        case ftCurrency: return Currency::FromRaw(v.toLongLong()).ToDouble();
        default: return v;
        }
    }
    case Qt::TextAlignmentRole:
        switch (f->DataType()) {
        case ftInteger: case ftCurrency: case ftFloat: return int(Qt::AlignRight | Qt::AlignVCenter);
        default: return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    case Qt::CheckStateRole:
        if (f->DataType() == ftBoolean) {
            const QVariant v = FDataSet->RowValue(index.row(), f->Index());
            return v.isValid() && v.toBool() ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    default:
        return {};
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    TField *f = FieldAt(section);
    return f ? f->DisplayName() : QVariant();
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    TField *f = FieldAt(index.column());
    if (FEditable && f && !f->ReadOnly && !f->Calculated() && f->DataType() != ftBlob) {
        fl |= Qt::ItemIsEditable;
        if (f->DataType() == ftBoolean) fl |= Qt::ItemIsUserCheckable;
    }
    return fl;
}

bool TDataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TField *f = FieldAt(index.column());
    if (!f || !(flags(index) & Qt::ItemIsEditable)) return false;
    if (role != Qt::EditRole && !(role == Qt::CheckStateRole && f->DataType() == ftBoolean)) return false;
    try {
        SetCurrentRow(index.row());
        FDataSet->Edit();
        if (role == Qt::CheckStateRole) f->SetAsBoolean(value.toInt() == Qt::Checked);
        else if (f->DataType() == ftDateTime && value.typeId() == QMetaType::QDateTime)
            f->SetAsDateTime(FromQDateTime(value.toDateTime()));
        else f->SetValue(value);
        FDataSet->Post();
    } catch (const EDatabaseError &e) {
        FDataSet->Cancel();
        emit EditFailed(e.Message());
        return false;
    }
    return true;
}
