#pragma once
// "Invoices And Receipts": every transaction of a billing provider dated in a period, one section per
// transaction type with its total.

#include "TfmProviderPeriodReport.h"

class TfmInvoiceReceipt : public TfmProviderPeriodReport
{
    Q_OBJECT
public:
    explicit TfmInvoiceReceipt(QWidget *AOwner = nullptr);

    // Opens the transactions, limits the provider list to the chosen provider for the preview, and prints.
    void PrintReport() override;

    TReport rptInvRc;
};

