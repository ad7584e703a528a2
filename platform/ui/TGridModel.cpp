#include "TGridModel.h"

#include "DataSetModel.h"
#include "Format.h"

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QPalette>
#include <algorithm>

namespace {

bool IsIntegralType(int id)
{
    switch (id) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Values of an unbound model: text without regard to case, numbers and dates by value, empty first.
int CompareVariants(const QVariant &a, const QVariant &b)
{
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    auto three = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    const int ta = a.typeId(), tb = b.typeId();
    if (a.metaType() == QMetaType::fromType<Currency>() && b.metaType() == a.metaType())
        return three(a.value<Currency>().Raw(), b.value<Currency>().Raw());
    if (IsIntegralType(ta) && IsIntegralType(tb)) return three(a.toLongLong(), b.toLongLong());
    const bool numA = IsIntegralType(ta) || ta == QMetaType::Double || ta == QMetaType::Float;
    const bool numB = IsIntegralType(tb) || tb == QMetaType::Double || tb == QMetaType::Float;
    if (numA && numB) return three(a.toDouble(), b.toDouble());
    if (ta == QMetaType::QDate && tb == ta) return three(a.toDate(), b.toDate());
    if (ta == QMetaType::QDateTime && tb == ta) return three(a.toDateTime(), b.toDateTime());
    if (ta == QMetaType::QTime && tb == ta) return three(a.toTime(), b.toTime());
    const int c = QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool InList(const QStringList &list, const QString &text)
{
    for (const QString &v : list)
        if (v.compare(text, Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

TGridModel::TGridModel(QObject *parent) : QAbstractProxyModel(parent) {}

void TGridModel::setSourceModel(QAbstractItemModel *source)
{
    for (const auto &c : FConnections) disconnect(c);
    FConnections.clear();
    beginResetModel();
    FBuiltFrom = nullptr;
    QAbstractProxyModel::setSourceModel(source);
    FChecks.clear();
    FCollapsed.clear();
    if (source) {
        auto rebuild = [this] { Rebuild(); };
        FConnections = {
            connect(source, &QAbstractItemModel::modelReset, this, rebuild),
            connect(source, &QAbstractItemModel::layoutChanged, this, rebuild),
            connect(source, &QAbstractItemModel::rowsInserted, this, rebuild),
            connect(source, &QAbstractItemModel::rowsRemoved, this, rebuild),
            connect(source, &QAbstractItemModel::rowsMoved, this, rebuild),
            connect(source, &QAbstractItemModel::columnsInserted, this, rebuild),
            connect(source, &QAbstractItemModel::columnsRemoved, this, rebuild),
            connect(source, &QAbstractItemModel::dataChanged, this, &TGridModel::SourceDataChanged),
            connect(source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged),
        };
    }
    endResetModel();
    Rebuild();
}

TDataSetModel *TGridModel::DataSetModel() const { return qobject_cast<TDataSetModel *>(sourceModel()); }

void TGridModel::SetSort(const std::vector<TGridSortColumn> &sort, bool sortHere)
{
    if (FSort == sort && FSortHere == sortHere) return;
    FSort = sort;
    FSortHere = sortHere;
    if (FSortHere) Rebuild();
}

void TGridModel::SetGroupColumn(int column)
{
    if (FGroupColumn == column) return;
    FGroupColumn = column;
    FCollapsed.clear();
    Rebuild();
}

void TGridModel::SetCheckColumn(int column, const QString &checked, const QString &unchecked)
{
    FChecks[column] = {checked.split(';'), unchecked.split(';')};
    if (rowCount() > 0) emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void TGridModel::SetSummaries(const std::map<int, TSummaryKind> &summaries)
{
    FSummaries = summaries;
    if (FGroupColumn >= 0 && rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// ---- the rows

QVariant TGridModel::SortValue(int record, int column) const
{
    QVariant storage;
    if (DataSetModel()) ValueOf(record, column, storage);
    else storage = sourceModel()->index(record, column).data(Qt::EditRole);
    return storage;
}

int TGridModel::CompareRecords(int a, int b) const
{
    auto compare = [&](int column) { return CompareVariants(SortValue(a, column), SortValue(b, column)); };
    if (FGroupColumn >= 0)
        if (const int c = compare(FGroupColumn)) return c;
    for (const TGridSortColumn &s : FSort) {
        if (s.Order == soNone) continue;
        if (const int c = compare(s.Column)) return s.Order == soDescending ? -c : c;
    }
    return 0;
}

void TGridModel::Rebuild()
{
    QAbstractItemModel *src = sourceModel();
    const int records = src ? src->rowCount() : 0;
    const int columns = src ? src->columnCount() : 0;
    if (FGroupColumn >= columns) FGroupColumn = -1;
    QVariantList captions;
    for (int c = 0; c < columns; ++c) captions << src->headerData(c, Qt::Horizontal, Qt::DisplayRole);
    // A read-only bound grid without groups that gets other rows under the same columns is told how many rows
    // it has now and that their values changed: no reset, so the view keeps its layout and header.
    const TDataSetModel *bound = DataSetModel();
    if (bound && !bound->Editable() && src == FBuiltFrom && FGroupColumn < 0 && FGroups.empty() && !FSortHere
        && captions == FBuiltCaptions) {
        const int old = int(FEntries.size());
        const auto assign = [this, records] {
            FOrder.resize(records);
            FEntries.resize(records);
            FGroupOfRecord.assign(records, -1);
            FRowOfRecord.resize(records);
            for (int r = 0; r < records; ++r) {
                FOrder[r] = FRowOfRecord[r] = r;
                FEntries[r] = {r, -1};
            }
        };
        FChangingRows = true;
        if (records < old) {
            beginRemoveRows(QModelIndex(), records, old - 1);
            assign();
            endRemoveRows();
        } else if (records > old) {
            beginInsertRows(QModelIndex(), old, records - 1);
            assign();
            endInsertRows();
        } else {
            assign();
        }
        FChangingRows = false;
        FReplacingValues = true;
        if (records > 0 && columns > 0) emit dataChanged(index(0, 0), index(records - 1, columns - 1));
        FReplacingValues = false;
        emit Rebuilt();
        return;
    }
    beginResetModel();
    FBuiltFrom = src;
    FBuiltCaptions = captions;
    FOrder.resize(records);
    for (int r = 0; r < records; ++r) FOrder[r] = r;
    if (FSortHere && (FGroupColumn >= 0 || !FSort.empty()))
        std::stable_sort(FOrder.begin(), FOrder.end(), [this](int a, int b) { return CompareRecords(a, b) < 0; });

    FEntries.clear();
    FGroups.clear();
    FCaptionRow.clear();
    FGroupOfRecord.assign(records, -1);
    FRowOfRecord.assign(records, -1);
    for (int record : FOrder) {
        if (FGroupColumn >= 0) {
            const QString text = src->index(record, FGroupColumn).data(Qt::DisplayRole).toString();
            if (FGroups.empty() || FGroups.back().Text != text) {
                TGroup g;
                g.Text = text;
                g.Expanded = !FCollapsed.contains(text);
                FGroups.push_back(g);
                FCaptionRow.push_back(int(FEntries.size()));
                FEntries.push_back({-1, int(FGroups.size()) - 1});
            }
            TGroup &g = FGroups.back();
            ++g.Count;
            FGroupOfRecord[record] = int(FGroups.size()) - 1;
            if (!g.Expanded) continue;
        }
        FRowOfRecord[record] = int(FEntries.size());
        FEntries.push_back({record, FGroups.empty() ? -1 : int(FGroups.size()) - 1});
    }
    endResetModel();
    emit Rebuilt();
}

void TGridModel::SourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QVector<int> &roles)
{
    auto touches = [&](int column) { return column >= topLeft.column() && column <= bottomRight.column(); };
    bool reorder = FGroupColumn >= 0 && touches(FGroupColumn);
    if (FSortHere)
        for (const TGridSortColumn &s : FSort) reorder = reorder || touches(s.Column);
    if (reorder) {
        Rebuild();
        return;
    }
    for (int record = topLeft.row(); record <= bottomRight.row(); ++record) {
        const int row = RowOfRecord(record);
        if (row >= 0) emit dataChanged(index(row, topLeft.column()), index(row, bottomRight.column()), roles);
    }
    if (FGroupColumn >= 0 && !FSummaries.empty())
        for (int row : FCaptionRow) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int TGridModel::GroupOfRecord(int record) const
{
    return record >= 0 && record < int(FGroupOfRecord.size()) ? FGroupOfRecord[record] : -1;
}

QString TGridModel::GroupText(int group) const
{
    if (group < 0 || group >= GroupCount() || !sourceModel()) return {};
    const QString caption = sourceModel()->headerData(FGroupColumn, Qt::Horizontal).toString();
    return QString("%1: %2 (%3)").arg(caption, FGroups[group].Text).arg(FGroups[group].Count);
}

bool TGridModel::GroupExpanded(int group) const { return group >= 0 && group < GroupCount() && FGroups[group].Expanded; }

void TGridModel::SetGroupExpanded(int group, bool expanded)
{
    if (group < 0 || group >= GroupCount() || FGroups[group].Expanded == expanded) return;
    if (expanded) FCollapsed.erase(FGroups[group].Text);
    else FCollapsed[FGroups[group].Text] = true;
    Rebuild();
}

int TGridModel::GroupOfRow(int row) const
{
    return row >= 0 && row < int(FEntries.size()) && FEntries[row].Record < 0 ? FEntries[row].Group : -1;
}

int TGridModel::RecordOfRow(int row) const
{
    return row >= 0 && row < int(FEntries.size()) ? FEntries[row].Record : -1;
}

int TGridModel::RowOfRecord(int record) const
{
    return record >= 0 && record < int(FRowOfRecord.size()) ? FRowOfRecord[record] : -1;
}

int TGridModel::RecordCount() const { return int(FOrder.size()); }

// ---- values

TFieldType TGridModel::ValueOf(int record, int column, QVariant &storage) const
{
    if (TDataSetModel *m = DataSetModel()) {
        const TField *f = m->FieldAt(column);
        if (!f || !m->DataSet()) return ftUnknown;
        storage = m->DataSet()->RowValue(record, f->Index());
        return f->DataType();
    }
    const QVariant v = sourceModel()->index(record, column).data(Qt::EditRole);
    if (!v.isValid() || v.isNull()) return ftUnknown;
    if (v.metaType() == QMetaType::fromType<Currency>()) {
        storage = qlonglong(v.value<Currency>().Raw());
        return ftCurrency;
    }
    if (IsIntegralType(v.typeId())) {
        storage = v.toLongLong();
        return ftInteger;
    }
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        storage = v.toDouble();
        return ftFloat;
    }
    storage = v;
    return ftString;
}

TSummaryValue TGridModel::Summary(int column, TSummaryKind kind, int group) const
{
    TSummaryValue result;
    qint64 whole = 0;   // integers, and currency in ten-thousandths
    double real = 0;
    int count = 0;
    for (int record : FOrder) {
        if (group >= 0 && FGroupOfRecord[record] != group) continue;
        QVariant v;
        const TFieldType t = ValueOf(record, column, v);
        if (!v.isValid()) continue;
        ++count;
        if (kind == skCount) continue;
        if (t == ftCurrency || t == ftInteger) whole += v.toLongLong();
        else if (t == ftFloat) real += v.toDouble();
        else continue;
        // A column of mixed numbers sums as the widest kind seen.
        if (result.Type == ftUnknown || (result.Type == ftInteger && t != ftInteger)) result.Type = t;
    }
    if (kind == skCount) return {ftInteger, qlonglong(count)};
    switch (result.Type) {
    case ftCurrency: result.Value = qlonglong(whole); break;
    case ftInteger: result.Value = qlonglong(whole); break;
    case ftFloat: result.Value = real + double(whole); break;
    default: break;
    }
    return result;
}

QString TGridModel::SummaryText(const TSummaryValue &value, int column, const QString &format) const
{
    if (!value.Value.isValid()) return {};
    QString fmt = format;
    if (fmt.isEmpty())
        if (TDataSetModel *m = DataSetModel())
            if (const TField *f = m->FieldAt(column)) fmt = f->DisplayFormat;
    const TFormatSettings fs = LocaleFormatSettings();
    switch (value.Type) {
    case ftCurrency:
        return FormatCurr(fmt.isEmpty() ? QStringLiteral("#,##0.00") : fmt, Currency::FromRaw(value.Value.toLongLong()), fs);
    case ftFloat:
        return FormatFloat(fmt.isEmpty() ? QStringLiteral("#,##0.00") : fmt, value.Value.toDouble(), fs);
    default:
        return fmt.isEmpty() ? QString::number(value.Value.toLongLong()) : FormatFloat(fmt, value.Value.toDouble(), fs);
    }
}

Qt::CheckState TGridModel::CheckStateOf(int record, int column) const
{
    const QVariant v = sourceModel()->index(record, column).data(Qt::EditRole);
    if (!v.isValid() || v.isNull()) return Qt::Unchecked;
    const TCheck &c = FChecks.at(column);
    const QString text = v.typeId() == QMetaType::Bool ? (v.toBool() ? "True" : "False") : v.toString();
    if (InList(c.Checked, text)) return Qt::Checked;
    if (InList(c.Unchecked, text)) return Qt::Unchecked;
    return Qt::PartiallyChecked;
}

// ---- QAbstractProxyModel

QModelIndex TGridModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel()) return {};
    const int record = RecordOfRow(proxyIndex.row());
    return record < 0 ? QModelIndex() : sourceModel()->index(record, proxyIndex.column());
}

QModelIndex TGridModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid()) return {};
    const int row = RowOfRecord(sourceIndex.row());
    return row < 0 ? QModelIndex() : index(row, sourceIndex.column());
}

QModelIndex TGridModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return {};
    return createIndex(row, column);
}

QModelIndex TGridModel::parent(const QModelIndex &) const { return {}; }

QModelIndex TGridModel::sibling(int row, int column, const QModelIndex &) const { return index(row, column); }

bool TGridModel::hasChildren(const QModelIndex &parent) const { return !parent.isValid() && rowCount() > 0; }

int TGridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(FEntries.size()); }

int TGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

QVariant TGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const TEntry &e = FEntries[index.row()];
    const int column = index.column();
    if (e.Record < 0) {
        switch (role) {
        case GroupRowRole: return true;
        case GroupExpandedRole: return FGroups[e.Group].Expanded;
        case Qt::DisplayRole:
            if (column == 0) return GroupText(e.Group);
            if (FSummaries.contains(column))
                return SummaryText(Summary(column, FSummaries.at(column), e.Group), column);
            return {};
        case Qt::FontRole: {
            QFont f;
            f.setBold(true);
            return f;
        }
        case Qt::TextAlignmentRole:
            return column == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
        default: return {};
        }
    }
    if (role == GroupRowRole) return false;
    if (FChecks.contains(column)) {
        if (role == Qt::CheckStateRole) return CheckStateOf(e.Record, column);
        if (role == Qt::DisplayRole || role == Qt::EditRole) return {};
    }
    if ((role == Qt::BackgroundRole || role == Qt::ForegroundRole || role == Qt::FontRole) && RowStyle) {
        const TRowStyle &s = StyleOf(e.Record);
        if (role == Qt::BackgroundRole && s.Background.isValid()) return s.Background;
        if (role == Qt::ForegroundRole && s.Text.isValid()) return s.Text;
        if (role == Qt::FontRole && (s.Bold || s.StrikeOut)) {
            QFont f;
            f.setBold(s.Bold);
            f.setStrikeOut(s.StrikeOut);
            return f;
        }
    }
    const QVariant v = sourceModel()->index(e.Record, column).data(role);
    if (role == Qt::TextAlignmentRole && !v.isValid()) {
        // Numbers of an unbound model line up on the right.
        QVariant storage;
        const TFieldType t = ValueOf(e.Record, column, storage);
        if (t == ftCurrency || t == ftInteger || t == ftFloat) return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return v;
}

void TGridModel::SetPainting(bool painting)
{
    FPainting = painting;
    FStyledRecord = -1;
}

const TRowStyle &TGridModel::StyleOf(int record) const
{
    if (!FPainting || record != FStyledRecord) {
        FStyle = RowStyle(record);
        FStyledRecord = FPainting ? record : -1;
    }
    return FStyle;
}

bool TGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int record = RecordOfRow(index.row());
    if (record < 0) return false;
    const int column = index.column();
    if (FChecks.contains(column)) {
        if (role != Qt::CheckStateRole) return false;
        const TCheck &c = FChecks.at(column);
        const QString stored = (value.toInt() == Qt::Checked ? c.Checked : c.Unchecked).value(0).trimmed();
        return sourceModel()->setData(sourceModel()->index(record, column), stored, Qt::EditRole);
    }
    return sourceModel()->setData(sourceModel()->index(record, column), value, role);
}

Qt::ItemFlags TGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    const int record = RecordOfRow(index.row());
    if (record < 0) return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    Qt::ItemFlags f = sourceModel()->flags(sourceModel()->index(record, index.column()));
    if (FChecks.contains(index.column())) {
        // A check cell toggles; it has no text editor.
        const bool editable = f & Qt::ItemIsEditable;
        f &= ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
        if (editable) f |= Qt::ItemIsUserCheckable;
    }
    return f;
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    return sourceModel() ? sourceModel()->headerData(section, orientation, role) : QVariant();
}
