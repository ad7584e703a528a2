/*
 * Keeps a table of C++ functions filed under procedure names and runs one on request against the
 * caller's connection. Registration fills the table, and TSQLStoredProc::ExecProc looks the name
 * up and hands the function a TProcContext. That context only borrows the connection and the
 * parameter list, so inputs are read from, and results written to, the caller's own TParams. One
 * mutex guards the table and is held for table access alone, never while a procedure runs.
 */
#include "StoredProc.h"

#include "DbError.h"
#include "SQLQuery.h"

#include <QHash>
#include <QMutex>

namespace {
QMutex RegistryMutex;
QHash<QString, TStoredProcedure> &Registry()
{
    // Built on first use, so registration works even from another file's static initialisation.
    static QHash<QString, TStoredProcedure> r;
    return r;
}

// Returns a copy of the function, so the lock is gone before the procedure runs and a procedure
// may itself look up or run another. An empty function means not found.
TStoredProcedure Find(const QString &name)
{
    QMutexLocker lock(&RegistryMutex);
    const auto &r = Registry();
    if (auto it = r.find(name); it != r.end()) return *it;
    // An exact match wins; only then is the prefix toggled, so "dbo.X" falls back to "X" and "X"
    // to "dbo.X". Letter case must match.
    const QString other = name.startsWith("dbo.") ? name.mid(4) : "dbo." + name;
    if (auto it = r.find(other); it != r.end()) return *it;
    return {};
}
} // namespace

void RegisterStoredProcedure(const QString &name, TStoredProcedure procedure)
{
    QMutexLocker lock(&RegistryMutex);
    // Registering the same spelling again replaces the earlier function.
    Registry().insert(name, std::move(procedure));
}

bool StoredProcedureExists(const QString &name) { return bool(Find(name)); }

QStringList RegisteredStoredProcedures()
{
    QMutexLocker lock(&RegistryMutex);
    QStringList names = Registry().keys();
    // A QHash has no stable order, so the names are sorted for a repeatable list.
    names.sort();
    return names;
}

// ---- TProcContext

TProcContext::TProcContext(TSQLConnection &connection, TParams &params, const QString &procedureName)
    : FConnection(connection), FParams(params), FName(procedureName)
{
}

bool TProcContext::Has(const QString &name) const { return FParams.FindParam(name) != nullptr; }

bool TProcContext::IsNull(const QString &name) const
{
    const TParam *p = FParams.FindParam(name);
    return !p || p->IsNull();
}

namespace {
// A parameter's value read one way; what a parameter the caller did not declare reads as.
template <class F> auto Read(const TParams &params, const QString &name, F read, decltype(read(std::declval<const TParam &>())) none)
{
    const TParam *p = params.FindParam(name);
    return p ? read(*p) : none;
}
} // namespace

TValue TProcContext::Value(const QString &name) const { return Read(FParams, name, [](const TParam &p) { return p.Value(); }, TValue()); }
int TProcContext::Integer(const QString &name) const { return Read(FParams, name, [](const TParam &p) { return p.AsInteger(); }, 0); }
QString TProcContext::Text(const QString &name) const { return Read(FParams, name, [](const TParam &p) { return p.AsString(); }, QString()); }
TDateTime TProcContext::DateTime(const QString &name) const { return Read(FParams, name, [](const TParam &p) { return p.AsDateTime(); }, 0.0); }
bool TProcContext::Boolean(const QString &name) const { return Read(FParams, name, [](const TParam &p) { return p.AsBoolean(); }, false); }
Currency TProcContext::Money(const QString &name) const { return Read(FParams, name, [](const TParam &p) { return p.AsCurrency(); }, Currency()); }
double TProcContext::Float(const QString &name) const { return Read(FParams, name, [](const TParam &p) { return p.AsFloat(); }, 0.0); }

const TTableValue &TProcContext::Table(const QString &name) const
{
    const TParam *p = FParams.FindParam(name);
    // There is no empty table to fall back on here, so a missing or wrongly typed parameter raises
    // an error, unlike the scalar readers.
    if (!p || p->DataType() != ftTable)
        throw EDatabaseError(QString("Procedure %1 expects the table-valued parameter %2").arg(FName, name));
    return p->AsTable();
}

void TProcContext::SetOutput(const QString &name, const TValue &value)
{
    if (TParam *p = FParams.FindParam(name)) p->SetValue(value);
}

void TProcContext::SetReturnValue(int value) { SetOutput("@RETURN_VALUE", TValue(value)); }

int TProcContext::ExecSQL(const QString &sql, const TParamValues &params) { return FConnection.ExecSQL(sql, params); }

QVariant TProcContext::Scalar(const QString &sql, const TParamValues &params)
{
    return FConnection.ExecScalar(sql, params);
}

std::unique_ptr<TSQLQuery> TProcContext::Query(const QString &sql, const TParamValues &params)
{
    auto q = std::make_unique<TSQLQuery>(FConnection);
    q->SetSQL(sql);
    for (const auto &[name, value] : params) q->ParamByName(name).SetValue(value);
    q->Open();
    // The query comes back already open; the caller owns it.
    return q;
}

// ---- TSQLStoredProc

TSQLStoredProc::TSQLStoredProc(TSQLConnection &connection, const QString &name) : FConnection(connection), FName(name)
{
}

void TSQLStoredProc::ExecProc()
{
    // Looked up before the connection is touched, so an unknown name opens nothing and starts no
    // transaction.
    const TStoredProcedure proc = Find(FName);
    if (!proc) throw EDatabaseError(QString("Could not find stored procedure '%1'").arg(FName));
    if (!FConnection.Connected()) FConnection.Open();
    // Clears the result of an earlier run, so a procedure that never calls SetReturnValue reports
    // 0. Other output parameters keep their old value until the procedure sets them.
    if (TParam *r = FParams.FindParam("@RETURN_VALUE")) r->SetValue(TValue(0));
    TDBTransaction tx(FConnection);
    TProcContext ctx(FConnection, FParams, FName);
    proc(ctx);
    // Reached only when the procedure returns normally; an exception skips the commit. Outputs set
    // before the exception stay in FParams, since the transaction covers the database alone.
    tx.Commit();
}
