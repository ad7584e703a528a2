#pragma once
// The medication dialog ("Medication Detail"): one MEDICATION row of a patient, the drug chosen from the NDC
// list.
//
//   TfmMedicationDetail dlg(this, medicationPK, patientPK, false);   // -1: a new medication
//   dlg.SetTradeName(...);                                           // optional presets of a new row
//   if (ShowModal(dlg) == mrOk) cdsMedications->Refresh();
//
// The row is read when the dialog is shown (after the caller's presets). OK needs CaseManagerData 2, a drug
// and a status; a new row records when it was added.

#include "TfmSingleRecordEdit.h"

class TDBDateEdit;
class TDBEdit;
class TDBLookupComboBox;

class TfmMedicationDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmMedicationDetail(QWidget *AOwner, int ARecordPK, int APAtientPK, bool AReadOnly);

    // Presets of a new medication's drug.
    QString LabelCode, ProductCode, TradeName;

    TDBEdit *ebDrug;
    TDBEdit *ebNote;
    TDBLookupComboBox *cbStatus;
    TDBDateEdit *deDiscontinued;

    // Reads the row (once); showing the dialog does it.
    void LoadRecord();
    // The "Drug" find button: the NDC look-up; its choice replaces the drug.
    void ebDrugButtonClick();
    int SaveRecord() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    int FPatientPK;
    bool FLoaded = false;
    bool FNew = false;
};
