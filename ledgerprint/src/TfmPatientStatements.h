#pragma once
// The statements of the month-end statement run, printed through the template "Patient Statement": one stored
// statement by its key, or every printable statement of a billing provider for the month that starts at the
// period start.

#include "TemplateReports.h"

class TfmPatientStatements : public TfmTemplateReport
{
    Q_OBJECT
public:
    TfmPatientStatements(QWidget *AOwner, int ABillingProviderPK, int AStatementPK, TDateTime APeriodStartDate);
    void OpenStatements(int ABillingProviderPK, TDateTime APeriodStartDate);
    TClientDataSet *cdsStatements;

private:
    int FBillingProviderPK, FStatementPK;
    TDateTime FPeriodStartDate;
};
