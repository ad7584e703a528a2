#pragma once
// "Price Adjustment": every priced code of the billable kinds (code types 1, 3, 5, 6, 7, 8) with its cost and its
// ITEM prices, edited row by row or by a factor on a whole code type ("Cost Multiplier"), and saved together.
//
//   TfmPriceAdjustment prices(nullptr, dmMain->MySecurity.BillingModule);   // Apply and OK need level 2
//   ShowModal(prices);

#include <QDialog>
#include <QObject>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class TClientDataSet;
class TDBGrid;
class TRadioGroup;

// A window's callback: 1 changes are pending, 2 changes were applied.
using TFormNotification = std::function<bool(int ANotificationType)>;

class TdmPriceAdjustment : public QObject
{
    Q_OBJECT
public:
    TdmPriceAdjustment(QObject *AOwner, TFormNotification AFormNotification);
    ~TdmPriceAdjustment() override;

    // Sets BASEFEE of every row of the code type with a cost of at least 0.01 to the cost times the factor
    // (the amount, or 1 + amount / 100 for a mark-up, type 1), to the cent, halves to even. Nothing is written.
    void ApplyMultipliersToDataSet(int AMulitiplierType, int ACodeTypePK, double AMultiplier);

    TClientDataSet *cdsCodeType;
    TClientDataSet *cdsCodeSet;

private:
    void WritePrice(TClientDataSet &ARow);
    TFormNotification FFormNotification;
};

class TfmPriceAdjustment : public QDialog
{
    Q_OBJECT
public:
    // ASecurity: the user's billing-program level.
    TfmPriceAdjustment(QWidget *AOwner, int ASecurity);
    ~TfmPriceAdjustment() override;

    void btnApplyClick();
    void btnOKClick();
    void btnCloseClick();
    void btnItemPriceMultipierClick();

    TdmPriceAdjustment *dm;
    TDBGrid *gPrices;
    QPushButton *btnClose;
    QPushButton *btnApply;
    QPushButton *btnOK;
    QPushButton *btnItemPriceMultipier;

protected:
    void reject() override;

private:
    bool Notification(int ANotificationType);
    int FSecurity;
};

class TfmCostMultiplier : public QDialog
{
    Q_OBJECT
public:
    TfmCostMultiplier(QWidget *AOwner, TClientDataSet *ACodeTypes);

    int CodeTypePK() const { return FCodeTypePK; }
    double Multiplier() const { return FMultiplier; }
    int MultiplierType() const { return FMultiplierType; }   // 2 multiply, 1 mark-up %

    void btnOKClick();

    QComboBox *cbCodeType;
    TRadioGroup *rgMarkUpMethod;
    QLineEdit *ebAmount;
    QPushButton *btnOK;
    QPushButton *btnCancel;

private:
    TClientDataSet *FCodeTypes;
    int FCodeTypePK = -1;
    double FMultiplier = 0;
    int FMultiplierType = 2;
};

// The display code of a priced row: CPT codes with their modifiers, drug codes (types 3 and 7) as 5-4-2.
QString PriceAdjustmentCode(const TClientDataSet &ARow);
