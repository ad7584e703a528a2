#include "NursingCarePlanPeriOp.h"

const TChartTable &TNursingCarePlanPeriOp::ChartTable()
{
    static const TChartTable t{"NursingCarePlanPeriOp", "Perioperative Nursing Care Plan", "PatientData_UpdateNursingCarePlanPeriOp", "@NextNursingCarePlanPeriOpPK"};
    return t;
}

const TDataColumns<TNursingCarePlanPeriOp> &TNursingCarePlanPeriOp::Columns()
{
    using T = TNursingCarePlanPeriOp;
    static const TDataColumns<T> c = {
        CHART_CARE_PLAN_HEAD(T, NursingCarePlanPeriOpPK),
        CHART_TEXT(T, SkinIntegrityPosition, 100),
        CHART_BIT(T, SkinIntegrityOutcomeMet),
        CHART_BIT(T, SkinIntegrityOutcomeNotMet),
        CHART_BIT(T, SkinIntegrityPadBonyProminences),
        CHART_BIT(T, SkinIntegrityPositionPerPolicy),
        CHART_BIT(T, SkinIntegrityOther),
        CHART_TEXT(T, SkinIntegrityOtherText, 100),
        CHART_BIT(T, InjuryPotentialCautery),
        CHART_BIT(T, InjuryPotentialTourniquet),
        CHART_BIT(T, InjuryPotentialLaser),
        CHART_BIT(T, InjuryPotentialXRay),
        CHART_BIT(T, InjuryPotentialForeignBody),
        CHART_BIT(T, InjuryPotentialOther),
        CHART_TEXT(T, InjuryPotentialOtherText, 100),
        CHART_BIT(T, InjuryOutcomeMet),
        CHART_BIT(T, InjuryOutcomeNotMet),
        CHART_BIT(T, InjuryApplyGroundingPadIncision),
        CHART_BIT(T, InjuryApplyGroundingPadCleanSkin),
        CHART_BIT(T, InjuryLaserPrecautions),
        CHART_BIT(T, InjuryPadTourniquet),
        CHART_BIT(T, InjuryXRayPrecautions),
        CHART_BIT(T, InjuryTourniquetInflationTime),
        CHART_BIT(T, InjuryCountsPerPolicy),
        CHART_BIT(T, InjuryOther),
        CHART_TEXT(T, InjuryOtherText, 100),
        CHART_BIT(T, InfectionRiskIncision),
        CHART_BIT(T, InfectionRiskFoley),
        CHART_BIT(T, InfectionRiskOutcomeMet),
        CHART_BIT(T, InfectionRiskOutcomeNotMet),
        CHART_BIT(T, InfectionRiskPolicyBladderCatheterization),
        CHART_BIT(T, InfectionRiskPolicyUrineDrainage),
        CHART_BIT(T, InfectionRiskPolicySkinPrep),
        CHART_BIT(T, InfectionRiskPolicyAsepticTechnique),
        CHART_BIT(T, InfectionRiskPolicyCorrectAsepticTechnique),
        CHART_BIT(T, InfectionRiskPolicyOther),
        CHART_TEXT(T, InfectionRiskPolicyOtherText, 100)};
    return c;
}
