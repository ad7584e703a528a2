#pragma once
// "Patient Insurance": the coverages of one patient, with New, Edit and Delete through the detail dialog; OK
// picks the current coverage. Below the level 2 New and Delete are refused and Edit opens read-only.
//
//   const int coverage = SelectPatientInsurance(patientPK, 0);   // -1 when none was chosen

#include "TfmSingleRecordSelect.h"

class TfmPatientInsurance : public TfmSingleRecordSelect
{
    Q_OBJECT
public:
    // AFormMode 0 picks; 1 browses (OK hidden, "&Close").
    TfmPatientInsurance(QWidget *AOwner, bool AEditing, int ASecurity, int APatientPK, int AFormMode = 0);

protected:
    void NewRecord() override;
    void EditRecord() override;
    bool AcceptRecord() override;

private:
    int FPatientPK;
};

// The patient's coverages with editing on and the user's BillingModule level; the key chosen with OK, else -1.
int SelectPatientInsuranceWindow(int APatientPK, int AFormMode);
