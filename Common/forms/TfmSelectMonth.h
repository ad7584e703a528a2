#pragma once
// "Select Month": a month and year for a report, starting at the month last chosen (MonthSelect/Month and
// Year of the host program's preferences) or, the first time, at the month before today's.
//
//   TfmSelectMonth dlg(nullptr);
//   if (ShowModal(dlg) == mrOk) Run(dlg.StartDate(), dlg.EndDate());   // first and last day of the month

#include "TDateTime.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QPushButton;
class QSpinBox;

class TfmSelectMonth : public QDialog
{
    Q_OBJECT
public:
    explicit TfmSelectMonth(QWidget *AOwner = nullptr);
    ~TfmSelectMonth() override;   // remembers the month and year after OK

    int Month() const { return FMonth; }
    int Year() const { return FYear; }
    TDateTime StartDate() const { return FStartDate; }
    TDateTime EndDate() const { return FEndDate; }

    QGroupBox *gbMonth;
    QComboBox *cbMonth;   // "January" .. "December"
    QSpinBox *speYear;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    void btnOKClick();
    void SetDefaultMonthAndYear();

protected:
    // Takes the chosen month: Month, Year and the month's first and last day. Throws for a year that forms no date.
    virtual void ApplySelection();
    QFormLayout *FForm;

    int FMonth = 0;
    int FYear = 0;
    TDateTime FStartDate = 0;
    TDateTime FEndDate = 0;
};

// "Select Report Period": the month dialog with "Whole Year" and "Include Only Receipts For Selected Period",
// both remembered under MonthSelect ("WholeYear", "PeriodReceipts", "T" or "F") after OK.
class TfmInvoiceByPayerReportPeriod : public TfmSelectMonth
{
    Q_OBJECT
public:
    explicit TfmInvoiceByPayerReportPeriod(QWidget *AOwner = nullptr);
    ~TfmInvoiceByPayerReportPeriod() override;

    bool WholeYear() const { return FWholeYear; }
    bool ReceiptsForPeriod() const { return FReceiptsForPeriod; }

    QCheckBox *ckbYear;
    QCheckBox *ckbPeriodReceipts;

protected:
    void ApplySelection() override;

private:
    bool FWholeYear = false;
    bool FReceiptsForPeriod = false;
};
