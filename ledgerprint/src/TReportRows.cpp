#include "TReportRows.h"

#include "Currency.h"
#include "DbError.h"

#include <QDateTime>
#include <algorithm>

QVariant MoneyValue(const Currency &AValue) { return QVariant::fromValue(AValue); }
QVariant DateValue(TDateTime AValue) { return double(AValue); }

class TReportRows::TPipeline : public TReportPipeline
{
public:
    explicit TPipeline(const TReportRows &ARows) : FRows(ARows) {}
    void Open() override { FPos = 0; }
    QList<TPipelineField> Fields() const override { return FRows.FFields; }
    void First() override { FPos = 0; }
    void Next() override { if (FPos < FRows.Count()) ++FPos; }
    bool Eof() const override { return FPos >= FRows.Count(); }
    QVariant Value(int AField) const override
    {
        if (Eof() || AField < 0 || AField >= FRows.FFields.size()) return {};
        const QVariant v = FRows.FRows[size_t(FPos)][AField];
        if (!v.isValid() || v.isNull()) return {};
        switch (FRows.FFields[AField].Type) {
        case TReportFieldType::Currency: return v.value<Currency>().ToDouble();
        case TReportFieldType::Date:
        case TReportFieldType::DateTime: return ToQDateTime(v.toDouble());
        default: return v;
        }
    }

private:
    const TReportRows &FRows;
    int FPos = 0;
};

TReportRows::TReportRows(QList<TPipelineField> AFields) : FFields(std::move(AFields))
{
    for (int i = 0; i < FFields.size(); ++i) FIndex.insert(FFields[i].Name.toUpper(), i);
}

int TReportRows::Column(const QString &AName) const
{
    const auto it = FIndex.find(AName.toUpper());
    if (it == FIndex.end()) throw EDatabaseError(QString("Field '%1' not found").arg(AName));
    return it.value();
}

void TReportRows::Append(const QVariantHash &AValues)
{
    QVector<QVariant> row(FFields.size());
    for (auto it = AValues.begin(); it != AValues.end(); ++it) row[Column(it.key())] = it.value();
    FRows.push_back(std::move(row));
}

void TReportRows::SortBy(const QStringList &AColumns)
{
    std::vector<int> cols;
    for (const QString &c : AColumns) cols.push_back(Column(c));
    std::stable_sort(FRows.begin(), FRows.end(), [&](const QVector<QVariant> &a, const QVector<QVariant> &b) {
        for (int c : cols) {
            const QVariant &x = a[c], &y = b[c];
            const bool xn = !x.isValid() || x.isNull(), yn = !y.isValid() || y.isNull();
            if (xn || yn) {
                if (xn != yn) return xn;
                continue;
            }
            int r = 0;
            switch (FFields[c].Type) {
            case TReportFieldType::String:
            case TReportFieldType::Memo: r = x.toString().compare(y.toString(), Qt::CaseInsensitive); break;
            case TReportFieldType::Currency: {
                const Currency cx = x.value<Currency>(), cy = y.value<Currency>();
                r = cx < cy ? -1 : (cy < cx ? 1 : 0);
                break;
            }
            default: {
                const double dx = x.toDouble(), dy = y.toDouble();
                r = dx < dy ? -1 : (dy < dx ? 1 : 0);
            }
            }
            if (r != 0) return r < 0;
        }
        return false;
    });
}

QVariant TReportRows::Value(int ARow, const QString &AColumn) const { return FRows.at(size_t(ARow))[Column(AColumn)]; }

Currency TReportRows::Money(int ARow, const QString &AColumn) const
{
    const QVariant v = Value(ARow, AColumn);
    return v.isValid() && !v.isNull() ? v.value<Currency>() : Currency();
}

QString TReportRows::Text(int ARow, const QString &AColumn) const { return Value(ARow, AColumn).toString(); }

void TReportRows::SetValue(int ARow, const QString &AColumn, const QVariant &AValue)
{
    FRows.at(size_t(ARow))[Column(AColumn)] = AValue;
}

std::shared_ptr<TReportPipeline> TReportRows::Pipeline() const { return std::make_shared<TPipeline>(*this); }
