#pragma once
// "Patient Encounter Types": the encounter types by code or description; picks one (mode 0) or maintains the
// list. New, Edit and Delete need CaseManagerData 2 (Edit below it opens the type read-only).

#include "TfmSingleTableLookup.h"

class TfmPatientEncounterTypes : public TfmSingleTableLookup
{
    Q_OBJECT
public:
    TfmPatientEncounterTypes(QWidget *AOwner, int AFormMode);

    // The picked type after OK in mode 0; -1 otherwise.
    int EncounterTypePK() const { return FEncounterTypePK; }
    void btnOKClick();

protected:
    void NewRecord() override;
    void EditRecord() override;
    void DeleteRecord() override;

private:
    int FEncounterTypePK = -1;
};
