#pragma once
// "Non Claim Items": the items charged on invoices but never claimed (code type 8) with their unit price.
// New and Edit need DBMaintain of 2 or more (Edit opens read-only unless it is exactly 2); Delete needs
// BillingModule of 2 or more.
//
//   TfmNonClaimItems items(nullptr, 1);   // browse; mode 0 picks: CodeSetPK() after OK
//   ShowModal(items);

#include "TfmSingleTableLookup.h"

class TfmNonClaimItems : public TfmSingleTableLookup
{
    Q_OBJECT
public:
    TfmNonClaimItems(QWidget *AOwner, int AFormMode);
    ~TfmNonClaimItems() override;

    QPushButton *btnPricing;   // "&Pricing"

    int CodeSetPK() const { return FCodeSetPK; }

    void NewRecord() override;
    void EditRecord() override;
    void DeleteRecord() override;
    // Pick mode: "You must select an Item." without a row; else takes its key and closes with OK.
    void btnOKClick();
    // The per-plan coverage and pricing of the chosen item.
    void btnPricingClick();

private:
    bool HasRow() const;
    int FCodeSetPK = -1;
};
