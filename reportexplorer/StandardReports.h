#pragma once
// The standard report selector (Options > Standard Reports) and the outstanding claims report it runs: a billing
// provider's open claims by payer, aged in 30-day buckets, optionally one bucket only.

#include "TDateTime.h"
#include "TfmBaseReportForm.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QPushButton;
class TClientDataSet;

// The age of a claim on the first of the current month: whole average months (30.4375 days) before that day, and
// its bucket 0, 30, 60, 90 or 120. ADays is -1 (empty) for a claim dated on or after that day.
void ClaimAge(TDateTime AClaimDate, TDateTime AFirstOfMonth, int &ADays, int &AAge);
QString AgeDisplay(int AAge);   // "Current", "30 Days", ... "120 Days"

class TfmAgeSelect : public QDialog
{
    Q_OBJECT
public:
    explicit TfmAgeSelect(QWidget *AOwner);
    ~TfmAgeSelect() override;   // remembers the list's entry
    QComboBox *cbAge;
    QPushButton *btnOK, *btnCancel;
    int SelectedAge = -1;   // -1 "All", 0 "Current", 1 to 4: 30 to 120 days
    void btnOKClick();
};

class TfmClaimsReport : public TfmBaseReportForm
{
    Q_OBJECT
public:
    // ADesignLevel: the user's BillingReports level.
    TfmClaimsReport(QWidget *AOwner, int ABillingProviderPK, int AAge, int ADesignLevel);
    ~TfmClaimsReport() override;
    std::unique_ptr<TClientDataSet> cdsClaims;
    int Age() const { return FAge; }

private:
    int FAge;
};

class TfmDataReportPicker : public QDialog
{
    Q_OBJECT
public:
    // ADesignLevel: the user's BillingReports level (Ctrl at OK opens the designer only at 2).
    TfmDataReportPicker(QWidget *AOwner, int ADesignLevel);
    ~TfmDataReportPicker() override;   // remembers the list's entry, also after Cancel
    QComboBox *cbReports;
    QPushButton *btnOK, *btnCancel;
    int ReportIndex = -1;
    bool EditRpt = false;
    void btnOKClick(bool ACtrlHeld);

private:
    int FDesignLevel;
};

// Print, or design when no template is stored or AEdit; then the window goes.
void PrintOrDesign(TfmBaseReportForm &AForm, bool AEdit);
// The selector run: the picker, then the chosen report's questions and the report.
void RunSelectedStandardReport();
// The invoices-by-payer (entry 0) and patient balances (entry 6) runs belong to the billing reports library's
// windows; the program installs them here. Arguments: billing provider, the edit flag.
struct TStandardReportRuns
{
    std::function<void(int, bool)> InvoicesByPayer;
    std::function<void(int, bool)> PatientBalances;
};
TStandardReportRuns &StandardReportRuns();
