#include "ChartFormState.h"

void TChartFormState::AddExclusivePair(const QString &ABox, const QString &AOtherBox)
{
    FExclusive.insert(ABox, AOtherBox);
    FExclusive.insert(AOtherBox, ABox);
}

void TChartFormState::AddOtherText(const QString &ABox, const QString &AText)
{
    FOtherText.insert(ABox, AText);
    if (!Checked(ABox)) FDisabled.insert(AText);
}

void TChartFormState::Changed(const QString &AName)
{
    FModified = true;
    if (OnChanged) OnChanged(AName);
}

void TChartFormState::SetChecked(const QString &AName, bool AChecked)
{
    if (Checked(AName) == AChecked) return;
    FChecked[AName] = AChecked;
    Changed(AName);
    if (AChecked)
        for (const QString &other : FExclusive.values(AName)) SetChecked(other, false);
    if (const auto text = FOtherText.constFind(AName); text != FOtherText.constEnd()) {
        if (AChecked) {
            FDisabled.remove(*text);
        } else {
            FDisabled.insert(*text);
            FTexts[*text].clear();
        }
        Changed(*text);
    }
    for (const TRule &rule : FRules.values(AName)) rule(*this, AChecked);
}

void TChartFormState::AddRule(const QString &ABox, TRule ARule) { FRules.insert(ABox, std::move(ARule)); }

void TChartFormState::RunRules(const QString &ABox)
{
    const bool checked = Checked(ABox);
    if (checked)
        for (const QString &other : FExclusive.values(ABox)) SetChecked(other, false);
    if (const auto text = FOtherText.constFind(ABox); text != FOtherText.constEnd()) {
        SetEnabled(*text, checked);
        if (!checked) SetText(*text, {});
    }
    for (const TRule &rule : FRules.values(ABox)) rule(*this, checked);
}

void TChartFormState::SetEnabled(const QString &AName, bool AEnabled)
{
    if (Enabled(AName) == AEnabled) return;
    if (AEnabled) FDisabled.remove(AName);
    else FDisabled.insert(AName);
    if (OnChanged) OnChanged(AName);
}

void TChartFormState::SetText(const QString &AName, const QString &AText)
{
    if (Text(AName) == AText) return;
    FTexts[AName] = AText;
    Changed(AName);
}

void TChartFormState::SetNumber(const QString &AName, int AValue)
{
    if (Number(AName) == AValue) return;
    FNumbers[AName] = AValue;
    Changed(AName);
}
