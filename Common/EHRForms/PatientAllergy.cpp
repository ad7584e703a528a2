#include "PatientAllergy.h"

namespace {
bool IsRemoved(const TPatientAllergy &a) { return a.Removed() >= 2.0; }
TValue RemovedOrNull(const TPatientAllergy &a) { return IsRemoved(a) ? DateTimeValue(a.Removed()) : NullValue(ftDateTime); }
TValue RemovedByUser(const TPatientAllergy &a) { return IsRemoved(a) ? TValue(CurrentUserName) : NullValue(ftString); }
TValue AlwaysAlert(const TPatientAllergy &) { return TValue(true); }

bool GetFlag(const QString &AFlag, int APatientPK)
{
    TProcedureCall call("PatientData_GetPatient" + AFlag, PatientDataDefinition);
    call.Add("@PatientPK", APatientPK).Execute();
    return call.ReturnValue() > 0;
}

void SetFlag(const QString &AFlag, int APatientPK, bool AValue)
{
    TProcedureCall call("PatientData_SetPatient" + AFlag, PatientDataDefinition);
    call.Add("@PatientPK", APatientPK).Add("@UserName", CurrentUserName, 50).Add("@" + AFlag, AValue).Execute();
}
} // namespace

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
        CHART_VERSION(T),
        CHART_INT(T, PatientPK),
        CHART_TEXT(T, Allergy, 50),
        TDataColumn<T>{"Reaction", ftString, &T::FReaction, TSendRule::TextOrNull, 100},
        CHART_STAMP(T, Created),
        CHART_USER(T, CreatedBy),
        TDataColumn<T>{"Removed", ftDateTime, &T::FRemoved, TSendRule::Value, 0, {}, {}, {}, &RemovedOrNull},
        TDataColumn<T>{"RemovedBy", ftString, &T::FRemovedBy, TSendRule::Value, 50, {}, {}, {}, &RemovedByUser},
        TDataColumn<T>{"Alert", ftBoolean, &T::FAlert, TSendRule::Value, 0, {}, {}, {}, &AlwaysAlert}};
    return c;
}

int TPatientAllergyList::Save() const
{
    if (Count() == 0) return 0;
    return SaveChartList("PatientData_UpdatePatientAllergies_Upsert", "@Allergies",
                         ChartListTable(*this, "PatientAllergyTable_Type", {},
                                        [](const TPatientAllergy &a) { return !a.Allergy().trimmed().isEmpty(); }),
                         true);
}

bool TPatientAllergyList::GetPatientHasNoAllergies(int APatientPK) { return GetFlag("HasNoAllergies", APatientPK); }
void TPatientAllergyList::SetPatientHasNoAllergies(int APatientPK, bool AValue) { SetFlag("HasNoAllergies", APatientPK, AValue); }
bool TPatientAllergyList::GetPatientHasNoDrugAllergies(int APatientPK) { return GetFlag("HasNoDrugAllergies", APatientPK); }
void TPatientAllergyList::SetPatientHasNoDrugAllergies(int APatientPK, bool AValue)
{
    SetFlag("HasNoDrugAllergies", APatientPK, AValue);
}
bool TPatientAllergyList::GetPatientHasLatexAllergy(int APatientPK) { return GetFlag("HasLatexAllergy", APatientPK); }
void TPatientAllergyList::SetPatientHasLatexAllergy(int APatientPK, bool AValue) { SetFlag("HasLatexAllergy", APatientPK, AValue); }
