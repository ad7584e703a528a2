#include "ScheduleWindows.h"

namespace {

TScheduleWindows Inert()
{
    TScheduleWindows w;
    w.EditProviderEvent = [](TDateTime, int, int, int) { return false; };
    w.EditPatientEvent = [](TDateTime, int, int, int, int, int) { return false; };
    w.EditGroupEvent = [](TDateTime, int, int, int) { return false; };
    w.AskCancellationReason = [](QString &) { return false; };
    w.AskCancelAdmission = [](int) {};
    w.ChooseUnscheduledAdmission = [](TDateTime, TUnscheduledChoice &) { return false; };
    w.UnscheduledAdmissionCount = [](TDateTime) { return 0; };
    w.ShowPatientDischarge = [](int) {};
    w.ShowPatientNotes = [](int) {};
    w.ShowPatientEncounters = [](int, int) {};
    w.ShowFacesheet = [](int, int, int) {};
    w.ShowPATWorksheet = [] {};
    w.ShowServiceGroups = [](int) {};
    w.ShowAnesthesiologists = [](int, bool) {};
    w.PrintDailySchedule = [](bool) {};
    return w;
}

TScheduleWindows &Windows()
{
    static TScheduleWindows windows = Inert();
    return windows;
}

} // namespace

TScheduleWindows &ScheduleWindows() { return Windows(); }

void ResetScheduleWindows() { Windows() = Inert(); }
