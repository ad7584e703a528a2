-- The scheduler's demo fortnight: from two days ago to eleven days ahead, surgeries in the two operating rooms,
-- office visits in the exam room, provider events, one group class, and the pending admissions the surgeries
-- belong to. Every person in it is made up.

INSERT INTO ANESTHESIOLOGIST (ANESTHESIOLOGISTPK, CODE, LNAME, FNAME, SCHEDULECOLOR, DELETED) VALUES
    (100, 'BRANDT', 'Brandt', 'Oskar', 12632256, 'F'),
    (101, 'MWANGI', 'Mwangi', 'Grace', 14737632, 'F');

UPDATE ANESTHESIOLOGIST SET SCHEDULECOLOR = 13434828 WHERE ANESTHESIOLOGISTPK = 1;

INSERT INTO SERVICEGROUP (SERVICEGROUPPK, CODE, DESCRIPT, MAXNUM, CASH) VALUES
    (100, 'SURG', 'Surgery', 1, 'F'),
    (101, 'OV', 'Office Visit', 1, 'F'),
    (102, 'CLASS', 'Pre-operative Class', 8, 'F');

-- The front desk schedules by room or by physician (every view of the "Show" menu) and sees both campuses' rooms;
-- it keeps the PAT worksheets (with the patients' allergies) and reads the patients' notes.
UPDATE TBL_SYSTEMUSERS SET SCHEDULINGTYPE = 2, CASEMANAGERDATA = 2, SCHEDPATNOTE = 1 WHERE UserID = 3;

INSERT INTO USERLOCATIONLINK (USERLOCATIONLINKPK, UserID, LOCATIONPK) VALUES
    (100, 3, 1),
    (101, 3, 2);

INSERT INTO PATIENT (PATIENTPK, PATIENTID, LNAME, FNAME, GENDER, DOB, ADD1, CITY, STATE, POSTCODE, COUNTRY, MARITAL, COLLECTIONS, BANKRUPT, PAYMENTPLAN, LAWSUIT, PHONEHM, PHONEWK, PHONEMBL, RESTRICTED, CANDIDATE, ISACTIVE, CALLWK, CANCALLWORK, RACEPK, COMMENTS) VALUES
    (100, 'P00100', 'Ostrowski', 'Helena', 'F', '1957-04-11 00:00:00.000', '10 Elm Street', 'Springfield', 'IL', '62704', 'US', 0, 'F', 'F', 0, 0, '2175552100', '2175553100', '2175554100', 'F', 0, 'T', 'T', 'F', 1, NULL),
    (101, 'P00101', 'Delacroix', 'Marcel', 'M', '1969-09-27 00:00:00.000', '11 Elm Street', 'Springfield', 'IL', '62704', 'US', 0, 'F', 'F', 0, 0, '2175552101', '2175553101', '2175554101', 'F', 0, 'T', 'T', 'F', 1, 'Prefers morning appointments.'),
    (102, 'P00102', 'Farrow', 'Imogen', 'F', '1983-02-05 00:00:00.000', '12 Elm Street', 'Springfield', 'IL', '62704', 'US', 0, 'F', 'F', 0, 0, '2175552102', '2175553102', '2175554102', 'F', 0, 'T', 'F', 'F', 1, NULL),
    (103, 'P00103', 'Haddad', 'Samir', 'M', '1950-12-19 00:00:00.000', '13 Elm Street', 'Springfield', 'IL', '62704', 'US', 0, 'F', 'F', 0, 0, '2175552103', '2175553103', '2175554103', 'F', 0, 'T', 'T', 'F', 1, NULL),
    (104, 'P00104', 'Lindgren', 'Astrid', 'F', '1991-06-30 00:00:00.000', '14 Elm Street', 'Springfield', 'IL', '62704', 'US', 0, 'F', 'F', 0, 0, '2175552104', '2175553104', '2175554104', 'F', 0, 'T', 'T', 'F', 1, NULL),
    (105, 'P00105', 'Mbeki', 'Thabo', 'M', '1978-03-08 00:00:00.000', '15 Elm Street', 'Springfield', 'IL', '62704', 'US', 0, 'F', 'F', 0, 0, '2175552105', '2175553105', '2175554105', 'F', 0, 'T', 'T', 'F', 1, NULL),
    (106, 'P00106', 'Quintero', 'Lucia', 'F', '1964-10-14 00:00:00.000', '16 Elm Street', 'Springfield', 'IL', '62704', 'US', 0, 'F', 'F', 0, 0, '2175552106', '2175553106', '2175554106', 'F', 0, 'T', 'T', 'F', 1, 'Prefers morning appointments.'),
    (107, 'P00107', 'Sorensen', 'Nils', 'M', '1945-01-22 00:00:00.000', '17 Elm Street', 'Springfield', 'IL', '62704', 'US', 0, 'F', 'F', 0, 0, '2175552107', '2175553107', '2175554107', 'F', 0, 'T', 'F', 'F', 1, NULL),
    (108, 'P00108', 'Tanaka', 'Yuki', 'F', '1998-08-17 00:00:00.000', '18 Elm Street', 'Springfield', 'IL', '62704', 'US', 0, 'F', 'F', 0, 0, '2175552108', '2175553108', '2175554108', 'F', 0, 'T', 'T', 'F', 1, NULL),
    (109, 'P00109', 'Vasquez', 'Rafael', 'M', '1972-05-03 00:00:00.000', '19 Elm Street', 'Springfield', 'IL', '62704', 'US', 0, 'T', 'F', 0, 0, '2175552109', '2175553109', '2175554109', 'F', 0, 'T', 'T', 'F', 1, NULL),
    (110, 'P00110', 'Whitcombe', 'Eleanor', 'F', '1939-11-29 00:00:00.000', '20 Elm Street', 'Springfield', 'IL', '62704', 'US', 0, 'F', 'F', 0, 0, '2175552110', '2175553110', '2175554110', 'F', 0, 'T', 'T', 'F', 1, NULL),
    (111, 'P00111', 'Yilmaz', 'Emre', 'M', '1986-07-12 00:00:00.000', '21 Elm Street', 'Springfield', 'IL', '62704', 'US', 0, 'F', 'F', 0, 0, '2175552111', '2175553111', '2175554111', 'F', 0, 'T', 'T', 'F', 1, NULL);

INSERT INTO APPOINTMENT (APPOINTMENTPK, APPOINTMENTTIME, ENDTIME, PROVIDERPK, SUBLOCATIONPK, LABELCOLOR, CAPTION, APPTMESSAGE, APPOINTMENTSTATE, APPOINTMENTTYPE, RELATEDPATIENT, GRP, OPTIONS, LASTUPDATED, UPDATEDBY) VALUES
    (100, {{DAY -2 09:30}}, {{DAY -2 10:30}}, 1, 1, NULL, 'Ostrowski, Helena - Shoulder arthroscopy', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (101, {{DAY -2 13:30}}, {{DAY -2 15:30}}, 2, 2, NULL, 'Delacroix, Marcel - Meniscus repair', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (102, {{DAY -2 10:30}}, {{DAY -2 11:15}}, 3, 4, NULL, 'Farrow, Imogen - Post-op follow-up', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (103, {{DAY -1 07:30}}, {{DAY -1 09:00}}, 1, 1, NULL, 'Haddad, Samir - Meniscus repair', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (104, {{DAY -1 09:30}}, {{DAY -1 11:00}}, 1, 1, NULL, 'Lindgren, Astrid - Excision of lipoma', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (105, {{DAY -1 10:30}}, {{DAY -1 11:15}}, 3, 4, NULL, 'Mbeki, Thabo - Pre-op consultation', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (106, {{DAY 0 07:30}}, {{DAY 0 09:00}}, 1, 1, NULL, 'Quintero, Lucia - Inguinal hernia repair', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (107, {{DAY 0 09:30}}, {{DAY 0 10:30}}, 1, 1, NULL, 'Sorensen, Nils - Knee arthroscopy', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (108, {{DAY 0 12:30}}, {{DAY 0 14:00}}, 1, 1, NULL, 'Tanaka, Yuki - Total knee replacement', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (109, {{DAY 0 08:00}}, {{DAY 0 10:30}}, 2, 2, NULL, 'Vasquez, Rafael - Knee arthroscopy', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (110, {{DAY 0 10:45}}, {{DAY 0 12:45}}, 2, 2, NULL, 'Whitcombe, Eleanor - Total knee replacement', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (111, {{DAY 0 13:30}}, {{DAY 0 15:30}}, 2, 2, NULL, 'Yilmaz, Emre - Cataract extraction', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (112, {{DAY 0 09:00}}, {{DAY 0 09:30}}, 3, 4, NULL, 'Ostrowski, Helena - Pre-op consultation', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (113, {{DAY 0 10:30}}, {{DAY 0 11:15}}, 3, 4, NULL, 'Delacroix, Marcel - New patient visit', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (114, {{DAY 0 14:00}}, {{DAY 0 14:30}}, 3, 4, NULL, 'Farrow, Imogen - New patient visit', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (115, {{DAY 0 12:00}}, {{DAY 0 13:00}}, 1, 4, 15132390, 'Staff meeting', 'Monthly quality review.', 3, 0, 'F', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (116, {{DAY 1 07:30}}, {{DAY 1 09:30}}, 1, 1, NULL, 'Haddad, Samir - Cataract extraction', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (117, {{DAY 1 09:30}}, {{DAY 1 11:00}}, 1, 1, NULL, 'Lindgren, Astrid - Colonoscopy', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (118, {{DAY 1 12:30}}, {{DAY 1 13:30}}, 1, 1, NULL, 'Mbeki, Thabo - Shoulder arthroscopy', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (119, {{DAY 1 08:00}}, {{DAY 1 10:00}}, 2, 2, NULL, 'Quintero, Lucia - Colonoscopy', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (120, {{DAY 1 10:45}}, {{DAY 1 12:45}}, 2, 2, NULL, 'Sorensen, Nils - Shoulder arthroscopy', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (121, {{DAY 1 13:30}}, {{DAY 1 15:00}}, 2, 2, NULL, 'Tanaka, Yuki - Carpal tunnel release', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (122, {{DAY 1 09:00}}, {{DAY 1 09:30}}, 3, 4, NULL, 'Vasquez, Rafael - New patient visit', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (123, {{DAY 1 10:30}}, {{DAY 1 11:15}}, 3, 4, NULL, 'Whitcombe, Eleanor - Wound check', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (124, {{DAY 1 16:00}}, {{DAY 1 17:30}}, 3, 4, NULL, 'Pre-operative class', NULL, 2, 0, 'T', 'T', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (125, {{DAY 2 09:30}}, {{DAY 2 11:30}}, 1, 1, NULL, 'Farrow, Imogen - Meniscus repair', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (126, {{DAY 2 12:30}}, {{DAY 2 14:30}}, 1, 1, NULL, 'Haddad, Samir - Excision of lipoma', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (127, {{DAY 2 08:00}}, {{DAY 2 10:00}}, 2, 2, NULL, 'Lindgren, Astrid - Meniscus repair', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (128, {{DAY 2 10:45}}, {{DAY 2 12:45}}, 2, 2, NULL, 'Mbeki, Thabo - Excision of lipoma', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (129, {{DAY 2 13:30}}, {{DAY 2 15:00}}, 2, 2, NULL, 'Quintero, Lucia - Laparoscopic cholecystectomy', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (130, {{DAY 2 10:30}}, {{DAY 2 11:15}}, 3, 4, NULL, 'Sorensen, Nils - Post-op follow-up', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (131, {{DAY 2 14:00}}, {{DAY 2 14:30}}, 3, 4, NULL, 'Tanaka, Yuki - Post-op follow-up', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (132, {{DAY 3 09:30}}, {{DAY 3 11:30}}, 1, 1, NULL, 'Vasquez, Rafael - Inguinal hernia repair', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (133, {{DAY 3 12:30}}, {{DAY 3 14:30}}, 1, 1, NULL, 'Whitcombe, Eleanor - Knee arthroscopy', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (134, {{DAY 3 12:00}}, {{DAY 3 13:00}}, 1, 4, 15132390, 'Staff meeting', 'Monthly quality review.', 3, 0, 'F', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (135, {{DAY 4 07:30}}, {{DAY 4 09:30}}, 1, 1, NULL, 'Yilmaz, Emre - Total knee replacement', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (136, {{DAY 4 09:30}}, {{DAY 4 10:30}}, 1, 1, NULL, 'Ostrowski, Helena - Cataract extraction', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (137, {{DAY 4 12:30}}, {{DAY 4 13:30}}, 1, 1, NULL, 'Delacroix, Marcel - Colonoscopy', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (138, {{DAY 4 10:45}}, {{DAY 4 11:45}}, 2, 2, NULL, 'Farrow, Imogen - Colonoscopy', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (139, {{DAY 4 09:00}}, {{DAY 4 09:30}}, 3, 4, NULL, 'Haddad, Samir - Pre-op consultation', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (140, {{DAY 5 07:30}}, {{DAY 5 09:00}}, 1, 1, NULL, 'Lindgren, Astrid - Shoulder arthroscopy', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (141, {{DAY 5 09:30}}, {{DAY 5 11:30}}, 1, 1, NULL, 'Mbeki, Thabo - Carpal tunnel release', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (142, {{DAY 5 12:30}}, {{DAY 5 13:30}}, 1, 1, NULL, 'Quintero, Lucia - Meniscus repair', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (143, {{DAY 5 10:45}}, {{DAY 5 12:15}}, 2, 2, NULL, 'Sorensen, Nils - Meniscus repair', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (144, {{DAY 5 13:30}}, {{DAY 5 15:30}}, 2, 2, NULL, 'Tanaka, Yuki - Excision of lipoma', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (145, {{DAY 5 10:30}}, {{DAY 5 11:15}}, 3, 4, NULL, 'Vasquez, Rafael - Wound check', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (146, {{DAY 6 07:30}}, {{DAY 6 09:30}}, 1, 1, NULL, 'Whitcombe, Eleanor - Excision of lipoma', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (147, {{DAY 6 09:30}}, {{DAY 6 10:30}}, 1, 1, NULL, 'Yilmaz, Emre - Laparoscopic cholecystectomy', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (148, {{DAY 6 12:30}}, {{DAY 6 14:30}}, 1, 1, NULL, 'Ostrowski, Helena - Inguinal hernia repair', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (149, {{DAY 6 08:00}}, {{DAY 6 09:00}}, 2, 2, NULL, 'Delacroix, Marcel - Laparoscopic cholecystectomy', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (150, {{DAY 6 10:45}}, {{DAY 6 11:45}}, 2, 2, NULL, 'Farrow, Imogen - Inguinal hernia repair', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (151, {{DAY 6 09:00}}, {{DAY 6 09:30}}, 3, 4, NULL, 'Haddad, Samir - Wound check', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (152, {{DAY 6 14:00}}, {{DAY 6 14:30}}, 3, 4, NULL, 'Lindgren, Astrid - Post-op follow-up', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (153, {{DAY 6 12:00}}, {{DAY 6 13:00}}, 1, 4, 15132390, 'Staff meeting', 'Monthly quality review.', 3, 0, 'F', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (154, {{DAY 7 12:30}}, {{DAY 7 14:00}}, 1, 1, NULL, 'Mbeki, Thabo - Cataract extraction', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (155, {{DAY 7 10:45}}, {{DAY 7 11:45}}, 2, 2, NULL, 'Quintero, Lucia - Cataract extraction', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (156, {{DAY 7 09:00}}, {{DAY 7 09:30}}, 3, 4, NULL, 'Sorensen, Nils - Post-op follow-up', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (157, {{DAY 7 10:30}}, {{DAY 7 11:15}}, 3, 4, NULL, 'Tanaka, Yuki - Pre-op consultation', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (158, {{DAY 7 14:00}}, {{DAY 7 14:30}}, 3, 4, NULL, 'Vasquez, Rafael - Pre-op consultation', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (159, {{DAY 8 07:30}}, {{DAY 8 09:30}}, 1, 1, NULL, 'Whitcombe, Eleanor - Colonoscopy', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (160, {{DAY 8 12:30}}, {{DAY 8 14:00}}, 1, 1, NULL, 'Yilmaz, Emre - Carpal tunnel release', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (161, {{DAY 8 08:00}}, {{DAY 8 09:00}}, 2, 2, NULL, 'Ostrowski, Helena - Shoulder arthroscopy', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (162, {{DAY 8 09:00}}, {{DAY 8 09:30}}, 3, 4, NULL, 'Delacroix, Marcel - Pre-op consultation', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (163, {{DAY 8 10:30}}, {{DAY 8 11:15}}, 3, 4, NULL, 'Farrow, Imogen - New patient visit', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (164, {{DAY 9 09:30}}, {{DAY 9 11:30}}, 1, 1, NULL, 'Haddad, Samir - Excision of lipoma', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (165, {{DAY 9 08:00}}, {{DAY 9 10:00}}, 2, 2, NULL, 'Lindgren, Astrid - Excision of lipoma', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (166, {{DAY 9 13:30}}, {{DAY 9 15:30}}, 2, 2, NULL, 'Mbeki, Thabo - Inguinal hernia repair', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (167, {{DAY 9 12:00}}, {{DAY 9 13:00}}, 1, 4, 15132390, 'Staff meeting', 'Monthly quality review.', 3, 0, 'F', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (168, {{DAY 10 09:30}}, {{DAY 10 10:30}}, 1, 1, NULL, 'Quintero, Lucia - Knee arthroscopy', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (169, {{DAY 10 10:45}}, {{DAY 10 11:45}}, 2, 2, NULL, 'Sorensen, Nils - Total knee replacement', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (170, {{DAY 10 13:30}}, {{DAY 10 15:00}}, 2, 2, NULL, 'Tanaka, Yuki - Cataract extraction', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (171, {{DAY 10 09:00}}, {{DAY 10 09:30}}, 3, 4, NULL, 'Vasquez, Rafael - Wound check', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (172, {{DAY 10 10:30}}, {{DAY 10 11:15}}, 3, 4, NULL, 'Whitcombe, Eleanor - Post-op follow-up', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (173, {{DAY 10 14:00}}, {{DAY 10 14:30}}, 3, 4, NULL, 'Yilmaz, Emre - Post-op follow-up', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (174, {{DAY 11 07:30}}, {{DAY 11 09:30}}, 1, 1, NULL, 'Ostrowski, Helena - Cataract extraction', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (175, {{DAY 11 09:30}}, {{DAY 11 11:30}}, 1, 1, NULL, 'Delacroix, Marcel - Colonoscopy', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (176, {{DAY 11 08:00}}, {{DAY 11 10:00}}, 2, 2, NULL, 'Farrow, Imogen - Colonoscopy', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (177, {{DAY 11 10:45}}, {{DAY 11 11:45}}, 2, 2, NULL, 'Haddad, Samir - Shoulder arthroscopy', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (178, {{DAY 11 09:00}}, {{DAY 11 09:30}}, 3, 4, NULL, 'Lindgren, Astrid - Post-op follow-up', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (179, {{DAY 11 10:30}}, {{DAY 11 11:15}}, 3, 4, NULL, 'Mbeki, Thabo - Pre-op consultation', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (180, {{DAY 11 14:00}}, {{DAY 11 14:30}}, 3, 4, NULL, 'Quintero, Lucia - Pre-op consultation', NULL, 2, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK'),
    (181, {{DAY 0 11:00}}, {{DAY 0 12:00}}, 1, 2, NULL, 'Yilmaz, Emre - Excision of lipoma', NULL, 1, 0, 'T', 'F', 0, {{DAY -20 09:00}}, 'FRONTDESK');

-- Pending admissions (type 2) of the surgeries from today on.
INSERT INTO ADMISSION (AdmissionPK, PatientPK, AdmitDate, ProviderPK, LocationPK, InvoiceTypePK, RecordNumber, AdmitType, CreatedBy, CreationDate, Postponed, Cancelled, BillingStatus, ADMISSIONTYPEPK, HideFromPending) VALUES
    (100, 106, {{DAY 0 07:30}}, 1, 1, 1, 'ADM100', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (101, 107, {{DAY 0 09:30}}, 1, 1, 1, 'ADM101', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (102, 108, {{DAY 0 12:30}}, 1, 1, 1, 'ADM102', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (103, 109, {{DAY 0 08:00}}, 2, 1, 1, 'ADM103', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (104, 110, {{DAY 0 10:45}}, 2, 1, 1, 'ADM104', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (105, 111, {{DAY 0 13:30}}, 2, 1, 1, 'ADM105', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (106, 103, {{DAY 1 07:30}}, 1, 1, 1, 'ADM106', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (107, 104, {{DAY 1 09:30}}, 1, 1, 1, 'ADM107', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (108, 105, {{DAY 1 12:30}}, 1, 1, 1, 'ADM108', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (109, 106, {{DAY 1 08:00}}, 2, 1, 1, 'ADM109', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (110, 107, {{DAY 1 10:45}}, 2, 1, 1, 'ADM110', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (111, 108, {{DAY 1 13:30}}, 2, 1, 1, 'ADM111', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (112, 102, {{DAY 2 09:30}}, 1, 1, 1, 'ADM112', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (113, 103, {{DAY 2 12:30}}, 1, 1, 1, 'ADM113', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (114, 104, {{DAY 2 08:00}}, 2, 1, 1, 'ADM114', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (115, 105, {{DAY 2 10:45}}, 2, 1, 1, 'ADM115', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (116, 106, {{DAY 2 13:30}}, 2, 1, 1, 'ADM116', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (117, 109, {{DAY 3 09:30}}, 1, 1, 1, 'ADM117', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (118, 110, {{DAY 3 12:30}}, 1, 1, 1, 'ADM118', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (119, 111, {{DAY 4 07:30}}, 1, 1, 1, 'ADM119', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (120, 100, {{DAY 4 09:30}}, 1, 1, 1, 'ADM120', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (121, 101, {{DAY 4 12:30}}, 1, 1, 1, 'ADM121', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (122, 102, {{DAY 4 10:45}}, 2, 1, 1, 'ADM122', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (123, 104, {{DAY 5 07:30}}, 1, 1, 1, 'ADM123', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (124, 105, {{DAY 5 09:30}}, 1, 1, 1, 'ADM124', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (125, 106, {{DAY 5 12:30}}, 1, 1, 1, 'ADM125', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (126, 107, {{DAY 5 10:45}}, 2, 1, 1, 'ADM126', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (127, 108, {{DAY 5 13:30}}, 2, 1, 1, 'ADM127', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (128, 110, {{DAY 6 07:30}}, 1, 1, 1, 'ADM128', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (129, 111, {{DAY 6 09:30}}, 1, 1, 1, 'ADM129', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (130, 100, {{DAY 6 12:30}}, 1, 1, 1, 'ADM130', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (131, 101, {{DAY 6 08:00}}, 2, 1, 1, 'ADM131', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (132, 102, {{DAY 6 10:45}}, 2, 1, 1, 'ADM132', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (133, 105, {{DAY 7 12:30}}, 1, 1, 1, 'ADM133', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (134, 106, {{DAY 7 10:45}}, 2, 1, 1, 'ADM134', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (135, 110, {{DAY 8 07:30}}, 1, 1, 1, 'ADM135', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (136, 111, {{DAY 8 12:30}}, 1, 1, 1, 'ADM136', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (137, 100, {{DAY 8 08:00}}, 2, 1, 1, 'ADM137', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (138, 103, {{DAY 9 09:30}}, 1, 1, 1, 'ADM138', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (139, 104, {{DAY 9 08:00}}, 2, 1, 1, 'ADM139', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (140, 105, {{DAY 9 13:30}}, 2, 1, 1, 'ADM140', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (141, 106, {{DAY 10 09:30}}, 1, 1, 1, 'ADM141', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (142, 107, {{DAY 10 10:45}}, 2, 1, 1, 'ADM142', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (143, 108, {{DAY 10 13:30}}, 2, 1, 1, 'ADM143', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (144, 100, {{DAY 11 07:30}}, 1, 1, 1, 'ADM144', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (145, 101, {{DAY 11 09:30}}, 1, 1, 1, 'ADM145', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (146, 102, {{DAY 11 08:00}}, 2, 1, 1, 'ADM146', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (147, 103, {{DAY 11 10:45}}, 2, 1, 1, 'ADM147', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F'),
    (148, 111, {{DAY 0 11:00}}, 1, 1, 1, 'ADM148', 2, 'FRONTDESK', {{DAY -20 09:00}}, 0, 0, 0, 1, 'F');

INSERT INTO APPOINTMENTGROUP (APPOINTMENTGROUPPK, APPOINTMENTPK, PATIENTPK, CANCELLED, SERVICEGROUPPK, ANESTHESIOLOGISTPK, ADMISSIONPK) VALUES
    (100, 100, 100, NULL, 100, 1, NULL),
    (101, 101, 101, NULL, 100, 101, NULL),
    (102, 102, 102, NULL, 101, NULL, NULL),
    (103, 103, 103, NULL, 100, 1, NULL),
    (104, 104, 104, NULL, 100, 100, NULL),
    (105, 105, 105, NULL, 101, NULL, NULL),
    (106, 106, 106, NULL, 100, 100, 100),
    (107, 107, 107, NULL, 100, 101, 101),
    (108, 108, 108, NULL, 100, 1, 102),
    (109, 109, 109, NULL, 100, 101, 103),
    (110, 110, 110, NULL, 100, 1, 104),
    (111, 111, 111, NULL, 100, 100, 105),
    (112, 112, 100, NULL, 101, NULL, NULL),
    (113, 113, 101, NULL, 101, NULL, NULL),
    (114, 114, 102, NULL, 101, NULL, NULL),
    (115, 116, 103, NULL, 100, 101, 106),
    (116, 117, 104, NULL, 100, 1, 107),
    (117, 118, 105, NULL, 100, 100, 108),
    (118, 119, 106, NULL, 100, 1, 109),
    (119, 120, 107, NULL, 100, 100, 110),
    (120, 121, 108, NULL, 100, 101, 111),
    (121, 122, 109, NULL, 101, NULL, NULL),
    (122, 123, 110, NULL, 101, NULL, NULL),
    (123, 124, 111, NULL, 102, NULL, NULL),
    (124, 124, 100, NULL, 102, NULL, NULL),
    (125, 124, 101, NULL, 102, NULL, NULL),
    (126, 125, 102, NULL, 100, 100, 112),
    (127, 126, 103, NULL, 100, 101, 113),
    (128, 127, 104, NULL, 100, 100, 114),
    (129, 128, 105, NULL, 100, 101, 115),
    (130, 129, 106, NULL, 100, 1, 116),
    (131, 130, 107, NULL, 101, NULL, NULL),
    (132, 131, 108, NULL, 101, NULL, NULL),
    (133, 132, 109, NULL, 100, 101, 117),
    (134, 133, 110, NULL, 100, 1, 118),
    (135, 135, 111, NULL, 100, 101, 119),
    (136, 136, 100, NULL, 100, 1, 120),
    (137, 137, 101, NULL, 100, 100, 121),
    (138, 138, 102, NULL, 100, 100, 122),
    (139, 139, 103, NULL, 101, NULL, NULL),
    (140, 140, 104, NULL, 100, 1, 123),
    (141, 141, 105, NULL, 100, 100, 124),
    (142, 142, 106, NULL, 100, 101, 125),
    (143, 143, 107, NULL, 100, 101, 126),
    (144, 144, 108, NULL, 100, 1, 127),
    (145, 145, 109, NULL, 101, NULL, NULL),
    (146, 146, 110, NULL, 100, 100, 128),
    (147, 147, 111, NULL, 100, 101, 129),
    (148, 148, 100, NULL, 100, 1, 130),
    (149, 149, 101, NULL, 100, 101, 131),
    (150, 150, 102, NULL, 100, 1, 132),
    (151, 151, 103, NULL, 101, NULL, NULL),
    (152, 152, 104, NULL, 101, NULL, NULL),
    (153, 154, 105, NULL, 100, 100, 133),
    (154, 155, 106, NULL, 100, 100, 134),
    (155, 156, 107, NULL, 101, NULL, NULL),
    (156, 157, 108, NULL, 101, NULL, NULL),
    (157, 158, 109, NULL, 101, NULL, NULL),
    (158, 159, 110, NULL, 100, 1, 135),
    (159, 160, 111, NULL, 100, 101, 136),
    (160, 161, 100, NULL, 100, 100, 137),
    (161, 162, 101, NULL, 101, NULL, NULL),
    (162, 163, 102, NULL, 101, NULL, NULL),
    (163, 164, 103, NULL, 100, 101, 138),
    (164, 165, 104, NULL, 100, 101, 139),
    (165, 166, 105, NULL, 100, 100, 140),
    (166, 168, 106, NULL, 100, 1, 141),
    (167, 169, 107, NULL, 100, 100, 142),
    (168, 170, 108, NULL, 100, 101, 143),
    (169, 171, 109, NULL, 101, NULL, NULL),
    (170, 172, 110, NULL, 101, NULL, NULL),
    (171, 173, 111, NULL, 101, NULL, NULL),
    (172, 174, 100, NULL, 100, 1, 144),
    (173, 175, 101, NULL, 100, 100, 145),
    (174, 176, 102, NULL, 100, 100, 146),
    (175, 177, 103, NULL, 100, 101, 147),
    (176, 178, 104, NULL, 101, NULL, NULL),
    (177, 179, 105, NULL, 101, NULL, NULL),
    (178, 180, 106, NULL, 101, NULL, NULL),
    (179, 181, 111, NULL, 100, 100, 148);

-- The surgeries' procedures that the facility's code samples lack (ICD-10-PCS, public).
INSERT INTO CODESET (CodeSetPK, CodeTypePK, CodeID, ShortDesc, LongDesc, Taxable, CodeRequired, ClaimCharge) VALUES
    (100, 11, '0SJC4ZZ', 'Inspection of r knee joint, perc endo', 'Inspection of Right Knee Joint, Percutaneous Endoscopic Approach', 'F', 'F', 'F'),
    (101, 11, '0SQC4ZZ', 'Repair r knee joint, perc endo approach', 'Repair Right Knee Joint, Percutaneous Endoscopic Approach', 'F', 'F', 'F'),
    (102, 11, '0RJJ4ZZ', 'Inspection of r shoulder jt, perc endo', 'Inspection of Right Shoulder Joint, Percutaneous Endoscopic Approach', 'F', 'F', 'F'),
    (103, 11, '0JB70ZZ', 'Excision of back subcu/fascia, open', 'Excision of Back Subcutaneous Tissue and Fascia, Open Approach', 'F', 'F', 'F'),
    (104, 11, '01N50ZZ', 'Release median nerve, open approach', 'Release Median Nerve, Open Approach', 'F', 'F', 'F');

-- Coverage of some of the scheduler's patients; an emergency contact.
INSERT INTO INSURANCEHISTORY (InsuranceHistoryPK, PatientPK, StartDate, EndDate, GroupNo, PatientNo, PrimaryLast, PrimaryFirst, PrimaryAdd1, PrimaryCity, PrimaryState, PrimaryZip, PrimaryCountry, InsuranceSequence, InsurancePreference, InsuranceType, AssignBenefits, RelationshipPK, InfoReleaseCode, SignatureSource, EntityTypeQualifier, InsurancePlanPK, PrimaryDOB, PrimaryGender, FilingCode, CustSrvPh, Copay) VALUES
    (100, 106, '2022-01-01 00:00:00.000', NULL, NULL, '3JK7QW2RT55', 'Quintero', 'Lucia', '16 Elm Street', 'Springfield', 'IL', '62704', 'US', 'P', 'P', 'C', 'Y', 1, 'Y', 'C', '1', 2, '1964-10-14 00:00:00.000', 'F', 'MB', '8005550150', 0),
    (101, 106, '2022-01-01 00:00:00.000', NULL, 'G-420', 'PMI7702214', 'Quintero', 'Lucia', '16 Elm Street', 'Springfield', 'IL', '62704', 'US', 'S', 'S', 'C', 'Y', 1, 'Y', 'C', '1', 5, '1964-10-14 00:00:00.000', 'F', 'CI', '8005550151', 25),
    (102, 109, '2023-03-01 00:00:00.000', NULL, 'LK-5100', 'LHP55120987', 'Vasquez', 'Rafael', '19 Elm Street', 'Springfield', 'IL', '62704', 'US', 'P', 'P', 'C', 'Y', 1, 'Y', 'C', '1', 3, '1972-05-03 00:00:00.000', 'M', 'CI', '8005550152', 40);

INSERT INTO Caregiver (CaregiverPK, RelationshipPK, PatientPK, LName, FName, PhoneHm, PhoneMbl, EmergencyContact, CaregiverTypePK) VALUES
    (100, 2, 106, 'Quintero', 'Mateo', '2175552116', '2175554116', -1, 1);

-- Allergies and alerts the daily schedule prints (a removed alert is not printed), and current medications.
INSERT INTO TBL_ALLERGY (PatientPK, ItemID, Allergy, Reaction, ADDEDBY, DATEADDED, NKDA, NKA) VALUES
    (106, 1, 'Latex', 'Rash', 'FRONTDESK', {{DAY -30 10:00}}, 'F', 'F'),
    (106, 2, 'Penicillin', 'Hives', 'FRONTDESK', {{DAY -30 10:00}}, 'F', 'F'),
    (107, 1, NULL, NULL, 'FRONTDESK', {{DAY -30 10:00}}, 'T', 'F'),
    (109, 1, 'Sulfa drugs', 'Nausea', 'FRONTDESK', {{DAY -30 10:00}}, 'F', 'F');

INSERT INTO PATIENTALERT (PATIENTALERTPK, PATIENTPK, ALERTID, DESCRIPT, ADDEDBY, ADDED, REMOVALDATE, REMOVEDBY) VALUES
    (100, 106, 'HOH', 'Hard of hearing', 'FRONTDESK', {{DAY -30 10:00}}, NULL, NULL),
    (101, 106, 'OLD', 'Needs interpreter', 'FRONTDESK', {{DAY -60 10:00}}, {{DAY -40 10:00}}, 'ADMIN'),
    (102, 108, 'FALL', 'Fall risk', 'FRONTDESK', {{DAY -30 10:00}}, NULL, NULL);

INSERT INTO MEDICATION (MEDICATIONPK, PATIENTPK, MEDSTATUS, NOTE, TRADENAME, ADDEDBY, ADDED) VALUES
    (100, 106, 'CT', '10 mg daily', 'Lisinopril', 'FRONTDESK', {{DAY -30 10:00}}),
    (101, 106, 'CT', '81 mg daily', 'Aspirin', 'FRONTDESK', {{DAY -30 10:00}}),
    (102, 109, 'HT', '500 mg twice daily', 'Metformin', 'FRONTDESK', {{DAY -30 10:00}});

-- Three pending admissions without an appointment: Farrow's has an untied office visit the same day with the
-- same physician (the list offers to tie them); the other two wait to be scheduled.
INSERT INTO ADMISSION (AdmissionPK, PatientPK, AdmitDate, ProviderPK, LocationPK, InvoiceTypePK, RecordNumber, AdmitType, CreatedBy, CreationDate, Postponed, Cancelled, BillingStatus, ADMISSIONTYPEPK, HideFromPending) VALUES
    (149, 102, {{DAY 0 14:00}}, 3, 1, 1, 'ADM149', 2, 'FRONTDESK', {{DAY -5 09:00}}, 0, 0, 0, 1, 'F'),
    (150, 101, {{DAY 1 14:00}}, 2, 1, 1, 'ADM150', 2, 'FRONTDESK', {{DAY -5 09:00}}, 0, 0, 0, 1, 'F'),
    (151, 110, {{DAY 2 15:30}}, 1, 1, 1, 'ADM151', 2, 'FRONTDESK', {{DAY -5 09:00}}, 0, 0, 0, 1, 'F');

-- Every pending admission with its principal procedure, admitting diagnosis and rendering physician, by the
-- surgery of its appointment.
UPDATE ADMISSION SET RenderingProviderPK = ProviderPK, DiagType = 'ABK',
    PrincipalProcedurePK = CASE
        WHEN AdmissionPK = 149 THEN 103
        WHEN AdmissionPK = 150 THEN 34
        WHEN AdmissionPK = 151 THEN 31
        ELSE (SELECT CASE
            WHEN APPOINTMENT.CAPTION LIKE '%Knee arthroscopy%' THEN 100
            WHEN APPOINTMENT.CAPTION LIKE '%Meniscus repair%' THEN 101
            WHEN APPOINTMENT.CAPTION LIKE '%Shoulder arthroscopy%' THEN 102
            WHEN APPOINTMENT.CAPTION LIKE '%Excision of lipoma%' THEN 103
            WHEN APPOINTMENT.CAPTION LIKE '%Carpal tunnel release%' THEN 104
            WHEN APPOINTMENT.CAPTION LIKE '%Inguinal hernia repair%' THEN 32
            WHEN APPOINTMENT.CAPTION LIKE '%Laparoscopic cholecystectomy%' THEN 31
            WHEN APPOINTMENT.CAPTION LIKE '%Total knee replacement%' THEN 33
            WHEN APPOINTMENT.CAPTION LIKE '%Cataract extraction%' THEN 34
            ELSE 30 END
            FROM APPOINTMENTGROUP INNER JOIN APPOINTMENT ON APPOINTMENT.APPOINTMENTPK = APPOINTMENTGROUP.APPOINTMENTPK
            WHERE APPOINTMENTGROUP.ADMISSIONPK = ADMISSION.AdmissionPK) END
WHERE AdmissionPK BETWEEN 100 AND 151;

UPDATE ADMISSION SET CodesetPK = CASE
        WHEN PrincipalProcedurePK IN (100, 101) THEN 16
        WHEN PrincipalProcedurePK = 33 THEN 12
        WHEN PrincipalProcedurePK = 32 THEN 11
        WHEN PrincipalProcedurePK = 31 THEN 13
        WHEN PrincipalProcedurePK = 34 THEN 14
        WHEN PrincipalProcedurePK = 30 THEN 15
        ELSE 20 END,
    PrimaryProcNote = 'Outpatient surgery, arrive 90 minutes early.'
WHERE AdmissionPK BETWEEN 100 AND 151;

UPDATE ADMISSION SET InsuranceHistoryPK = 100, SecInsurancePK = 101 WHERE PatientPK = 106 AND AdmissionPK BETWEEN 100 AND 151;
UPDATE ADMISSION SET InsuranceHistoryPK = 102 WHERE PatientPK = 109 AND AdmissionPK BETWEEN 100 AND 151;

-- The surgeries' procedure, anesthesia and stay, which the daily schedule prints and new PAT worksheets take.
UPDATE APPOINTMENT SET
    PROCDESC = (SELECT CODESET.SHORTDESC FROM APPOINTMENTGROUP INNER JOIN ADMISSION ON ADMISSION.AdmissionPK = APPOINTMENTGROUP.ADMISSIONPK
                INNER JOIN CODESET ON CODESET.CodeSetPK = ADMISSION.PrincipalProcedurePK WHERE APPOINTMENTGROUP.APPOINTMENTPK = APPOINTMENT.APPOINTMENTPK),
    ANESTHESIATYPE = CASE
        WHEN CAPTION LIKE '%Cataract%' OR CAPTION LIKE '%Colonoscopy%' THEN 'MAC'
        WHEN CAPTION LIKE '%Carpal tunnel%' OR CAPTION LIKE '%lipoma%' THEN 'Local'
        ELSE 'General' END,
    POSTSURGERY = CASE
        WHEN CAPTION LIKE '%Total knee%' THEN 'Inpatient'
        WHEN CAPTION LIKE '%cholecystectomy%' THEN '23 Hr'
        ELSE 'OP' END
WHERE APPOINTMENTPK IN (SELECT APPOINTMENTPK FROM APPOINTMENTGROUP WHERE ADMISSIONPK IS NOT NULL);

-- Today's first surgery already has its PAT worksheet.
INSERT INTO PATWorksheet (PATWorksheetPK, AdmissionPK, SubLocationPK, Created, CreatedBy, TestChestXray, TestEKG, TestMRI, TestUS, TestUGI, TestOTHER, LabsCBC, LabsBMP, LabsPTINR, LabsNA, LabsOther, LabsPerPatient, LabsPerHosp, ConsentPtNotified, ConsentSchedNotified, ConsentDocumented, MedicalReviewed, MedicalDocumented, ClearancePtInformed, ClearanceReceived, ClearanceDocumented, AdvDirYes, AdvDirNo, AdvDirMailed, AdvDirRefused, AdvDirToBringDOS, AdvDirDocumented, OrdersReceived, OrdersDocumented, AnesthesiaGeneral, AnesthesiaLocal, AnesthesiaMAC, AnesthesiaSpinal, AnesthesiaOther, ORInPatient, OROutPatient, OR23HourObservation, ORLocal, HistoryPhysical, ApptMessage) VALUES
    (100, 100, 1, {{DAY -2 11:00}}, 'FRONTDESK', 0, -1, 0, 0, 0, 0, -1, -1, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, 0, 0, 0, -1, 0, 0, -1, 'Bring the list of home medications.');

-- The daily schedule, the patient's appointment sheet and the PAT worksheet: their folders and templates (the
-- layouts are the JSON files of the same keys).
INSERT INTO RPT_FOLDER (FOLDERPK, DESCRIPT, PARENTPK, FOLDERTYPE)
    SELECT 150, 'One Offs', -1, 'ONEOFF' WHERE NOT EXISTS (SELECT 1 FROM RPT_FOLDER WHERE FOLDERTYPE = 'ONEOFF');
INSERT INTO RPT_FOLDER (FOLDERPK, DESCRIPT, PARENTPK, FOLDERTYPE) VALUES
    (151, 'PATWorksheet', -1, 'PATWORKSHEET');

INSERT INTO RPT_ITEM (RPTITEMPK, FOLDERPK, DESCRIPT, ITEMTYPE, MODIFIED)
    SELECT 150, MIN(FOLDERPK), 'EventsByLocation', 2, {{DAY 0}} FROM RPT_FOLDER WHERE FOLDERTYPE = 'ONEOFF';
INSERT INTO RPT_ITEM (RPTITEMPK, FOLDERPK, DESCRIPT, ITEMTYPE, MODIFIED)
    SELECT 151, MIN(FOLDERPK), 'EventsByPhysician', 2, {{DAY 0}} FROM RPT_FOLDER WHERE FOLDERTYPE = 'ONEOFF';
INSERT INTO RPT_ITEM (RPTITEMPK, FOLDERPK, DESCRIPT, ITEMTYPE, MODIFIED)
    SELECT 152, MIN(FOLDERPK), 'PatientEventPrint', 2, {{DAY 0}} FROM RPT_FOLDER WHERE FOLDERTYPE = 'ONEOFF';
INSERT INTO RPT_ITEM (RPTITEMPK, FOLDERPK, DESCRIPT, ITEMTYPE, MODIFIED) VALUES
    (153, 151, 'PAT Worksheet', 2, {{DAY 0}});
