#pragma once
// The billing-period parameter dialogs: "Select Period" (a month and year, starting on the month before the
// practice's current billing period) and its descendants, which add a billing provider, an exclusion date, a
// date range, a physician, payers or an invoice type. OK closes only when ValidateSelection passes; each
// descendant runs the checks of its base first.
//
//   TfmBillingProviderPeriod dlg(nullptr);   // shows the billing-provider pick list at once
//   if (ShowModal(dlg) == mrOk) run(dlg.BillingProviderPK(), dlg.PeriodStart(), dlg.PeriodEnd());
//
// PeriodStart is the first day of the chosen month, PeriodEnd its last day, both at midnight.

#include "ReportParameterRoutines.h"
#include "TDateTime.h"
#include "TfmSelectEntity.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QListWidget;
class QPushButton;
class QSpinBox;
class TButtonEdit;
class TClientDataSet;

class TfmPeriod : public TfmReportParameterDialog
{
    Q_OBJECT
public:
    explicit TfmPeriod(QWidget *AOwner = nullptr);

    TDateTime PeriodStart() const { return FPeriodStart; }
    TDateTime PeriodEnd() const { return FPeriodEnd; }

    QGroupBox *gbPeriod;
    QComboBox *cbMonth;   // "January" .. "December"
    QSpinBox *spYear;     // 0 to 3000

    // "You must select a period." without a month; otherwise takes the month (a year that forms no date raises).
    bool ValidateSelection() override;

protected:
    TDateTime FPeriodStart = 0;
    TDateTime FPeriodEnd = 0;
};

class TfmBillingProviderPeriod : public TfmPeriod
{
    Q_OBJECT
public:
    explicit TfmBillingProviderPeriod(QWidget *AOwner = nullptr);
    int BillingProviderPK() const { return FProvider->Person.PK; }
    QString LastName() const { return FProvider->Person.LastName; }
    QString FirstName() const { return FProvider->Person.FirstName; }
    QString FullName() const { return FProvider->Person.FullName; }
    TButtonEdit *btnebBillingProvider;
    void btnebBillingProviderButtonClick() { FProvider->Pick(); }
    bool ValidateSelection() override;   // then "You must select a Billing Provider."

private:
    TPersonPick *FProvider;
};

// Invoices since a date ("Show Invoices Since:"), remembered in section "BillProvPeriodExclude".
class TfmBillingProviderPeriodExcludeBefore : public TfmBillingProviderPeriod
{
    Q_OBJECT
public:
    explicit TfmBillingProviderPeriodExcludeBefore(QWidget *AOwner = nullptr);
    ~TfmBillingProviderPeriodExcludeBefore() override;
    // The invoice dates to read: on or after StartDate and up to EndDate (the period end). StartDate is the date of
    // "Show Invoices Since:" when ticked, else 0 (no lower bound).
    TDateTime StartDate() const { return FStartDate; }
    TDateTime EndDate() const { return FEndDate; }
    QCheckBox *ckbdbExclude;
    QDateEdit *ebdtBefore;
    void ckbdbExcludeClick();
    bool ValidateSelection() override;

private:
    TDateTime FStartDate = 0;
    TDateTime FEndDate = 0;
};

// A date range inside the period, remembered in section "BillProvPeriodRange" after OK.
class TfmBillingProviderPeriodRange : public TfmBillingProviderPeriod
{
    Q_OBJECT
public:
    explicit TfmBillingProviderPeriodRange(QWidget *AOwner = nullptr);
    TDateTime DateFrom() const { return FDateFrom; }
    TDateTime DateTo() const { return FDateTo; }
    QDateEdit *dtFrom;
    QDateEdit *dtTo;
    void btnOKClick() override;
    bool ValidateSelection() override;

private:
    TDateTime FDateFrom = 0;
    TDateTime FDateTo = 0;
};

class TfmBPPeriodPysician : public TfmBillingProviderPeriod
{
    Q_OBJECT
public:
    explicit TfmBPPeriodPysician(QWidget *AOwner = nullptr);
    int ProviderPK() const { return FProviderPK; }
    QString PhysicianLastOrgName() const { return FPhysicianLastOrgName; }
    QString PhysicianFirstName() const { return FPhysicianFirstName; }
    QString PhysicianFullName() const { return FPhysicianFullName; }
    TListCombo *cbdbPhysician;
    TClientDataSet *cdsPhysician;
    bool ValidateSelection() override;

private:
    int FProviderPK = -1;
    QString FPhysicianLastOrgName, FPhysicianFirstName, FPhysicianFullName;
};

// Payers added one by one from the payer pick list; "All" while none is added.
class TfmBillingProviderPeriodPayers : public TfmBillingProviderPeriod
{
    Q_OBJECT
public:
    explicit TfmBillingProviderPeriodPayers(QWidget *AOwner = nullptr);
    // "All", one key, or the keys joined by "," without blanks.
    QString PayerList() const { return FPayerList; }
    QListWidget *lbPayers;
    QPushButton *btnAdd;
    QPushButton *btnDelete;
    QStringList Keys() const { return FKeys; }
    void btnAddClick();
    void btnDeleteClick();
    bool ValidateSelection() override;

private:
    QStringList FKeys;
    QString FPayerList;
};

class TfmPeriodInvoiceType : public TfmPeriod
{
    Q_OBJECT
public:
    explicit TfmPeriodInvoiceType(QWidget *AOwner = nullptr);
    int InvoiceTypePK() const { return FInvoiceTypePK; }   // 0 for "[All]"
    QString InvoiceType() const { return FInvoiceType; }
    int BillingProviderPK() const { return FBillingProviderPK; }
    QString BillingProvider() const { return FBillingProvider; }
    TListCombo *cbdbInvoiceType;
    TListCombo *cbdbBillingProvider;
    TClientDataSet *cdsInvoiceType;
    TClientDataSet *cdsBillingProvider;
    bool ValidateSelection() override;

private:
    int FInvoiceTypePK = -1;
    int FBillingProviderPK = -1;
    QString FInvoiceType, FBillingProvider;
};
