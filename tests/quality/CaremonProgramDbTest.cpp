// The quality program's main road on a freshly created demo installation, through its own windows and commands:
// sign in, see today's admissions by surgeon, record an infection-control follow-up and have the medical
// administrator seal it with a PIN, log a surgery, and print the physician infection report to a PDF file through
// Caremonprint.

#include "QualityTestHelpers.h"

#include "CaremonProgram.h"
#include "ClientDataSet.h"
#include "DBControls.h"
#include "ProgramLauncher.h"
#include "ReportPreview.h"
#include "TButtonEdit.h"
#include "TDBGrid.h"
#include "TfmAdmissionProcedureLookUp.h"
#include "TfmBaseReportPicker.h"
#include "TfmBaseSelectionForm.h"
#include "TfmCaremonMain.h"
#include "TfmInfectionControl.h"
#include "TfmInfectionControlDetail.h"
#include "TfmSurgery.h"
#include "TfmUserLogin.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

void AnswerLogin(const QString &AName, const QString &APassword)
{
    OnModalOf<TfmUserLogin>([=](TfmUserLogin &login) {
        login.ebUserID->setText(AName);
        login.ebPassword->setText(APassword);
        login.btnOK->click();
        return login.result();
    });
}

} // namespace

class TCaremonProgramDbTest : public TQualityDbTest
{
};

TEST_F(TCaremonProgramDbTest, FollowUpSealedSurgeryLoggedAndReportPrintedOnTheDemoInstallation)
{
    AnswerLogin("quality", "demo-pass");
    TCaremonProgram program;
    ASSERT_TRUE(program.Start({}));
    TfmCaremonMain &main = *program.MainWindow();
    EXPECT_EQ(main.sbUser->text(), "User: QUALITY");
    ASSERT_EQ(main.cvAdmissions->GroupCount(), 2);
    EXPECT_EQ(main.cvAdmissions->GroupText(1), "Provider: Okafor, Daniel (1)");

    // Today's knee replacement: a follow-up with a site culture.
    ASSERT_TRUE(main.cdsAdmissions->Locate("ADMISSIONPK", TValue(500)));
    main.btnInfectionControl->trigger();
    auto *ic = dynamic_cast<TfmInfectionControl *>(main.ChildWindow());
    ASSERT_NE(ic, nullptr);
    OnModalOf<TfmInfectionControlDetail>([](TfmInfectionControlDetail &d) {
        OnModalOf<TfmAdmissionProcedureLookUp>([](TfmAdmissionProcedureLookUp &l) {
            l.cdsProcedures->Locate("CODESETPK", TValue(33));
            l.btnOK->click();
            return l.result();
        });
        d.beProcedure->Click();
        d.cbSiteCulture->click();
        testsupport::Answer(mrYes);   // "Apply Updates?"
        d.btnOK->click();
        return d.result();
    });
    ic->btnNew->click();
    ASSERT_EQ(ic->cdsICFollowUp->RecordCount(), 1);
    const int followUp = ic->cdsICFollowUp->FieldByName("ICFOLLOWUPPK").AsInteger();

    // The medical administrator seals it with a PIN.
    AnswerPin("MEDADMIN", AdminPin);
    ic->ppmiSignAndSeal->trigger();
    EXPECT_TRUE(ic->cdsICFollowUp->FieldByName("Sealed").AsBoolean());
    EXPECT_EQ(Text("SELECT SIGNEDBY FROM ICFOLLOWUP WHERE ICFOLLOWUPPK = :K", {{"K", followUp}}), "MEDADMIN");
    EXPECT_EQ(Text("SELECT CREATEDBY FROM ICFOLLOWUP WHERE ICFOLLOWUPPK = :K", {{"K", followUp}}), "QUALITY");

    // The surgery of the day goes into the log, and the admission loses its colour.
    main.btnSurgeryLog->trigger();
    auto *surgery = dynamic_cast<TfmSurgery *>(main.ChildWindow());
    ASSERT_NE(surgery, nullptr);
    surgery->btnNew->click();
    surgery->ebSurgeryStart->setText("10:00");
    surgery->ebSurgeryEnd->setText("11:35");
    surgery->ebAnesthesiaStart->setText("9:40");
    surgery->ebAnesthesiaEnd->setText("11:50");
    testsupport::Answer(mrYes);
    surgery->btnSave->click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tblSURGERYLOG WHERE ADMISSIONPK = 500 AND SURGEON = 2"), 1);
    main.btnGetRecords->click();
    main.cdsAdmissions->Locate("ADMISSIONPK", TValue(500));
    EXPECT_EQ(main.cdsAdmissions->FieldByName("LogCount").AsInteger(), 1);

    // The physician infection report of today, through the reports library, saved as a PDF file.
    const QString pdf = QDir(testsupport::TempDir()).filePath("infections.pdf");
    QStringList pages;
    OnModalOf<TfmBaseReportPicker>([](TfmBaseReportPicker &picker) {
        EXPECT_EQ(picker.cbReports->itemText(0), "Infection Control Report");
        picker.cbReports->setCurrentIndex(0);
        picker.btnOK->click();
        return picker.result();
    });
    OnModalOf<Caremonprint::TfmSelectPhysicianDateRange>([](Caremonprint::TfmSelectPhysicianDateRange &range) {
        range.cbdbProvider->setCurrentIndex(range.cbdbProvider->findText("Okafor, Daniel"));
        range.dteFrom->setDate(QDate::currentDate());
        range.dteTo->setDate(QDate::currentDate());
        range.btnOK->click();
        return range.result();
    });
    OnModalOf<TReportPreviewForm>([&](TReportPreviewForm &preview) {
        for (const TReportPage &page : preview.Preview()->Document()->Pages) pages << page.Texts();
        OnModalOf<QFileDialog>([&](QFileDialog &save) {
            save.selectFile(pdf);
            return int(mrOk);
        });
        EXPECT_TRUE(preview.Preview()->ExportPdf());
        return int(mrCancel);
    });
    main.miPrintedReports->trigger();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_TRUE(pages.contains("Physician Infection Report"));
    EXPECT_TRUE(pages.contains("Okafor, Daniel"));
    EXPECT_TRUE(pages.contains(QString("Brennan, Siobhan (%1)").arg(FormatShortDate(Date()))));
    EXPECT_TRUE(pages.contains("0SRC0J9"));   // the procedure code whole
    // The program still works on its own connection after the library let go of its own.
    main.btnGetRecords->click();
    EXPECT_EQ(main.cdsAdmissions->RecordCount(), 3);
}

TEST_F(TCaremonProgramDbTest, WithoutTheCaseManagerRightTheProgramEndsAfterThreeAttempts)
{
    // The front desk holds the case-manager right for the scheduler's sake; the billing clerk holds none.
    for (int attempt = 0; attempt < 3; ++attempt) AnswerLogin("billing", "demo-pass");
    TCaremonProgram program;
    EXPECT_FALSE(program.Start({}));
    EXPECT_EQ(program.MainWindow(), nullptr);
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{Denied, Denied, Denied}));
}

TEST_F(TCaremonProgramDbTest, ACancelledLoginEndsTheProgram)
{
    OnModalOf<TfmUserLogin>([](TfmUserLogin &login) {
        login.btnCancel->click();
        return login.result();
    });
    TCaremonProgram program;
    EXPECT_FALSE(program.Start({}));
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
}

// Every command of the main window answers: it opens a window or a dialog, shows a message, or is disabled.
TEST_F(TCaremonProgramDbTest, EveryCommandOfTheDemoQualityUserAnswers)
{
    AnswerLogin("quality", "demo-pass");
    TCaremonProgram program;
    ASSERT_TRUE(program.Start({}));
    TfmCaremonMain &main = *program.MainWindow();
    main.show();
    ASSERT_TRUE(main.cdsAdmissions->Locate("ADMISSIONPK", TValue(500)));
    QString started;
    SetProgramStarter([&](const TProgramLaunch &ALaunch) {
        started = QFileInfo(ALaunch.Program).fileName();
        return true;
    });
    const auto answers = testsupport::TriggerEveryAction(main, [&] {
        return started.isEmpty() ? QString() : "starts " + std::exchange(started, QString());
    });
    SetProgramStarter(nullptr);
    testsupport::ExpectEveryActionAnswers(answers);
}
