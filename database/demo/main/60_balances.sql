-- The month before the open one is closed: each patient's balance at its end, per billing provider, so that the
-- balance panel, the statements and the next rollover start from what the ledger holds. The demo's ledger begins
-- in that month, so every amount is still current at its end.
INSERT INTO PATIENTBALANCE (PATIENTPK, BILLINGPROVIDERPK, PERIODSTARTDATE, BALCURRENT, BAL30, BAL60, BAL90, BAL120, BAL150, BAL180, BAL210, BAL240, BAL270, BAL300, BAL330, BAL360)
    SELECT PATIENTPK, BILLINGPROVIDERPK, {{MONTH -2}},
           SUM(Coalesce(TOTAL, 0) + Coalesce(TAX, 0) + Coalesce(DISCOUNTAMOUNT, 0)), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
    FROM TX
    WHERE LINETYPE = 0 AND TRANSACTIONTYPE BETWEEN 0 AND 7 AND PATIENTPK IS NOT NULL AND BILLINGPROVIDERPK IS NOT NULL
      AND TRANSACTIONDATE >= {{MONTH -2}} AND TRANSACTIONDATE < {{MONTH -1}}
    GROUP BY PATIENTPK, BILLINGPROVIDERPK;
