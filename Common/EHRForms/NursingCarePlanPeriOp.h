#pragma once
// The perioperative nursing care plan of an admission (one row of NursingCarePlanPeriOp): skin integrity,
// potential for injury and potential for infection.

#include "ChartRecordStore.h"

class TNursingCarePlanPeriOp
{
public:
    static const TChartTable &ChartTable();
    static const TDataColumns<TNursingCarePlanPeriOp> &Columns();
    // Writes the row; from then on the record carries the row's key.
    void Save() { FNursingCarePlanPeriOpPK = SaveChartRecord(*this); }

    CHART_HEAD_PROPERTIES(NursingCarePlanPeriOpPK);
    DATA_PROPERTY(QString, SkinIntegrityPosition);
    DATA_PROPERTY(bool, SkinIntegrityOutcomeMet);
    DATA_PROPERTY(bool, SkinIntegrityOutcomeNotMet);
    DATA_PROPERTY(bool, SkinIntegrityPadBonyProminences);
    DATA_PROPERTY(bool, SkinIntegrityPositionPerPolicy);
    DATA_PROPERTY(bool, SkinIntegrityOther);
    DATA_PROPERTY(QString, SkinIntegrityOtherText);
    DATA_PROPERTY(bool, InjuryPotentialCautery);
    DATA_PROPERTY(bool, InjuryPotentialTourniquet);
    DATA_PROPERTY(bool, InjuryPotentialLaser);
    DATA_PROPERTY(bool, InjuryPotentialXRay);
    DATA_PROPERTY(bool, InjuryPotentialForeignBody);
    DATA_PROPERTY(bool, InjuryPotentialOther);
    DATA_PROPERTY(QString, InjuryPotentialOtherText);
    DATA_PROPERTY(bool, InjuryOutcomeMet);
    DATA_PROPERTY(bool, InjuryOutcomeNotMet);
    DATA_PROPERTY(bool, InjuryApplyGroundingPadIncision);
    DATA_PROPERTY(bool, InjuryApplyGroundingPadCleanSkin);
    DATA_PROPERTY(bool, InjuryLaserPrecautions);
    DATA_PROPERTY(bool, InjuryPadTourniquet);
    DATA_PROPERTY(bool, InjuryXRayPrecautions);
    DATA_PROPERTY(bool, InjuryTourniquetInflationTime);
    DATA_PROPERTY(bool, InjuryCountsPerPolicy);
    DATA_PROPERTY(bool, InjuryOther);
    DATA_PROPERTY(QString, InjuryOtherText);
    DATA_PROPERTY(bool, InfectionRiskIncision);
    DATA_PROPERTY(bool, InfectionRiskFoley);
    DATA_PROPERTY(bool, InfectionRiskOutcomeMet);
    DATA_PROPERTY(bool, InfectionRiskOutcomeNotMet);
    DATA_PROPERTY(bool, InfectionRiskPolicyBladderCatheterization);
    DATA_PROPERTY(bool, InfectionRiskPolicyUrineDrainage);
    DATA_PROPERTY(bool, InfectionRiskPolicySkinPrep);
    DATA_PROPERTY(bool, InfectionRiskPolicyAsepticTechnique);
    DATA_PROPERTY(bool, InfectionRiskPolicyCorrectAsepticTechnique);
    DATA_PROPERTY(bool, InfectionRiskPolicyOther);
    DATA_PROPERTY(QString, InfectionRiskPolicyOtherText);
};

class TNursingCarePlanPeriOpList : public TChartRecordList<TNursingCarePlanPeriOp, TNursingCarePlanPeriOpList>
{
public:
    TNursingCarePlanPeriOp *GetNursingCarePlanPeriOp(int AIndex) const { return Get(AIndex); }
};
