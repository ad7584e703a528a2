#pragma once
// The discharge nursing care plan window of an admission (menu Nursing Care Plan, "Dishcarge Phase (Outpatient
// Only)"; offered for every admission, the words are a caption).

#include "NursingCarePlanDischarge.h"
#include "TfmChartSheetForm.h"

class TfmDischargeNursingCarePlan : public TfmChartRecordForm<TNursingCarePlanDischargeList>
{
public:
    TfmDischargeNursingCarePlan(QWidget *AOwner, const TAdmission &AAdmission);
    static const TChartSheet &Sheet();
};
