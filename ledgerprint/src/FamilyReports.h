#pragma once
// The simple members of the template report family: receipts by physician and by procedure (the "To" day
// counts whole), the price list, stolen checks and a claim's transmission history, and the date range and billing
// provider dialog the receipts reports are asked for with.

#include "TemplateReports.h"
#include "TfmDateRangeSelect.h"

class TfmReceiptsByPhysician : public TfmTemplateReport
{
    Q_OBJECT
public:
    TfmReceiptsByPhysician(QWidget *AOwner, TDateTime ADateFrom, TDateTime ADateTo, int ABillingProviderPK);
    TClientDataSet *cdsReceipts;

protected:
    TfmReceiptsByPhysician(QWidget *AOwner, TDateTime ADateFrom, TDateTime ADateTo, int ABillingProviderPK,
                           int ACodesetPK, const QString &AReportName, const QString &ACaption);
    TDateTime FDateFrom, FDateTo;
    int FBillingProviderPK;
};

class TfmReceiptsByProcedure : public TfmReceiptsByPhysician
{
    Q_OBJECT
public:
    TfmReceiptsByProcedure(QWidget *AOwner, TDateTime ADateFrom, TDateTime ADateTo, int ABillingProviderPK,
                           int ACodesetPK);
};

class TfmPriceList : public TfmTemplateReport
{
    Q_OBJECT
public:
    TfmPriceList(QWidget *AOwner, bool AShowDeleted);
    TClientDataSet *cdsPrices;
};

class TfmStolenCheckReport : public TfmTemplateReport
{
    Q_OBJECT
public:
    TfmStolenCheckReport(QWidget *AOwner, int ABillingProviderPK, const QString &ABillingProviderName);
    TClientDataSet *cdsClaims;
};

class TfmClaimTransmissionReport : public TfmTemplateReport
{
    Q_OBJECT
public:
    TfmClaimTransmissionReport(QWidget *AOwner, int APClaimPK);
    TClientDataSet *cdsTransmissions;
};

// "Select Date Range And Billing Provider": OK insists on a billing provider.
class TfmDateRangeBillingProviderSelect : public TfmDateRangeSelect
{
    Q_OBJECT
public:
    TfmDateRangeBillingProviderSelect(QWidget *AOwner, TDateTime AInitialDateFrom, TDateTime AInitialDateTo);
    int BillingProviderPK() const { return FBillingProviderPK; }
    QComboBox *cbdbBillingProvider;
    void btnOKClick() override;

private:
    int FBillingProviderPK = -1;
};

