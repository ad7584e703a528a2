-- Pre-operative chart rows of Margaret Whitfield's admission (1): her medications, medical history, allergies
-- and earlier surgeries, the risk assessment and an open pre-admission checklist.

INSERT INTO MedReconcile (MedReconcilePK, PatientPK, AdmissionPK, AccNo, PatientMedicationList, PatientOrFamilyRecall,
    Other, DrugName, Dosage, Route, Frequency, LastDose, Indications, AdmissionContinue, AdmissionDiscontinue,
    DischargeContinue, DischargeDiscontinue, ReferPCP, Created, CreatedBy, Reviewed, CopyToPatient) VALUES
    (200, 1, 1, '1-MAR-1', 1, 0, 0, 'Lisinopril', '10 mg', 'PO', 'Daily', {{DAY -1 07:00}}, 'Hypertension', 1, 0, 1, 0, 0,
     {{DAY -1 08:05}}, 'NURSE', 1, 0),
    (201, 1, 1, '1-MAR-1', 1, 0, 0, 'Metformin', '500 mg', 'PO', 'Twice daily', {{DAY -1 19:30}}, 'Type 2 diabetes', 0, 1, 1, 0, 1,
     {{DAY -1 08:05}}, 'NURSE', 1, 0),
    (202, 1, 1, '1-MAR-1', 1, 0, 0, 'Aspirin', '81 mg', 'PO', 'Daily', {{DAY -3 08:00}}, 'Cardiac prophylaxis', 0, 1, 1, 0, 0,
     {{DAY -1 08:05}}, 'NURSE', 1, 0);

INSERT INTO MedicalHistory (MedicalHistoryPK, Created, CreatedBy, PatientPK, AdmissionPK, AccNo, HighBloodPressure, Diabetes,
    Cardiologist, CardiologistNamePhone, CardiologistLastVisit, EKG, HeartComment, TobaccoStopped, TobaccoLengthOfTime,
    Alchohol, AlchoholFrequency, FeelSafeAtHomeYes, PCP, PCPPhone, Pharmacy, PharmacyPhone, Specaialists) VALUES
    (200, {{DAY -1 08:10}}, 'NURSE', 1, 1, '1-MAR-1', 1, 1,
     1, 'Dr. Okafor 555-0142', {{DAY -40}}, 1, 'EKG on file, sinus rhythm', 1, '20 years, quit 2015',
     1, 'A glass of wine on weekends', 1, 'Evelyn Harlow', '555-0100', 'Main Street Pharmacy', '555-0175',
     'Endocrinology: Dr. Lindqvist');

INSERT INTO PatientAllergy (PatientAllergyPK, PatientPK, Allergy, Reaction, Created, CreatedBy, Alert) VALUES
    (200, 1, 'Penicillin', 'Hives', {{DAY -30 10:00}}, 'NURSE', 1),
    (201, 1, 'Sulfa drugs', NULL, {{DAY -30 10:01}}, 'NURSE', 1);

INSERT INTO PatientAllergyFlags (PatientAllergyFlagsPK, PatientPK, HasNoAllergies, HasNoDrugAllergies, HasLatexAllergy,
    LastUpdated, LastUpdatedBy) VALUES
    (200, 1, 0, 0, 1, {{DAY -30 10:02}}, 'NURSE');

INSERT INTO PatientHospitalization (PatientHospitalizationPK, PatientPK, HospitalizationReason, HospitalizationDate,
    Created, CreatedBy) VALUES
    (200, 1, 'Appendectomy', '1998', {{DAY -30 10:05}}, 'NURSE'),
    (201, 1, 'Cesarean section', 'Spring 2004', {{DAY -30 10:06}}, 'NURSE');

INSERT INTO TourniquetRiskAssesment (TourniquetRiskAssesmentPK, Created, CreatedBy, PatientPK, AdmissionPK, AccNo,
    LastUpdated, LastUpdatedBy, NA, Age4060, LegSwelling, PregancyPostPartum, EstrogenThrapy, StillBirth,
    InflamatoryBowelDisease, BMI, BedRest, SurgeryAnesthesiaUnder45, SurgeryAnesthesiaOver45, ConfinedBed72Hours,
    CentralVenousCatheter, AgeOver60, RespitoryCOPD, MalignancyChemo, CHFOrMI, Thrombophilias, DVTOrPE, Sepsis,
    FamilyHistoryOrThrombosis, Stroke, ElectiveKneeHipArthroplasty, HipPelvisLegFracture, MultipleTraumaSpinalCordInjury) VALUES
    (200, {{DAY -1 08:20}}, 'NURSE', 1, 1, '1-MAR-1', {{DAY -1 08:20}}, 'NURSE', 0, 1, 0, 0, 0, 0,
     0, 1, 0, 0, 2, 0,
     0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0);

INSERT INTO CardiacRiskAssesment (CardiacRiskAssesmentPK, Created, CreatedBy, PatientPK, AdmissionPK, AccNo, LastUpdated,
    LastUpdatedBy, NA, AgeOver70, MILess6Months, MIMore6Months, CanadianCardioAnginaClassificationClassIII,
    CanadianCardioAnginaClassificationClassIV, UnstableAngina6Months, AlveolarPulmonaryEdema1Week,
    AlveolarPulmonaryEdemaEver, SuspectCriticalAorticStenosis, ArhythmiaMoreThan5, ArhythmiaAtrial, EmergencyOperation,
    PoorGeneralMedicalStatus) VALUES
    (200, {{DAY -1 08:20}}, 'NURSE', 1, 1, '1-MAR-1', {{DAY -1 08:20}}, 'NURSE', 1, 0, 0, 0, 0,
     0, 0, 0,
     0, 0, 0, 0, 0,
     0);

INSERT INTO PreAdmissionCheckList (PreAdmissionCheckListPK, Created, CreatedBy, PatientPK, AdmissionPK, AccNo, LastUpdated,
    LastUpdatedBy, AnesthesiaGeneral, TestEKGOrdered, TestEKGReceived, LabsCBCOrdered, LabsCBCReceived, LabsBMPOrdered,
    LabsA1COrdered, ClearanceNA, PatientVerbalizesUnderstanding, AdvancedDirectivesNo, HPYes, HPIntraOpOrders,
    HPPhysicianStandingOrders, Completed, Comments) VALUES
    (200, {{DAY -1 08:30}}, 'NURSE', 1, 1, '1-MAR-1', {{DAY -1 08:30}}, 'NURSE', 1, 1, 1, 1, 1, 1,
     1, 1, 1, 1, 1, 1,
     1, 0, 'A1C result to be faxed by the primary care office');
