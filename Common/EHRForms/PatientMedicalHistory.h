#pragma once
// The medical history window of an admission (navigation bar, "Medical History"): the admission's medical
// history record, the patient's allergy flags with the allergy summary, and the summary of the patient's
// previous surgeries and hospitalizations; the two summaries open their list dialogs. Dates are typed in the
// user's short date format and stored as the UTC moment of that local midnight.

#include "MedicalHistory.h"
#include "MedicalHistoryRules.h"
#include "TfmChartSheetForm.h"

class QAction;
class QGroupBox;

class TfmPatientMedicalHistory : public TfmChartRecordForm<TMedicalHistoryList>
{
public:
    TfmPatientMedicalHistory(QWidget *AOwner, const TAdmission &AAdmission);
    static const TChartSheet &Sheet();

    QLineEdit *ebAllergies = nullptr, *ebSurgeries = nullptr;
    QAction *ebAllergiesButton = nullptr, *ebSurgeriesButton = nullptr;
    QGroupBox *gbPregnancy = nullptr;

    void ebAllergiesButtonClick();
    void ebSurgeriesButtonClick();
    void LoadFromRecord() override;
    void SaveToRecord() override;
    QString GetAllergiesText() const;
    QString GetSurgeriesText() const;

protected:
    void BeforeSave() override;

private:
    void ShowSummary(const QString &AName, const QString &AText);
    // The typed date at the UTC moment of its local midnight; UnsetDate for an empty text.
    TDateTime TypedDate(const QString &AColumn) const;
};
