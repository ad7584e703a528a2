#pragma once
// The scheduling program's data module: its sign-in (gate right Scheduler), the admissions of a patient's day,
// the admission date that follows a moved appointment, the encounter note of an appointment and the two
// defaults of the scheduling configuration row. Every data set runs on TdmMain's main connection.
//
//   TdmMain main;
//   if (main.Terminated()) return 1;
//   TdmSchedule schedule(main);          // signs the user in; on failure the main module is terminated
//   if (main.Terminated()) return 1;

#include "ClientDataSet.h"
#include "TDateTime.h"

#include <QObject>

class TdmMain;

class TdmSchedule : public QObject
{
    Q_OBJECT
public:
    explicit TdmSchedule(TdmMain &AMain, QObject *AOwner = nullptr);
    ~TdmSchedule() override;

    TClientDataSet cdsAdmissions;        // admissions of a patient's day by type: :PK, :FROM, :TO, :ADMTYPE
    TClientDataSet cdsAppointmentTime;   // APPOINTMENTTIME of :PK
    TClientDataSet cdsConfig;            // SCHEDULECONFIG row 1
    TClientDataSet cdsEncounter;         // the encounter of an appointment: :APPPK, :PK

    // The patient's admissions of a type (pending 2, hospital 1, office visit 0; cancelled ones never) whose
    // admit date lies on the calendar day of AAppointmentDate; the first row's key and admit date (the key -1
    // when there is none). Rows in the order the server gives them.
    int HasPendingAdmissions(int APatientPK, TDateTime AAppointmentDate, int &AAdmissionPK, TDateTime &AAdmitDate);
    int HasAdmissions(int APatientPK, TDateTime AAppointmentDate, int &AAdmissionPK, TDateTime &AAdmitDate);
    int HasOfficeAdmissions(int APatientPK, TDateTime AAppointmentDate, int &AAdmissionPK, TDateTime &AAdmitDate);
    // ADMITDATE and PRINCIPALPROCDATE of the admission become the new date and time.
    void UpdateAdmission(int AAdmissionPK, TDateTime ANewAdmitDate);
    // APPOINTMENTTIME of the appointment; throws "Too many members for non group appt." unless exactly one row.
    TDateTime GetAppointmentDate(int AAppointmentPK);
    // One PATIENTENCOUNTER row for the appointment and patient, unless there is one already.
    void NewEncounter(int APatientPK, int AAppointmentPK, const QString &AUserName, const QString &ANote);
    // The configuration row's values, read afresh on each call; 0 without the row or the value.
    int DefaultEncounterType();
    int DefaultContactMethod();

private:
    void DataModuleCreate();
    int AdmissionsOfDay(int AType, int APatientPK, TDateTime AAppointmentDate, int &AAdmissionPK,
                        TDateTime &AAdmitDate);
    int ConfigValue(const QString &AField);
    TdmMain &FMain;
};

// The program's data module while it runs.
extern TdmSchedule *dmSchedule;
