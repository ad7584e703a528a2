#pragma once
// "Billing Activity For Period": a billing provider's invoices, adjustments, receipts and write-offs of a date
// range ("To" day included), each with payer and patient, and one summary row with the provider, the period
// and the four totals. The period is remembered per user.

#include "TReportRows.h"
#include "TemplateReports.h"

class QDateEdit;

class TfmBillingActivityForPeriod : public TfmTemplateReport
{
    Q_OBJECT
public:
    TfmBillingActivityForPeriod(QWidget *AOwner, int ABillingProviderPK);
    ~TfmBillingActivityForPeriod() override;   // remembers the period shown

    void OpenActivity(TDateTime AFrom, TDateTime ATo);
    void ComputeTotals();
    bool PrintReport() override;   // the totals of the boxes' period, then the template
    void EditReport() override;

    QDateEdit *dtFrom, *dtTo;
    TReportRows cdsReport;   // the summary row
    TClientDataSet *cdsBillingProvider, *cdsInvoices, *cdsAdjustments, *cdsReceipts, *cdsWriteOffs;

protected:
    void showEvent(QShowEvent *event) override;   // no designer on showing

private:
    void FillProviderRow();
    TClientDataSet *NewActivity(const QString &AName, const QString &ASql, bool APayer);
    int FBillingProviderPK;
    TDateTime FFrom = 0, FTo = 0;
};
