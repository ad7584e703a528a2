#include "PreOpNursingCare.h"

TfmPreOpNursingCarePlan::TfmPreOpNursingCarePlan(QWidget *AOwner, const TAdmission &AAdmission)
    : TfmChartRecordForm(AOwner, AAdmission, Sheet(), "Record Saved", "Error Saving Pre Op Nursing Care Plan for %s: %s")
{
}

const TChartSheet &TfmPreOpNursingCarePlan::Sheet()
{
    static const TChartSheet sheet{
        "Preop Nursing Care Plan",
        {{"gbLearning",
          "Patient Learning",
          {{Heading("Learning Preferences")},
           {Check("LearnPrefAudio", "Audio"), Check("LearnPrefVerbal", "Verbal"), Check("LearnPrefHandout", "Handout"),
            Check("LearnPrefDemonstration", "Demonstration"), Other("LearnPrefOther", "Other     Explain")},
           {Heading("Patient Support System For Learning")},
           {Check("LearnSupportSpouse", "Spouse"), Check("LearnSupportFamilyMember", "Family Member"),
            Check("LearnSupportFriend", "Friend"), Check("LearnSupportNone", "No Support"),
            Other("LearnSupportOther", "Other     Explain")},
           {Heading("Factors/Barriers Affecting Learning")},
           {Check("LearnBarrierNone", "None"), Check("LearnBarrierEmotional", "Emotional"),
            Check("LearnBarrierCognitive", "Cognitive"), Check("LearnBarrierLanguage", "Language"),
            Check("LearnBarrierPhysical", "Physical"), Check("LearnBarrierAge", "Age")},
           {Check("LearnBarrierReligion", "Religion"), Check("LearnBarrierReading", "Reading"),
            Check("LearnBarrierFinancial", "Financial"), Check("LearnBarrierCultural", "Cultural"),
            Check("LearnBarrierSensory", "Sensory"),
            Other("LearnBarrierOther", "Other     Explain", "ebLearnBarrierotherText")}},
          false},
         {"gbAnxiety",
          "Anxiety Related To Procedure",
          {{Outcome("PreOpAnxietyOutcome", "Patient will verbalize/demonstrate decreased feelings of anxiety")},
           {Label("Nursing Interventions:")},
           {Check("PreOpAnxietyMassage", "Massage"), Check("PreOpAnxietyHeadSets", "Headsets", "ckbckbPreOpAnxietyHeadSets"),
            Check("PreOpAnxietyWarmBlankets", "Warm Blankets"), Check("PreOpAnxietyTV", "TV"),
            Check("PreOpAnxietySupportPerson", "Support Person At Bedside")},
           {Other("PreOpAnxietyOther")}}},
         {"gbDVT",
          "DVT Risk For R/T Procedure",
          {{Outcome("PreOpDVTOutcome", "Patient will verbalize/demonstrate understanding of risk")},
           {Label("Nursing Interventions:")},
           {Check("PreOpDVTRationaleTED", "Rationale For Wearing TED Hoses/SCDs"),
            Check("PreOpDVTRecognizeDVT", "Recognize Signs && Symptoms of DVT"),
            Check("PreOpDVTRationaleBloodThinners", "Rationale For Administration Of Blood Thinners")},
           {Other("PreOpDVTOther")}}},
         {"gbKnowledge",
          "Knowledge Deficit R/T Procedure",
          {{Outcome("PreOpProcedureKnowledgeOutcome", "Patient will verbalize understanding of procedure")},
           {Label("Nursing Interventions:")},
           {Check("PreOpProcedureKnowledgeAssesReadyToLearn", "Assess Patient's Readiness To Learn"),
            Check("PreOpProcedureKnowledgeEncouragePatientVerbalize", "Encourage Patient To Verbalize Questions/Concerns"),
            Check("PreOpProcedureKnowledgeOrientPatientToEnvironment", "Orient Patient To Environment")},
           {Other("PreOpProcedureKnowledgeOther")}}}}};
    return sheet;
}
