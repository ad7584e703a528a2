-- Quality monitoring: a quality nurse and a medical administrator (whose PIN is set when the database is created
-- and printed with the passwords, never stored here), hospital admissions of today and of the last weeks under
-- two surgeons, their infection-control follow-ups (one sealed), a courtesy call, surgery logs, the complication
-- list, a surgical care protocol with its history, and the layouts of the two infection-control reports.

INSERT INTO TBL_SYSTEMUSERS (UserID, UserName, FullName, DEPARTMENTPK, MEDICALADMIN, CASEMANAGERDATA, CAREMONACCESS, CAREMONIC, CAREMONPHONESURVEY, CAREMONRPT1, CAREMONRPTPRINT, CAREMONREPORTS, DBMAINTAIN, VIEWACCESSLOG, REPORTACCESS) VALUES
    (500, 'QUALITY', 'Quality Nurse', 2, 'F', 2, 2, 2, 2, 1, 2, 1, 1, 2, 1),
    (501, 'MEDADMIN', 'Medical Administrator', 2, 'T', 2, 2, 2, 2, 2, 2, 2, 2, 2, 2);

-- Hospital admissions (type 1): two of today, one discharged last week, one of last month.
INSERT INTO ADMISSION (AdmissionPK, InsuranceHistoryPK, CodesetPK, AdmDiagPK, DiagType, PatientPK, AdmitDate, DischargeDate, ProviderPK, LocationPK, RenderingProviderPK, RecordNumber, AdmitType, AdmissionSource, PatientStatus, AdmissionType, CreatedBy, CreationDate, Postponed, Cancelled, WB, FallRisk, BillingStatus, InvoiceTypePK, HideFromPending, PrincipalProcedurePK, PrincipalProcDate, InPatient, OutPatient, Observation23Hour, SERVICEFACILITYPK, ADMISSIONTYPEPK) VALUES
    (500, 4, 12, 12, 'ABK', 3, {{DAY 0 06:00}}, NULL, 2, 1, 2, '3-SIO-500', 1, '1', NULL, '3', 'ADMIN', {{DAY -14 09:00}}, 0, 0, 0, 0, 0, 1, 'F', 33, {{DAY 0 06:40}}, 1, 0, 0, 5, 3),
    (501, 6, 13, 13, 'ABK', 5, {{DAY 0 06:30}}, NULL, 1, 1, 1, '5-ANN-501', 1, '1', NULL, '3', 'ADMIN', {{DAY -10 09:00}}, 0, 0, 0, 0, 0, 2, 'F', 31, {{DAY 0 07:05}}, 1, 0, 0, 5, 3),
    (502, 1, 12, 12, 'ABK', 1, {{DAY -10 07:30}}, {{DAY -8 11:00}}, 2, 1, 2, '1-MAR-502', 1, '1', '01', '3', 'ADMIN', {{DAY -20 09:00}}, 0, 0, 0, 0, 0, 1, 'F', 33, {{DAY -10 08:20}}, 1, 0, 0, 5, 3),
    (503, 5, 11, 11, 'ABK', 4, {{DAY -40 07:00}}, {{DAY -39 10:00}}, 1, 1, 1, '4-TUN-503', 1, '1', '01', '3', 'ADMIN', {{DAY -50 09:00}}, 0, 0, 0, 0, 0, 1, 'F', 32, {{DAY -40 07:50}}, 1, 0, 0, 5, 3);

INSERT INTO ADDLPROC (AddlProcPK, AdmissionPK, CodesetPK, CodeQualifier, ProcDate) VALUES
    (500, 502, 10, 'BBQ', {{DAY -10 09:40}}),
    (501, 500, 10, 'BBQ', {{DAY 0 07:20}});

-- The patients' telephones; one may not be called at work.
UPDATE PATIENT SET PHONEWK = '2175550301', CANCALLWORK = 'T', PHONEMBL = '2175550401' WHERE PATIENTPK = 1;
UPDATE PATIENT SET PHONEWK = '2175550303', CANCALLWORK = 'F', PHONEMBL = '2175550403' WHERE PATIENTPK = 3;

INSERT INTO tblCOMPLICATION (COMPLICATIONPK, CODE, DESCRIPT) VALUES
    (500, 'SSI', 'Surgical site infection'),
    (501, 'DVT', 'Deep vein thrombosis'),
    (502, 'PE', 'Pulmonary embolism'),
    (503, 'HEM', 'Postoperative hemorrhage'),
    (504, 'UTI', 'Urinary tract infection'),
    (505, 'PNA', 'Postoperative pneumonia');

INSERT INTO tblSURGERYLOG (SURGERYLOGPK, ADMISSIONPK, SURGERYSTART, SURGERYEND, ANESTHESIASTART, ANESTHESIAEND, SURGEON, PRIMARYPROCEDURE, PrimaryDoneBy, PROC2, Proc02DoneBy, COMP1, COMP1DESC, UNEXPECTEDRETURN, UNDER48HRS, ANESTHESIATYPE, SPONGECOUNT, NEEDLECOUNT, INSTRUMENTCOUNT, DRAINS, PACKING, SPECIMENS, CULTURES, IMPLANTS, DRAINSNOTE, IMPLANTSNOTE, ANESTHESIA, SCRUBNURSE, CIRCULATORNURSE, ASSISTANT, POSTOPDIAGNOSIS, OUTPATIENT, WOUNDCLASS) VALUES
    (500, 502, {{DAY -10 08:20}}, {{DAY -10 10:05}}, {{DAY -10 08:00}}, {{DAY -10 10:20}}, 2, 'Replace r knee jt w syn sub, cement, open', 'Okafor, Daniel', 'Crutch underarm pair no wood', 'Prescott, Julian', 501, 'Deep vein thrombosis', 'F', 'F', 'Spinal', 'Correct', 'Correct', 'Correct', 'T', 'F', 'F', 'F', 'T', 'Hemovac, removed day 2', 'Cemented knee, right', 'Lindqvist, Mara', 'R. Osei', 'K. Brandt', 'Prescott, Julian', 'Unilateral primary osteoarthritis, right knee', 'F', 'Class I'),
    (501, 503, {{DAY -40 07:50}}, {{DAY -40 08:55}}, {{DAY -40 07:30}}, {{DAY -40 09:05}}, 1, 'Repair right inguinal region, open approach', 'Harlow, Evelyn', NULL, NULL, NULL, NULL, 'F', 'F', 'General', 'Correct', 'Correct', 'Correct', 'F', 'F', 'T', 'F', 'T', NULL, 'Polypropylene mesh', 'Lindqvist, Mara', 'R. Osei', 'K. Brandt', NULL, 'Unilat inguinal hernia w/o obst or gangrene', 'F', 'Class I');

-- Follow-ups: the knee's first visit sealed by the medical administrator, its second still open; the hernia's
-- site infection.
INSERT INTO ICFOLLOWUP (ICFOLLOWUPPK, ADMISSIONPK, CODESETPK, FOLLOWUPDATE, SITEINFECTION, SITECULTURE, CVLINFECTION, CVLCULTURE, PBASPIRATION, PBPOSTOP, URINECULTURE, COMMENTS, CREATED, CREATEDBY, LASTCHANGED, LASTCHANGEDBY, SIGNED, SIGNEDBY) VALUES
    (500, 502, 33, {{DAY -7 10:00}}, 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'Wound clean and dry at the first dressing change.', {{DAY -7 10:20}}, 'QUALITY', {{DAY -7 10:20}}, 'QUALITY', {{DAY -6 16:00}}, 'MEDADMIN'),
    (501, 502, 33, {{DAY -3 14:30}}, 'F', 'T', 'F', 'F', 'F', 'F', 'T', 'Culture taken from the incision; urine culture positive.', {{DAY -3 14:45}}, 'QUALITY', {{DAY -3 14:45}}, 'QUALITY', NULL, NULL),
    (502, 503, 32, {{DAY -33 09:15}}, 'T', 'T', 'F', 'F', 'F', 'F', 'F', 'Superficial site infection, oral antibiotics started.', {{DAY -33 09:30}}, 'QUALITY', {{DAY -33 09:30}}, 'QUALITY', NULL, NULL);

INSERT INTO ADMPHONESURVEY (ADMPHONESURVEYPK, ADMISSIONPK, SURVEYED, SURVEYEDBY, COURTEOUS, PRIVACY, PAINMANAGED, NEEDSMET, STAFFCOMMUNICATE, PROBLEMSRESOLVED, EXPLANATIONS, FACILITYCLEAN, SATISFIED, WOULDRETURN, ADDLNOTE, CALLOUTCOME) VALUES
    (500, 502, {{DAY -6 15:10}}, 'QUALITY', 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 'Pain was hard to control the first night; otherwise very pleased.', 'S');

INSERT INTO SCIPProtocol (SCIPProtocolPK, AdmissionPK, PreOpMSRA, PreOpTemp, PreOpDrug01Name, PreOpDrug02Name, PreOpDrug03Name, PreOpDrug04Name, PreOpDrug05Name, PreOpDrug06Name, PreOpDrug07Name, PreOpDrug02TimeGiven, PreOpBetaBlocker, PreOpBetaBlocker24hrs, PreOpRiskFactorsX2, PreOpOrderedProhylaxis, PreOpTEDHose, PreOpSCDs, PreOpMedication, PreOpPregancyTestRequired, PreOpPregancyTestDone, ORIncisionStartTime, ORItraOpTemp, ORBetaBlockerRedosed, ORFoley, ORFoleyInserted) VALUES
    (500, 502, 'Negative', 98.4, 'Ancef (Cefazolin) 1 gm IV', 'Ancef (Cefazolin) 2 gm IV', 'Cleocin (clindamycin) 600 mg IVPB', 'Cleocin (clindamycin) 900 mg IVPB', 'Vancomycin 1 gram IVPB', 'Gentamicin 100 mg IVPB', 'Levaquin 500mg IVPB', {{DAY -10 07:55}}, -1, -1, 0, -1, -1, -1, 0, 0, 0, {{DAY -10 08:25}}, 97.9, 1, -1, {{DAY -10 08:10}});

INSERT INTO SCIPProtocolHistory (SCIPProtocolHistoryPK, SCIPProtocolPK, Section, UpdateType, UserName, Updated) VALUES
    (500, 500, 'PreOp', 0, 'QUALITY', {{DAY -10 07:58}}),
    (501, 500, 'OR', 0, 'QUALITY', {{DAY -10 10:30}});

-- The infection-control reports' layouts, in the one-off templates' folder (made here unless the data set has one).
INSERT INTO RPT_FOLDER (FOLDERPK, DESCRIPT, PARENTPK, FOLDERTYPE)
    SELECT 500, 'One Offs', -1, 'ONEOFF' WHERE NOT EXISTS (SELECT 1 FROM RPT_FOLDER WHERE FOLDERTYPE = 'ONEOFF');

INSERT INTO RPT_ITEM (RPTITEMPK, FOLDERPK, DESCRIPT, ITEMTYPE, MODIFIED)
    SELECT 500, MIN(FOLDERPK), 'Physician Infection Report', 2, {{DAY 0}} FROM RPT_FOLDER WHERE FOLDERTYPE = 'ONEOFF';

INSERT INTO RPT_ITEM (RPTITEMPK, FOLDERPK, DESCRIPT, ITEMTYPE, MODIFIED)
    SELECT 501, MIN(FOLDERPK), 'Infection Report Summary', 2, {{DAY 0}} FROM RPT_FOLDER WHERE FOLDERTYPE = 'ONEOFF';
