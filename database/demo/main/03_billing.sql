-- Patient accounts on the demo: the open billing month, what the account dialogs ask for (physician groups for
-- invoices, a deposit-to account for receipts), coverages that name their claim program, and a billing provider
-- that bills office visits and hospital stays alike. Rows added here take keys 750 to 799.

-- Last month is still open: its month-end (rollover, then the statement run) is the clerk's next step.
UPDATE PRACTICE_SYSTEM SET PERIODSTART = {{MONTH -1}};

-- The demo surgical center sends professional and institutional claims from one billing provider.
UPDATE BILLINGPROVIDER SET X12TYPE = 2 WHERE BILLINGPROVIDERPK = 1;

-- The claim invoice type is offered for office visits and hospital stays alike.
UPDATE INVOICETYPE SET IA = 'T', PA = 'T' WHERE INVOICETYPEPK = 1;

-- Box 1 of the CMS-1500 marks each coverage's own program: Medicare, self pay as "Other", the rest group plans.
UPDATE INSURANCEHISTORY SET HCFA1500Type = 0 WHERE InsurancePlanPK = 2;
UPDATE INSURANCEHISTORY SET HCFA1500Type = 6 WHERE InsurancePlanPK = 1;
UPDATE INSURANCEHISTORY SET HCFA1500Type = 4 WHERE InsurancePlanPK IN (3, 4, 5);

INSERT INTO PHYSICIANGROUP (PHYSICIANGROUPPK, CODE, DESCRIPT) VALUES
    (750, 'SURG', 'Surgical Staff'),
    (751, 'CLINIC', 'Clinic Physicians');

INSERT INTO PHYSICIANGROUP_PROVIDER_LINK (PHYSICIANGROUP_PROVIDER_LINKPK, PHYSICIANGROUPPK, PROVIDERPK) VALUES
    (750, 750, 1),
    (751, 750, 2),
    (752, 750, 3),
    (753, 751, 4);

INSERT INTO DEPOSITTO (DEPOSITTOPK, CODE, DESCRIPT) VALUES
    (750, 'OPER', 'Operating Account'),
    (751, 'LOCKBOX', 'Lock Box');
