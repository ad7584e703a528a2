#pragma once
// "Shift Plan": moves a plan to another payer through the stored procedure SHIFTPLAN.

#include "TfmBaseModalForm.h"

class QComboBox;
class TClientDataSet;

class TfmShiftPlan : public TfmBaseModalForm
{
    Q_OBJECT
public:
    TfmShiftPlan(QWidget *AOwner, int AOldPayerPK, int APlanPK);

    int FOldPayerPK;
    int FPlanPK;
    TClientDataSet *cdsInsurance;   // the payers, by code
    QComboBox *lcbInsurance;        // "code  name" of each payer; the first preselected

    int ChosenPayerPK() const;

protected:
    bool ValidateAndSave() override;
};
