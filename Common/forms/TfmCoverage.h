#pragma once
// "Coverage": the base fee of one code (its ITEM row) and its charges per insurance plan (INSURANCEITEM rows,
// grouped by payer). A charge is added or changed in "Coverage Detail"; "Apply Charges" then offers to copy it to
// the other plans of the same payer or to every plan.
//
//   ShowCoverage(codeSetPK, dmMain->MySecurity.SetPricing);   // refused below the pricing level 2
//
// The item part has two states, shown by the toggle's caption: "Edit" (saved, values locked) and "Apply" (new or
// being edited). Coverage rows can be added or changed only once the item is saved.

#include <QDialog>

class QGroupBox;
class QPushButton;
class TClientDataSet;
class TDBCheckBox;
class TDBEdit;
class TDBGrid;
class TDBLookupComboBox;
class TRadioGroup;

// The window registers itself as the program's current coverage window while it lives.
class TfmCoverage : public QDialog
{
    Q_OBJECT
public:
    explicit TfmCoverage(QWidget *AOwner = nullptr);
    ~TfmCoverage() override;

    int iCodeSetPK = -1;
    QString sPlanSQL;

    // Reads the item of iCodeSetPK and its coverage rows (a code without exactly one ITEM row starts a new one).
    void Load();
    void btnToggleClick();
    // Saves a changed item (after asking) before coverage rows are added or changed; false when it is not saved.
    bool ItemOK();
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    // Copies the current coverage row to the payer's other plans (1) or to every plan (2); 0 copies nothing.
    void ApplyChargesToPlans(int AOption, int AInsurancePK);
    bool ItemLocked() const;

    QGroupBox *gbBaseFee;
    TDBEdit *edBASEFEE;
    TDBEdit *edMINUTECHARGE;
    TDBEdit *edINCREMENT;
    QPushButton *btnToggle;        // "Edit" or "Apply"
    TDBGrid *gCoverage;
    QPushButton *btnNew;
    QPushButton *btnEdit;
    QPushButton *btnDelete;
    QPushButton *btnClose;
    TClientDataSet *cdsItem;
    TClientDataSet *cdsCoverage;
    TClientDataSet *cdsPlans;      // every plan, for the detail's drop-down

private:
    void OpenCoverage();
    void LockItem(bool ALocked);
    void AfterDetail();
    int ItemPK() const;
    TfmCoverage *FPrevious;
};

class TfmCoverageDetail : public QDialog
{
    Q_OBJECT
public:
    // Edits the current coverage row of ACoverage, or a new row of the item AItemPK.
    TfmCoverageDetail(TfmCoverage &ACoverage, bool ANewRecord, int AItemPK);

    bool bNewRecord;
    int iItemPK;
    bool bContinue = false;   // a coverage row was saved

    void btnOKClick();

    TDBLookupComboBox *cbINSURANCEPLANPK;
    TDBEdit *edCUSTOMARY;
    TDBEdit *edQUANTITYLIMIT;
    TDBCheckBox *cbNOTIFICATION;
    TDBEdit *edMINUTECHARGE;
    TDBEdit *edINCREMENT;
    QPushButton *btnOK;
    QPushButton *btnCancel;

protected:
    void done(int AResult) override;

private:
    TfmCoverage &FCoverage;
};

class TfmChargeOptions : public QDialog
{
    Q_OBJECT
public:
    explicit TfmChargeOptions(QWidget *AOwner = nullptr);
    TRadioGroup *rgOptions;        // 0 "Only the Selected Plan", 1 the payer's plans, 2 "All Plans"
    QPushButton *btnOK;
};

// Shows the coverage of the code modally; ASecurity is the user's pricing level (below 2: refused).
void ShowCoverage(int ACodeSetPK, int ASecurity);
// Shows the detail of the current coverage window; true when a coverage row was saved.
bool ShowCoverageDetail(bool ANewRecord, int AItemPK);
// "Apply Charges": the option selected when the dialog closes (0, 1 or 2).
int ShowChargeOptions();
