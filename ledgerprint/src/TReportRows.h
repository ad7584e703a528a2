#pragma once
// The in-memory result set of a report that builds its rows in code: named columns, rows appended one by one,
// an optional sort, and a report pipeline over it. Money is kept as Currency, dates as TDateTime; the pipeline
// hands them to the report as numbers and date-times.
//
//   TReportRows rows({{"PatientName", TReportFieldType::String}, {"Total", TReportFieldType::Currency}});
//   rows.Append({{"PatientName", "Doe, Jane"}, {"Total", QVariant::fromValue(Currency(10))}});
//   rows.SortBy({"PatientName"});
//   SetReportPipeline(rows.Pipeline());

#include "ReportPipeline.h"
#include "TDateTime.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class Currency;

class TReportRows
{
public:
    explicit TReportRows(QList<TPipelineField> AFields);

    void Clear() { FRows.clear(); }
    // One row; columns not named stay empty (null).
    void Append(const QVariantHash &AValues);
    int Count() const { return int(FRows.size()); }
    const QList<TPipelineField> &Fields() const { return FFields; }
    // Sorts the rows by these columns (text without regard to case, empty first); the order of equal rows stays.
    void SortBy(const QStringList &AColumns);

    QVariant Value(int ARow, const QString &AColumn) const;
    Currency Money(int ARow, const QString &AColumn) const;   // 0 for an empty value
    QString Text(int ARow, const QString &AColumn) const;
    void SetValue(int ARow, const QString &AColumn, const QVariant &AValue);

    // A pipeline over the rows as they are when it reads them.
    std::shared_ptr<TReportPipeline> Pipeline() const;

private:
    class TPipeline;
    int Column(const QString &AName) const;
    QList<TPipelineField> FFields;
    QHash<QString, int> FIndex;
    std::vector<QVector<QVariant>> FRows;
};

QVariant MoneyValue(const Currency &AValue);
QVariant DateValue(TDateTime AValue);
