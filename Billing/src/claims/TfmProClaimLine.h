#pragma once
// "Professional Service Line": one line of a professional claim with its indicators, anesthesia data and the
// pointer to one of the claim's diagnoses. ADiagCodes is the text of the claim's HI segment; the position of a code
// in the "Diag Code" list (from 1) is the diagnosis pointer it stands for.

#include "TfmBaseClaimLine.h"

class QCheckBox;
class QLabel;
class QSpinBox;
class TDiagCodePointer;
class THI;
class TQTY;

class TfmProClaimLine : public TfmBaseClaimLine
{
    Q_OBJECT
public:
    TfmProClaimLine(QWidget *AOwner, const TServicePClaim *AServicePCLaim, const QString &AInvoiceNumber,
                    int AClaimType, const QString &ADiagCodes);
    ~TfmProClaimLine() override;

    // Leaving the quantity or the unit cost: total claimed = whole quantity (halves to even) x unit cost.
    void ebQuantityExit();

    QCheckBox *ckbEmergency, *ckbEPSDT, *ckbFamilyPlanning, *ckbCopayExempt;
    QComboBox *cbASMod;
    QSpinBox *ebAnesthesiaUnits;
    QComboBox *cbDiagCode;
    QLabel *lbTOS;
    QComboBox *cbTOS;
    QLineEdit *dtAnesthesiaStart, *dtAnesthesiaStop;
    QLineEdit *ebHCFAPointer;

protected:
    bool ValidateLine() override;

private:
    void LoadDiagnosisCodes();
    void LoadControls();

    std::unique_ptr<THI> FDiagCodes;
    std::unique_ptr<TDiagCodePointer> FDiagCodePointer;
    std::unique_ptr<TQTY> FAnesthesia;
};
