#pragma once
// The scheduler's windows that its main window and calendar views open: the appointment editors, the
// cancellation and admission dialogs, the unscheduled admissions, the patient side windows, the PAT worksheet,
// the master-data lists and the daily schedule printout. The program installs its windows here at start-up
// (InstallScheduleWindows); until then an entry does nothing and answers "nothing chosen" (false, 0), so the
// commands that open it run their rights tests and questions and then change nothing. Tests install their own
// answers.
//
//   ScheduleWindows().EditPatientEvent = [](TDateTime start, int pk, int provider, int patient, int admission, int room) {
//       TfmPatientEvent editor(nullptr, start, pk, provider, patient, admission, room);
//       return ShowModal(editor) == mrOk;
//   };

#include "TDateTime.h"

#include <QString>
#include <functional>

struct TUnscheduledChoice
{
    int PatientPK = -1, AdmissionPK = -1, ProviderPK = -1;
};

struct TScheduleWindows
{
    // Editors of an appointment (key -1: a new one), true when closed with OK. The provider and room keys are -1
    // when an existing appointment is opened (a new one gets the clicked column's); the patient and admission keys
    // -1 unless the caller chose them.
    std::function<bool(TDateTime AStart, int AAppointmentPK, int AProviderPK, int ALocationPK)>
        EditProviderEvent;                                                                          // TfmProviderEvent
    std::function<bool(TDateTime AStart, int AAppointmentPK, int AProviderPK, int APatientPK, int AAdmissionPK,
                       int ALocationPK)>
        EditPatientEvent;                                                                           // TfmPatientEvent
    std::function<bool(TDateTime AStart, int AAppointmentPK, int AProviderPK, int ALocationPK)>
        EditGroupEvent;                                                                             // TfmGroupEvent
    // The appointment cancellation dialog (TfmDeleteAppointment): true on OK with the reason.
    std::function<bool(QString &AReason)> AskCancellationReason;
    // The question what to do with a pending admission (TfmCancelAdmissionConfirmation).
    std::function<void(int AAdmissionPK)> AskCancelAdmission;
    // The unscheduled admissions of a day (TfmUnscheduledAdmissions): true on OK with the chosen keys; the count
    // without showing the window.
    std::function<bool(TDateTime ADate, TUnscheduledChoice &AChoice)> ChooseUnscheduledAdmission;
    std::function<int(TDateTime ADate)> UnscheduledAdmissionCount;
    std::function<void(int AAdmissionPK)> ShowPatientDischarge;                       // TfmPatientDischarge
    std::function<void(int APatientPK)> ShowPatientNotes;                             // TfmPatientNotes
    std::function<void(int APatientPK, int AAdmissionPK)> ShowPatientEncounters;      // TfmPatientEncounters
    std::function<void(int APatientPK, int AAdmissionPK, int AAppointmentPK)> ShowFacesheet;   // TfmFacesheetView
    std::function<void()> ShowPATWorksheet;                                           // TfmPATWorkSheet
    // Master data of the scheduler (browse mode 1).
    std::function<void(int AFormMode)> ShowServiceGroups;                             // appointment types
    std::function<void(int AFormMode, bool AReadOnly)> ShowAnesthesiologists;         // TfmAnesthesiologist
    // "Daily Schedule": the filter dialog, then the printout; ADesign opens the designer on the template.
    std::function<void(bool ADesign)> PrintDailySchedule;
};

// The program's set of windows; every entry is callable (the ones not installed do nothing).
TScheduleWindows &ScheduleWindows();
// Installs the scheduler's own windows in every entry (the program does it at start).
void InstallScheduleWindows();
// Puts back the entries that do nothing (tests).
void ResetScheduleWindows();
