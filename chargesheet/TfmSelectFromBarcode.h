#pragma once
// "Select From Barcode": the stock items (code type 5) whose barcode or box code equals a scanned label. The charge
// sheet reads the count first: no item, one item (taken without showing the list), or several to pick from.
//
//   TfmSelectFromBarcode select(nullptr, false, 1, label);
//   if (select.ItemCount() == 1) key = select.CodeSetPK();
//   else if (select.ItemCount() > 1 && ShowModal(select) == mrOk) key = select.CodeSetPK();

#include "TfmSingleRecordSelect.h"

#include <QStringList>

class TfmSelectFromBarcode : public TfmSingleRecordSelect
{
    Q_OBJECT
public:
    TfmSelectFromBarcode(QWidget *AOwner, bool AEditing, int ASecurity, const QString &ABarCode);
    // The items whose barcode or box code is any of the codes (a GS1 label's GTIN in each length an item may
    // be stored under); the label is what the list's caption names.
    TfmSelectFromBarcode(QWidget *AOwner, bool AEditing, int ASecurity, const QString &ABarCode, const QStringList &ACodes);

    int ItemCount() const { return FItemCount; }
    // The chosen item's CODESETPK; -1 until one is chosen (at once when exactly one matched).
    int CodeSetPK() const { return FCodeSetPK; }

protected:
    // Without a row: "You must select an Item" and the list stays open.
    bool AcceptRecord() override;

private:
    int FItemCount = 0;
    int FCodeSetPK = -1;
};
