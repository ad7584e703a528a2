#pragma once
// Plain read/write properties of the claim data classes, and readers that fill them from a row by column alias.
//
//   class TClaimLine {
//       DATA_PROPERTY(int, ServicePClaimPK)          // int ServicePClaimPK() const; void SetServicePClaimPK(...)
//   };
//   const TColumnMap<TClaimLine> columns[] = {
//       {"SERVICEPCLAIM.SERVICEPCLAIMPK", "SERVICEPCLAIMPK", ReadInt<&TClaimLine::SetServicePClaimPK>},
//   };
//
// A NULL column reads as 0, 0.0 or empty text, as the row sets read it.

#include "DataSet.h"

// A field F<Name> (value-initialised) with the getter <Name>() and the setter Set<Name>(). Leaves the class in
// its private section.
#define DATA_PROPERTY(Type, Name)                                                                                     \
public:                                                                                                               \
    Type Name() const { return F##Name; }                                                                             \
    void Set##Name(const Type &Value) { F##Name = Value; }                                                            \
                                                                                                                      \
private:                                                                                                              \
    Type F##Name{};

template <class T> using TColumnReader = void (*)(T &, const TField &);

// One column of a loader's SELECT: the source expression, its alias, and how the alias fills the object.
template <class T> struct TColumnMap
{
    const char *Source;
    const char *Alias;
    TColumnReader<T> Read;
};

template <auto Setter, class T> void ReadInt(T &object, const TField &field) { (object.*Setter)(field.AsInteger()); }
template <auto Setter, class T> void ReadText(T &object, const TField &field) { (object.*Setter)(field.AsString()); }
template <auto Setter, class T> void ReadDate(T &object, const TField &field) { (object.*Setter)(field.AsDateTime()); }
template <auto Setter, class T> void ReadMoney(T &object, const TField &field) { (object.*Setter)(field.AsCurrency()); }
// An integer or bit column: any value but 0 sets the flag.
template <auto Setter, class T> void ReadFlag(T &object, const TField &field) { (object.*Setter)(field.AsInteger() != 0); }

// Fills the object from the current row, column by column.
template <class T, std::size_t N> void ReadColumns(T &object, const TDataSet &row, const TColumnMap<T> (&columns)[N])
{
    for (const auto &c : columns) c.Read(object, row.FieldByName(c.Alias));
}

// "SOURCE ALIAS" items of a select list, comma-separated.
template <class T, std::size_t N> QStringList SelectItems(const TColumnMap<T> (&columns)[N])
{
    QStringList items;
    for (const auto &c : columns) items << QString("%1 %2").arg(c.Source, c.Alias);
    return items;
}
