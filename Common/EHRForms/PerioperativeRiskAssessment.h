#pragma once
// The perioperative risk assessment window of an admission (navigation bar, Risk Assessments,
// "Perioperative"): the tourniquet group of 24 weighted factors and the cardiac group of 13, each with its N/A
// box and running total, saved together with one button.

#include "RiskAssessmentRules.h"
#include "TfmChartSheetForm.h"

#include <memory>

class TfmPerioperativeRiskAssessment : public TfmChartSheetForm
{
public:
    TfmPerioperativeRiskAssessment(QWidget *AOwner, const TAdmission &AAdmission);
    static const TChartSheet &Sheet();

    const TTourniquetRiskAssesment &Tourniquet() const { return *FTourniquet; }
    const TCardiacRiskAssesment &Cardiac() const { return *FCardiac; }
    void LoadFromRecord() override;
    void SaveToRecord() override;

protected:
    void SaveRecord() override;

private:
    std::unique_ptr<TTourniquetRiskAssesment> FTourniquet;
    std::unique_ptr<TCardiacRiskAssesment> FCardiac;
    std::unique_ptr<TRiskGroup<TTourniquetRiskAssesment>> FTourniquetGroup;
    std::unique_ptr<TRiskGroup<TCardiacRiskAssesment>> FCardiacGroup;
};
