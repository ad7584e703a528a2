#pragma once
// The scheduling program's binding of the outside scheduler report library slotprint. The library is loaded
// for one report command only: connect it with the main connection and the user's rights, run one report,
// disconnect, unload.
//
//   TScheduleReports::RunReport([](TScheduleReports &r) { r.GetRecalls(nullptr); });
//
// Every operation answers 0 without calling anything when the library is not loaded, and 0 with ErrorCode set
// when the library lacks the export; the program looks at no result.

#include "TLibrary.h"
#include "TSecurityControl.h"

#include <functional>

class TScheduleReports : public TLibrary
{
public:
    using TWindowHandle = void *;
    using TLibrary::TLibrary;

    int DBConnect(const QString &DBParams, const TSecurityControl *ASecurityControl);
    int DBDisconnect();
    int GetRecalls(TWindowHandle AppHandle);
    int ExploreCustomReports(TWindowHandle AppHandle);
    int PrintSignInSheet(TWindowHandle AppHandle, int AppointmentPK, bool CanEdit);
    int RunSelectedReport(TWindowHandle AAppHandle);

    // The library's file: slotprint, named the platform's way, in the folder (the program's folder when empty).
    static QString LibraryPath(const QString &AFolder = QString());
    // One report conversation: loads the library, connects it with the main connection's parameter lines and
    // the user's rights, runs the report, disconnects; the binding is freed (the library unloaded) also when a
    // step raised an error, which then reaches the caller. A library that does not load runs nothing and says
    // nothing.
    static void RunReport(const std::function<void(TScheduleReports &)> &AReport, const QString &AFolder = QString());
};
