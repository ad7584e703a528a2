#pragma once
// The month reports of the template family: the invoices a billing provider issued in one month by payer
// ("Month Inv By Payer"), and the admissions still carrying a balance, aged by their first invoice as of a
// month's last day ("Balance Progress").

#include "TemplateReports.h"

class TfmInvoiceByPayerMonth : public TfmTemplateReport
{
    Q_OBJECT
public:
    TfmInvoiceByPayerMonth(QWidget *AOwner, int ABillingProviderPK, int AStatementMonth, int AStatementYear);
    // The invoices dated from AFrom (included) to ATo (excluded).
    void OpenInvoices(int ABillingProviderPK, TDateTime AFrom, TDateTime ATo);
    TClientDataSet *cdsInvoices;
    TDateTime StatementDate() const { return FStatementDate; }

private:
    int FBillingProviderPK;
    TDateTime FStatementDate;
};

class TfmOverdueReport : public TfmTemplateReport
{
    Q_OBJECT
public:
    // AAge: the days past due the rows must reach (30, 60, 90 or 120).
    TfmOverdueReport(QWidget *AOwner, int ABillingProviderPK, int AStatementYear, int AStatementMonth, int AAge);
    void OpenPatients(int ABillingProviderPK);
    TClientDataSet *cdsPatients;
    TDateTime StatementDate() const { return FStatementDate; }

private:
    int FBillingProviderPK;
    TDateTime FStatementDate;
};
