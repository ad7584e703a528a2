#pragma once
// The report parameter dialogs without a period or date range: a year ("Select Year", alone or with a billing
// provider, or with a billing provider and a payer), a billing provider and payer, an invoice type, an admission
// indicator and the end of the data period ("Restrict Data?").
//
//   TfmSelectYear dlg(nullptr);
//   if (ShowModal(dlg) == mrOk) run(dlg.YearStart(), dlg.YearEnd());
//
// The year dialogs share one remembered year (section "YearSelect"); each other dialog keeps its own section.

#include "ReportParameterRoutines.h"
#include "TDateTime.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QSpinBox;
class TBillingProviderPayerChoice;
class TClientDataSet;

class TfmSelectYear : public TfmReportParameterDialog
{
    Q_OBJECT
public:
    explicit TfmSelectYear(QWidget *AOwner = nullptr);
    int Year() const { return FYear; }
    TDateTime YearStart() const { return FYearStart; }
    TDateTime YearEnd() const { return FYearEnd; }
    QSpinBox *spYear;   // 0 to 5000
    // Takes the year (a year that forms no date raises) and remembers it.
    bool ValidateSelection() override;

protected:
    void showEvent(QShowEvent *AEvent) override;
    // Takes the year and remembers it.
    void TakeYear();

private:
    int FYear = 0;
    TDateTime FYearStart = 0;
    TDateTime FYearEnd = 0;
};

class TfmSelectBillProvYear : public TfmSelectYear
{
    Q_OBJECT
public:
    explicit TfmSelectBillProvYear(QWidget *AOwner = nullptr);
    int BillingProviderPK() const { return FBillingProviderPK; }
    QString BillingProviderName() const { return FBillingProviderName; }
    TListCombo *cbdbBillingProvider;
    TClientDataSet *cdsBillingProvider;
    bool ValidateSelection() override;

private:
    int FBillingProviderPK = -1;
    QString FBillingProviderName;
};

class TfmBillingProviderPayerYearSelect : public TfmReportParameterDialog
{
    Q_OBJECT
public:
    explicit TfmBillingProviderPayerYearSelect(QWidget *AOwner = nullptr);
    int BillingProviderPK() const { return FBillingProviderPK; }
    int InsurancePK() const { return FInsurancePK; }
    int Year() const { return FYear; }
    QString BillingProviderName() const { return FBillingProviderName; }
    QString InsuranceName() const { return FInsuranceName; }
    TListCombo *cbdbBillingProvider;
    TListCombo *cbdbPayer;
    QSpinBox *spYear;
    TClientDataSet *cdsBillingProvider;
    TClientDataSet *cdsPayer;
    bool ValidateSelection() override;

private:
    int FBillingProviderPK = -1;
    int FInsurancePK = -1;
    int FYear = 0;
    QString FBillingProviderName, FInsuranceName;
};

class TfmSelectBillingProviderPayer : public TfmReportParameterDialog
{
    Q_OBJECT
public:
    explicit TfmSelectBillingProviderPayer(QWidget *AOwner = nullptr);
    int PayerPK() const;   // 0 for "[All]"
    QString Payer() const;
    int BillingProviderPK() const;
    QString BillingProvider() const;
    TListCombo *cbdbBillingProvider;
    QComboBox *cbPayer;
    bool ValidateSelection() override;

private:
    TBillingProviderPayerChoice *FChoice;
};

class TfmSelectInvoiceType : public TfmReportParameterDialog
{
    Q_OBJECT
public:
    explicit TfmSelectInvoiceType(QWidget *AOwner = nullptr);
    int InvoiceTypePK() const { return FInvoiceTypePK; }
    QString Code() const { return FCode; }
    QString Description() const { return FDescription; }
    TListCombo *cbdbInvoiceType;
    TClientDataSet *cdsInvoiceType;
    // Takes the list's current row (its first when nothing was chosen).
    bool ValidateSelection() override;

private:
    int FInvoiceTypePK = -1;
    QString FCode, FDescription;
};

class TfmAdmissionIndicator : public TfmReportParameterDialog
{
    Q_OBJECT
public:
    explicit TfmAdmissionIndicator(QWidget *AOwner = nullptr);
    ~TfmAdmissionIndicator() override;   // remembers the entry shown, whatever the result
    // 0 "All", 1 "Paid In Full", 2 "Attorney", 3 "Collections", 4 "Appeals"; -1 before OK.
    int Indicator() const { return FIndicator; }
    QComboBox *cbIndicator;
    bool ValidateSelection() override;

private:
    int FIndicator = -1;
};

// The last day of data to show: a month of a year fixed by the caller (AYear 2000 or later: January of it at
// first), else the month and year of the last day of the previous billing period.
class TfmRestrictData : public TfmReportParameterDialog
{
    Q_OBJECT
public:
    TfmRestrictData(QWidget *AOwner, int AYear);
    // Midnight of the last day of the chosen month (31 December of the year before when no month is chosen).
    TDateTime PeriodEnding() const;
    QComboBox *cbMonth;
    QSpinBox *seYear;   // 2000 to 3000
    QLabel *lbYear;
};
