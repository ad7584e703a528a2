#pragma once
// Asks which code set a billing document uses: CPT/ICD-9 or ICD-10. The last choice is remembered
// ("CodesetSelection"/"LastSelection").

#include "TfmBaseModalForm.h"

class QRadioButton;

class TfmCodesetSelection : public TfmBaseModalForm
{
    Q_OBJECT
public:
    explicit TfmCodesetSelection(QWidget *AOwner = nullptr);

    QRadioButton *rbCPT;
    QRadioButton *rbICD10;

    bool ICD9() const { return FICD9; }
    bool ICD10() const { return FICD10; }

    // OK: takes the choice and remembers it.
    bool ValidateAndSave() override;

private:
    bool FICD9 = false;
    bool FICD10 = false;
};
