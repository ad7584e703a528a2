#pragma once
// A patient's allergy (one row of PatientAllergy), kept by patient and seen from every admission of the patient.
// The list is saved as a whole through one table-valued parameter.

#include "ChartRecordStore.h"

class TPatientAllergy
{
public:
    static const TChartTable &ChartTable();
    static const TDataColumns<TPatientAllergy> &Columns();

    DATA_PROPERTY(int, PatientAllergyPK, -1);
    DATA_PROPERTY(int, RowVersion);
    DATA_PROPERTY(int, PatientPK, -1);
    DATA_PROPERTY(QString, Allergy);
    DATA_PROPERTY(QString, Reaction);
    DATA_PROPERTY(TDateTime, Created, UnsetDate);
    DATA_PROPERTY(QString, CreatedBy);
    DATA_PROPERTY(TDateTime, Removed, UnsetDate);
    DATA_PROPERTY(QString, RemovedBy);
    DATA_PROPERTY(bool, Alert);
};

class TPatientAllergyList : public TChartRecordList<TPatientAllergy, TPatientAllergyList>
{
public:
    TPatientAllergy *GetPatientAllergy(int AIndex) const { return Get(AIndex); }
    // Sends every record with an allergy (new ones with a NULL key) in one call, as alerts; an empty list sends
    // nothing. The number of rows sent. Keys are not returned: reload the list to see them.
    int Save() const;

    // The patient's allergy flags, read and written one call each.
    static bool GetPatientHasNoAllergies(int APatientPK);
    static void SetPatientHasNoAllergies(int APatientPK, bool AValue);
    static bool GetPatientHasNoDrugAllergies(int APatientPK);
    static void SetPatientHasNoDrugAllergies(int APatientPK, bool AValue);
    static bool GetPatientHasLatexAllergy(int APatientPK);
    static void SetPatientHasLatexAllergy(int APatientPK, bool AValue);
};
