#pragma once
// The perioperative nursing care plan window of an admission (menu Nursing Care Plan, "Perioperative Phase").

#include "NursingCarePlanPeriOp.h"
#include "TfmChartSheetForm.h"

class TfmPeriOpNursingCarePlan : public TfmChartRecordForm<TNursingCarePlanPeriOpList>
{
public:
    TfmPeriOpNursingCarePlan(QWidget *AOwner, const TAdmission &AAdmission);
    static const TChartSheet &Sheet();
};
