#pragma once
// The common ground of the data classes (TPatient, TAdmission, ...): properties over F-fields, an owning list,
// the rules for unset values and NULL, loading rows with SQL text, and saving one row through the class's stored
// procedure. A class whose select list, row reader and save parameters share one order describes its columns in
// one table, so the three cannot drift apart:
//
//   class TReferral {
//   public:
//       void Save();
//       static const TDataColumns<TReferral> &Columns();
//       DATA_PROPERTY(int, ReferralPK);                      // FReferralPK, ReferralPK(), SetReferralPK()
//       DATA_PROPERTY(TDateTime, ReferralDate, UnsetDate);    // with the value of a new object
//       DATA_PROPERTY(QString, ReferralType);
//   };
//   const TDataColumns<TReferral> &TReferral::Columns()
//   {
//       static const TDataColumns<TReferral> c = {
//           {"ReferralPK", ftInteger, &TReferral::FReferralPK},
//           {"ReferralDate", ftDateTime, &TReferral::FReferralDate, TSendRule::DateOrNull},
//           {"ReferralType", ftString, &TReferral::FReferralType, TSendRule::TextOrNull, 3}};
//       return c;
//   }
//   void TReferral::Save()
//   {
//       TProcedureCall call("dbo.Demographics_UpdateReferral");
//       AddColumnParams(call, *this, Columns());             // "@ReferralPK", ... typed, sized, NULL by rule
//       FReferralPK = call.Execute("@NextReferralPK");       // the key changes only after a successful call
//   }
//   std::unique_ptr<TReferral> TReferralList::GetSingleRecord(int pk)
//   {
//       return LoadSingle(SelectColumns("Referral", TReferral::Columns()) << "Where Referral.ReferralPK = :PK",
//                         {{"PK", pk}}, &ReadObject<TReferral>);   // null when no row qualifies
//   }

#include "SQLQuery.h"
#include "StoredProc.h"
#include "TDataServices.h"
#include "TEncryptedSSN.h"

#include <QByteArray>
#include <memory>
#include <stdexcept>
#include <variant>
#include <vector>

// A property over its field: `Name()`, `SetName(value)` and the private field `FName`, initialised with the
// optional third argument (else value-initialised: 0, empty). Leaves the class in its private section.
#define DATA_PROPERTY(Type, Name, ...)                                                                           \
public:                                                                                                          \
    Type Name() const { return F##Name; }                                                                        \
    void Set##Name(const Type &Value) { F##Name = Value; }                                                       \
                                                                                                                 \
private:                                                                                                         \
    Type F##Name { __VA_ARGS__ }

// The list's error for an index outside 0 .. Count()-1.
class EArgumentOutOfRangeException : public std::out_of_range
{
public:
    EArgumentOutOfRangeException() : std::out_of_range("Argument out of range") {}
};

// A list that owns its items: freeing or clearing the list frees them.
template <class T> class TObjectList
{
public:
    TObjectList() = default;
    // A deep copy, item by item with the item's copy, in order.
    TObjectList(const TObjectList &source)
    {
        for (const auto &item : source.FItems) FItems.push_back(std::make_unique<T>(*item));
    }
    TObjectList &operator=(const TObjectList &source)
    {
        if (this != &source) *this = TObjectList(source);
        return *this;
    }
    TObjectList(TObjectList &&) = default;
    TObjectList &operator=(TObjectList &&) = default;
    virtual ~TObjectList() = default;

    int Count() const { return int(FItems.size()); }
    T *Get(int index) const
    {
        if (index < 0 || index >= Count()) throw EArgumentOutOfRangeException();
        return FItems[index].get();
    }
    T *Add(std::unique_ptr<T> item)
    {
        FItems.push_back(std::move(item));
        return FItems.back().get();
    }
    void Clear() { FItems.clear(); }
    // The first item that satisfies `match`, scanning from the start; null when none. The list keeps it.
    template <class F> T *FindFirst(F match) const
    {
        for (const auto &item : FItems)
            if (match(*item)) return item.get();
        return nullptr;
    }
    // Takes an item out of the list without freeing it.
    std::unique_ptr<T> Extract(int index)
    {
        if (index < 0 || index >= Count()) throw EArgumentOutOfRangeException();
        auto item = std::move(FItems[index]);
        FItems.erase(FItems.begin() + index);
        return item;
    }
    // Takes the first item that satisfies `match` out of the list; null, with the list unchanged, when none.
    template <class F> std::unique_ptr<T> ExtractFirst(F match)
    {
        for (int i = 0; i < Count(); ++i)
            if (match(*FItems[i])) return Extract(i);
        return nullptr;
    }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<std::unique_ptr<T>> FItems;
};

// Copies of the items that satisfy `match`, made with the item's copy, in list order: a new list, never null.
template <class TList, class F> std::unique_ptr<TList> CopyWhere(const TList &list, F match)
{
    auto copies = std::make_unique<TList>();
    for (const auto &item : list)
        if (match(*item)) copies->Add(std::make_unique<std::decay_t<decltype(*item)>>(*item));
    return copies;
}

// ---- unset values and NULL

// A new object holds -1.0 in its dates; a date counts as set when it is later than 1 January 1900.
constexpr TDateTime UnsetDate = -1.0;
inline bool IsDateSet(TDateTime value) { return value > 2.0; }

// A text is always sent as text (an empty one as empty text); these send NULL instead:
TValue KeyOrNull(int key);                 // NULL when below 1
TValue DateOrNull(TDateTime value);        // NULL when 2.0 or less
TValue TextOrNull(const QString &value);   // NULL when the trimmed text is empty; otherwise sent as held
TValue AmountOrNull(Currency value);       // NULL when not above 0
TValue AmountOrNull(double value);         // NULL when not above 0
TValue CentsOrNull(Currency value);        // NULL unless above 0.009 (0.0091 is sent)
TValue CentsOrNull(double value);          // NULL unless above 0.009
TValue SignedCentsOrNull(Currency value);  // NULL unless its absolute value is above 0.009 (negatives are sent)

// ---- loading

// The main database's connection for one data-class call (joins a transaction open on this thread).
std::unique_ptr<TSQLConnection> DataConnection(const QString &definition = "VELDACORE");

// Runs a loader's SELECT on the query; the query is open on the first row.
void OpenLoader(TSQLQuery &query, const QStringList &sql, const TParamValues &params);

// A loader's range of days on a date column: "Where <column> >= :FromDay " and "And <column> < :BeforeDay ",
// from midnight of the first day up to, not including, midnight after the last day, whatever times of day the
// two arguments carry. The two days are added to `params`.
QStringList DayRangeCondition(const QString &column, TDateTime firstDay, TDateTime lastDay, TParamValues &params);

// "(:Type0, :Type1)" for an IN condition, one bound placeholder per key, each value added to `params`.
QString KeyListParams(const QString &name, const std::vector<int> &keys, TParamValues &params);
// Runs the SELECT and reads every row with `read`; null when no row qualifies (never an empty list).
template <class TList, class TItem>
std::unique_ptr<TList> LoadList(const QStringList &sql, const TParamValues &params,
                                std::unique_ptr<TItem> (*read)(TSQLQuery &), const QString &definition = "VELDACORE")
{
    auto conn = DataConnection(definition);
    TSQLQuery q(*conn);
    OpenLoader(q, sql, params);
    if (q.Eof()) return nullptr;
    auto list = std::make_unique<TList>();
    for (; !q.Eof(); q.Next()) list->Add(read(q));
    return list;
}

// The first row read with `read`; null when no row qualifies.
template <class TItem>
std::unique_ptr<TItem> LoadSingle(const QStringList &sql, const TParamValues &params,
                                  std::unique_ptr<TItem> (*read)(TSQLQuery &), const QString &definition = "VELDACORE")
{
    auto conn = DataConnection(definition);
    TSQLQuery q(*conn);
    OpenLoader(q, sql, params);
    return q.Eof() ? nullptr : read(q);
}

// ---- saving

// A class whose table keeps a row version holds it in `RowVersion`: read with the row and sent as "@RowVersion"
// (NULL for a new row); the update procedure writes only while the stored row still has it, else the save raises
// ERecordChanged and changes nothing. The version a successful save leaves in the row: 1 for a new row, else
// one more than was read.
inline int NextRowVersion(int read) { return read > 0 ? read + 1 : 1; }

// One call of a stored procedure: "@RETURN_VALUE" first, then the inputs in the order added, then the output
// key named in Execute. Values carry their type; a NULL from the helpers above keeps its type.
class TProcedureCall
{
public:
    explicit TProcedureCall(const QString &procedureName, const QString &definition = "VELDACORE");

    TProcedureCall &Add(const QString &name, const TValue &value, int size = 0);
    TProcedureCall &Add(const QString &name, TFieldType type, const TValue &value, int size = 0);
    TProcedureCall &AddTable(const QString &name, const TTableValue &table);

    // Runs the procedure in one round trip; the output key (0 when none was named).
    int Execute(const QString &outputKey = QString());
    int ReturnValue() const { return FReturnValue; }

private:
    QString FName;
    QString FDefinition;
    TParams FParams;
    int FReturnValue = 0;
};

// ---- column tables

// What a save sends for a column's value.
enum class TSendRule {
    Value,              // always the value (a text: an empty text, never NULL)
    KeyOrNull,          // NULL when below 1
    CountOrNull,        // NULL when below 0
    NonZeroOrNull,      // NULL when 0 (flags stored as -1)
    TextOrNull,         // NULL when blank after trimming (a blob: when empty); otherwise as held
    TrimmedOrNull,      // trimmed; NULL when nothing is left (an SSN: encrypted after trimming)
    DateOrNull,         // NULL unless later than 2.0 (1 January 1900)
    TimeOrNull,         // NULL only for the unset -1.0 (any negative); a NULL column loads as -1.0
    AmountOrNull,       // NULL unless above 0; a double as money rounded to four decimals (halves to even)
    FloatOrNull,        // NULL unless above 0; otherwise the value
    CentsOrNull,        // NULL unless above 0.009 (0.0091 is sent)
    SignedCentsOrNull,  // NULL unless its absolute value is above 0.009 (negatives are sent)
    Encrypted,          // NULL when blank; otherwise EncryptValue's text; loaded through DecryptValue (an SSN: see
                        // TEncryptedSSN)
    NotSent,            // loaded only (a joined or computed value, a column the procedure does not take)
};

template <class T> struct TDataColumn
{
    using TMember = std::variant<int T::*, QString T::*, double T::*, bool T::*, Currency T::*, QByteArray T::*,
                                 TEncryptedSSN T::*>;

    QString Name;                          // the column, and (after "@") its parameter
    TFieldType Type;                       // the parameter's declared type (a double: ftDateTime reads a date)
    TMember Field;
    TSendRule Rule = TSendRule::Value;
    int Width = 0;                         // a text parameter's declared width; 0 for none
    QString Param{};                       // the parameter, where it is spelled otherwise ("@Monend")
    QString Column{};                      // the table's column, where it is spelled otherwise
    QString Expression{};                  // in place of a column of the table: a select expression (a joined
                                           // table's column, a computed value), read under the alias Name
    TValue (*Send)(const T &) = nullptr;   // the value a save sends, where it depends on more than the field
};

template <class T> using TDataColumns = std::vector<TDataColumn<T>>;

// A column read from a select expression under an alias (a joined table's column, a computed value); not sent.
template <class T, class M>
TDataColumn<T> JoinedColumn(const QString &expression, const QString &alias, M T::*field, TFieldType type)
{
    return {.Name = alias, .Type = type, .Field = field, .Rule = TSendRule::NotSent, .Expression = expression};
}

namespace datacolumns {
// The value a save sends for one column.
TValue SendValue(TFieldType type, TSendRule rule, int value);
TValue SendValue(TFieldType type, TSendRule rule, const QString &value);
TValue SendValue(TFieldType type, TSendRule rule, double value);
TValue SendValue(TFieldType type, TSendRule rule, bool value);
TValue SendValue(TFieldType type, TSendRule rule, Currency value);
TValue SendValue(TFieldType type, TSendRule rule, const QByteArray &value);
TValue SendValue(TFieldType type, TSendRule rule, const TEncryptedSSN &value);
// A column as the row reader takes it; a NULL column reads as 0, empty text, 0.0, false or no bytes.
void Read(const TField &field, TFieldType type, TSendRule rule, int &value);
void Read(const TField &field, TFieldType type, TSendRule rule, QString &value);
void Read(const TField &field, TFieldType type, TSendRule rule, double &value);
void Read(const TField &field, TFieldType type, TSendRule rule, bool &value);
void Read(const TField &field, TFieldType type, TSendRule rule, Currency &value);
void Read(const TField &field, TFieldType type, TSendRule rule, QByteArray &value);
void Read(const TField &field, TFieldType type, TSendRule rule, TEncryptedSSN &value);

// The select-list item of a column: "Table.Column", or "Expression Alias".
QString SelectItem(const QString &table, const QString &name, const QString &column, const QString &expression);
} // namespace datacolumns

// The select-list items of the columns, in order.
template <class T> QStringList SelectItems(const QString &table, const TDataColumns<T> &columns)
{
    QStringList items;
    for (const auto &c : columns) items << datacolumns::SelectItem(table, c.Name, c.Column, c.Expression);
    return items;
}

// "Select Table.First, ", "Table.Next, ", ..., "Table.Last ": one line per column; the caller adds the FROM.
template <class T> QStringList SelectList(const QString &table, const TDataColumns<T> &columns)
{
    QStringList sql = SelectItems(table, columns);
    for (qsizetype i = 0; i < sql.size(); ++i) sql[i] = (i == 0 ? "Select " : "") + sql[i] + (i + 1 < sql.size() ? ", " : " ");
    return sql;
}

// SelectList and "From Table ".
template <class T> QStringList SelectColumns(const QString &table, const TDataColumns<T> &columns)
{
    return SelectList(table, columns) << QString("From %1 ").arg(table);
}

// Reads the row set's current row into the object, column by column in order from position `first`.
template <class T> void ReadColumns(const TDataSet &row, T &object, const TDataColumns<T> &columns, int first = 0)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        const auto &c = columns[i];
        std::visit([&](auto member) { datacolumns::Read(row.Fields(first + int(i)), c.Type, c.Rule, object.*member); },
                   c.Field);
    }
}

// The same by the columns' names (aliases), for rows whose select list is not the table's own.
template <class T> void ReadColumnsByName(const TDataSet &row, T &object, const TDataColumns<T> &columns)
{
    for (const auto &c : columns) {
        const TField &field = row.FieldByName(c.Column.isEmpty() || !c.Expression.isEmpty() ? c.Name : c.Column);
        std::visit([&](auto member) { datacolumns::Read(field, c.Type, c.Rule, object.*member); }, c.Field);
    }
}

// The row reader of a class with a public `static const TDataColumns<T> &Columns()`: a new object from `T()`,
// then every column by position.
template <class T> std::unique_ptr<T> ReadObject(TSQLQuery &query)
{
    auto object = std::make_unique<T>();
    ReadColumns(query, *object, T::Columns());
    return object;
}

// The value that a save sends for the column.
template <class T> TValue ColumnValue(const T &object, const TDataColumn<T> &column)
{
    if (column.Send) return column.Send(object);
    return std::visit([&](auto member) { return datacolumns::SendValue(column.Type, column.Rule, object.*member); },
                      column.Field);
}

// Declares one input parameter per sent column, in order, with the value that the column's rule sends.
template <class T> void AddColumnParams(TProcedureCall &call, const T &object, const TDataColumns<T> &columns)
{
    for (const auto &c : columns)
        if (c.Rule != TSendRule::NotSent || c.Send)
            call.Add(c.Param.isEmpty() ? "@" + c.Name : c.Param, c.Type, ColumnValue(object, c), c.Width);
}
