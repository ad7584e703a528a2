#pragma once
// The workbooks that copy one query's result into their first sheet under a row of field names: reimbursements
// and write-offs, open patient balances, admissions, the surgery log, and a report script's SQL.

#include "ClientDataSet.h"
#include "TDateTime.h"
#include "TfmBaseWorkbook.h"

#include <memory>

class TSQLConnection;

class TfmInvoicesReceiptsWriteoffs : public TfmBaseWorkbook
{
    Q_OBJECT
public:
    TfmInvoicesReceiptsWriteoffs(QWidget *AOwner, int ABillingProviderPK, TDateTime ADateFrom, TDateTime ADateTo);
    void btnSaveClick() override;   // BillingSpreadSheets 2
    TClientDataSet cdsInsuranceActivity;
    int FBillingProviderPK;
    TDateTime FDateFrom, FDateTo;
};

class TfmOpenPatientBalances : public TfmBaseWorkbook
{
    Q_OBJECT
public:
    TfmOpenPatientBalances(QWidget *AOwner, int ABillingProviderPK, TDateTime APeriodStart);
    void btnSaveClick() override;   // BillingSpreadSheets 2
    TClientDataSet cdsOpenBalances;
    int FBillingProviderPK;
    TDateTime FPeriodStart;
};

class TfmAdmissionsWorkbook : public TfmBaseWorkbook
{
    Q_OBJECT
public:
    TfmAdmissionsWorkbook(QWidget *AOwner, TDateTime AFromDate, TDateTime AToDate, int ACodeSetPK);
    void btnSaveClick() override;   // PatientSpreadSheets 2
    TClientDataSet cdsAdmissions;
    TDateTime FFromDate, FToDate;
    int FCodeSetPK;
};

class TfmSurgeryLogSpreadsheet : public TfmBaseWorkbook
{
    Q_OBJECT
public:
    TfmSurgeryLogSpreadsheet(QWidget *AOwner, TDateTime AFromDate, TDateTime AToDate);
    void btnSaveClick() override;   // PatientSpreadSheets 2
    TClientDataSet cdsSurgeryLog;
    TDateTime FDateFrom, FDateTo;
};

// A report script's statement, run as it stands on a read-only connection.
class TfmSqlToSpreadsheet : public TfmBaseWorkbook
{
    Q_OBJECT
public:
    TfmSqlToSpreadsheet(QWidget *AOwner, const QString &ASql, const QString &ATitle, const QString &ADateRange);
    ~TfmSqlToSpreadsheet() override;
    TClientDataSet cdsDataSet;
    QString FSQL, FTitle, FDateRange;

private:
    std::unique_ptr<TSQLConnection> FReadOnly;
};
