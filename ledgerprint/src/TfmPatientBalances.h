#pragma once
// The patient balances report of one billing provider and month: every patient with a balance row for the month
// that owes or is owed money or had account activity in it, with the stored ageing buckets of the month before
// and of the month, and one row per transaction of the month. TdmPatientBalances builds the rows;
// TfmPatientBalancesReport prints them through the template "Patient Balances Report".

#include "TReportRows.h"
#include "TemplateReports.h"

#include <QObject>
#include <functional>

class TdmPatientBalances : public QObject
{
    Q_OBJECT
public:
    // AExplorer: the report explorer's form of the rows (payment methods of every transaction type, no lock box).
    TdmPatientBalances(QObject *AOwner, int ABillingProviderPK, quint16 AMonth, quint16 AYear, bool AReset = false,
                       bool AExplorer = false);
    ~TdmPatientBalances() override;
    // Appends the rows of the month's patients; ordered by patient name, then transaction type.
    void Execute();

    TReportRows cdsBalances;
    QString BillingProviderName() const { return FBillingProviderName; }
    TDateTime PeriodStartDate() const { return FPeriodStartDate; }
    // The explorer's report-script log, which is told the patient selection.
    std::function<void(const QString &)> Log;

private:
    struct TBuckets
    {
        Currency Cur, B30, B60, B90, B120;
    };
    QList<int> SelectPatients(QString &ASql);
    TBuckets GetBalances(int APatientPK, TDateTime APeriodStart);
    QString GetPatientName(int APatientPK);
    void AddPatientRows(int APatientPK);

    int FBillingProviderPK;
    QString FBillingProviderName;
    TDateTime FPeriodStartDate;
    bool FExplorer;
};

class TfmPatientBalancesReport : public TfmTemplateReport
{
    Q_OBJECT
public:
    // ALog: the explorer's report-script log.
    TfmPatientBalancesReport(QWidget *AOwner, int ABillingProviderPK, int AMonth, int AYear, bool AExplorer = false,
                             const std::function<void(const QString &)> &ALog = {});
    ~TfmPatientBalancesReport() override;
    TdmPatientBalances *dmPatientBalances;
};
