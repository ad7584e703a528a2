#pragma once
// The selection dialogs of the quality reports: a physician and a date range, or a physician and a month,
// quarter or year, and a billing type. OK closes only when the dialog's ValidateSelection accepts the choice;
// Enter validates as OK does. Lists read through the library's connection; "All" and "[All]" (key 0) exist only
// in the dialogs. Dates are at midnight.
//
//   Caremonprint::TfmSelectPhysicianMonth dlg(nullptr);
//   if (ShowModal(dlg) == mrOk) Run(dlg.ProviderPK(), dlg.StartDate(), dlg.EndDate());   // ProviderPK 0: all

#include "TDateTime.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QFormLayout;
class QGroupBox;
class QPushButton;
class QSpinBox;
class QWidget;

namespace Caremonprint {

class TfmBaseSelectionForm : public QDialog
{
    Q_OBJECT
public:
    explicit TfmBaseSelectionForm(QWidget *AOwner = nullptr);

    QWidget *pnSelection;
    QGroupBox *gbSelection;   // "Selection Criteria"
    QFormLayout *SelectionLayout;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    void btnOKClick();
    void btnCancelClick();

protected:
    virtual bool ValidateSelection() = 0;
};

// The internal physicians, by last name; with AWithAll an "All" entry (key 0) first and chosen, else none chosen.
void LoadPhysicians(QComboBox *ACombo, bool AWithAll);

class TfmSelectPhysician : public TfmBaseSelectionForm
{
    Q_OBJECT
public:
    explicit TfmSelectPhysician(QWidget *AOwner = nullptr);
    int ProviderPK() const { return FProviderPK; }
    QComboBox *cbdbProvider;

protected:
    bool ValidateSelection() override;
    int FProviderPK = -1;
};

class TfmSelectPhysicianDateRange : public TfmSelectPhysician
{
    Q_OBJECT
public:
    explicit TfmSelectPhysicianDateRange(QWidget *AOwner = nullptr);
    ~TfmSelectPhysicianDateRange() override;   // remembers the two dates shown, whatever the result
    TDateTime DateFrom() const { return FDateFrom; }
    TDateTime DateTo() const { return FDateTo; }
    QDateEdit *dteFrom;
    QDateEdit *dteTo;

protected:
    bool ValidateSelection() override;

private:
    TDateTime FDateFrom = 0, FDateTo = 0;
};

class TfmSelectYear : public TfmBaseSelectionForm
{
    Q_OBJECT
public:
    explicit TfmSelectYear(QWidget *AOwner = nullptr);
    int Year() const { return FYear; }
    TDateTime StartDate() const { return FStartDate; }
    TDateTime EndDate() const { return FEndDate; }
    QSpinBox *spYear;

protected:
    // The current year (and, in descendants, quarter or month); the constructor of the final class calls it.
    virtual void SetDefaults();
    virtual void ComputeRange();
    bool ValidateSelection() override;
    int FYear = 0;
    TDateTime FStartDate = 0, FEndDate = 0;
};

class TfmSelectQuater : public TfmSelectYear
{
    Q_OBJECT
public:
    explicit TfmSelectQuater(QWidget *AOwner = nullptr);
    int Quater() const { return FQuater; }
    QComboBox *cbQuater;

protected:
    void SetDefaults() override;
    void ComputeRange() override;
    int FQuater = 0;
};

class TfmSelectMonth : public TfmSelectYear
{
    Q_OBJECT
public:
    explicit TfmSelectMonth(QWidget *AOwner = nullptr);
    QComboBox *cbMonth;

protected:
    void SetDefaults() override;
    void ComputeRange() override;
};

// The physician variants: a physician, "All" (key 0) chosen at first.
template <class TBase> class TPhysicianPeriod : public TBase
{
public:
    explicit TPhysicianPeriod(QWidget *AOwner, const QString &ACaption, const QString &AGroup);
    int ProviderPK() const { return FProviderPK; }
    QComboBox *cbdbProvider;

protected:
    bool ValidateSelection() override;
    int FProviderPK = -1;
};

class TfmSelectPhysicianYear : public TPhysicianPeriod<TfmSelectYear>
{
    Q_OBJECT
public:
    explicit TfmSelectPhysicianYear(QWidget *AOwner = nullptr);
};

class TfmSelectPhysicianQuater : public TPhysicianPeriod<TfmSelectQuater>
{
    Q_OBJECT
public:
    explicit TfmSelectPhysicianQuater(QWidget *AOwner = nullptr);
};

class TfmSelectPhysicianMonth : public TPhysicianPeriod<TfmSelectMonth>
{
    Q_OBJECT
public:
    explicit TfmSelectPhysicianMonth(QWidget *AOwner = nullptr);
};

class TfmBillingTypeSelect : public TfmBaseSelectionForm
{
    Q_OBJECT
public:
    explicit TfmBillingTypeSelect(QWidget *AOwner = nullptr);
    int InvoiceTypePK() const { return FInvoiceTypePK; }
    QComboBox *cbdbInvoiceType;

protected:
    bool ValidateSelection() override;

private:
    int FInvoiceTypePK = -1;
};

} // namespace Caremonprint
