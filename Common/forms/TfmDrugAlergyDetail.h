#pragma once
// The allergy dialog ("Drug Alergy Detail"): one TBL_ALLERGY row of a patient, numbered per patient.
//
//   TfmDrugAlergyDetail dlg(this, "", patientPK, itemID);   // itemID -1 (or a number without a row): new
//   if (ShowModal(dlg) == mrOk) cdsAllergies->Refresh();
//
// OK needs an allergy text; a new row records who added it and when, and takes its item number from
// dbo.NEX_ALERGY_ITEMID; then "Apply Updates?". Every other way out asks before dropping changes.

#include "TfmBaseModalForm.h"

class TClientDataSet;
class TDBEdit;

class TfmDrugAlergyDetail : public TfmBaseModalForm
{
    Q_OBJECT
public:
    TfmDrugAlergyDetail(QWidget *AOwner, const QString &AAlergyType, int APatientPK, int AItemID);

    TClientDataSet *cdsRecord;
    TDBEdit *ebAllergy;      // label "Alergy"
    TDBEdit *ebReaction;

    bool ValidateAndSave() override;

protected:
    void done(int result) override;

private:
    QString FAlergyType;
    int FPatientPK;
    bool FNew = false;
};
