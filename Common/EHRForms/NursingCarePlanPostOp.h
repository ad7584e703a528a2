#pragma once
// The post-operative nursing care plan of an admission (one row of NursingCarePlanPostOp): comfort, gas
// exchange and fall risk.

#include "ChartRecordStore.h"

class TNursingCarePlanPostOp
{
public:
    static const TChartTable &ChartTable();
    static const TDataColumns<TNursingCarePlanPostOp> &Columns();
    // Writes the row; from then on the record carries the row's key.
    void Save() { FNursingCarePlanPostOpPK = SaveChartRecord(*this); }

    CHART_HEAD_PROPERTIES(NursingCarePlanPostOpPK);
    DATA_PROPERTY(bool, ComfortOutcomeMet);
    DATA_PROPERTY(bool, ComfortOutcomeNotMet);
    DATA_PROPERTY(bool, ComfortExplainCauses);
    DATA_PROPERTY(bool, ComfortPosition);
    DATA_PROPERTY(bool, ComfortIceSurgicalSite);
    DATA_PROPERTY(bool, ComfortEducateDiversional);
    DATA_PROPERTY(bool, ComfortAdminMeds);
    DATA_PROPERTY(bool, ComfortOther);
    DATA_PROPERTY(QString, ComfortOtherText);
    DATA_PROPERTY(bool, GasExchangeOutcomeMet);
    DATA_PROPERTY(bool, GasExchangeOutcomeNotMet);
    DATA_PROPERTY(bool, GasExchangeOxegen);
    DATA_PROPERTY(bool, GasExchangePositionOptimalVentilation);
    DATA_PROPERTY(bool, GasExchangeDeepBreathing);
    DATA_PROPERTY(bool, GasExchangeOther);
    DATA_PROPERTY(QString, GasExchangeOtherText);
    DATA_PROPERTY(bool, FallRiskOutcomeMet);
    DATA_PROPERTY(bool, FallRiskOutcomeNotMet);
    DATA_PROPERTY(bool, FallRiskBedLowestPosition);
    DATA_PROPERTY(bool, FallRiskBedRailsUpX2);
    DATA_PROPERTY(bool, FallRiskNonSkidFootwear);
    DATA_PROPERTY(bool, FallRiskObstacles);
    DATA_PROPERTY(bool, FallRiskAssistAmbulate);
    DATA_PROPERTY(bool, FallRiskOther);
    DATA_PROPERTY(QString, FallRiskOtherText);
};

class TNursingCarePlanPostOpList : public TChartRecordList<TNursingCarePlanPostOp, TNursingCarePlanPostOpList>
{
public:
    TNursingCarePlanPostOp *GetNursingCarePlanPostOp(int AIndex) const { return Get(AIndex); }
};
