// The chart program: sign-in with its gate right, the main window with the current admission, the chart
// commands, DB settings and the admission search.

#include "MDIFrame.h"
#include "PostOpNursingCare.h"
#include "PreOpNursingCare.h"
#include "StandingPhysicianOrdersSheet.h"
#include "TSettings.h"
#include "TdmWardbook.h"
#include "TfmDBSettings.h"
#include "TfmMAR.h"
#include "TfmWardbookMain.h"
#include "WardbookProgram.h"
#include "WardbookTestHelpers.h"

#include "TRadioGroup.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <QLabel>
#include <QMdiArea>

namespace {

class WardbookDbTest : public TWardbookDbTest
{
protected:
    QString Account(int admission = 0)
    {
        return LoadAdmission(admission)->AccountNumber();
    }
    // The program started and signed in as a user holding the chart right.
    std::unique_ptr<TWardbookProgram> Started(const std::map<QString, int> &rights = {{"CASEMANAGERDATA", 1}})
    {
        AddChartUser(Conn(), 10, "Alice", rights);
        AnswerChartLogin("Alice");
        auto program = std::make_unique<TWardbookProgram>();
        EXPECT_TRUE(program->Start({}));
        return program;
    }
};

} // namespace

TEST_F(WardbookDbTest, SignInNeedsTheChartRightAndEndsOnCancelOrThreeRefusals)
{
    AddChartUser(Conn(), 11, "Bob");                                 // no chart right
    AddChartUser(Conn(), 12, "Carol", {{"CASEMANAGERDATA", 2}});     // 2 counts as well as 1
    {
        AnswerChartLogin("");
        TWardbookProgram program;
        EXPECT_FALSE(program.Start({}));
        EXPECT_EQ(program.MainWindow(), nullptr);
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
    }
    testsupport::ClearShown();
    {
        for (int i = 0; i < 3; ++i) AnswerChartLogin("Bob");
        TWardbookProgram program;
        EXPECT_FALSE(program.Start({}));
        EXPECT_EQ(testsupport::ShownTexts(), QStringList(3, Denied));
    }
    testsupport::ClearShown();
    AnswerChartLogin("Bob");
    AnswerChartLogin("Carol");
    TWardbookProgram program;
    ASSERT_TRUE(program.Start({}));
    EXPECT_EQ(CurrentUserName, "Carol");
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
    EXPECT_EQ(ApplicationName(), "Wardbook");
    EXPECT_EQ(program.MainWindow()->windowTitle(), "Hospital Chart (64 bit)");
}

TEST_F(WardbookDbTest, TheCurrentAdmissionIsChosenKeptAndRestoredAtTheNextStart)
{
    auto program = Started();
    TfmWardbookMain &main = *program->MainWindow();
    EXPECT_EQ(main.AdmissionPK(), 0);

    // A chart command without an admission asks for one; cancelling stops silently.
    ChooseAdmission("");
    main.ppmiNursingCarePreOp->trigger();
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(testsupport::ShownTexts().isEmpty());

    ChooseAdmission(Account());
    main.ppmiNursingCarePreOp->trigger();
    EXPECT_EQ(main.AdmissionPK(), AdmissionPK);
    EXPECT_TRUE(main.windowTitle().startsWith("Hospital Chart (64 bit) Whitfield, Margaret - ")) << main.windowTitle().toStdString();
    ASSERT_EQ(main.mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(dynamic_cast<TfmPreOpNursingCarePlan *>(ActiveMDIChild(main.mdiArea())));
    EXPECT_TRUE(main.mdiArea()->subWindowList()[0]->isMaximized());

    // The next command closes the open window first, also for the same command.
    main.btnStandingPhysicianOrders->trigger();
    ASSERT_EQ(main.mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(dynamic_cast<TfmStandingPhysicianOrdersSheet *>(ActiveMDIChild(main.mdiArea())));
    main.btnStandingPhysicianOrders->trigger();
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1);

    // Open while a chart window is open: the window stays with its admission until the next command.
    const int other = fixture::AddAdmission(Conn(), Patient, Provider, Diagnosis, EncodeDate(2021, 3, 1), 0);
    ChooseAdmission(Account(other));
    main.miOpen->trigger();
    EXPECT_EQ(main.AdmissionPK(), other);
    auto *open = dynamic_cast<TfmBaseChartForm *>(ActiveMDIChild(main.mdiArea()));
    ASSERT_TRUE(open);
    EXPECT_EQ(open->Admission().AdmissionPK(), AdmissionPK);
    // The medication administration record (its button is hidden) gets the admission key alone.
    main.btnMAR->trigger();
    auto *mar = dynamic_cast<TfmMAR *>(ActiveMDIChild(main.mdiArea()));
    ASSERT_TRUE(mar);
    EXPECT_EQ(mar->AdmissionPK(), other);
    EXPECT_EQ(mar->windowTitle(), "MAR");
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1);

    program.reset();   // the end of the program stores the current admission
    AnswerChartLogin("Alice");
    TWardbookProgram again;
    ASSERT_TRUE(again.Start({}));
    EXPECT_EQ(again.MainWindow()->AdmissionPK(), other);
    EXPECT_EQ(again.MainWindow()->windowTitle().toStdString(), "Hospital Chart (64 bit) Whitfield, Margaret");
}

TEST_F(WardbookDbTest, TheTitleNamesThePatientOfTheChartWindowInFront)
{
    auto program = Started();
    TfmWardbookMain &main = *program->MainWindow();
    ChooseAdmission(Account());
    main.ppmiNursingCarePreOp->trigger();
    ASSERT_TRUE(main.windowTitle().startsWith("Hospital Chart (64 bit) Whitfield, Margaret")) << main.windowTitle().toStdString();

    // Another patient's admission chosen with Open while the first one's window is in front.
    const int patient = fixture::AddPatient(Conn(), "P2", "Okafor", "Daniel", EncodeDate(1980, 1, 2));
    const int other = fixture::AddAdmission(Conn(), patient, Provider, Diagnosis, EncodeDate(2021, 3, 1), 0);
    ChooseAdmission(Account(other));
    main.miOpen->trigger();
    EXPECT_EQ(main.AdmissionPK(), other);
    EXPECT_TRUE(main.windowTitle().startsWith("Hospital Chart (64 bit) Whitfield, Margaret")) << main.windowTitle().toStdString();
    EXPECT_FALSE(main.windowTitle().contains("Okafor"));

    // The next chart window is the new patient's, and so is the title.
    main.btnStandingPhysicianOrders->trigger();
    EXPECT_TRUE(main.windowTitle().startsWith("Hospital Chart (64 bit) Okafor, Daniel - [")) << main.windowTitle().toStdString();
    EXPECT_FALSE(main.windowTitle().contains("Whitfield"));
}

TEST_F(WardbookDbTest, SaveAndCloseActOnTheActiveChartWindowAndAnErrorOpensNothing)
{
    auto program = Started();
    TfmWardbookMain &main = *program->MainWindow();
    ChooseAdmission(Account());
    main.ppmiNursingCarePostPp->trigger();
    auto *plan = dynamic_cast<TfmPostOpNursingCarePlan *>(ActiveMDIChild(main.mdiArea()));
    ASSERT_TRUE(plan);
    plan->CheckBox("ComfortPosition")->click();
    main.miSave->trigger();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Record Saved"});
    EXPECT_TRUE(TNursingCarePlanPostOpList::GetAllForAdmission(AdmissionPK)->Get(0)->ComfortPosition());

    // Unsaved edits: the next command asks, and No keeps the window (and opens nothing else).
    plan->CheckBox("ComfortOther")->click();
    testsupport::Answer(mrNo);
    main.ppmiNursingCarePreOp->trigger();
    EXPECT_EQ(ActiveMDIChild(main.mdiArea()), plan);
    testsupport::Answer(mrYes);
    main.miClose->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());

    // The patient row went missing: the chart command shows why and opens nothing.
    Conn().ExecSQL("DELETE FROM PATIENT WHERE PATIENTPK = :P", {{"P", Patient}});
    testsupport::ClearShown();
    main.ppmiNursingCarePeriOP->trigger();
    ASSERT_EQ(testsupport::ShownTexts().size(), 1);
    EXPECT_TRUE(testsupport::ShownTexts()[0].contains("was not found"));
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
}

TEST_F(WardbookDbTest, DBSettingsNeedTheAdministratorRightAndNeverShowPasswords)
{
    WriteMachine("SOFTWARE\\Tolvar\\Velmora\\DBSettings\\PatientDataDB",
                 {{"Password", Enc("chart-secret")}, {"Database", "chart.db"}, {"Host", "old-host"}});
    {
        auto program = Started({{"CASEMANAGERDATA", 1}, {"APPCONFIG", 1}});
        program->MainWindow()->miDBSettings->trigger();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
    }
    Conn().ExecSQL("UPDATE TBL_SYSTEMUSERS SET APPCONFIG = 2");
    testsupport::ClearShown();
    AnswerChartLogin("Alice");
    TWardbookProgram program;
    ASSERT_TRUE(program.Start({}));
    testsupport::OnModal([](QDialog &d) {
        auto &f = dynamic_cast<TfmDBSettings &>(d);
        EXPECT_TRUE(f.ebPatientDataPassword->text().isEmpty());
        EXPECT_TRUE(f.ebPassword->text().isEmpty());
        EXPECT_EQ(f.ebPatientDataHost->text(), "old-host");
        f.ebPatientDataHost->setText("new-host");
        f.btnOK->click();
        return f.result();
    });
    program.MainWindow()->miDBSettings->trigger();
    FreeSettings();
    TSettings stored{QString()};
    stored.Load();
    EXPECT_EQ(stored.PatientDataHost(), "new-host");
    EXPECT_EQ(stored.PatientDataPassword(), "chart-secret");   // blank kept the stored one
    EXPECT_EQ(stored.Database(), Db().Profile().Database);
}

TEST_F(WardbookDbTest, TheAdmissionSearchSortsSearchesAndKeepsItsChoices)
{
    const int p2 = fixture::AddPatient(Conn(), "P2", "Smith", "Ann");
    const int p3 = fixture::AddPatient(Conn(), "P3", "smythe", "Bo");
    const int visit = fixture::AddAdmission(Conn(), p2, Provider, Diagnosis, EncodeDate(2024, 1, 2), 0);
    fixture::AddAdmission(Conn(), p3, Provider, Diagnosis, EncodeDate(2024, 1, 3), 2);
    {
        TfmAdmissionSearch search(nullptr);
        EXPECT_EQ(search.rgAdmissionType->ItemIndex(), 2);
        EXPECT_EQ(search.tvAdmissions->RecordCount(), 3);
        EXPECT_EQ(search.lbSearch->text(), "Search...");
        search.ebSearch->setText("Smi");
        EXPECT_EQ(search.tvAdmissions->FocusedRecord(), -1);
        search.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select an Admission."});

        search.tvAdmissions->SetSortColumns({{1, soAscending}});   // Patient: Smith, smythe, Whitfield
        EXPECT_EQ(search.lbSearch->text(), "Search on Patient");
        search.ebSearch->setText("sm");   // from the second row on: smythe
        EXPECT_EQ(search.FocusedAdmission()->PatientPK(), p3);
        search.ebSearch->setText("smith");   // only the first row matches: found after the wrap
        EXPECT_EQ(search.FocusedAdmission()->PatientPK(), p2);
        search.ebSearch->setText("zz");
        EXPECT_EQ(search.tvAdmissions->FocusedRecord(), -1);
        search.ebSearch->setText("wh");
        search.btnOK->click();
        EXPECT_EQ(search.AdmissionPK(), AdmissionPK);
        EXPECT_EQ(search.PatientPK(), Patient);
        EXPECT_EQ(search.AdmissionType(), 1);

        search.rgAdmissionType->Button(1)->click();   // office visits only
        EXPECT_EQ(search.tvAdmissions->RecordCount(), 1);
        EXPECT_EQ(search.tvAdmissions->Value(0, 9).toInt(), visit);
        search.tvAdmissions->SetSortColumns({{5, soDescending}, {1, soAscending}});
    }
    EXPECT_EQ(ReadSetting("AdmissionSearch", "LastSort"), "5,1");
    EXPECT_EQ(ReadSetting("AdmissionSearch", "LastSortOrder"), "2,1");
    {
        TfmAdmissionSearch search(nullptr);
        EXPECT_EQ(search.rgAdmissionType->ItemIndex(), 1);
        EXPECT_EQ(search.tvAdmissions->SortIndex(5), 0);
        EXPECT_EQ(search.tvAdmissions->SortIndex(1), 1);
        EXPECT_EQ(search.lbSearch->text(), "Search on Date Of Service");
    }
    for (const char *bad : {"10", "word"}) {
        WriteSetting("AdmissionSearch", "LastSort", bad);
        WriteSetting("AdmissionSearch", "LastSortOrder", "1");
        TfmAdmissionSearch search(nullptr);
        EXPECT_TRUE(search.tvAdmissions->SortColumns().isEmpty()) << bad;
    }
}
