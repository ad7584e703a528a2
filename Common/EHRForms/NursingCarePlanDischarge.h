#pragma once
// The discharge nursing care plan of an admission (one row of NursingCarePlanDischarge): home care needs and
// the risk of falling at home.

#include "ChartRecordStore.h"

class TNursingCarePlanDischarge
{
public:
    static const TChartTable &ChartTable();
    static const TDataColumns<TNursingCarePlanDischarge> &Columns();
    // Writes the row; from then on the record carries the row's key.
    void Save() { FNursingCarePlanDischargePK = SaveChartRecord(*this); }

    CHART_HEAD_PROPERTIES(NursingCarePlanDischargePK);
    DATA_PROPERTY(bool, HomecareNeedsOutcomeMet);
    DATA_PROPERTY(bool, HomecareNeedsOutcomeNotMet);
    DATA_PROPERTY(bool, HomecareNeedsDischargeInstructions);
    DATA_PROPERTY(bool, HomecareNeedsAllowPatientQuestions);
    DATA_PROPERTY(bool, HomecareNeedsEducationPatientOnMeds);
    DATA_PROPERTY(bool, HomecareNeedsOther);
    DATA_PROPERTY(QString, HomecareNeedsOtherText);
    DATA_PROPERTY(bool, FallRiskPostOpCondition);
    DATA_PROPERTY(bool, FallRiskMeds);
    DATA_PROPERTY(bool, FallRiskUsesAssistiveDevices);
    DATA_PROPERTY(bool, FallRiskOutcomeMet);
    DATA_PROPERTY(bool, FallRiskOutcomeNotMet);
    DATA_PROPERTY(bool, FallRiskEducateAmbulateSafely);
    DATA_PROPERTY(bool, FallRiskPreventionPamphlet);
    DATA_PROPERTY(bool, FallRiskEducateAssistiveDevices);
    DATA_PROPERTY(bool, FallRiskEducateMedSideEffects);
    DATA_PROPERTY(bool, FallRiskOther);
    DATA_PROPERTY(QString, FallRiskOtherText);
};

class TNursingCarePlanDischargeList : public TChartRecordList<TNursingCarePlanDischarge, TNursingCarePlanDischargeList>
{
public:
    TNursingCarePlanDischarge *GetNursingCarePlanDischarge(int AIndex) const { return Get(AIndex); }
};
