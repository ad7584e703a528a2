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
#include <optional>
#include <vector>

class TdmMain;

// A pending admission as the scheduler's questions name it.
struct TPendingAdmission
{
    int AdmissionPK = -1;
    TDateTime AdmitDate = 0;
    QString Patient, Procedure, Surgeon;
    // "Yilmaz, Emre - Excision of lipoma, Harlow, Evelyn"
    QString Description() const;
    // "12/19/2026 11:00 AM"
    QString When() const;
};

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
    // The admission the appointment's member row is tied to; -1 without a tie.
    int TiedAdmission(int AAppointmentPK);
    // The admission, when it is pending and not cancelled.
    std::optional<TPendingAdmission> PendingAdmission(int AAdmissionPK);
    // The patient's pending admissions of the day that no other active single-patient appointment is tied to,
    // by admit time.
    std::vector<TPendingAdmission> UntiedPendingAdmissions(int APatientPK, TDateTime ADay, int AAppointmentPK);
    // The admissions a change of the appointment may carry along: its tied one (when still pending), or without a
    // tie the patient's untied pending admissions of the day. ATied tells which.
    std::vector<TPendingAdmission> AdmissionsOfAppointment(int AAppointmentPK, int APatientPK, TDateTime ADay,
                                                           bool &ATied);
    // Ties the appointment's member rows to the admission.
    void TieAdmission(int AAppointmentPK, int AAdmissionPK);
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
    std::vector<TPendingAdmission> ReadPendingAdmissions(const QString &AWhere, const TParamValues &AParams);
    TdmMain &FMain;
};

// The program's data module while it runs.
extern TdmSchedule *dmSchedule;
