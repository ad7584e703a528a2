#pragma once
// "Office Visit": an admission of kind 0 with its services and additional diagnoses.
//
//   const int admissionPK = TfmOfficeAdmission(nullptr, -1, patientPK).Execute();   // -1: never saved

#include "TfmBaseAdmission.h"

class TDBDateEdit;

class TfmOfficeAdmission : public TfmBaseAdmission
{
    Q_OBJECT
public:
    TfmOfficeAdmission(QWidget *AOwner, int AAdmissionPK, int APatientPK);

    TDBDateEdit *dtAdmitDate;
    TDBDateEdit *dtDischargeDate;
    TButtonEdit *beDiagnosis;
    TButtonEdit *bePrimaryProcedure;
    QLabel *lblPrimaryProcedure;
    QPushButton *btnNew;
    QAction *miMakePrimary;

    void FormShow() override;
    void EnableServices() override;
    void DisableServices() override;
    bool SaveAdmission() override;
    bool HasChanges() override;
    void btnSaveAdmissionClick() override;

    void btnNewClick();
    void beDiagnosisButtonClick();
    void bePrimaryProcedureButtonClick();
    void miMakePrimaryClick();
    void ClearPrimaryProcedure();
    void SetPrimaryProcedure(int ACodeSetPK);
    // The principal procedure of the patient's hospital admission by the visit's provider within a day of the
    // visit's date; -1 when there is none.
    int FindHospitalProcedure();
    void AutoFillPrimaryProcedure();

private:
    bool PrimaryProcedureOptional() const;
};

// The office visit window for an admission (-1 a new visit of the patient): the admission's key afterwards.
int EditOfficeVisitWindow(int AAdmissionPK, int APatientPK);
