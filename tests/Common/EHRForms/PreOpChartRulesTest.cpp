// The pre-operative chart's rules without widgets: the risk scores and their groups, the pre-admission
// checklist's boxes and looks, the medical history's boxes and summaries, the medication grid's cells and
// summary, and local time against UTC around daylight-saving changes.

#include "ChartTime.h"
#include "MedReconcileRules.h"
#include "MedicalHistoryRules.h"
#include "PatientAllergy.h"
#include "PatientHospitalization.h"
#include "PreAdmissionCheckListRules.h"
#include "RiskAssessmentRules.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {
const QTimeZone NewYork("America/New_York");

template <class T> void SetAllFactors(T &r)
{
    for (const auto &f : T::Factors()) SetChartValue(r, f.Field, f.Points);
}
} // namespace

TEST(RiskScoreTest, TotalsAreThePlainSumOfTheStoredFields)
{
    TTourniquetRiskAssesment t;
    TCardiacRiskAssesment c;
    EXPECT_EQ(t.TotalRiskFactorScore(), 0);
    EXPECT_EQ(c.TotalScore(), 0);
    SetAllFactors(t);
    SetAllFactors(c);
    EXPECT_EQ(t.TotalRiskFactorScore(), 56);
    EXPECT_EQ(c.TotalScore(), 120);
    EXPECT_EQ(TTourniquetRiskAssesment::Factors().size(), 24u);
    EXPECT_EQ(TCardiacRiskAssesment::Factors().size(), 13u);
    t.SetNA(true);   // N/A is not consulted
    t.SetStroke(7);   // a value written by other means counts as it is
    EXPECT_EQ(t.TotalRiskFactorScore(), 58);
}

TEST(RiskScoreTest, AGroupStoresPointsGreysOutOnNAAndShowsItsTotal)
{
    TChartFormState s;
    TTourniquetRiskAssesment t;
    TRiskGroup<TTourniquetRiskAssesment> g("Tourniquet", s, t, "lbTotal", "lbTotalScore");
    g.Load();
    EXPECT_EQ(s.Text("lbTotalScore"), "0");

    struct
    {
        const char *Box;
        bool Checked;
        int Total;
    } steps[] = {{"TourniquetAge4060", true, 1}, {"TourniquetStroke", true, 6}, {"TourniquetStroke", false, 1},
                 {"TourniquetAgeOver60", true, 3}, {"TourniquetMultipleTraumaSpinalCordInjury", true, 8}};
    for (const auto &step : steps) {
        s.SetChecked(step.Box, step.Checked);
        EXPECT_EQ(s.Text("lbTotalScore").toInt(), step.Total) << step.Box;
        EXPECT_EQ(t.TotalRiskFactorScore(), step.Total) << step.Box;
    }
    EXPECT_EQ(t.AgeOver60(), 2);

    s.SetChecked("TourniquetNA", true);
    EXPECT_EQ(s.Text("lbTotalScore"), "0");
    EXPECT_TRUE(t.NA());
    EXPECT_EQ(t.Age4060(), 0);
    for (const char *name : {"TourniquetAge4060", "lbTourniquetAge4060", "lbTotal", "lbTotalScore"})
        EXPECT_FALSE(s.Enabled(name)) << name;
    EXPECT_TRUE(s.Enabled("TourniquetNA"));
    s.SetChecked("TourniquetNA", false);
    EXPECT_TRUE(s.Enabled("TourniquetAge4060"));
    EXPECT_FALSE(s.Checked("TourniquetAge4060"));
}

TEST(RiskScoreTest, AStoredRowShowsOnlyExactPointsAndNAClearsIt)
{
    struct
    {
        bool NA;
        int Age4060, AgeOver60, Stroke;
        bool Age4060Box, AgeOver60Box;
        int ShownTotal, StoredAfterClick;
    } cases[] = {
        {false, 1, 2, 0, true, true, 3, 8},      // exact points: checked
        {false, 1, 3, 0, true, false, 4, 6},     // an odd value: unchecked, still counted until the next click
        {true, 1, 2, 5, false, false, 0, 0},     // N/A: cleared and stored as zeros
    };
    for (const auto &c : cases) {
        TChartFormState s;
        TCardiacRiskAssesment unused;
        TTourniquetRiskAssesment t;
        t.SetNA(c.NA);
        t.SetAge4060(c.Age4060);
        t.SetAgeOver60(c.AgeOver60);
        t.SetStroke(c.Stroke);
        TRiskGroup<TTourniquetRiskAssesment> g("Tourniquet", s, t, "lbTotal", "lbTotalScore");
        g.Load();
        EXPECT_EQ(s.Checked("TourniquetAge4060"), c.Age4060Box);
        EXPECT_EQ(s.Checked("TourniquetAgeOver60"), c.AgeOver60Box);
        EXPECT_EQ(s.Text("lbTotalScore").toInt(), c.ShownTotal);
        if (!c.NA) s.SetChecked("TourniquetStroke", true);
        EXPECT_EQ(t.TotalRiskFactorScore(), c.StoredAfterClick);
    }
}

TEST(PreAdmissionCheckListRulesTest, BoxesFollowTheirRules)
{
    TChartFormState s;
    ConfigureCheckListRules(s);
    // Anesthesia: one kind at most.
    s.SetChecked("AnesthesiaLocal", true);
    s.SetChecked("AnesthesiaMAC", true);
    EXPECT_FALSE(s.Checked("AnesthesiaLocal"));
    s.SetChecked("AnesthesiaMAC", false);
    EXPECT_FALSE(s.Checked("AnesthesiaSpinal"));

    // Labs N/A clears every lab box, the MRSA results too, and the other comments through their box.
    s.SetChecked("LabsOtherOrdered", true);
    s.SetText("LabsOtherComments", "Lipase");
    s.SetChecked("LabsMRSAPending", true);
    s.SetChecked("LabsCBCReceived", true);
    EXPECT_TRUE(s.Enabled("lbLabsOtherComments"));
    s.SetChecked("LabsNA", true);
    for (const char *box : {"LabsOtherOrdered", "LabsMRSAPending", "LabsCBCReceived"}) {
        EXPECT_FALSE(s.Checked(box)) << box;
        EXPECT_FALSE(s.Enabled(box)) << box;
    }
    EXPECT_EQ(s.Text("LabsOtherComments"), "");
    EXPECT_FALSE(s.Enabled("LabsOtherComments"));
    EXPECT_FALSE(s.Enabled("lbLabsReceived2"));
    s.SetChecked("LabsNA", false);
    EXPECT_TRUE(s.Enabled("LabsCBCReceived"));
    EXPECT_FALSE(s.Checked("LabsCBCReceived"));
    EXPECT_FALSE(s.Enabled("LabsOtherComments"));   // its box is still unchecked

    // Clearance N/A empties its texts; unchecking it enables both texts, whatever their boxes show.
    s.SetChecked("ClearanceMedical", true);
    s.SetText("ClearanceMedicalText", "PCP letter");
    s.SetText("ClearanceComments", "Call Monday");
    s.SetChecked("ClearanceNA", true);
    EXPECT_EQ(s.Text("ClearanceMedicalText"), "");
    EXPECT_EQ(s.Text("ClearanceComments"), "");
    EXPECT_FALSE(s.Checked("ClearanceMedical"));
    s.SetChecked("ClearanceNA", false);
    EXPECT_TRUE(s.Enabled("ClearanceMedicalText"));
    EXPECT_TRUE(s.Enabled("ClearanceOtherText"));

    // Advance directives "Yes" and "No" may both be ticked.
    s.SetChecked("AdvancedDirectivesYes", true);
    s.SetChecked("AdvancedDirectivesNo", true);
    EXPECT_TRUE(s.Checked("AdvancedDirectivesYes"));
}

TEST(PreAdmissionCheckListRulesTest, AStoredRowIsShownAsTheRulesAllow)
{
    TChartFormState s;
    s.AddOtherText("AdvancedDirectivesCopyMailed", "AdvancedDirectivesCopyMailedText");
    s.AddOtherText("ClearanceMedical", "ClearanceMedicalText");
    s.AddOtherText("ClearanceOther", "ClearanceOtherText");
    TPreAdmissionCheckList r;
    r.SetAnesthesiaLocal(true);
    r.SetAnesthesiaGeneral(true);
    r.SetTestNA(true);
    r.SetTestCXROrdered(true);
    r.SetTestOtherComments("stored without its box");
    r.SetLabsOtherComments("also without its box");
    LoadStateFromRecord(s, r, {"AnesthesiaLocal", "AnesthesiaGeneral", "TestNA", "TestCXROrdered", "TestOtherComments",
                               "LabsOtherComments"});
    // As the window does: the row shown first by the sheet alone, then the checklist's rules run over it.
    ConfigureCheckListRules(s);
    RerunCheckListRules(s);
    EXPECT_FALSE(s.Checked("AnesthesiaLocal"));   // the later kind wins
    EXPECT_TRUE(s.Checked("AnesthesiaGeneral"));
    EXPECT_FALSE(s.Checked("TestCXROrdered"));
    EXPECT_FALSE(s.Enabled("TestCXROrdered"));
    EXPECT_EQ(s.Text("TestOtherComments"), "");
    EXPECT_EQ(s.Text("LabsOtherComments"), "");
    EXPECT_FALSE(s.Enabled("AdvancedDirectivesCopyMailedText"));
}

TEST(PreAdmissionCheckListRulesTest, OpenUntilMarkedCompletedThenCompletedForGood)
{
    TPreAdmissionCheckList open;
    struct
    {
        bool Completed;
        TCheckListLook Look;
    } cases[] = {{false, {true, true, false}}, {true, {false, false, true}}};
    for (const auto &c : cases) {
        open.SetCompleted(c.Completed);
        EXPECT_EQ(CheckListLook(open), c.Look) << c.Completed;
    }
    open.SetCompleted(false);
    open.SetPreAdmissionCheckListPK(12);
    const auto completed = CompletedCopy(open, "NURSE", EncodeDateTime(2026, 3, 1, 14, 0, 0, 0));
    EXPECT_FALSE(open.Completed());   // the window's record changes only once the completed copy is saved
    EXPECT_TRUE(completed->Completed());
    EXPECT_EQ(completed->CompletedBy(), "NURSE");
    EXPECT_EQ(completed->PreAdmissionCheckListPK(), 12);
    EXPECT_EQ(CheckListLook(*completed), (TCheckListLook{false, false, true}));
}

TEST(MedicalHistoryRulesTest, BoxesEnableTheirTextsAndExcludeEachOther)
{
    TChartFormState s;
    ConfigureMedicalHistoryRules(s);
    // Both allergy flags stored: both shown; from then on they exclude each other, NKDA stays apart.
    s.SetChecked(LatexFlag, true);
    s.SetChecked(NoAllergiesFlag, true);
    AddAllergyFlagRule(s);
    EXPECT_TRUE(s.Checked(LatexFlag));
    EXPECT_TRUE(s.Checked(NoAllergiesFlag));
    s.SetChecked(NoDrugAllergiesFlag, true);
    EXPECT_TRUE(s.Checked(LatexFlag));
    s.SetChecked(LatexFlag, false);
    s.SetChecked(LatexFlag, true);
    EXPECT_FALSE(s.Checked(NoAllergiesFlag));

    struct
    {
        const char *Box, *Text;
    } enabling[] = {{"Cardiologist", "CardiologistNamePhone"}, {"Cardiologist", "CardiologistLastVisit"},
                    {"Pulmonologist", "PulmonologistLastVist"}, {"OtherProblemsBox", "OtherProblems"},
                    {"MRSA_VRE_MDRO", "MRSA_VRE_MDRO_Comments"}, {"Alchohol", "AlchoholFrequency"},
                    {"Addiction", "AddictionText"}, {"AnesthesiaComplications", "AnesthesiaComplicationsExplain"}};
    for (const auto &e : enabling) {
        EXPECT_FALSE(s.Enabled(e.Text)) << e.Text;
        s.SetChecked(e.Box, true);
        EXPECT_TRUE(s.Enabled(e.Text)) << e.Text;
        s.SetText(e.Text, "x");
        s.SetChecked(e.Box, false);
        EXPECT_FALSE(s.Enabled(e.Text)) << e.Text;
        EXPECT_EQ(s.Text(e.Text), "") << e.Text;
    }

    // Tobacco: one choice; "No" empties the length, unchecking leaves it.
    s.SetText("TobaccoLengthOfTime", "10 years");
    EXPECT_TRUE(s.Enabled("TobaccoLengthOfTime"));
    s.SetChecked("TobaccoYes", true);
    s.SetChecked("TobaccoStopped", true);
    EXPECT_FALSE(s.Checked("TobaccoYes"));
    EXPECT_EQ(s.Text("TobaccoLengthOfTime"), "10 years");
    s.SetChecked("TobaccoNo", true);
    EXPECT_FALSE(s.Checked("TobaccoStopped"));
    EXPECT_EQ(s.Text("TobaccoLengthOfTime"), "");
    EXPECT_FALSE(s.Enabled("TobaccoLengthOfTime"));
    s.SetChecked("TobaccoNo", false);
    EXPECT_FALSE(s.Enabled("TobaccoLengthOfTime"));

    // Feeling safe: the reason only with "No".
    EXPECT_FALSE(s.Enabled("FeelSafeAtHomeText"));
    s.SetChecked("FeelSafeAtHomeNo", true);
    EXPECT_TRUE(s.Enabled("FeelSafeAtHomeText"));
    s.SetText("FeelSafeAtHomeText", "stairs");
    s.SetChecked("FeelSafeAtHomeYes", true);
    EXPECT_FALSE(s.Checked("FeelSafeAtHomeNo"));
    EXPECT_EQ(s.Text("FeelSafeAtHomeText"), "");
}

TEST(MedicalHistoryRulesTest, SummariesOfAllergiesAndSurgeries)
{
    TPatientAllergyList allergies;
    auto allergy = [&](const char *name, const char *reaction, bool alert) {
        auto a = std::make_unique<TPatientAllergy>();
        a->SetAllergy(name);
        a->SetReaction(reaction);
        a->SetAlert(alert);
        allergies.Add(std::move(a));
    };
    allergy("Penicillin", "Hives", true);
    allergy("Latex Allergy", "Rash", true);
    allergy("Codeine", "Nausea", false);
    allergy("Sulfa", "   ", true);
    allergy("latex allergy", "", true);
    EXPECT_EQ(AllergiesText(&allergies), "Penicillin (Hives), Sulfa, latex allergy");
    EXPECT_EQ(AllergiesText(nullptr), "");

    TPatientHospitalizationList lines;
    for (auto [reason, date, removed] : {std::tuple{"Appendectomy", "1998", -1.0}, {"Knee scope", " ", 45000.0}}) {
        auto h = std::make_unique<TPatientHospitalization>();
        h->SetHospitalizationReason(reason);
        h->SetHospitalizationDate(date);
        h->SetRemoved(removed);
        lines.Add(std::move(h));
    }
    EXPECT_EQ(SurgeriesText(&lines), "Appendectomy (1998), Knee scope");
}

TEST(ChartTimeTest, LocalTimesAroundDaylightSavingChanges)
{
    ASSERT_TRUE(NewYork.isValid());
    struct
    {
        TDateTime Local;
        bool Exists;
        TDateTime Utc;
    } cases[] = {
        {EncodeDateTime(2026, 1, 15, 9, 0, 0, 0), true, EncodeDateTime(2026, 1, 15, 14, 0, 0, 0)},    // EST
        {EncodeDateTime(2026, 7, 1, 12, 0, 0, 0), true, EncodeDateTime(2026, 7, 1, 16, 0, 0, 0)},     // EDT
        {EncodeDateTime(2026, 3, 8, 2, 30, 0, 0), false, 0},                                          // skipped
        {EncodeDateTime(2026, 3, 8, 3, 0, 0, 0), true, EncodeDateTime(2026, 3, 8, 7, 0, 0, 0)},
        {EncodeDateTime(2026, 11, 1, 1, 30, 0, 0), true, EncodeDateTime(2026, 11, 1, 6, 30, 0, 0)},   // twice: standard
        {EncodeDate(2026, 11, 1), true, EncodeDateTime(2026, 11, 1, 4, 0, 0, 0)},                     // midnight, EDT
    };
    for (const auto &c : cases) {
        const auto utc = LocalToUtc(c.Local, NewYork);
        ASSERT_EQ(utc.has_value(), c.Exists) << c.Local;
        if (!c.Exists) continue;
        EXPECT_EQ(DateTimeToMSecs(*utc), DateTimeToMSecs(c.Utc)) << c.Local;
        EXPECT_EQ(DateTimeToMSecs(UtcToLocal(*utc, NewYork)), DateTimeToMSecs(c.Local)) << c.Local;
    }
}

TEST(MedReconcileRulesTest, CellsShowAndStoreTheRecord)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TMedReconcile m;
    struct
    {
        int Column;
        QVariant Value;
        bool AdmissionContinue, AdmissionDiscontinue;
        const char *Shown;
    } drops[] = {{mcAdmission, "Continue", true, false, "Continue"},
                 {mcAdmission, "Discontinue", false, true, "Discontinue"},
                 {mcAdmission, "", false, false, ""}};
    for (const auto &d : drops) {
        EXPECT_TRUE(StoreMedCell(m, d.Column, d.Value, NewYork));
        EXPECT_EQ(m.AdmissionContinue(), d.AdmissionContinue);
        EXPECT_EQ(m.AdmissionDiscontinue(), d.AdmissionDiscontinue);
        EXPECT_EQ(MedCell(m, d.Column, NewYork).toString(), d.Shown);
    }
    StoreMedCell(m, mcDischarge, "Continue", NewYork);
    EXPECT_TRUE(m.DischargeContinue());
    EXPECT_FALSE(StoreMedCell(m, mcPK, 7, NewYork));
    StoreMedCell(m, mcReferPCP, true, NewYork);
    EXPECT_TRUE(m.ReferPCP());
    StoreMedCell(m, mcReferPCP, "False", NewYork);
    EXPECT_FALSE(m.ReferPCP());

    // The last dose: a time without a date gives none; date then time, in local time, stored in UTC.
    StoreMedCell(m, mcLastDoseTime, "8:15 AM", NewYork);
    EXPECT_LT(m.LastDose(), 1);
    StoreMedCell(m, mcLastDoseDate, "11/1/2026", NewYork);
    EXPECT_EQ(DateTimeToMSecs(m.LastDose()), DateTimeToMSecs(EncodeDateTime(2026, 11, 1, 4, 0, 0, 0)));
    StoreMedCell(m, mcLastDoseTime, "8:15:00 AM", NewYork);
    EXPECT_EQ(DateTimeToMSecs(m.LastDose()), DateTimeToMSecs(EncodeDateTime(2026, 11, 1, 13, 15, 0, 0)));
    // What the cell shows reads back to the same day, again and again.
    EXPECT_EQ(MedCell(m, mcLastDoseDate, NewYork).toString(), "11/1/2026");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(StoreMedCell(m, mcLastDoseDate, MedCell(m, mcLastDoseDate, NewYork), NewYork));
    EXPECT_EQ(DateTimeToMSecs(m.LastDose()), DateTimeToMSecs(EncodeDateTime(2026, 11, 1, 13, 15, 0, 0)));
    StoreMedCell(m, mcLastDoseDate, "7/4/26", NewYork);   // a two-digit year; the shown time is kept
    EXPECT_EQ(DateTimeToMSecs(m.LastDose()), DateTimeToMSecs(EncodeDateTime(2026, 7, 4, 12, 15, 0, 0)));
    StoreMedCell(m, mcLastDoseTime, "0800", NewYork);
    EXPECT_EQ(DateTimeToMSecs(m.LastDose()), DateTimeToMSecs(EncodeDateTime(2026, 7, 4, 12, 0, 0, 0)));
    // Text that does not read is refused and changes nothing, never midnight or another century.
    EXPECT_FALSE(StoreMedCell(m, mcLastDoseTime, "not a time", NewYork));
    EXPECT_FALSE(StoreMedCell(m, mcLastDoseDate, "7/4", NewYork));
    EXPECT_EQ(DateTimeToMSecs(m.LastDose()), DateTimeToMSecs(EncodeDateTime(2026, 7, 4, 12, 0, 0, 0)));
    StoreMedCell(m, mcLastDoseDate, "", NewYork);
    EXPECT_LT(m.LastDose(), 1);
    EXPECT_TRUE(MedCell(m, mcLastDoseTime, NewYork).isNull());
}

TEST(MedReconcileRulesTest, SummaryComesFromTheStoredRows)
{
    auto row = [](int key, bool list, bool recall, bool other, const char *text, bool reviewed) {
        auto m = std::make_unique<TMedReconcile>();
        m->SetMedReconcilePK(key);
        m->SetPatientMedicationList(list);
        m->SetPatientOrFamilyRecall(recall);
        m->SetOther(other);
        m->SetOtherText(text);
        m->SetReviewed(reviewed);
        m->SetCopyToPatient(reviewed);
        return m;
    };
    struct
    {
        std::vector<std::tuple<int, bool, bool, bool, const char *, bool>> Rows;
        TMedSummary Expected;
    } cases[] = {
        {{}, {true, false, false, "", false, false}},                                        // a new list
        {{{0, false, false, false, "", false}}, {true, false, false, "", false, false}},    // new rows never count
        {{{5, false, false, false, "", true}}, {false, false, false, "", true, true}},
        {{{5, false, false, true, "Pharmacy", true}, {6, false, false, true, "Chart", true}},
         {false, false, true, "Chart", true, true}},
        {{{5, true, false, true, "x", true}, {6, true, false, true, "y", false}}, {true, false, false, "", false, false}},
        {{{5, false, true, false, "", true}}, {false, true, false, "", true, true}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        TMedReconcileList list;
        for (const auto &[k, l, r, o, t, rv] : cases[i].Rows) list.Add(row(k, l, r, o, t, rv));
        EXPECT_EQ(SummaryOfStoredRows(list), cases[i].Expected) << i;
    }
}

TEST(MedReconcileRulesTest, ValidationSourcesAndVerification)
{
    TMedReconcileList list;
    auto add = [&](const char *name, const char *dose, const char *route, const char *freq) {
        auto m = std::make_unique<TMedReconcile>();
        m->SetDrugName(name);
        m->SetDosage(dose);
        m->SetRoute(route);
        m->SetFrequency(freq);
        list.Add(std::move(m));
    };
    add("", "5 mg", "", "");   // no name: not checked
    EXPECT_EQ(ValidateMeds(list), "");
    add("Lisinopril", " ", "PO", "Daily");
    EXPECT_EQ(ValidateMeds(list), "You must enter dosages for all records.");
    list.Get(1)->SetDosage("10 mg");
    list.Get(1)->SetRoute("");
    EXPECT_EQ(ValidateMeds(list), "You must enter a route for all records.");
    list.Get(1)->SetRoute("PO");
    list.Get(1)->SetFrequency("");
    EXPECT_EQ(ValidateMeds(list), "You must enter a frequency for all records.");

    auto padded = PaddedMedList(nullptr, 3, 4, "4-ACC-3");
    EXPECT_EQ(padded->Count(), MedGridRows);
    EXPECT_EQ(padded->Get(13)->AccNo(), "4-ACC-3");
    MarkMedsVerified(*padded, "NURSE", 46000.5);
    EXPECT_EQ(padded->Get(0)->VerifiedBy(), "NURSE");
    EXPECT_EQ(padded->Get(13)->Verified(), 46000.5);

    TChartFormState s;
    ConfigureMedSourceRules(s);
    s.SetChecked("Other", true);
    s.SetText("OtherText", "Pharmacy printout");
    s.SetChecked("PatientOrFamilyRecall", true);
    EXPECT_FALSE(s.Checked("Other"));
    EXPECT_EQ(s.Text("OtherText"), "");
    EXPECT_FALSE(s.Enabled("OtherText"));
    s.SetChecked("PatientMedicationList", true);
    EXPECT_FALSE(s.Checked("PatientOrFamilyRecall"));
}
