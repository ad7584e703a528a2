#pragma once
// A grid data source over an owning list of data objects (TCaregiverList, TCaregiverTypeList ...): the source
// owns the list and answers each cell through a function of the item and the column. A grid shows it with
// TDBGrid::SetSourceModel; rebuilding a grid means installing a new source over a freshly loaded list.
//
//   auto source = std::make_unique<TListDataSource<TCaregiverTypeList>>(
//       TCaregiverTypeList::GetAll(), QStringList{"Key", "Code", "Description"},
//       [](const TCaregiverType &t, int column) -> QVariant { ... });

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <memory>

template <class TList> class TListDataSource : public QAbstractTableModel
{
public:
    using TItem = std::remove_pointer_t<decltype(std::declval<TList>().Get(0))>;
    using TCell = std::function<QVariant(const TItem &, int column)>;

    // A null list is an empty one.
    TListDataSource(std::unique_ptr<TList> AList, QStringList ACaptions, TCell ACell)
        : FList(AList ? std::move(AList) : std::make_unique<TList>()), FCaptions(std::move(ACaptions)), FCell(std::move(ACell))
    {
    }

    TList &List() { return *FList; }
    const TItem &Item(int ARow) const { return *FList->Get(ARow); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : FList->Count(); }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : int(FCaptions.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
        return FCell(*FList->Get(index.row()), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < FCaptions.size())
            return FCaptions[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    std::unique_ptr<TList> FList;
    QStringList FCaptions;
    TCell FCell;
};
