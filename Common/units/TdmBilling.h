#pragma once
// The billing program's data module: its sign-in (gate right BillingModule, then the default department), and
// two answers for the billing windows: which code set to use and what an invoice totals.
//
//   TdmMain main;
//   if (main.Terminated()) return 1;
//   TdmBilling billing(main);
//   if (main.Terminated() || main.MySecurity.BillingModule <= 0) return 1;

#include "ClientDataSet.h"
#include "Currency.h"

#include <QObject>

class TdmMain;

class TdmBilling : public QObject
{
    Q_OBJECT
public:
    // Signs the user in; on failure the main module is told to terminate.
    explicit TdmBilling(TdmMain &AMain, QObject *AOwner = nullptr);

    TClientDataSet cdsTransactionTotal;

    // From BillingConfig.ICD10Settings: 0 no, 2 yes, 1 the user's choice (no when cancelled). Without a row,
    // or with another value, the CPT/ICD-9 codes are used.
    static bool UseICD10();
    // TAX + DISCOUNTAMOUNT + TOTAL of the invoice's header row; 0 when there is none.
    Currency GetInvoiceTotal(const QString &AInvoiceNo);

private:
    void DataModuleCreate();
    TdmMain &FMain;
};
