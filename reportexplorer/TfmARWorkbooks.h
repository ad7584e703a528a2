#pragma once
// The receivables workbooks of one billing provider at the end of a billing period: the open invoices ("AR
// Report"), and the open invoices with those closed by activity in the period ("AR & Closed Invoices"), each on
// four sheets (by payer, and grouped by age, invoice type and physician group).

#include "ClientDataSet.h"
#include "TDateTime.h"
#include "TfmBaseWorkbook.h"

class TfmAccountsReceivable : public TfmBaseWorkbook
{
    Q_OBJECT
public:
    TfmAccountsReceivable(QWidget *AOwner, int ABillingProviderPK, TDateTime APeriodStart, TDateTime APeriodEnd);
    void btnSaveClick() override;   // BillingSpreadSheets 2
    TClientDataSet cdsAR;
    int FBillingProviderPK;
    TDateTime FPeriodStart, FPeriodEnd;
};

class TfmARAndClosed : public TfmBaseWorkbook
{
    Q_OBJECT
public:
    TfmARAndClosed(QWidget *AOwner, int ABillingProviderPK, TDateTime APeriodStart, TDateTime APeriodEnd);
    void btnSaveClick() override;   // BillingSpreadSheets 2
    TClientDataSet cdsAR;
    int FBillingProviderPK;
    TDateTime FPeriodStart, FPeriodEnd;
};
