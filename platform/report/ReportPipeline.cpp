#include "ReportPipeline.h"

#include "Currency.h"
#include "DbError.h"
#include "ReadOnlySql.h"
#include "ReportLimits.h"
#include "TDateTime.h"
#include "Values.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

TReportPipeline::~TReportPipeline() = default;

void TReportPipeline::SetParamValue(const QString &, const QVariant &) {}

int TReportPipeline::FieldIndex(const QString &name) const
{
    const auto fields = Fields();
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].Name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// ---------------------------------------------------------------- memory

TMemoryPipeline::TMemoryPipeline(QList<TPipelineField> fields) : FFields(std::move(fields)) {}

void TMemoryPipeline::AppendRow(QVector<QVariant> values)
{
    values.resize(FFields.size());
    FRows.push_back(std::move(values));
}

QVariant TMemoryPipeline::Value(int field) const
{
    if (FPos < 0 || FPos >= int(FRows.size()) || field < 0 || field >= FFields.size()) return {};
    return FRows[size_t(FPos)][field];
}

// ---------------------------------------------------------------- SQL

TReportQueryConnection::TReportQueryConnection(const QSqlDatabase &source) : FSource(source) {}

TReportQueryConnection::~TReportQueryConnection() = default;

TSQLConnection &TReportQueryConnection::Connection()
{
    if (FConnection && FConnection->Connected()) return *FConnection;
    if (!FSource.isValid() || !FSource.isOpen()) throw EReportError("The report's database connection is not open.");
    try {
        TConnectionProfile profile = ReadOnlyProfileOf(FSource);
        profile.StatementTimeoutMs = ReportTimeBudgetMs();
        FConnection = std::make_unique<TSQLConnection>(profile);
        FConnection->Open();
    } catch (const EDatabaseError &e) {
        FConnection.reset();
        throw EReportError("The report's queries cannot run on a read-only connection: " + e.Message());
    }
    return *FConnection;
}

struct TSqlPipeline::TQuery
{
    explicit TQuery(const QSqlDatabase &db) : Q(db) {}
    QSqlQuery Q;
};

TSqlPipeline::TSqlPipeline(const QSqlDatabase &db, const QString &sql)
    : TSqlPipeline(std::make_shared<TReportQueryConnection>(db), sql)
{
}

TSqlPipeline::TSqlPipeline(TReportQueryConnectionPtr connection, const QString &sql, const QString &name)
    : FConnection(std::move(connection)), FName(name), FSql(WithoutComments(sql)), FParamNames(ParseParamNames(sql))
{
}

TSqlPipeline::~TSqlPipeline() = default;

QString TSqlPipeline::WritesDataText(const QString &pipeline)
{
    if (pipeline.isEmpty()) return "The report's query was refused: it would change data, and a report may only read data.";
    return QString("The pipeline %1 was refused: its query would change data, and a report may only read data.").arg(pipeline);
}

QString TSqlPipeline::Label() const
{
    return FName.isEmpty() ? QString("The report's query") : QString("The query of the pipeline %1").arg(FName);
}

namespace {

// Walks a statement: quoted text and identifiers are kept whole, comments are reported apart, so that
// placeholders are found only in the statement itself.
template <typename TOnText, typename TOnComment> void ScanSql(const QString &sql, TOnText onText, TOnComment onComment)
{
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        int j = i + 1;
        bool comment = false;
        if (c == '\'' || c == '"') {   // doubled quotes stay inside
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) { j += 2; continue; }
                    ++j;
                    break;
                }
                ++j;
            }
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            j = int(sql.indexOf('\n', i));
            if (j < 0) j = n;
            comment = true;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const int end = int(sql.indexOf("*/", i + 2));
            j = end < 0 ? n : end + 2;
            comment = true;
        } else {
            while (j < n && sql[j] != '\'' && sql[j] != '"' && !(sql[j] == '-' && j + 1 < n && sql[j + 1] == '-') &&
                   !(sql[j] == '/' && j + 1 < n && sql[j + 1] == '*'))
                ++j;
            onText(sql.mid(i, j - i), false);
            i = j;
            continue;
        }
        if (comment) onComment();
        else onText(sql.mid(i, j - i), true);
        i = j;
    }
}

} // namespace

QStringList TSqlPipeline::ParseParamNames(const QString &sql)
{
    QStringList names;
    ScanSql(
        sql,
        [&](const QString &part, bool quoted) {
            if (quoted) return;
            const int n = int(part.size());
            for (int i = 0; i < n; ++i) {
                if (part[i] != ':') continue;
                if (i + 1 < n && part[i + 1] == ':') { ++i; continue; }   // a cast
                if (i + 1 >= n || !(part[i + 1].isLetter() || part[i + 1] == '_')) continue;
                int j = i + 1;
                while (j < n && (part[j].isLetterOrNumber() || part[j] == '_')) ++j;
                const QString name = part.mid(i + 1, j - i - 1);
                if (!names.contains(name, Qt::CaseInsensitive)) names << name;
                i = j - 1;
            }
        },
        [] {});
    return names;
}

QString TSqlPipeline::WithoutComments(const QString &sql)
{
    QString out;
    ScanSql(sql, [&](const QString &part, bool) { out += part; }, [&] { out += ' '; });
    return out;
}

void TSqlPipeline::SetParamValue(const QString &name, const QVariant &value) { FParams[name.toUpper()] = value; }

TReportFieldType ReportFieldType(TFieldType t)
{
    switch (t) {
    case ftInteger: return TReportFieldType::Integer;
    case ftMemo: return TReportFieldType::Memo;
    case ftDateTime: return TReportFieldType::DateTime;
    case ftBoolean: return TReportFieldType::Boolean;
    case ftCurrency: return TReportFieldType::Currency;
    case ftFloat: return TReportFieldType::Float;
    case ftBlob: return TReportFieldType::Blob;
    default: return TReportFieldType::String;
    }
}

namespace {

TReportFieldType FieldTypeOf(const QMetaType &t)
{
    switch (t.id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort:
        return TReportFieldType::Integer;
    case QMetaType::Double: case QMetaType::Float:
        return TReportFieldType::Float;
    case QMetaType::Bool:
        return TReportFieldType::Boolean;
    case QMetaType::QDate:
        return TReportFieldType::Date;
    case QMetaType::QTime:
        return TReportFieldType::Time;
    case QMetaType::QDateTime:
        return TReportFieldType::DateTime;
    case QMetaType::QByteArray:
        return TReportFieldType::Blob;
    default:
        return TReportFieldType::String;
    }
}

QVariant BindableValue(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>().ToDouble();
    // Dates go in the database's own text, as every other statement binds them: the driver's ISO form
    // ("...T00:00") compares as text against the stored "... 00:00" and would move a day range by a day.
    if (v.metaType().id() == QMetaType::QDateTime) return DbDateTimeText(FromQDateTime(v.toDateTime()));
    if (v.metaType().id() == QMetaType::QDate) return DbDateTimeText(FromQDate(v.toDate()));
    return v;
}

} // namespace

void TSqlPipeline::Fail(const QString &what, const QString &why)
{
    // A failed statement leaves a read-only PostgreSQL transaction unable to run the next one.
    ResumeReadOnly(FConnection->Connection());
    throw EReportError(QString("%1 %2: %3").arg(Label(), what, why));
}

QList<TPipelineField> TSqlPipeline::DescribeFields()
{
    TStatementInfo info;
    try {
        info = DescribeStatement(FConnection->Connection(), FSql);
    } catch (const EDatabaseError &e) {
        throw EReportError(QString("%1 could not be prepared: %2").arg(Label(), e.Message()));
    }
    if (info.Writes) throw EReportError(WritesDataText(FName));
    QList<TPipelineField> fields;
    for (const TResultColumn &c : info.Columns) fields.append({c.Name, ReportFieldType(c.Type)});
    return fields;
}

void TSqlPipeline::Execute()
{
    TSQLConnection &connection = FConnection->Connection();
    FQuery = std::make_unique<TQuery>(connection.Database());
    QSqlQuery &q = FQuery->Q;
    q.setForwardOnly(true);
    if (!q.prepare(FSql)) {
        if (IsReadOnlyRefusal(q.lastError())) throw EReportError(WritesDataText(FName));
        Fail("could not be prepared", q.lastError().text());
    }
    if (PreparedStatementWrites(q)) throw EReportError(WritesDataText(FName));
    for (const QString &name : FParamNames) {
        const auto it = FParams.find(name.toUpper());
        if (it == FParams.end()) {
            if (FName.isEmpty()) throw EReportError(QString("The report's query parameter :%1 has no value.").arg(name));
            throw EReportError(QString("The parameter :%1 of the pipeline %2 has no value.").arg(name, FName));
        }
        q.bindValue(":" + name, BindableValue(it.value()));
    }
    bool ran = false;
    {
        const TStatementGuard guard(connection, connection.Profile().StatementTimeoutMs);
        ran = q.exec();
    }
    if (!ran) {
        if (IsReadOnlyRefusal(q.lastError())) {
            ResumeReadOnly(connection);
            throw EReportError(WritesDataText(FName));
        }
        FailFor(q.lastError());
    }
    FFields.clear();
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) FFields.append({rec.fieldName(i), FieldTypeOf(rec.field(i).metaType())});
    FAtStart = true;
    Fetch();
}

void TSqlPipeline::Fetch()
{
    QSqlQuery &q = FQuery->Q;
    FEof = !q.next();
    // A row that fails (a function a row calls that would write, a value that cannot be computed) stops the report
    // rather than ending its rows early.
    if (FEof && q.lastError().type() != QSqlError::NoError) {
        if (IsReadOnlyRefusal(q.lastError())) {
            ResumeReadOnly(FConnection->Connection());
            throw EReportError(WritesDataText(FName));
        }
        FailFor(q.lastError());
    }
}

void TSqlPipeline::FailFor(const QSqlError &error)
{
    if (IsStatementTimeout(error))
        Fail("was stopped", QString("it ran longer than %1 s, the limit this machine sets for a report's query.")
                                .arg(FConnection->Connection().Profile().StatementTimeoutMs / 1000.0));
    Fail("failed", error.text());
}

void TSqlPipeline::Open() { Execute(); }

void TSqlPipeline::Close()
{
    FQuery.reset();
    FEof = true;
}

void TSqlPipeline::First()
{
    if (!FQuery || !FAtStart) Execute();
}

void TSqlPipeline::Next()
{
    if (FEof || !FQuery) return;
    FAtStart = false;
    Fetch();
}

QVariant TSqlPipeline::Value(int field) const
{
    if (FEof || !FQuery) return {};
    if (FQuery->Q.isNull(field)) return {};
    return FQuery->Q.value(field);
}
