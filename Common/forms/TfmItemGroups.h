#pragma once
// "Preference Cards": named lists of supplies, drugs and procedures with quantities (ITEMGROUP and its GROUPITEMS
// lines), maintained here and picked by the charge windows. The lines of the current card are listed under the
// cards; their pop-up menu adds ("New" > "Item", "Drug", "Procedure"), edits and deletes lines.
//
//   const int card = ShowPreferenceCards(true, 1, -1, dmMain->MySecurity.BillingModule);   // -1 unless picked

#include "TfmSingleRecordEdit.h"
#include "TfmSingleTableLookup.h"

class QMenu;
class TButtonEdit;
class TDBEdit;
class TDBLookupComboBox;

enum TItemType { TITem, TCPT, TDrug };

class TfmItemGroups : public TfmSingleTableLookup
{
    Q_OBJECT
public:
    // ASecurity: the user's level for preference cards (changes need 2).
    TfmItemGroups(QWidget *AOwner, int AFormMode, int ASearchItem, int ASecurity);
    ~TfmItemGroups() override;   // keeps the order in "ItemGroups"/"Order"

    int ItemGroupPK() const { return FItemGroupPK; }

    void btnOKClick();
    // The lines' pop-up menu.
    void NewLine(TItemType AType);
    void EditLine();
    void DeleteLine();

    TDBGrid *gLines;
    TClientDataSet *cdsLines;
    QMenu *pmLines;

protected:
    void NewRecord() override;
    void EditRecord() override;
    void DeleteRecord() override;

private:
    bool MayChange();
    bool HasCard();
    // A current card or line (else says which to select) and the level for a change.
    bool CardToChange();
    bool LineToChange();
    void RefreshLines();

    int FItemGroupPK = -1;
    int FSearchItem;
    int FSecurity;
};

class TfmItemGroupDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmItemGroupDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly);

    TClientDataSet *cdsPhysicians;
    TDBEdit *edCODE;
    TDBEdit *edDESCRIPT;
    TDBLookupComboBox *cbPROVIDERPK;

    // 1 when saved; -1 without a code or when the apply was declined or failed.
    int SaveRecord() override;
};

class TfmPreferenceCardItemDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmPreferenceCardItemDetail(QWidget *AOwner, int AGroupItemPK, int AItemGroupPK, int ACodeSetPK, TItemType AItemType);

    int CodeSetPK() const { return FCodeSetPK; }
    // Picks another code with the look-up of the line's kind.
    void btnebCodeButtonClick();

    TButtonEdit *ebCode;
    TDBEdit *edQUANTITY;

    int SaveRecord() override;

private:
    void ShowCode(int ACodeSetPK);

    int FItemGroupPK;
    int FCodeSetPK = 0;
    TItemType FItemType;
};

// A group item's code as the lists show it: CODEID, then MODSEPARATOR and each of MOD1 to MOD4 that is not empty.
QString GroupItemCodeDisplay(const TClientDataSet &ds);

// Shows the cards modally (New, Edit and Delete only when AEditing); the picked card's key, else -1.
int ShowPreferenceCards(bool AEditing, int AFormMode, int ASearchItem, int ASecurity);
