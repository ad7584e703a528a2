-- Electronic claims: two claims wait to be sent to the demo clearinghouse, Luis Navarro's screening colonoscopy
-- (professional, Lakeside PPO) and Margaret Whitfield's cataract surgery as an outpatient hospital claim
-- (institutional, Medicare), each with its invoice and charges. Both carry ICD-10 codes: 5010 files.

INSERT INTO SERVICEEVENT (SERVICEEVENTPK, ADMISSIONPK, CODESETPK, SERVICEDATE, COSTPERUNIT, UNITS, LINEITEMTYPE, REVENUECODE, RELATEDTOPRIMARYDIAG, PROVIDERPK, ADDEDBY, TIMEADDED) VALUES
    (700, 2, 8, {{DAY -3 08:30}}, 1150.0, 1, 0, '0750', 'T', 1, 'BILLING', {{DAY -3 11:00}}),
    (701, 1, 35, {{DAY -4 09:10}}, 12.0, 2, 2, '0636', 'T', 1, 'BILLING', {{DAY -4 12:00}});

INSERT INTO TX (TransactionPK, AdmissionPK, PatientPK, TransactionNo, LineType, TransactionType, TransactionDate, InvoiceNo, Units, UnitCost, DiscountAmount, Tax, Total, ServiceEventPK, BillingProviderPK, InvoiceTypePK, Invoiced, CodesetPK, ItemCode, ItemDesc, AddedBy, Added) VALUES
    (700, 2, 2, 'I700', 0, 0, {{DAY -3}}, 'I700', NULL, NULL, 0, 0, 1150.0, NULL, 1, 1, {{DAY -3}}, NULL, NULL, NULL, 'BILLING', {{DAY -3 11:00}}),
    (701, 2, 2, 'I700', 1, 0, {{DAY -3}}, 'I700', 1, 1150.0, 0, 0, 1150.0, 700, 1, 1, {{DAY -3}}, 8, 'G0121', 'Colon ca scrn not hi rsk ind', 'BILLING', {{DAY -3 11:00}}),
    (702, 1, 1, 'I702', 0, 0, {{DAY -4}}, 'I702', NULL, NULL, 0, 0, 2424.0, NULL, 1, 1, {{DAY -4}}, NULL, NULL, NULL, 'BILLING', {{DAY -4 12:00}}),
    (703, 1, 1, 'I702', 1, 0, {{DAY -4}}, 'I702', 1, 2400.0, 0, 0, 2400.0, NULL, 1, 1, {{DAY -4}}, NULL, 'OR', 'Operating room services', 'BILLING', {{DAY -4 12:00}}),
    (704, 1, 1, 'I702', 1, 0, {{DAY -4}}, 'I702', 2, 12.0, 0, 0, 24.0, 701, 1, 1, {{DAY -4}}, 35, '99999010102', 'Ondansetron 4 mg/2 mL vial', 'BILLING', {{DAY -4 12:00}});

INSERT INTO PCLAIM (PCLAIMPK, TRANSACTIONPK, INSURANCEPLANPK, CLAIMID, CLAIMTYPE, CLAIMAMOUNT, REMITTED, WRITEOFF, CLAIMDATE, X12TYPE, ICD10, SERVICELOCATION, PROVIDERSIGNATURE, PROVIDERACCEPTCODE, BENIFITSASSIGNMENT, INFORELEASECODE, PATSIGNATURESOURCE, DIAGCODES, OTHERDIAGS, CLAIMCODES, RENP_NM1, RENP_PRV, RENP_NPI, SUPP_NM1, SUPP_NPI, ADMITDATE, DISCHARGEDATE, STATEMENTFROM, STATEMENTTO, ExportHCPCS, VOIDED) VALUES
    (700, 700, 3, 700, 'CH', 1150.0, 0, 0, {{DAY -2}}, 0, 11, '24::1', 'Y', 'A', 'Y', 'Y', 'P', 'HI*ABK:Z1211*ABF:K4090~', NULL, NULL,
     'NM1*82*1*Harlow*Evelyn****XX*1000000004~', 'PRV*PE*PXC*208600000X~', 'REF*XX*1000000004~', NULL, NULL,
     NULL, NULL, NULL, NULL, 0, 'F'),
    (701, 702, 2, 701, 'CH', 2424.0, 0, 0, {{DAY -2}}, 1, 11, '13:A:1', 'Y', 'A', 'Y', 'Y', 'P', 'HI*ABK:H2511~', 'HI*ABF:I10~', 'CL1*3*1*01~',
     NULL, NULL, NULL, 'NM1*71*1*Harlow*Evelyn****XX*1000000004~', 'REF*XX*1000000004~',
     {{DAY -4 07:30}}, {{DAY -4 15:10}}, {{DAY -4}}, {{DAY -4}}, 0, 'F');

INSERT INTO SERVICEPCLAIM (SERVICEPCLAIMPK, PCLAIMPK, SERVICEEVENTPK, SERVICEDATE, CLAIMLINENO, POS, PROCEDUREID, DIAGPRECEDENCE, HCFAPOINTER, AMTCLAIMED, AMTPAID, QUANTITY, MEASUREMENTCODE, UNITCOST, TAXAMOUNT, FACILITYCODE, REVENUECODE, BUNDLEDITEM) VALUES
    (700, 700, 700, {{DAY -3 08:30}}, 1, '24', 'HC:G0121', '1', 'A', 1150.0, 0, 1, 'UN', 1150.0, 0, '24', '0750', 'F'),
    (701, 701, NULL, {{DAY -4}}, 1, '13', NULL, NULL, NULL, 2400.0, 0, 1, 'UN', 2400.0, 0, NULL, '0360', 'F'),
    (702, 701, 701, {{DAY -4 09:10}}, 2, '13', NULL, NULL, NULL, 24.0, 0, 2, 'ML', 12.0, 0, NULL, '0636', 'F');
