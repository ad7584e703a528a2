#pragma once
// The rows a TDBGrid shows, laid over its source model (a TDataSetModel or any table model): the source's rows
// in display order (sorted here unless the dataset sorts them), with a caption row before each group when the
// grid groups by a column, without the rows of collapsed groups. It also turns flag columns into check boxes,
// lends each row its colours and sums columns. TDBGrid owns one; windows talk to the grid.
//
// Records are the source model's rows; rows are what the view shows.

#include "Values.h"

#include <QAbstractProxyModel>
#include <QColor>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

class TDataSetModel;

enum TGridSortOrder { soNone = 0, soAscending = 1, soDescending = 2 };
struct TGridSortColumn
{
    int Column;
    TGridSortOrder Order;
    bool operator==(const TGridSortColumn &) const = default;
};

enum TSummaryKind { skSum, skCount };

// How a row looks; an invalid colour keeps the grid's own.
struct TRowStyle
{
    QColor Background;
    QColor Text;
    bool Bold = false;
    bool StrikeOut = false;
};

// A summed column's result: Currency sums stay exact.
struct TSummaryValue
{
    TFieldType Type = ftUnknown;   // ftCurrency, ftInteger, ftFloat; ftInteger for counts
    QVariant Value;                // storage of Type (Currency: ten-thousandths); invalid when nothing was summed
};

class TGridModel : public QAbstractProxyModel
{
    Q_OBJECT
public:
    enum { GroupRowRole = Qt::UserRole + 100, GroupExpandedRole };

    explicit TGridModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *source) override;
    TDataSetModel *DataSetModel() const;

    // ---- order and groups
    // Sorts here (unbound sources); a dataset sorts its own rows and the model keeps its order.
    void SetSort(const std::vector<TGridSortColumn> &sort, bool sortHere);
    void SetGroupColumn(int column);
    int GroupColumn() const { return FGroupColumn; }
    int GroupCount() const { return int(FGroups.size()); }
    int GroupOfRecord(int record) const;
    QString GroupText(int group) const;      // "Caption: value (n)"
    bool GroupExpanded(int group) const;
    void SetGroupExpanded(int group, bool expanded);
    int GroupOfRow(int row) const;           // the group a caption row stands for; -1 for a record's row

    // ---- mapping
    int RecordOfRow(int row) const;          // -1 for caption rows and rows out of range
    int RowOfRecord(int record) const;       // -1 when the record's group is collapsed
    int RecordCount() const;
    const std::vector<int> &DisplayOrder() const { return FOrder; }   // every record, collapsed ones too

    // ---- presentation
    void SetCheckColumn(int column, const QString &checked, const QString &unchecked);
    bool IsCheckColumn(int column) const { return FChecks.contains(column); }
    std::function<TRowStyle(int record)> RowStyle;
    void SetSummaries(const std::map<int, TSummaryKind> &summaries);
    TSummaryValue Summary(int column, TSummaryKind kind, int group = -1) const;   // -1: every record
    QString SummaryText(const TSummaryValue &value, int column, const QString &format = QString()) const;

    // ---- QAbstractProxyModel
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &idx) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Rows are being taken away or added while the same columns get other rows (a read-only bound grid whose
    // dataset read its rows again): the view's current row moves meanwhile, the dataset's does not.
    bool ChangingRows() const { return FChangingRows; }
    // Set while such a grid is told that every value may have changed.
    bool ReplacingValues() const { return FReplacingValues; }

    // While the grid paints nothing changes, and the cells of a row ask for its style one after another: it is
    // worked out once a row. Each paint starts afresh.
    void SetPainting(bool painting);

signals:
    void Rebuilt();

private:
    struct TEntry
    {
        int Record;   // -1: a group's caption row
        int Group;
    };
    struct TGroup
    {
        QString Text;     // the group column's text
        int Count = 0;
        bool Expanded = true;
    };
    struct TCheck
    {
        QStringList Checked, Unchecked;
    };

    void Rebuild();
    void SourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QVector<int> &roles);
    int CompareRecords(int a, int b) const;
    QVariant SortValue(int record, int column) const;
    TFieldType ValueOf(int record, int column, QVariant &storage) const;
    Qt::CheckState CheckStateOf(int record, int column) const;
    const TRowStyle &StyleOf(int record) const;

    std::vector<TGridSortColumn> FSort;
    bool FSortHere = false;
    int FGroupColumn = -1;
    std::map<QString, bool> FCollapsed;        // group texts the user collapsed
    std::map<int, TCheck> FChecks;
    std::map<int, TSummaryKind> FSummaries;
    std::vector<int> FOrder;                   // records in display order
    std::vector<TEntry> FEntries;              // the rows shown
    std::vector<TGroup> FGroups;
    std::vector<int> FGroupOfRecord;
    std::vector<int> FRowOfRecord;
    std::vector<int> FCaptionRow;              // per group
    std::vector<QMetaObject::Connection> FConnections;
    const QAbstractItemModel *FBuiltFrom = nullptr;   // the source of the last rebuild, and its captions
    QVariantList FBuiltCaptions;
    bool FChangingRows = false;
    bool FReplacingValues = false;
    bool FPainting = false;
    mutable int FStyledRecord = -1;            // while painting: the record FStyle is of
    mutable TRowStyle FStyle;
};
