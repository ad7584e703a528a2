// The calendar views' commands on appointments: open, new, delete or cancel, confirm, discharge and the patient
// side windows, each under its right.

#include "TfmView.h"

#include "CommonRoutines.h"
#include "DbError.h"
#include "Dialogs.h"
#include "RegistrationServices.h"
#include "ScheduleRoutines.h"
#include "ScheduleWindows.h"
#include "TSecurityControl.h"
#include "TdmMain.h"
#include "TdmSchedule.h"
#include "TfmConfirmation.h"

namespace {

const TSecurityControl &Rights() { return dmMain->MySecurity; }

void Refuse(const QString &AText, QWidget *AParent) { MessageDlg(AText, mtError, mbOK, AParent); }

} // namespace

int TfmView::SelectedAppointmentPK() const
{
    const QVariant id = scMain->SelectedEventID();
    return id.isValid() ? id.toInt() : -1;
}

QDateTime TfmView::SelectionStartFor(int AAppointmentPK) const
{
    if (scMain->SelectionStart().isValid()) return scMain->SelectionStart();
    const TSchedulerEvent *e = Storage.FindEvent(AAppointmentPK);
    return e ? e->Start : QDateTime();
}

TDateTime TfmView::NewEventStart() const
{
    const QDateTime start = scMain->SelectionStart();
    return start.isValid() ? FromQDateTime(start) : FromQDate(scMain->AnchorDate());
}

// ---------------------------------------------------------------- open

void TfmView::OpenSelectedEvent()
{
    const int key = SelectedAppointmentPK();
    if (key < 0 || !LocateAppointment(key)) return Refuse("Please select an appointment to open.", this);
    if (cdsEvents.FieldByName("RELATEDPATIENT").AsString() != "T") OpenProviderEvent(key);
    else if (cdsEvents.FieldByName("GRP").AsString() != "T") OpenPatientAppointment(key);
    else OpenGroupAppointment(key);
}

void TfmView::OpenProviderEvent(int AAppointmentPK)
{
    if (!CheckAccess(Rights().SchedulerEvent, anOpen, this)) return;
    if (ScheduleWindows().EditProviderEvent(FromQDateTime(SelectionStartFor(AAppointmentPK)), AAppointmentPK, -1, -1))
        ReloadEvents();
}

void TfmView::OpenPatientAppointment(int AAppointmentPK)
{
    if (!CheckAccess(Rights().SchedulerEvent, anOpen, this)) return;
    if (ScheduleWindows().EditPatientEvent(FromQDateTime(SelectionStartFor(AAppointmentPK)), AAppointmentPK, -1, -1,
                                           -1, -1))
        ReloadEvents();
}

void TfmView::OpenGroupAppointment(int AAppointmentPK)
{
    if (!CheckAccess(Rights().SchedulerEvent, anOpen, this)) return;
    if (ScheduleWindows().EditGroupEvent(FromQDateTime(SelectionStartFor(AAppointmentPK)), AAppointmentPK, -1, -1))
        ReloadEvents();
}

void TfmView::ActivateSelection()
{
    if (SelectedAppointmentPK() >= 0) return OpenSelectedEvent();
    if (scMain->SelectionStart().isValid()) NewPatientAppointment(-1, -1, -1);
}

// ---------------------------------------------------------------- new

void TfmView::NewProviderEvent()
{
    if (!CheckAccess(Rights().SchedulerEvent, anEdit, this)) return;
    if (ScheduleWindows().EditProviderEvent(NewEventStart(), -1, GetNewEventResource(), GetNewEventLocation()))
        ReloadEvents();
}

void TfmView::NewGroupAppointment()
{
    if (!CheckAccess(Rights().SchedulerEvent, anEdit, this)) return;
    if (ScheduleWindows().EditGroupEvent(NewEventStart(), -1, GetNewEventResource(), GetNewEventLocation()))
        ReloadEvents();
}

void TfmView::NewPatientAppointment(int APatientPK, int AAdmissionPK, int AProviderPK)
{
    if (!CheckAccess(Rights().SchedulerEvent, anEdit, this)) return;
    int patient = APatientPK, provider = AProviderPK, room = -1;
    if (patient == -1) {
        provider = GetNewEventResource();
        room = GetNewEventLocation();
        if (!ChooseSchedulablePatient(patient, this)) return;
    }
    if (ScheduleWindows().EditPatientEvent(NewEventStart(), -1, provider, patient, AAdmissionPK, room)) ReloadEvents();
}

void TfmView::ShowUnscheduledAdmissions()
{
    TUnscheduledChoice choice;
    if (ScheduleWindows().ChooseUnscheduledAdmission(Date(), choice))
        NewPatientAppointment(choice.PatientPK, choice.AdmissionPK, choice.ProviderPK);
}

// ---------------------------------------------------------------- delete and cancel

void TfmView::DeleteSelectedEvent()
{
    const int key = SelectedAppointmentPK();
    if (key < 0 || !LocateAppointment(key)) return Refuse("Please select an event.", this);
    const TField &related = cdsEvents.FieldByName("RELATEDPATIENT");
    if (!related.IsNull() && related.AsString() == "F") return DeleteProviderEvent(key);
    const bool group = cdsEvents.FieldByName("GRP").AsString() == "T";
    if (group && MessageDlg("Cancel Group?", mtConfirmation, mbYesNo, this) != mrYes) return;
    // The question about a pending admission follows only a cancellation that was written.
    if (CancelAppointment(key, group) && !group) CheckPendingAdmission(key);
}

void TfmView::DeleteProviderEvent(int AAppointmentPK)
{
    if (!CheckAccess(Rights().SchedulerEvent, anEdit, this)) return;
    if (MessageDlg("Are you sure you wish to delete this event?", mtConfirmation, mbYesNo, this) != mrYes) return;
    try {
        dmMain->dbMain()->ExecSQL("DELETE FROM APPOINTMENT WHERE APPOINTMENTPK = :PK", {{"PK", AAppointmentPK}});
    } catch (const EDatabaseError &) {
        return Refuse("This record is in use by the database and cannot be deleted.", this);
    }
    ReloadEvents();
}

bool TfmView::CancelAppointment(int AAppointmentPK, bool)
{
    if (!CheckAccess(Rights().SchedulerEvent, anEdit, this)) return false;
    QString reason;
    if (!ScheduleWindows().AskCancellationReason(reason)) return false;
    try {
        dmMain->dbMain()->ExecSQL(
            "UPDATE APPOINTMENT SET CANCELED=:CANCELDATE, CANCELREASON = :CANCELEDREASON WHERE APPOINTMENTPK = :PK",
            {{"CANCELDATE", DateTimeValue(Date())}, {"CANCELEDREASON", reason}, {"PK", AAppointmentPK}});
    } catch (const EDatabaseError &) {
        Refuse("This record is in use by the database and cannot be cancelled.", this);
        return false;
    }
    ReloadEvents();
    return true;
}

void TfmView::CheckPendingAdmission(int AAppointmentPK)
{
    QString name, last, first;
    int patient = -1;
    GetEventPatient(AAppointmentPK, name, last, first, patient);
    const TDateTime when = dmSchedule->GetAppointmentDate(AAppointmentPK);
    bool tied = false;
    const auto admissions = dmSchedule->AdmissionsOfAppointment(AAppointmentPK, patient, when, tied);
    if (admissions.empty()) return;
    // Several untied ones: the user says which one the cancellation concerns; the question then names it.
    const int admission = admissions.size() == 1
                              ? admissions.front().AdmissionPK
                              : AskPendingAdmission(admissions, "Which admission does the cancellation concern?", this);
    if (admission > 0) ScheduleWindows().AskCancelAdmission(admission);
}

void TfmView::GetEventPatient(int AAppointmentPK, QString &AName, QString &ALastName, QString &AFirstName,
                              int &APatientPK)
{
    cdsPatient.Close();
    cdsPatient.ParamByName("PK").SetAsInteger(AAppointmentPK);
    cdsPatient.Open();
    cdsPatient.First();
    if (cdsPatient.IsEmpty()) {
        AName.clear();
        ALastName.clear();
        AFirstName.clear();
        APatientPK = -1;
    } else {
        ALastName = cdsPatient.FieldByName("LNAME").AsString();
        AFirstName = cdsPatient.FieldByName("FNAME").AsString();
        AName = FormatPersonName(ALastName, AFirstName, QString());
        APatientPK = cdsPatient.FieldByName("PATIENTPK").AsInteger();
    }
    cdsPatient.Close();
}

// ---------------------------------------------------------------- confirm, discharge, patient windows

void TfmView::ShowConfirmation(int AAppointmentPK)
{
    TfmConfirmation confirmation(nullptr, AAppointmentPK);
    ShowModal(confirmation);
}

void TfmView::ConfirmSelectedEvent()
{
    const int key = SelectedAppointmentPK();
    if (key < 0) return Refuse("Please select an appointment to open.", this);
    ShowConfirmation(key);
}

bool TfmView::SelectedHospitalDay(int &AAppointmentPK, int &APatientPK, int &AAdmissionPK, int &ACount)
{
    AAppointmentPK = SelectedAppointmentPK();
    if (AAppointmentPK < 0 || !LocateAppointment(AAppointmentPK)) {
        Refuse("Please select an appointment to open.", this);
        return false;
    }
    const TDateTime when = cdsEvents.FieldByName("APPOINTMENTTIME").AsDateTime();
    QString name, last, first;
    GetEventPatient(AAppointmentPK, name, last, first, APatientPK);
    TDateTime admitDate = 0;
    ACount = dmSchedule->HasAdmissions(APatientPK, when, AAdmissionPK, admitDate);
    return true;
}

void TfmView::DischargeSelectedEvent()
{
    int key = -1, patient = -1, admission = -1, count = 0;
    if (!SelectedHospitalDay(key, patient, admission, count)) return;
    if (count != 1) return Refuse("You must select a hospital admission", this);
    ScheduleWindows().ShowPatientDischarge(admission);
}

namespace {
// The patient of a single-patient appointment for the encounters and notes commands; false after the message.
bool IndividualPatient(TfmView &AView, int &APatientPK)
{
    const int key = AView.SelectedAppointmentPK();
    if (key < 0) {
        Refuse("Please select a Patient Appointment.", &AView);
        return false;
    }
    const TSchedulerEvent *e = AView.Storage.FindEvent(key);
    if (e && e->Custom.value("RELATEDPATIENT").toString() == "T" && e->Custom.value("GRP").toString() == "T") {
        Refuse("Please select an individual Patient Appointment.", &AView);
        return false;
    }
    QString name, last, first;
    AView.GetEventPatient(key, name, last, first, APatientPK);
    if (APatientPK < 0) APatientPK = 0;
    return true;
}
} // namespace

void TfmView::PatientEncountersOfSelectedEvent()
{
    int patient = 0;
    if (IndividualPatient(*this, patient)) ShowPatientEncounters(patient);
}

void TfmView::PatientNotesOfSelectedEvent()
{
    int patient = 0;
    if (IndividualPatient(*this, patient)) ShowPatientNotes(patient);
}

void TfmView::ShowPatientEncounters(int APatientPK) { ScheduleWindows().ShowPatientEncounters(APatientPK, -1); }

void TfmView::ShowPatientNotes(int APatientPK)
{
    if (!CheckAccess(Rights().SchedulerPatientNotes, anOpen, this)) return;
    ScheduleWindows().ShowPatientNotes(APatientPK);
}

void TfmView::FacesheetOfSelectedEvent()
{
    int key = -1, patient = -1, admission = -1, count = 0;
    if (!SelectedHospitalDay(key, patient, admission, count)) return;
    ScheduleWindows().ShowFacesheet(patient, count == 0 ? 0 : admission, key);
}
