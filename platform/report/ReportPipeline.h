#pragma once
// The data side of the report engine. A pipeline is a forward cursor over typed rows; the engine reads each
// pipeline once per opening into its own row store, so a pipeline needs no bookmarks or filters of its own.
// Two kinds live here: rows a program hands in (TMemoryPipeline) and SQL text whose parameters are always bound
// (TSqlPipeline), run on a read-only connection so that no template can change data. Other row sets plug in
// by implementing TReportPipeline.

#include "ReportTemplate.h"
#include "Values.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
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

// The report's type of a database field type (text for what it does not know).
TReportFieldType ReportFieldType(TFieldType type);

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

class TSQLConnection;

// The connection a report's SQL runs on: a read-only connection of its own to the database of the program's
// connection, opened at the first query and closed with its last user. The program's connection never runs a
// template's SQL, and is left as it is. Queries of one report share it.
class TReportQueryConnection
{
public:
    explicit TReportQueryConnection(const QSqlDatabase &source);
    ~TReportQueryConnection();
    TReportQueryConnection(const TReportQueryConnection &) = delete;
    TReportQueryConnection &operator=(const TReportQueryConnection &) = delete;

    // Opens it when needed. Throws EReportError when the program's connection is not open or no read-only
    // connection can be opened beside it.
    TSQLConnection &Connection();

private:
    QSqlDatabase FSource;
    std::unique_ptr<TSQLConnection> FConnection;
};

using TReportQueryConnectionPtr = std::shared_ptr<TReportQueryConnection>;

// SQL text on a read-only connection. Every ":NAME" placeholder is bound from the parameter values; a
// placeholder without a value is an error, so nothing is ever pasted into the statement. A statement that would
// change data is refused, and the message names the pipeline.
class TSqlPipeline : public TReportPipeline
{
public:
    // On a read-only connection of its own to the database of `db`.
    TSqlPipeline(const QSqlDatabase &db, const QString &sql);
    // On a connection it shares with the other queries of the report; `name` is the pipeline's, for messages.
    TSqlPipeline(TReportQueryConnectionPtr connection, const QString &sql, const QString &name = QString());
    ~TSqlPipeline() override;

    QString Name() const { return FName; }
    // The fields the query would return, from the prepared statement: nothing is run (a query over a million
    // rows lists its fields at once). Throws EReportError, for a query that would change data too.
    QList<TPipelineField> DescribeFields();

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

    // The message of a pipeline whose query would change data.
    static QString WritesDataText(const QString &pipeline);

private:
    void Execute();
    void Fetch();
    [[noreturn]] void Fail(const QString &what, const QString &why);
    [[noreturn]] void FailFor(const QSqlError &error);   // a statement the engine stopped for its time says so
    QString Label() const;   // "The query of the pipeline X" or "The report's query"
    struct TQuery;
    TReportQueryConnectionPtr FConnection;
    QString FName;
    QString FSql;
    QStringList FParamNames;
    QMap<QString, QVariant> FParams;   // upper-case names
    std::unique_ptr<TQuery> FQuery;
    QList<TPipelineField> FFields;
    bool FEof = true;
    bool FAtStart = false;
};
