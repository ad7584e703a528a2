#include "MedicalHistoryRules.h"

#include "PatientAllergy.h"
#include "PatientHospitalization.h"

namespace {
// A box whose texts (and labels) are enabled exactly when it is checked; unchecking empties the texts.
void AddEnabling(TChartFormState &AState, const QString &ABox, const QStringList &ATexts, const QStringList &ALabels = {})
{
    for (const QString &n : ATexts + ALabels) AState.SetEnabled(n, false);
    AState.AddRule(ABox, [=](TChartFormState &s, bool checked) {
        for (const QString &n : ATexts + ALabels) s.SetEnabled(n, checked);
        if (!checked)
            for (const QString &t : ATexts) s.SetText(t, {});
    });
}

// When the box becomes checked: the other boxes are unchecked and the text enabled, or emptied and disabled.
void AddChoice(TChartFormState &AState, const QString &ABox, const QStringList &AOthers, const QString &AText, bool AEnables)
{
    AState.AddRule(ABox, [=](TChartFormState &s, bool checked) {
        if (!checked) return;
        for (const QString &o : AOthers) s.SetChecked(o, false);
        s.SetEnabled(AText, AEnables);
        if (!AEnables) s.SetText(AText, {});
    });
}
} // namespace

void ConfigureMedicalHistoryRules(TChartFormState &AState)
{
    AddEnabling(AState, "Cardiologist", {"CardiologistNamePhone", "CardiologistLastVisit"},
                {"lbCardiologistNamePhone", "lbCardiologistLastVisit"});
    AddEnabling(AState, "Pulmonologist", {"PulmonologistNamePhone", "PulmonologistLastVist"},
                {"lbPulmonologistNamePhone", "lbPulmonologistLastVist"});
    AddEnabling(AState, "OtherProblemsBox", {"OtherProblems"});
    AddEnabling(AState, "MRSA_VRE_MDRO", {"MRSA_VRE_MDRO_Comments"});
    AddEnabling(AState, "AnesthesiaComplications", {"AnesthesiaComplicationsExplain"});
    AddEnabling(AState, "Alchohol", {"AlchoholFrequency"});
    AddEnabling(AState, "Addiction", {"AddictionText"});
    AddChoice(AState, "TobaccoYes", {"TobaccoNo", "TobaccoStopped"}, "TobaccoLengthOfTime", true);
    AddChoice(AState, "TobaccoNo", {"TobaccoYes", "TobaccoStopped"}, "TobaccoLengthOfTime", false);
    AddChoice(AState, "TobaccoStopped", {"TobaccoYes", "TobaccoNo"}, "TobaccoLengthOfTime", true);
    AState.SetEnabled("FeelSafeAtHomeText", false);
    AddChoice(AState, "FeelSafeAtHomeYes", {"FeelSafeAtHomeNo"}, "FeelSafeAtHomeText", false);
    AddChoice(AState, "FeelSafeAtHomeNo", {"FeelSafeAtHomeYes"}, "FeelSafeAtHomeText", true);
}

void AddAllergyFlagRule(TChartFormState &AState) { AState.AddExclusivePair(LatexFlag, NoAllergiesFlag); }

void RerunMedicalHistoryRules(TChartFormState &AState)
{
    for (const char *box : {"Cardiologist", "Pulmonologist", "OtherProblemsBox", "MRSA_VRE_MDRO", "AnesthesiaComplications",
                            "TobaccoYes", "TobaccoNo", "TobaccoStopped", "Alchohol", "Addiction", "FeelSafeAtHomeYes",
                            "FeelSafeAtHomeNo"})
        AState.RunRules(box);
}

QString AllergiesText(const TPatientAllergyList *AList)
{
    QStringList parts;
    if (AList)
        for (const auto &a : *AList) {
            if (!a->Alert() || a->Allergy() == "Latex Allergy") continue;
            parts << (a->Reaction().trimmed().isEmpty() ? a->Allergy() : a->Allergy() + " (" + a->Reaction() + ")");
        }
    return parts.join(", ");
}

QString SurgeriesText(const TPatientHospitalizationList *AList)
{
    QStringList parts;
    if (AList)
        for (const auto &h : *AList)
            parts << (h->HospitalizationDate().trimmed().isEmpty()
                          ? h->HospitalizationReason()
                          : h->HospitalizationReason() + " (" + h->HospitalizationDate() + ")");
    return parts.join(", ");
}
