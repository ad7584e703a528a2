#pragma once
// A patient's previous surgeries and hospital stays (rows of PatientHospitalization), free-text lines kept by
// patient and seen from every admission of the patient. The list is saved as a whole through one table-valued
// parameter; there is no delete.

#include "ChartRecordStore.h"

class TPatientHospitalization
{
public:
    static const TChartTable &ChartTable();
    static const TDataColumns<TPatientHospitalization> &Columns();

    DATA_PROPERTY(int, PatientHospitalizationPK, -1);
    DATA_PROPERTY(int, RowVersion);
    DATA_PROPERTY(int, PatientPK, -1);
    DATA_PROPERTY(QString, HospitalizationReason);
    DATA_PROPERTY(QString, HospitalizationDate);   // as typed
    DATA_PROPERTY(TDateTime, Created, UnsetDate);
    DATA_PROPERTY(QString, CreatedBy);
    DATA_PROPERTY(TDateTime, Removed, UnsetDate);
    DATA_PROPERTY(QString, RemovedBy);
};

class TPatientHospitalizationList : public TChartRecordList<TPatientHospitalization, TPatientHospitalizationList>
{
public:
    TPatientHospitalization *Hospatilization(int AIndex) const { return Get(AIndex); }
    // Sends every line with a reason in one call (an empty list sends nothing); the number of lines sent.
    int Save() const;
};
