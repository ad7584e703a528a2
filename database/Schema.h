#pragma once
// Creating a database: the schema files of database/main (or database/patientdata) run in file-name order,
// written once in the SQL both engines share; a handful of type words are mapped per engine (see
// main/00_system.sql). The files are compiled into the program, so a fresh database needs nothing on disk.

#include "SQLConnection.h"

#include <QString>
#include <QStringList>

enum class TDatabaseKind { Main, PatientData };

// The version a freshly created database records in SCHEMAVERSION. Version 2 added the patient look-up's search
// keys and the pieces of large transmissions (TRANSMISSIONCONTENT). Version 3: see UpgradeSchema's steps.
constexpr int CurrentSchemaVersion = 3;

// The statements of a SQL file: each ends with ";" at the end of a line; comment lines are dropped.
QStringList SplitStatements(const QString &text);
// A statement written with the schema's type words, in the engine's own words.
QString MapSchemaTypes(const QString &sql, TEngine engine);
// The statements that create the schema on an engine, in order.
QStringList SchemaStatements(TDatabaseKind kind, TEngine engine);
// The tables the schema creates, as the files spell them.
QStringList SchemaTables(TDatabaseKind kind);
// Every statement CreateSchema runs before it records the version, in order: the schema's and its triggers.
QStringList SchemaCreationStatements(TDatabaseKind kind, TEngine engine);
// Creates every table and index in one transaction and records the version. The database must be empty.
void CreateSchema(TSQLConnection &connection, TDatabaseKind kind);
// The version recorded in the database; 0 when it has none.
int StoredSchemaVersion(TSQLConnection &connection);
// What a program checks once connected, by the version row alone: a database of an older version is brought up to
// CurrentSchemaVersion (in one transaction, with a version row of its own); one without a version row or of a
// newer version is refused with EDatabaseError. The version the database had.
int UpgradeSchema(TSQLConnection &connection, TDatabaseKind kind);
// Makes the spelling of the schema's column names known to the database layer (see RegisterColumnSpellings).
void RegisterSchemaSpellings();
// A server's login role for the programs (PostgreSQL; run as the schema's owner): it signs in with the password,
// reads and writes the rows of every table, and can create, change or drop no table. Run again, it sets the new
// password and grants again. Throws EDatabaseError for the owner itself, a superuser, or a role owning tables.
// It makes the role's report role too (SetUpReportRole).
void SetUpLoginRole(TSQLConnection &connection, const QString &role, const QString &password);
// The read-only role the login role's report queries sign in as (ReportRoleName, ReportRolePassword): it reads the
// tables and runs none of the schema's functions; it can end or cancel no session of another role, and its
// statements stop after the report time budget. Run as a superuser, it also takes the server functions that signal,
// lock or reach outside the database from every role but the owner and the login role. Run again, it grants again.
void SetUpReportRole(TSQLConnection &connection, const QString &loginRole, const QString &password);
// The two halves of SetUpReportRole, each in a transaction of its own: the role itself (the server's, shared by
// its databases, so set-ups running side by side make it one at a time) and this database's grants to it.
void SetUpReportRoleItself(TSQLConnection &connection, const QString &loginRole, const QString &password);
void GrantReportRoleOnThisDatabase(TSQLConnection &connection, const QString &loginRole);
