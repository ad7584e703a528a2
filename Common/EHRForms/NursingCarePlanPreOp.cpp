#include "NursingCarePlanPreOp.h"

const TChartTable &TNursingCarePlanPreOp::ChartTable()
{
    static const TChartTable t{"NursingCarePlanPreOp", "Pre-Op Nursing Care Plan", "PatientData_UpdateNursingCarePlanPreOp", "@NextNursingCarePlanPreOpPK"};
    return t;
}

const TDataColumns<TNursingCarePlanPreOp> &TNursingCarePlanPreOp::Columns()
{
    using T = TNursingCarePlanPreOp;
    static const TDataColumns<T> c = {
        CHART_CARE_PLAN_HEAD(T, NursingCarePlanPreOpPK),
        CHART_BIT(T, LearnPrefAudio),
        CHART_BIT(T, LearnPrefVerbal),
        CHART_BIT(T, LearnPrefHandout),
        CHART_BIT(T, LearnPrefDemonstration),
        CHART_BIT(T, LearnPrefOther),
        CHART_TEXT(T, LearnPrefOtherText, 100),
        CHART_BIT(T, LearnSupportSpouse),
        CHART_BIT(T, LearnSupportFamilyMember),
        CHART_BIT(T, LearnSupportFriend),
        CHART_BIT(T, LearnSupportNone),
        CHART_BIT(T, LearnSupportOther),
        CHART_TEXT(T, LearnSupportOtherText, 100),
        CHART_BIT(T, LearnBarrierNone),
        CHART_BIT(T, LearnBarrierEmotional),
        CHART_BIT(T, LearnBarrierCognitive),
        CHART_BIT(T, LearnBarrierLanguage),
        CHART_BIT(T, LearnBarrierPhysical),
        CHART_BIT(T, LearnBarrierAge),
        CHART_BIT(T, LearnBarrierReligion),
        CHART_BIT(T, LearnBarrierReading),
        CHART_BIT(T, LearnBarrierFinancial),
        CHART_BIT(T, LearnBarrierCultural),
        CHART_BIT(T, LearnBarrierSensory),
        CHART_BIT(T, LearnBarrierOther),
        CHART_TEXT(T, LearnBarrierOtherText, 100),
        CHART_BIT(T, PreOpAnxietyOutcomeMet),
        CHART_BIT(T, PreOpAnxietyOutcomeNotMet),
        CHART_BIT(T, PreOpAnxietyMassage),
        CHART_BIT(T, PreOpAnxietyHeadSets),
        CHART_BIT(T, PreOpAnxietyWarmBlankets),
        CHART_BIT(T, PreOpAnxietyTV),
        CHART_BIT(T, PreOpAnxietySupportPerson),
        CHART_BIT(T, PreOpAnxietyOther),
        CHART_TEXT(T, PreOpAnxietyOtherText, 100),
        CHART_BIT(T, PreOpDVTOutcomeMet),
        CHART_BIT(T, PreOpDVTOutcomeNotMet),
        CHART_BIT(T, PreOpDVTRationaleTED),
        CHART_BIT(T, PreOpDVTRecognizeDVT),
        CHART_BIT(T, PreOpDVTRationaleBloodThinners),
        CHART_BIT(T, PreOpDVTOther),
        CHART_TEXT(T, PreOpDVTOtherText, 100),
        CHART_BIT(T, PreOpProcedureKnowledgeOutcomeMet),
        CHART_BIT(T, PreOpProcedureKnowledgeOutcomeNotMet),
        CHART_BIT(T, PreOpProcedureKnowledgeAssesReadyToLearn),
        CHART_BIT(T, PreOpProcedureKnowledgeEncouragePatientVerbalize),
        CHART_BIT(T, PreOpProcedureKnowledgeOrientPatientToEnvironment),
        CHART_BIT(T, PreOpProcedureKnowledgeOther),
        CHART_TEXT(T, PreOpProcedureKnowledgeOtherText, 100)};
    return c;
}
