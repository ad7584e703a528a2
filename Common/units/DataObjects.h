#pragma once
// The common ground of the data classes (TPatient, TAdmission, ...): an owning list, the rules for unset
// values and NULL, loading rows with SQL text, and saving one row through the class's stored procedure.
//
//   std::unique_ptr<TReferralList> TReferralList::GetAllForPatient(int patientPK)
//   {
//       return LoadList<TReferralList>(SelectText() << "Where REFERRAL.PATIENTPK = :PK" << "Order By REFERRALDATE",
//                                      {{"PK", patientPK}}, &ReadReferral);   // null when no row qualifies
//   }
//
//   void TReferral::Save()
//   {
//       TProcedureCall call("dbo.Demographics_UpdateReferral");
//       call.Add("@ReferralPK", FReferralPK)
//           .Add("@InsurancePK", KeyOrNull(FInsurancePK))
//           .Add("@ReferralDate", DateOrNull(FReferralDate))
//           .Add("@ReferralType", TextOrNull(FReferralType), 3);
//       FReferralPK = call.Execute("@NextReferralPK");   // the key changes only after a successful call
//   }

#include "SQLQuery.h"
#include "StoredProc.h"
#include "TDataServices.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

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

TValue KeyOrNull(int key);                 // NULL when below 1
TValue DateOrNull(TDateTime value);        // NULL when 2.0 or less
TValue TextOrNull(const QString &value);   // NULL when the trimmed text is empty; otherwise sent as held
TValue TextValue(const QString &value);    // always sent: an empty text, never NULL (the drivers bind a null QString as NULL)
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
// A table's columns as select-list lines: "SELECT T.A, ", "T.B, ", ... The last line ends in ", " when further
// expressions follow (AMore), else in " ".
QStringList SelectColumnLines(const QString &ATable, std::initializer_list<const char *> AColumns, bool AMore);

// A row reader's way through the select list: each Next() is the following column.
class TColumnCursor
{
public:
    explicit TColumnCursor(TSQLQuery &AQuery) : FQuery(AQuery) {}
    const TField &Next() { return FQuery.Fields(FIndex++); }

private:
    TSQLQuery &FQuery;
    int FIndex = 0;
};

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
