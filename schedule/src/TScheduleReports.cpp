#include "TScheduleReports.h"

#include "SharedLibrary.h"
#include "TBillingReports.h"
#include "TdmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdint>
#include <string>

namespace {
using THandle = TScheduleReports::TWindowHandle;
using TByHandle = int32_t (*)(THandle);
} // namespace

int TScheduleReports::DBConnect(const QString &DBParams, const TSecurityControl *ASecurityControl)
{
    // A null-terminated UTF-16 copy that lives for the call.
    const std::u16string params(reinterpret_cast<const char16_t *>(DBParams.utf16()), size_t(DBParams.size()));
    return CallExport<int32_t (*)(const char16_t *, const void *)>("DBConnect", params.c_str(), ASecurityControl);
}

int TScheduleReports::DBDisconnect() { return CallExport<int32_t (*)()>("DBDisconnect"); }

int TScheduleReports::GetRecalls(THandle AppHandle) { return CallExport<TByHandle>("GetRecalls", AppHandle); }

int TScheduleReports::ExploreCustomReports(THandle AppHandle)
{
    return CallExport<TByHandle>("ExploreCustomReports", AppHandle);
}

int TScheduleReports::PrintSignInSheet(THandle AppHandle, int AppointmentPK, bool CanEdit)
{
    return CallExport<int32_t (*)(THandle, int32_t, bool)>("PrintSignInSheet", AppHandle, int32_t(AppointmentPK),
                                                           CanEdit);
}

int TScheduleReports::RunSelectedReport(THandle AAppHandle)
{
    return CallExport<TByHandle>("RunSelectedReport", AAppHandle);
}

QString TScheduleReports::LibraryPath(const QString &AFolder)
{
    const QString path = ProgramLibraryPath("slotprint");
    if (AFolder.isEmpty()) return path;
    return QDir::toNativeSeparators(QDir(AFolder).filePath(QFileInfo(path).fileName()));
}

void TScheduleReports::RunReport(const std::function<void(TScheduleReports &)> &AReport, const QString &AFolder)
{
    TScheduleReports reports(LibraryPath(AFolder));
    if (!reports.LibraryLoaded()) return;
    struct TDisconnect
    {
        TScheduleReports &R;
        ~TDisconnect() { R.DBDisconnect(); }
    };
    reports.DBConnect(TBillingReports::MainConnectionParams(), &dmMain->MySecurity);
    TDisconnect disconnect{reports};
    AReport(reports);
}
