#pragma once
// The stored procedures of the database, implemented in C++ (see platform/db/StoredProc.h).
//
// RegisterDatabaseProcedures() registers every one of them; programs, tools and tests call it once at start-up
// (it is safe to call again). Registration is an explicit call, so a static link cannot drop it.
//
// An update procedure of a data class is declared, not written: UpdateProcedure() inserts a row when the key
// parameter is NULL, 0 or below and updates the row of that key otherwise, and returns the key in the output
// parameter; every other parameter is the column of the same name (renames where the names differ).
//
//   RegisterStoredProcedure("dbo.Demographics_UpdateReferral",
//       UpdateProcedure({.Table = "REFERRAL", .KeyParam = "@ReferralPK", .OutputParam = "@NextReferralPK"}));

#include "StoredProc.h"

#include <QStringList>
#include <map>

void RegisterDatabaseProcedures();

void RegisterKeyProcedures();
QStringList KeyProcedureNames();
void RegisterClaimDataProcedures();
void RegisterCodeSetProcedures();
void RegisterClaimProcedures();
void RegisterDataModelProcedures();   // patients, admissions, caregivers, payers, plans, coverage, transactions
void RegisterAccountProcedures();     // the account workspace's admission deletion and repricing
void RegisterRegistrationProcedures();   // the registration and master-data windows (SHIFTPLAN)
void RegisterAdmissionFormProcedures();   // charge lines of the admission windows
void RegisterPatientFormProcedures(); // allergy item numbers, file access log, caregiver types
void RegisterAdministrationProcedures();   // system users
void RegisterChargeSheetProcedures();   // preference cards and item groups onto an admission
void RegisterQualityProcedures();   // the surgical care protocol's history
void RegisterPatientDataProcedures();  // the chart's patient-data database

struct TUpsertSpec
{
    QString Table;
    QString KeyParam;                        // "@ReferralPK"
    QString OutputParam{};                   // "@NextReferralPK"; empty when the procedure returns no key
    std::map<QString, QString> Renames{};    // parameter -> column, where the two names differ
    QStringList Skip{};                      // parameters that are no column of the table
};

// The column of a row's version: the database bumps it on every update of the row.
inline const QString RowVersionColumn = "RowVersion";

// Writes one row from the procedure's parameters; returns its key. A NULL for a NOT NULL column that has a
// default stores the default. Updating a key that has no row raises ERecordChanged; so does an update whose
// "@RowVersion" (the version the caller read; NULL or 0 sends none) no longer matches the row's.
int UpsertRow(TProcContext &ctx, const TUpsertSpec &spec);
TStoredProcedure UpdateProcedure(TUpsertSpec spec);

struct TListUpsertSpec
{
    QString Table;
    QString TableParam;                      // "@Codes": the table-valued parameter
    QString KeyColumn;                       // a row whose key is NULL, 0 or below is inserted
    QString NewFlagColumn{};                 // optional: a row with this flag true is inserted with its key
    std::map<QString, QString> Renames{};    // list column -> table column
    QStringList Skip{};                      // list columns that are no column of the table
};

// Deletes the row of the key. With the version the caller read (above 0), only while the row still has it: a row
// changed since is ERecordChanged and stays; a row already gone is nothing to do.
void DeleteRow(TSQLConnection &connection, const QString &table, const TValue &key, const TValue &version);

// Writes every row of the list (insert or update as above, a RowVersion column the version each row was read
// with), all in the procedure's one transaction.
void UpsertRows(TProcContext &ctx, const TListUpsertSpec &spec);
TStoredProcedure ListUpsertProcedure(TListUpsertSpec spec);
