#pragma once
// What every program's binding of a report library shares: the three-step conversation (DBConnect with the
// main connection and the user's rights, one report, DBDisconnect) and the exports every library has.
//
//   TCaremonReports::RunReport<TCaremonReports>(TCaremonReports::LibraryPath(folder),
//                                               [](TCaremonReports &r) { r.RunSelectedReport(nullptr); });
//
// Every method answers 0 without calling anything when the library is not loaded, and 0 with ErrorCode set when
// the library lacks the export.

#include "TLibrary.h"
#include "TSecurityControl.h"

#include <functional>
#include <string>

// Shown when a report library cannot connect: the report would run on nothing.
extern const char *const CouldNotInstantiateReportText;   // "Could not instantiate report class."

class TReportLibrary : public TLibrary
{
public:
    // A window of the calling program (null: the library uses the active window).
    using TWindowHandle = void *;

    using TLibrary::TLibrary;

    int DBConnect(const QString &DBParams, const TSecurityControl *ASecurityControl);
    int DBDisconnect();
    int RunSelectedReport(TWindowHandle AppHandle);

    // The main connection's parameters as DBConnect takes them: one name=value line each, password included.
    static QString MainConnectionParams();
    // A library's file (its base name, named the platform's way) in the folder; the program's folder when empty.
    static QString LibraryPathIn(const QString &ABaseName, const QString &AFolder);

    // One report conversation on a binding of type TLib: loads the library, connects it with the main connection
    // and the user's rights, runs the report and disconnects. When the library does not load its error is shown
    // and the report does not run; when DBConnect answers 0 the report does not run. Errors raised on the way reach
    // the caller; the binding is freed in every case. True when the report ran.
    template <class TLib> static bool RunReport(const QString &APath, const std::function<void(TLib &)> &AReport)
    {
        TLib library(APath);
        return Converse(library, [&] { AReport(library); });
    }

protected:
    // The library reads a null-terminated copy of the text that lives for the call.
    static std::u16string Copy(const QString &AText);

private:
    static bool Converse(TReportLibrary &ALibrary, const std::function<void()> &AReport);
};
