#pragma once
// "Select Date Range": two dates for a report. The dialog does not compare them.
//
//   TfmDateRangeSelect dlg(nullptr, first, last);
//   if (ShowModal(dlg) == mrOk) Run(dlg.DateFrom(), dlg.DateTo());

#include "TDateTime.h"

#include <QDialog>

class QDateEdit;
class QGroupBox;
class QPushButton;

class TfmDateRangeSelect : public QDialog
{
    Q_OBJECT
public:
    TfmDateRangeSelect(QWidget *AOwner, TDateTime AInitialDateFrom, TDateTime AInitialDateTo);

    TDateTime DateFrom() const { return FDateFrom; }
    TDateTime DateTo() const { return FDateTo; }

    QGroupBox *gbDateRange;
    QDateEdit *dtFrom;
    QDateEdit *dtTo;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    virtual void btnOKClick();

protected:
    TDateTime FDateFrom = 0;
    TDateTime FDateTo = 0;
};

// A date-only edit for the report dialogs, preset to a date.
QDateEdit *NewReportDateEdit(TDateTime AValue, QWidget *AParent);
