// The pre-operative chart over a real admission on both engines: what each record and list sends and reads
// back, and the windows' main paths (risk assessment, pre-admission checklist, medical history with its two
// dialogs, medication reconciliation).

#include "ChartTestHelpers.h"
#include "ChartTime.h"
#include "MediciationReconciliation.h"
#include "PatientListDialogs.h"
#include "PatientMedicalHistory.h"
#include "PerioperativeRiskAssessment.h"
#include "PreAdmitChkListForm.h"
#include "TDBGrid.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Most checks here write through a record, a list or a window and then read the tables with plain
// SQL, so a mistake made alike in writing and reading back cannot hide. The base fixture supplies
// Patient, AdmissionPK and the chart connection; many queries have no WHERE clause because the
// table holds only the rows the test put there. Message boxes and dialogs are scripted: an answer
// or a modal handler is registered before the action that opens the box, and the texts shown are
// collected for checking afterwards.
class PreOpChartDbTest : public TChartDbTest
{
protected:
    QVariant Scalar(const QString &sql) { return ChartConn().ExecScalar(sql); }
    bool IsNull(const QString &sql) { return Scalar(sql).isNull(); }
};

} // namespace

// Takes three kinds of record in turn, saving each one directly without a window. Each part ends
// with one row in its table, so a repeated Save has to update by key and not insert.
TEST_F(PreOpChartDbTest, RecordsSendNullsStampsAndTheSignedInUserAsTheyShould)
{
    // Medical history: unset dates go as NULL, a date after 1 January 1900 as it is; the columns the window does
    // not keep are never written.
    ChartConn().ExecSQL("INSERT INTO MedicalHistory (PatientPK, AdmissionPK, PreviousSurgeries, LatexAllergy) "
                        "VALUES (:P, :A, 'Appendix', 1)", {{"P", Patient}, {"A", AdmissionPK}});
    auto history = TMedicalHistoryList::GetAllForAdmission(AdmissionPK);
    ASSERT_TRUE(history);
    // The copy carries the stored row's key, so the Save below updates that row; the row count at
    // the end of this part confirms it.
    TMedicalHistory h(*history->Get(0));
    EXPECT_EQ(h.PreviousSurgeries(), "Appendix");
    // TDateTime counts days from 30 December 1899, so 2.0 is exactly midnight on 1 January 1900
    // and counts as unset. The 2.5 given to the next date is noon of that day, which is already
    // later, so it is stored.
    h.SetCardiologistLastVisit(2.0);
    h.SetPregnancy(2.5);
    // These two setters change only the object. After Save the columns still hold the 1 and
    // 'Appendix' put in by the INSERT, so the values of columns this record does not write survive
    // it.
    h.SetLatexAllergy(false);
    h.SetPreviousSurgeries("changed");
    h.Save();
    EXPECT_TRUE(IsNull("SELECT CardiologistLastVisit FROM MedicalHistory"));
    EXPECT_FALSE(IsNull("SELECT Pregnancy FROM MedicalHistory"));
    EXPECT_EQ(Scalar("SELECT PreviousSurgeries FROM MedicalHistory").toString(), "Appendix");
    EXPECT_EQ(Scalar("SELECT LatexAllergy FROM MedicalHistory").toInt(), 1);
    EXPECT_EQ(ChartRows("MedicalHistory"), 1);

    // Risk records: the last update in UTC, by the signed-in user.
    TTourniquetRiskAssesment t;
    t.SetPatientPK(Patient);
    t.SetAdmissionPK(AdmissionPK);
    t.SetStroke(5);
    // Taken before the save, so the stored stamp can be at most slightly later. The tolerance
    // below is 60.0 / 86400, one minute as a fraction of a day; a stamp in local time would miss
    // it wherever the zone differs from UTC.
    const TDateTime before = UtcNow();
    t.Save();
    const int key = t.TourniquetRiskAssesmentPK();
    ASSERT_GT(key, 0);
    // The first Save put the new key into the object. The second must find it there and leave it
    // alone, or the admission would gain another row.
    t.Save();
    EXPECT_EQ(t.TourniquetRiskAssesmentPK(), key);
    auto stored = TTourniquetRiskAssesmentList::GetAllForAdmission(AdmissionPK);
    EXPECT_NEAR(stored->Get(0)->LastUpdated(), before, 60.0 / 86400);
    EXPECT_EQ(stored->Get(0)->LastUpdatedBy(), "NURSE");
    EXPECT_EQ(stored->Get(0)->TotalRiskFactorScore(), 5);

    // Checklist: no completer while open; a completed one without a name is completed by the signed-in user.
    TPreAdmissionCheckList c;
    c.SetPatientPK(Patient);
    c.SetAdmissionPK(AdmissionPK);
    // A name without the completed mark must not reach the table: the record sends NULL for the
    // name and the date while Completed is false.
    c.SetCompletedBy("left over");
    c.Save();
    EXPECT_TRUE(IsNull("SELECT CompletedBy FROM PreAdmissionCheckList"));
    EXPECT_TRUE(IsNull("SELECT CompletedDate FROM PreAdmissionCheckList"));
    c.SetCompleted(true);
    // Spaces alone count as no name, so the signed-in user is filled in. The date set on the next
    // line is a real one and is kept, not replaced by the time of the save.
    c.SetCompletedBy("  ");
    c.SetCompletedDate(EncodeDateTime(2026, 3, 2, 15, 0, 0, 0));
    c.Save();
    auto checklist = TPreAdmissionCheckListList::GetAllForAdmission(AdmissionPK);
    EXPECT_EQ(checklist->Get(0)->CompletedBy(), "NURSE");
    EXPECT_EQ(checklist->Get(0)->CompletedDate(), EncodeDateTime(2026, 3, 2, 15, 0, 0, 0));
    EXPECT_EQ(ChartRows("PreAdmissionCheckList"), 1);
}

// For each list the number returned by Save is the number of lines sent, not the number held:
// blank lines are skipped without an error. Lists read back carry their keys, so saving them again
// changes rows and adds none.
TEST_F(PreOpChartDbTest, ListsSendTheirLinesAndReloadWithKeys)
{
    // Medications: named rows only, the other source's text only with "Other", verification only when set.
    auto meds = PaddedMedList(nullptr, AdmissionPK, Patient, "1-ACC");
    meds->Get(0)->SetDrugName("Lisinopril");
    meds->Get(0)->SetOtherText("not sent");
    meds->Get(1)->SetDrugName("Aspirin");
    meds->Get(1)->SetOther(true);
    meds->Get(1)->SetOtherText("Pharmacy list");
    meds->Get(1)->SetLastDose(EncodeDateTime(2026, 3, 1, 13, 0, 0, 0));
    // A dose does not make a line worth saving; only the drug name does. Three lines are touched
    // here and Save reports 2.
    meds->Get(2)->SetDosage("dose without a name");
    EXPECT_EQ(meds->Save(), 2);
    auto stored = TMedReconcileList::GetAllForAdmission(AdmissionPK);
    ASSERT_EQ(stored->Count(), 2);
    EXPECT_GT(stored->Get(0)->MedReconcilePK(), 0);
    EXPECT_EQ(stored->Get(0)->OtherText(), "");
    EXPECT_EQ(stored->Get(1)->OtherText(), "Pharmacy list");
    EXPECT_EQ(stored->Get(1)->LastDose(), EncodeDateTime(2026, 3, 1, 13, 0, 0, 0));
    EXPECT_EQ(stored->Get(0)->CreatedBy(), "NURSE");
    // MAX skips NULLs, so a NULL result over the two rows means that neither has a verification
    // time.
    EXPECT_TRUE(IsNull("SELECT MAX(Verified) FROM MedReconcile"));
    MarkMedsVerified(*stored, "SECOND", EncodeDateTime(2026, 3, 1, 14, 0, 0, 0));
    EXPECT_EQ(stored->Save(), 2);   // with their keys: updated, not added
    EXPECT_EQ(ChartRows("MedReconcile"), 2);
    EXPECT_EQ(TMedReconcileList::GetAllForAdmission(AdmissionPK)->Get(1)->VerifiedBy(), "SECOND");
    // An empty list is a valid input: nothing is sent and the count is 0.
    EXPECT_EQ(TMedReconcileList().Save(), 0);

    // Hospitalizations: lines with a reason, a blank date NULL, a removal with the signed-in user.
    TPatientHospitalizationList lines;
    // The first reason keeps its trailing space when stored, while the one made only of spaces
    // drops its whole line, date included. The third line is kept with its blank date as NULL.
    // That leaves 2 of the 3.
    for (auto [reason, date] : {std::pair{"Appendectomy ", "1998"}, {"   ", "2001"}, {"Knee scope", "  "}}) {
        auto h = std::make_unique<TPatientHospitalization>();
        h->SetPatientPK(Patient);
        h->SetHospitalizationReason(reason);
        h->SetHospitalizationDate(date);
        lines.Add(std::move(h));
    }
    EXPECT_EQ(lines.Save(), 2);
    auto again = TPatientHospitalizationList::GetAllForPatient(Patient);
    ASSERT_EQ(again->Count(), 2);
    EXPECT_EQ(again->Get(0)->HospitalizationReason(), "Appendectomy ");
    EXPECT_TRUE(IsNull("SELECT HospitalizationDate FROM PatientHospitalization WHERE HospitalizationReason = 'Knee scope'"));
    // The time of day is given on purpose: what comes back below is 1 February 2026 with no time,
    // so this field keeps the day only.
    again->Get(1)->SetRemoved(EncodeDateTime(2026, 2, 1, 9, 30, 0, 0));
    // Changing the user between the two saves shows that the remover's name is taken at the time
    // of the save, not from the user who first stored the line.
    CurrentUserName = "SECOND";
    // Both lines are sent, the unchanged one too. A removal by date leaves the row in the table
    // and in the list, unlike a line deleted in the dialog.
    EXPECT_EQ(again->Save(), 2);
    EXPECT_EQ(ChartRows("PatientHospitalization"), 2);
    EXPECT_EQ(Scalar("SELECT RemovedBy FROM PatientHospitalization WHERE HospitalizationReason = 'Knee scope'").toString(), "SECOND");
    EXPECT_EQ(TPatientHospitalizationList::GetAllForPatient(Patient)->Get(1)->Removed(), EncodeDate(2026, 2, 1));
    // A patient without lines gives a null pointer, not an empty list, so callers have to test the
    // result before using it.
    EXPECT_EQ(TPatientHospitalizationList::GetAllForPatient(Patient + 1000), nullptr);

    // Allergies: always alerts; the flags by patient.
    TPatientAllergyList allergies;
    for (auto [allergy, reaction] : {std::pair{"Penicillin", ""}, {"   ", "Hives"}}) {
        auto a = std::make_unique<TPatientAllergy>();
        a->SetPatientPK(Patient);
        a->SetAllergy(allergy);
        a->SetReaction(reaction);
        allergies.Add(std::move(a));
    }
    EXPECT_EQ(allergies.Save(), 1);   // a blank allergy is not sent, whatever its reaction
    EXPECT_EQ(ChartRows("PatientAllergy"), 1);
    EXPECT_TRUE(TPatientAllergyList::GetAllForPatient(Patient)->Get(0)->Alert());
    // Pairs each setter with its getter so one loop can put the three flags through the same
    // steps.
    struct
    {
        void (*Set)(int, bool);
        bool (*Get)(int);
    } flags[] = {{&TPatientAllergyList::SetPatientHasLatexAllergy, &TPatientAllergyList::GetPatientHasLatexAllergy},
                 {&TPatientAllergyList::SetPatientHasNoDrugAllergies, &TPatientAllergyList::GetPatientHasNoDrugAllergies},
                 {&TPatientAllergyList::SetPatientHasNoAllergies, &TPatientAllergyList::GetPatientHasNoAllergies}};
    for (const auto &f : flags) {
        EXPECT_FALSE(f.Get(Patient));
        f.Set(Patient, true);
        EXPECT_TRUE(f.Get(Patient));
        // The flag set for this patient must not show for another number, which would happen if
        // the update or the query lost its patient condition.
        EXPECT_FALSE(f.Get(Patient + 1000));
        f.Set(Patient, false);
        EXPECT_FALSE(f.Get(Patient));
    }
}

// Follows the two score totals on screen, then the two rows behind them, and ends with data the
// window has to reject while opening.
TEST_F(PreOpChartDbTest, TheRiskAssessmentScoresSavesBothAndRefusesTwoRows)
{
    auto form = Open<TfmPerioperativeRiskAssessment>();
    EXPECT_EQ(form->windowTitle(), "Perioperative Risk Assessment");
    // The two totals are separate. Age 40 to 60 adds 1 and stroke 5, giving 6 for the tourniquet
    // part; the medical status box then gives 5 in the cardiac part alone.
    form->CheckBox("TourniquetAge4060")->click();
    form->CheckBox("TourniquetStroke")->click();
    EXPECT_EQ(form->findChild<QLabel *>("lbTotalScore")->text(), "6");
    form->findChild<QCheckBox *>("ckbPoorGeneralMedicalStatus")->click();
    EXPECT_EQ(form->findChild<QLabel *>("lbCardiacTotalScore")->text(), "5");
    // Not applicable overrules the other cardiac boxes: they are greyed and the total falls from 5
    // to 0. The status box ticked above is also stored as 0, so its mark is dropped and not merely
    // left out of the sum.
    form->CheckBox("CardiacNA")->click();
    EXPECT_FALSE(form->CheckBox("CardiacAgeOver70")->isEnabled());
    EXPECT_EQ(form->findChild<QLabel *>("lbCardiacTotalScore")->text(), "0");
    form->btnSave->click();
    // The second click has to update the rows the first one inserted. There are two messages but
    // still one row in each table.
    form->btnSave->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList({"Peripoerative Risk Assessment Saved", "Peripoerative Risk Assessment Saved"}));
    EXPECT_EQ(ChartRows("TourniquetRiskAssesment"), 1);
    EXPECT_EQ(ChartRows("CardiacRiskAssesment"), 1);
    EXPECT_EQ(Scalar("SELECT Stroke FROM TourniquetRiskAssesment").toInt(), 5);
    EXPECT_EQ(Scalar("SELECT NA FROM CardiacRiskAssesment").toInt(), 1);
    EXPECT_EQ(Scalar("SELECT PoorGeneralMedicalStatus FROM CardiacRiskAssesment").toInt(), 0);

    form = Open<TfmPerioperativeRiskAssessment>();
    EXPECT_TRUE(form->CheckBox("TourniquetStroke")->isChecked());
    EXPECT_TRUE(form->CheckBox("CardiacNA")->isChecked());

    // A second row of one kind for the admission (written by other means): the window does not open.
    ChartConn().ExecSQL("DROP INDEX UX_CardiacRiskAssesment_AdmissionPK");
    // The admission already has the cardiac row saved above, so this is its second. The unique
    // index on the admission would refuse it, which is why the index is dropped first.
    ChartConn().ExecSQL("INSERT INTO CardiacRiskAssesment (PatientPK, AdmissionPK) VALUES (:P, :A)", {{"P", Patient}, {"A", AdmissionPK}});
    try {
        Open<TfmPerioperativeRiskAssessment>();
        // Reached only if opening did not throw; without it the test would pass silently in that
        // case.
        ADD_FAILURE() << "opened";
    } catch (const EChartError &e) {
        EXPECT_STREQ(e.what(), "Admisison should have only one Cardiac Risk Assesment");
    }
}

// A window's save covers more than one table and has to be all or nothing. Each case runs twice,
// first with one table out of reach and then with it back in place.
TEST_F(PreOpChartDbTest, ASaveThatFailsPartWayLeavesNothingWrittenAndTheNextSaveWritesAll)
{
    struct TCase
    {
        const char *Table;   // the table whose write fails, after the others' writes
        std::function<void(const std::function<void()> &)> Save;   // the argument runs just before Save
        std::function<bool()> NothingWritten;
    } cases[] = {
        {"CardiacRiskAssesment",
         [this](const std::function<void()> &beforeSave) {
             auto form = Open<TfmPerioperativeRiskAssessment>();
             form->CheckBox("TourniquetStroke")->click();
             beforeSave();
             form->btnSave->click();
         },
         [this] { return ChartRows("TourniquetRiskAssesment") == 0 && ChartRows("CardiacRiskAssesment") == 0; }},
        {"MedicalHistory",
         [this](const std::function<void()> &beforeSave) {
             auto form = Open<TfmPatientMedicalHistory>();
             // The latex box is kept as a flag of the patient and not in the medical history row,
             // so this save writes in two places. The flag must go back when the history row
             // cannot be written.
             form->findChild<QCheckBox *>("ckbLatexAllergy")->click();
             beforeSave();
             form->btnSave->click();
         },
         [this] { return !TPatientAllergyList::GetPatientHasLatexAllergy(Patient) && ChartRows("MedicalHistory") == 0; }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Table);
        c.Save([&] {
            // The rename waits until the window is open and edited, because opening reads the same
            // table. Only the save then meets the missing name. Clearing the messages here leaves
            // just those of the save to be counted.
            ChartConn().ExecSQL(QString("ALTER TABLE %1 RENAME TO Refused").arg(c.Table));
            testsupport::ClearShown();
        });
        // The name has to be restored before NothingWritten runs, since that check queries the
        // very table that was moved away.
        ChartConn().ExecSQL(QString("ALTER TABLE Refused RENAME TO %1").arg(c.Table));
        EXPECT_EQ(testsupport::ShownTexts().size(), 1);
        EXPECT_FALSE(testsupport::ShownTexts().join("").contains("Saved"));
        EXPECT_TRUE(c.NothingWritten());
        c.Save([] {});
        // This turns false as soon as one of the two places is written, so the checks after the
        // loop look at the tables and the flag one by one.
        EXPECT_FALSE(c.NothingWritten());
    }
    EXPECT_EQ(ChartRows("TourniquetRiskAssesment"), 1);
    EXPECT_EQ(ChartRows("CardiacRiskAssesment"), 1);
    EXPECT_TRUE(TPatientAllergyList::GetPatientHasLatexAllergy(Patient));
}

// Completing is a save that also locks the window. The steps go from an open checklist through a
// refused completion and a plain save to a real completion, and finally a reopened window that
// must still be locked.
TEST_F(PreOpChartDbTest, TheChecklistIsMarkedCompletedOnlyOnceSavedAndThenReadOnly)
{
    auto form = Open<TfmPreAdmChkListForm>();
    EXPECT_EQ(form->windowTitle(), "Pre Admission Checklist");
    EXPECT_FALSE(form->TextEdit("TestOtherComments")->isEnabled());
    EXPECT_TRUE(form->TextEdit("ClearanceComments")->isEnabled());
    EXPECT_FALSE(form->btnCompleted->isHidden());
    form->CheckBox("AnesthesiaLocal")->click();
    // The anesthesia kinds exclude each other: ticking the second clears the first, and only the
    // second is stored as 1 further down.
    form->CheckBox("AnesthesiaMAC")->click();
    EXPECT_FALSE(form->CheckBox("AnesthesiaLocal")->isChecked());

    // A failed "Mark As Completed" leaves the checklist open; a later save does not complete it.
    RefuseWrites("PreAdmissionCheckList");
    form->btnCompleted->click();
    EXPECT_TRUE(testsupport::ShownTexts().last().contains("chart write refused"));
    // The mark has to be taken back from the record in memory as well as from the database. If it
    // stayed set, the plain Save below would store the checklist as completed.
    EXPECT_FALSE(form->Record().Completed());
    EXPECT_TRUE(form->btnSave->isEnabled());
    DropRefusal();
    form->btnSave->click();
    EXPECT_EQ(testsupport::ShownTexts().last(), "Pre-Admission Checklist Saved");
    EXPECT_EQ(Scalar("SELECT Completed FROM PreAdmissionCheckList").toInt(), 0);
    EXPECT_EQ(Scalar("SELECT AnesthesiaMAC FROM PreAdmissionCheckList").toInt(), 1);

    form->btnCompleted->click();
    EXPECT_EQ(testsupport::ShownTexts().last(), "Pre-Admission Checklist Saved");
    // The mark, the locked fields and the completer's name appear without reopening, so the window
    // refreshes itself after a completion that succeeded.
    EXPECT_TRUE(form->Record().Completed());
    EXPECT_FALSE(form->btnSave->isEnabled());
    EXPECT_TRUE(form->btnCompleted->isHidden());
    EXPECT_EQ(form->lbCompletedByDisplay->text(), "NURSE");
    EXPECT_FALSE(form->lbCompletedDisplay->text().isEmpty());
    EXPECT_TRUE(form->TextEdit("ClearanceComments")->isReadOnly());
    EXPECT_EQ(ChartRows("PreAdmissionCheckList"), 1);

    form = Open<TfmPreAdmChkListForm>();
    EXPECT_FALSE(form->btnSave->isEnabled());
    EXPECT_TRUE(form->btnCompleted->isHidden());
    // Qt check boxes have no read-only state of their own. With this attribute mouse clicks pass
    // the box by, so the stored tick stays visible but cannot be changed with the mouse.
    EXPECT_TRUE(form->CheckBox("AnesthesiaMAC")->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// One window brings together patient flags, two lists edited in dialogs and the admission's own
// history row. The dialogs save on their own OK, before the window's Save is pressed; the flags
// and the history row wait for that Save.
TEST_F(PreOpChartDbTest, TheMedicalHistoryKeepsFlagsDatesAndSummariesOfThePatient)
{
    // The two flags contradict each other on purpose. The window must not settle this by itself;
    // the test does it by clearing the second box, and both results are checked after the save.
    TPatientAllergyList::SetPatientHasLatexAllergy(Patient, true);
    TPatientAllergyList::SetPatientHasNoAllergies(Patient, true);
    auto form = Open<TfmPatientMedicalHistory>();
    EXPECT_EQ(form->windowTitle(), "Patient Medical History");
    EXPECT_TRUE(form->gbPregnancy->isEnabled());   // the patient is "F"
    // Both stored flags are shown: the user resolves them.
    EXPECT_TRUE(form->findChild<QCheckBox *>("ckbLatexAllergy")->isChecked());
    EXPECT_TRUE(form->findChild<QCheckBox *>("ckbNKA")->isChecked());
    form->findChild<QCheckBox *>("ckbNKA")->click();
    EXPECT_EQ(form->ebAllergies->text(), "");

    // The allergy dialog: one empty line, typed into and saved.
    testsupport::OnModal([](QDialog &d) {
        // The handler has to be registered before the trigger, because the trigger does not return
        // until the dialog closes. The cast to a reference throws if some other dialog opens, so
        // the wrong one cannot go unnoticed.
        auto &f = dynamic_cast<TfmPatientAllergies &>(d);
        EXPECT_EQ(f.windowTitle(), "Patient Allergies - Whitfield, Margaret");
        EXPECT_EQ(f.Source().rowCount(), 1);
        // Column 1 holds the allergy and column 2 the reaction. The second line gets no reaction,
        // so the summary reads "Penicillin (Hives), Iodine", with brackets only where there is
        // something to put in them.
        f.Source().setData(f.Source().index(0, 1), "Penicillin");
        f.Source().setData(f.Source().index(0, 2), "Hives");
        f.Source().Append(std::make_unique<TPatientAllergy>());
        f.Source().setData(f.Source().index(1, 1), "Iodine");
        f.btnOK->click();
        return f.result();
    });
    form->ebAllergiesButton->trigger();
    EXPECT_EQ(testsupport::ShownTexts().last(), "2 Allergy Records Saved.");
    EXPECT_EQ(form->ebAllergies->text(), "Penicillin (Hives), Iodine");

    testsupport::OnModal([](QDialog &d) {
        auto &f = dynamic_cast<TfmPatientHospitalizations &>(d);
        f.Source().setData(f.Source().index(0, 1), "Appendectomy");
        f.Source().setData(f.Source().index(0, 2), "1998");
        f.btnOK->click();
        return f.result();
    });
    form->ebSurgeriesButton->trigger();
    EXPECT_EQ(testsupport::ShownTexts().last(), "1 Hospitalization Records Saved.");
    EXPECT_EQ(form->ebSurgeries->text(), "Appendectomy (1998)");
    // Cancel saves nothing; the summary is read again all the same (another workstation's line shows).
    ChartConn().ExecSQL("INSERT INTO PatientHospitalization (PatientPK, HospitalizationReason, Created) VALUES (:P, 'Tonsillectomy', :C)",
                        {{"P", Patient}, {"C", DateTimeValue(UtcNow())}});
    testsupport::OnModal([](QDialog &d) {
        auto &f = dynamic_cast<TfmPatientHospitalizations &>(d);
        f.Source().setData(f.Source().index(0, 1), "typed, then cancelled");
        f.btnCancel->click();
        return f.result();
    });
    form->ebSurgeriesButton->trigger();
    EXPECT_EQ(form->ebSurgeries->text(), "Appendectomy (1998), Tonsillectomy");

    // Boxes, texts and a date; the flags as shown.
    form->CheckBox("Cardiologist")->click();
    form->TextEdit("CardiologistNamePhone")->setText("Dr. Okafor");
    // The date is written as the window formats it, so the same string can be typed now and
    // compared when the window is reopened.
    const QString day = DateText(EncodeDate(2026, 2, 14));
    form->TextEdit("CardiologistLastVisit")->setText(day);
    form->CheckBox("TobaccoNo")->click();
    form->findChild<QPlainTextEdit *>("memSpecialists")->setPlainText("Endocrinology\nCardiology");
    form->btnSave->click();
    EXPECT_EQ(testsupport::ShownTexts().last(), "Medical History Saved");
    EXPECT_TRUE(TPatientAllergyList::GetPatientHasLatexAllergy(Patient));
    // Save writes the flags as the boxes stand: the cleared box takes back the flag set at the
    // start, and the untouched latex box keeps its own.
    EXPECT_FALSE(TPatientAllergyList::GetPatientHasNoAllergies(Patient));
    auto stored = TMedicalHistoryList::GetAllForAdmission(AdmissionPK);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Get(0)->CardiologistNamePhone(), "Dr. Okafor");
    // The typed day is local midnight, but the column holds UTC. Comparing with the plain day
    // would fail in any zone away from UTC.
    EXPECT_EQ(stored->Get(0)->CardiologistLastVisit(), *LocalToUtc(EncodeDate(2026, 2, 14)));
    EXPECT_EQ(stored->Get(0)->Specaialists(), "Endocrinology\nCardiology");
    EXPECT_TRUE(stored->Get(0)->TobaccoNo());
    EXPECT_TRUE(IsNull("SELECT Pregnancy FROM MedicalHistory"));

    form = Open<TfmPatientMedicalHistory>();
    EXPECT_EQ(form->TextEdit("CardiologistLastVisit")->text(), day);
    EXPECT_EQ(form->ebSurgeries->text(), "Appendectomy (1998), Tonsillectomy");
    form->TextEdit("CardiologistLastVisit")->setText("not a date");
    // A valid change goes along with the bad date on purpose. The flag must stay unset, which
    // shows that one unreadable date holds back the whole save and not just its own field.
    form->findChild<QCheckBox *>("ckbNKDA")->click();
    form->btnSave->click();
    EXPECT_EQ(testsupport::ShownTexts().last(), "'not a date' is not a valid date.");
    EXPECT_EQ(ChartRows("MedicalHistory"), 1);
    EXPECT_FALSE(TPatientAllergyList::GetPatientHasNoDrugAllergies(Patient));   // nothing written

    // A male patient: the pregnancy dates stay visible but greyed.
    Conn().ExecSQL("UPDATE PATIENT SET GENDER = 'M' WHERE PATIENTPK = :P", {{"P", Patient}});
    // The window has to be opened again for the changed gender to count. The patient's row is
    // changed through Conn(), while the chart tables are reached through ChartConn().
    form = Open<TfmPatientMedicalHistory>();
    EXPECT_FALSE(form->gbPregnancy->isEnabled());
}

// Rows are put in by SQL, taken out with the keyboard in both dialogs, and looked for in the
// tables, the summaries and freshly built sources.
TEST_F(PreOpChartDbTest, AnAllergyOrHospitalizationTakenOutIsGoneAfterReopening)
{
    for (const char *allergy : {"Penicillin", "Iodine"})
        ChartConn().ExecSQL("INSERT INTO PatientAllergy (PatientPK, Allergy, Created) VALUES (:P, :A, :C)",
                            {{"P", Patient}, {"A", QString(allergy)}, {"C", DateTimeValue(UtcNow())}});
    for (const char *reason : {"Appendectomy", "Tonsillectomy"})
        ChartConn().ExecSQL("INSERT INTO PatientHospitalization (PatientPK, HospitalizationReason, Created) VALUES (:P, :R, :C)",
                            {{"P", Patient}, {"R", QString(reason)}, {"C", DateTimeValue(UtcNow())}});
    auto form = Open<TfmPatientMedicalHistory>();
    // Takes the first line out with Delete, No first and then Yes, and saves.
    const auto removeFirst = [](TfmBaseModalForm &f, TDBGrid *grid) {
        // The key press needs a visible grid with the focus and a current line; without a current
        // line Delete would have nothing to act on.
        f.show();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 1));
        const int rows = grid->model()->rowCount();
        // The answer must be waiting before the key is pressed, since the question is asked and
        // answered within that key press. No leaves the row count as it was and Yes lowers it by
        // one.
        testsupport::Answer(mrNo);
        QTest::keyClick(grid, Qt::Key_Delete);
        EXPECT_EQ(grid->model()->rowCount(), rows);
        testsupport::Answer(mrYes);
        QTest::keyClick(grid, Qt::Key_Delete);
        EXPECT_EQ(grid->model()->rowCount(), rows - 1);
        // Up to here the line is gone only from the grid. OK is what deletes the row from the
        // table.
        f.btnOK->click();
        return f.result();
    };
    testsupport::OnModal([&](QDialog &d) {
        auto &f = dynamic_cast<TfmPatientAllergies &>(d);
        return removeFirst(f, f.gList);
    });
    form->ebAllergiesButton->trigger();
    EXPECT_TRUE(testsupport::ShownTexts().contains("Are you sure you wish to delete this record?"));
    testsupport::OnModal([&](QDialog &d) {
        auto &f = dynamic_cast<TfmPatientHospitalizations &>(d);
        return removeFirst(f, f.gList);
    });
    form->ebSurgeriesButton->trigger();
    // Counts the rows directly, so a line merely marked as removed would still be found and fail
    // the check.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PatientAllergy WHERE Allergy = 'Penicillin'").toInt(), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PatientHospitalization WHERE HospitalizationReason = 'Appendectomy'").toInt(), 0);

    form = Open<TfmPatientMedicalHistory>();
    EXPECT_EQ(form->ebAllergies->text(), "Iodine");
    EXPECT_EQ(form->ebSurgeries->text(), "Tonsillectomy");
    EXPECT_EQ(MakeAllergySource(Patient)->rowCount(), 1);
    EXPECT_EQ(MakeHospitalizationSource(Patient)->rowCount(), 1);
}

TEST_F(PreOpChartDbTest, AListWhoseRemovalFailsWritesNothingAndStaysOnScreenForTheNextSave)
{
    // Two stored lines: the first is edited, the second taken out, and the delete fails after the list's write.
    const auto listDialog = [this](auto dialogType) {
        // Builds the Run step for either dialog, as the two differ only in their class. The edit
        // and the save are passed in from the loop below.
        return [this](const auto &edit, const auto &save) {
            // The class arrives wrapped in std::type_identity, because a lambda argument can carry
            // a type only through a value. The dialog is never run modally; its OK button is
            // clicked directly and its result read.
            typename decltype(dialogType)::type dialog(nullptr, *TPatientList::GetSinglePatient(Patient));
            edit(dialog.Source());
            dialog.Source().Remove(1);
            save([&] {
                dialog.btnOK->click();
                // The result becomes mrOk only when the lists were written. After a failure the
                // same dialog, with its edit and removal still pending, is used for the second
                // try.
                return dialog.result() == mrOk;
            });
        };
    };
    struct TCase
    {
        const char *Table;
        const char *Column;   // the edited one, with "First" stored in the first line
        const char *Insert;   // :P patient, :A admission, :V the column's value
        // Opens the window, edits and removes, and runs `save` (with the window's own Save) until it says done.
        std::function<void(const std::function<void(QAbstractItemModel &)> &, const std::function<bool(const std::function<bool()> &)> &)> Run;
        int EditedColumn;
    } cases[] = {
        {"MedReconcile", "Dosage",
         "INSERT INTO MedReconcile (PatientPK, AdmissionPK, DrugName, Dosage, Route, Frequency) VALUES (:P, :A, 'Drug', :V, 'PO', 'Daily')",
         [this](const auto &edit, const auto &save) {
             auto form = Open<TfmMediciationReconciliation>();
             edit(form->Source());
             form->Source().Remove(1);
             save([&] {
                 form->btnSave->click();
                 // This window has no dialog result to ask, so success is judged by its message.
                 // The loop clears the messages before the first try, so an older one cannot be
                 // mistaken for it.
                 return testsupport::ShownTexts().contains("Records Saved");
             });
             EXPECT_EQ(form->Source().data(form->Source().index(0, mcDose), Qt::DisplayRole).toString(), "Edited");
         },
         mcDose},
        {"PatientAllergy", "Allergy", "INSERT INTO PatientAllergy (PatientPK, Allergy) VALUES (:P, :V)",
         listDialog(std::type_identity<TfmPatientAllergies>()), 1},
        {"PatientHospitalization", "HospitalizationReason",
         "INSERT INTO PatientHospitalization (PatientPK, HospitalizationReason) VALUES (:P, :V)",
         listDialog(std::type_identity<TfmPatientHospitalizations>()), 1},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Table);
        // Line order follows insertion, so "First" is the line that gets edited and "Second" the
        // one removed. The same values are bound for all three tables, though only the medication
        // insert uses :A.
        for (const char *value : {"First", "Second"})
            ChartConn().ExecSQL(c.Insert, {{"P", Patient}, {"A", AdmissionPK}, {"V", QString(value)}});
        // Relies on each key column being the table's name followed by PK. For the first case it
        // reads: SELECT Dosage FROM MedReconcile WHERE MedReconcilePK = (SELECT
        // MIN(MedReconcilePK) FROM MedReconcile). The lowest key belongs to the line inserted
        // first.
        const QString first = QString("SELECT %1 FROM %2 WHERE %2PK = (SELECT MIN(%2PK) FROM %2)").arg(c.Column, c.Table);
        c.Run([&](QAbstractItemModel &source) { source.setData(source.index(0, c.EditedColumn), "Edited"); },
              [&](const std::function<bool()> &save) {
                  // Only DELETE is refused, so the update of the edited line goes through before
                  // the error comes. That is what makes the rollback visible: without it the first
                  // line would already read "Edited".
                  RefuseWrites(c.Table, {"DELETE"});
                  testsupport::ClearShown();
                  EXPECT_FALSE(save());
                  EXPECT_TRUE(testsupport::ShownTexts().join("").contains("chart write refused"));
                  EXPECT_EQ(ChartRows(c.Table), 2);
                  EXPECT_EQ(Scalar(first).toString(), "First");   // the list's own write went back too
                  DropRefusal();
                  // The window must still know the key of the removed line after the failure. If
                  // the first try had forgotten it, this save would report success and leave 2
                  // rows where 1 is expected.
                  EXPECT_TRUE(save());
                  EXPECT_EQ(ChartRows(c.Table), 1);
                  EXPECT_EQ(Scalar(first).toString(), "Edited");
                  return true;
              });
    }
}

// Covers the checks before a save, the keys given to the grid's lines afterwards, and
// verification, which writes the list under looser rules than Save.
TEST_F(PreOpChartDbTest, TheMedicationListIsCheckedSavedWithItsKeysAndVerified)
{
    auto form = Open<TfmMediciationReconciliation>();
    EXPECT_EQ(form->windowTitle(), "Mediciation Reconciliation");
    // The source belongs to this window. Once form is assigned a new one, the code below takes a
    // fresh reference and no longer uses this one.
    TMedSource &grid = form->Source();
    EXPECT_EQ(grid.rowCount(), MedGridRows);
    EXPECT_TRUE(form->ckbPatientMedList->isChecked());
    EXPECT_FALSE(form->ebOther->isEnabled());
    EXPECT_FALSE(form->ckbReviewed->isChecked());

    grid.setData(grid.index(0, mcTradename), "Lisinopril");
    // A named line without a dose stops the save before anything is written, so the table is still
    // empty.
    form->btnSave->click();
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must enter dosages for all records.");
    EXPECT_EQ(ChartRows("MedReconcile"), 0);
    grid.setData(grid.index(0, mcDose), "10 mg");
    grid.setData(grid.index(0, mcRoute), "PO");
    grid.setData(grid.index(0, mcFrequency), "Daily");
    // One grid cell stands for separate columns in the table: the word chosen here is stored as 1
    // in AdmissionDiscontinue and turned back into the word on reopening.
    grid.setData(grid.index(0, mcAdmission), "Discontinue");
    form->ckbOther->click();
    form->ebOther->setText("Pharmacy printout");
    form->ckbReviewed->click();
    form->btnSave->click();
    form->btnSave->click();   // the second save updates the row the first one inserted
    EXPECT_EQ(testsupport::ShownTexts().last(), "Records Saved");
    EXPECT_EQ(ChartRows("MedReconcile"), 1);
    // The save has to put the new key into the grid's own line; that is how the second click found
    // its row.
    EXPECT_GT(grid.Item(0).MedReconcilePK(), 0);
    EXPECT_EQ(Scalar("SELECT OtherText FROM MedReconcile").toString(), "Pharmacy printout");
    EXPECT_EQ(Scalar("SELECT AdmissionDiscontinue FROM MedReconcile").toInt(), 1);

    form = Open<TfmMediciationReconciliation>();
    EXPECT_TRUE(form->ckbOther->isChecked());
    EXPECT_EQ(form->ebOther->text(), "Pharmacy printout");
    EXPECT_TRUE(form->ckbReviewed->isChecked());
    EXPECT_EQ(form->Source().data(form->Source().index(0, mcAdmission), Qt::DisplayRole).toString(), "Discontinue");

    TMedSource &again = form->Source();
    again.setData(again.index(1, mcTradename), "Aspirin");   // no dose: verifying checks nothing
    form->btnVerified->click();
    EXPECT_EQ(testsupport::ShownTexts().last(), "Records Marked As Verified");
    // Verifying also saves, so the new line gets its row here without a separate click on Save.
    EXPECT_EQ(ChartRows("MedReconcile"), 2);
    EXPECT_EQ(Scalar("SELECT MIN(VerifiedBy) FROM MedReconcile").toString(), "NURSE");
    // Save puts the window's other-source text on the lines, but verifying does not: the box still
    // holds "Pharmacy printout" and the new line gets NULL.
    EXPECT_TRUE(IsNull("SELECT OtherText FROM MedReconcile WHERE DrugName = 'Aspirin'"));
}

// MedGridRows is only the least number of lines shown, not a limit. The test goes two above it,
// then removes one and is still above it, so no blank lines blur the counts.
TEST_F(PreOpChartDbTest, TheMedicationListTakesAnyNumberOfRowsAndARemovedOneLeavesTheDatabase)
{
    auto form = Open<TfmMediciationReconciliation>();
    form->show();
    form->gMedReconcile->setFocus();
    // Each press of Insert in the focused grid adds one line.
    for (int i = 0; i < 2; ++i) QTest::keyClick(form->gMedReconcile, Qt::Key_Insert);
    TMedSource &grid = form->Source();
    ASSERT_EQ(grid.rowCount(), MedGridRows + 2);
    const auto fill = [&](int row, const QString &name) {
        for (const auto &[column, value] : std::vector<std::pair<int, QString>>{
                 {mcTradename, name}, {mcDose, "1 mg"}, {mcRoute, "PO"}, {mcFrequency, "Daily"}})
            grid.setData(grid.index(row, column), value);
    };
    // Numbers are padded to two digits, from "Drug 01" up. The last line has index MedGridRows + 1
    // and is named "Drug 16" below, so the test expects MedGridRows to be 14.
    for (int row = 0; row < MedGridRows + 2; ++row) fill(row, QString("Drug %1").arg(row + 1, 2, 10, QChar('0')));
    form->btnSaveClick();
    EXPECT_EQ(testsupport::ShownTexts().last(), "Records Saved");
    EXPECT_EQ(ChartRows("MedReconcile"), MedGridRows + 2);

    form = Open<TfmMediciationReconciliation>();
    form->show();
    TMedSource &again = form->Source();
    ASSERT_EQ(again.rowCount(), MedGridRows + 2);
    EXPECT_EQ(again.data(again.index(MedGridRows + 1, mcTradename), Qt::DisplayRole).toString(), "Drug 16");

    // Delete asks first; No keeps the row.
    form->gMedReconcile->setFocus();
    // Index 2 is the third line, "Drug 03", which is the name looked for in the table after the
    // save.
    form->gMedReconcile->setCurrentIndex(again.index(2, mcTradename));
    testsupport::Answer(mrNo);
    QTest::keyClick(form->gMedReconcile, Qt::Key_Delete);
    EXPECT_EQ(again.rowCount(), MedGridRows + 2);
    testsupport::Answer(mrYes);
    QTest::keyClick(form->gMedReconcile, Qt::Key_Delete);
    EXPECT_TRUE(testsupport::ShownTexts().contains("Are you sure you wish to delete this record?"));
    EXPECT_EQ(again.rowCount(), MedGridRows + 1);
    form->btnSaveClick();
    EXPECT_EQ(ChartRows("MedReconcile"), MedGridRows + 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM MedReconcile WHERE DrugName = 'Drug 03'").toInt(), 0);
    form = Open<TfmMediciationReconciliation>();
    // 15 rows are stored and 15 shown: the removed line is not made up for with a blank one.
    EXPECT_EQ(form->Source().rowCount(), MedGridRows + 1);
}

// Types into a real cell editor and saves while it is still open. Save has to take over that text
// first and then check it, both when it reads as a date and when it does not.
TEST_F(PreOpChartDbTest, TheCellStillBeingTypedIsSavedAndALastDoseThatDoesNotReadStopsTheSave)
{
    auto form = Open<TfmMediciationReconciliation>();
    form->show();
    TMedSource &grid = form->Source();
    // The rest of the line is complete, so the outcome of each save depends on the date alone.
    for (const auto &[column, value] : std::vector<std::pair<int, QString>>{
             {mcTradename, "Lisinopril"}, {mcDose, "10 mg"}, {mcRoute, "PO"}, {mcFrequency, "Daily"}})
        grid.setData(grid.index(0, column), value);
    // Leaves the editor open on return, without Enter or a change of focus, so the text is not yet
    // in the source when Save runs.
    const auto type = [&](int column, const QString &text) {
        form->gMedReconcile->setCurrentIndex(form->gMedReconcile->model()->index(0, column));
        form->gMedReconcile->edit(form->gMedReconcile->currentIndex());
        auto *editor = qobject_cast<QLineEdit *>(form->focusWidget());
        // ASSERT_NE returns only from this lambda, not from the test; it is there so that a
        // missing editor is not used through a null pointer.
        ASSERT_NE(editor, nullptr);
        // The second call finds a date already in the cell, and selecting it makes the new text
        // replace it, not add to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
    };
    // A two-digit year typed and not yet confirmed when Save is pressed: stored as this century's day.
    type(mcLastDoseDate, "11/9/26");
    // The handler is called directly, so nothing but the save itself can close the editor and
    // commit the text.
    form->btnSaveClick();
    EXPECT_EQ(testsupport::ShownTexts().last(), "Records Saved");
    // The stored time is UTC and must be turned back before the day is taken. Two hours east of
    // UTC, local midnight on 9 November is stored as 22:00 on 8 November.
    EXPECT_EQ(ToQDate(UtcToLocal(Scalar("SELECT LastDose FROM MedReconcile").toDouble())), QDate(2026, 11, 9));
    // Saved again as shown, three times: the same day.
    for (int i = 0; i < 3; ++i) form->btnSaveClick();
    EXPECT_EQ(ToQDate(UtcToLocal(Scalar("SELECT LastDose FROM MedReconcile").toDouble())), QDate(2026, 11, 9));

    testsupport::ClearShown();
    type(mcLastDoseDate, "11/9");
    form->btnSaveClick();
    // The whole list of messages is compared, so "Records Saved" cannot have appeared as well. A
    // date without a year is refused, not completed, and the stored day stays as it was.
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"'11/9' is not a valid date"});
    EXPECT_EQ(ToQDate(UtcToLocal(Scalar("SELECT LastDose FROM MedReconcile").toDouble())), QDate(2026, 11, 9));
}
