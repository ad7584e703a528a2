#include "NursingCarePlanPostOp.h"

const TChartTable &TNursingCarePlanPostOp::ChartTable()
{
    static const TChartTable t{"NursingCarePlanPostOp", "Post Op Nursing Care Plan", "PatientData_UpdateNursingCarePlanPostOp", "@NextNursingCarePlanPostOpPK"};
    return t;
}

const TDataColumns<TNursingCarePlanPostOp> &TNursingCarePlanPostOp::Columns()
{
    using T = TNursingCarePlanPostOp;
    static const TDataColumns<T> c = {
        CHART_CARE_PLAN_HEAD(T, NursingCarePlanPostOpPK),
        CHART_BIT(T, ComfortOutcomeMet),
        CHART_BIT(T, ComfortOutcomeNotMet),
        CHART_BIT(T, ComfortExplainCauses),
        CHART_BIT(T, ComfortPosition),
        CHART_BIT(T, ComfortIceSurgicalSite),
        CHART_BIT(T, ComfortEducateDiversional),
        CHART_BIT(T, ComfortAdminMeds),
        CHART_BIT(T, ComfortOther),
        CHART_TEXT(T, ComfortOtherText, 100),
        CHART_BIT(T, GasExchangeOutcomeMet),
        CHART_BIT(T, GasExchangeOutcomeNotMet),
        CHART_BIT(T, GasExchangeOxegen),
        CHART_BIT(T, GasExchangePositionOptimalVentilation),
        CHART_BIT(T, GasExchangeDeepBreathing),
        CHART_BIT(T, GasExchangeOther),
        CHART_TEXT(T, GasExchangeOtherText, 100),
        CHART_BIT(T, FallRiskOutcomeMet),
        CHART_BIT(T, FallRiskOutcomeNotMet),
        CHART_BIT(T, FallRiskBedLowestPosition),
        CHART_BIT(T, FallRiskBedRailsUpX2),
        CHART_BIT(T, FallRiskNonSkidFootwear),
        CHART_BIT(T, FallRiskObstacles),
        CHART_BIT(T, FallRiskAssistAmbulate),
        CHART_BIT(T, FallRiskOther),
        CHART_TEXT(T, FallRiskOtherText, 100)};
    return c;
}
