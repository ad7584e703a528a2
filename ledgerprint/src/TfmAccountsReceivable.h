#pragma once
// "Accounts Receivable": the invoices of a billing provider dated in a period that are not fully settled, with
// what was receipted against each and what is outstanding.

#include "TfmProviderPeriodReport.h"

class TfmAccountsReceivable : public TfmProviderPeriodReport
{
    Q_OBJECT
public:
    explicit TfmAccountsReceivable(QWidget *AOwner = nullptr);

    // Opens the invoices with the provider and period lines and prints (preview).
    void PrintReport() override;

    TReport rptAR;
};
