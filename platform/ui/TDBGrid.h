#pragma once
// The suite's grid: a table of a TClientDataSet's rows (bound) or of any table model (unbound), with whole-row
// selection, sorting by several columns, search as you type, check-box columns, row colours, footer sums,
// grouping by a column and a text for an empty grid.
//
//   auto *gRecords = new TDBGrid(gbRecords);
//   gRecords->SetDataSet(cdsRecords);                  // columns: the visible fields, captions DisplayLabel
//   gRecords->SetColumnSortOrder(gRecords->ColumnOf("LNAME"), soAscending);
//   gRecords->SetCheckColumn(gRecords->ColumnOf("ACTIVE"), "T", "F");
//   gRecords->AddFooterSummary(gRecords->ColumnOf("TOTAL"));          // Currency sums stay exact
//   gRecords->SetRowStyle([&](int record) { ... return TRowStyle{QColor(255, 230, 230)}; });
//
//   auto *gLookUp = new TDBGrid(this);                 // unbound, rows kept by the grid
//   gLookUp->SetColumns({"Code", "Description"});
//   gLookUp->AddRow({"99213", "Office visit"}, 17);   // 17: the row's key, RecordKey(record)
//
// Records are the rows of the data (the dataset's visible rows, the model's rows); a grid shows them in its
// own order and may put a caption row before each group. Methods take and give records.
//
// Bound grids: the dataset is the truth. Its current row is the grid's focused row and follows it both ways; the
// grid sorts by setting the dataset's IndexFieldNames and shows the dataset's index as its sort (so a window
// that sets the index sees it on the column headers). An editable bound grid posts each cell to the dataset.
//
// Sorting: a click on a column header sorts by that column alone (again: the other way); Shift+click adds the
// column to the sort or turns it round; Ctrl+click removes it. Typing while the grid has the focus finds the
// first row whose text in the first sort column begins with what was typed.
//
// Keys inside a grid: Enter, Esc, Insert, Delete and F2 are the window's (TFormKeys) unless a cell is being
// edited. Left and Right (or - and +) collapse and expand a group on its caption row; a click on it does too.

#include "TGridModel.h"

#include <QElapsedTimer>
#include <QTableView>
#include <functional>
#include <map>

class QStandardItemModel;
class TClientDataSet;
class TDataSetModel;
class TGridFooter;

class TDBGrid : public QTableView
{
    Q_OBJECT
public:
    enum { KeyRole = Qt::UserRole };   // role of column 0 that holds an unbound row's key

    explicit TDBGrid(QWidget *parent = nullptr);
    ~TDBGrid() override;

    // ---- what the grid shows
    void SetDataSet(TClientDataSet *dataSet);
    TClientDataSet *DataSet() const;
    TDataSetModel *DataSetModel() const { return FDataSetModel; }
    // Any table model; the grid does not own it.
    void SetSourceModel(QAbstractItemModel *model);
    QAbstractItemModel *SourceModel() const;
    // Rows kept by the grid itself (an unbound grid without a model of its own).
    void SetColumns(const QStringList &captions);
    int AddRow(const QVariantList &values, const QVariant &key = QVariant());   // the new record
    void ClearRows();
    QVariant RecordKey(int record) const;

    int RecordCount() const;
    int ColumnCount() const;
    int ColumnOf(const QString &name) const;   // a field name (bound) or a caption; -1 when none
    QString DisplayText(int record, int column) const;
    QVariant Value(int record, int column) const;   // the source's edit value
    // Widths from the fields' DisplayWidth (characters), else from the contents; the last column stretches.
    // The grid fits them by itself when it gets new columns or its first rows.
    void FitColumns();

    // ---- editing and focus
    void SetEditable(bool editable);           // read-only by default
    bool Editable() const { return FEditable; }
    int FocusedRecord() const;                 // -1 when no record row is focused
    void SetFocusedRecord(int record);         // -1 focuses nothing; a collapsed group opens
    // Moves the focus `delta` record rows (caption rows are skipped); false when it cannot move.
    bool MoveFocus(int delta);

    // ---- sorting
    void SetAllowSorting(bool allow) { FAllowSorting = allow; }   // by header clicks; default true
    QList<TGridSortColumn> SortColumns() const;                    // in sort order
    void SetSortColumns(const QList<TGridSortColumn> &columns);
    // Adds the column at the end of the sort, changes its order, or (soNone) takes it out.
    void SetColumnSortOrder(int column, TGridSortOrder order);
    TGridSortOrder ColumnSortOrder(int column) const;
    int SortIndex(int column) const;           // position in the sort; -1 when not sorted
    void ClearSort();
    // The sort as saved in preferences: column indexes in sort order and their orders (1 up, 2 down), each
    // comma-separated ("2,0" and "1,2").
    void GetSortSettings(QString &lastSort, QString &lastSortOrder) const;
    // Applies saved settings when every index is a column of this grid and both lists are equally long; an
    // order that is not 1 or 2 leaves its column unsorted. False (nothing changed) otherwise.
    bool ApplySortSettings(const QString &lastSort, const QString &lastSortOrder);

    // ---- search
    // The first record, in display order from `from` on, whose text in `column` begins with `prefix` (letter case
    // ignored); -1 when none.
    int FindRecord(int column, const QString &prefix, int from = 0) const;
    // Focuses the first record whose text in the first sort column begins with `text`; when none does, no row
    // stays focused. Nothing happens (false) when no column is sorted.
    bool IncrementalSearch(const QString &text);

    // ---- presentation
    // The column shows a check box: checked for the first list, unchecked for the second (";"-separated lists,
    // the first value is the one stored when an editable grid is clicked). Boolean fields are check columns.
    void SetCheckColumn(int column, const QString &checked, const QString &unchecked);
    void SetRowStyle(std::function<TRowStyle(int record)> style);
    // The grid is never laid out lower than its header, the rows and a horizontal scroll bar: a grid that lists
    // lines keeps them in sight however much else its window holds.
    void SetMinimumRows(int rows);
    // The text an empty grid shows; every grid without its own text shows the default ("<No data to display>").
    void SetEmptyText(const QString &text);
    QString EmptyText() const;
    static void SetDefaultEmptyText(const QString &text);
    static QString DefaultEmptyText();

    // ---- footer
    void AddFooterSummary(int column, TSummaryKind kind = skSum, const QString &format = QString());
    void ClearFooterSummaries();
    TSummaryValue FooterValue(int column) const;
    QString FooterText(int column) const;

    // ---- grouping
    void SetGroupColumn(int column);           // -1: no grouping
    int GroupColumn() const;
    int GroupCount() const;
    QString GroupText(int group) const;        // "Caption: value (rows)"
    int GroupOfRecord(int record) const;
    TSummaryValue GroupSummary(int group, int column) const;
    void SetGroupExpanded(int group, bool expanded);
    bool GroupExpanded(int group) const;
    void ExpandAll();
    void CollapseAll();

    TGridModel *GridModel() const { return FModel; }

    // The grid draws its lines itself (Qt sets them pixel by pixel); these stand in for QTableView's own.
    void setGridStyle(Qt::PenStyle style);
    Qt::PenStyle gridStyle() const { return FGridStyle; }

signals:
    void FocusedRecordChanged(int record);
    void RecordActivated(int record);          // a record row was double-clicked
    void SortChanged();

protected:
    void keyboardSearch(const QString &search) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles = QList<int>()) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TGridFooter;
    friend class TGridHeader;
    void ModelRebuilt();
    void FitPendingColumns();
    void ApplySort(const std::vector<TGridSortColumn> &sort);
    void ReadDataSetSort();
    void HeaderClicked(int column);
    void DataSetMoved(int row);
    void FocusRow(int row);
    void UpdateSpans();
    // A scroll bar whose style paints every pixel of it is opaque: the window beneath it is not painted again each
    // time its range changes (a search as typed finds fewer rows than fill the grid, then more).
    void UpdateOpaqueScrollBar(QWidget &bar);
    // The lines between the cells of the painted region, where Qt would draw them.
    void PaintGridLines(const QPaintEvent &event);
    void UpdateEditTriggers();
    void ShowError(const QString &message);
    QString FieldNameOf(int column) const;
    // What a row's cells show: every value the delegate draws from. Kept for the rows painted, so that rows read
    // again are painted again only where they look otherwise.
    bool KeepsShownRows() const;
    QVariantList RowLook(int row) const;
    void UpdateChangedRows();

    TGridModel *FModel;
    TDataSetModel *FDataSetModel = nullptr;
    QStandardItemModel *FOwnRows = nullptr;
    TGridFooter *FFooter;
    std::vector<TGridSortColumn> FSort;
    std::map<int, std::pair<TSummaryKind, QString>> FSummaries;
    std::map<int, std::pair<QString, QString>> FChecks;
    QPersistentModelIndex FKeep;               // unbound: the focused record across rebuilds
    QString FEmptyText;
    bool FHasEmptyText = false;
    bool FEditable = false;
    bool FAllowSorting = true;
    bool FSyncing = false;
    bool FInGeometry = false;
    std::vector<QVariantList> FShownRows;      // per row, its look when last painted; empty: not known
    bool FRowsReplaced = false;                // values read again, not yet compared with the rows shown
    bool FHasSpans = false;                    // caption rows span the columns
    bool FProbingBar = false;                  // UpdateOpaqueScrollBar is at work
    Qt::PenStyle FGridStyle = Qt::SolidLine;   // QTableView's own is NoPen while the grid draws the lines
    QString FColumnSignature;                  // the columns (and whether they had rows) last fitted
    bool FFitPending = false;
    QString FTyped;                            // what was typed into the grid for the search
    QElapsedTimer FTypedAt;
};
