-- The charge sheet: patients in the house today to charge, stock items with barcodes and box codes to scan
-- (two items share one barcode, so the scan asks which), item groups, surgeons' preference cards and the card's
-- printout. Barcodes are made up; the implant's GS1 label, "(01)00812345014051(17)301231(10)LOT4711(21)SN0001",
-- carries the lot and expiry its charge line keeps.

-- The charge nurse keeps the preference cards.
UPDATE TBL_SYSTEMUSERS SET PREFERENCECARDS = 2 WHERE UserID = 4;

-- Stock items (type 5), equipment (type 10) and the room each is kept in.
INSERT INTO CODESET (CodeSetPK, CodeTypePK, CodeID, ShortDesc, LongDesc, Taxable, MeasurementCode, CodeRequired, ClaimCharge, RevenueCodePK, AWP, NonDiminish, QuantityOnHand, InvPar, Barcode, Boxcode, UnitOfMeasure, ItemsPerUnit, Manufacturer, MainRoomLocation, NonRoutine, VendorItem, SpecialOrder, Instrument) VALUES
    (400, 5, 'SUP1401', 'Surgical gloves 7.5, sterile, pair', 'Surgical gloves, latex free, size 7.5, sterile, one pair', 'F', 'UN', 'F', 'T', 2, 0.90, 'F', 400, 100, '0812345014001', '1081234501400', 'PR', 1, 'Demo Medical Supply', 'Core, shelf A2', 0, 0, 0, 0),
    (401, 5, 'SUP1402', 'Surgical gloves 8, sterile, pair', 'Surgical gloves, latex free, size 8, sterile, one pair', 'F', 'UN', 'F', 'T', 2, 0.90, 'F', 300, 100, '0812345014018', '1081234501401', 'PR', 1, 'Demo Medical Supply', 'Core, shelf A2', 0, 0, 0, 0),
    (402, 5, 'SUP1403', 'Suture 2-0 nylon, 18 in', 'Suture, nylon monofilament, 2-0, 18 inch, cutting needle', 'F', 'UN', 'F', 'T', 3, 2.40, 'F', 144, 48, '0812345014025', '1081234501402', 'EA', 1, 'Demo Medical Supply', 'Core, shelf B1', 0, 0, 0, 0),
    (403, 5, 'SUP1404', 'Skin stapler, 35 wide', 'Skin stapler, disposable, 35 wide staples', 'F', 'UN', 'F', 'T', 2, 7.80, 'F', 40, 12, '0812345014032', '1081234501403', 'EA', 1, 'Demo Medical Supply', 'Core, shelf B3', 0, 0, 0, 0),
    (404, 5, 'SUP1405', 'Sterile drape, small', 'Sterile drape, small, 18 x 26 in', 'F', 'UN', 'F', 'T', 3, 1.10, 'F', 200, 50, '0812345014049', '1081234501404', 'EA', 1, 'Demo Medical Supply', 'Core, shelf C1', 0, 0, 0, 0),
    (405, 5, 'SUP1406', 'Sterile drape, small, fenestrated', 'Sterile drape, small, 18 x 26 in, fenestrated', 'F', 'UN', 'F', 'T', 3, 1.35, 'F', 150, 50, '0812345014049', '1081234501405', 'EA', 1, 'Demo Medical Supply', 'Core, shelf C1', 0, 0, 0, 0),
    (406, 10, 'EQ3401', 'Lateral positioner', 'Lateral decubitus positioner with arm board', 'F', NULL, 'F', 'F', NULL, NULL, 'T', NULL, NULL, '0812345034014', NULL, 'EA', 1, 'Demo Orthopaedics', 'OR storage, bay 2', 0, 0, 0, 0),
    (407, 10, 'EQ3402', 'Colonoscopy instrument set', 'Colonoscopy instrument set: biopsy forceps, snare, injection needle', 'F', NULL, 'F', 'F', NULL, NULL, 'T', NULL, NULL, '0812345034021', NULL, 'SET', 1, 'Demo Endoscopy', 'Sterile core, rack 4', 0, 0, 0, -1),
    (408, 10, 'EQ3403', 'Video colonoscope', 'Video colonoscope with processor and light source', 'F', NULL, 'F', 'F', NULL, NULL, 'T', NULL, NULL, '0812345034038', NULL, 'EA', 1, 'Demo Endoscopy', 'Endoscopy room 1', 0, 0, 0, 0),
    (409, 5, 'IMP1407', 'Hip stem, cemented, size 3', 'Femoral hip stem, cemented, size 3 (implant: lot and expiry from its label)', 'F', 'UN', 'F', 'T', 2, 950.00, 'F', 6, 2, '0812345014051', '1081234501406', 'EA', 1, 'Demo Orthopaedics', 'Implant cabinet, drawer 1', 0, 0, 0, 0);

INSERT INTO ITEM (ITEMPK, CODESETPK, BILLINGUNIT, INCREMENT, BASEFEE, MINUTECHARGE, INSURANCEFEE, INSURANCEMINUTECHARGE) VALUES
    (400, 400, 1, 1, 6.5, 0, 6.5, 0),
    (401, 401, 1, 1, 6.5, 0, 6.5, 0),
    (402, 402, 1, 1, 14.0, 0, 14.0, 0),
    (403, 403, 1, 1, 38.0, 0, 38.0, 0),
    (404, 404, 1, 1, 7.0, 0, 7.0, 0),
    (405, 405, 1, 1, 8.5, 0, 8.5, 0),
    (409, 409, 1, 1, 2400.0, 0, 2400.0, 0);

INSERT INTO StockRoomLevel (StockRoomPK, CodesetPK, Quantity) VALUES
    (1, 400, 300), (2, 400, 100),
    (1, 401, 200), (2, 401, 100),
    (1, 402, 96), (2, 402, 48),
    (1, 403, 28), (2, 403, 12),
    (1, 404, 150), (2, 404, 50),
    (1, 405, 100), (2, 405, 50),
    (1, 409, 4), (2, 409, 2);

-- Hospital admissions (admission type 1): two in the house today, two discharged lately.
INSERT INTO ADMISSION (AdmissionPK, InsuranceHistoryPK, CodesetPK, DiagType, PatientPK, AdmitDate, DischargeDate, ProviderPK, LocationPK, RenderingProviderPK, RecordNumber, AdmitType, AdmissionSource, PatientStatus, AdmissionType, CreatedBy, CreationDate, Postponed, Cancelled, WB, FallRisk, BillingStatus, InvoiceTypePK, HideFromPending, PrincipalProcedurePK, PrincipalProcDate, InPatient, OutPatient, Observation23Hour, SERVICEFACILITYPK, ADMISSIONTYPEPK) VALUES
    (400, 3, 15, 'ABK', 2, {{DAY 0 07:30}}, NULL, 1, 1, 1, '2-LUI-400', 1, '1', NULL, '3', 'ADMIN', {{DAY -7 09:00}}, 0, 0, 0, 0, 0, 1, 'F', 8, {{DAY 0 08:15}}, 0, 1, 0, 5, 3),
    (401, 1, 15, 'ABK', 1, {{DAY -1 08:00}}, NULL, 1, 1, 1, '1-MAR-401', 1, '1', NULL, '3', 'ADMIN', {{DAY -9 09:00}}, 0, 0, 0, 0, 0, 1, 'F', 7, {{DAY -1 09:00}}, 0, 1, 0, 5, 3),
    (402, 5, 15, 'ABK', 4, {{DAY -3 07:00}}, {{DAY -3 14:00}}, 1, 1, 1, '4-TUN-402', 1, '1', '01', '3', 'ADMIN', {{DAY -12 09:00}}, 0, 0, 0, 0, 0, 1, 'F', 8, {{DAY -3 07:45}}, 0, 1, 0, 5, 3),
    (403, 4, 15, 'ABK', 3, {{DAY -20 10:00}}, {{DAY -20 15:30}}, 1, 1, 1, '3-SIO-403', 1, '1', '01', '3', 'ADMIN', {{DAY -30 09:00}}, 0, 0, 0, 0, 0, 1, 'F', 8, {{DAY -20 10:40}}, 0, 1, 0, 5, 3);

-- What was charged on the discharged admission.
INSERT INTO SERVICEEVENT (SERVICEEVENTPK, ADMISSIONPK, CODESETPK, SERVICEDATE, COSTPERUNIT, UNITS, LINEITEMTYPE, EXCLUDEFROMCLAIM, AWP, REVENUECODE, RELATEDTOPRIMARYDIAG, STOCKROOMPK, ADDEDBY, TIMEADDED) VALUES
    (400, 402, 8, {{DAY -3 07:00}}, 1150.0, 1, 0, 'F', NULL, '0750', 'T', NULL, 'NURSE', {{DAY -3 13:10}}),
    (401, 402, 39, {{DAY -3 07:00}}, 9.5, 2, 1, 'F', 1.25, '0270', 'T', 2, 'NURSE', {{DAY -3 13:12}}),
    (402, 402, 400, {{DAY -3 07:00}}, 6.5, 2, 1, 'F', 0.90, '0270', 'T', 2, 'NURSE', {{DAY -3 13:12}});

-- Item groups (the site charges groups while BillingConfig.PreferenceCardType is not 1).
INSERT INTO ITEMGROUP (ITEMGROUPPK, CODE, DESCRIPT, PROVIDERPK) VALUES
    (400, 'COLON', 'Colonoscopy supplies', 1),
    (401, 'CLOSE', 'Wound closure', NULL);

INSERT INTO GROUPITEMS (GROUPITEMPK, ITEMGROUPPK, CODESETPK, QUANTITY) VALUES
    (400, 400, 400, 2),
    (401, 400, 404, 1),
    (402, 400, 39, 2),
    (403, 401, 402, 2),
    (404, 401, 403, 1);

-- Surgeons' preference cards.
INSERT INTO PreferenceCard (PreferenceCardPK, Code, Descript, Surgery, ProviderPK, Note) VALUES
    (400, 'HARL-COLON', 'Colonoscopy, Dr Harlow', 7, 1, 'Left lateral position. Have the snare and injection needle open on the back table.'),
    (401, 'CLOSURE', 'Skin closure', NULL, NULL, 'Staples for the skin unless the surgeon asks for sutures.');

INSERT INTO PreferenceCardDetail (PreferenceCardDetailPK, PreferenceCardPK, DetailType, CodesetPK, Qty, Comment) VALUES
    (400, 400, 'Positioning', 406, 1, 'Arm board on the right'),
    (401, 400, 'Instruments', 407, 1, NULL),
    (402, 400, 'Gloves', 400, 2, 'Surgeon'),
    (403, 400, 'Gloves', 401, 2, 'Assistant'),
    (404, 400, 'Supplies', 404, 1, NULL),
    (405, 400, 'Supplies', 39, 2, NULL),
    (406, 400, 'Equipment', 408, 1, 'Check the light source before the case'),
    (407, 401, 'Sutures', 402, 2, NULL),
    (408, 401, 'Supplies', 403, 1, NULL);

-- The card's printout, in the one-off templates' folder (made here unless the data set has one already).
INSERT INTO RPT_FOLDER (FOLDERPK, DESCRIPT, PARENTPK, FOLDERTYPE)
    SELECT 400, 'One Offs', -1, 'ONEOFF' WHERE NOT EXISTS (SELECT 1 FROM RPT_FOLDER WHERE FOLDERTYPE = 'ONEOFF');

INSERT INTO RPT_ITEM (RPTITEMPK, FOLDERPK, DESCRIPT, ITEMTYPE, MODIFIED)
    SELECT 400, MIN(FOLDERPK), 'PreferenceCard01', 2, {{DAY 0}} FROM RPT_FOLDER WHERE FOLDERTYPE = 'ONEOFF';

-- The screening admissions were booked for their diagnosis: it is their admitting diagnosis too.
UPDATE ADMISSION SET AdmDiagPK = CodesetPK WHERE AdmissionPK IN (400, 401, 402, 403);
