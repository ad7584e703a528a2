-- Hospital chart, progress notes and orders.

CREATE TABLE IntraOpOrderSheet (
    IntraOpOrderSheetPK AUTOKEY,
    RowVersion INTEGER NOT NULL DEFAULT 1,
    PatientPK INTEGER,
    AdmissionPK INTEGER,
    OtherOrders MEMO,
    RNSignedBy VARCHAR(50),
    RNSigned TIMESTAMP,
    PhysicianSignedBy VARCHAR(50),
    PhysicianSigned TIMESTAMP,
    PharmicistSignedBy VARCHAR(50),
    PharmicistSigned TIMESTAMP
);
CREATE INDEX IX_IntraOpOrderSheet_PatientPK ON IntraOpOrderSheet (PatientPK);
CREATE INDEX IX_IntraOpOrderSheet_AdmissionPK ON IntraOpOrderSheet (AdmissionPK);

CREATE TABLE IntraOpOrderSheetItem (
    IntraOpOrderSheetItemPK AUTOKEY,
    RowVersion INTEGER NOT NULL DEFAULT 1,
    IntraOpOrderSheetPK INTEGER,
    Selected BIT,
    DescriptionText VARCHAR(150),
    HasUnits BIT,
    UnitValue VARCHAR(10),
    UnitDescript VARCHAR(10)
);
CREATE INDEX IX_IntraOpOrderSheetItem_IntraOpOrderSheetPK ON IntraOpOrderSheetItem (IntraOpOrderSheetPK);

CREATE TABLE OrderSheetTemplate (
    OrderSheetTemplatePK AUTOKEY,
    RowVersion INTEGER NOT NULL DEFAULT 1,
    Code VARCHAR(10),
    Descript VARCHAR(50)
);

CREATE TABLE OrderSheetTemplateItem (
    OrderSheetTemplateItemPK AUTOKEY,
    RowVersion INTEGER NOT NULL DEFAULT 1,
    OrderSheetTemplatePK INTEGER,
    ItemText VARCHAR(150),
    HasAmount BIT,
    AmountUnits VARCHAR(10)
);
CREATE INDEX IX_OrderSheetTemplateItem_OrderSheetTemplatePK ON OrderSheetTemplateItem (OrderSheetTemplatePK);

CREATE TABLE StandingPhysicianOrders (
    StandingPhysicianOrdersPK AUTOKEY,
    RowVersion INTEGER NOT NULL DEFAULT 1,
    PatientPK INTEGER,
    AdmissionPK INTEGER,
    InitiateStandingAnesthesiaProtocol BIT,
    PreOpAnesthesiaProtocolInitiated TIMESTAMP,
    PreOpAnesthesiaProtocolInitiatedBy VARCHAR(50),
    PreOpCheckVitalsOnAdmission BIT,
    PreOpNoIVOrMeds BIT,
    PreOpInsertSalineLockAndFlush BIT,
    PreOpAncef1Gram BIT,
    PreOpAncef2Gram BIT,
    PreOpVancomycin1Gram BIT,
    PreOpCleocin BIT,
    PostOpObserveHours INTEGER,
    PostOpAncef1Gram BIT,
    PostOpDischargeWhenStable BIT,
    PostOpAdmit BIT,
    PostOpBedRest BIT,
    PostOpBedRest5Hours BIT,
    PostOpBedRest2HoursElevated BIT,
    PostOpPunctredLegFlat BIT,
    PostOpPunctredLegFlat5Hours BIT,
    PostOpPunctredLegFlat2Hours BIT,
    PostOpVitalsEvery5 BIT,
    PostOpPhysicianNotifyChange BIT,
    PostOpLiquidDiet BIT,
    PostOpLiquidAdvanceToRegular BIT,
    PostOpLiquidAdvanceToOther BIT,
    PostOpLiquidAdvanceToOtherText VARCHAR(100),
    PostOpDiscontinueIVAfterBedrest BIT,
    PostOpDischargeHomeAfterBedrest BIT,
    PostOpReviewDischargeInstructions BIT,
    PostOpOther BIT,
    PostOpOtherText VARCHAR(255)
);
CREATE UNIQUE INDEX UX_StandingPhysicianOrders_AdmissionPK ON StandingPhysicianOrders (AdmissionPK);
CREATE INDEX IX_StandingPhysicianOrders_PatientPK ON StandingPhysicianOrders (PatientPK);
