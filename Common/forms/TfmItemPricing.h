#pragma once
// "Item Pricing": the prices of one billable code, its own ITEM row (base price, minute charge, insurance price,
// insurance minute charge) and its payer prices (ItemPayerPricing, one row per payer). "Payer Pricing Detail" edits
// one payer price. Payer prices can be added only once the code has a price row.
//
//   TfmItemPricing pricing(nullptr, codeSetPK, dmMain->MySecurity.SetPricing);   // changes need level 2
//   ShowModal(pricing);

#include "TfmSingleRecordEdit.h"

#include <QDialog>

class QGroupBox;
class QPushButton;
class TDBCheckBox;
class TDBEdit;
class TDBGrid;
class TDBLookupComboBox;

class TfmItemPricing : public QDialog
{
    Q_OBJECT
public:
    // ASecurity: the user's pricing level.
    TfmItemPricing(QWidget *AOwner, int ACodeSetPK, int ASecurity);
    ~TfmItemPricing() override;

    // Reads the price row again (a code without one gets a new row) and, once it exists, the payer prices.
    void LoadPricing();
    void btnApplyClick();
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();

    TClientDataSet *cdsItem;
    TClientDataSet *cdsPricing;
    TClientDataSet *cdsItemPayerPricing;
    QGroupBox *gbPrice;
    TDBEdit *edBASEFEE;
    TDBEdit *edMINUTECHARGE;
    TDBEdit *edINSURANCEFEE;
    TDBEdit *edINSURANCEMINUTECHARGE;
    QPushButton *btnApply;
    TDBGrid *gPayerPricing;
    QWidget *pnNewEditDelete;
    QPushButton *btnNew;
    QPushButton *btnEdit;
    QPushButton *btnDelete;
    QPushButton *btnClose;

private:
    bool MayChange();
    // The current payer row may be changed: there is one (else says so) and the level allows it.
    bool PayerRowToChange();
    void RefreshPayers();

    int FCodeSetPK;
    int FSecurity;
};

class TfmPayerPricingDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    // ARecordPK -1 (or a key without a row) adds a payer price to the item AItemPK.
    TfmPayerPricingDetail(QWidget *AOwner, int ARecordPK, int AItemPK, bool AReadOnly);

    TClientDataSet *cdsPayer;
    TDBLookupComboBox *cbInsurancePK;
    TDBEdit *edCustomary;
    TDBEdit *edMinuteCharge;
    TDBEdit *edIncrement;
    TDBEdit *edQtyLimit;
    TDBCheckBox *cbNotify;

    // The saved key; -1 after a refused check, 0 when the apply was declined or failed.
    int SaveRecord() override;

private:
    int FItemPK;
};
