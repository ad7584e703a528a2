-- The demo data set: a small surgical center with its settings, departments, users, payers, plans,
-- providers, patients and admissions, samples of the public HCPCS Level II, ICD-10-CM, ICD-10-PCS and ICD-9-CM
-- code sets with their links, and the facility's drugs, supply items and stock rooms.
-- Every person, address and other identifier in it is made up. The users' passwords are set when the database is
-- created (velmora-db prints them once); none is stored here.

INSERT INTO PRACTICE_SYSTEM (PRACTICESYSTEMPK, TAXID, SYSTEMCODE, STARTHOUR, ENDHOUR, KEEPAPPOINTMENTS, TRANSONADMIT, AUTODISCOUNT, DEFFILEDIR, CURRENTMESSAGE, DAY30MESSAGE, DAY60MESSAGE, DAY90MESSAGE, DAY120MESSAGE, TRUSTDOMAIN, BILLINGPERIODTYPE, PERIODSTART, DBVER, MobileTimeOut) VALUES
    (1, '12-3456789', 'Velmora Demo Surgical Center', '1899-12-30 07:00:00.000', '1899-12-30 18:00:00.000', 365, 'F', 'F', '', 'Thank you for choosing Velmora Demo Surgical Center.', 'Your account is 30 days past due.', 'Your account is 60 days past due. Please call our billing office.', 'Your account is 90 days past due.', 'Your account is over 120 days past due and may be referred to collections.', '', 0, {{MONTH -1}}, '1', 15);

INSERT INTO BillingConfig (BillingConfigPK, ShiftPlans, EnforceTransactionPrivileges, AdjustInventory, PreferenceCardType, ICD10Settings) VALUES
    (1, 0, 0, 0, 0, 2);

INSERT INTO RegistrationConfig (REGISTRATIONCONFIGPK, FORCEPROVIDER, GenderOnWristband, ICD10Settings, ProcedureICD10) VALUES
    (1, 'F', 1, 2, 0);

INSERT INTO REPORTMODULECONFIG (REPORTMODULECONFIGPK, LOGGING, RESETLOG) VALUES
    (1, 'F', 'F');

INSERT INTO SCHEDULECONFIG (SCHEDULECONFIGPK, DEFAULTENCOUNTERTYPE, DEFAULTCONTACTMETHOD) VALUES
    (1, 1, 0);

INSERT INTO BILLINGPROVIDER (BILLINGPROVIDERPK, PARENTPROVIDER, BILLINGPROVIDERID, LASTORGNAME, ENTITYTYPEQUALIFIER, ENTITYIDCODE, IDCODE, IDCODEQUALIFIER, ADD1, ADD2, CITY, STATE, POSTALCODE, COUNTRYCODE, NPI, TAXONOMY, X12TYPE, PHONE, FAX, EMAIL) VALUES
    (1, NULL, 'VDSC', 'Velmora Demo Surgical Center', '2', '85', '123456789', '24', '100 Main Street', 'Suite 200', 'Springfield', 'IL', '627010000', 'US', '1234567893', '261QA1903X', 0, '2175550100', '2175550101', 'billing@example.org');

INSERT INTO LOCATION (LOCATIONPK, DESCRIPT, LOCATIONID, SALESTAX, FACILITYCODE, BILLINGPROVIDERPK, APPTCOLOUR, ACTIVE) VALUES
    (1, 'Main Campus', 'MAIN', 0.0, '24', 1, 16777215, 1),
    (2, 'Outpatient Clinic', 'CLINIC', 0.0, '11', 1, 15132390, 1);

INSERT INTO SUBLOCATION (SUBLOCATIONPK, LOCATIONPK, CODE, DESCRIPT, APPTCOLOUR, DELETED, OperatingRoom) VALUES
    (1, 1, 'OR1', 'Operating Room 1', 14745599, 'F', 1),
    (2, 1, 'OR2', 'Operating Room 2', 14811135, 'F', 1),
    (3, 1, 'PACU', 'Recovery', 15724527, 'F', 0),
    (4, 2, 'EX1', 'Exam Room 1', 16119285, 'F', 0);

INSERT INTO DEPARTMENT (DEPARTMENTPK, LOCATIONPK, CODE, DESCRIPT) VALUES
    (1, 1, 'BILL', 'Billing Office'),
    (2, 1, 'SURG', 'Surgery'),
    (3, 2, 'REG', 'Registration');

INSERT INTO SPECIALTY (SPECIALTYPK, REFERENCEIDQUALIFIER, REFERENCEID, SPECIALTYID, DESCRIPT, ISASURGEON) VALUES
    (1, 'PXC', '208600000X', 'GS', 'General Surgery', 'T'),
    (2, 'PXC', '207X00000X', 'ORTH', 'Orthopaedic Surgery', 'T'),
    (3, 'PXC', '207L00000X', 'ANES', 'Anesthesiology', 'F'),
    (4, 'PXC', '207Q00000X', 'FM', 'Family Medicine', 'F');

INSERT INTO PROVIDER (ProviderPK, ProviderID, SpecialtyPK, ProviderType, LastOrgName, FName, MName, EntityTypeQualifier, IDCodeQualifier, IDCode, Add1, City, State, PostalCode, CountryCode, Internal, PhoneWk, ScheduleColor, IsActive, NPI, PA, OnSchedule, StartDate) VALUES
    (1, 'HARLOW', 1, 'I', 'Harlow', 'Evelyn', NULL, '1', 'XX', '1000000004', '100 Main Street', 'Springfield', 'IL', '627010000', 'US', 'T', '2175550110', 13434879, 'T', '1000000004', 'F', 'T', {{YEAR -6 01-01}}),
    (2, 'OKAFOR', 2, 'I', 'Okafor', 'Daniel', NULL, '1', 'XX', '1000000012', '100 Main Street', 'Springfield', 'IL', '627010000', 'US', 'T', '2175550110', 10079487, 'T', '1000000012', 'F', 'T', {{YEAR -6 01-01}}),
    (3, 'LINDQVIST', 3, 'I', 'Lindqvist', 'Mara', NULL, '1', 'XX', '1000000020', '100 Main Street', 'Springfield', 'IL', '627010000', 'US', 'T', '2175550110', 16764108, 'T', '1000000020', 'F', 'T', {{YEAR -6 01-01}}),
    (4, 'PRESCOTT', 4, 'I', 'Prescott', 'Julian', NULL, '1', 'XX', '1000000038', '100 Main Street', 'Springfield', 'IL', '627010000', 'US', 'F', '2175550110', 0, 'T', '1000000038', 'F', 'F', {{YEAR -6 01-01}}),
    (5, 'VDSC', 1, 'S', 'Velmora Demo Surgical Center', NULL, NULL, '2', 'XX', '1234567893', '100 Main Street', 'Springfield', 'IL', '627010000', 'US', 'F', '2175550110', 0, 'T', '1234567893', 'F', 'F', {{YEAR -6 01-01}});

INSERT INTO ANESTHESIOLOGIST (ANESTHESIOLOGISTPK, CODE, LNAME, FNAME, DELETED) VALUES
    (1, 'LINDQ', 'Lindqvist', 'Mara', 'F');

INSERT INTO INSURANCE (InsurancePK, InsuranceID, Descript, BillingAdd1, BillingCity, Billingstate, BillingZip, BillingCountry, BillingPhone, EntityIDCode, EntityTypeQualifier, IDCode, IDCodeQualifier, Medicare, Medicaid, FilingCode, BundleDrugs, BundleItems, BundleCPT, PaperOnly, InvoicePayer, ProviderIDType, SelfPay, InsuranceGroup) VALUES
    (1, 'SELF', 'Self Pay', 'PO Box 1000', 'Springfield', 'IL', '62702', 'US', '8005550199', 'PR', '2', 'SELF', 'PI', 'F', 'F', '09', 'F', 'F', 'F', 'F', 'F', 'XX', 'T', ''),
    (2, 'MCARE', 'Medicare Part B (demo)', 'PO Box 1000', 'Springfield', 'IL', '62702', 'US', '8005550199', 'PR', '2', '00000', 'PI', 'T', 'F', 'MB', 'F', 'F', 'F', 'F', 'F', 'XX', 'F', ''),
    (3, 'LAKESIDE', 'Lakeside Health Plan', 'PO Box 1000', 'Springfield', 'IL', '62702', 'US', '8005550199', 'PR', '2', 'LHP01', 'PI', 'F', 'F', 'CI', 'F', 'F', 'F', 'F', 'F', 'XX', 'F', ''),
    (4, 'PRAIRIE', 'Prairie Mutual Insurance', 'PO Box 1000', 'Springfield', 'IL', '62702', 'US', '8005550199', 'PR', '2', 'PMI22', 'PI', 'F', 'F', 'CI', 'F', 'F', 'F', 'F', 'F', 'XX', 'F', '');

INSERT INTO INSURANCEPLAN (InsurancePlanPK, InsurancePK, Code, Descript, IDCode, IDCodeQualifier, EntityIDCode, EntityTypeQualifier, Add1, City, State, PostCode, Country, Phone, FilingCode, BundleDrugs, BundleItems, BundleCPT, PaperOnly, ProviderIDType, SelfPay, PlanNo) VALUES
    (1, 1, 'SELF', 'Self Pay', 'SELF', 'PI', 'PR', '2', 'PO Box 1000', 'Springfield', 'IL', '62702', 'US', '8005550199', '09', 'F', 'F', 'F', 'F', 'XX', 'T', 'SELF'),
    (2, 2, 'MCAREB', 'Medicare Part B', 'MCAREB', 'PI', 'PR', '2', 'PO Box 1000', 'Springfield', 'IL', '62702', 'US', '8005550199', 'MB', 'F', 'F', 'F', 'F', 'XX', 'F', 'MCAREB'),
    (3, 3, 'LHPPPO', 'Lakeside PPO', 'LHPPPO', 'PI', 'PR', '2', 'PO Box 1000', 'Springfield', 'IL', '62702', 'US', '8005550199', 'CI', 'F', 'F', 'F', 'F', 'XX', 'F', 'LHPPPO'),
    (4, 3, 'LHPHMO', 'Lakeside HMO', 'LHPHMO', 'PI', 'PR', '2', 'PO Box 1000', 'Springfield', 'IL', '62702', 'US', '8005550199', 'HM', 'F', 'F', 'F', 'F', 'XX', 'F', 'LHPHMO'),
    (5, 4, 'PMIGOLD', 'Prairie Mutual Gold', 'PMIGOLD', 'PI', 'PR', '2', 'PO Box 1000', 'Springfield', 'IL', '62702', 'US', '8005550199', 'CI', 'F', 'F', 'F', 'F', 'XX', 'F', 'PMIGOLD');

INSERT INTO RELATIONSHIP (RelationshipPK, RelationshipID, EdIID, Descript) VALUES
    (1, 'SELF', '18', 'Self'),
    (2, 'SPOUSE', '01', 'Spouse'),
    (3, 'CHILD', '19', 'Child'),
    (4, 'OTHER', 'G8', 'Other Relationship');

INSERT INTO RACE (RACEPK, RACEID, DESCRIPT) VALUES
    (1, 'W', 'White'),
    (2, 'B', 'Black or African American'),
    (3, 'A', 'Asian'),
    (4, 'O', 'Other'),
    (5, 'U', 'Declined to state');

INSERT INTO ADMISSIONTYPE (ADMISSIONTYPEPK, CODE, DESCRIPT) VALUES
    (1, '1', 'Emergency'),
    (2, '2', 'Urgent'),
    (3, '3', 'Elective');

INSERT INTO ENCOUNTERTYPE (ENCOUNTERTYPEPK, CODE, DESCRIPT) VALUES
    (1, 'OV', 'Office Visit'),
    (2, 'SURG', 'Surgery'),
    (3, 'PAT', 'Pre-Admission Testing');

INSERT INTO CaregiverType (CaregiverTypePK, Code, Descript) VALUES
    (1, 'EC', 'Emergency Contact'),
    (2, 'CG', 'Caregiver'),
    (3, 'GRD', 'Legal Guardian');

-- The drug list of the medication look-up: the facility's own drugs (labeler 99999, made up).
INSERT INTO NDC (LISTINGNO, LABELCODE, PRODUCTCODE, TRADENAME) VALUES
    (1, '99999', '0101', 'Ondansetron'),
    (2, '99999', '0202', 'Midazolam'),
    (3, '99999', '0303', 'Fentanyl Citrate'),
    (4, '99999', '0404', 'Dexamethasone Sodium Phosphate');

INSERT INTO INVOICETYPE (INVOICETYPEPK, CODE, DESCRIPT, IA, PA, ACTIVE) VALUES
    (1, 'CLAIM', 'Claim Invoice', 'F', 'F', 1),
    (2, 'SELF', 'Self Pay Invoice', 'F', 'T', 1);

-- Code types: USEDFOR names what a billable type prices as (1 service, 5 drug, 6 item).
INSERT INTO CODETYPE (CODETYPEPK, CODETYPEID, DESCRIPT, MODSEPARATOR, USEDFOR, BILLING, QUALIFIER) VALUES
    (1, 'CPT', 'CPT/HCPCS', '-', 1, 'T', 'HC'),
    (2, 'ICD9', 'ICD-9 Diagnosis', '.', 2, 'F', 'BK'),
    (3, 'NDC', 'Drug', '-', 5, 'T', 'N4'),
    (5, 'ITEM', 'Hospital Item', '-', 6, 'T', ''),
    (6, 'DEL', 'Deleted Item', '-', 0, 'F', ''),
    (7, 'SUPPLY', 'Supply', '-', 6, 'T', ''),
    (8, 'NONCLAIM', 'Non-Claim Item', '-', 0, 'F', ''),
    (9, 'ICD10', 'ICD-10-CM Diagnosis', '.', 3, 'F', 'ABK'),
    (10, 'EQUIP', 'Other Equipment', '-', 0, 'F', ''),
    (11, 'ICD10PCS', 'ICD-10-PCS Procedure', '.', 4, 'F', 'BBR');

INSERT INTO REVENUECODE (REVENUECODEPK, CODE, DESCRIPT) VALUES
    (1, '0250', 'Pharmacy'),
    (2, '0270', 'Medical/Surgical Supplies'),
    (3, '0272', 'Sterile Supply'),
    (4, '0274', 'Prosthetic/Orthotic Devices'),
    (5, '0360', 'Operating Room Services'),
    (6, '0636', 'Drugs Requiring Detailed Coding'),
    (7, '0750', 'Gastrointestinal Services');

-- HCPCS Level II (type 1), ICD-10-CM (type 9), ICD-9-CM diagnoses (type 2) and ICD-10-PCS procedures (type 11):
-- samples of the public code sets. ICD9Proc holds the ICD-9 procedure equivalent without its dot; PIDQual the
-- qualifier a claim line sends with a HCPCS code.
INSERT INTO CODESET (CodeSetPK, CodeTypePK, CodeID, ShortDesc, LongDesc, Taxable, MeasurementCode, CodeRequired, ClaimCharge, HCPCS, RevenueCodePK, Mod1, ICD9Proc, PIDQual) VALUES
    (1, 1, 'A4550', 'Surgical trays', 'Surgical trays', 'F', 'UN', 'F', 'T', 'A4550', 2, NULL, NULL, 'HC'),
    (2, 1, 'A4215', 'Needle, sterile, any size', 'Needle, sterile, any size, each', 'F', 'UN', 'F', 'T', 'A4215', 2, NULL, NULL, 'HC'),
    (3, 1, 'J1100', 'Dexamethasone sodium phos 1 mg', 'Injection, dexamethasone sodium phosphate, 1 mg', 'F', 'UN', 'F', 'T', 'J1100', 6, NULL, NULL, 'HC'),
    (4, 1, 'J2250', 'Midazolam hcl injection 1 mg', 'Injection, midazolam hydrochloride, per 1 mg', 'F', 'UN', 'F', 'T', 'J2250', 6, NULL, NULL, 'HC'),
    (5, 1, 'J3010', 'Fentanyl citrate injection 0.1 mg', 'Injection, fentanyl citrate, 0.1 mg', 'F', 'UN', 'F', 'T', 'J3010', 6, NULL, NULL, 'HC'),
    (6, 1, 'J2405', 'Ondansetron hcl injection 1 mg', 'Injection, ondansetron hydrochloride, per 1 mg', 'F', 'UN', 'F', 'T', 'J2405', 6, NULL, NULL, 'HC'),
    (7, 1, 'G0105', 'Colorectal scrn; hi risk ind', 'Colorectal cancer screening; colonoscopy on individual at high risk', 'F', 'UN', 'F', 'T', 'G0105', 7, NULL, '4523', 'HC'),
    (8, 1, 'G0121', 'Colon ca scrn not hi rsk ind', 'Colorectal cancer screening; colonoscopy on individual not meeting criteria for high risk', 'F', 'UN', 'F', 'T', 'G0121', 7, NULL, '4523', 'HC'),
    (9, 1, 'L3650', 'Shoulder figure of eight brace', 'Shoulder orthosis, figure of eight design abduction restrainer, prefabricated, off-the-shelf', 'F', 'UN', 'F', 'T', 'L3650', 4, NULL, NULL, 'HC'),
    (10, 1, 'E0114', 'Crutch underarm pair no wood', 'Crutches underarm, other than wood, adjustable or fixed, pair, with pads, tips and handgrips', 'F', 'UN', 'F', 'T', 'E0114', 4, NULL, NULL, 'HC'),
    (11, 9, 'K4090', 'Unilat inguinal hernia w/o obst or gangrene', 'Unilateral inguinal hernia, without obstruction or gangrene, not specified as recurrent', 'F', NULL, 'F', 'F', NULL, NULL, NULL, NULL, NULL),
    (12, 9, 'M1711', 'Unilateral primary osteoarthritis, right knee', 'Unilateral primary osteoarthritis, right knee', 'F', NULL, 'F', 'F', NULL, NULL, NULL, NULL, NULL),
    (13, 9, 'K8020', 'Calculus of gallbladder w/o cholecystitis', 'Calculus of gallbladder without cholecystitis without obstruction', 'F', NULL, 'F', 'F', NULL, NULL, NULL, NULL, NULL),
    (14, 9, 'H2511', 'Age-related nuclear cataract, right eye', 'Age-related nuclear cataract, right eye', 'F', NULL, 'F', 'F', NULL, NULL, NULL, NULL, NULL),
    (15, 9, 'Z1211', 'Encntr screen for malignant neoplasm of colon', 'Encounter for screening for malignant neoplasm of colon', 'F', NULL, 'F', 'F', NULL, NULL, NULL, NULL, NULL),
    (16, 9, 'M23211', 'Derang of ant horn of med mensc d/t old tear, r knee', 'Derangement of anterior horn of medial meniscus due to old tear or injury, right knee', 'F', NULL, 'F', 'F', NULL, NULL, NULL, NULL, NULL),
    (17, 9, 'I10', 'Essential (primary) hypertension', 'Essential (primary) hypertension', 'F', NULL, 'F', 'F', NULL, NULL, NULL, NULL, NULL),
    (18, 9, 'E119', 'Type 2 diabetes mellitus without complications', 'Type 2 diabetes mellitus without complications', 'F', NULL, 'F', 'F', NULL, NULL, NULL, NULL, NULL),
    (19, 9, 'J45909', 'Unspecified asthma, uncomplicated', 'Unspecified asthma, uncomplicated', 'F', NULL, 'F', 'F', NULL, NULL, NULL, NULL, NULL),
    (20, 9, 'Z01818', 'Encounter for other preprocedural examination', 'Encounter for other preprocedural examination', 'F', NULL, 'F', 'F', NULL, NULL, NULL, NULL, NULL),
    (21, 1, 'L3650', 'Shoulder figure of eight brace, right', 'Shoulder orthosis, figure of eight design abduction restrainer, prefabricated, off-the-shelf; right side', 'F', 'UN', 'F', 'T', 'L3650', 4, 'RT', NULL, 'HC'),
    (22, 1, 'E0114', 'Crutch underarm pair no wood, new', 'Crutches underarm, other than wood, adjustable or fixed, pair, with pads, tips and handgrips; new equipment', 'F', 'UN', 'F', 'T', 'E0114', 4, 'NU', NULL, 'HC'),
    (23, 2, '4019', 'Hypertension NOS', 'Unspecified essential hypertension', 'F', NULL, 'F', 'F', NULL, NULL, NULL, NULL, NULL),
    (24, 2, '25000', 'DMII wo cmp nt st uncntr', 'Diabetes mellitus without mention of complication, type II or unspecified type, not stated as uncontrolled', 'F', NULL, 'F', 'F', NULL, NULL, NULL, NULL, NULL),
    (25, 2, '55090', 'Unilat inguinal hernia', 'Unilateral or unspecified inguinal hernia, without mention of obstruction or gangrene', 'F', NULL, 'F', 'F', NULL, NULL, NULL, NULL, NULL),
    (26, 2, '57420', 'Cholelithiasis NOS', 'Calculus of gallbladder without mention of cholecystitis, without mention of obstruction', 'F', NULL, 'F', 'F', NULL, NULL, NULL, NULL, NULL),
    (27, 2, '36610', 'Senile cataract NOS', 'Senile cataract, unspecified', 'F', NULL, 'F', 'F', NULL, NULL, NULL, NULL, NULL),
    (28, 2, 'V7651', 'Screen malig neop-colon', 'Special screening for malignant neoplasms of colon', 'F', NULL, 'F', 'F', NULL, NULL, NULL, NULL, NULL),
    (29, 2, '49390', 'Asthma NOS', 'Asthma, unspecified type, unspecified', 'F', NULL, 'F', 'F', NULL, NULL, NULL, NULL, NULL),
    (30, 11, '0DJD8ZZ', 'Inspection of lower intestinal tract, endo', 'Inspection of Lower Intestinal Tract, Via Natural or Artificial Opening Endoscopic', 'F', NULL, 'F', 'F', NULL, NULL, NULL, '4523', NULL),
    (31, 11, '0FT44ZZ', 'Resection of gallbladder, perc endo approach', 'Resection of Gallbladder, Percutaneous Endoscopic Approach', 'F', NULL, 'F', 'F', NULL, NULL, NULL, '5123', NULL),
    (32, 11, '0YQ50ZZ', 'Repair right inguinal region, open approach', 'Repair Right Inguinal Region, Open Approach', 'F', NULL, 'F', 'F', NULL, NULL, NULL, '5300', NULL),
    (33, 11, '0SRC0J9', 'Replace r knee jt w syn sub, cement, open', 'Replacement of Right Knee Joint with Synthetic Substitute, Cemented, Open Approach', 'F', NULL, 'F', 'F', NULL, NULL, NULL, '8154', NULL),
    (34, 11, '08DJ3ZZ', 'Extraction of right lens, perc approach', 'Extraction of Right Lens, Percutaneous Approach', 'F', NULL, 'F', 'F', NULL, NULL, NULL, '1341', NULL);

-- The facility's own drugs (type 3), items (type 5) and equipment (type 10). The NDCs (labeler 99999), barcodes
-- and manufacturers are made up.
INSERT INTO CODESET (CodeSetPK, CodeTypePK, CodeID, ShortDesc, LongDesc, Taxable, MeasurementCode, CodeRequired, ClaimCharge, HCPCS, RevenueCodePK, AWP, NonDiminish, QuantityOnHand, InvPar, Barcode, UnitOfMeasure, ItemsPerUnit, Manufacturer, NonRoutine, VendorItem, SpecialOrder, Instrument) VALUES
    (35, 3, '99999010102', 'Ondansetron 4 mg/2 mL vial', 'Ondansetron injection 2 mg/mL, 2 mL single-dose vial', 'F', 'ML', 'F', 'T', 'J2405', 6, 0.85, 'F', 40, 20, '399999010102', 'VL', 1, 'Demo Pharma', 0, 0, 0, 0),
    (36, 3, '99999020205', 'Midazolam 2 mg/2 mL vial', 'Midazolam injection 1 mg/mL, 2 mL single-dose vial', 'F', 'ML', 'F', 'T', 'J2250', 6, 1.10, 'F', 25, 10, '399999020205', 'VL', 1, 'Demo Pharma', 0, 0, 0, 0),
    (37, 3, '99999030310', 'Fentanyl 100 mcg/2 mL ampule', 'Fentanyl citrate injection 50 mcg/mL, 2 mL ampule', 'F', 'ML', 'F', 'T', 'J3010', 6, 0.95, 'F', 30, 15, '399999030310', 'AM', 1, 'Demo Pharma', 0, 0, 0, 0),
    (38, 3, '99999040425', 'Dexamethasone 4 mg/mL vial', 'Dexamethasone sodium phosphate injection 4 mg/mL, 1 mL vial', 'F', 'ML', 'F', 'T', 'J1100', 6, 0.40, 'F', 50, 20, '399999040425', 'VL', 1, 'Demo Pharma', 0, 0, 0, 0),
    (39, 5, 'SUP1001', 'Gauze sponge 4x4 sterile, 10 pack', 'Gauze sponge 4 in x 4 in, 12 ply, sterile, 10 per pack', 'F', 'UN', 'F', 'T', 'A6402', 2, 1.25, 'F', 300, 100, '0812345010010', 'PK', 10, 'Demo Medical Supply', 0, 0, 0, 0),
    (40, 5, 'SUP1002', 'Surgical gown, large, sterile', 'Surgical gown, reinforced, large, sterile', 'F', 'UN', 'F', 'T', NULL, 3, 4.60, 'F', 80, 40, '0812345010027', 'EA', 1, 'Demo Medical Supply', 0, 0, 0, 0),
    (41, 5, 'SUP1003', 'Suture 3-0 absorbable, 27 in', 'Suture, absorbable, 3-0, 27 inch, taper needle', 'F', 'UN', 'F', 'T', NULL, 3, 3.15, 'F', 120, 48, '0812345010034', 'EA', 1, 'Demo Medical Supply', 0, 0, 0, 0),
    (42, 5, 'SUP1004', 'Bone cement 40 g', 'Bone cement, radiopaque, 40 g unit', 'F', 'UN', 'F', 'T', NULL, 2, 88.00, 'F', 12, 6, '0812345010041', 'EA', 1, 'Demo Orthopaedics', 0, 0, 1, 0),
    (43, 5, 'SUP1005', 'Arthroscopy shaver blade 4.5 mm', 'Arthroscopy shaver blade, full radius, 4.5 mm', 'F', 'UN', 'F', 'F', NULL, 2, 65.00, 'T', 6, 4, '0812345010058', 'EA', 1, 'Demo Orthopaedics', 0, 0, 0, 0),
    (44, 10, 'EQ3001', 'Arthroscopy tower', 'Arthroscopy video tower with camera and light source', 'F', NULL, 'F', 'F', NULL, NULL, NULL, 'T', NULL, NULL, '0812345030016', 'EA', 1, 'Demo Orthopaedics', 0, 0, 0, -1),
    (45, 10, 'EQ3002', 'Phacoemulsification unit', 'Phacoemulsification system for cataract surgery', 'F', NULL, 'F', 'F', NULL, NULL, NULL, 'T', NULL, NULL, '0812345030023', 'EA', 1, 'Demo Ophthalmics', 0, 0, 0, -1);

-- ICD-10-PCS codes to their HCPCS codes, ICD-10-CM codes to their ICD-9-CM codes.
INSERT INTO ICD10Link (ICD10LinkPK, ICD10PK, CPTPK) VALUES
    (1, 30, 7),
    (2, 30, 8),
    (3, 11, 25),
    (4, 17, 23),
    (5, 18, 24),
    (6, 13, 26),
    (7, 14, 27),
    (8, 15, 28),
    (9, 19, 29);

INSERT INTO ITEM (ITEMPK, CODESETPK, BILLINGUNIT, INCREMENT, BASEFEE, MINUTECHARGE, INSURANCEFEE, INSURANCEMINUTECHARGE) VALUES
    (1, 1, 1, 1, 125.0, 0, 125.0, 0),
    (2, 2, 1, 1, 1.5, 0, 1.5, 0),
    (3, 3, 1, 1, 4.25, 0, 4.25, 0),
    (4, 4, 1, 1, 6.8, 0, 6.8, 0),
    (5, 5, 1, 1, 5.1, 0, 5.1, 0),
    (6, 6, 1, 1, 3.95, 0, 3.95, 0),
    (7, 7, 1, 1, 1150.0, 0, 1150.0, 0),
    (8, 8, 1, 1, 1150.0, 0, 1150.0, 0),
    (9, 9, 1, 1, 85.0, 0, 85.0, 0),
    (10, 10, 1, 1, 62.4, 0, 62.4, 0),
    (11, 21, 1, 1, 85.0, 0, 85.0, 0),
    (12, 22, 1, 1, 62.4, 0, 62.4, 0),
    (13, 35, 1, 1, 12.0, 0, 12.0, 0),
    (14, 36, 1, 1, 14.5, 0, 14.5, 0),
    (15, 37, 1, 1, 11.0, 0, 11.0, 0),
    (16, 38, 1, 1, 6.0, 0, 6.0, 0),
    (17, 39, 1, 1, 9.5, 0, 9.5, 0),
    (18, 40, 1, 1, 28.0, 0, 28.0, 0),
    (19, 41, 1, 1, 19.0, 0, 19.0, 0),
    (20, 42, 1, 1, 420.0, 0, 420.0, 0);

INSERT INTO STOCKROOM (STOCKROOMPK, DESCRIPT, PULLFROM) VALUES
    (1, 'Central Supply', 0),
    (2, 'Operating Room Core', 1),
    (3, 'Pharmacy', 0);

INSERT INTO StockRoomLevel (StockRoomPK, CodesetPK, Quantity) VALUES
    (3, 35, 30), (2, 35, 10),
    (3, 36, 20), (2, 36, 5),
    (3, 37, 24), (2, 37, 6),
    (3, 38, 40), (2, 38, 10),
    (1, 39, 240), (2, 39, 60),
    (1, 40, 60), (2, 40, 20),
    (1, 41, 96), (2, 41, 24),
    (1, 42, 8), (2, 42, 4),
    (2, 43, 6);

INSERT INTO PATIENT (PATIENTPK, PATIENTID, SSN, LNAME, FNAME, MNAME, GENDER, DOB, ADD1, CITY, STATE, POSTCODE, COUNTRY, MARITAL, COLLECTIONS, BANKRUPT, PAYMENTPLAN, LAWSUIT, PHONEHM, RESTRICTED, CANDIDATE, ISACTIVE, CALLWK, CANCALLWORK, RACEPK) VALUES
    (1, 'P00001', NULL, 'Whitfield', 'Margaret', 'A', 'F', {{YEAR -78 03-14}}, '12 Orchard Lane', 'Springfield', 'IL', '62704', 'US', 0, 'F', 'F', 0, 0, '2175550123', 'F', 0, 'T', 'F', 'F', 1),
    (2, 'P00002', NULL, 'Navarro', 'Luis', NULL, 'M', {{YEAR -51 07-02}}, '845 Lake Shore Drive', 'Chatham', 'IL', '62629', 'US', 0, 'F', 'F', 0, 0, '2175550145', 'F', 0, 'T', 'F', 'F', 5),
    (3, 'P00003', NULL, 'Brennan', 'Siobhan', 'K', 'F', {{YEAR -37 11-23}}, '3 Willow Court', 'Rochester', 'IL', '62563', 'US', 0, 'F', 'F', 0, 0, '2175550167', 'F', 0, 'T', 'F', 'F', 1),
    (4, 'P00004', NULL, 'Adeyemi', 'Tunde', NULL, 'M', {{YEAR -64 01-30}}, '77 Cedar Street', 'Springfield', 'IL', '62702', 'US', 0, 'F', 'F', 0, 0, '2175550189', 'F', 0, 'T', 'F', 'F', 2),
    (5, 'P00005', NULL, 'Kowalczyk', 'Anna', 'M', 'F', {{YEAR -25 05-09}}, '19 Birch Road', 'Sherman', 'IL', '62684', 'US', 0, 'F', 'F', 0, 0, '2175550191', 'F', 0, 'T', 'F', 'F', 1);

INSERT INTO INSURANCEHISTORY (InsuranceHistoryPK, PatientPK, StartDate, EndDate, GroupNo, PatientNo, PrimaryLast, PrimaryFirst, PrimaryAdd1, PrimaryID, PrimaryIDQualifier, PrimaryCity, InsuranceSequence, PrimaryState, InsuranceType, FilingCode, PrimaryZip, PrimaryCountry, AssignBenefits, RelationshipPK, InfoReleaseCode, SignatureSource, EntityTypeQualifier, EntityIDCode, InsurancePlanPK, PrimaryDOB, HCFA1500Type, PrimaryGender, HowAcquired, Copay) VALUES
    (1, 1, {{YEAR -13 03-01}}, NULL, NULL, '1EG4TE5MK72', 'Whitfield', 'Margaret', '12 Orchard Lane', '1EG4TE5MK72', 'MI', 'Springfield', 'P', 'IL', 'C', NULL, '62704', 'US', 'Y', 1, 'Y', 'C', '1', 'IL', 2, {{YEAR -78 03-14}}, 0, 'F', 0, 0),
    (2, 1, {{YEAR -8 01-01}}, NULL, 'G-100', 'PMI5503321', 'Whitfield', 'Margaret', '12 Orchard Lane', 'PMI5503321', 'MI', 'Springfield', 'S', 'IL', 'C', NULL, '62704', 'US', 'Y', 1, 'Y', 'C', '1', 'IL', 5, {{YEAR -78 03-14}}, 0, 'F', 0, 0),
    (3, 2, {{YEAR -4 06-01}}, NULL, 'LK-2200', 'LHP77120034', 'Navarro', 'Luis', '845 Lake Shore Drive', 'LHP77120034', 'MI', 'Chatham', 'P', 'IL', 'C', NULL, '62629', 'US', 'Y', 1, 'Y', 'C', '1', 'IL', 3, {{YEAR -51 07-02}}, 0, 'M', 0, 0),
    (4, 3, {{YEAR -2 01-01}}, NULL, NULL, 'SELF', 'Brennan', 'Siobhan', '3 Willow Court', 'SELF', 'MI', 'Rochester', 'P', 'IL', 'C', NULL, '62563', 'US', 'Y', 1, 'Y', 'C', '1', 'IL', 1, {{YEAR -37 11-23}}, 0, 'F', 0, 0),
    (5, 4, {{YEAR -3 09-01}}, NULL, 'LK-3100', 'LHP88001245', 'Adeyemi', 'Tunde', '77 Cedar Street', 'LHP88001245', 'MI', 'Springfield', 'P', 'IL', 'C', NULL, '62702', 'US', 'Y', 1, 'Y', 'C', '1', 'IL', 4, {{YEAR -64 01-30}}, 0, 'M', 0, 0),
    (6, 5, {{YEAR -1 01-01}}, NULL, NULL, 'SELF', 'Kowalczyk', 'Anna', '19 Birch Road', 'SELF', 'MI', 'Sherman', 'P', 'IL', 'C', NULL, '62684', 'US', 'Y', 1, 'Y', 'C', '1', 'IL', 1, {{YEAR -25 05-09}}, 0, 'F', 0, 0);

-- The admissions' diagnoses are ICD-10-CM codes, so they are flagged ICD-10 (code type 11).
INSERT INTO ADMISSION (AdmissionPK, InsuranceHistoryPK, CodesetPK, AdmDiagPK, DiagType, PatientPK, AdmitDate, DischargeDate, ProviderPK, LocationPK, RenderingProviderPK, RecordNumber, AdmitType, AdmissionSource, PatientStatus, AdmissionType, CreatedBy, CreationDate, Postponed, Cancelled, WB, FallRisk, BillingStatus, InvoiceTypePK, HideFromPending, PrincipalProcedurePK, PrincipalProcDate, InPatient, OutPatient, Observation23Hour, SERVICEFACILITYPK, ADMISSIONTYPEPK, CodeType) VALUES
    (1, 1, 14, 14, 'ABK', 1, {{DAY -4 07:30}}, {{DAY -4 15:10}}, 1, 1, 1, '1-MAR-1', 1, '1', '01', '3', 'ADMIN', {{DAY -21 09:00}}, 0, 0, 0, 0, 0, 1, 'F', 34, {{DAY -4 08:15}}, 0, 1, 0, 5, 3, 11),
    (2, 3, 11, 11, 'ABK', 2, {{DAY -3 06:45}}, {{DAY -3 13:30}}, 1, 1, 1, '2-LUI-2', 1, '1', '01', '3', 'ADMIN', {{DAY -21 09:00}}, 0, 0, 0, 0, 0, 1, 'F', 32, {{DAY -3 07:40}}, 0, 1, 0, 5, 3, 11),
    (3, 5, 12, NULL, 'ABK', 4, {{DAY 9 07:00}}, NULL, 2, 1, 2, '4-TUN-3', 2, '1', NULL, '3', 'ADMIN', {{DAY -21 09:00}}, 0, 0, 0, 0, 0, 1, 'F', NULL, NULL, 0, 1, 0, 5, 3, 11),
    (4, 4, 20, NULL, 'ABK', 3, {{MONTH -2}}, {{MONTH -2}}, 4, 1, 4, '3-SIO-4', 0, '1', NULL, '3', 'ADMIN', {{DAY -21 09:00}}, 0, 0, 0, 0, 0, 2, 'F', NULL, NULL, 0, 1, 0, 5, 3, 11),
    (5, NULL, 16, NULL, 'ABK', 5, {{DAY 16 08:00}}, NULL, 2, 1, 2, '5-ANN-5', 2, '1', NULL, '3', 'ADMIN', {{DAY -21 09:00}}, 0, 0, 0, 0, 0, 1, 'F', NULL, NULL, 0, 1, 0, 5, 3, 11);

INSERT INTO RECEIVER (RECEIVERPK, ENTITYIDCODE, ENTITYTYPEQUALIFIER, IDCODE, IDCODEQUALIFIER, RECEIVERNAME, AUTHINFOQUALIFIER, SECURITYINFOQUALIFIER, SENDERIDQUALIFIER, SENDERID, RECEIVERIDQUALIFIER, RECEIVERID, STANDARDSID, ISAVERSION, ELEMENTSEPARATOR, SEGMENTTERMINATOR, DELIMITER, SBLASTORGNAME, SBENTITYTYPEQUALIFIER, SBENTITYIDCODE, SBIDCODEQUALIFIER, SBIDCODE, SBEDICONTACTCODE, SBEDICONTACTNAME, SBEDICONTACTQUAL1, SBEDICONTACT1) VALUES
    (1, '40', '2', 'DEMOCH01', '46', 'Demo Clearinghouse', '00', '00', 'ZZ', 'VDSC0001', 'ZZ', 'DEMOCH01', 'U', '00501', '*', '~', ':', 'Velmora Demo Surgical Center', '2', '41', '46', 'VDSC0001', 'IC', 'Billing Office', 'TE', '2175550100');

INSERT INTO RECEIVERUNIT (RECEIVERUNITPK, RECEIVERPK, FIDCODE, SENDERUNITCODE, RECEIVERUNITCODE, RESPONSIBLEAGENCY, VERSIONCODE, BILLINGPROVIDERPK, USAGE, ACKREQUESTED) VALUES
    (1, 1, 'HC', 'VDSC0001', 'DEMOCH01', 'X', '005010X222A1', 1, 'T', '1'),
    (2, 1, 'HC', 'VDSC0001', 'DEMOCH01', 'X', '005010X223A2', 1, 'T', '1');

INSERT INTO INSURANCERECEIVER (INSURANCERECEIVERPK, RECEIVERPK, INSURANCEPK) VALUES
    (1, 1, 2),
    (2, 1, 3),
    (3, 1, 4);

INSERT INTO TBL_SYSTEMUSERS (UserID, UserName, FullName, DEPARTMENTPK, MEDICALADMIN, PreferencesINI, Password, RequiresCountersign, USERCONTROL, SCHEDULER, SCHEDULEREVENT, DBMAINTAIN, PRINTPATIENTDATA, BILLINGMODULE, BILLINGREPORTS, MANAGEMENTMODULE, SCHEDPATNOTE, SCHEDREPORT, CHARGESHEET, REGTOOLBAR, CASEMANNOTEEDIT, APPCONFIG, CHARGESHEETVIEW, PATIENTORDERACCESS, PATIENTNOTEACCESS, NOTETEMPLATEACCESS, CAREMONACCESS, CAREMONRPT1, CAREMONIC, CAREMONPHONESURVEY, CAREMONRPTPRINT, PATIENTLETTERS, PRINTFOLLOWUPS, CASEMANAGERDATA, PATIENTACCESS, APPOINTMENTACCESS, SCHEDULINGTYPE, SCHED_PATIENT_CREATE, REPORTACCESS, PRINTREPORTS, LEDGERPRINTPRINT, PATIENTREPORTS, PATIENTRPTPRINT, PROVIDERREPORTS, PROVIDERRPTPRINT, SAMPLEREPORTS, SAMPLERPTPRINT, CAREMONREPORTS, EXPIREDPATIENT, RESTRICTEDPATIENT, PROVREIMBURSE, SPREADSHEETS, STANDARDREPORTS, BILLINGSPREADSHEETS, PATIENTSPREADSHEETS, REGISTRATION, SCHEDULEREPORTS, SCHEDULERPTPRINT, ADDBILLINGNOTES, EDITBILLINGNOTES, DELETEBILLINGNOTES, DELETEADMISSION, DOCTEMPLATES, PRINTPATIENTDOC, STOKVAR, SCHEDULECOLLECTIONS, ADMITCOLLECTIONS, ADDSAMEPATIENT, PATIENTDOCUMENT, PRINTWRISTBANDS, PRINTCONSENTS, LABMANAGER, SHOWBADSCHEDULE, DIRECTTEMPLATEEDIT, SHOWCOSTS, REGDEMO, REGADMITDATE, PRINTFACESHEET, CORRECTROUNDING, WRISTBANDDATE, EDITWRISTBANDTEMPLATE, PATNOTIFY, DRUGINVENTORY, INVOICE, RECEIPT, WRITEOFF, ADJUSTMENT, OMITPRIMARY, EDITPOTEMPLATES, AUDITREPORTACCESS, AUDITREPORTPRINT, UNDELETEITEMS, SETPRICING, STOKVAR_REPORTS, STOKVARCHANGECODE, ALLUSERFOLDERS, BUSINESSREPORTSACCESS, BUSINESSREPORTSPRINT, VIEWACCESSLOG, VENDORLIST, PURCHASEORDERS, ORDERINSTRUMENTS, REROLL, STOKVARSPREADSHEETS, CREDIT, PAYMENT, WARDTALLY, PREFERENCECARDS, ManageClaimTemplates, InvoiceReSync, SetPaymentPlan, SetCollections, DischargePatient, CompleteNotitification, ConvertAdmission, AllowedBillingStatuses) VALUES
    (1, 'ADMIN', 'System Administrator', 1, 'T', NULL, NULL, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, '0,1,2,3,4,5,6'),
    (2, 'BILLING', 'Billing Clerk', 1, 'F', NULL, NULL, 0, 0, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 2, 2, 0, 0, 0, '0,1,2,3,4,5,6'),
    (3, 'FRONTDESK', 'Front Desk Scheduler', 3, 'F', NULL, NULL, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 2, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '0,1,2,3,4,5,6'),
    (4, 'NURSE', 'Charge Nurse', 2, 'F', NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 2, 2, 2, 2, 2, 0, 2, 2, 0, 0, 0, 2, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, '0,1,2,3,4,5,6');

-- The paper claim forms' folders and default templates; the layouts are loaded from the JSON files beside this one.
INSERT INTO RPT_FOLDER (FOLDERPK, DESCRIPT, PARENTPK, FOLDERTYPE) VALUES
    (1, 'Professional Service Claims', -1, 'PCLAIM'),
    (2, 'Hospital Claims', -1, 'ICLAIM');

INSERT INTO RPT_ITEM (RPTITEMPK, FOLDERPK, DESCRIPT, ITEMTYPE, MODIFIED) VALUES
    (1, 1, 'CMS-1500', 2, {{MONTH -2}}),
    (2, 2, 'UB-04', 2, {{MONTH -2}});

INSERT INTO KEYCOUNTER (KEYNAME, LASTKEY) VALUES
    ('INVOICENO', 1000),
    ('CREDITNO', 1000),
    ('RECEIPTNO', 1000),
    ('VOIDEDRECEIPTNO', 1000),
    ('WRITEOFFNO', 1000),
    ('PAYMENTNO', 1000),
    ('ADJUSTMENTNO', 1000),
    ('INSURANCEADJUSTMENTNO', 1000);
