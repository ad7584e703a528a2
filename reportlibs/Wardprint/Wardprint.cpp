// Wardprint: the chart print library. The chart program holds one conversation per printout: DBConnect, one
// print export, DBDisconnect. No exception leaves an export: an error is shown in the library's error box and the
// export answers 0.

#include "LibraryApplication.h"
#include "TfmWardprintReports.h"
#include "TdmMain.h"

#include <QtGlobal>
#include <cstdint>
#include <functional>

#define WARDPRINT_EXPORT extern "C" Q_DECL_EXPORT

using namespace Wardprint;

namespace {

// The frame of every print export: the report form made, printed or designed, and freed.
int32_t PrintCall(void *AppHandle, bool EditReport, const std::function<std::unique_ptr<TfmBaseReportForm>()> &AMake,
                  const std::function<void(TfmBaseReportForm &)> &APrint = {})
{
    return RunReportCall(AppHandle, 0, [&] {
        if (!dmMain) throw std::runtime_error("The chart print library is not connected.");
        TCursorReset cursor;
        const std::unique_ptr<TfmBaseReportForm> form = AMake();
        if (APrint && !EditReport && form->LoadReportFromTemplate(form->ReportName())) APrint(*form);
        else EndTemplateReport(*form, EditReport);
        return int32_t(1);
    });
}

QString Text(const char16_t *AText) { return AText ? QString::fromUtf16(AText) : QString(); }

} // namespace

WARDPRINT_EXPORT int32_t DBConnect(const char16_t *Params, const void *Security)
{
    return LibraryConnect(Params, Security, "Wardbook");
}

WARDPRINT_EXPORT int32_t DBDisconnect() { return LibraryDisconnect(); }

WARDPRINT_EXPORT int32_t PrintAdmissionNotes(void *AppHandle, int32_t AdmissionPK, bool EditReport)
{
    return PrintCall(AppHandle, EditReport,
                     [&] { return std::make_unique<TfmNotesReport>(ApplicationHandle(), AdmissionPK, false); });
}

WARDPRINT_EXPORT int32_t PrintConsultantNotes(void *AppHandle, int32_t AdmissionPK, bool EditReport)
{
    return PrintCall(AppHandle, EditReport,
                     [&] { return std::make_unique<TfmNotesReport>(ApplicationHandle(), AdmissionPK, true); });
}

WARDPRINT_EXPORT int32_t PrintOrders(void *AppHandle, int32_t AdmissionPK, const char16_t *Category,
                                     const char16_t *Filter, bool EditReport)
{
    return PrintCall(AppHandle, EditReport, [&] {
        return std::make_unique<TfmOrdersReport>(ApplicationHandle(), AdmissionPK, Text(Category), Text(Filter));
    });
}

WARDPRINT_EXPORT int32_t PrintOpReport(void *AppHandle, int32_t OpReportPK, bool EditReport, bool Preview)
{
    return PrintCall(
        AppHandle, EditReport, [&] { return std::make_unique<TfmOpReport>(ApplicationHandle(), OpReportPK); },
        [Preview](TfmBaseReportForm &form) {
            // The print path goes to the preview or straight to the printer.
            if (Preview) form.PrintReport();
            else form.rptReport.PrintToPrinter(false);
        });
}
