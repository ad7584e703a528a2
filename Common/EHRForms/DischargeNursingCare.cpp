#include "DischargeNursingCare.h"

TfmDischargeNursingCarePlan::TfmDischargeNursingCarePlan(QWidget *AOwner, const TAdmission &AAdmission)
    : TfmChartRecordForm(AOwner, AAdmission, Sheet(), "Record Saved", "Error Saving Discharge Nursing Care Plan for %s: %s")
{
}

const TChartSheet &TfmDischargeNursingCarePlan::Sheet()
{
    static const TChartSheet sheet{
        "Discharge Nursing Care Plan",
        {{"gbKowledgeDeficit",
          "Knowledge Deficit R/T Home Care Needs",
          {{Outcome("HomecareNeedsOutcome", "Patient will verbalize/demonstrate understanding of home care needs")},
           {Label("Nursing Interventions")},
           {Check("HomecareNeedsDischargeInstructions", "Review Discharge Instructions With Patient/Representitive")},
           {Check("HomecareNeedsAllowPatientQuestions", "Allow Patient/Representitive To Ask Questions")},
           {Check("HomecareNeedsEducationPatientOnMeds",
                  "Educate Patient/Representitive On Discharge Medications Including Rationale And Side Effects")},
           {Other("HomecareNeedsOther")}}},
         {"gbFallRisk",
          "Risk For Fall R/T",
          {{Check("FallRiskPostOpCondition", "Postoperative Condition"), Check("FallRiskMeds", "Medication"),
            Check("FallRiskUsesAssistiveDevices", "Use of Assistive Devices (Walker, Crutches etc)")},
           {Outcome("FallRiskOutcome", "Patient will verbalize/demonstrate ways to prevent falls at home")},
           {Label("Nursing Interventions")},
           {Check("FallRiskEducateAmbulateSafely", "Educate patient/Representitive On How To Safely Ambulate At Home"),
            Check("FallRiskPreventionPamphlet", "Fall Prevention Panphlet Given To Patient")},
           {Check("FallRiskEducateAssistiveDevices", "Educate patient/Representitive On Use Of Assistive Devices"),
            Check("FallRiskEducateMedSideEffects",
                  "Educate patient/Representitive On Side Effects of Prescribed Pain Medication")},
           {Other("FallRiskOther")}}}}};
    return sheet;
}
