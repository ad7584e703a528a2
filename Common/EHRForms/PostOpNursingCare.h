#pragma once
// The post-operative nursing care plan window of an admission (menu Nursing Care Plan, "Postoperative Phase").

#include "NursingCarePlanPostOp.h"
#include "TfmChartSheetForm.h"

class TfmPostOpNursingCarePlan : public TfmChartRecordForm<TNursingCarePlanPostOpList>
{
public:
    TfmPostOpNursingCarePlan(QWidget *AOwner, const TAdmission &AAdmission);
    static const TChartSheet &Sheet();
};
