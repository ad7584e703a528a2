#pragma once
// The code and item search with maintenance: New, Edit, Delete and Pricing beside the results, for hospital
// items, drugs, CPT/HCPCS codes and other equipment. A deleted code stays in CODESET under a deleted code type
// (7 for a drug, 6 for any other code).
//
//   TfmInventorySearchAdvanced codes(nullptr, stNonConsumable);
//   ShowModal(codes);

#include "TfmInventorySearchBasic.h"

#include <memory>

class TfmSingleRecordEdit;

class TfmInventorySearchAdvanced : public TfmInventorySearchBasic
{
    Q_OBJECT
public:
    TfmInventorySearchAdvanced(QWidget *AOwner, TSearchType ASearchType);

    QWidget *pnButtons;
    QPushButton *btnNew;
    QPushButton *btnEdit;
    QPushButton *btnDelete;
    QPushButton *btnPricing;

    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnPricingClick();

private:
    // The search type's code dialog.
    std::unique_ptr<TfmSingleRecordEdit> CodeDialog(int ACodeSetPK) const;
    bool HasRow() const;
};
