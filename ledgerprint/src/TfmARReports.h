#pragma once
// What a billing provider's patients still owe at a period end: each invoice dated up to that day that is not
// settled (what it was billed and what was posted against it by then), and each receipt never applied to an
// invoice. "AR By Patient" orders by name, "AR By Date" by date; each remembers its period end.

#include "TReportRows.h"
#include "TemplateReports.h"

class QComboBox;
class QDateEdit;
class QProgressBar;

class TfmBaseARReport : public TfmTemplateReport
{
    Q_OBJECT
public:
    ~TfmBaseARReport() override;   // remembers the period end

    void BuildReport(int ABillingProviderPK, TDateTime APeriodEnd);
    virtual void SortReport() = 0;
    void btnPrintReportClick();
    void btnEditClick();

    QComboBox *cbdbBillingProvider;
    QDateEdit *dtpEnding;
    QProgressBar *pbAR;
    TReportRows cdsReport;

protected:
    TfmBaseARReport(QWidget *AOwner, const QString &AReportName, const QString &ACaption, const QString &ASection);

private:
    void AddPatientRows(int ABillingProviderPK, int APatientPK, TDateTime APeriodEnd, const QString &AProviderName);
    bool Build();   // the chosen provider's rows, sorted; false (and the message) without a provider
    QString FSection;
};

class TfmARByPatient : public TfmBaseARReport
{
    Q_OBJECT
public:
    explicit TfmARByPatient(QWidget *AOwner = nullptr);
    void SortReport() override;
};

class TfmARByDate : public TfmBaseARReport
{
    Q_OBJECT
public:
    explicit TfmARByDate(QWidget *AOwner = nullptr);
    void SortReport() override;
};
