#include "THospitalReport.h"

#include <cstdint>

int THospitalReport::PrintAdmissionNotes(TWindowHandle AppHandle, int AdmissionPK, bool EditReport)
{
    return CallExport<int32_t (*)(TWindowHandle, int32_t, bool)>("PrintAdmissionNotes", AppHandle, AdmissionPK,
                                                                 EditReport);
}

int THospitalReport::PrintConsultantNotes(TWindowHandle AppHandle, int AdmissionPK, bool EditReport)
{
    return CallExport<int32_t (*)(TWindowHandle, int32_t, bool)>("PrintConsultantNotes", AppHandle, AdmissionPK,
                                                                 EditReport);
}

int THospitalReport::PrintOrders(TWindowHandle AppHandle, int AdmissionPK, const QString &Category,
                                 const QString &Filter, bool EditReport)
{
    const std::u16string category = Copy(Category), filter = Copy(Filter);
    return CallExport<int32_t (*)(TWindowHandle, int32_t, const char16_t *, const char16_t *, bool)>(
        "PrintOrders", AppHandle, AdmissionPK, category.c_str(), filter.c_str(), EditReport);
}

int THospitalReport::PrintOpReport(TWindowHandle AppHandle, int OpReportPK, bool EditReport, bool Preview)
{
    return CallExport<int32_t (*)(TWindowHandle, int32_t, bool, bool)>("PrintOpReport", AppHandle, OpReportPK,
                                                                       EditReport, Preview);
}
