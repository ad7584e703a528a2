#include "PatientAllergy.h"

const TChartTable &TPatientAllergy::ChartTable()
{
    static const TChartTable t{"PatientAllergy", "Patient Allergy", {}, {}};
    return t;
}

const TDataColumns<TPatientAllergy> &TPatientAllergy::Columns()
{
    using T = TPatientAllergy;
    static const TDataColumns<T> c = {
        CHART_KEY_OR_NULL(T, PatientAllergyPK),
        CHART_INT(T, PatientPK),
        CHART_TEXT(T, Allergy, 50),
        TDataColumn<T>{"Reaction", ftString, &T::FReaction, TSendRule::TextOrNull, 100},
        CHART_STAMP(T, Created),
        CHART_USER(T, CreatedBy),
        CHART_DATE(T, Removed),
        CHART_TEXT(T, RemovedBy, 50),
        CHART_BIT(T, Alert)};
    return c;
}

int TPatientAllergyList::Save() const
{
    return SaveChartList("PatientData_UpdatePatientAllergies_Upsert", "@Allergies",
                         ChartListTable(*this, "PatientAllergyTable_Type"), true);
}
