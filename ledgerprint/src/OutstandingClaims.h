#pragma once
// The outstanding claims report: a billing provider's open claims by payer, aged in 30-day buckets, optionally one
// bucket only, and its age question. Shared by the billing reports library's picker and the report explorer's
// standard reports.

#include "TDateTime.h"
#include "TfmBaseReportForm.h"

#include <QDialog>
#include <memory>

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

