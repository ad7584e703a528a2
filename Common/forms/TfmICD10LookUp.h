#pragma once
// The ICD-10 look-ups: "ICD10 Diagnostic Look Up" (ICD-10-CM, code type 9) and "ICD10 Procedure Coding System"
// (ICD-10-PCS, code type 11). Each loads its whole code list once into code-set objects and shows it in an
// unbound grid; typing only moves the focus. One shared instance of each per program, created on first use and
// kept (with its list, filter, sort and search) until the program ends:
//
//   TfmICD10DiagnosticLookUp *f = GetICD10DiagnosticSelectForm();             // pick: no New, Edit, Delete
//   if (ShowModal(*f) == mrOk) use(f->PrimaryKey(), f->Code(), f->Description());   // never freed by the caller
//   ShowModal(*GetICD10PCSMaintenanceForm(rights.BillingModule, rights.SetPricing));
//
// The editors "Edit ICD10 Diagnostic Code" and "ICD10 Procedure Ccode Edit" save one code through TCodeSet.

#include "TfmBaseModalForm.h"
#include "TfmSingleRecordLookupUnbound.h"

#include <memory>

class QAction;
class QLineEdit;
class QMenu;
class TCodeSet;
class TCodesetList;
class TICD10GridDataSource;

// What both look-ups share: the grid over a code list, the selected key, OK, the maintenance commands.
class TfmICD10LookUp : public TfmSingleRecordLookupUnbound
{
    Q_OBJECT
public:
    ~TfmICD10LookUp() override;   // keeps the grid's sort

    QString Code() const { return FCode; }
    QString Description() const { return FDescription; }
    const TCodesetList *Codes() const;

    // Offers (maintenance) or withholds (select) New, Edit and Delete with their keys; ASecurity is the user's code
    // maintenance level, APricing the pricing level.
    void SetMaintenance(bool AOffered, int ASecurity, int APricing);
    // Replaces the list: the full list when ALoader is null.
    void LoadGrid(const std::function<std::unique_ptr<TCodesetList>()> &ALoader = nullptr);
    int GetSelectedPK() override;
    void btnOKClick();
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnResetClick();

    QPushButton *btnFilter;
    QPushButton *btnReset;

protected:
    struct TLookUpKind
    {
        QString Caption;
        QString GridCaption;
        QStringList Columns;                                  // after the hidden key
        std::unique_ptr<TCodesetList> (*FullList)();
        QVariant (*Value)(const TCodeSet &, int AColumn);      // columns 1..
        std::function<bool(QWidget *, int ACodesetPK)> Edit;  // true after OK
    };
    TfmICD10LookUp(QWidget *AOwner, int AFormMode, bool AShowNewEditDelete, int ASecurity, TLookUpKind AKind);
    bool MayChange();

    int FSecurity;
    int FPricing = 0;

private:
    TLookUpKind FKind;
    TICD10GridDataSource *FDataSource = nullptr;
    QString FCode;
    QString FDescription;
};

class TfmICD10DiagnosticLookUp : public TfmICD10LookUp
{
    Q_OBJECT
public:
    TfmICD10DiagnosticLookUp(QWidget *AOwner, int AFormMode, bool AShowNewEditDelete, int ASecurity);
    // The chosen code as the grid shows it (A011 as A01.1): the same as Code.
    QString FormattedCode() const { return Code(); }
    // "Filter For ICD9": the ICD-10-CM codes linked to an ICD-9 code the user picks.
    void btnFilterClick();
};

class TfmICD10PCSLookup : public TfmICD10LookUp
{
    Q_OBJECT
public:
    TfmICD10PCSLookup(QWidget *AOwner, int AFormMode, bool AShowNewEditDelete, int ASecurity);
    // "Filter By CPT": the ICD-10-PCS codes whose ICD-9 procedure equivalent is that of a CPT code the user picks.
    void btnFilterClick();
    // The payer pricing of the focused code (maintenance only).
    void btnPricingClick();
    // "Show Equivelant CPTs" of the grid's pop-up menu.
    void ShowEquivalentCPTs();

    QPushButton *btnPricing;
    QMenu *pmGrid;
    QAction *miShowEquivalentCPTs;
};

// The shared instances, created on the first call; the caller never frees them.
TfmICD10DiagnosticLookUp *GetICD10DiagnosticSelectForm();
TfmICD10DiagnosticLookUp *GetICD10DiagnosticMaintenanceForm(int ASecurity);
TfmICD10PCSLookup *GetICD10PCSSelectForm();
TfmICD10PCSLookup *GetICD10PCSMaintenanceForm(int ASecurity, int APricing);
// Frees the shared instances (at program end; they keep their sort).
void FreeICD10LookUps();
// The select forms as the registration services' pickers: true with the chosen code after OK.
struct TCodeChoice;
bool PickICD10DiagnosisWindow(TCodeChoice &AChoice);
bool PickICD10ProcedureWindow(TCodeChoice &AChoice);

class TfmICD10DiagnosticEdit : public TfmBaseModalForm
{
    Q_OBJECT
public:
    // A key of -1 (or one without a row) edits a new code.
    TfmICD10DiagnosticEdit(QWidget *AOwner, int ACodesetPK);
    ~TfmICD10DiagnosticEdit() override;

    int CodesetPK() const { return FCodesetPK; }
    TCodeSet *ICD10Diagnostic() const { return FCode.get(); }

    QLineEdit *ebCode;
    QLineEdit *ebDescription;

protected:
    TfmICD10DiagnosticEdit(QWidget *AOwner, int ACodesetPK, int ACodeType, const QString &ACaption);
    bool ValidateAndSave() override;
    // Copies the boxes into the code; the procedure editor adds its ICD-9 box.
    virtual void TakeValues();

    int FCodesetPK;
    std::unique_ptr<TCodeSet> FCode;
};

class TfmICD10PCSEdit : public TfmICD10DiagnosticEdit
{
    Q_OBJECT
public:
    TfmICD10PCSEdit(QWidget *AOwner, int ACodesetPK);

    TCodeSet *ICD10Procedure() const { return FCode.get(); }
    QLineEdit *meICD9;   // "99.90": the dot is not stored

protected:
    void TakeValues() override;
};
