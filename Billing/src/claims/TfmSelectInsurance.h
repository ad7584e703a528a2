#pragma once
// The choice between the primary and the secondary coverage a claim is printed for; each item names its payer.

#include <QDialog>

class QPushButton;
class TRadioGroup;

class TfmSelectInsurance : public QDialog
{
    Q_OBJECT
public:
    TfmSelectInsurance(QWidget *AOwner, int APrimaryPK, int ASecondaryPK);

    int SelectedInsurance() const { return FSelected; }
    static QString GetPayerName(int AInsuranceHistoryPK);
    void btnOKClick();

    TRadioGroup *rgInsType;
    QPushButton *btnOK;

private:
    int FSelected;
    int FPrimary;
    int FSecondary;
};
