#pragma once
// "Hospital Claim Line": one line of an institutional claim, billed by revenue code with an optional HCPCS and CPT
// code. The dialog works on its own copy of the line (or a new line dated AAdmissionDate) and writes nothing to the
// database.
//
//   TfmHospitalClaimLine dlg(nullptr, line /* or nullptr */, admitDate);
//   if (ShowModal(dlg) == mrOk) list.Add(std::make_unique<TServicePClaim>(*dlg.ClaimLine()));

#include "TServicePClaim.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TClientDataSet;
class QDateEdit;

class TfmHospitalClaimLine : public QDialog
{
    Q_OBJECT
public:
    TfmHospitalClaimLine(QWidget *AOwner, const TServicePClaim *AServicePCLaim, TDateTime AAdmissionDate);
    ~TfmHospitalClaimLine() override;

    TServicePClaim *ClaimLine() const { return FServicePCLaim.get(); }

    // Leaving the quantity or the unit cost: claim amount = unit cost x quantity.
    void ebQuantityExit();
    // The CPT search: the chosen code, and its revenue code chosen when the list has it.
    void btnebProcedureButtonClick();
    // Checks the choices and stores the controls into the line; false keeps the dialog open.
    bool StoreLine();
    void btnOKClick();
    void btnCancelClick();
    // The REVENUECODEPK of the chosen revenue code; -1 when none.
    int RevenueCodePK() const;
    void ChooseRevenueCode(const QString &ACode);

    TClientDataSet *cdsRevenueCodes;
    QDateEdit *dtServiceDate;
    QComboBox *cbdbRevenueCode;
    QLineEdit *ebHCPCS;
    QDoubleSpinBox *ebUnitCost;
    QSpinBox *ebQuantity;
    QComboBox *cbMeasurementCode;
    QDoubleSpinBox *ebAmountClaimed;
    QLineEdit *btnebProcedure;
    QPushButton *btnOK;
    QPushButton *btnCancel;

private:
    std::unique_ptr<TServicePClaim> FServicePCLaim;
};
