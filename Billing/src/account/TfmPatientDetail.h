#pragma once
// The account flags of one patient: date of death, bankrupt, collections and payment plan. "Collections" and
// "Payment Plan" take input only for users whose SetCollections or SetPaymentPlan right is 2.
//
//   TfmPatientDetail dlg(nullptr, patientPK);
//   if (ShowModal(dlg) == mrOk) ...re-read the patient...
//
// OK writes the row to PATIENT and closes only when that succeeded; Cancel drops the changes.

#include <QDialog>

class QGroupBox;
class QPushButton;
class TClientDataSet;
class TDBCheckBox;
class TDBDateEdit;

class TfmPatientDetail : public QDialog
{
    Q_OBJECT
public:
    TfmPatientDetail(QWidget *AOwner, int APatientPK);

    TClientDataSet *cdsPatient;
    QGroupBox *gbDetail;
    TDBDateEdit *dtDeceased;
    TDBCheckBox *cbBankrupt;
    TDBCheckBox *cbCollections;
    TDBCheckBox *cbPaymentPlan;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    // Posts and writes the row; false (the error shown) when it could not be written.
    bool SavePatient();
    void btnOKClick();
    void btnCancelClick();

protected:
    void reject() override;
    void showEvent(QShowEvent *AEvent) override;
};
