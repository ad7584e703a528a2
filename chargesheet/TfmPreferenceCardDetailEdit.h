#pragma once
// "Preference Card Detail Edit": one line of a card: its item, quantity and comment. Supplies, gloves and
// sutures are picked from the stock items; positioning devices, instruments and equipment from the other
// equipment (with its maintenance).
//
//   TfmPreferenceCardDetailEdit line(nullptr, -1, cardPK, "Sutures", false);   // -1: a new line
//   if (ShowModal(line) == mrOk) key = line.NewRecordPK();

#include "TfmSingleRecordEdit.h"

class TButtonEdit;
class TDBEdit;

class TfmPreferenceCardDetailEdit : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmPreferenceCardDetailEdit(QWidget *AOwner, int ARecordPK, int APreferenceCardPK, const QString &ADetailType,
                                bool AReadOnly);

    TButtonEdit *ebItem;   // read-only; its button picks
    TDBEdit *edQty;
    TDBEdit *edComment;

    // The item search of the line's detail type; the chosen item becomes the line's.
    void btnebItemButtonClick();
    // Takes the item as the search hands it over.
    void ChooseItem(int ACodeSetPK);
    // Whether the detail type's items are stock items (basic search) rather than other equipment.
    static bool StockItemType(const QString &ADetailType);

protected:
    // An item and a quantity are required; a new line draws its key.
    int SaveRecord() override;

private:
    int FPreferenceCardPK;
    QString FDetailType;
};
