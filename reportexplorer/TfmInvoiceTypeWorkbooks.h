#pragma once
// The workbooks that list invoices or receipts with their invoice type: the AR audit of one billing provider,
// receipts by invoice type, and invoice activity and receivables of every billing provider (a sheet each).

#include "ClientDataSet.h"
#include "TDateTime.h"
#include "TfmBaseWorkbook.h"

class TfmARAuditSpreadSheet : public TfmBaseWorkbook
{
    Q_OBJECT
public:
    // AStartDate 0: no lower bound on the invoice dates.
    TfmARAuditSpreadSheet(QWidget *AOwner, int ABillingProviderPK, TDateTime APeriodEnd, TDateTime AStartDate, TDateTime AEndDate);
    void btnSaveClick() override;
    TClientDataSet cdsAudit;
    int FBillingProviderPK;
    TDateTime FPeriodEnd, FStartDate, FEndDate;
};

class TfmRcptByInvType : public TfmBaseWorkbook
{
    Q_OBJECT
public:
    TfmRcptByInvType(QWidget *AOwner, const QString &AInvoiceTypes, TDateTime AStartDate, TDateTime AEndDate);
    void btnSaveClick() override;
    TClientDataSet cdsReceipts;
    QString FInvoiceTypes;
    TDateTime FStartDate, FEndDate;
};

class TfmInvoiceActivityAllBillingProviders : public TfmBaseWorkbook
{
    Q_OBJECT
public:
    TfmInvoiceActivityAllBillingProviders(QWidget *AOwner, TDateTime AFromDate, TDateTime AToDate, const QString &AInvoiceTypes);
    void btnSaveClick() override;
    TClientDataSet cdsActivity;
    TDateTime FFromDate, FToDate;
    QString FInvoiceTypes;
};

class TfmARInvoiceTypeAll : public TfmBaseWorkbook
{
    Q_OBJECT
public:
    TfmARInvoiceTypeAll(QWidget *AOwner, TDateTime AFromDate, TDateTime AToDate, const QString &AInvoiceTypes);
    void btnSaveClick() override;
    TClientDataSet cdsAR;
    TDateTime FFromDate, FToDate;
    QString FInvoiceTypes;
};
