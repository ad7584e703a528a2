#include "PostOpNursingCare.h"

TfmPostOpNursingCarePlan::TfmPostOpNursingCarePlan(QWidget *AOwner, const TAdmission &AAdmission)
    : TfmChartRecordForm(AOwner, AAdmission, Sheet(), "Record Saved", "Error Saving Post Op Nursing Care Plan for %s: %s")
{
}

const TChartSheet &TfmPostOpNursingCarePlan::Sheet()
{
    static const TChartSheet sheet{
        "Post Op Nursing Care Plan",
        {{"gbComfort",
          "Alteration In Comfort Related To Procedure",
          {{Outcome("ComfortOutcome", "Patient wil verbalize relief of discomfort/pain 30-60 min after intervention")},
           {Label("Nursing Interventions")},
           {Check("ComfortExplainCauses", "Explain Causes Of Pain"), Check("ComfortPosition", "Position For Comfort"),
            Check("ComfortIceSurgicalSite", "Ice To Surgical Sight")},
           {Check("ComfortEducateDiversional", "Educate/Encourage Diversional Activities"),
            Check("ComfortAdminMeds", "Timeley Administration Of Medications Per Order")},
           {Other("ComfortOther")}}},
         {"gbGasExchange",
          "Potential For Impaired Gas Exchange Releated To Anesthesia",
          {{Outcome("GasExchangeOutcome", "Patient will have adequate gas exchange")},
           {Label("Nursing Interventions")},
           {Check("GasExchangeOxegen", "Administer Oxegyn As Needed"),
            Check("GasExchangePositionOptimalVentilation", "Position To Maintain Optimal Ventilation"),
            Check("GasExchangeDeepBreathing", "Encourage Deep Breathing Exercises")},
           {Other("GasExchangeOther")}}},
         {"gbFallRisk",
          "Risk Fall R/T Postoperative Conditions",
          {{Outcome("FallRiskOutcome", "Patient will be free from falls")},
           {Label("Nursing Interventions")},
           {Check("FallRiskBedLowestPosition", "Bed In Lowest Position At All Times"),
            Check("FallRiskBedRailsUpX2", "Bed Rails Up X2"),
            Check("FallRiskNonSkidFootwear", "Non Skid Socks/Sturdy Shoes When Ambulating")},
           {Check("FallRiskObstacles", "Provide An Environment That is Safe, Clean, And Free From Obstacles"),
            Check("FallRiskAssistAmbulate", "Assist Patient When Ambulating")},
           {Other("FallRiskOther")}}}}};
    return sheet;
}
