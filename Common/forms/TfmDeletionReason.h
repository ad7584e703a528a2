#pragma once
// "Deletion Reason": asked before a medication leaves the list, whether the entry was a mistake (Correction: it
// stays listed, struck through) or the patient no longer takes it (Removal).

#include "TfmBaseModalForm.h"

class TRadioGroup;

class TfmDeletionReason : public TfmBaseModalForm
{
    Q_OBJECT
public:
    explicit TfmDeletionReason(QWidget *AOwner);

    bool Correction() const { return FCorrection; }
    bool Removal() const { return FRemoval; }

    TRadioGroup *rgReason;   // "Reason For Deleting": "Correction" (selected at start), "Removal"

protected:
    bool ValidateAndSave() override;

private:
    bool FCorrection = false;
    bool FRemoval = false;
};
