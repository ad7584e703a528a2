#include "Params.h"

#include "DbError.h"

// ---- TTableValue

int TTableValue::ColumnIndex(const QString &column) const
{
    for (int i = 0; i < Columns.size(); ++i)
        if (Columns[i].compare(column, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void TTableValue::AddRow(std::vector<TValue> row)
{
    if (int(row.size()) != Columns.size())
        throw EDatabaseError(QString("A row of %1 has %2 values for %3 columns")
                                 .arg(TypeName.isEmpty() ? QStringLiteral("the table") : TypeName)
                                 .arg(row.size())
                                 .arg(Columns.size()));
    Rows.push_back(std::move(row));
}

const TValue &TTableValue::Value(int row, const QString &column) const
{
    const int c = ColumnIndex(column);
    if (c < 0) throw EDatabaseError(QString("Column '%1' not found in %2").arg(column, TypeName));
    return Rows.at(row).at(c);
}

// ---- TParam


TParam::TParam(const QString &name, TFieldType type, TParamType paramType, int size)
    : FName(name), FParamType(paramType), FSize(size), FValue(type, QVariant())
{
}

void TParam::SetDataType(TFieldType type)
{
    if (type == FValue.Type) return;
    FValue = TValue(type, (type == ftUnknown || type == ftTable) ? FValue.Data : ConvertStorage(FValue.Type, FValue.Data, type));
}

void TParam::SetValue(const TValue &value)
{
    if (value.Type == ftTable) {
        FValue.Type = ftTable;
        return;
    }
    if (FValue.Type == ftUnknown) FValue = value;
    else Set(value.Type, value.Data);
}

void TParam::Set(TFieldType natural, const QVariant &storage)
{
    if (FValue.Type == ftUnknown || FValue.Type == natural) FValue = TValue(natural, storage);
    else FValue.Data = ConvertStorage(natural, storage, FValue.Type);
}

int TParam::AsInteger() const { return int(AsLargeInt()); }
qint64 TParam::AsLargeInt() const { return StorageToInt64(FValue.Type, FValue.Data); }
QString TParam::AsString() const { return StorageToString(FValue.Type, FValue.Data); }
TDateTime TParam::AsDateTime() const { return StorageToDateTime(FValue.Type, FValue.Data); }
bool TParam::AsBoolean() const { return StorageToBoolean(FValue.Type, FValue.Data); }
Currency TParam::AsCurrency() const { return StorageToCurrency(FValue.Type, FValue.Data); }
double TParam::AsFloat() const { return StorageToFloat(FValue.Type, FValue.Data); }
QByteArray TParam::AsBytes() const { return StorageToBytes(FValue.Type, FValue.Data); }

const TTableValue &TParam::AsTable() const
{
    static const TTableValue empty;
    return FTable ? *FTable : empty;
}

void TParam::SetAsInteger(qint64 v) { Set(ftInteger, qlonglong(v)); }
void TParam::SetAsString(const QString &v) { Set(ftString, v); }
void TParam::SetAsMemo(const QString &v) { Set(ftMemo, v); }
void TParam::SetAsDateTime(TDateTime v) { Set(ftDateTime, v); }
void TParam::SetAsBoolean(bool v) { Set(ftBoolean, v); }
void TParam::SetAsCurrency(Currency v) { Set(ftCurrency, qlonglong(v.Raw())); }
void TParam::SetAsFloat(double v) { Set(ftFloat, v); }
void TParam::SetAsBytes(const QByteArray &v) { Set(ftBlob, v); }

void TParam::SetAsTable(const TTableValue &v)
{
    FTable = std::make_shared<TTableValue>(v);
    FValue = TValue(ftTable, QVariant(true));
}

// ---- TParams

TParams::TParams(const TParams &other) { *this = other; }

TParams &TParams::operator=(const TParams &other)
{
    if (this == &other) return *this;
    FItems.clear();
    for (const auto &p : other.FItems) FItems.push_back(std::make_unique<TParam>(*p));
    return *this;
}

TParam &TParams::Add(const QString &name, TFieldType type, TParamType paramType, int size)
{
    FItems.push_back(std::make_unique<TParam>(name, type, paramType, size));
    return *FItems.back();
}

TParam *TParams::FindParam(const QString &name)
{
    for (auto &p : FItems)
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0) return p.get();
    return nullptr;
}

const TParam *TParams::FindParam(const QString &name) const
{
    return const_cast<TParams *>(this)->FindParam(name);
}

TParam &TParams::ParamByName(const QString &name)
{
    if (TParam *p = FindParam(name)) return *p;
    throw EDatabaseError(QString("Parameter '%1' not found").arg(name));
}

const TParam &TParams::ParamByName(const QString &name) const
{
    return const_cast<TParams *>(this)->ParamByName(name);
}

TParams SyncParams(const TParams &current, const QStringList &names)
{
    TParams synced;
    for (const QString &name : names) {
        if (const TParam *old = current.FindParam(name)) synced.Add(old->Name()) = *old;
        else synced.Add(name);
    }
    return synced;
}

TParams MakeParams(const TParamValues &values)
{
    TParams params;
    for (const auto &[name, value] : values) params.Add(name).SetValue(value);
    return params;
}
