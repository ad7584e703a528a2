#pragma once
// "Edit Patient Balances": the stored ageing buckets of one patient (PATIENTBALANCE) for a billing provider and
// billing month, corrected by hand. Only existing rows are edited: the dialog never makes a row of its own.
//
//   TfmEditPatientBalances dlg(nullptr, patientPK, billingProviderPK, dmMain->PeriodStart(), false);
//   if (ShowModal(dlg) == mrOk) refreshBalances();

#include "TDateTime.h"
#include "TfmSingleRecordEdit.h"

class QComboBox;
class QSpinBox;
class TDBEdit;

class TfmEditPatientBalances : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    // ARecordPK is the patient; below 1 the construction fails.
    TfmEditPatientBalances(QWidget *AOwner, int ARecordPK, int ABillingProviderPK, TDateTime APeriodStartDate,
                           bool AReadOnly);

    int FPatientPK;
    TClientDataSet *cdsBillingProviders;
    QComboBox *cbMonth;
    QSpinBox *spYear;
    QPushButton *btnGet;
    QComboBox *lcbBillingProvider;   // the billing providers' names; item data: the key
    std::vector<TDBEdit *> BucketEdits;

    // The chosen billing provider's key; -1 when none is chosen.
    int BillingProviderPK() const;
    void LoadBalances(TDateTime APeriodStart);
    // "Get": the row of day 1 of the chosen month and year; unsaved edits are dropped.
    void btnGetClick();

protected:
    int SaveRecord() override;
};

// Shows the dialog modally; true when it closed with OK.
bool EditPatientBalances(int APatientPK, int ABillingProviderPK, TDateTime APeriodStart, bool AReadOnly);
