#pragma once
// What a chart window shows, without its widgets: flags, texts and whole numbers by name (the record's column
// names), tied by the check-box rules of the care plans and orders:
//   exclusive pair   when one box becomes checked, the other is unchecked; unchecking changes nothing else
//   "Other" text     when the box becomes checked its text is enabled; when it becomes unchecked the text is
//                    emptied and disabled (texts with such a box start disabled)
// A rule runs only when a box changes state, by the user or by the window's own code, so showing a stored row
// box by box gives what the windows have always shown (a row with both "Met" and "Not Met" shows "Not Met").
//
//   TChartFormState s;
//   s.AddExclusivePair("ComfortOutcomeMet", "ComfortOutcomeNotMet");
//   s.AddOtherText("ComfortOther", "ComfortOtherText");
//   s.OnChanged = [&](const QString &name) { window.Refresh(name); };
//   s.SetChecked("ComfortOther", true);       // "ComfortOtherText" is enabled now
//
// A window with rules of its own adds them with AddRule (run on every change of the box, after the pairs and
// the "Other" texts); RunRules runs a box's rules once more for its present state, as windows do after showing
// a stored row.

#include "ChartRecordStore.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class TChartFormState
{
public:
    void AddExclusivePair(const QString &ABox, const QString &AOtherBox);
    void AddOtherText(const QString &ABox, const QString &AText);
    using TRule = std::function<void(TChartFormState &AState, bool AChecked)>;
    void AddRule(const QString &ABox, TRule ARule);
    // The box's rules once more, with its present state.
    void RunRules(const QString &ABox);

    bool Checked(const QString &AName) const { return FChecked.value(AName); }
    void SetChecked(const QString &AName, bool AChecked);
    QString Text(const QString &AName) const { return FTexts.value(AName); }
    bool HasText(const QString &AName) const { return FTexts.contains(AName); }
    void SetText(const QString &AName, const QString &AText);
    int Number(const QString &AName) const { return FNumbers.value(AName); }
    void SetNumber(const QString &AName, int AValue);
    // A control is enabled unless a rule disabled it (a text whose "Other" box is unchecked).
    bool Enabled(const QString &AName) const { return !FDisabled.contains(AName); }
    void SetEnabled(const QString &AName, bool AEnabled);

    // True once a value changed since the window showed or saved its record.
    bool Modified() const { return FModified; }
    void SetModified(bool AModified) { FModified = AModified; }

    // Called with the name of every value or enabled state that changed, rules included.
    std::function<void(const QString &AName)> OnChanged;

private:
    void Changed(const QString &AName);

    QMap<QString, bool> FChecked;
    QMap<QString, QString> FTexts;
    QMap<QString, int> FNumbers;
    QSet<QString> FDisabled;
    QMultiMap<QString, QString> FExclusive;   // box -> the boxes it unchecks
    QMap<QString, QString> FOtherText;        // box -> its text
    QMultiMap<QString, TRule> FRules;         // box -> its own rules
    bool FModified = false;
};

// Shows a record: every column of `ANames` in the record's column order (flags as boxes, texts, integers), so the
// rules run as they did when the controls were set one by one. Leaves the state unmodified.
template <class T> void LoadStateFromRecord(TChartFormState &AState, const T &ARecord, const QStringList &ANames)
{
    for (const auto &c : T::Columns()) {
        if (!ANames.contains(c.Name)) continue;
        const QVariant v = ChartValue(ARecord, c.Name);
        if (v.typeId() == QMetaType::Bool) AState.SetChecked(c.Name, v.toBool());
        else if (v.typeId() == QMetaType::QString) AState.SetText(c.Name, v.toString());
        else AState.SetNumber(c.Name, v.toInt());
    }
    AState.SetModified(false);
}

// Copies every column of `ANames` back into the record, disabled texts included.
template <class T> void SaveStateToRecord(const TChartFormState &AState, T &ARecord, const QStringList &ANames)
{
    for (const auto &c : T::Columns()) {
        if (!ANames.contains(c.Name)) continue;
        const QVariant v = ChartValue(ARecord, c.Name);
        if (v.typeId() == QMetaType::Bool) SetChartValue(ARecord, c.Name, AState.Checked(c.Name));
        else if (v.typeId() == QMetaType::QString) SetChartValue(ARecord, c.Name, AState.Text(c.Name));
        else SetChartValue(ARecord, c.Name, AState.Number(c.Name));
    }
}
