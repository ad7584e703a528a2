#pragma once
// "Merge To": before a visit that still has notes or patient documents is deleted, the user picks another visit
// of the same patient to take them over.
//
//   int target = -1;
//   if (SelectMergeTarget(patientPK, admissionPK, target)) ...delete admissionPK, moving its notes to target

#include "TfmBaseModalForm.h"

class QLabel;
class QListWidget;

class TfmMergeTo : public TfmBaseModalForm
{
    Q_OBJECT
public:
    // AAdmissionPK: the visit being deleted, left out of the list.
    TfmMergeTo(QWidget *AOwner, int APatientPK, int AAdmissionPK);

    QLabel *lbExplanation;
    QListWidget *lbAdmissions;

    // The visit chosen with OK; -1 until then.
    int MergeToAdmissionPK() const { return FMergeToAdmissionPK; }

protected:
    // "You must select an Admission" without a selected visit ("No Admissions Found" is none).
    bool ValidateAndSave() override;

private:
    int FMergeToAdmissionPK = -1;
};

// Shows the dialog modally; true on OK with AMergeToAdmissionPK set.
bool SelectMergeTarget(int APatientPK, int AAdmissionPK, int &AMergeToAdmissionPK);
