#pragma once
// The two per-patient list dialogs of the medical history: the allergies ("Patient Allergies - <name>") and
// the previous surgeries and hospitalizations ("Patient Surgeries/Hospitalizations - <name>"). Each opens the
// patient's lines (one empty line when there are none), edits them in place, adds lines at the end (Insert),
// takes lines out (Delete, after the question) and saves the whole list with OK, deleting the lines taken out. Enter and Esc belong to the grid.

#include "ChartGridSource.h"
#include "PatientAllergy.h"
#include "PatientHospitalization.h"
#include "TPatient.h"
#include "TfmBaseModalForm.h"

class TDBGrid;

using TAllergySource = TChartGridSource<TPatientAllergyList>;
using THospitalizationSource = TChartGridSource<TPatientHospitalizationList>;

// The grid sources, without widgets: columns key, allergy, reaction, added (local time), added by, alert; and
// key, reason, date.
std::unique_ptr<TAllergySource> MakeAllergySource(int APatientPK);
std::unique_ptr<THospitalizationSource> MakeHospitalizationSource(int APatientPK);

class TfmPatientAllergies : public TfmBaseModalForm
{
public:
    TfmPatientAllergies(QWidget *AOwner, const TPatient &APatient);
    ~TfmPatientAllergies() override;
    TDBGrid *gList;
    TAllergySource &Source() { return *FSource; }

protected:
    bool ValidateAndSave() override;

private:
    int FPatientPK;
    std::unique_ptr<TAllergySource> FSource;
};

class TfmPatientHospitalizations : public TfmBaseModalForm
{
public:
    TfmPatientHospitalizations(QWidget *AOwner, const TPatient &APatient);
    ~TfmPatientHospitalizations() override;
    TDBGrid *gList;
    THospitalizationSource &Source() { return *FSource; }

protected:
    bool ValidateAndSave() override;

private:
    int FPatientPK;
    std::unique_ptr<THospitalizationSource> FSource;
};
