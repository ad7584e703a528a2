#pragma once
// The screens' cached row set: it reads every row of its query into memory, lets the window browse, sort,
// filter and edit them, keeps a log of the changes, and writes them back to one table on ApplyUpdates.
//
//   TClientDataSet cds(&conn);
//   cds.SetCommandText("SELECT LOCATIONPK, LOCATIONID, DESCRIPT FROM LOCATION WHERE ACTIVE <> :A");
//   cds.ParamByName("A").SetAsInteger(0);
//   cds.SetUpdateTableName("LOCATION");         // key fields: the table's primary key unless SetKeyFields
//   cds.Open();
//   cds.Append();
//   cds.FieldByName("LOCATIONID").SetAsString("OR2");
//   cds.Post();
//   if (cds.ApplyUpdates(0) == 0) ...            // the number of rows that failed; 0 = all written
//
// Rows: First/Next/Prior/Last, Eof/Bof, RecNo (1-based), RecordCount, Locate. SetIndexFieldNames sorts in
// memory ("LNAME;FNAME", text without regard to case; a field followed by " DESC" sorts downwards). SetFilter
// with SetFiltered(true) shows only matching rows: comparisons (= <> < > <= >= LIKE, IS [NOT] NULL) of fields
// and literals joined by AND, OR, NOT and brackets; 'Sm*' matches text beginning with "Sm". OnFilterRecord
// filters in code. SetMasterSource shows only the rows whose link fields equal the master's current row.
//
// Editing: Edit/Append/Insert, Post, Cancel, Delete. Moving to another row posts a pending edit. ChangeCount,
// CancelUpdates and RevertRecord work on the change log. ApplyUpdates(maxErrors) writes each changed row
// (INSERT of its non-NULL columns, reading back a key the database assigns; UPDATE of the changed columns where
// the key fields and each changed column still hold the values read; DELETE by the key fields' original values),
// in the order the changes were made, inside one transaction. maxErrors -1 writes every row it can; otherwise
// more than maxErrors failed rows undo the whole apply. A row changed or removed by someone else since it was
// read ("Record not found or changed by another user", TApplyError::Changed) undoes the whole apply. Rows that
// failed keep their changes; ApplyErrors() says why. Inside a transaction the caller opened,
// the written rows stay in the change log until that transaction commits: if it rolls back, nothing is lost.
//
// Events receive the dataset; inside OnCalcFields, OnFilterRecord and BeforeUpdateRecord the fields read (and
// in the first and last, write) the row concerned without moving the current row.

#include "DataSet.h"
#include "Params.h"
#include "SQLConnection.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <set>

enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
enum TUpdateKind { ukModify, ukInsert, ukDelete };
enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = unsigned;

struct TApplyError
{
    TUpdateKind Kind;
    QString Message;
    QVariantList Key;   // the row's key field values
    bool Changed = false;   // the row was changed or removed by someone else since it was read
};

class TClientDataSet : public QObject, public TDataSet
{
    Q_OBJECT
public:
    explicit TClientDataSet(QObject *parent = nullptr);
    explicit TClientDataSet(TSQLConnection *connection, QObject *parent = nullptr);
    ~TClientDataSet() override;

    // ---- what to read and where to write
    void SetConnection(TSQLConnection *connection);
    TSQLConnection *Connection() const { return FConnection; }
    void SetCommandText(const QString &sql);
    QString CommandText() const { return FCommandText; }
    TParams &Params();
    TParam &ParamByName(const QString &name) { return Params().ParamByName(name); }
    void SetUpdateTableName(const QString &table) { FUpdateTable = table; }
    QString UpdateTableName() const { return FUpdateTable; }
    void SetKeyFields(const QString &fields);     // "A;B"; empty = the update table's primary key
    QStringList KeyFields() const;

    // ---- fields declared before Open: their type wins over the column's; calculated fields get OnCalcFields
    TField &AddField(const QString &name, TFieldType type, int size = 0);
    TField &AddCalcField(const QString &name, TFieldType type, int size = 0);
    // A row read from the database runs OnCalcFields when one of its values is first read, not while the rows are
    // read: for an OnCalcFields that works from its own row alone (it may run long after the read).
    void SetCalcWhenRead(bool onRead) { FCalcWhenRead = onRead; }

    // ---- opening
    void Open();
    void Close();
    void Refresh();            // reads the rows again and returns to the same row (by key); refused with changes
    bool Eof() const override { return FEof; }
    bool Bof() const { return FBof; }
    bool IsEmpty() const override { return FView.empty(); }

    // ---- position
    void First();
    void Last();
    void Next() override;
    void Prior();
    int MoveBy(int distance);  // the distance actually moved
    int RecNo() const;         // 1-based position in the visible rows; 0 when there is none
    void SetRecNo(int recNo);
    int RecordCount() const { return int(FView.size()); }
    bool Locate(const QString &fields, const std::vector<TValue> &values, TLocateOptions options = 0);
    bool Locate(const QString &field, const TValue &value, TLocateOptions options = 0);
    QVariant Lookup(const QString &keyFields, const std::vector<TValue> &values, const QString &resultField);

    // ---- sorting and filtering
    void SetIndexFieldNames(const QString &fields);
    QString IndexFieldNames() const { return FIndexFieldNames; }
    void SetFilter(const QString &expression);    // throws on a malformed expression (once the dataset is open)
    QString Filter() const { return FFilterText; }
    void SetFiltered(bool filtered);
    bool Filtered() const { return FFiltered; }
    void SetFilterCaseInsensitive(bool ci);       // text comparisons of the filter; case-sensitive by default
    void SetMasterSource(TClientDataSet *master, const QString &masterFields, const QString &detailFields = QString());

    // ---- editing
    void Edit();
    void Append();
    void Insert();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode();    // posts a pending edit (cancels it when nothing changed)
    bool Modified() const { return FModified; }
    int ChangeCount() const;
    void CancelUpdates();
    void RevertRecord();
    TUpdateStatus UpdateStatus() const;
    int ApplyUpdates(int maxErrors);
    const std::vector<TApplyError> &ApplyErrors() const { return FApplyErrors; }
    // Keeps the rows as they are and forgets their changes, as a successful apply would.
    void MergeChangeLog();

    // ---- grids: a window may pause notifications around a batch of changes
    void DisableControls();
    void EnableControls();
    // Row access for grids without moving the current row: visible row index 0..RecordCount()-1.
    QVariant RowValue(int row, int fieldIndex) const;
    // The same value as held by the row, without a copy: valid until the dataset's rows change.
    const QVariant &RowValueAt(int row, int fieldIndex) const;
    // A hint that a reader of the rows in order is about to read this visible row: its values are fetched into the
    // processor's cache meanwhile.
    void PrefetchRow(int row) const;
    QString RowDisplayText(int row, int fieldIndex) const;
    int CurrentRow() const { return FCurrent; }

    // ---- events
    std::function<void(TClientDataSet &)> AfterOpen, BeforeClose, OnNewRecord, BeforeEdit, BeforePost, AfterPost,
        AfterCancel, BeforeDelete, AfterDelete, AfterScroll, OnCalcFields;
    std::function<bool(TClientDataSet &)> OnFilterRecord;
    // Per row of ApplyUpdates, before its statement: set `applied` to skip the statement (the hook wrote the row
    // itself); the fields show the row (OldValue its original values) and may be changed, e.g. to set a key.
    std::function<void(TClientDataSet &, TUpdateKind kind, bool &applied)> BeforeUpdateRecord;
    std::function<void(TClientDataSet &, int errorCount)> AfterApplyUpdates;

signals:
    void DataReset();                 // rows, order or fields changed as a whole
    void RowChanged(int row);         // one visible row's values changed
    void RowInserted(int row);
    void RowRemoved(int row);
    void CurrentChanged(int row);     // the current row moved (-1: none)
    void StateChanged();
    void FieldChanged(int fieldIndex); // a field of the row being edited or inserted was set

protected:
    QVariant GetFieldData(const TField &field) const override;
    QVariant GetOldFieldData(const TField &field) const override;
    void SetFieldData(TField &field, const QVariant &storage) override;

private:
    struct TRow;
    struct TFilterNode;
    class TFilterParser;

    void SyncParams();
    void ReadRows();
    void ResolveViewSettings();
    void Calculate(TRow &row);
    void CalculateIfPending(const TRow &row) const;
    static void PrefetchValues(const TRow &row);
    static void FreeRows(std::vector<std::unique_ptr<TRow>> &rows);
    void RebuildView(const TRow *keep);
    bool PassesView(TRow &row);
    bool EvaluateFilter(const TFilterNode &node, TRow &row);
    int CompareRows(const TRow &a, const TRow &b) const;
    bool SortByText();
    void SetCurrent(int index, bool scrolled);
    void CheckActive() const;
    void CheckNotEditing(const char *operation) const;
    void BeginInsert(bool append);
    QVariantList RowKey(const TRow &row, bool original) const;
    QStringList ResolveKeyFields();
    void ApplyRow(TRow &row, TUpdateKind kind, const TTableInfo &table, const QStringList &keys);
    // After a commit of unknown outcome: whether the database already holds the row's change.
    bool StoredAlready(const TRow &row, TUpdateKind kind, const TTableInfo &table, const QStringList &keys);
    void FinishApply(const std::vector<quint64> &ids, bool committed);
    TRow *FindRowById(quint64 id);
    void MergeRow(TRow &row);
    void MasterMoved();
    void Notify(const std::function<void()> &signal);
    TRow *ActiveRow() const;

    TSQLConnection *FConnection = nullptr;
    QString FCommandText;
    QStringList FParamNames;                        // the command text's, in order
    TParams FParams;
    QString FUpdateTable;
    QStringList FKeyFields;
    QSet<QString> FStoredColumns;                   // result columns read as stored (lower case), not as expressions
    std::set<const TField *> FPersistent;           // declared before Open; kept when the dataset closes

    std::vector<std::unique_ptr<TRow>> FRows;       // storage order: as read, inserts where made
    std::vector<std::unique_ptr<TRow>> FDeleted;    // deleted rows that were in the database
    std::vector<std::unique_ptr<TRow>> FSpareRows;  // emptied rows of the last read, for the next one
    std::vector<TRow *> FView;                      // visible rows in index order
    int FCurrent = -1;
    bool FEof = true;
    bool FBof = true;
    std::unique_ptr<TRow> FEditRow;                 // the row being edited or inserted
    int FInsertAt = -1;                             // storage position of the row being inserted
    TRow *FOverride = nullptr;                      // the row events look at
    bool FModified = false;
    quint64 FNextId = 1;
    quint64 FChangeSeq = 0;

    QString FIndexFieldNames;
    std::vector<std::pair<int, bool>> FIndex;       // field, descending
    QString FFilterText;
    std::shared_ptr<TFilterNode> FFilter;
    bool FFiltered = false;
    bool FFilterCaseInsensitive = false;

    QPointer<TClientDataSet> FMaster;
    QStringList FMasterFields, FDetailFields;

    bool FCalcWhenRead = false;

    int FDisableCount = 0;
    bool FPendingReset = false;
    std::vector<TApplyError> FApplyErrors;
};
