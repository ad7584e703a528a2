#pragma once
// The pre-operative nursing care plan window of an admission (menu Nursing Care Plan, "Preoperative Phase").

#include "NursingCarePlanPreOp.h"
#include "TfmChartSheetForm.h"

class TfmPreOpNursingCarePlan : public TfmChartRecordForm<TNursingCarePlanPreOpList>
{
public:
    TfmPreOpNursingCarePlan(QWidget *AOwner, const TAdmission &AAdmission);
    static const TChartSheet &Sheet();
};
