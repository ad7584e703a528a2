#include "StandingPhysicianOrders.h"

const TChartTable &TStandingPhysicianOrders::ChartTable()
{
    static const TChartTable t{"StandingPhysicianOrders", "Physian Standing Orders Sheet", "PatientData_UpdateStandingPhysicianOrders", "@NextStandingPhysicianOrdersPK"};
    return t;
}

const TDataColumns<TStandingPhysicianOrders> &TStandingPhysicianOrders::Columns()
{
    using T = TStandingPhysicianOrders;
    static const TDataColumns<T> c = {
        CHART_INT(T, StandingPhysicianOrdersPK),
        CHART_VERSION(T),
        CHART_INT(T, PatientPK),
        CHART_INT(T, AdmissionPK),
        CHART_BIT(T, InitiateStandingAnesthesiaProtocol),
        CHART_DATE(T, PreOpAnesthesiaProtocolInitiated),
        CHART_TEXT(T, PreOpAnesthesiaProtocolInitiatedBy, 50),
        CHART_BIT(T, PreOpCheckVitalsOnAdmission),
        CHART_BIT(T, PreOpNoIVOrMeds),
        CHART_BIT(T, PreOpInsertSalineLockAndFlush),
        CHART_BIT(T, PreOpAncef1Gram),
        CHART_BIT(T, PreOpAncef2Gram),
        CHART_BIT(T, PreOpVancomycin1Gram),
        CHART_BIT(T, PreOpCleocin),
        CHART_INT(T, PostOpObserveHours),
        CHART_BIT(T, PostOpAncef1Gram),
        CHART_BIT(T, PostOpDischargeWhenStable),
        CHART_BIT(T, PostOpAdmit),
        CHART_BIT(T, PostOpBedRest),
        CHART_BIT(T, PostOpBedRest5Hours),
        CHART_BIT(T, PostOpBedRest2HoursElevated),
        CHART_BIT(T, PostOpPunctredLegFlat),
        CHART_BIT(T, PostOpPunctredLegFlat5Hours),
        CHART_BIT(T, PostOpPunctredLegFlat2Hours),
        CHART_BIT(T, PostOpVitalsEvery5),
        CHART_BIT(T, PostOpPhysicianNotifyChange),
        CHART_BIT(T, PostOpLiquidDiet),
        CHART_BIT(T, PostOpLiquidAdvanceToRegular),
        CHART_BIT(T, PostOpLiquidAdvanceToOther),
        CHART_TEXT(T, PostOpLiquidAdvanceToOtherText, 100),
        CHART_BIT(T, PostOpDiscontinueIVAfterBedrest),
        CHART_BIT(T, PostOpDischargeHomeAfterBedrest),
        CHART_BIT(T, PostOpReviewDischargeInstructions),
        CHART_BIT(T, PostOpOther),
        CHART_TEXT(T, PostOpOtherText, 255)};
    return c;
}
