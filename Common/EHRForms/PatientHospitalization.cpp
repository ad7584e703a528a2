#include "PatientHospitalization.h"

namespace {
bool IsRemoved(const TPatientHospitalization &h) { return h.Removed() >= 2.0; }
TValue RemovedDay(const TPatientHospitalization &h)
{
    return IsRemoved(h) ? DateTimeValue(DateOf(h.Removed())) : NullValue(ftDateTime);
}
TValue RemovedByUser(const TPatientHospitalization &h) { return IsRemoved(h) ? TValue(CurrentUserName) : NullValue(ftString); }
} // namespace

const TChartTable &TPatientHospitalization::ChartTable()
{
    static const TChartTable t{"PatientHospitalization", "Patient Hospitalization", {}, {}};
    return t;
}

const TDataColumns<TPatientHospitalization> &TPatientHospitalization::Columns()
{
    using T = TPatientHospitalization;
    static const TDataColumns<T> c = {
        CHART_KEY_OR_NULL(T, PatientHospitalizationPK),
        CHART_VERSION(T),
        CHART_INT(T, PatientPK),
        CHART_TEXT(T, HospitalizationReason, 100),
        TDataColumn<T>{"HospitalizationDate", ftString, &T::FHospitalizationDate, TSendRule::TextOrNull, 25},
        CHART_STAMP(T, Created),
        CHART_USER(T, CreatedBy),
        TDataColumn<T>{"Removed", ftDateTime, &T::FRemoved, TSendRule::Value, 0, {}, {}, {}, &RemovedDay},
        TDataColumn<T>{"RemovedBy", ftString, &T::FRemovedBy, TSendRule::Value, 50, {}, {}, {}, &RemovedByUser}};
    return c;
}

int TPatientHospitalizationList::Save() const
{
    if (Count() == 0) return 0;
    return SaveChartList("PatientData_UpdatePatientHospitalizations_Upsert", "@Hospitalizations",
                         ChartListTable(*this, "PatientHospitalizationTable_Type",
                                        {"PatientHospitalizationPK", "RowVersion", "PatientPK", "HospitalizationReason",
                                         "HospitalizationDate", "CreatedBy", "Removed", "RemovedBy"},
                                        [](const TPatientHospitalization &h) {
                                            return !h.HospitalizationReason().trimmed().isEmpty();
                                        }),
                         true);
}
