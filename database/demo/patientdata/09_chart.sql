-- Chart rows of the demo admissions: the pre-operative care plan and the standing orders of Margaret
-- Whitfield's admission (1), the post-operative care plan of Luis Navarro's (2).

INSERT INTO NursingCarePlanPreOp (NursingCarePlanPreOpPK, Created, CreatedBy, PatientPK, AdmissionPK, AccNo,
    LearnPrefVerbal, LearnPrefHandout, LearnSupportSpouse, LearnBarrierNone, LearnBarrierSensory,
    PreOpAnxietyOutcomeMet, PreOpAnxietyWarmBlankets, PreOpAnxietySupportPerson,
    PreOpDVTOutcomeMet, PreOpDVTRationaleTED, PreOpDVTRecognizeDVT,
    PreOpProcedureKnowledgeOutcomeMet, PreOpProcedureKnowledgeAssesReadyToLearn,
    PreOpProcedureKnowledgeEncouragePatientVerbalize, PreOpProcedureKnowledgeOther, PreOpProcedureKnowledgeOtherText) VALUES
    (200, {{DAY -1 08:15}}, 'NURSE', 1, 1, '1-MAR-1',
     1, 1, 1, 0, 1,
     1, 1, 1,
     1, 1, 1,
     1, 1,
     1, 1, 'Reviewed the consent form with the patient and her husband');

INSERT INTO StandingPhysicianOrders (StandingPhysicianOrdersPK, PatientPK, AdmissionPK, InitiateStandingAnesthesiaProtocol,
    PreOpCheckVitalsOnAdmission, PreOpInsertSalineLockAndFlush, PreOpAncef1Gram, PostOpObserveHours,
    PostOpDischargeWhenStable, PostOpVitalsEvery5, PostOpLiquidDiet, PostOpLiquidAdvanceToRegular,
    PostOpReviewDischargeInstructions) VALUES
    (200, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1);

INSERT INTO NursingCarePlanPostOp (NursingCarePlanPostOpPK, Created, CreatedBy, PatientPK, AdmissionPK, AccNo,
    ComfortOutcomeMet, ComfortPosition, ComfortIceSurgicalSite, ComfortAdminMeds,
    GasExchangeOutcomeMet, GasExchangeOxegen, GasExchangeDeepBreathing,
    FallRiskOutcomeNotMet, FallRiskBedLowestPosition, FallRiskBedRailsUpX2, FallRiskOther, FallRiskOtherText) VALUES
    (200, {{DAY -1 13:40}}, 'NURSE', 2, 2, '2-LUI-2',
     1, 1, 1, 1,
     1, 1, 1,
     1, 1, 1, 1, 'Dizzy on first ambulation; assisted by two');
