#pragma once
// What the patient look-up, the patient data panel and its dialogs share: the signed-in user's rights, the
// stamp of who-and-when columns, the medical administrator's confirmation and small data-set helpers.

#include "BusyCursor.h"
#include "Params.h"
#include "TDateTime.h"
#include "UserRights.h"

#include <QByteArray>
#include <QString>

class QDateEdit;
class QWidget;
class TClientDataSet;

// Today plus the time of day cut to whole minutes: the time the clinical rows record.
TDateTime NowToMinute();

// Removing or correcting clinical entries needs a medical administrator: the login dialog asks for a sign-in
// again. True, with the name typed there, for a user whose MEDICALADMIN is "T"; otherwise (Cancel included)
// shows "Permission Denied. Insuficient Privileges." and returns false.
bool ConfirmMedicalAdmin(QString &AUserName, QWidget *AParent = nullptr);

// Posts and writes the data set's changes. When the database refuses one, the changes are dropped (the rows show
// what is stored) and the refusal is raised as EDatabaseError.
void ApplyChanges(TClientDataSet &ADataSet);

// Closes the data set, gives it the statement and its parameter values and opens it.
void OpenWith(TClientDataSet &ADataSet, const QString &ASQL, const TParamValues &AParams);

// The facility's physicians (PROVIDERPK, ProviderName "First Last", AdmitDate, LASTORGNAME, FNAME), those the
// patient was last admitted with first (AdmitDate: the patient's latest admission with the physician), then by
// name.
void OpenPhysiciansOfPatient(TClientDataSet &ADataSet, int APatientPK);

// The patient's encounters, newest first, as the encounter lists show them: "Date", "Type" (the encounter type),
// "Note" (its first three lines as plain text), "Added By" and "Physician"; besides them PATIENTENCOUNTERPK,
// PATIENTPK, ENCOUNTERTYPEPK, CONTACTMETHOD and PROVIDERPK. Deletes go to PATIENTENCOUNTER.
void OpenPatientEncounters(TClientDataSet &ADataSet, int APatientPK);
// Shows only the encounters with the physician (PROVIDERPK); -1 shows all again.
void FilterEncountersByPhysician(TClientDataSet &ADataSet, int APhysicianPK);

// A date edit that may be empty: its earliest date shows as blank and stands for "no date".
QDateEdit *NewOptionalDateEdit(QWidget *AParent);
// The date shown; false when the edit is empty.
bool OptionalDate(const QDateEdit *AEdit, TDateTime &ADate);
// Shows the date, or empty when it is not set (2.0 or less).
void SetOptionalDate(QDateEdit *AEdit, TDateTime ADate);

// Plain text of a rich-text (HTML) note as the grids and printouts show it.
QString NoteText(const QByteArray &ANote);
