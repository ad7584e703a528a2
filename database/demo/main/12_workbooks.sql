-- What the report explorer's spreadsheet workbooks find on the demo: Margaret Whitfield's knee replacement billed to
-- Prairie Mutual two months ago, its claim submitted and part paid by the payer last month, and Tunde Adeyemi's
-- hernia repair billed to Lakeside the same month and still owed in full; both in a physician group.
-- Rows added here take keys 370 to 399.

INSERT INTO TX (TransactionPK, AdmissionPK, PatientPK, TransactionNo, LineType, TransactionType, TransactionDate, InvoiceNo, ReceiptNo, ReceiptType, DiscountAmount, Tax, Total, BillingProviderPK, InsurancePK, InvoiceTypePK, PhysicianGroupPK, Invoiced, PaymentMethod, ChequeNo, AddedBy, Added) VALUES
    (370, 502, 1, '00000000000000000370', 0, 0, {{MONTH -2}}, '00000000000000000370', NULL, NULL, 0, 0, 1200.0, 1, 4, 1, 750, {{MONTH -2}}, NULL, NULL, 'BILLING', {{MONTH -2}}),
    (371, 502, 1, '00000000000000000371', 0, 2, {{MONTH -1}}, '00000000000000000370', '00000000000000000371', 'I', 0, 0, -700.0, 1, 4, NULL, NULL, NULL, 3, 'EFT-5521', 'BILLING', {{MONTH -1}}),
    (372, 503, 4, '00000000000000000372', 0, 0, {{MONTH -2}}, '00000000000000000372', NULL, NULL, 0, 0, 850.0, 1, 3, 1, 751, {{MONTH -2}}, NULL, NULL, 'BILLING', {{MONTH -2}});

INSERT INTO PCLAIM (PCLAIMPK, TRANSACTIONPK, INSURANCEPLANPK, CLAIMID, CLAIMTYPE, CLAIMAMOUNT, REMITTED, WRITEOFF, CLAIMDATE, SUBMITDATE, VOIDED) VALUES
    (370, 370, 5, 370, 'CI', 1200.0, 700.0, 0, {{MONTH -2}}, {{MONTH -2}}, 'F'),
    (371, 372, 3, 371, 'CI', 850.0, 0, 0, {{MONTH -2}}, {{MONTH -2}}, 'F');
