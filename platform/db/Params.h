#pragma once
// Parameters of statements and stored procedures: ordered, typed, NULL-able.
//   query.Params().ParamByName("PK").SetAsInteger(5);
//   proc.Params().Add("@AdmitDate", ftDateTime).SetAsDateTime(d);      // declared in the procedure's order
//   proc.Params().Add("@NextAdmissionPK", ftInteger, ptOutput);
// Names are matched without regard to letter case. A parameter without a value is NULL.

#include "Values.h"

#include <QStringList>
#include <memory>
#include <vector>

enum TParamType { ptInput, ptOutput, ptInputOutput, ptResult };

// A table-valued parameter: named columns and rows of typed values, in order.
class TTableValue
{
public:
    TTableValue() = default;
    TTableValue(const QString &typeName, const QStringList &columns) : TypeName(typeName), Columns(columns) {}

    QString TypeName;
    QStringList Columns;
    std::vector<std::vector<TValue>> Rows;

    int ColumnIndex(const QString &column) const;   // -1 when absent
    void AddRow(std::vector<TValue> row);            // throws when the row has the wrong width
    const TValue &Value(int row, const QString &column) const;
    int RowCount() const { return int(Rows.size()); }
};

class TParam
{
public:
    explicit TParam(const QString &name, TFieldType type = ftUnknown, TParamType paramType = ptInput, int size = 0);

    const QString &Name() const { return FName; }
    TFieldType DataType() const { return FValue.Type; }
    void SetDataType(TFieldType type);
    TParamType ParamType() const { return FParamType; }
    void SetParamType(TParamType t) { FParamType = t; }
    int Size() const { return FSize; }
    void SetSize(int size) { FSize = size; }

    bool IsNull() const { return FValue.IsNull(); }
    void Clear() { FValue.Data = QVariant(); }   // NULL, keeping the type

    // The value with its type. Assigning converts to the declared type; an untyped parameter takes the value's.
    const TValue &Value() const { return FValue; }
    void SetValue(const TValue &value);

    int AsInteger() const;
    qint64 AsLargeInt() const;
    QString AsString() const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;
    Currency AsCurrency() const;
    double AsFloat() const;
    QByteArray AsBytes() const;
    const TTableValue &AsTable() const;

    void SetAsInteger(qint64 v);
    void SetAsString(const QString &v);
    void SetAsMemo(const QString &v);
    void SetAsDateTime(TDateTime v);
    void SetAsBoolean(bool v);
    void SetAsCurrency(Currency v);
    void SetAsFloat(double v);
    void SetAsBytes(const QByteArray &v);
    void SetAsTable(const TTableValue &v);

private:
    void Set(TFieldType natural, const QVariant &storage);

    QString FName;
    TParamType FParamType;
    int FSize;
    TValue FValue;
    std::shared_ptr<TTableValue> FTable;
};

class TParams
{
public:
    TParams() = default;
    TParams(const TParams &other);
    TParams &operator=(const TParams &other);
    TParams(TParams &&) = default;
    TParams &operator=(TParams &&) = default;

    TParam &Add(const QString &name, TFieldType type = ftUnknown, TParamType paramType = ptInput, int size = 0);
    TParam &ParamByName(const QString &name);             // throws "Parameter 'X' not found"
    const TParam &ParamByName(const QString &name) const;
    TParam *FindParam(const QString &name);
    const TParam *FindParam(const QString &name) const;
    int Count() const { return int(FItems.size()); }
    TParam &operator[](int index) { return *FItems.at(index); }
    const TParam &operator[](int index) const { return *FItems.at(index); }
    void Clear() { FItems.clear(); }

    auto begin() { return FItems.begin(); }
    auto end() { return FItems.end(); }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<std::unique_ptr<TParam>> FItems;
};

// The parameters of a statement's :NAME list: values kept for the names that stay, new names NULL.
TParams SyncParams(const TParams &current, const QStringList &names);

// Name/value pairs for one-off statements: {{"PK", 5}, {"D", DateTimeValue(d)}}.
using TParamValues = std::vector<std::pair<QString, TValue>>;
TParams MakeParams(const TParamValues &values);
