#pragma once
// "Invoice Line": one line of an invoice without a visit, edited on the caller's line row (which the caller has
// put into insert or edit). Picking an item prices the line from the item master; the price may then be changed.
//
//   lines->Append();
//   TfmInvoiceLineDetail dlg(this, lines);
//   if (ShowModal(dlg) == mrOk) lines->Post(); else lines->Cancel();

#include "TfmBaseModalForm.h"

class TClientDataSet;
class TDBEdit;
class TDBLookupComboBox;

class TfmInvoiceLineDetail : public TfmBaseModalForm
{
    Q_OBJECT
public:
    TfmInvoiceLineDetail(QWidget *AOwner, TClientDataSet *ADataSource);

    TClientDataSet *cdsItems;   // the non-claim items (code type 8) with their base fee
    TDBLookupComboBox *cbdbItem;
    TDBEdit *ebdbUnitCost;
    TDBEdit *ebdbQty;

    // The line's item changed: its base fee, code and description are copied into the line.
    void ItemChanged();

protected:
    // The line needs an item, a unit cost and a quantity.
    bool ValidateAndSave() override;

private:
    TClientDataSet *FLines;
};
