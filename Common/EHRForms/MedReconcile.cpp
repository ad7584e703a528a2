#include "MedReconcile.h"

namespace {
TValue OtherTextOrNull(const TMedReconcile &m) { return m.Other() ? TValue(m.OtherText()) : NullValue(ftString); }
TValue VerifiedOrNull(const TMedReconcile &m)
{
    return m.Verified() < 1 ? NullValue(ftDateTime) : DateTimeValue(m.Verified());
}
TValue VerifiedByOrNull(const TMedReconcile &m) { return m.Verified() < 1 ? NullValue(ftString) : TValue(m.VerifiedBy()); }
TValue LastDoseOrNull(const TMedReconcile &m) { return m.LastDose() < 1 ? NullValue(ftDateTime) : DateTimeValue(m.LastDose()); }
} // namespace

const TChartTable &TMedReconcile::ChartTable()
{
    static const TChartTable t{"MedReconcile", "Medication Reconciliation", {}, {}};
    return t;
}

const TDataColumns<TMedReconcile> &TMedReconcile::Columns()
{
    using T = TMedReconcile;
    static const TDataColumns<T> c = {
        CHART_KEY_OR_NULL(T, MedReconcilePK),
        CHART_VERSION(T),
        CHART_INT(T, PatientPK),
        CHART_INT(T, AdmissionPK),
        CHART_TEXT(T, AccNo, 50),
        CHART_BIT(T, PatientMedicationList),
        CHART_BIT(T, PatientOrFamilyRecall),
        CHART_BIT(T, Other),
        TDataColumn<T>{"OtherText", ftString, &T::FOtherText, TSendRule::Value, 100, {}, {}, {}, &OtherTextOrNull},
        CHART_TEXT(T, DrugName, 100),
        CHART_TEXT(T, Dosage, 100),
        CHART_TEXT(T, Route, 20),
        CHART_TEXT(T, Frequency, 100),
        TDataColumn<T>{"LastDose", ftDateTime, &T::FLastDose, TSendRule::Value, 0, {}, {}, {}, &LastDoseOrNull},
        CHART_TEXT(T, Indications, 100),
        CHART_BIT(T, AdmissionContinue),
        CHART_BIT(T, AdmissionDiscontinue),
        CHART_BIT(T, DischargeContinue),
        CHART_BIT(T, DischargeDiscontinue),
        CHART_BIT(T, ReferPCP),
        CHART_STAMP(T, Created),
        TDataColumn<T>{"CreatedBy", ftString, &T::FCreatedBy, TSendRule::Value, 100, {}, {}, {}, &SignedInUser<T>},
        TDataColumn<T>{"Verified", ftDateTime, &T::FVerified, TSendRule::Value, 0, {}, {}, {}, &VerifiedOrNull},
        TDataColumn<T>{"VerifiedBy", ftString, &T::FVerifiedBy, TSendRule::Value, 100, {}, {}, {}, &VerifiedByOrNull},
        CHART_BIT(T, Reviewed),
        CHART_BIT(T, CopyToPatient)};
    return c;
}

int TMedReconcileList::Save() const
{
    if (Count() == 0) return 0;
    return SaveChartList("PatientData_MedReconcile_Upsert", "@Meds",
                         ChartListTable(*this, "MedReconcileTable_Type", {},
                                        [](const TMedReconcile &m) { return !m.DrugName().trimmed().isEmpty(); }));
}
