/*
 * Runs a statement with named parameters on a connection it only refers to, and walks the rows
 * forward once. Open runs the text, makes a field per column and loads the first row; Next moves
 * the reader, and ReadRow converts the row into FRow, which answers field reads. In raw mode that
 * conversion is skipped and callers take values through RawValue.
 */
#include "SQLQuery.h"

#include "DbError.h"
#include "SqlExec.h"

TSQLQuery::TSQLQuery(TSQLConnection &connection) : FConnection(connection) {}

TSQLQuery::~TSQLQuery() { Close(); }

void TSQLQuery::SetSQL(const QString &text)
{
    FSQL = QStringList{text};
    SyncParams();
}

TParams &TSQLQuery::Params()
{
    SyncParams();
    return FParams;
}

// SQL() hands out the lines for direct editing, so the parameters are matched to the text again
// before each use.
void TSQLQuery::SyncParams() { FParams = ::SyncParams(FParams, dbinternal::ParamNames(SQLText())); }

void TSQLQuery::Open()
{
    Close();
    SyncParams();
    const QString sql = SQLText();
    FQuery = dbinternal::Run(FConnection, sql, FParams);
    if (!FQuery.isSelect()) {
        FQuery = QSqlQuery();
        throw EDatabaseError("The statement returns no rows; use ExecSQL");
    }
    const auto defs = dbinternal::DescribeColumns(FQuery, FConnection, sql);
    FReader = std::make_unique<dbinternal::TRowReader>(FQuery, FConnection);
    FEof = !FReader->Next();
    FEmpty = FEof;
    for (const auto &d : defs) {
        TFieldType type = d.Type;
        // Needs the reader on the first row: a column without a declared type, such as COUNT(*) on
        // SQLite, is typed by its value there, so 3 gives ftInteger, while an empty result gives
        // ftString.
        if (!d.Declared) type = FEof ? ftString : dbinternal::InferType(RawValue(int(FFields.size())), FConnection.Engine());
        AddFieldDef(d.Name, type, d.Size, fkData);
    }
    FState = dsBrowse;
    ReadRow();
}

void TSQLQuery::Close()
{
    // The reader goes first, as it points at the engine's statement that FQuery owns.
    FReader.reset();
    FQuery = QSqlQuery();
    ClearFields();
    FRow.clear();
    FEof = true;
    FEmpty = true;
    FState = dsInactive;
}

int TSQLQuery::ExecSQL()
{
    Close();
    SyncParams();
    QSqlQuery q = dbinternal::Run(FConnection, SQLText(), FParams);
    return q.numRowsAffected();
}

void TSQLQuery::Next()
{
    if (FState == dsInactive) throw EDatabaseError("Cannot perform this operation on a closed dataset");
    if (FEof) return;
    FEof = !FReader->Next();
    ReadRow();
}

void TSQLQuery::ReadRow()
{
    if (FRawRows) return;
    // Reset before the end check, so fields read NULL past the last row instead of keeping its
    // values.
    FRow.assign(FFields.size(), QVariant());
    if (FEof) return;
    for (const auto &f : FFields) FRow[f->Index()] = FReader->Value(f->Index(), f->DataType());
}

QVariant TSQLQuery::RawValue(int column) const
{
    // The engine's value as the driver gives it; on the embedded engine read from the statement itself.
    return FReader && FReader->Direct() ? FReader->Value(column, ftUnknown) : FQuery.value(column);
}

sqlite3_stmt *TSQLQuery::RawStatement() const { return FReader ? FReader->Statement() : nullptr; }

QVariant TSQLQuery::GetFieldData(const TField &field) const
{
    if (FState == dsInactive) throw EDatabaseError("Cannot perform this operation on a closed dataset");
    if (FRawRows) throw EDatabaseError(QString("Field '%1' is read raw").arg(field.FieldName()));
    return field.Index() < int(FRow.size()) ? FRow[field.Index()] : QVariant();
}

void TSQLQuery::SetFieldData(TField &field, const QVariant &)
{
    throw EDatabaseError(QString("Field '%1' cannot be modified").arg(field.FieldName()));
}
