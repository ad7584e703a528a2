#pragma once
// "Payer Invoice Sumary": one payer's account with a billing provider for a period: every transaction whose
// admission that payer covers, each invoice preceded by its service lines, headed by the provider's and the
// payer's names and addresses.

#include "CommonRoutines.h"
#include "TReportRows.h"
#include "TemplateReports.h"

class TfmPayerInvoiceSummary : public TfmTemplateReport
{
    Q_OBJECT
public:
    TfmPayerInvoiceSummary(QWidget *AOwner, const TSQLTimeStamp &AStartDate, const TSQLTimeStamp &AEndDate,
                           int AInsurancePK, int ABillingProviderPK);
    void BuildReport();
    TReportRows cdsReport;

private:
    TDateTime FStartDate, FEndDate;
    int FInsurancePK, FBillingProviderPK;
};

TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp &AValue);
