#pragma once
// The columns of a data class whose select list, row reader and save parameters share one order (one column
// per property): the three follow one table, so they cannot drift apart.
//
//   class TReferral {
//       DATA_PROPERTY(int, ReferralPK) = 0;                   // FReferralPK, ReferralPK(), SetReferralPK()
//       DATA_PROPERTY(QString, ReferralType);
//   public:
//       static const TDataColumns<TReferral> &Columns();
//   };
//   const TDataColumns<TReferral> &TReferral::Columns()
//   {
//       static const TDataColumns<TReferral> c = {
//           {"ReferralPK", ftInteger, &TReferral::FReferralPK},
//           {"ReferralType", ftString, &TReferral::FReferralType, TSendRule::TextOrNull, 3}};
//       return c;
//   }
//   SelectColumns("Referral", TReferral::Columns())     // "Select Referral.ReferralPK, ", ..., "From Referral "
//   ReadObject<TReferral>(query)                        // a new object, its columns read by position
//   AddColumnParams(call, referral, TReferral::Columns())   // "@ReferralPK", ... typed, sized, NULL by rule

#include "DataObjects.h"

#include <QByteArray>
#include <memory>
#include <variant>
#include <vector>

// A property over its field: `Name()`, `SetName(value)` and the field `FName`. The field is private; an
// initialiser may follow the macro: DATA_PROPERTY(int, X12Type) = -1;
#define DATA_PROPERTY(Type, Name)                                                                                \
public:                                                                                                          \
    Type Name() const { return F##Name; }                                                                        \
    void Set##Name(const Type &Value) { F##Name = Value; }                                                       \
                                                                                                                 \
private:                                                                                                         \
    Type F##Name

// What a save sends for a column's value.
enum class TSendRule {
    Value,          // always the value (a text: an empty text, never NULL)
    KeyOrNull,      // NULL when below 1
    TextOrNull,     // NULL when blank after trimming (a blob: when empty); otherwise as held
    DateOrNull,     // NULL unless later than 2.0 (1 January 1900)
    TimeOrNull,     // a time of day: NULL only for the unset -1.0 (any negative); a NULL column loads as -1.0
    AmountOrNull,   // NULL unless above 0; otherwise rounded to four decimals (halves to even) as money
    FloatOrNull,    // NULL unless above 0; otherwise the value
    Encrypted,      // NULL when blank; otherwise EncryptValue's text; loaded through DecryptValue
};

template <class T> struct TDataColumn
{
    using TMember = std::variant<int T::*, QString T::*, double T::*, bool T::*, QByteArray T::*>;

    QString Name;                          // the property, its column and (after "@") its parameter
    TFieldType Type;                       // the parameter's declared type
    TMember Field;
    TSendRule Rule = TSendRule::Value;
    int Width = 0;                         // a text parameter's declared width; 0 for none
    QString Param{};                       // the parameter, where it is spelled otherwise ("@Monend")
    QString Column{};                      // the column in the select list, where it is spelled otherwise
};

template <class T> using TDataColumns = std::vector<TDataColumn<T>>;

namespace datacolumns {
// The value a save sends for one column.
TValue SendValue(TFieldType type, TSendRule rule, int value);
TValue SendValue(TFieldType type, TSendRule rule, const QString &value);
TValue SendValue(TFieldType type, TSendRule rule, double value);
TValue SendValue(TFieldType type, TSendRule rule, bool value);
TValue SendValue(TFieldType type, TSendRule rule, const QByteArray &value);
// A column as the row reader takes it; a NULL column reads as 0, empty text, 0.0, false or no bytes.
void Read(const TField &field, TFieldType type, TSendRule rule, int &value);
void Read(const TField &field, TFieldType type, TSendRule rule, QString &value);
void Read(const TField &field, TFieldType type, TSendRule rule, double &value);
void Read(const TField &field, TFieldType type, TSendRule rule, bool &value);
void Read(const TField &field, TFieldType type, TSendRule rule, QByteArray &value);
} // namespace datacolumns

// "Select Table.First, ", "Table.Next, ", ..., "Table.Last ", "From Table ": one line per column.
template <class T> QStringList SelectColumns(const QString &table, const TDataColumns<T> &columns)
{
    QStringList sql;
    for (size_t i = 0; i < columns.size(); ++i) {
        const QString &c = columns[i].Column.isEmpty() ? columns[i].Name : columns[i].Column;
        sql << QString("%1%2.%3%4").arg(i == 0 ? "Select " : "", table, c, i + 1 < columns.size() ? ", " : " ");
    }
    sql << QString("From %1 ").arg(table);
    return sql;
}

// Reads the query's current row into the object, column by column in order from position `first`.
template <class T> void ReadColumns(const TSQLQuery &query, T &object, const TDataColumns<T> &columns, int first = 0)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        const auto &c = columns[i];
        std::visit([&](auto member) { datacolumns::Read(query.Fields(first + int(i)), c.Type, c.Rule, object.*member); },
                   c.Field);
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

// Declares one input parameter per column, in order, with the value that the column's rule sends.
template <class T> void AddColumnParams(TProcedureCall &call, const T &object, const TDataColumns<T> &columns)
{
    for (const auto &c : columns) {
        const TValue value = std::visit([&](auto member) { return datacolumns::SendValue(c.Type, c.Rule, object.*member); },
                                        c.Field);
        call.Add(c.Param.isEmpty() ? "@" + c.Name : c.Param, c.Type, value, c.Width);
    }
}
