// The scheduler's own windows behind the entries of ScheduleWindows().

#include "ScheduleRoutines.h"
#include "ScheduleWindows.h"
#include "TfmAnesthesiologist.h"
#include "TfmBasePrint.h"
#include "TfmCancelAdmissionConfirmation.h"
#include "TfmDeleteAppointment.h"
#include "TfmFacesheetView.h"
#include "TfmGroupEvent.h"
#include "TfmPATWorkSheet.h"
#include "TfmPatientDischarge.h"
#include "TfmPatientEncounters.h"
#include "TfmPatientEvent.h"
#include "TfmPatientEventPrint.h"
#include "TfmPatientNotes.h"
#include "TfmProviderEvent.h"
#include "TfmServiceGroups.h"
#include "TfmUnscheduledAdmissions.h"

#include "Dialogs.h"

namespace {
template <class TWindow, class... TArgs> int Show(TArgs... AArgs)
{
    TWindow window(nullptr, AArgs...);
    return ShowModal(window);
}
} // namespace

void InstallScheduleWindows()
{
    TScheduleWindows &w = ScheduleWindows();
    w.EditProviderEvent = [](TDateTime start, int pk, int provider, int room) {
        return Show<TfmProviderEvent>(start, pk, provider, room) == mrOk;
    };
    w.EditPatientEvent = [](TDateTime start, int pk, int provider, int patient, int admission, int room) {
        return Show<TfmPatientEvent>(start, pk, provider, patient, admission, room) == mrOk;
    };
    w.EditGroupEvent = [](TDateTime start, int pk, int provider, int room) {
        return Show<TfmGroupEvent>(start, pk, provider, room) == mrOk;
    };
    w.AskCancellationReason = [](QString &reason) {
        TfmDeleteAppointment dialog(nullptr);
        if (ShowModal(dialog) != mrOk) return false;
        reason = dialog.GetCancelReason();
        return !reason.isEmpty();
    };
    w.AskCancelAdmission = [](int admission) { Show<TfmCancelAdmissionConfirmation>(admission); };
    w.ChooseUnscheduledAdmission = [](TDateTime day, TUnscheduledChoice &choice) {
        TfmUnscheduledAdmissions list(nullptr, day);
        if (ShowModal(list) != mrOk) return false;
        choice.PatientPK = list.FPatientPK;
        choice.AdmissionPK = list.FAdmissionPK;
        choice.ProviderPK = list.FProviderPK;
        return true;
    };
    w.UnscheduledAdmissionCount = [](TDateTime day) { return TfmUnscheduledAdmissions(nullptr, day).AdmissionCount(); };
    w.ShowPatientDischarge = [](int admission) { Show<TfmPatientDischarge>(admission); };
    w.ShowPatientNotes = [](int patient) { Show<TfmPatientNotes>(patient); };
    w.ShowPatientEncounters = [](int patient, int admission) { Show<TfmPatientEncounters>(patient, admission); };
    w.ShowFacesheet = [](int patient, int admission, int appointment) {
        // "&Print" of the face sheet prints the appointment's sheet.
        if (Show<TfmFacesheetView>(patient, admission, appointment) != mrOk) return;
        TfmPatientEventPrint print(nullptr, appointment, admission);
        PrintOrDesign(print, false);
    };
    w.ShowPATWorksheet = [] {
        TfmPATWorkSheet worksheet(nullptr);
        ShowModal(worksheet);
    };
    w.ShowServiceGroups = [](int mode) { ::ShowServiceGroups(mode); };
    w.ShowAnesthesiologists = [](int mode, bool readOnly) { Show<TfmAnesthesiologist>(mode, readOnly); };
    w.PrintDailySchedule = [](bool design) { ::PrintDailySchedule(design); };
}
