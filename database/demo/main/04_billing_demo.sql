-- What a billing clerk finds on the demo: a clinic visit charge, non-claim items with their prices, the itemized
-- bills' templates, and accounts with history: Siobhan Brennan's self-pay exam of last month, part paid, so the
-- month-end statement run has a balance to send, and Margaret Whitfield's non-claim invoice for record copies.
-- Rows added here take keys 705 to 749.

INSERT INTO REVENUECODE (REVENUECODEPK, CODE, DESCRIPT) VALUES
    (705, '0510', 'Clinic');

-- A clinic visit (HCPCS Level II, public) and the items that are billed to the patient, never on a claim.
INSERT INTO CODESET (CodeSetPK, CodeTypePK, CodeID, ShortDesc, LongDesc, Taxable, MeasurementCode, CodeRequired, ClaimCharge, HCPCS, RevenueCodePK, PIDQual) VALUES
    (705, 1, 'G0463', 'Hospital outpt clinic visit', 'Hospital outpatient clinic visit for assessment and management of a patient', 'F', 'UN', 'F', 'T', 'G0463', 705, 'HC'),
    (706, 8, 'NC-RECORDS', 'Medical records copy', 'Copy of the medical record, per request', 'F', 'UN', 'F', 'F', NULL, NULL, NULL),
    (707, 8, 'NC-FORMS', 'Forms completion', 'Completion of insurance or employer forms', 'F', 'UN', 'F', 'F', NULL, NULL, NULL),
    (708, 8, 'NC-NOSHOW', 'Missed appointment fee', 'Appointment missed without notice', 'F', 'UN', 'F', 'F', NULL, NULL, NULL);

INSERT INTO ITEM (ITEMPK, CODESETPK, BILLINGUNIT, INCREMENT, BASEFEE, MINUTECHARGE, INSURANCEFEE, INSURANCEMINUTECHARGE) VALUES
    (705, 705, 1, 1, 180.0, 0, 180.0, 0),
    (706, 706, 1, 1, 25.0, 0, 25.0, 0),
    (707, 707, 1, 1, 35.0, 0, 35.0, 0),
    (708, 708, 1, 1, 40.0, 0, 40.0, 0);

-- Office visits of established patients, by level of service, priced as the clinic bills them.
INSERT INTO CODESET (CodeSetPK, CodeTypePK, CodeID, ShortDesc, LongDesc, Taxable, MeasurementCode, CodeRequired, ClaimCharge, HCPCS, RevenueCodePK, PIDQual) VALUES
    (709, 1, '99211', 'Office visit est pt, level 1', 'Office or outpatient visit of an established patient, minimal problem', 'F', 'UN', 'F', 'T', '99211', 705, 'HC'),
    (710, 1, '99212', 'Office visit est pt, level 2', 'Office or outpatient visit of an established patient, straightforward', 'F', 'UN', 'F', 'T', '99212', 705, 'HC'),
    (711, 1, '99213', 'Office visit est pt, level 3', 'Office or outpatient visit of an established patient, low complexity', 'F', 'UN', 'F', 'T', '99213', 705, 'HC'),
    (712, 1, '99214', 'Office visit est pt, level 4', 'Office or outpatient visit of an established patient, moderate complexity', 'F', 'UN', 'F', 'T', '99214', 705, 'HC'),
    (713, 1, '99215', 'Office visit est pt, level 5', 'Office or outpatient visit of an established patient, high complexity', 'F', 'UN', 'F', 'T', '99215', 705, 'HC');

INSERT INTO ITEM (ITEMPK, CODESETPK, BILLINGUNIT, INCREMENT, BASEFEE, MINUTECHARGE, INSURANCEFEE, INSURANCEMINUTECHARGE) VALUES
    (709, 709, 1, 1, 45.0, 0, 45.0, 0),
    (710, 710, 1, 1, 90.0, 0, 90.0, 0),
    (711, 711, 1, 1, 130.0, 0, 130.0, 0),
    (712, 712, 1, 1, 190.0, 0, 190.0, 0),
    (713, 713, 1, 1, 260.0, 0, 260.0, 0);

-- The itemized bills print from the one-off folder; the layouts are the JSON files of the same keys.
INSERT INTO RPT_FOLDER (FOLDERPK, DESCRIPT, PARENTPK, FOLDERTYPE)
    SELECT 705, 'One Offs', -1, 'ONEOFF' WHERE NOT EXISTS (SELECT 1 FROM RPT_FOLDER WHERE FOLDERTYPE = 'ONEOFF');
INSERT INTO RPT_ITEM (RPTITEMPK, FOLDERPK, DESCRIPT, ITEMTYPE, MODIFIED)
    SELECT 705, MIN(FOLDERPK), 'ItemizedBill', 2, {{DAY 0}} FROM RPT_FOLDER WHERE FOLDERTYPE = 'ONEOFF';
INSERT INTO RPT_ITEM (RPTITEMPK, FOLDERPK, DESCRIPT, ITEMTYPE, MODIFIED)
    SELECT 706, MIN(FOLDERPK), 'ItemizedBillRcpt', 2, {{DAY 0}} FROM RPT_FOLDER WHERE FOLDERTYPE = 'ONEOFF';

-- Siobhan Brennan's pre-procedural exam of the month before last (admission 4, self pay): the clinic visit charged,
-- invoiced last month and paid in part by cheque into the operating account; $80.00 is still owed.
INSERT INTO SERVICEEVENT (SERVICEEVENTPK, ADMISSIONPK, CODESETPK, SERVICEDATE, COSTPERUNIT, UNITS, LINEITEMTYPE, REVENUECODE, RELATEDTOPRIMARYDIAG, PROVIDERPK, ADDEDBY, TIMEADDED) VALUES
    (705, 4, 705, {{MONTH -2}}, 180.0, 1, 0, '0510', 'T', 4, 'FRONTDESK', {{MONTH -2}});

INSERT INTO TX (TransactionPK, AdmissionPK, PatientPK, TransactionNo, LineType, TransactionType, TransactionDate, InvoiceNo, ReceiptNo, Units, UnitCost, DiscountAmount, Tax, Total, ServiceEventPK, BillingProviderPK, InvoiceTypePK, PhysicianGroupPK, Invoiced, CodesetPK, ItemCode, ItemDesc, PaymentMethod, ChequeNo, Prepay, DepositToPK, AddedBy, Added) VALUES
    (705, 4, 3, '00000000000000000705', 0, 0, {{MONTH -1}}, '00000000000000000705', NULL, NULL, NULL, 0, 0, 180.0, NULL, 1, 2, 751, {{MONTH -1}}, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'BILLING', {{MONTH -1}}),
    (706, 4, 3, '00000000000000000705', 1, 0, {{MONTH -1}}, '00000000000000000705', NULL, 1, 180.0, 0, 0, 180.0, 705, 1, 2, 751, {{MONTH -1}}, 705, 'G0463', 'Hospital outpt clinic visit', NULL, NULL, NULL, NULL, 'BILLING', {{MONTH -1}}),
    (707, 4, 3, '00000000000000000705', 0, 2, {{MONTH -1}}, '00000000000000000705', '00000000000000000705', NULL, NULL, 0, 0, -100.0, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, 1, '2231', 'F', 750, 'BILLING', {{MONTH -1}});

-- Margaret Whitfield asked for copies of her record: a non-claim invoice, without a visit.
INSERT INTO TX (TransactionPK, AdmissionPK, PatientPK, TransactionNo, LineType, TransactionType, TransactionDate, InvoiceNo, Units, UnitCost, DiscountAmount, Tax, Total, BillingProviderPK, InvoiceTypePK, Invoiced, CodesetPK, ItemCode, ItemDesc, AddedBy, Added) VALUES
    (708, NULL, 1, '00000000000000000706', 0, 0, {{DAY -6}}, '00000000000000000706', NULL, NULL, 0, 0, 25.0, 1, 2, {{DAY -6}}, NULL, NULL, NULL, 'BILLING', {{DAY -6 10:20}}),
    (709, NULL, 1, '00000000000000000706', 1, 0, {{DAY -6}}, '00000000000000000706', 1, 25.0, 0, 0, 25.0, 1, 2, {{DAY -6}}, 706, 'NC-RECORDS', 'Medical records copy', 'BILLING', {{DAY -6 10:20}});

-- The outpatient clinic visit is the primary procedure of the visit that bills it.
UPDATE ADMISSION SET PrincipalProcedurePK = 705 WHERE AdmissionPK = 4;
