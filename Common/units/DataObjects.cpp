#include "DataObjects.h"

TValue KeyOrNull(int key) { return key < 1 ? NullValue(ftInteger) : TValue(key); }
TValue DateOrNull(TDateTime value) { return value <= 2.0 ? NullValue(ftDateTime) : DateTimeValue(value); }
TValue TextOrNull(const QString &value) { return value.trimmed().isEmpty() ? NullValue(ftString) : TValue(value); }
TValue TextValue(const QString &value) { return TValue(value.isNull() ? QStringLiteral("") : value); }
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

QStringList SelectColumnLines(const QString &ATable, std::initializer_list<const char *> AColumns, bool AMore)
{
    QStringList lines;
    for (const char *column : AColumns) lines << QString("%1%2.%3, ").arg(lines.isEmpty() ? "SELECT " : "", ATable, column);
    if (!AMore && !lines.isEmpty()) lines.last().replace(lines.last().size() - 2, 2, " ");
    return lines;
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
