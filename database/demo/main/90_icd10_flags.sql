-- Every demo admission whose diagnosis is an ICD-10-CM code is flagged ICD-10 (code type 11), whichever file
-- added it, so its claims carry the ICD-10 qualifiers.
UPDATE ADMISSION SET CodeType = 11
WHERE CodeType IS NULL AND CodesetPK IN (SELECT CodeSetPK FROM CODESET WHERE CodeTypePK = 9);
