// Caremonprint: the quality reports library. The quality program holds one conversation per "Printed Reports":
// DBConnect, RunSelectedReport, DBDisconnect. No exception leaves an export: an error is shown in the library's
// error box and the export answers its normal result.

#include "Dialogs.h"
#include "LibraryApplication.h"
#include "TMyPreviewPlugin.h"
#include "TdmMain.h"
#include "TfmInfectionControlByPhysician.h"
#include "TfmReportPicker.h"

#include <QtGlobal>
#include <cstdint>

#define CAREMONPRINT_EXPORT extern "C" Q_DECL_EXPORT

namespace {

// The library's previewer from its loading to its unloading.
struct TPreviewPluginRegistration
{
    TPreviewPluginRegistration() { Caremonprint::RegisterPreviewPlugin(); }
    ~TPreviewPluginRegistration() { Caremonprint::RegisterPreviewPlugin(true); }
} PreviewPluginRegistration;

} // namespace

CAREMONPRINT_EXPORT int32_t DBConnect(const char16_t *Params, const void *Security)
{
    return LibraryConnect(Params, Security, "Caremon");
}

CAREMONPRINT_EXPORT int32_t DBDisconnect() { return LibraryDisconnect(); }

CAREMONPRINT_EXPORT int32_t RunSelectedReport(void *AppHandle)
{
    return RunReportCall(AppHandle, 0, [] {
        // Nothing runs without the data module of a DBConnect, nor for a user without the reports right.
        if (!dmMain) return int32_t(0);
        if (Caremonprint::CaremonReportsLevel() < 1) {
            ShowPermissionDenied(ApplicationHandle());
            return int32_t(0);
        }
        int index = -1;
        bool edit = false;
        {
            Caremonprint::TfmReportPicker picker(ApplicationHandle());
            if (ShowModal(picker) == mrOk) {
                index = picker.ReportIndex();
                edit = picker.EditRpt();
            }
        }
        Caremonprint::RunSelectedEntry(index, edit);
        return int32_t(0);
    });
}
