#pragma once
// The hospital admissions of a range of admission dates ("To" day included), optionally with one procedure
// (principal or additional), with their provider, patient, payer and stay, counted by sex and by insured or
// self-pay ("Summary" pipeline). TfmAdmissionsReport lists the rendering provider; TfmAdmissionReimbursment
// chooses the provider's role and adds what the provider is paid for the admission.

#include "TReportRows.h"
#include "TemplateReports.h"

class QComboBox;
class QDateEdit;
class TButtonEdit;
class TDBGrid;

class TfmAdmissionsReport : public TfmTemplateReport
{
    Q_OBJECT
public:
    explicit TfmAdmissionsReport(QWidget *AOwner = nullptr);
    ~TfmAdmissionsReport() override;

    void LoadAdmissions(TDateTime AFrom, TDateTime ATo);
    void UpdateSummary();
    virtual void btnGetAdmissionsClick();    // "Filter Records"
    void btnebCPTButtonClick();
    void btnEditClick();             // the designer, for a user with the design right

    int NumberFemale() const { return FNumberFemale; }
    int NumberMale() const { return FNumberMale; }
    int NumberInsured() const { return FNumberInsured; }
    int NumberSelfPay() const { return FNumberSelfPay; }
    int CodeSetPK() const { return FCodeSetPK; }

    TClientDataSet *cdsAdmissions;
    std::unique_ptr<TReportRows> cdsSummary;
    QDateEdit *dtFrom, *dtTo;
    TButtonEdit *btnebCPT;
    QPushButton *btnGetAdmissions;
    TDBGrid *grdAdmissions;

protected:
    TfmAdmissionsReport(QWidget *AOwner, const QString &AReportName, const QString &ACaption);
    // The admission column that names the listed provider.
    virtual QString ProviderKeyColumn() const { return "RENDERINGPROVIDERPK"; }
    // The window's creation: both dates today, today's admissions and their counts.
    void FormCreate();
    QWidget *FFilterBox;

private:
    QString FSQL;
    int FCodeSetPK = -1;
    int FNumberFemale = 0, FNumberMale = 0, FNumberInsured = 0, FNumberSelfPay = 0;
};

class TfmAdmissionReimbursment : public TfmAdmissionsReport
{
    Q_OBJECT
public:
    explicit TfmAdmissionReimbursment(QWidget *AOwner = nullptr);
    QComboBox *cbRole;   // 0 "Admititng Provider", 1 "Operating Provider"
    void btnGetAdmissionsClick() override;   // takes the role the rows are then computed for

protected:
    QString ProviderKeyColumn() const override;

private:
    int FRole = 0;   // the role of the last filtering, which the amounts follow
};
