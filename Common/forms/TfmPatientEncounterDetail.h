#pragma once
// "Encounter Detail": one dated contact with or about a patient (PATIENTENCOUNTER): date, contact method, type,
// rich-text note and an optional physician.
//
//   TfmPatientEncounterDetail dlg(nullptr, encounterPK, patientPK);   // -1: a new encounter
//   if (ShowModal(dlg) == mrOk) cdsEncounters->Refresh();
//
// A new encounter is dated today, by telephone, added by the signed-in user. OK needs CaseManagerData 2, a
// date, a contact method and a type; then "Apply Updates?". Every other way out asks before dropping changes.

#include "TfmBaseModalForm.h"

class QPushButton;
class TClientDataSet;
class TDBDateEdit;
class TDBLookupComboBox;
class TDBRichEdit;
class TSpellChecker;

class TfmPatientEncounterDetail : public TfmBaseModalForm
{
    Q_OBJECT
public:
    TfmPatientEncounterDetail(QWidget *AOwner, int APatientEncounterPK, int APatientPK);

    TClientDataSet *cdsEncounter;
    TClientDataSet *cdsTypes;        // ENCOUNTERTYPE by code
    TClientDataSet *cdsPhysicians;   // the facility's physicians, the patient's latest first
    TDBDateEdit *deDate;
    TDBLookupComboBox *cbContactMethod;
    TDBLookupComboBox *cbEncounterType;
    QPushButton *btnAddType;         // "+"
    TDBRichEdit *reNote;
    TSpellChecker *Spelling;   // of the note
    TDBLookupComboBox *cbPhysician;

    // "+": the encounter types in picking mode; a picked type is listed and chosen at once.
    void btnAddTypeClick();
    bool ValidateAndSave() override;

protected:
    void done(int result) override;
};

// The contact methods: shown text and stored value ("Telephone" 0, "Fax" 1, "Email" 2, "Mail" 4); empty text
// for any other value.
QString ContactMethodText(int AMethod);
