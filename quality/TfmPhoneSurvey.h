#pragma once
// "Phone Survey": the courtesy calls after one admission's stay, oldest first, with their score (one point per
// "Yes" of the ten questions) and outcome. New and Delete need CaremonPhoneSurvey 2 (the dialog's OK as well);
// Delete removes the call after "Are you sure you wish to delete this record?".

#include "TfmBaseCaremonForm.h"

class TDBGrid;

class TfmPhoneSurvey : public TfmBaseCaremonForm
{
    Q_OBJECT
public:
    TfmPhoneSurvey(QWidget *AOwner, int AAdmissionPK);

    void RefreshData() override;

    TClientDataSet *cdsPhoneSurvey;   // with the calculated Score and Outcome
    TDBGrid *cvPhoneSurvey;

    // The ten answers' columns, in the dialog's order, and the outcome texts by code.
    static const QStringList &AnswerFields();
    static QString OutcomeText(const QString &ACode);   // empty for a code other than S, A, N, D

protected:
    void NewClick() override;
    void EditClick() override;
    void DeleteClick() override;

private:
    void LoadList();
};
