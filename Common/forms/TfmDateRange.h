#pragma once
// The date-range parameter dialogs: "Date Range" and its descendants, which ask for a range together with a
// billing provider, provider, physician, physician group, invoice types, procedure code, location, payer, payer
// group or insurance plan. Every one shares one remembered range (section "DateRange": restored at creation,
// written when the dialog goes, whatever its result) and answers FromDate and ToDate as whole days.
//
//   TfmBillingProviderDateRange dlg(nullptr);   // shows the billing-provider pick list at once
//   if (ShowModal(dlg) == mrOk) run(dlg.BillingProviderPK(), dlg.FromDate(), dlg.ToDate());
//
// Dialogs with a billing-provider, provider or physician choice open its pick list as soon as they are created
// (before they are shown); cancelling it still shows the dialog, whose OK then insists on a choice. A check that
// fails shows its message and keeps the dialog open.

#include "ReportParameterRoutines.h"
#include "TDateTime.h"
#include "TfmSelectEntity.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TButtonEdit;
class TClientDataSet;
class TDBGrid;

class TfmDateRange : public TfmReportParameterDialog
{
    Q_OBJECT
public:
    explicit TfmDateRange(QWidget *AOwner = nullptr);
    ~TfmDateRange() override;   // remembers both shown dates

    TDateTime FromDate() const;
    TDateTime ToDate() const;

    QGroupBox *gbSelectDates;
    QDateEdit *dtFrom;
    QDateEdit *dtTo;
};

// A range with a person picked from a list at creation and again with the find button; OK insists on one
// ("You must select a Provider").
class TfmPersonDateRange : public TfmDateRange
{
    Q_OBJECT
public:
    QString LastName() const { return FProvider->Person.LastName; }
    QString FirstName() const { return FProvider->Person.FirstName; }
    QString FullName() const { return FProvider->Person.FullName; }
    TButtonEdit *btnebProvider;
    void btnebProviderButtonClick() { FProvider->Pick(); }
    bool ValidateSelection() override;

protected:
    TfmPersonDateRange(QWidget *AOwner, const QString &ACaption, const QString &AGroup, bool (*APick)(TPickedPerson &));
    TPersonPick *FProvider;
};

// The billing provider of a range.
class TfmBillingProviderDateRange : public TfmPersonDateRange
{
    Q_OBJECT
public:
    explicit TfmBillingProviderDateRange(QWidget *AOwner = nullptr);
    int BillingProviderPK() const { return FProvider->Person.PK; }
};

class TfmProviderDateRange : public TfmPersonDateRange
{
    Q_OBJECT
public:
    explicit TfmProviderDateRange(QWidget *AOwner = nullptr);
    int ProviderPK() const { return FProvider->Person.PK; }
};

// A physician as well, or all of them ("All", offered only when AShowAll: the dialog then asks first).
class TfmBillingProviderPhysicianDateRange : public TfmBillingProviderDateRange
{
    Q_OBJECT
public:
    TfmBillingProviderPhysicianDateRange(QWidget *AOwner, bool AShowAll);
    int PhysicianPK() const { return FPhysician->Person.PK; }   // -1 with "All"
    QString ProviderName() const { return FPhysician->Person.FullName; }
    TButtonEdit *btnebPhysician;
    QCheckBox *ckbAll;
    void btnebPhysicianButtonClick() { FPhysician->Pick(); }
    void ckbAllClick();

protected:
    bool ValidateSelection() override;

private:
    TPersonPick *FPhysician;
};

class TfmBillingProviderPhysGroup : public TfmBillingProviderDateRange
{
    Q_OBJECT
public:
    explicit TfmBillingProviderPhysGroup(QWidget *AOwner = nullptr);
    int PhysicianGroupPK() const { return FPhysicianGroupPK; }
    TListCombo *cbdbPhysicianGroup;
    TClientDataSet *cdsPhysicianGroup;

protected:
    bool ValidateSelection() override;

private:
    int FPhysicianGroupPK = -1;
};

class TfmBillingProviderInvoiceType : public TfmBillingProviderDateRange
{
    Q_OBJECT
public:
    explicit TfmBillingProviderInvoiceType(QWidget *AOwner = nullptr);
    int InvoiceTypePK() const { return FInvoiceTypePK; }
    QString Description() const { return FDescription; }
    TListCombo *cbdbInvoiceType;
    TClientDataSet *cdsInvoiceType;

protected:
    bool ValidateSelection() override;

private:
    int FInvoiceTypePK = -1;
    QString FDescription;
};

// A procedure code, or the start of one ("Partial"); the last choice is kept in section "CPTFilter".
class TfmCPTFilter : public TfmBillingProviderDateRange
{
    Q_OBJECT
public:
    explicit TfmCPTFilter(QWidget *AOwner = nullptr);
    int CodeSetPK() const { return FCodeSetPK; }
    QString CPTCode() const { return FCPTCode; }
    QString CPTDescription() const { return FCPTDescription; }
    bool Partial() const { return FPartial; }
    TButtonEdit *btnebCPTCode;
    QCheckBox *ckbPartial;
    QLabel *lbDescription;
    void btnebCPTCodeButtonClick();
    void ckbPartialClick();

protected:
    bool ValidateSelection() override;

private:
    int FCodeSetPK = -1;
    QString FCPTCode, FCPTDescription;
    bool FPartial = false;
};

// A procedure code chosen once, at creation (the CPT search opens at once; "All" when ACanSelectAll).
class TfmCPTDateRange : public TfmDateRange
{
    Q_OBJECT
public:
    TfmCPTDateRange(QWidget *AOwner, bool ACanSelectAll);
    int CodeSetPK() const { return FCodeSetPK; }   // -1 when the search was cancelled, 0 for all codes
    QString Code() const { return FCode; }
    QString FormattedCode() const { return FFormattedCode; }
    QString Description() const { return FDescription; }
    bool UseAllCodes() const { return FUseAllCodes; }
    QLineEdit *btnebCPT;

private:
    int FCodeSetPK = -1;
    QString FCode, FFormattedCode, FDescription;
    bool FUseAllCodes = false;
};

class TfmCPTLocationDateRange : public TfmCPTDateRange
{
    Q_OBJECT
public:
    TfmCPTLocationDateRange(QWidget *AOwner, bool ACanSelectAll);
    int LocationPK() const { return FLocationPK; }
    QString Location() const { return FLocation; }
    TListCombo *cbdbLocation;
    TClientDataSet *cdsLocation;

protected:
    bool ValidateSelection() override;

private:
    int FLocationPK = -1;
    QString FLocation;
};

// Invoice types ticked in a list headed by "All": ticking a type unticks "All", ticking "All" unticks the rest.
class TfmInvoiceTypeDateRange : public TfmDateRange
{
    Q_OBJECT
public:
    explicit TfmInvoiceTypeDateRange(QWidget *AOwner = nullptr);
    // The keys of the ticked entries in list order joined by ","; "0" for "All" alone; empty when none is ticked.
    QString PKList() const;
    QListWidget *clInvoiceType;
    void clInvoiceTypeChange(QListWidgetItem *AItem);

protected:
    bool ValidateSelection() override;   // "You must select an invoice type" with nothing ticked

private:
    QStringList FKeys;
    bool FChanging = false;
};

class TfmLocationDateRange : public TfmDateRange
{
    Q_OBJECT
public:
    explicit TfmLocationDateRange(QWidget *AOwner = nullptr);
    ~TfmLocationDateRange() override;   // remembers the location after OK only
    int LocationPK() const { return FLocationPK; }
    QString Location() const { return FLocation; }
    TListCombo *cbdbLocation;
    TClientDataSet *cdsLocation;

protected:
    bool ValidateSelection() override;

private:
    int FLocationPK = -1;
    QString FLocation;
};

// A billing provider and a payer ("[All]" for every payer) from two drop-downs, remembered in a section.
class TBillingProviderPayerChoice : public QObject
{
    Q_OBJECT
public:
    // Builds the two labelled drop-downs into ABox and fills them.
    TBillingProviderPayerChoice(QGroupBox *ABox, const QString &ASection);
    TListCombo *cbdbBillingProvider;
    TPayerCombo *cbPayer;
    TClientDataSet *cdsBillingProvider;
    // "Payer" (default 0, "[All]") and "BillingProvider" of the section.
    void Restore();
    void Save() const;
    // The two checks, then the choice; false after a message.
    bool Take(QWidget *ADialog);
    int PayerPK = -1;
    QString Payer;
    int BillingProviderPK = -1;
    QString BillingProvider;

private:
    QString FSection;
};

class TfmPayerDateRange : public TfmDateRange
{
    Q_OBJECT
public:
    explicit TfmPayerDateRange(QWidget *AOwner = nullptr);
    int PayerPK() const { return FChoice->PayerPK; }   // 0 for "[All]"
    QString Payer() const { return FChoice->Payer; }
    int BillingProviderPK() const { return FChoice->BillingProviderPK; }
    QString BillingProvider() const { return FChoice->BillingProvider; }
    QGroupBox *gbBillingProviderPayer;
    TListCombo *cbdbBillingProvider;
    TPayerCombo *cbPayer;

protected:
    virtual void SaveSettings();
    bool ValidateSelection() override;
    TBillingProviderPayerChoice *FChoice;
};

// A procedure code picked with the find button, remembered in a section (code key, code and description).
class TCPTPick : public QObject
{
    Q_OBJECT
public:
    TCPTPick(QWidget *AParent, const QString &ASection);
    TButtonEdit *Edit;
    int CodeSetPK = -1;
    QString CodeID, ShortDesc;
    void Restore();
    void Save() const;
    void Pick();   // the CPT search without "All", only codes without modifiers

private:
    void Show();
    QString FSection;
};

class TfmCPTPayerDateRange : public TfmPayerDateRange
{
    Q_OBJECT
public:
    explicit TfmCPTPayerDateRange(QWidget *AOwner = nullptr);
    int CodeSetPK() const { return FCPT->CodeSetPK; }
    QString CodeID() const { return FCPT->CodeID; }
    QString ShortDesc() const { return FCPT->ShortDesc; }
    TButtonEdit *btnebCPT;
    void btnebCPTButtonClick() { FCPT->Pick(); }

protected:
    void SaveSettings() override;
    bool ValidateSelection() override;   // "You must select a CPT code"

private:
    TCPTPick *FCPT;
};

class TfmPayerGroupDateRange : public TfmDateRange
{
    Q_OBJECT
public:
    explicit TfmPayerGroupDateRange(QWidget *AOwner = nullptr);
    QString PayerGroup() const { return FPayerGroup; }
    int BillingProviderPK() const { return FBillingProviderPK; }
    QString BillingProvider() const { return FBillingProvider; }
    TListCombo *cbdbBillingProvider;
    TListCombo *cbdbPayerGroup;
    TClientDataSet *cdsBillingProvider;
    TClientDataSet *cdsPayerGroup;

protected:
    virtual void SaveSettings();
    bool ValidateSelection() override;

private:
    QString FPayerGroup;
    int FBillingProviderPK = -1;
    QString FBillingProvider;
};

class TfmCPTPayerGroupDateRange : public TfmPayerGroupDateRange
{
    Q_OBJECT
public:
    explicit TfmCPTPayerGroupDateRange(QWidget *AOwner = nullptr);
    int CodeSetPK() const { return FCPT->CodeSetPK; }
    QString CodeID() const { return FCPT->CodeID; }
    QString ShortDesc() const { return FCPT->ShortDesc; }
    TButtonEdit *btnebCPT;
    void btnebCPTButtonClick() { FCPT->Pick(); }

protected:
    void SaveSettings() override;
    bool ValidateSelection() override;

private:
    TCPTPick *FCPT;
};

// A plan of a payer, with an optional billing provider; payer and billing provider are remembered whatever the
// result.
class TfmInsurancePlanSelect : public TfmDateRange
{
    Q_OBJECT
public:
    explicit TfmInsurancePlanSelect(QWidget *AOwner = nullptr);
    ~TfmInsurancePlanSelect() override;
    int BillingProviderPK() const { return FBillingProviderPK; }
    QString BillingProvider() const { return FBillingProvider; }
    int InsurancePK() const { return FInsurancePK; }
    QString PayerCode() const { return FPayerCode; }
    QString PayerDescript() const { return FPayerDescript; }
    int PlanPK() const { return FPlanPK; }
    QString PlanCode() const { return FPlanCode; }
    QString PlanDescription() const { return FPlanDescription; }

    TButtonEdit *btnebBillingProvider;
    TButtonEdit *btnebPayer;
    TDBGrid *gPlans;
    TClientDataSet *cdsBillingProvider;
    TClientDataSet *cdsPayer;
    TClientDataSet *cdsPlans;
    void btnebBillingProviderButtonClick();
    void btnebPayerButtonClick();

protected:
    bool ValidateSelection() override;   // "You must select a plan."

private:
    int LoadBillingProvider(int AKey);
    int LoadPayer(int AKey);
    int FBillingProviderPK = -1;
    int FInsurancePK = -1;
    int FPlanPK = -1;
    QString FBillingProvider, FPayerCode, FPayerDescript, FPlanCode, FPlanDescription;
};
