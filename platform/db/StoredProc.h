#pragma once
// Stored procedures. The programs call them by the names the database has always had; each one is a C++
// function registered under that exact name (the "dbo." prefix and letter case as callers write it; a name is
// also found with the prefix added or removed). It runs as statements inside one transaction on the caller's
// connection (a savepoint when the caller has a transaction open), so it writes all or nothing.
//
//   TSQLStoredProc proc(conn, "dbo.Demographics_UpdateReferral");
//   proc.Params().Add("@RETURN_VALUE", ftInteger, ptResult);
//   proc.Params().Add("@ReferralPK", ftInteger).SetAsInteger(0);
//   ...
//   proc.Params().Add("@NextReferralPK", ftInteger, ptOutput);
//   proc.ExecProc();
//   key = proc.ParamByName("@NextReferralPK").AsInteger();
//
// Implementing one (database/ registers them all in one explicit call at start-up):
//   RegisterStoredProcedure("dbo.Demographics_DeleteCaregiver", [](TProcContext &ctx) {
//       ctx.ExecSQL("DELETE FROM Caregiver WHERE CaregiverPK = :PK", {{"PK", ctx.Integer("@CaregiverPK")}});
//   });

#include "Params.h"
#include "SQLConnection.h"

#include <functional>
#include <memory>

class TSQLQuery;

class TProcContext
{
public:
    TProcContext(TSQLConnection &connection, TParams &params, const QString &procedureName);

    TSQLConnection &Connection() { return FConnection; }
    QString ProcedureName() const { return FName; }
    TParams &Params() { return FParams; }

    // The caller's input values; a parameter the caller did not declare reads as NULL.
    bool Has(const QString &name) const;
    bool IsNull(const QString &name) const;
    TValue Value(const QString &name) const;
    int Integer(const QString &name) const;
    QString Text(const QString &name) const;
    TDateTime DateTime(const QString &name) const;
    bool Boolean(const QString &name) const;
    Currency Money(const QString &name) const;
    double Float(const QString &name) const;
    const TTableValue &Table(const QString &name) const;   // throws when the caller passed no table

    // Results: output parameters the caller declared (others are ignored) and "@RETURN_VALUE".
    void SetOutput(const QString &name, const TValue &value);
    void SetReturnValue(int value);

    int ExecSQL(const QString &sql, const TParamValues &params = {});
    QVariant Scalar(const QString &sql, const TParamValues &params = {});
    std::unique_ptr<TSQLQuery> Query(const QString &sql, const TParamValues &params = {});

private:
    TSQLConnection &FConnection;
    TParams &FParams;
    QString FName;
};

using TStoredProcedure = std::function<void(TProcContext &)>;

void RegisterStoredProcedure(const QString &name, TStoredProcedure procedure);
bool StoredProcedureExists(const QString &name);
QStringList RegisteredStoredProcedures();

class TSQLStoredProc
{
public:
    explicit TSQLStoredProc(TSQLConnection &connection, const QString &name = QString());

    TSQLConnection &Connection() const { return FConnection; }
    QString StoredProcName() const { return FName; }
    void SetStoredProcName(const QString &name) { FName = name; }

    TParams &Params() { return FParams; }
    TParam &ParamByName(const QString &name) { return FParams.ParamByName(name); }

    // Runs the procedure; output parameters and "@RETURN_VALUE" hold its results afterwards.
    // Throws "Could not find stored procedure 'X'" for an unknown name, and whatever the procedure raises.
    void ExecProc();

private:
    TSQLConnection &FConnection;
    QString FName;
    TParams FParams;
};
