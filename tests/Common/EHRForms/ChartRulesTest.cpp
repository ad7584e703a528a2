// The check-box rules of the care plans and the standing orders, driven without widgets.

#include "DischargeNursingCare.h"
#include "PeriOpNursingCare.h"
#include "PostOpNursingCare.h"
#include "PreOpNursingCare.h"
#include "StandingPhysicianOrdersSheet.h"

#include <gtest/gtest.h>

namespace {

struct TWindowRules
{
    const char *Window;
    const TChartSheet &Sheet;
    QStringList Outcomes;   // prefixes of the exclusive "Met" / "NotMet" pairs
    QStringList Others;     // boxes that enable "<box>Text"
    int Columns;            // columns the window shows and saves
};

std::vector<TWindowRules> Windows()
{
    return {
        {"pre-op", TfmPreOpNursingCarePlan::Sheet(),
         {"PreOpAnxietyOutcome", "PreOpDVTOutcome", "PreOpProcedureKnowledgeOutcome"},
         {"LearnPrefOther", "LearnSupportOther", "LearnBarrierOther", "PreOpAnxietyOther", "PreOpDVTOther",
          "PreOpProcedureKnowledgeOther"},
         48},
        {"perioperative", TfmPeriOpNursingCarePlan::Sheet(),
         {"SkinIntegrityOutcome", "InjuryOutcome", "InfectionRiskOutcome"},
         {"SkinIntegrityOther", "InjuryPotentialOther", "InjuryOther", "InfectionRiskPolicyOther"},
         36},
        {"post-op", TfmPostOpNursingCarePlan::Sheet(),
         {"ComfortOutcome", "GasExchangeOutcome", "FallRiskOutcome"},
         {"ComfortOther", "GasExchangeOther", "FallRiskOther"},
         25},
        {"discharge", TfmDischargeNursingCarePlan::Sheet(),
         {"HomecareNeedsOutcome", "FallRiskOutcome"},
         {"HomecareNeedsOther", "FallRiskOther"},
         18},
        {"standing orders", TfmStandingPhysicianOrdersSheet::Sheet(), {}, {"PostOpLiquidAdvanceToOther", "PostOpOther"}, 29},
    };
}

QMap<QString, bool> Boxes(const TChartFormState &s, const QStringList &columns)
{
    QMap<QString, bool> boxes;
    for (const QString &c : columns) boxes[c] = s.Checked(c);
    return boxes;
}

} // namespace

TEST(ChartRulesTest, EachWindowHasItsOutcomePairsAndOtherTextsAndNoOtherRule)
{
    for (const auto &w : Windows()) {
        QStringList columns = SheetColumns(w.Sheet);
        EXPECT_EQ(columns.size(), w.Columns) << w.Window;
        EXPECT_EQ(columns.removeDuplicates(), 0) << w.Window;
        TChartFormState s;
        ConfigureRules(w.Sheet, s);
        for (const QString &other : w.Others) EXPECT_FALSE(s.Enabled(other + "Text")) << w.Window << " " << other.toStdString();

        // A box without a rule changes nothing but itself, also when every other box is checked.
        for (const QString &c : columns) {
            if (c.endsWith("Text") || w.Others.contains(c) || c.contains("Outcome")) continue;
            TChartFormState t;
            ConfigureRules(w.Sheet, t);
            for (const QString &o : columns) t.SetChecked(o, !o.contains("NotMet"));
            auto before = Boxes(t, columns);
            t.SetChecked(c, false);
            before[c] = false;
            EXPECT_EQ(Boxes(t, columns), before) << w.Window << " " << c.toStdString();
        }
    }
}

TEST(ChartRulesTest, MetAndNotMetExcludeEachOtherWithinTheirGroupOnly)
{
    for (const auto &w : Windows()) {
        for (const QString &outcome : w.Outcomes) {
            TChartFormState s;
            ConfigureRules(w.Sheet, s);
            for (const QString &o : w.Outcomes) s.SetChecked(o + "Met", true);
            struct
            {
                const char *Click;
                bool Checked;
                bool Met, NotMet;
            } steps[] = {
                {"NotMet", true, false, true},    // "Not Met" takes "Met" out
                {"Met", true, true, false},       // and back
                {"Met", false, false, false},     // unchecking leaves both empty
                {"NotMet", true, false, true},
                {"NotMet", false, false, false},
            };
            for (const auto &step : steps) {
                s.SetChecked(outcome + step.Click, step.Checked);
                EXPECT_EQ(s.Checked(outcome + "Met"), step.Met) << w.Window << " " << outcome.toStdString() << " " << step.Click;
                EXPECT_EQ(s.Checked(outcome + "NotMet"), step.NotMet) << w.Window << " " << outcome.toStdString();
                for (const QString &o : w.Outcomes) {
                    if (o != outcome) {
                        EXPECT_TRUE(s.Checked(o + "Met")) << w.Window << " " << o.toStdString();
                    }
                }
            }
        }
    }
}

TEST(ChartRulesTest, AnOtherBoxEnablesItsTextAndUncheckingEmptiesIt)
{
    for (const auto &w : Windows()) {
        for (const QString &other : w.Others) {
            const QString text = other + "Text";
            TChartFormState s;
            ConfigureRules(w.Sheet, s);
            QStringList changed;
            s.OnChanged = [&](const QString &name) { changed << name; };
            s.SetChecked(other, true);
            EXPECT_TRUE(s.Enabled(text)) << w.Window << " " << other.toStdString();
            s.SetText(text, "explained");
            s.SetChecked(other, true);   // the same state: no rule runs
            EXPECT_EQ(s.Text(text), "explained");
            s.SetChecked(other, false);
            EXPECT_FALSE(s.Enabled(text)) << w.Window;
            EXPECT_EQ(s.Text(text), "") << w.Window;
            EXPECT_EQ(changed, (QStringList{other, text, text, other, text})) << w.Window;
            EXPECT_TRUE(s.Modified());
        }
    }
}

TEST(ChartRulesTest, ShowingAStoredRowRunsTheRulesBoxByBox)
{
    TNursingCarePlanPostOp stored;
    stored.SetComfortOutcomeMet(true);
    stored.SetComfortOutcomeNotMet(true);   // both stored: the later box wins
    stored.SetGasExchangeOther(false);
    stored.SetGasExchangeOtherText("kept while unchecked");
    stored.SetFallRiskOther(true);
    stored.SetFallRiskOtherText("stored text");
    const TChartSheet &sheet = TfmPostOpNursingCarePlan::Sheet();
    TChartFormState s;
    ConfigureRules(sheet, s);
    LoadStateFromRecord(s, stored, SheetColumns(sheet));
    EXPECT_FALSE(s.Checked("ComfortOutcomeMet"));
    EXPECT_TRUE(s.Checked("ComfortOutcomeNotMet"));
    EXPECT_FALSE(s.Enabled("GasExchangeOtherText"));
    EXPECT_EQ(s.Text("GasExchangeOtherText"), "kept while unchecked");
    EXPECT_TRUE(s.Enabled("FallRiskOtherText"));
    EXPECT_EQ(s.Text("FallRiskOtherText"), "stored text");
    EXPECT_FALSE(s.Modified());

    // Saving copies the disabled text back unchanged, and only the window's columns.
    TNursingCarePlanPostOp saved;
    saved.SetAccNo("1-MAR-1");
    SaveStateToRecord(s, saved, SheetColumns(sheet));
    EXPECT_EQ(saved.GasExchangeOtherText(), "kept while unchecked");
    EXPECT_TRUE(saved.ComfortOutcomeNotMet());
    EXPECT_FALSE(saved.ComfortOutcomeMet());
    EXPECT_EQ(saved.AccNo(), "1-MAR-1");
}

TEST(ChartRulesTest, TheStandingOrdersKeepTheirObservationHours)
{
    TStandingPhysicianOrders stored;
    stored.SetPostOpObserveHours(-3);
    stored.SetPostOpAncef1Gram(true);
    stored.SetPreOpAncef1Gram(true);
    stored.SetPreOpAncef2Gram(true);   // both doses may be ordered
    const TChartSheet &sheet = TfmStandingPhysicianOrdersSheet::Sheet();
    TChartFormState s;
    ConfigureRules(sheet, s);
    LoadStateFromRecord(s, stored, SheetColumns(sheet));
    EXPECT_EQ(s.Number("PostOpObserveHours"), -3);
    EXPECT_TRUE(s.Checked("PreOpAncef1Gram"));
    EXPECT_TRUE(s.Checked("PreOpAncef2Gram"));
    s.SetNumber("PostOpObserveHours", 1200);
    TStandingPhysicianOrders saved(stored);
    SaveStateToRecord(s, saved, SheetColumns(sheet));
    EXPECT_EQ(saved.PostOpObserveHours(), 1200);
    EXPECT_EQ(saved.PreOpAnesthesiaProtocolInitiated(), -1.0);   // no window shows it; the record keeps it
}
