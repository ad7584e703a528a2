#include "DataColumns.h"

#include "CommonRoutines.h"
#include "TCryptoAPI.h"

namespace datacolumns {

TValue SendValue(TFieldType, TSendRule rule, int value)
{
    return rule == TSendRule::KeyOrNull ? KeyOrNull(value) : TValue(value);
}

TValue SendValue(TFieldType type, TSendRule rule, const QString &value)
{
    const bool blank = (rule == TSendRule::TextOrNull || rule == TSendRule::Encrypted) && TextOrNull(value).IsNull();
    if (blank) return NullValue(type);
    if (rule == TSendRule::Encrypted) return TValue(type, EncryptValue(value));
    return TValue(type, TextValue(value).Data);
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
    case TSendRule::FloatOrNull: return value > 0.0 ? TValue(value) : NullValue(type);
    default: return type == ftDateTime ? DateTimeValue(value) : TValue(value);
    }
}

TValue SendValue(TFieldType, TSendRule, bool value) { return TValue(value); }

TValue SendValue(TFieldType, TSendRule rule, const QByteArray &value)
{
    return rule == TSendRule::TextOrNull && value.isEmpty() ? NullValue(ftBlob) : TValue(value);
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

void Read(const TField &field, TFieldType, TSendRule, QByteArray &value) { value = field.AsBytes(); }

} // namespace datacolumns
