#include "NursingCarePlanDischarge.h"

const TChartTable &TNursingCarePlanDischarge::ChartTable()
{
    static const TChartTable t{"NursingCarePlanDischarge", "Discharge Nursing Care Plan", "PatientData_UpdateNursingCarePlanDischarge", "@NextNursingCarePlanDischargePK"};
    return t;
}

const TDataColumns<TNursingCarePlanDischarge> &TNursingCarePlanDischarge::Columns()
{
    using T = TNursingCarePlanDischarge;
    static const TDataColumns<T> c = {
        CHART_CARE_PLAN_HEAD(T, NursingCarePlanDischargePK),
        CHART_BIT(T, HomecareNeedsOutcomeMet),
        CHART_BIT(T, HomecareNeedsOutcomeNotMet),
        CHART_BIT(T, HomecareNeedsDischargeInstructions),
        CHART_BIT(T, HomecareNeedsAllowPatientQuestions),
        CHART_BIT(T, HomecareNeedsEducationPatientOnMeds),
        CHART_BIT(T, HomecareNeedsOther),
        CHART_TEXT(T, HomecareNeedsOtherText, 100),
        CHART_BIT(T, FallRiskPostOpCondition),
        CHART_BIT(T, FallRiskMeds),
        CHART_BIT(T, FallRiskUsesAssistiveDevices),
        CHART_BIT(T, FallRiskOutcomeMet),
        CHART_BIT(T, FallRiskOutcomeNotMet),
        CHART_BIT(T, FallRiskEducateAmbulateSafely),
        CHART_BIT(T, FallRiskPreventionPamphlet),
        CHART_BIT(T, FallRiskEducateAssistiveDevices),
        CHART_BIT(T, FallRiskEducateMedSideEffects),
        CHART_BIT(T, FallRiskOther),
        CHART_TEXT(T, FallRiskOtherText, 100)};
    return c;
}
