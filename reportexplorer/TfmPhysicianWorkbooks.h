#pragma once
// The physician billing workbooks: invoices and receipts of one physician, professional fees, a provider's
// transactions per billing provider, and receipts by procedure.

#include "ClientDataSet.h"
#include "TDateTime.h"
#include "TfmBaseWorkbook.h"

class TfmPhysicianIncomeReport : public TfmBaseWorkbook
{
    Q_OBJECT
public:
    // AProviderPK -1: every physician of the billing provider.
    TfmPhysicianIncomeReport(QWidget *AOwner, TDateTime ADateFrom, TDateTime ADateTo, int AProviderPK, const QString &AProviderName,
                             int ABillingProviderPK, const QString &ABillingProviderName);
    void btnSaveClick() override;
    TClientDataSet cdsUnpaid, cdsReceipts;
    TDateTime FDateFrom, FDateTo;
    int FProviderPK, FBillingProviderPK;
    QString FProviderName, FBillingProviderName;

private:
    Currency PaidSum(const QString &AInvoiceNo);
};

class TfmProfessionalFees : public TfmBaseWorkbook
{
    Q_OBJECT
public:
    TfmProfessionalFees(QWidget *AOwner, int ABillingProviderPK, TDateTime APeriodEnd);
    void btnSaveClick() override;
    TClientDataSet cdsFees;
    int FBillingProviderPK;
    TDateTime FPeriodEnd;
};

class TfmProviderTransactions : public TfmBaseWorkbook
{
    Q_OBJECT
public:
    TfmProviderTransactions(QWidget *AOwner, int AProviderPK, const QString &AProviderName, TDateTime ADateFrom, TDateTime ADateTo);
    void btnSaveClick() override;
    TClientDataSet cdsBillingProviders, cdsTransactions;
    int FProviderPK;
    QString FProviderName;
    TDateTime FDateFrom, FDateTo;
};

class TfmReceiptsByProcedure : public TfmBaseWorkbook
{
    Q_OBJECT
public:
    TfmReceiptsByProcedure(QWidget *AOwner, int ABillingProviderPK, const QString &ABillingProviderName, TDateTime ADateFrom,
                           TDateTime ADateTo);
    void btnSaveClick() override;
    TClientDataSet cdsReceipts;
    int FBillingProviderPK;
    QString FBillingProviderName;
    TDateTime FDateFrom, FDateTo;
};
