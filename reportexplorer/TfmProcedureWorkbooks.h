#pragma once
// The workbooks filled from the database's report procedures: outstanding claims, physician receivables,
// reimbursement, total cases by procedure, physician group receivables and payer statistics.

#include "ClientDataSet.h"
#include "TDateTime.h"
#include "TfmBaseWorkbook.h"

class TfmOutstandingClaims : public TfmBaseWorkbook
{
    Q_OBJECT
public:
    TfmOutstandingClaims(QWidget *AOwner, int ABillingProviderPK, const QString &ABillingProviderName, int APayerPK,
                         const QString &APayerName);
    void btnSaveClick() override;
    TClientDataSet cdsClaims;
};

class TfmPhysicianAR : public TfmBaseWorkbook
{
    Q_OBJECT
public:
    // APhysicianPK below 0: every physician (an extra first column Physician).
    TfmPhysicianAR(QWidget *AOwner, int ABillingProviderPK, const QString &ABillingProviderName, int APhysicianPK,
                   const QString &APhysicianName, TDateTime ADateFrom, TDateTime ADateTo);
    void btnSaveClick() override;
    TClientDataSet cdsAR;
};

class TfmReimbursementWorkBook : public TfmBaseWorkbook
{
    Q_OBJECT
public:
    TfmReimbursementWorkBook(QWidget *AOwner, int ABillingProviderPK, const QString &ABillingProviderName, TDateTime ADateFrom,
                             TDateTime ADateTo, int AOrderBy);
    void btnSaveClick() override;
    TClientDataSet cdsReimbursement;
};

class TfmTotalCasesByProcedure : public TfmBaseWorkbook
{
    Q_OBJECT
public:
    TfmTotalCasesByProcedure(QWidget *AOwner, TDateTime ADateFrom, TDateTime ADateTo);
    void btnSaveClick() override;
    TClientDataSet cdsCases;
};

class TfmPhysGroupARWorkBook : public TfmBaseWorkbook
{
    Q_OBJECT
public:
    TfmPhysGroupARWorkBook(QWidget *AOwner, TDateTime ADateFrom, TDateTime ADateTo, int ABillingProviderPK, int APhysicianGroupPK);
    void btnSaveClick() override;
    TClientDataSet cdsAR;
};

class TfmPayerStats : public TfmBaseWorkbook
{
    Q_OBJECT
public:
    TfmPayerStats(QWidget *AOwner, int ABillingProviderPK, int APayerPK, int AYear, const QString &ABillingProviderName,
                  const QString &APayerName);
    void btnSaveClick() override;
    TClientDataSet cdsSummary, cdsDetail;
};
