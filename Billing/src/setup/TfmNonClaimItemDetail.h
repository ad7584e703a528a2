#pragma once
// "Item Detail": one non-claimable item, its CODESET row (code type 8) and the ITEM row with its unit price,
// saved together.

#include "TfmSingleRecordEdit.h"

class TDBEdit;

class TfmNonClaimItemDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    // ARecordPK and AItemPK -1 (or keys without rows) start a new item.
    TfmNonClaimItemDetail(QWidget *AOwner, int ARecordPK, int AItemPK, bool AReadOnly);

    TClientDataSet *cdsItem;   // the ITEM row
    TDBEdit *edCODEID;
    TDBEdit *edLONGDESC;
    TDBEdit *edSHORTDESC;
    TDBEdit *edBASEFEE;        // "Unit Price"

    int ItemPK() const { return FItemPK; }

    // Both rows in one transaction: the CODESETPK, -1 when a check failed, 0 when the write was refused or failed.
    int SaveRecord() override;

protected:
    void done(int AResult) override;

private:
    int FItemPK;
};
