#pragma once
// The standard report selector (Options > Standard Reports) and the outstanding claims report it runs: a billing
// provider's open claims by payer, aged in 30-day buckets, optionally one bucket only.

#include "OutstandingClaims.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QPushButton;
class TClientDataSet;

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
