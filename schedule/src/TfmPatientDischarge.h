#pragma once
// "Patient Discharge": discharges the patient of a hospital admission with the discharge date, time and the
// patient discharge status code of the institutional claim. An admission already discharged is shown read-only.
//
//   TfmPatientDischarge dialog(nullptr, admissionPK);
//   ShowModal(dialog);   // OK asks "Discharge Patient?"

#include "TfmBaseModalForm.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QTimeEdit;
class TAdmission;

class TfmPatientDischarge : public TfmBaseModalForm
{
    Q_OBJECT
public:
    TfmPatientDischarge(QWidget *AOwner, int AAdmissionPK);
    ~TfmPatientDischarge() override;

    QLabel *lblPatient, *lblAdmitted, *lblPhysician, *lblProcedure, *lblStatus, *lblDischargedByCaption, *lblDischargedBy;
    QDateEdit *deDischargeDate;
    QTimeEdit *teDischargeTime;
    QComboBox *cbDischargeStatus;   // item data: the two-character code

    TAdmission *Admission() const { return FAdmission.get(); }

protected:
    bool ValidateAndSave() override;

private:
    int FAdmissionPK;
    std::unique_ptr<TAdmission> FAdmission;
};
