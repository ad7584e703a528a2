#pragma once
// An unbound grid's data source over a chart record list that it owns: the rows are the list's records, a cell
// is read and written through the window's own functions (an edit lands in the record at once), and a window
// that allows it appends a new record at the end or takes one out (a saved one's key, column 0, is kept for the
// save to delete).
//
//   auto source = std::make_unique<TChartGridSource<TPatientAllergyList>>(std::move(list),
//       QStringList{"Patient Allergy PK", "Allergy", "Reaction"}, cell, store);

#include "ChartRecordStore.h"
#include "PendingEdits.h"

#include <QAbstractTableModel>
#include <QLineEdit>
#include <QMap>
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>
#include <memory>

template <class TList> class TChartGridSource : public QAbstractTableModel
{
public:
    using TItem = typename TList::TItem;
    using TCell = std::function<QVariant(const TItem &, int AColumn)>;
    // Stores an edited value; false for a column that takes no edits.
    using TStore = std::function<bool(TItem &, int AColumn, const QVariant &AValue)>;

    // `AEditable`: the columns that take edits (the others show their value only).
    TChartGridSource(std::unique_ptr<TList> AList, QStringList ACaptions, TCell ACell, TStore AStore, QList<int> AEditable)
        : FList(std::move(AList)), FCaptions(std::move(ACaptions)), FCell(std::move(ACell)), FStore(std::move(AStore)),
          FEditable(std::move(AEditable))
    {
    }

    TList &List() { return *FList; }
    TItem &Item(int ARow) { return *FList->Get(ARow); }
    // Puts a fresh list in place (after a save, with the keys the database gave).
    void Reset(std::unique_ptr<TList> AList)
    {
        beginResetModel();
        FList = std::move(AList);
        FRemovedKeys.clear();
        endResetModel();
    }
    // A new record at the end; its row.
    int Append(std::unique_ptr<TItem> AItem)
    {
        beginInsertRows({}, FList->Count(), FList->Count());
        FList->Add(std::move(AItem));
        endInsertRows();
        return FList->Count() - 1;
    }
    // Takes a row out; a saved one's key and the version it was read with wait in RemovedKeys for the save.
    void Remove(int ARow)
    {
        const TItem &item = *FList->Get(ARow);
        const int key = FCell(item, 0).toInt();
        int version = 0;
        if constexpr (requires { item.RowVersion(); }) version = item.RowVersion();
        beginRemoveRows({}, ARow, ARow);
        FList->Extract(ARow);
        endRemoveRows();
        if (key > 0) FRemovedKeys.push_back({key, version});
    }
    const QList<TRemovedChartRow> &RemovedKeys() const { return FRemovedKeys; }

    int rowCount(const QModelIndex &AParent = {}) const override { return AParent.isValid() || !FList ? 0 : FList->Count(); }
    int columnCount(const QModelIndex &AParent = {}) const override { return AParent.isValid() ? 0 : int(FCaptions.size()); }
    QVariant data(const QModelIndex &AIndex, int ARole) const override
    {
        if (!AIndex.isValid() || (ARole != Qt::DisplayRole && ARole != Qt::EditRole)) return {};
        return FCell(*FList->Get(AIndex.row()), AIndex.column());
    }
    bool setData(const QModelIndex &AIndex, const QVariant &AValue, int ARole = Qt::EditRole) override
    {
        if (!AIndex.isValid() || ARole != Qt::EditRole) return false;
        if (!FStore(*FList->Get(AIndex.row()), AIndex.column(), AValue)) return false;
        emit dataChanged(index(AIndex.row(), 0), index(AIndex.row(), columnCount() - 1));
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &AIndex) const override
    {
        const Qt::ItemFlags f = QAbstractTableModel::flags(AIndex);
        return FEditable.contains(AIndex.column()) ? f | Qt::ItemIsEditable : f;
    }
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override
    {
        if (AOrientation == Qt::Horizontal && ARole == Qt::DisplayRole && ASection >= 0 && ASection < FCaptions.size())
            return FCaptions[ASection];
        return QAbstractTableModel::headerData(ASection, AOrientation, ARole);
    }

private:
    std::unique_ptr<TList> FList;
    QStringList FCaptions;
    TCell FCell;
    TStore FStore;
    QList<int> FEditable;
    QList<TRemovedChartRow> FRemovedKeys;
};

// A grid's text editor that takes no more characters than the column holds. A column given a reader (a date or
// a time typed as text) marks text that does not read, so a save refuses it with its message.
class TTextWidthDelegate : public QStyledItemDelegate
{
public:
    using TReads = std::function<bool(const QString &)>;
    TTextWidthDelegate(QMap<int, int> AWidths, QObject *AParent) : QStyledItemDelegate(AParent), FWidths(std::move(AWidths)) {}
    void SetReader(int AColumn, TReads AReads, const QString &AWhat) { FReaders[AColumn] = {std::move(AReads), AWhat}; }
    QWidget *createEditor(QWidget *AParent, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(AParent, AOption, AIndex);
        if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            if (FWidths.contains(AIndex.column())) edit->setMaxLength(FWidths.value(AIndex.column()));
            if (const auto r = FReaders.find(AIndex.column()); r != FReaders.end())
                edit->setValidator(new TReadableTextValidator(r->first, r->second, edit));
        }
        return editor;
    }

private:
    QMap<int, int> FWidths;
    QMap<int, std::pair<TReads, QString>> FReaders;
};
