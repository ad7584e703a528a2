#pragma once
// The code maintenance lists: a code look-up opened in browse mode with buttons that create, edit and delete codes
// through the code editors and open a code's payer coverage. "CPT Codes" and "ICD9 Diagnosis Codes" delete the
// CODESET row; "Drugs" and "Items" keep it and move it to the deleted code type 6.
//
//   TfmDrugMaintanence drugs(nullptr, 1, rights.BillingModule, rights.SetPricing);
//   ShowModal(drugs);
//
// New, Edit and Delete need the code maintenance level 2, Pricing the pricing level 2.

#include "TfmLookUpCPT.h"
#include "TfmLookUpDrug.h"
#include "TfmLookUpICD9.h"

#include <functional>
#include <memory>

class QMenu;
class TfmSingleRecordEdit;

// The buttons and commands the four lists share, over the list's rows.
class TCodeMaintenance
{
public:
    QPushButton *btnNew;
    QPushButton *btnEdit;
    QPushButton *btnDelete;
    QPushButton *btnPricing = nullptr;   // the CPT, drug and item lists
    QMenu *pmCodes = nullptr;            // the grid's pop-up menu of the ICD-9 and item lists

    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnPricingClick();

protected:
    struct TMaintenanceKind
    {
        std::function<std::unique_ptr<TfmSingleRecordEdit>(int ACodeSetPK)> Editor;   // not read-only
        bool KeepDeleted;    // delete moves the code to type 6
        bool Pricing;
        bool PopupMenu;
    };
    TCodeMaintenance(TfmCodeLookUp &AList, int ASecurity, int APricing, TMaintenanceKind AKind);

private:
    bool HasRow() const;
    bool MayChange() const;
    int CurrentPK() const;

    TfmCodeLookUp &FList;
    int FSecurity;
    int FPricing;
    TMaintenanceKind FKind;
};

class TfmCPTMaintanence : public TfmLookUpCPT, public TCodeMaintenance
{
    Q_OBJECT
public:
    // ASecurity: the code maintenance level; APricing: the pricing level.
    TfmCPTMaintanence(QWidget *AOwner, int AFormMode, int ASecurity, int APricing);
};

class TfmICD9Maintanence : public TfmLookUpICD9, public TCodeMaintenance
{
    Q_OBJECT
public:
    TfmICD9Maintanence(QWidget *AOwner, int AFormMode, int ASecurity);
};

class TfmDrugMaintanence : public TfmLookUpDrug, public TCodeMaintenance
{
    Q_OBJECT
public:
    TfmDrugMaintanence(QWidget *AOwner, int AFormMode, int ASecurity, int APricing);
};

class TfmItemMaintanence : public TfmLookUpItem, public TCodeMaintenance
{
    Q_OBJECT
public:
    TfmItemMaintanence(QWidget *AOwner, int AFormMode, int ASecurity, int APricing);
};
