#pragma once
// The medication reconciliation window of an admission (navigation bar, "Medication"): the sources of the list
// above a grid of the medications (14 rows to start; Insert adds one, Delete takes one out), "Mark As Verified", the review and copy boxes and "Save".
// After each save the list is read again, so the rows carry their keys and a second save inserts nothing twice.

#include "ChartFormState.h"
#include "ChartGridSource.h"
#include "MedReconcileRules.h"
#include "TfmBaseChartForm.h"

class QLineEdit;
class QPushButton;
class TDBGrid;

using TMedSource = TChartGridSource<TMedReconcileList>;

class TfmMediciationReconciliation : public TfmBaseChartForm
{
public:
    TfmMediciationReconciliation(QWidget *AOwner, const TAdmission &AAdmission);
    ~TfmMediciationReconciliation() override;

    QCheckBox *ckbPatientMedList, *ckbRecall, *ckbOther, *ckbReviewed, *ckbCopyToPatient;
    QLineEdit *ebOther;
    QPushButton *btnVerified, *btnSave;
    TDBGrid *gMedReconcile;
    TMedSource &Source() { return *FSource; }
    TChartFormState &State() { return FState; }

    void btnSaveClick();
    void btnVerifiedClick();
    // A new empty row at the end; the current row taken out after the delete question.
    void InsertRow();
    void DeleteRow();

protected:
    void closeEvent(QCloseEvent *AEvent) override;

private:
    void Load();
    void Refresh(const QString &AName);
    TMedSummary Summary() const;

    std::unique_ptr<TMedSource> FSource;
    TChartFormState FState;
    bool FRefreshing = false;
    bool FGridEdited = false;
};
