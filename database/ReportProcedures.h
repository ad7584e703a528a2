#pragma once
// The report procedures: stored procedures that answer rows (receivables, outstanding claims, reimbursement,
// cases by procedure, payer statistics). A caller names one and gives its arguments in the order the programs
// have always passed them; the answer is a statement with bound values, the same on SQLite and PostgreSQL.
//
//   const TReportStatement st = ReportProcedureStatement(conn, "PhysicianAR", {bp, -1, DateTimeValue(from), DateTimeValue(end)});
//   cds.SetCommandText(st.SQL);   // then the values of st.Params, then Open

#include "Params.h"

#include <QStringList>
#include <vector>

class TSQLConnection;

struct TReportStatement
{
    QString SQL;
    TParamValues Params;
};

// Throws EDatabaseError "Could not find stored procedure 'X'" for an unknown name, and for a wrong argument count.
TReportStatement ReportProcedureStatement(const TSQLConnection &AConnection, const QString &AName, const std::vector<TValue> &AArgs);
QStringList ReportProcedureNames();
