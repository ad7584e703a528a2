#pragma once
// The billing-month pickers: "Select Period" answers the first day of the chosen month; "Statement Period
// Select" adds the balance filter of the statement run, remembered per user ("StatementPeriodSelect" /
// "BalanceFilter", the list index).
//
//   TfmStatementPeriodSelect dlg(nullptr, IncMonth(dmMain->PeriodStart(), -1));
//   if (ShowModal(dlg) == mrOk) run(dlg.FPeriodStart, dlg.FShowBalance);

#include "TDateTime.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QPushButton;
class QSpinBox;

class TfmPeriodSelect : public QDialog
{
    Q_OBJECT
public:
    TfmPeriodSelect(QWidget *AOwner, TDateTime ADefaultStart);

    // The default given at creation; after OK the first day of the chosen month.
    TDateTime FPeriodStart;

    QGroupBox *gbPeriod;
    QComboBox *cbMonth;
    QSpinBox *spYear;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    virtual void btnOKClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent *AEvent) override;
};

class TfmStatementPeriodSelect : public TfmPeriodSelect
{
    Q_OBJECT
public:
    TfmStatementPeriodSelect(QWidget *AOwner, TDateTime ADefaultStart);
    // Stores the balance filter shown, whichever way the dialog closed.
    ~TfmStatementPeriodSelect() override;

    int FShowBalance = 0;   // 0, 30, 60, 90 or 120

    QGroupBox *gbBalances;
    QComboBox *cbBalances;

    void btnOKClick() override;
};
