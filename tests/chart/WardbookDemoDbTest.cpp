// The chart program's main road on a freshly made demo installation: sign in as the demo nurse, pick an
// admission in the search, open its pre-operative care plan, tick a box, save, reopen and see it.

#include "Demo.h"
#include "MDIFrame.h"
#include "MediciationReconciliation.h"
#include "PatientMedicalHistory.h"
#include "PerioperativeRiskAssessment.h"
#include "PreAdmitChkListForm.h"
#include "PreOpNursingCare.h"
#include "StandingPhysicianOrdersSheet.h"
#include "TfmWardbookMain.h"
#include "WardbookProgram.h"
#include "WardbookTestHelpers.h"

#include <QCheckBox>
#include <QLabel>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QSpinBox>

namespace {

class WardbookDemoDbTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        FChartDb = std::make_unique<testsupport::TTestDatabase>(TDatabaseKind::PatientData);
        SetDemoPasswordHasher([](const QString &p) { return HashPassword(p, 1000); });
        qputenv("VELMORA_DEMO_PASSWORD", "demo-pass");
        LoadDemoData(Conn());
        LoadDemoData(*FChartDb->Connect(), TDatabaseKind::PatientData);
        qunsetenv("VELMORA_DEMO_PASSWORD");
        SetDemoPasswordHasher(nullptr);
        ResetStartupState();
        // The installation's machine settings name both databases, as the set-up writes them.
        WriteMachineSettingsFor(Db().Profile());
        const TConnectionProfile &chart = FChartDb->Profile();
        WriteMachine("SOFTWARE\\Tolvar\\Velmora\\DBSettings\\PatientDataDB",
                     {{"UserName", chart.UserName},
                      {"Password", chart.Password.isEmpty() ? QString() : Enc(chart.Password)},
                      {"Database", chart.Database},
                      {"Host", SettingsHost(chart)},
                      {"Engine", EngineName(chart.Engine)}});
        ClearConnectionProfiles();   // the program finds both databases through its settings alone
    }
    void TearDown() override
    {
        ResetStartupState();
        TAdmission::SetEarlierForm(false);
        FChartDb.reset();
        TDbTest::TearDown();
    }
    std::unique_ptr<testsupport::TTestDatabase> FChartDb;
};

} // namespace

TEST_F(WardbookDemoDbTest, ANurseOpensAnAdmissionsCarePlanTicksSavesAndSeesItAgain)
{
    AnswerChartLogin("NURSE", "demo-pass");
    TWardbookProgram program;
    ASSERT_TRUE(program.Start({}));
    TfmWardbookMain &main = *program.MainWindow();
    EXPECT_EQ(main.windowTitle(), "Hospital Chart (64 bit)");

    ChooseAdmission("1-MAR-1");
    main.ppmiNursingCarePreOp->trigger();
    auto *plan = dynamic_cast<TfmPreOpNursingCarePlan *>(ActiveMDIChild(main.mdiArea()));
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->lbPatientName->text(), "Whitfield, Margaret (F)");
    // The demo's plan of this admission.
    EXPECT_TRUE(plan->CheckBox("LearnPrefVerbal")->isChecked());
    EXPECT_TRUE(plan->CheckBox("PreOpAnxietyOutcomeMet")->isChecked());
    EXPECT_TRUE(plan->TextEdit("PreOpProcedureKnowledgeOtherText")->isEnabled());
    EXPECT_FALSE(plan->CheckBox("LearnPrefAudio")->isChecked());

    plan->CheckBox("LearnPrefAudio")->click();
    plan->CheckBox("PreOpAnxietyOutcomeNotMet")->click();
    main.miSave->trigger();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Record Saved"});
    main.miClose->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());

    main.ppmiNursingCarePreOp->trigger();
    plan = dynamic_cast<TfmPreOpNursingCarePlan *>(ActiveMDIChild(main.mdiArea()));
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->CheckBox("LearnPrefAudio")->isChecked());
    EXPECT_TRUE(plan->CheckBox("PreOpAnxietyOutcomeNotMet")->isChecked());
    EXPECT_FALSE(plan->CheckBox("PreOpAnxietyOutcomeMet")->isChecked());
    EXPECT_TRUE(plan->CheckBox("LearnPrefVerbal")->isChecked());

    // The same admission's standing orders come from the demo as well.
    main.btnStandingPhysicianOrders->trigger();
    auto *orders = dynamic_cast<TfmStandingPhysicianOrdersSheet *>(ActiveMDIChild(main.mdiArea()));
    ASSERT_TRUE(orders);
    EXPECT_EQ(orders->NumberEdit("PostOpObserveHours")->value(), 2);
    EXPECT_TRUE(orders->CheckBox("PostOpLiquidAdvanceToRegular")->isChecked());
}

TEST_F(WardbookDemoDbTest, ANursePreparesAnAdmissionForSurgery)
{
    AnswerChartLogin("NURSE", "demo-pass");
    TWardbookProgram program;
    ASSERT_TRUE(program.Start({}));
    TfmWardbookMain &main = *program.MainWindow();
    ChooseAdmission("1-MAR-1");
    auto front = [&] { return ActiveMDIChild(main.mdiArea()); };

    // The demo's medications: three stored rows, then rows to type into.
    main.btnMedReconcilliation->trigger();
    auto *meds = dynamic_cast<TfmMediciationReconciliation *>(front());
    ASSERT_TRUE(meds);
    EXPECT_EQ(meds->Source().rowCount(), MedGridRows);
    EXPECT_EQ(meds->Source().Item(1).DrugName(), "Metformin");
    EXPECT_TRUE(meds->ckbPatientMedList->isChecked());
    meds->Source().setData(meds->Source().index(3, mcTradename), "Atorvastatin");
    for (auto [column, value] : {std::pair{mcDose, "20 mg"}, {mcRoute, "PO"}, {mcFrequency, "Nightly"}})
        meds->Source().setData(meds->Source().index(3, column), value);
    main.miSave->trigger();
    EXPECT_EQ(testsupport::ShownTexts().last(), "Records Saved");
    EXPECT_GT(meds->Source().Item(3).MedReconcilePK(), 0);

    // The medical history with the patient's allergies and earlier surgeries.
    main.btnMedHistory->trigger();
    auto *history = dynamic_cast<TfmPatientMedicalHistory *>(front());
    ASSERT_TRUE(history);
    EXPECT_EQ(history->ebAllergies->text(), "Penicillin (Hives), Sulfa drugs");
    EXPECT_EQ(history->ebSurgeries->text(), "Appendectomy (1998), Cesarean section (Spring 2004)");
    EXPECT_TRUE(history->findChild<QCheckBox *>("ckbLatexAllergy")->isChecked());
    EXPECT_TRUE(history->CheckBox("TobaccoStopped")->isChecked());
    EXPECT_FALSE(history->TextEdit("CardiologistLastVisit")->text().isEmpty());
    history->CheckBox("SleepApnea")->click();
    main.miSave->trigger();
    EXPECT_EQ(testsupport::ShownTexts().last(), "Medical History Saved");

    // The risk assessment: the stored tourniquet score, the cardiac group not applicable.
    main.ppmiPerioperative->trigger();
    auto *risk = dynamic_cast<TfmPerioperativeRiskAssessment *>(front());
    ASSERT_TRUE(risk);
    EXPECT_EQ(risk->findChild<QLabel *>("lbTotalScore")->text(), "4");
    EXPECT_TRUE(risk->CheckBox("CardiacNA")->isChecked());
    risk->CheckBox("TourniquetAgeOver60")->click();
    EXPECT_EQ(risk->findChild<QLabel *>("lbTotalScore")->text(), "6");
    risk->btnSave->click();
    EXPECT_EQ(testsupport::ShownTexts().last(), "Peripoerative Risk Assessment Saved");

    // The checklist, completed.
    main.btnPreAdmCheckList->trigger();
    auto *checklist = dynamic_cast<TfmPreAdmChkListForm *>(front());
    ASSERT_TRUE(checklist);
    EXPECT_TRUE(checklist->CheckBox("AnesthesiaGeneral")->isChecked());
    EXPECT_FALSE(checklist->CheckBox("ClearanceCardiac")->isEnabled());
    checklist->CheckBox("LabsA1CReceived")->click();
    checklist->btnCompleted->click();
    EXPECT_EQ(testsupport::ShownTexts().last(), "Pre-Admission Checklist Saved");
    EXPECT_EQ(checklist->lbCompletedByDisplay->text(), "NURSE");
    EXPECT_FALSE(checklist->btnSave->isEnabled());
}

TEST_F(WardbookDemoDbTest, EveryCommandOfTheMainWindowAnswers)
{
    AnswerChartLogin("NURSE", "demo-pass");
    TWardbookProgram program;
    ASSERT_TRUE(program.Start({}));
    TfmWardbookMain &main = *program.MainWindow();
    main.show();
    testsupport::ExpectEveryActionAnswers(testsupport::TriggerEveryAction(main));
}
