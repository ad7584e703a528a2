#pragma once
// The charge line window: creates or edits one SERVICEEVENT row of an admission (a service, a stock item or a
// drug), prices it from the payer's pricing or the item's fees, asks which stock room an item was pulled from,
// confirms the total and records the stock used.
//
//   int lineKey = -1;                                   // -1: a new line
//   if (ShowChargeLine(ltItem, lineKey, admissionPK, codeSetPK)) refreshGrid();
//
// A line is charged by the minute when its item has a minute charge: the quantity is then its minutes, and the
// unit cost becomes round(minutes / increment) x minute rate + base charge (halves to even). The line and the
// stock it uses are written in one transaction. No rights are checked here: the callers check them.

#include "ClientDataSet.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TButtonEdit;
class TDBCheckBox;
class TDBDateEdit;
class TDBEdit;
class TDBLookupComboBox;
class TFormKeys;

enum TLineItemType { ltService = 0, ltItem = 1, ltDrug = 2 };

class TfmLineitem : public QDialog
{
    Q_OBJECT
public:
    TfmLineitem(QWidget *AOwner, int AServiceEventPK, int ACodeSetPK, int AAdmissionPK, int ALineItemType);
    ~TfmLineitem() override;

    // ---- components
    QGroupBox *gbDetail;
    QLabel *lblItem;
    TButtonEdit *beItem;
    QLabel *lblServiceDate;
    TDBDateEdit *dtServiceDate;
    QLabel *lblEndDate;
    TDBDateEdit *dtEndDate;
    QLabel *lblQty;
    QLineEdit *neQty;
    QLabel *lblUnitCost;
    TDBEdit *ebUnitCost;
    TDBEdit *ebMinuteRate;
    QLabel *lblBaseCharge;
    TDBEdit *ebBaseCharge;
    TDBCheckBox *cbExcludeFromClaim;
    QLabel *lblPulledFrom;
    TDBLookupComboBox *lcbPulledFrom;
    QLabel *lblRevenueCode;
    TDBEdit *ebRevenueCode;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    TClientDataSet *cdsLine;         // the SERVICEEVENT row
    TClientDataSet *cdsAdmission;    // the admission with its primary coverage's payer (no row without one)
    TClientDataSet *cdsStockRooms;   // stock rooms items are pulled from

    // ---- behaviour
    // Checks the line and writes its quantity fields; true when it may be saved.
    virtual bool ValidateLine();
    // Validates, confirms the total and writes the line with the stock it uses. True when written.
    bool SaveLine();
    // The "Item" button: the item search of the line's kind.
    void btnItemClick();
    // The code's price for the admission's payer.
    void PriceItem(int ACodeSetPK);
    // Takes a chosen code as the search would hand it over (key, then pricing and dates).
    void ChooseItem(int ACodeSetPK);
    void ShowItemText();

    bool ChargedByMinute() const;
    bool EndDateApplies() const;
    bool PulledFromShown() const;
    int Increment() const { return FIncrement; }
    int ServiceEventPK() const { return FServiceEventPK; }
    // The quantity edit: its number (thousands separators and parentheses read), and setting it.
    double Quantity() const;
    void SetQuantity(double AValue);

    void btnOKClick();
    void btnCancelClick();

protected:
    void reject() override;

private:
    // What PriceItem writes, read without writing it.
    struct TItemPrice
    {
        bool Found = false;   // the code has an ITEM row
        bool ByMinute = false;
        QString CostCaption = "Unit Cost";
        TValue MinuteRate, BaseCharge, CostPerUnit, AWP;
        int Increment = 1;
    };
    TItemPrice LookUpPrice(int ACodeSetPK) const;
    void LoadLine();
    void ApplyRevenueCodeRule(bool AClearEndDate);
    void SetMinutePricing(bool AByMinute, const QString &AQtyCaption, const QString &ACostCaption);
    bool NonDiminishing(int ACodeSetPK) const;
    bool Incidental(int ACodeSetPK) const;
    void ShowPulledFrom(bool AShown);
    void RecordInventory();
    QVariant Scalar(const QString &ASql, int APK) const;

    int FServiceEventPK;
    int FCodeSetPK;
    int FAdmissionPK;
    int FLineItemType;
    int FIncrement = 1;
    bool FNew = false;
    bool FAdjustInvenotry = false;
    int FOriginalQty = 0;
    int FOriginalItemPK = -1;
    int FOriginalStockRoomPK = -1;
    int FPreselectedStockRoomPK = 0;
    TFormKeys *FKeys;
};

// Whether stock-item charges adjust the stock rooms (BillingConfig.ADJUSTINVENTORY).
bool InventoryAdjusted();
// Records stock an admission took from a stock room (a negative quantity gives it back) through the procedure
// Inventory_RecordUsage, on the connection (inside its transaction when it has one). A quantity of 0 records nothing.
void RecordInventoryUsage(TSQLConnection &AConnection, int ACodeSetPK, int AAdmissionPK, int AQuantity, int AStockRoomPK);

class TfmServiceItem : public TfmLineitem
{
    Q_OBJECT
public:
    TfmServiceItem(QWidget *AOwner, int AServiceEventPK, int ACodeSetPK, int AAdmissionPK);
};

class TfmHospitalItem : public TfmLineitem
{
    Q_OBJECT
public:
    TfmHospitalItem(QWidget *AOwner, int AServiceEventPK, int ACodeSetPK, int AAdmissionPK);
};

class TfmDrugitem : public TfmLineitem
{
    Q_OBJECT
public:
    TfmDrugitem(QWidget *AOwner, int AServiceEventPK, int ACodeSetPK, int AAdmissionPK);
};

// The entry of the three kinds: shows the window of the kind modally; true after OK, with the line's key in
// AServiceEventPK.
bool ShowChargeLine(TLineItemType AKind, int &AServiceEventPK, int AAdmissionPK, int ACodeSetPK);
