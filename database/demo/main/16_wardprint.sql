-- The chart's notes and templates: progress notes and a consultation of Siobhan Brennan's hospital admission of today (500), one
-- note sealed and countersigned; progress note, order and operative report templates; and the layouts of the
-- printed notes and the face sheet in the one-off report folder.

INSERT INTO TBL_PROGRESSNOTETEMPLATE (PROGRESSNOTETEMPLATEPK, PROGRESSNOTETYPE, PROGRESSNOTEDESCRIPT, PROGRESSNOTEBODY) VALUES
    (250, 'PHYSICIAN', 'Post-op day 1', '<p><b>S:</b> Patient reports pain controlled on oral analgesics.</p><p><b>O:</b> Afebrile, incision clean and dry.</p><p><b>A/P:</b> Recovering as expected. Advance diet, ambulate.</p>'),
    (251, 'NURSING', 'Admission note', 'Patient admitted to the unit, oriented to room and call light. Vital signs stable.'),
    (252, 'OFFICE', 'Follow-up visit', 'Seen in clinic for post-operative follow-up. Wound healing well; sutures removed.');

INSERT INTO TBL_ORDERTEMPLATE (ORDERTEMPLATEPK, ORDERTEMPLATENAME, ORDERTEMPLATECREATOR, ORDERTEMPLATECATEGORY, ORDERTEMPLATESTAGE) VALUES
    (250, 'General anesthesia pre-op', 'ADMIN', 'ANESTHESIA', 'PREOP'),
    (251, 'Hernia repair post-op', 'ADMIN', 'PHYSICIAN', 'POSTOP');
INSERT INTO TBL_ORDERTEMPLATEDETAIL (ORDERTEMPLATEDETAILPK, ORDERTEMPLATEPK, ORDERTYPE, ORDERBODY, DRUG, DOSE, ROUTE, FREQUENCY, DRUGORDERCOMMENT, PRN) VALUES
    (250, 250, 'MEDICATION', NULL, 'Midazolam', '2 mg', 'IV', '30MIN PREOP', 'Hold if sedated', 0),
    (251, 250, 'NURSING', 'NPO after midnight', NULL, NULL, NULL, NULL, NULL, 0),
    (252, 251, 'MEDICATION', NULL, 'Acetaminophen', '650 mg', 'PO', 'Q6', '', -1),
    (253, 251, 'TESTING', 'CBC in the morning', NULL, NULL, NULL, NULL, NULL, 0);

INSERT INTO OPREPORTTEMPLATE (OPREPORTTEMPLATEPK, CODE, DESCRIPT, TEMPLATEBODY) VALUES
    (250, 'HERNIA', 'Inguinal hernia repair', '<p align="center"><b>OPERATIVE REPORT</b></p><p><b>Procedure:</b> Open inguinal hernia repair with mesh.</p><ul><li>Patient placed supine; general anesthesia induced.</li><li>Hernia sac identified and reduced; mesh placed.</li></ul><p><i>Estimated blood loss minimal.</i></p>');

INSERT INTO PROGRESSNOTE (PROGRESSNOTEPK, PATIENTPK, ADMISSIONPK, NOTEDATE, NOTE, ADDEDBY, LCK, PROGRESSNOTETYPE, SIGNEDBY, SIGNEDTIMESTAMP, COUNTERSIGNEDBY, COUNTERSIGNEDTIMESTAMP, ENTRYTIMESTAMP) VALUES
    (250, 3, 500, {{DAY -1 08:30}}, '<p>Pre-operative assessment complete. Consent signed; site marked.</p>', 'NURSE', -1, 'NURSING', 'NURSE', {{DAY -1 08:45}}, 'MEDADMIN', {{DAY -1 09:10}}, {{DAY -1 08:30}}),
    (251, 3, 500, {{DAY -1 14:00}}, '<p>Post-operative check: vital signs stable, pain 3/10, tolerating fluids.</p>', 'NURSE', NULL, 'PHYSICIAN', NULL, NULL, NULL, NULL, {{DAY -1 14:00}});
INSERT INTO TBL_CONSULTATIONS (CONSULTATIONSPK, PATIENTPK, ADMISSIONPK, NOTEDATE, NOTE, ADDEDBY, LCK, CONSULTATIONTYPE, ENTRYTIMESTAMP) VALUES
    (250, 3, 500, {{DAY -2 11:00}}, '<p>Cardiology consultation: cleared for surgery; continue beta blocker.</p>', 'NURSE', NULL, 'STANDARD', {{DAY -2 11:00}});

-- The printed notes and the face sheet.
INSERT INTO RPT_FOLDER (FOLDERPK, DESCRIPT, PARENTPK, FOLDERTYPE)
    SELECT 250, 'One Offs', -1, 'ONEOFF' WHERE NOT EXISTS (SELECT 1 FROM RPT_FOLDER WHERE FOLDERTYPE = 'ONEOFF');
INSERT INTO RPT_ITEM (RPTITEMPK, FOLDERPK, DESCRIPT, ITEMTYPE, MODIFIED)
    SELECT 250, MIN(FOLDERPK), 'Patient Hospital Notes', 2, {{DAY 0}} FROM RPT_FOLDER WHERE FOLDERTYPE = 'ONEOFF';
INSERT INTO RPT_ITEM (RPTITEMPK, FOLDERPK, DESCRIPT, ITEMTYPE, MODIFIED)
    SELECT 251, MIN(FOLDERPK), 'Patient Consultant Notes', 2, {{DAY 0}} FROM RPT_FOLDER WHERE FOLDERTYPE = 'ONEOFF';
INSERT INTO RPT_ITEM (RPTITEMPK, FOLDERPK, DESCRIPT, ITEMTYPE, MODIFIED)
    SELECT 252, MIN(FOLDERPK), 'FaceSheet', 2, {{DAY 0}} FROM RPT_FOLDER WHERE FOLDERTYPE = 'ONEOFF';

-- The charge nurse prints the face sheets of the chart.
UPDATE TBL_SYSTEMUSERS SET PRINTFACESHEET = 1 WHERE UserID = 4;

-- What Siobhan Brennan's face sheet shows beside her demographics: her weight on admission and a drug allergy.
UPDATE ADMISSION SET WEIGHT = 142 WHERE AdmissionPK = 500;
INSERT INTO TBL_ALLERGY (PatientPK, ItemID, Allergy, Reaction, ADDEDBY, DATEADDED, NKDA, NKA) VALUES
    (3, 1, 'Codeine', 'Nausea', 'NURSE', {{DAY -2 10:00}}, 'F', 'F');
