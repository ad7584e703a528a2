#include "DataSet.h"

#include "DbError.h"
#include "Format.h"

// ---- TField

TField::TField(TDataSet *dataSet, const QString &name, TFieldType type, int size, TFieldKind kind)
    : FDataSet(dataSet), FName(name), FType(type), FSize(size), FKind(kind)
{
}

bool TField::IsNull() const { return !Value().isValid(); }
void TField::Clear() { FDataSet->SetFieldData(*this, QVariant()); }
QVariant TField::Value() const { return FDataSet->GetFieldData(*this); }
QVariant TField::OldValue() const { return FDataSet->GetOldFieldData(*this); }
void TField::SetValue(const TValue &value) { FDataSet->SetFieldData(*this, ConvertStorage(value.Type, value.Data, FType)); }
void TField::SetValue(const QVariant &value) { FDataSet->SetFieldData(*this, ToStorage(FType, value)); }

int TField::AsInteger() const { return int(AsLargeInt()); }
qint64 TField::AsLargeInt() const { return StorageToInt64(FType, Value()); }
QString TField::AsString() const { return StorageToString(FType, Value()); }
TDateTime TField::AsDateTime() const { return StorageToDateTime(FType, Value()); }
bool TField::AsBoolean() const { return StorageToBoolean(FType, Value()); }
Currency TField::AsCurrency() const { return StorageToCurrency(FType, Value()); }
double TField::AsFloat() const { return StorageToFloat(FType, Value()); }
QByteArray TField::AsBytes() const { return StorageToBytes(FType, Value()); }

void TField::SetAsInteger(qint64 v) { SetValue(TValue(v)); }
void TField::SetAsString(const QString &v) { SetValue(TValue(v)); }
void TField::SetAsDateTime(TDateTime v) { SetValue(DateTimeValue(v)); }
void TField::SetAsBoolean(bool v) { SetValue(TValue(v)); }
void TField::SetAsCurrency(Currency v) { SetValue(TValue(v)); }
void TField::SetAsFloat(double v) { SetValue(TValue(v)); }
void TField::SetAsBytes(const QByteArray &v) { SetValue(TValue(v)); }

QString TField::DisplayText() const
{
    if (OnGetText) return OnGetText(*this);
    const QVariant v = Value();
    if (!v.isValid()) return {};
    // The locale's settings are worked out only for the values that are formatted with them (a grid asks per cell).
    switch (FType) {
    case ftCurrency:
        return FormatCurr(DisplayFormat.isEmpty() ? QStringLiteral("#,##0.00") : DisplayFormat,
                          Currency::FromRaw(v.toLongLong()), LocaleFormatSettings());
    case ftFloat:
        return DisplayFormat.isEmpty() ? FloatToStr(v.toDouble(), LocaleFormatSettings())
                                       : FormatFloat(DisplayFormat, v.toDouble(), LocaleFormatSettings());
    case ftDateTime:
        return FormatDateTime(DisplayFormat.isEmpty() ? QStringLiteral("c") : DisplayFormat, v.toDouble(),
                              LocaleFormatSettings());
    case ftInteger:
        return DisplayFormat.isEmpty() ? QString::number(v.toLongLong())
                                       : FormatFloat(DisplayFormat, double(v.toLongLong()), LocaleFormatSettings());
    case ftBlob:
        return "(BLOB)";
    default:
        return StorageToString(FType, v);
    }
}

// ---- TDataSet

TDataSet::~TDataSet() = default;

namespace {
constexpr std::size_t ScannedFields = 12;
}

TField *TDataSet::FindField(const QString &name) const
{
    if (FFields.size() <= ScannedFields) {
        for (const auto &f : FFields)
            if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0) return f.get();
        return nullptr;
    }
    if (!FFieldIndexed) {
        FFieldIndex.clear();
        FFieldIndex.reserve(qsizetype(FFields.size()));
        for (const auto &f : FFields) IndexField(*f);
        FFieldIndexed = true;
    }
    // A name as the field spells it needs no folding.
    int i = FFieldIndex.value(name, -1);
    if (i < 0) i = FFieldIndex.value(name.toCaseFolded(), -1);
    return i >= 0 ? FFields[std::size_t(i)].get() : nullptr;
}

void TDataSet::IndexField(const TField &field) const
{
    // Names differ without regard to case, so a field's own spelling is never another field's folded one.
    FFieldIndex.insert(field.FieldName(), field.FIndex);
    FFieldIndex.insert(field.FieldName().toCaseFolded(), field.FIndex);
}

TField &TDataSet::FieldByName(const QString &name) const
{
    if (TField *f = FindField(name)) return *f;
    throw EDatabaseError(QString("Field '%1' not found").arg(name));
}

TField &TDataSet::FieldByName(const QString &name, int &hint) const
{
    // Names differ without regard to case: a field spelt exactly so is the one the look-up finds.
    if (hint >= 0 && std::size_t(hint) < FFields.size() && FFields[std::size_t(hint)]->FieldName() == name)
        return *FFields[std::size_t(hint)];
    TField &f = FieldByName(name);
    hint = f.Index();
    return f;
}

QStringList TDataSet::FieldNames() const
{
    QStringList l;
    for (const auto &f : FFields) l << f->FieldName();
    return l;
}

TField &TDataSet::AddFieldDef(const QString &name, TFieldType type, int size, TFieldKind kind)
{
    if (FindField(name)) throw EDatabaseError(QString("Duplicate field name '%1'").arg(name));
    auto f = std::make_unique<TField>(this, name, type, size, kind);
    f->FIndex = int(FFields.size());
    if (FFieldIndexed) IndexField(*f);
    FFields.push_back(std::move(f));
    return *FFields.back();
}

void TDataSet::RemoveFields(const std::function<bool(const TField &)> &which)
{
    std::erase_if(FFields, [&](const std::unique_ptr<TField> &f) { return which(*f); });
    for (int i = 0; i < int(FFields.size()); ++i) FFields[i]->FIndex = i;
    FFieldIndexed = false;
}

void TDataSet::ClearFields()
{
    FFields.clear();
    FFieldIndexed = false;
}
