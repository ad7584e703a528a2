#pragma once
// The standing physician orders of an admission (one row of StandingPhysicianOrders): one flag per order, the
// hours of observation and two free texts. No account number, creation or update stamp; the key is sent as is.

#include "ChartRecordStore.h"

class TStandingPhysicianOrders
{
public:
    static const TChartTable &ChartTable();
    static const TDataColumns<TStandingPhysicianOrders> &Columns();
    // Writes the row; from then on the record carries the row's key.
    void Save() { FStandingPhysicianOrdersPK = SaveChartRecord(*this); }

    DATA_PROPERTY(int, StandingPhysicianOrdersPK);
    DATA_PROPERTY(int, RowVersion);
    DATA_PROPERTY(int, PatientPK);
    DATA_PROPERTY(int, AdmissionPK);
    DATA_PROPERTY(bool, InitiateStandingAnesthesiaProtocol);
    DATA_PROPERTY(TDateTime, PreOpAnesthesiaProtocolInitiated, UnsetDate);
    DATA_PROPERTY(QString, PreOpAnesthesiaProtocolInitiatedBy);
    DATA_PROPERTY(bool, PreOpCheckVitalsOnAdmission);
    DATA_PROPERTY(bool, PreOpNoIVOrMeds);
    DATA_PROPERTY(bool, PreOpInsertSalineLockAndFlush);
    DATA_PROPERTY(bool, PreOpAncef1Gram);
    DATA_PROPERTY(bool, PreOpAncef2Gram);
    DATA_PROPERTY(bool, PreOpVancomycin1Gram);
    DATA_PROPERTY(bool, PreOpCleocin);
    DATA_PROPERTY(int, PostOpObserveHours);
    DATA_PROPERTY(bool, PostOpAncef1Gram);
    DATA_PROPERTY(bool, PostOpDischargeWhenStable);
    DATA_PROPERTY(bool, PostOpAdmit);
    DATA_PROPERTY(bool, PostOpBedRest);
    DATA_PROPERTY(bool, PostOpBedRest5Hours);
    DATA_PROPERTY(bool, PostOpBedRest2HoursElevated);
    DATA_PROPERTY(bool, PostOpPunctredLegFlat);
    DATA_PROPERTY(bool, PostOpPunctredLegFlat5Hours);
    DATA_PROPERTY(bool, PostOpPunctredLegFlat2Hours);
    DATA_PROPERTY(bool, PostOpVitalsEvery5);
    DATA_PROPERTY(bool, PostOpPhysicianNotifyChange);
    DATA_PROPERTY(bool, PostOpLiquidDiet);
    DATA_PROPERTY(bool, PostOpLiquidAdvanceToRegular);
    DATA_PROPERTY(bool, PostOpLiquidAdvanceToOther);
    DATA_PROPERTY(QString, PostOpLiquidAdvanceToOtherText);
    DATA_PROPERTY(bool, PostOpDiscontinueIVAfterBedrest);
    DATA_PROPERTY(bool, PostOpDischargeHomeAfterBedrest);
    DATA_PROPERTY(bool, PostOpReviewDischargeInstructions);
    DATA_PROPERTY(bool, PostOpOther);
    DATA_PROPERTY(QString, PostOpOtherText);
};

class TStandingPhysicianOrdersList : public TChartRecordList<TStandingPhysicianOrders, TStandingPhysicianOrdersList>
{
public:
    TStandingPhysicianOrders *GetStandingPhysicianOrders(int AIndex) const { return Get(AIndex); }
};
