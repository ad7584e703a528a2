// The chart windows over a real admission: the header, opening a new or stored record, ticking and saving
// through the window's own controls, refusals and a failed save.

#include "DateText.h"
#include "ChartTestHelpers.h"
#include "DbError.h"
#include "PeriOpNursingCare.h"
#include "PreOpNursingCare.h"
#include "StandingPhysicianOrdersSheet.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

using ChartWindowsDbTest = TChartDbTest;

} // namespace

TEST_F(ChartWindowsDbTest, TheHeaderShowsTheAdmissionReadOnly)
{
    Conn().ExecSQL("UPDATE ADMISSION SET InPatient = 1, Observation23Hour = 1 WHERE AdmissionPK = :A", {{"A", AdmissionPK}});
    auto form = Open<TfmPreOpNursingCarePlan>();
    EXPECT_EQ(form->windowTitle(), "Preop Nursing Care Plan");
    EXPECT_EQ(form->lbPatientName->text(), "Whitfield, Margaret (F)");
    EXPECT_EQ(form->lbAgenOnDOS->text(), "20");
    EXPECT_EQ(form->lbAccNo->text(), QString("%1-MAR-%2").arg(Patient).arg(AdmissionPK));
    EXPECT_EQ(form->lbPhysician->text(), "Evelyn Harlow");
    EXPECT_TRUE(form->ckbInPatient->isChecked());
    EXPECT_TRUE(form->ckbObervation23Hour->isChecked());
    EXPECT_FALSE(form->ckbOutPatient->isChecked());
    EXPECT_TRUE(form->ckbInPatient->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(form->lbDOB->text(), DateText(EncodeDate(2000, 5, 10)));

    // A patient without a date of birth: the header shows none, never 30 December 1899.
    Conn().ExecSQL("UPDATE PATIENT SET DOB = NULL WHERE PATIENTPK = :P", {{"P", Patient}});
    form = Open<TfmPreOpNursingCarePlan>();
    EXPECT_EQ(form->lbDOB->text(), "");
    EXPECT_EQ(form->lbAgenOnDOS->text(), "Unknown");
}

TEST(ChartHeaderTest, AgeOnTheDayOfSurgery)
{
    struct
    {
        TDateTime Birth, Surgery;
        const char *Age;
    } cases[] = {
        {EncodeDate(2000, 5, 10), EncodeDate(2020, 5, 10), "20"},
        {EncodeDate(2000, 5, 10), EncodeDate(2020, 5, 9), "19"},
        {EncodeDate(2021, 1, 1), EncodeDate(2020, 5, 9), "0"},
        {0.0, EncodeDate(2020, 5, 9), "Unknown"},   // no date of birth
    };
    for (const auto &c : cases) {
        TPatient p;
        p.SetDOB(c.Birth);
        EXPECT_EQ(AgeOnDateText(p, c.Surgery), c.Age) << c.Birth;
    }
}

TEST_F(ChartWindowsDbTest, ANewPlanIsTickedSavedAndShownAgain)
{
    auto form = Open<TfmPreOpNursingCarePlan>();
    EXPECT_EQ(form->Record().NursingCarePlanPreOpPK(), 0);
    EXPECT_EQ(form->Record().AccNo(), form->Admission().AccountNumber());
    QLineEdit *other = form->findChild<QLineEdit *>("ebPreOpDVTOtherText");
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->isEnabled());
    ASSERT_TRUE(form->findChild<QCheckBox *>("ckbckbPreOpAnxietyHeadSets"));
    ASSERT_TRUE(form->findChild<QLineEdit *>("ebLearnBarrierotherText"));

    form->CheckBox("PreOpAnxietyHeadSets")->click();
    form->CheckBox("PreOpDVTOutcomeMet")->click();
    form->CheckBox("PreOpDVTOutcomeNotMet")->click();
    EXPECT_FALSE(form->CheckBox("PreOpDVTOutcomeMet")->isChecked());
    form->CheckBox("PreOpDVTOther")->click();
    EXPECT_TRUE(other->isEnabled());
    other->setText("Compression stockings fitted");
    form->btnSave->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Record Saved"});
    const int key = form->Record().NursingCarePlanPreOpPK();
    EXPECT_GT(key, 0);
    form->btnSave->click();   // the second save updates the same row
    EXPECT_EQ(form->Record().NursingCarePlanPreOpPK(), key);
    EXPECT_EQ(ChartRows("NursingCarePlanPreOp"), 1);

    auto again = Open<TfmPreOpNursingCarePlan>();
    EXPECT_TRUE(again->CheckBox("PreOpAnxietyHeadSets")->isChecked());
    EXPECT_TRUE(again->CheckBox("PreOpDVTOutcomeNotMet")->isChecked());
    EXPECT_TRUE(again->TextEdit("PreOpDVTOtherText")->isEnabled());
    EXPECT_EQ(again->TextEdit("PreOpDVTOtherText")->text(), "Compression stockings fitted");
    EXPECT_FALSE(again->CheckBox("LearnPrefAudio")->isChecked());
}

TEST_F(ChartWindowsDbTest, TheStandingOrdersSaveTheirHoursAndTexts)
{
    auto form = Open<TfmStandingPhysicianOrdersSheet>();
    EXPECT_EQ(form->NumberEdit("PostOpObserveHours")->value(), 0);
    form->NumberEdit("PostOpObserveHours")->setValue(1500);
    EXPECT_EQ(form->NumberEdit("PostOpObserveHours")->text(), QLocale().toString(1500));
    form->NumberEdit("PostOpObserveHours")->setValue(-2);
    EXPECT_EQ(form->NumberEdit("PostOpObserveHours")->text(), "(2)");
    form->CheckBox("PostOpOther")->click();
    form->TextEdit("PostOpOtherText")->setText("Ice to groin");
    form->CheckBox("PreOpAncef1Gram")->click();
    form->CheckBox("PreOpAncef2Gram")->click();
    form->btnSave->click();
    auto stored = TStandingPhysicianOrdersList::GetAllForAdmission(AdmissionPK);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Get(0)->PostOpObserveHours(), -2);
    EXPECT_EQ(stored->Get(0)->PostOpOtherText(), "Ice to groin");
    EXPECT_TRUE(stored->Get(0)->PreOpAncef1Gram() && stored->Get(0)->PreOpAncef2Gram());
    EXPECT_EQ(stored->Get(0)->PatientPK(), Patient);
}

TEST_F(ChartWindowsDbTest, AFailedSaveShowsItsErrorAndKeepsTheWindowsEdits)
{
    auto form = Open<TfmPeriOpNursingCarePlan>();
    form->TextEdit("SkinIntegrityPosition")->setText("Prone");
    form->CheckBox("InjuryPotentialLaser")->click();
    RefuseWrites("NursingCarePlanPeriOp");
    form->btnSave->click();
    ASSERT_EQ(testsupport::ShownTexts().size(), 1);
    EXPECT_TRUE(testsupport::ShownTexts()[0].contains("chart write refused"));
    EXPECT_EQ(form->Record().NursingCarePlanPeriOpPK(), 0);
    EXPECT_EQ(form->TextEdit("SkinIntegrityPosition")->text(), "Prone");
    EXPECT_TRUE(form->CheckBox("InjuryPotentialLaser")->isChecked());
    EXPECT_EQ(ChartRows("NursingCarePlanPeriOp"), 0);

    // Closing now asks; No keeps the window and its edits.
    testsupport::Answer(mrNo);
    EXPECT_FALSE(form->close());
    EXPECT_EQ(testsupport::ShownTexts().last(), "Discard changes to record?");

    DropRefusal();
    form->btnSave->click();
    EXPECT_EQ(testsupport::ShownTexts().last(), "Record Saved");
    EXPECT_GT(form->Record().NursingCarePlanPeriOpPK(), 0);
    EXPECT_TRUE(form->close());   // saved: nothing to ask
}

TEST_F(ChartWindowsDbTest, AChartWindowRefusesAMissingPatientAndSeveralRows)
{
    auto admission = LoadAdmission();
    ASSERT_TRUE(admission);
    // A database restored from before the one-row rule may hold two rows of an admission.
    ChartConn().ExecSQL("DROP INDEX UX_NursingCarePlanPeriOp_AdmissionPK");
    for (int i = 0; i < 2; ++i)
        ChartConn().ExecSQL("INSERT INTO NursingCarePlanPeriOp (PatientPK, AdmissionPK) VALUES (:P, :A)",
                            {{"P", Patient}, {"A", AdmissionPK}});
    try {
        TfmPeriOpNursingCarePlan form(nullptr, *admission);
        ADD_FAILURE() << "opened";
    } catch (const EChartError &e) {
        EXPECT_STREQ(e.what(), "Admisison should have only one Perioperative Nursing Care Plan");
    }

    Conn().ExecSQL("DELETE FROM PATIENT WHERE PATIENTPK = :P", {{"P", Patient}});
    try {
        TfmPreOpNursingCarePlan form(nullptr, *admission);
        ADD_FAILURE() << "opened";
    } catch (const EChartError &e) {
        EXPECT_TRUE(QString(e.what()).contains("patient of account " + admission->AccountNumber() + " was not found"))
            << e.what();
    }
}
