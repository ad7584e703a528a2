-- Report scripting: a report whose script asks its parameters through a parameter dialog (a physician and a date
-- range) and uses the name, date and print-code functions; its layout is loaded from the JSON file of the same key.
INSERT INTO RPT_ITEM (RPTITEMPK, FOLDERPK, DESCRIPT, ITEMTYPE, MODIFIED, REPORT_DESCRIPT) VALUES
    (330, 303, 'Admissions By Physician', 1, {{DAY -2 11:00}}, 'A physician''s admissions in a date range you choose when the report starts, with each stay''s length and age, and the print code on every page.');
