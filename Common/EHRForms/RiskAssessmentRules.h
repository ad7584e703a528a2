#pragma once
// The rules of one group of the perioperative risk assessment, without widgets: each factor is a box (named
// the group's prefix and the field) whose checked state stores the factor's points in the record; the group's
// "N/A" box clears, stores and greys out the group; the total is shown as the text of the group's total label.
//
//   TRiskGroup<TTourniquetRiskAssesment> g("Tourniquet", state, record, "lbTotal", "lbTotalScore");
//   g.Load();                            // the record's boxes, then the N/A rule
//   state.SetChecked("TourniquetStroke", true);   // record.Stroke() == 5, "lbTotalScore" reads "5"

#include "ChartFormState.h"
#include "RiskAssesment.h"

template <class T> class TRiskGroup
{
public:
    TRiskGroup(const QString &APrefix, TChartFormState &AState, T &ARecord, const QString &ATotalLabel,
               const QString &ATotalScoreLabel)
        : FPrefix(APrefix), FState(AState), FRecord(ARecord), FTotalScore(ATotalScoreLabel)
    {
        for (const auto &f : T::Factors()) {
            FOwn << LabelName(f) << Box(f);
            if (!f.Heading.isEmpty()) FOwn << HeadingName(f);
            FState.AddRule(Box(f), [this](TChartFormState &, bool) {
                if (!FLoading) Store();
            });
        }
        FOwn << ATotalLabel << ATotalScoreLabel;
        FState.AddRule(NABox(), [this](TChartFormState &s, bool checked) {
            for (const QString &name : FOwn) s.SetEnabled(name, !checked);
            if (!checked) return;
            for (const auto &f : T::Factors()) s.SetChecked(Box(f), false);
            Store();
        });
    }

    QString NABox() const { return FPrefix + "NA"; }
    QString Box(const TRiskFactor &f) const { return FPrefix + f.Field; }
    QString LabelName(const TRiskFactor &f) const { return "lb" + FPrefix + f.Field; }
    // The label of a heading; the cardiac group's three have names of their own.
    static QString HeadingName(const TRiskFactor &f)
    {
        if (f.Heading.startsWith("Canadian")) return "lbCanadianAngina";
        if (f.Heading.startsWith("Alveolar")) return "lbAlveolar";
        return "lbArhythmia";
    }

    // Shows the record: N/A, each box checked exactly when its field holds the factor's points, the stored
    // total; then the N/A rule as if its box had been clicked.
    void Load()
    {
        FLoading = true;
        struct TDone
        {
            bool &Flag;
            ~TDone() { Flag = false; }
        } done{FLoading};
        FState.SetChecked(NABox(), FRecord.NA());
        for (const auto &f : T::Factors()) FState.SetChecked(Box(f), ChartValue(FRecord, f.Field).toInt() == f.Points);
        ShowTotal();
        FLoading = false;
        FState.RunRules(NABox());
    }

    // The boxes into the record (points or 0, and N/A); the total shown again.
    void Store()
    {
        FRecord.SetNA(FState.Checked(NABox()));
        for (const auto &f : T::Factors()) SetChartValue(FRecord, f.Field, FState.Checked(Box(f)) ? f.Points : 0);
        ShowTotal();
    }

private:
    void ShowTotal() { FState.SetText(FTotalScore, QString::number(SumOfFactors(FRecord))); }

    QString FPrefix;
    TChartFormState &FState;
    T &FRecord;
    QString FTotalScore;
    QStringList FOwn;   // what N/A greys out
    bool FLoading = false;
};
