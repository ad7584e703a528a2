#pragma once
// Run-time state of one report generation, shared by the generator and the script host (not a public API).

#include "Currency.h"
#include "ReportPipeline.h"
#include "ReportTemplate.h"

#include <QHash>
#include <QVariant>
#include <vector>

struct TAccumulator
{
    long long Count = 0;      // records
    long long Values = 0;     // non-null values
    Currency CurrencySum;
    double DoubleSum = 0;
    bool HasDouble = false;
    QVariant Min, Max;

    void Reset() { *this = TAccumulator(); }
    void Add(const QVariant &value);
    QVariant Result(TCalcType type) const;
};

struct TCompState
{
    const TReportComponent *Def = nullptr;
    QString Source;           // the name scripts and error messages use
    int Body = 0;             // the body the component lies in
    int DataSource = -1;      // for field-bound components
    int Field = -1;
    // Properties a script may change; they keep their value for the rest of the pass.
    bool Visible = true;
    QString Text;
    TReportFont Font;
    double Left = 0, Top = 0, Width = 0, Height = 0;
    bool Checked = false;
    // The print under way: the value and text computed for it (a script may replace the text).
    QVariant PrintValue;
    QString PrintText;
    QString FormattedText;    // PrintText before any script changed it
    // Variables and calcs.
    QVariant Value;
    TAccumulator Acc;
    // Repeated-value suppression.
    QString LastText;
    bool HasLast = false;

    // The text comes from data, not from the persistent Text.
    bool UsesPrintText() const
    {
        switch (Def->Kind) {
        case TComponentKind::Label: return false;
        case TComponentKind::Memo:
        case TComponentKind::Barcode: return !Def->Field.isEmpty();
        default: return true;
        }
    }
};

struct TBandState
{
    const TReportBand *Def = nullptr;
    QString Source;
    bool Visible = true;
    double Height = 0;
};

struct TDataSource
{
    QString Name;
    const TPipelineDef *Def = nullptr;
    TReportPipelinePtr Pipeline;
    QList<TPipelineField> Fields;
    QHash<QString, int> FieldIndex;   // upper-case names
    std::vector<QVector<QVariant>> Rows;
    bool Loaded = false;
    // Master-detail.
    int Master = -1;
    std::vector<std::pair<int, int>> Links;   // (master field, detail field)
    bool LinkByParams = false;                // the detail's query takes the link values as parameters
    QString LoadedKey;
    QHash<QString, std::vector<int>> LinkIndex;
    // The rows in range and the current one.
    std::vector<int> Range;
    int Cur = -1;

    const QVector<QVariant> *Row() const
    {
        return Cur >= 0 && Cur < int(Range.size()) ? &Rows[size_t(Range[size_t(Cur)])] : nullptr;
    }
    QVariant Value(int field) const
    {
        const QVector<QVariant> *r = Row();
        return r && field >= 0 && field < r->size() ? r->at(field) : QVariant();
    }
    int Find(const QString &field) const { return FieldIndex.value(field.toUpper(), -1); }
};

struct TReportVars
{
    int PageNo = 0;
    int PageCount = 0;
    int AbsolutePageNo = 0;
    bool FirstPass = false;
    bool TwoPass = false;
    QString DocumentName;
    // What bounds the scripts of one generation: the template they belong to (named when they are stopped), their
    // time together and how far the program's memory may grow while one runs (0: no limit).
    QString TemplateName;
    int ScriptBudgetMs = 0;
    qint64 ScriptMemoryLimit = 0;
};

// What the script host asks of the generator.
class IReportScriptData
{
public:
    virtual ~IReportScriptData() = default;
    virtual bool FieldValue(int dataSource, const QString &field, QVariant &value) = 0;
    virtual int RecordCount(int dataSource) = 0;
};
