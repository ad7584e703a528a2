#include "PeriOpNursingCare.h"

TfmPeriOpNursingCarePlan::TfmPeriOpNursingCarePlan(QWidget *AOwner, const TAdmission &AAdmission)
    : TfmChartRecordForm(AOwner, AAdmission, Sheet(), "Record Saved", "Error Saving Perioperative Nursing Care Plan for %s: %s")
{
}

const TChartSheet &TfmPeriOpNursingCarePlan::Sheet()
{
    static const TChartSheet sheet{
        "Perioperative Nursing Care Plan",
        {{"gbSkinIntegrity",
          "Skin Integrity",
          {{Label("Skin Integrity Altered R/T"), Edit("SkinIntegrityPosition"), Label("Position")},
           {Outcome("SkinIntegrityOutcome", "Patients skin integrity will be maintained")},
           {Label("Nursing Interventions")},
           {Check("SkinIntegrityPadBonyProminences", "Pad Bony Prominences"),
            Check("SkinIntegrityPositionPerPolicy", "Position Per Policy")},
           {Other("SkinIntegrityOther")}}},
         {"gbInjury",
          "Injury",
          {{Label("Potentital For Injury Related To:"), Check("InjuryPotentialCautery", "Cautery"),
            Check("InjuryPotentialTourniquet", "Tourniquet"), Check("InjuryPotentialLaser", "Laser"),
            Check("InjuryPotentialXRay", "X-Ray"), Check("InjuryPotentialForeignBody", "Foreign Body"),
            Other("InjuryPotentialOther")},
           {Outcome("InjuryOutcome", "Patient is free from any hospital acquired injury")},
           {Label("Nursing Interventions")},
           {Check("InjuryApplyGroundingPadIncision", "Apply Grounding Pad Close To Incision"),
            Check("InjuryApplyGroundingPadCleanSkin", "Apply Grounding Pad To Clean Dry Skin"),
            Check("InjuryLaserPrecautions", "Laser Precautions")},
           {Check("InjuryPadTourniquet", "Pad Under Tourniquet"), Check("InjuryXRayPrecautions", "X-Ray Precautions"),
            Check("InjuryTourniquetInflationTime", "Monitor/Document Tourniquet Inflation Time")},
           {Check("InjuryCountsPerPolicy", "Counts Per Policy And Procedure")},
           {Other("InjuryOther")}}},
         {"gbInfection",
          "Infection",
          {{Label("Infection Ptential R/T:"), Check("InfectionRiskIncision", "Incision"),
            Check("InfectionRiskFoley", "Foley Catheter")},
           {Outcome("InfectionRiskOutcome", "Patient risk of infection will be minimixed")},
           {Label("Nursing Interventions")},
           {Check("InfectionRiskPolicyBladderCatheterization", "Follow Policy && Procedure For Bladder Catherization"),
            Check("InfectionRiskPolicyUrineDrainage", "Maintain Sterility of Urine Drainage System")},
           {Check("InfectionRiskPolicySkinPrep", "Follow Policy && Procedure For Skin Prep"),
            Check("InfectionRiskPolicyAsepticTechnique", "Monitor Aseptic Technique During Operative Procedure")},
           {Check("InfectionRiskPolicyCorrectAsepticTechnique", "Correct/Document Breaks In Aseptic Technique")},
           {Other("InfectionRiskPolicyOther")}}}}};
    return sheet;
}
