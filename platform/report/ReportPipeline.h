#pragma once
// The data side of the report engine. A pipeline is a forward cursor over typed rows; the engine reads each
// pipeline once per opening into its own row store, so a pipeline needs no bookmarks or filters of its own.
// Two kinds live here: rows a program hands in (TMemoryPipeline) and SQL text on a connection whose
// parameters are always bound (TSqlPipeline). Other row sets plug in by implementing TReportPipeline.

#include "ReportTemplate.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <initializer_list>
#include <memory>

struct TPipelineField
{
    QString Name;
    TReportFieldType Type = TReportFieldType::String;
};

class TReportPipeline
{
public:
    virtual ~TReportPipeline();

    // (Re)opens with the current parameter values. Throws EReportError.
    virtual void Open() = 0;
    virtual void Close() {}
    // Valid after Open.
    virtual QList<TPipelineField> Fields() const = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Eof() const = 0;
    virtual QVariant Value(int field) const = 0;   // a null QVariant for NULL

    // The names of the parameters the pipeline's query takes (without the colon); none by default.
    virtual QStringList ParamNames() const { return {}; }
    virtual void SetParamValue(const QString &name, const QVariant &value);

    int FieldIndex(const QString &name) const;   // case-insensitive; -1 when missing
};

using TReportPipelinePtr = std::shared_ptr<TReportPipeline>;

// Rows held in memory: what a program hands to a report by name, and what tests build.
class TMemoryPipeline : public TReportPipeline
{
public:
    explicit TMemoryPipeline(QList<TPipelineField> fields);

    void AppendRow(QVector<QVariant> values);   // one value per field, in field order
    void AppendRow(std::initializer_list<QVariant> values) { AppendRow(QVector<QVariant>(values)); }
    void Clear() { FRows.clear(); FPos = 0; }
    int RowCount() const { return int(FRows.size()); }

    void Open() override { FPos = 0; }
    QList<TPipelineField> Fields() const override { return FFields; }
    void First() override { FPos = 0; }
    void Next() override { if (FPos < int(FRows.size())) ++FPos; }
    bool Eof() const override { return FPos >= int(FRows.size()); }
    QVariant Value(int field) const override;

private:
    QList<TPipelineField> FFields;
    std::vector<QVector<QVariant>> FRows;
    int FPos = 0;
};

// SQL text on a connection. Every ":NAME" placeholder is bound from the parameter values; a placeholder
// without a value is an error, so nothing is ever pasted into the statement.
class TSqlPipeline : public TReportPipeline
{
public:
    TSqlPipeline(const QSqlDatabase &db, const QString &sql);
    ~TSqlPipeline() override;

    void Open() override;
    void Close() override;
    QList<TPipelineField> Fields() const override { return FFields; }
    void First() override;
    void Next() override;
    bool Eof() const override { return FEof; }
    QVariant Value(int field) const override;
    QStringList ParamNames() const override { return FParamNames; }
    void SetParamValue(const QString &name, const QVariant &value) override;

    // The placeholder names of a statement, in order of first use; quoted text, comments and "::" casts skipped.
    static QStringList ParseParamNames(const QString &sql);
    // The statement with its comments blanked out (the database layer's placeholder scan does not skip them).
    static QString WithoutComments(const QString &sql);

private:
    void Execute();
    struct TQuery;
    QSqlDatabase FDb;
    QString FSql;
    QStringList FParamNames;
    QMap<QString, QVariant> FParams;   // upper-case names
    std::unique_ptr<TQuery> FQuery;
    QList<TPipelineField> FFields;
    bool FEof = true;
    bool FAtStart = false;
};
