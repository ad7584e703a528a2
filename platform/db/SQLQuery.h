#pragma once
// A forward-only query: the data classes' way to read rows and run statements.
//
//   TSQLQuery q(conn);
//   q.SQL() << "SELECT PATIENTPK, LNAME, DOB FROM PATIENT" << "WHERE LNAME LIKE :NAME";
//   q.ParamByName("NAME").SetAsString(text + "%");
//   for (q.Open(); !q.Eof(); q.Next())
//       list.Add(ReadPatient(q));
//
// Parameters are :NAME in the text (one name may stand several times and takes one value); a parameter that is
// given no value is NULL. Dates, keys and text always travel as parameters, never inside the SQL text.

#include "DataSet.h"
#include "Params.h"
#include "SQLConnection.h"

#include <QSqlQuery>
#include <QStringList>
#include <memory>

namespace dbinternal {
class TRowReader;
}
struct sqlite3_stmt;

class TSQLQuery : public TDataSet
{
public:
    explicit TSQLQuery(TSQLConnection &connection);
    ~TSQLQuery() override;

    TSQLConnection &Connection() const { return FConnection; }
    QStringList &SQL() { return FSQL; }            // the statement's lines
    void SetSQL(const QString &text);
    QString SQLText() const { return FSQL.join('\n'); }

    TParams &Params();                              // the statement's parameters, by name
    TParam &ParamByName(const QString &name) { return Params().ParamByName(name); }

    void Open();                                    // runs a SELECT; positioned on the first row
    void Close();
    int ExecSQL();                                  // runs any other statement; the number of rows it changed

    // Rows left as the engine gives them: Next converts no field (reading one throws) and RawValue reads a column
    // of the current row. For a reader of many rows that converts only the values it uses (ToStorage).
    void SetRawRows(bool raw) { FRawRows = raw; }
    QVariant RawValue(int column) const;
    // The embedded engine's statement of an open query, standing on the current row (null on a server): a reader
    // of many rows may read a column of it with the engine's own calls, without a QVariant.
    sqlite3_stmt *RawStatement() const;

    bool Eof() const override { return FEof; }
    bool IsEmpty() const override { return FEmpty; }
    void Next() override;

protected:
    QVariant GetFieldData(const TField &field) const override;
    void SetFieldData(TField &field, const QVariant &storage) override;

private:
    void SyncParams();
    void ReadRow();

    TSQLConnection &FConnection;
    QStringList FSQL;
    TParams FParams;
    QSqlQuery FQuery;
    std::unique_ptr<dbinternal::TRowReader> FReader;   // FQuery's rows
    std::vector<QVariant> FRow;
    bool FEof = true;
    bool FEmpty = true;
    bool FRawRows = false;
};
