#pragma once
// The medication reconciliation of an admission: one row of MedReconcile per medication. The list's source,
// review, copy and verification columns are held on every row and shown once for the whole list. The list is
// saved as a whole through one table-valued parameter.

#include "ChartRecordStore.h"

class TMedReconcile
{
public:
    static const TChartTable &ChartTable();
    static const TDataColumns<TMedReconcile> &Columns();

    DATA_PROPERTY(int, MedReconcilePK);
    DATA_PROPERTY(int, RowVersion);
    DATA_PROPERTY(int, PatientPK);
    DATA_PROPERTY(int, AdmissionPK);
    DATA_PROPERTY(QString, AccNo);
    DATA_PROPERTY(bool, PatientMedicationList);
    DATA_PROPERTY(bool, PatientOrFamilyRecall);
    DATA_PROPERTY(bool, Other);
    DATA_PROPERTY(QString, OtherText);
    DATA_PROPERTY(QString, DrugName);
    DATA_PROPERTY(QString, Dosage);
    DATA_PROPERTY(QString, Route);
    DATA_PROPERTY(QString, Frequency);
    DATA_PROPERTY(TDateTime, LastDose, UnsetDate);   // UTC
    DATA_PROPERTY(QString, Indications);
    DATA_PROPERTY(bool, AdmissionContinue);
    DATA_PROPERTY(bool, AdmissionDiscontinue);
    DATA_PROPERTY(bool, DischargeContinue);
    DATA_PROPERTY(bool, DischargeDiscontinue);
    DATA_PROPERTY(bool, ReferPCP);
    DATA_PROPERTY(TDateTime, Created, UnsetDate);
    DATA_PROPERTY(QString, CreatedBy);
    DATA_PROPERTY(TDateTime, Verified, UnsetDate);   // UTC
    DATA_PROPERTY(QString, VerifiedBy);
    DATA_PROPERTY(bool, Reviewed);
    DATA_PROPERTY(bool, CopyToPatient);
};

class TMedReconcileList : public TChartRecordList<TMedReconcile, TMedReconcileList>
{
public:
    TMedReconcile *GetMedReconcile(int AIndex) const { return Get(AIndex); }
    // Sends every row with a medication name in one call (none: nothing is sent); the number of rows sent.
    int Save() const;
};
