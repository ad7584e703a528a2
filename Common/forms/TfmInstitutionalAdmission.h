#pragma once
// "Hospital Admission": an admission of kind 1 with the institutional claim's data (admission type and
// source, discharge status, admitting diagnosis, E code, principal and additional procedures, present on
// admission, anesthesia), charge lines of all three kinds and additional diagnoses.
//
//   const int admissionPK = TfmInstitutionalAdmission(nullptr, -1, patientPK).Execute();

#include "TfmBaseAdmission.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTimeEdit;
class TDBDateEdit;

class TfmInstitutionalAdmission : public TfmBaseAdmission
{
    Q_OBJECT
public:
    TfmInstitutionalAdmission(QWidget *AOwner, int AAdmissionPK, int APatientPK);

    QLineEdit *edAdmitDate;       // unbound: date and time are joined into ADMITDATE on save
    QTimeEdit *teAdmitTime;
    QLineEdit *edDischargeDate;
    QTimeEdit *teDischargeTime;
    TDBLookupComboBox *lcbOperatingProvider;
    TButtonEdit *bePrimaryDiagnosis;
    TDBLookupComboBox *lcbPDPOA;
    QRadioButton *rbAdmDiag;
    QRadioButton *rbVisitReason;
    TButtonEdit *beAdmittingDiagnosis;
    TButtonEdit *beECode;
    TButtonEdit *bePrincipalProcedure;
    TDBDateEdit *dtProcedureDate;
    TButtonEdit *beAlternateProcedure;
    TDBLookupComboBox *lcbAdmissionType;
    TDBLookupComboBox *lcbAdmissionSource;
    TDBLookupComboBox *lcbDischargeStatus;
    TDBLookupComboBox *lcbAssistant;
    TDBLookupComboBox *lcbAnesthesiologist;
    QCheckBox *cbUseICD10;
    QGroupBox *gbAdditionalProcedures;
    TDBGrid *lvProcs;             // "Code", "Description", "Date"
    QToolButton *btnNewProc;
    QToolButton *btnDeleteProc;
    QToolButton *btnClearProc;
    QPushButton *btnNew;          // drop-down "Item", "Drug", "Service"
    QAction *miNewItem, *miNewDrug, *miNewService;
    TClientDataSet *cdsProcs;

    const QStringList &Procs() const { return slProcs; }

    void FormShow() override;
    void EnableServices() override;
    void DisableServices() override;
    bool SaveAdmission() override;
    bool HasChanges() override;
    void CancelAdmissionChanges() override;

    // "New" > "Item", "Drug", "Service": kinds 1, 2 and 0.
    void NewChargeLine(int AKind);
    void bePrimaryDiagnosisButtonClick();
    void beAdmittingDiagnosisButtonClick();
    void beECodeButtonClick();
    void bePrincipalProcedureButtonClick();
    void beAlternateProcedureButtonClick();
    void AdmDiagTypeClick();
    void cbUseICD10Click();
    void btnNewProcClick();
    void btnDeleteProcClick();
    void btnClearProcClick();
    void FillProcedures();

private:
    void SetPrincipalProcedure(int ACodeSetPK);
    void ShowCodes();
    static void ShowDateTime(QLineEdit *ADate, QTimeEdit *ATime, TDateTime AValue);
    QStringList slProcs;
};

// The hospital admission window for an admission (-1 a new admission of the patient): its key afterwards.
int EditHospitalAdmissionWindow(int AAdmissionPK, int APatientPK);
