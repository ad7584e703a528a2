#include "StandingPhysicianOrdersSheet.h"

TfmStandingPhysicianOrdersSheet::TfmStandingPhysicianOrdersSheet(QWidget *AOwner, const TAdmission &AAdmission)
    : TfmChartRecordForm(AOwner, AAdmission, Sheet(), "Record Saved", "Error Saving Physician Standing Orders for %s: %s")
{
}

const TChartSheet &TfmStandingPhysicianOrdersSheet::Sheet()
{
    static const QString ancefNote = "(IF PATIENT IS ALLERGIC TO PENICILLAN SEE VANCOMYCIN ORDER)";
    static const QString pushNote = "GIVE IV PUSH OVER 5 MINUTES";
    static const TChartSheet sheet{
        "Standing Physician Orders Sheet",
        {{"gbPreAdmission",
          "Pre Admission",
          {{Check("InitiateStandingAnesthesiaProtocol", "Initiate Standing Anesthesia Protocol")}}},
         {"gbPreOpOrders",
          "Pre-Op Orders",
          {{Check("PreOpCheckVitalsOnAdmission", "Check Vitals On Admission"),
            Check("PreOpNoIVOrMeds", "No IV Or Medications Necessary")},
           {Check("PreOpInsertSalineLockAndFlush", "Insert Saline Lock And Flush With 100ml 0.9% Sodium Chloride")},
           {Check("PreOpAncef1Gram", "Ancef (Cefazolin) 1 gram IV x 1 Dose To Decrease Risk Of Infection"),
            Label(ancefNote), Label(pushNote)},
           {Check("PreOpAncef2Gram", "Ancef (Cefazolin) 2 grams IV x 1 Dose To Decrease Risk Of Infection"),
            Label(ancefNote), Label(pushNote)},
           {Check("PreOpVancomycin1Gram", "Vancomycin 1 gram IV x 1 Dose To Decrease Risk of Infection. INFUSE OVER 60 "
                                          "MINUTES. Do Not Repaeat For 12 Hours Once Given.")},
           {Check("PreOpCleocin", "**Cleocin (Clindamycin) 900 mg IVPB x1 PreOp Dose To Decrease Risk Of Infection. "
                                  "INFUSE OVER 45 MINUTES. Give If ALLERGIC To PENICILLAN And CEPHALOSPORINS")}}},
         {"gbPostOpOrders",
          "Pos Op Orders",
          {{Label("Observe"), Number("PostOpObserveHours"), Label("Hour(s)")},
           {Check("PostOpAncef1Gram", "Ancef (Cefazolin) 1 gram IV x 1 Dose To Decrease Risk Of Infection"),
            Label("(IF PATIENT IS ALLERGIC TO PENICILLAN CONSULT PHYSICIAN)")},
           {Check("PostOpDischargeWhenStable", "Discharge When Stable With Instructions"), Check("PostOpAdmit", "Admit")},
           {Check("PostOpBedRest", "Bed Rest"), Check("PostOpBedRest5Hours", "5 Hours With Head of Bed Flat"),
            Check("PostOpBedRest2HoursElevated", "2 Hours With Head of Bed Elevated 15 Degrees")},
           {Check("PostOpPunctredLegFlat", "Keep Punctred Leg Flat For"),
            Check("PostOpPunctredLegFlat5Hours", "5 Hours Or"), Check("PostOpPunctredLegFlat2Hours", "2 Hours")},
           {Check("PostOpVitalsEvery5", "Vitals Signs Every 5 Minutes Per PACU Routine, Then Every 30 Minutes. Check "
                                        "Pedal Pulses With Doplar.")},
           {Check("PostOpPhysicianNotifyChange", "Notify Physician Immediately If Change In Pedal Or Femoral Pulses Or "
                                                 "If Hematoma Developes")},
           {Check("PostOpLiquidDiet", "Liquid Diet Then Advance To"), Check("PostOpLiquidAdvanceToRegular", "Regular"),
            Other("PostOpLiquidAdvanceToOther")},
           {Check("PostOpDiscontinueIVAfterBedrest", "Discontinue IV After Bedrest")},
           {Check("PostOpDischargeHomeAfterBedrest", "Discharge Patient To Home After When Bedrest Is over And There is "
                                                     "No Hematoma/Bleeding At Puncture Site And Pedal Pulses Are Back To "
                                                     "Baseline")},
           {Check("PostOpReviewDischargeInstructions", "Review Discharge Instructions And Emphasize To Patient: "),
            Label("No Strenuous Excersize or Heavy Lifting For 2-3 Days. Hold Pressure and Call 911 If Bleeding At "
                  "Puncture Site.")},
           {Other("PostOpOther")}}}}};
    return sheet;
}
