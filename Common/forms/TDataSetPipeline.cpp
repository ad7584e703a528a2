#include "TDataSetPipeline.h"

#include "ClientDataSet.h"

QList<TPipelineField> TDataSetPipeline::Fields() const
{
    QList<TPipelineField> fields;
    for (int i = 0; i < FDataSet.FieldCount(); ++i)
        fields.append({FDataSet.Fields(i).FieldName(), ReportFieldType(FDataSet.Fields(i).DataType())});
    return fields;
}

void TDataSetPipeline::Next()
{
    if (!Eof()) ++FRow;
}

bool TDataSetPipeline::Eof() const { return !FDataSet.Active() || FRow >= FDataSet.RecordCount(); }

QVariant TDataSetPipeline::Value(int field) const
{
    if (Eof() || field < 0 || field >= FDataSet.FieldCount()) return {};
    const QVariant v = FDataSet.RowValue(FRow, field);
    if (!v.isValid() || v.isNull()) return {};
    switch (FDataSet.Fields(field).DataType()) {
    case ftDateTime: return ToQDateTime(StorageToDateTime(ftDateTime, v));
    case ftCurrency: return StorageToCurrency(ftCurrency, v).ToDouble();
    default: return v;
    }
}
