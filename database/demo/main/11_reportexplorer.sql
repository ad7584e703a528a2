-- The report explorer: its eight system folders (the program adds a user's own folder at the user's first start),
-- a sub-folder, and user-defined reports over the demo's patients, admissions and payers; the layouts are
-- loaded from the JSON files of the same keys.
INSERT INTO RPT_FOLDER (FOLDERPK, DESCRIPT, PARENTPK, FOLDERTYPE, SYS_FLDR) VALUES
    (300, 'Billing Reports', 0, 'RPTAPP', 1),
    (301, 'Business Reports', 0, 'RPTAPP', 1),
    (302, 'Patient Reports', 0, 'RPTAPP', 1),
    (303, 'Provider Reports', 0, 'RPTAPP', 1),
    (304, 'Sample Reports', 0, 'RPTAPP', 1),
    (305, 'Caremon Reports', 0, 'RPTAPP', 1),
    (306, 'Schedule Reports', 0, 'RPTAPP', 1),
    (307, 'System Auditing', 0, 'RPTAPP', 1),
    (308, 'Payers', 300, 'RPTAPP', NULL);

INSERT INTO RPT_ITEM (RPTITEMPK, FOLDERPK, DESCRIPT, ITEMTYPE, MODIFIED, REPORT_DESCRIPT) VALUES
    (300, 300, 'Admissions By Payer', 1, {{DAY -7 09:30}}, 'Every admission with its patient, grouped by the payer of the admission''s coverage.'),
    (301, 308, 'Payers And Plans', 1, {{DAY -7 09:45}}, 'The payers with their plans.'),
    (302, 302, 'Patient List', 1, {{DAY -3 14:00}}, 'Active patients with their date of birth and telephone.');
