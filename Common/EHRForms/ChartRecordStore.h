#pragma once
// The chart record store: every chart record is one row of a table of the patient-data database, held by a
// record class with one DATA_PROPERTY per column and an owning list class. The record's column table
// (DataObjects.h) is the one description of the row: the select list, the row reader, the parameters of the
// save and of a list's table-valued parameter, and the windows' copying between controls and record.
//
//   class TNursingCarePlanPostOp {
//   public:
//       static const TChartTable &ChartTable();       // table, record name, update procedure, output key
//       static const TDataColumns<TNursingCarePlanPostOp> &Columns();
//       void Save() { FNursingCarePlanPostOpPK = SaveChartRecord(*this); }   // the key changes only on success
//       DATA_PROPERTY(int, NursingCarePlanPostOpPK);
//       DATA_PROPERTY(TDateTime, Created, UnsetDate);
//       ...
//   };
//   class TNursingCarePlanPostOpList : public TChartRecordList<TNursingCarePlanPostOp, TNursingCarePlanPostOpList> {};
//   auto list = TNursingCarePlanPostOpList::GetAllForAdmission(admissionPK);   // null when the table has no row
//
// Every load and every save opens a connection of its own to the patient-data database ("VelmoraPatientData")
// and closes it before returning, also on failure; nothing is cached between calls. Keys reach the SQL as bound
// parameters. A NULL column reads as 0, false, empty text or date 0.

#include "CommonRoutines.h"
#include "DataObjects.h"
#include "TAdmission.h"

#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>

inline const QString PatientDataDefinition = "VelmoraPatientData";

struct TChartTable
{
    QString Table;        // "NursingCarePlanPostOp"
    QString RecordName;   // "Post Op Nursing Care Plan", as in "Admisison should have only one ..."
    QString Procedure;    // "PatientData_UpdateNursingCarePlanPostOp"; empty for records saved only in lists
    QString KeyOutput;    // "@NextNursingCarePlanPostOpPK"
};

// An error of the chart's own rules (several rows for one admission, a missing patient); its message is for the user.
class EChartError : public std::runtime_error
{
public:
    explicit EChartError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// ---- columns by name

// The column of that name; throws std::logic_error for a name the record does not have.
template <class T> const TDataColumn<T> &ChartColumn(const QString &name)
{
    for (const auto &c : T::Columns())
        if (c.Name.compare(name, Qt::CaseInsensitive) == 0) return c;
    throw std::logic_error(QString("%1 has no column %2").arg(T::ChartTable().Table, name).toStdString());
}

template <class T> bool HasChartColumn(const QString &name)
{
    for (const auto &c : T::Columns())
        if (c.Name.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The field of a column as a variant (int, QString, double, bool) and back.
template <class T> QVariant ChartValue(const T &record, const QString &name)
{
    return std::visit([&](auto member) -> QVariant {
        using V = std::decay_t<decltype(record.*member)>;
        if constexpr (std::is_same_v<V, int> || std::is_same_v<V, QString> || std::is_same_v<V, double> ||
                      std::is_same_v<V, bool>)
            return QVariant::fromValue(record.*member);
        else
            throw std::logic_error("A chart record holds integers, texts, dates and flags only");
    }, ChartColumn<T>(name).Field);
}

template <class T> void SetChartValue(T &record, const QString &name, const QVariant &value)
{
    std::visit([&](auto member) {
        using V = std::decay_t<decltype(record.*member)>;
        if constexpr (std::is_same_v<V, int> || std::is_same_v<V, QString> || std::is_same_v<V, double> ||
                      std::is_same_v<V, bool>)
            record.*member = value.value<V>();
        else
            throw std::logic_error("A chart record holds integers, texts, dates and flags only");
    }, ChartColumn<T>(name).Field);
}

// ---- what a save sends besides the fields

// The signed-in user's name (CurrentUserName): "@CreatedBy" and "@LastUpdatedBy" of every save.
template <class T> TValue SignedInUser(const T &) { return TValue(CurrentUserName); }
// The moment of the save in UTC.
TValue UtcNowValue();

// ---- loading

// Runs the record's select with one condition ("Where Table.Column = :Key") and an optional order; every row
// read by position. Null when no row qualifies, never an empty list.
template <class TList, class T>
std::unique_ptr<TList> LoadChartRecords(const QString &column, int key, const QString &orderColumn = QString())
{
    const QString table = T::ChartTable().Table;
    QStringList sql = SelectColumns(table, T::Columns());
    sql << QString("Where %1.%2 = :Key ").arg(table, column);
    // Rows saved in one call share their stamp: the key keeps them in the order they were sent.
    if (!orderColumn.isEmpty())
        sql << QString("Order By %1.%2, %1.%3 ").arg(table, orderColumn, T::Columns().front().Name);
    return LoadList<TList, T>(sql, {{"Key", key}}, &ReadObject<T>, PatientDataDefinition);
}

// The owning list of a record class, with the loaders every member offers.
template <class T, class TList> class TChartRecordList : public TObjectList<T>
{
public:
    using TItem = T;
    // Every row of the admission, in the order read; null when none.
    static std::unique_ptr<TList> GetAllForAdmission(int AAdmissionPK)
    {
        return LoadChartRecords<TList, T>("AdmissionPK", AAdmissionPK);
    }
    // Every row of the patient, oldest first; null when none.
    static std::unique_ptr<TList> GetAllForPatient(int APatientPK)
    {
        return LoadChartRecords<TList, T>("PatientPK", APatientPK, "Created");
    }
    // The row of the key; null when none.
    static std::unique_ptr<T> GetSingle(int AKey)
    {
        auto list = LoadChartRecords<TList, T>(T::Columns().front().Name, AKey);
        return list ? list->Extract(0) : nullptr;
    }
};

// ---- saving

// Writes one record through its update procedure: one input per sent column, in column order; the row's key
// as the procedure returns it. The record then holds the row's new version (the version read plus one, 1 for a
// new row). Any failure goes on to the caller, with the record unchanged: a row another user saved since it was
// read is ERecordChanged.
template <class T> int SaveChartRecord(T &record)
{
    TProcedureCall call(T::ChartTable().Procedure, PatientDataDefinition);
    AddColumnParams(call, record, T::Columns());
    const int key = call.Execute(T::ChartTable().KeyOutput);
    SetChartValue(record, "RowVersion", NextRowVersion(ChartValue(record, "RowVersion").toInt()));
    return key;
}

// A list's table-valued parameter: the columns named (all of the record's when empty), one row per record that
// `keep` accepts, each value as the column's rule sends it (a column the save does not send goes as NULL).
template <class TList>
TTableValue ChartListTable(const TList &list, const QString &typeName, const QStringList &typeColumns = {},
                           const std::function<bool(const typename TList::TItem &)> &keep = {})
{
    using T = typename TList::TItem;
    std::vector<const TDataColumn<T> *> columns;
    if (typeColumns.isEmpty())
        for (const auto &c : T::Columns()) columns.push_back(&c);
    else
        for (const QString &name : typeColumns) columns.push_back(&ChartColumn<T>(name));
    QStringList names;
    for (const auto *c : columns) names << c->Name;
    TTableValue table(typeName, names);
    for (const auto &record : list) {
        if (keep && !keep(*record)) continue;
        std::vector<TValue> row;
        for (const auto *c : columns)
            row.push_back(c->Rule == TSendRule::NotSent && !c->Send ? NullValue(c->Type) : ColumnValue(*record, *c));
        table.AddRow(std::move(row));
    }
    return table;
}

// Sends a whole list in one call of its "_Upsert" procedure; an empty table calls nothing unless `sendEmpty`.
// No keys come back. The number of rows sent.
int SaveChartList(const QString &procedure, const QString &tableParam, const TTableValue &table, bool sendEmpty = false);

// Deletes the rows of the keys from a list's table in one call of its "_Delete" procedure (none: nothing is sent).
// A row taken off a list, with the version it was read with (0: none).
struct TRemovedChartRow
{
    int Key;
    int Version;
};
// Deletes the rows; one changed at another workstation since it was read is ERecordChanged and nothing is deleted.
void DeleteChartRows(const QString &table, const QList<TRemovedChartRow> &rows);

// Runs `work` in one transaction of the patient-data database: the saves it makes join it, so a failure part-way
// leaves none of them written (the error passes on after the rollback).
void InChartTransaction(const std::function<void()> &work);

// Saves a list and deletes the rows taken out of it (`removed`, keys of `table`) in one transaction; the number of
// rows sent.
template <class TList>
int SaveChartListWithRemovals(const TList &list, const QString &table, const QList<TRemovedChartRow> &removed)
{
    int saved = 0;
    InChartTransaction([&] {
        saved = list.Save();
        DeleteChartRows(table, removed);
    });
    return saved;
}

// ---- the record of a per-admission window

// The admission's record: a new one (patient, admission and, where the record has it, account number set) when
// the table has no row; a copy of the one row; EChartError "Admisison should have only one <name>" for more.
template <class TList> std::unique_ptr<typename TList::TItem> OpenAdmissionRecord(const TAdmission &AAdmission)
{
    using T = typename TList::TItem;
    auto list = TList::GetAllForAdmission(AAdmission.AdmissionPK());
    if (!list) {
        auto record = std::make_unique<T>();
        SetChartValue(*record, "PatientPK", AAdmission.PatientPK());
        SetChartValue(*record, "AdmissionPK", AAdmission.AdmissionPK());
        if (HasChartColumn<T>("AccNo")) SetChartValue(*record, "AccNo", AAdmission.AccountNumber());
        return record;
    }
    if (list->Count() != 1) throw EChartError("Admisison should have only one " + T::ChartTable().RecordName);
    return std::make_unique<T>(*list->Get(0));
}

// ---- column tables

// The entries of a column table, by the property's name (the field is F + the name).
#define CHART_INT(T, Name) TDataColumn<T>{#Name, ftInteger, &T::F##Name}
#define CHART_KEY_OR_NULL(T, Name) TDataColumn<T>{#Name, ftInteger, &T::F##Name, TSendRule::KeyOrNull}
#define CHART_BIT(T, Name) TDataColumn<T>{#Name, ftBoolean, &T::F##Name}
#define CHART_TEXT(T, Name, Width) TDataColumn<T>{#Name, ftString, &T::F##Name, TSendRule::Value, Width}
#define CHART_MEMO(T, Name) TDataColumn<T>{#Name, ftMemo, &T::F##Name}
#define CHART_DATE(T, Name) TDataColumn<T>{#Name, ftDateTime, &T::F##Name, TSendRule::DateOrNull}
// Read on load, never sent (the procedure stamps it).
#define CHART_STAMP(T, Name) TDataColumn<T>{#Name, ftDateTime, &T::F##Name, TSendRule::NotSent}
// Read on load, never sent (a column the window does not keep).
#define CHART_READ(T, Name, Type) TDataColumn<T>{#Name, Type, &T::F##Name, TSendRule::NotSent}
// The row's version: read on load, sent with the save (NULL for a new row), which the procedure writes only while
// the stored row still has it.
#define CHART_VERSION(T) TDataColumn<T>{"RowVersion", ftInteger, &T::FRowVersion, TSendRule::KeyOrNull}
// Read on load; a save sends the signed-in user instead.
#define CHART_USER(T, Name) TDataColumn<T>{#Name, ftString, &T::F##Name, TSendRule::Value, 50, {}, {}, {}, &SignedInUser<T>}

// The leading columns of an admission's chart record after its key: row version, Created, CreatedBy (the
// signed-in user), patient, admission and account number.
#define CHART_HEAD_AFTER_KEY(T)                                                                                  \
    CHART_VERSION(T), CHART_STAMP(T, Created), CHART_USER(T, CreatedBy), CHART_INT(T, PatientPK),               \
        CHART_INT(T, AdmissionPK), CHART_TEXT(T, AccNo, 50)
// The care plans send their key as is (0 for new); the sheets NULL for a new record.
#define CHART_CARE_PLAN_HEAD(T, Key) CHART_INT(T, Key), CHART_HEAD_AFTER_KEY(T)
#define CHART_SHEET_HEAD(T, Key) CHART_KEY_OR_NULL(T, Key), CHART_HEAD_AFTER_KEY(T)

// The properties of those columns, in a record class.
#define CHART_HEAD_PROPERTIES(Key)                                                                     \
    DATA_PROPERTY(int, Key);                                                                                     \
    DATA_PROPERTY(int, RowVersion);                                                                              \
    DATA_PROPERTY(TDateTime, Created, UnsetDate);                                                                \
    DATA_PROPERTY(QString, CreatedBy);                                                                           \
    DATA_PROPERTY(int, PatientPK);                                                                               \
    DATA_PROPERTY(int, AdmissionPK);                                                                             \
    DATA_PROPERTY(QString, AccNo)
