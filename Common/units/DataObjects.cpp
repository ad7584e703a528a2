#include "DataObjects.h"

#include "CommonRoutines.h"
#include "TCryptoAPI.h"

TValue KeyOrNull(int key) { return key < 1 ? NullValue(ftInteger) : TValue(key); }
TValue DateOrNull(TDateTime value) { return value <= 2.0 ? NullValue(ftDateTime) : DateTimeValue(value); }
TValue TextOrNull(const QString &value) { return value.trimmed().isEmpty() ? NullValue(ftString) : TValue(value); }
TValue AmountOrNull(Currency value) { return value > Currency() ? TValue(value) : NullValue(ftCurrency); }
TValue AmountOrNull(double value) { return value > 0.0 ? TValue(value) : NullValue(ftFloat); }
TValue CentsOrNull(Currency value) { return value.Raw() > 90 ? TValue(value) : NullValue(ftCurrency); }
TValue CentsOrNull(double value) { return value > 0.009 ? TValue(value) : NullValue(ftFloat); }
TValue SignedCentsOrNull(Currency value)
{
    return value.Raw() > 90 || value.Raw() < -90 ? TValue(value) : NullValue(ftCurrency);
}

std::unique_ptr<TSQLConnection> DataConnection(const QString &definition)
{
    return TDataServices::GetConnection(definition);
}

void OpenLoader(TSQLQuery &query, const QStringList &sql, const TParamValues &params)
{
    query.SQL() = sql;
    for (const auto &[name, value] : params) query.ParamByName(name).SetValue(value);
    query.Open();
}

QStringList DayRangeCondition(const QString &column, TDateTime firstDay, TDateTime lastDay, TParamValues &params)
{
    params.push_back({"FromDay", DateTimeValue(DateOf(firstDay))});
    params.push_back({"BeforeDay", DateTimeValue(DateOf(lastDay + 1.0))});
    return {"Where " + column + " >= :FromDay ", "And " + column + " < :BeforeDay "};
}

QString KeyListParams(const QString &name, const std::vector<int> &keys, TParamValues &params)
{
    QStringList placeholders;
    for (size_t i = 0; i < keys.size(); ++i) {
        const QString param = name + QString::number(i);
        placeholders << ":" + param;
        params.push_back({param, keys[i]});
    }
    return "(" + placeholders.join(", ") + ")";
}

TProcedureCall::TProcedureCall(const QString &procedureName, const QString &definition)
    : FName(procedureName), FDefinition(definition)
{
    FParams.Add("@RETURN_VALUE", ftInteger, ptResult);
}

TProcedureCall &TProcedureCall::Add(const QString &name, const TValue &value, int size)
{
    return Add(name, value.Type, value, size);
}

TProcedureCall &TProcedureCall::Add(const QString &name, TFieldType type, const TValue &value, int size)
{
    FParams.Add(name, type, ptInput, size).SetValue(value);
    return *this;
}

TProcedureCall &TProcedureCall::AddTable(const QString &name, const TTableValue &table)
{
    FParams.Add(name, ftTable).SetAsTable(table);
    return *this;
}

int TProcedureCall::Execute(const QString &outputKey)
{
    TParams params = FParams;
    if (!outputKey.isEmpty()) params.Add(outputKey, ftInteger, ptOutput);
    auto conn = DataConnection(FDefinition);
    conn->Open();
    TSQLStoredProc proc(*conn, FName);
    proc.Params() = params;
    proc.ExecProc();
    conn->Close();
    FReturnValue = proc.ParamByName("@RETURN_VALUE").AsInteger();
    return outputKey.isEmpty() ? 0 : proc.ParamByName(outputKey).AsInteger();
}

// ---- column tables

namespace datacolumns {

TValue SendValue(TFieldType, TSendRule rule, int value)
{
    switch (rule) {
    case TSendRule::KeyOrNull: return KeyOrNull(value);
    case TSendRule::CountOrNull: return value < 0 ? NullValue(ftInteger) : TValue(value);
    case TSendRule::NonZeroOrNull: return value == 0 ? NullValue(ftInteger) : TValue(value);
    default: return TValue(value);
    }
}

TValue SendValue(TFieldType type, TSendRule rule, const QString &value)
{
    switch (rule) {
    case TSendRule::TextOrNull: return TextOrNull(value).IsNull() ? NullValue(type) : TValue(type, value);
    case TSendRule::TrimmedOrNull: {
        const QString t = value.trimmed();
        return t.isEmpty() ? NullValue(type) : TValue(type, t);
    }
    case TSendRule::Encrypted: return TextOrNull(value).IsNull() ? NullValue(type) : TValue(type, EncryptValue(value));
    default: return TValue(type, value);
    }
}

TValue SendValue(TFieldType type, TSendRule rule, double value)
{
    switch (rule) {
    case TSendRule::DateOrNull: return DateOrNull(value);
    case TSendRule::TimeOrNull: return value < 0.0 ? NullValue(ftDateTime) : DateTimeValue(value);
    case TSendRule::AmountOrNull:
        if (value <= 0.0) return NullValue(type);
        // Money goes in the declared type; a currency value keeps its ten-thousandths exactly.
        return type == ftCurrency ? TValue(Currency::FromDouble(value)) : TValue(Currency::FromDouble(value).ToDouble());
    case TSendRule::FloatOrNull: return AmountOrNull(value);
    case TSendRule::CentsOrNull: return CentsOrNull(value);
    default: return type == ftDateTime ? DateTimeValue(value) : TValue(value);
    }
}

TValue SendValue(TFieldType, TSendRule, bool value) { return TValue(value); }

TValue SendValue(TFieldType, TSendRule rule, Currency value)
{
    switch (rule) {
    case TSendRule::AmountOrNull: return AmountOrNull(value);
    case TSendRule::CentsOrNull: return CentsOrNull(value);
    case TSendRule::SignedCentsOrNull: return SignedCentsOrNull(value);
    default: return TValue(value);
    }
}

TValue SendValue(TFieldType, TSendRule rule, const QByteArray &value)
{
    return rule == TSendRule::TextOrNull && value.isEmpty() ? NullValue(ftBlob) : TValue(value);
}

TValue SendValue(TFieldType, TSendRule rule, const TEncryptedSSN &value)
{
    return value.StoredValue(rule == TSendRule::TrimmedOrNull);
}

void Read(const TField &field, TFieldType, TSendRule, int &value) { value = field.AsInteger(); }

void Read(const TField &field, TFieldType, TSendRule rule, QString &value)
{
    if (rule != TSendRule::Encrypted) {
        value = field.AsString();
        return;
    }
    value.clear();
    if (field.IsNull()) return;
    bool ok = true;
    const QString plain = DecryptValue(field.AsString(), &ok);
    // An empty value in its place would be saved back over the stored one.
    if (!ok) throw ECryptoError(QString("The stored value of %1 could not be decrypted.").arg(field.FieldName()));
    value = plain;
}

void Read(const TField &field, TFieldType type, TSendRule rule, double &value)
{
    if (rule == TSendRule::TimeOrNull && field.IsNull()) value = UnsetDate;
    else value = type == ftDateTime ? field.AsDateTime() : field.AsFloat();
}

void Read(const TField &field, TFieldType, TSendRule, bool &value) { value = field.AsBoolean(); }

void Read(const TField &field, TFieldType, TSendRule, Currency &value) { value = field.AsCurrency(); }

void Read(const TField &field, TFieldType, TSendRule, QByteArray &value) { value = field.AsBytes(); }

void Read(const TField &field, TFieldType, TSendRule, TEncryptedSSN &value) { value.Load(field.AsString()); }

QString SelectItem(const QString &table, const QString &name, const QString &column, const QString &expression)
{
    if (!expression.isEmpty()) return expression + " " + name;
    return table + "." + (column.isEmpty() ? name : column);
}

} // namespace datacolumns
