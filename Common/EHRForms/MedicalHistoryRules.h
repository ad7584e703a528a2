#pragma once
// The medical history window's rules without widgets: the boxes that enable their texts (cardiologist,
// pulmonologist, other problems, MRSA, anesthesia complications, alcohol, addiction), the tobacco and
// feel-safe choices, and latex allergy against "NKA". State names are the record's columns; the boxes without
// a column of their own are "OtherProblemsBox" and the three allergy flags below.

#include "ChartFormState.h"

inline const QString LatexFlag = "PatientHasLatexAllergy";
inline const QString NoDrugAllergiesFlag = "PatientHasNoDrugAllergies";
inline const QString NoAllergiesFlag = "PatientHasNoAllergies";

// Every rule but latex against "NKA", which the window adds once the stored flags are shown (both may be
// stored; the user resolves that).
void ConfigureMedicalHistoryRules(TChartFormState &AState);
void AddAllergyFlagRule(TChartFormState &AState);
// After showing a stored row: the rules once more, in the window's order.
void RerunMedicalHistoryRules(TChartFormState &AState);

// The allergy summary: alerts other than "Latex Allergy", each with its reaction in parentheses.
class TPatientAllergyList;
class TPatientHospitalizationList;
QString AllergiesText(const TPatientAllergyList *AList);
// The surgery summary: every line with its date in parentheses, oldest first.
QString SurgeriesText(const TPatientHospitalizationList *AList);
