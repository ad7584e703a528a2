#include "PerioperativeRiskAssessment.h"

namespace {
// One line per factor (a heading line before the first of a group): the label, then the box captioned with
// the points.
template <class T> std::vector<TChartLine> FactorLines(const QString &APrefix)
{
    std::vector<TChartLine> lines;
    for (const auto &f : T::Factors()) {
        if (!f.Heading.isEmpty()) lines.push_back({Label(f.Heading, TRiskGroup<T>::HeadingName(f))});
        // The cardiac group's last factor is named without the group.
        const QString control = f.Field == "PoorGeneralMedicalStatus" ? "PoorGeneralMedicalStatus" : APrefix + f.Field;
        lines.push_back({Label(f.Caption, "lb" + APrefix + f.Field), Check(APrefix + f.Field, QString::number(f.Points), "ckb" + control)});
    }
    return lines;
}
} // namespace

TfmPerioperativeRiskAssessment::TfmPerioperativeRiskAssessment(QWidget *AOwner, const TAdmission &AAdmission)
    : TfmChartSheetForm(AOwner, AAdmission, Sheet(), "Peripoerative Risk Assessment Saved",
                        "Error Saving Peripoerative Risk Assessment for %s: %s"),
      FTourniquet(OpenAdmissionRecord<TTourniquetRiskAssesmentList>(*FAdmission)),
      FCardiac(OpenAdmissionRecord<TCardiacRiskAssesmentList>(*FAdmission))
{
    FTourniquetGroup = std::make_unique<TRiskGroup<TTourniquetRiskAssesment>>("Tourniquet", FState, *FTourniquet,
                                                                              "lbTotal", "lbTotalScore");
    FCardiacGroup = std::make_unique<TRiskGroup<TCardiacRiskAssesment>>("Cardiac", FState, *FCardiac, "lbCardiacTotal",
                                                                        "lbCardiacTotalScore");
    LoadFromRecord();
}

const TChartSheet &TfmPerioperativeRiskAssessment::Sheet()
{
    static const TChartSheet sheet = [] {
        TChartSheet s{"Perioperative Risk Assessment", {}};
        TChartGroup tourniquet{"gbTourniquet", "Tourniquet", FactorLines<TTourniquetRiskAssesment>("Tourniquet")};
        tourniquet.Lines.push_back({Label("Total Risk Factor Score", "lbTotal"), Label("0", "lbTotalScore")});
        tourniquet.Lines.push_back({Check("TourniquetNA", "N/A")});
        TChartGroup cardiac{"gbCardiac", "Cardiac", FactorLines<TCardiacRiskAssesment>("Cardiac")};
        cardiac.Lines.push_back({Label("Total", "lbCardiacTotal"), Label("0", "lbCardiacTotalScore")});
        cardiac.Lines.push_back({Check("CardiacNA", "N/A")});
        cardiac.Beside = true;
        s.Groups = {tourniquet, cardiac};
        return s;
    }();
    return sheet;
}

void TfmPerioperativeRiskAssessment::LoadFromRecord()
{
    FTourniquetGroup->Load();
    FCardiacGroup->Load();
    RefreshAll();
    FState.SetModified(false);
}

void TfmPerioperativeRiskAssessment::SaveToRecord()
{
    FTourniquetGroup->Store();
    FCardiacGroup->Store();
}

void TfmPerioperativeRiskAssessment::SaveRecord()
{
    // Both rows are written in the save's transaction; when one fails neither is stored, so neither keeps a key
    // drawn by the failed save.
    const TTourniquetRiskAssesment tourniquet = *FTourniquet;
    const TCardiacRiskAssesment cardiac = *FCardiac;
    try {
        FTourniquet->Save();
        FCardiac->Save();
    } catch (...) {
        *FTourniquet = tourniquet;
        *FCardiac = cardiac;
        throw;
    }
}
