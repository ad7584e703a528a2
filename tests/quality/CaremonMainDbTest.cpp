// The quality program's main window on the demo installation: the admissions by provider in their date range and
// type, the quality windows (one at a time, following the focus), Switch User, and the two report commands.

#include "QualityTestHelpers.h"

#include "ClientDataSet.h"
#include "ProgramLauncher.h"
#include "TDBGrid.h"
#include "TGridModel.h"
#include "TfmCaremonMain.h"
#include "TfmInfectionControl.h"
#include "TfmPhoneSurvey.h"
#include "TfmSurgery.h"
#include "TfmUserLogin.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>

namespace {

QList<int> Admissions(TClientDataSet &ADataSet)
{
    QList<int> keys;
    for (int row = 0; row < ADataSet.RecordCount(); ++row)
        keys << ADataSet.RowValue(row, ADataSet.FieldByName("ADMISSIONPK").Index()).toInt();
    return keys;
}

void SetRange(TfmCaremonMain &AMain, int AFromDays, int AToDays)
{
    AMain.deDateFrom->setDate(QDate::currentDate().addDays(AFromDays));
    AMain.deDateTo->setDate(QDate::currentDate().addDays(AToDays));
    AMain.btnGetRecords->click();
}

} // namespace

class TCaremonMainDbTest : public TQualityDbTest
{
};

TEST_F(TCaremonMainDbTest, AdmissionsOfTheRangeAreGroupedByTheirSurgeon)
{
    SignIn("QUALITY");
    TfmCaremonMain main;
    EXPECT_EQ(main.windowTitle(), "Caremon");
    EXPECT_EQ(main.sbUser->text(), "User: QUALITY");
    // The first start shows today, the whole of it.
    EXPECT_EQ(main.deDateFrom->date(), QDate::currentDate());
    EXPECT_EQ(Admissions(*main.cdsAdmissions), (QList<int>{501, 400, 500}));
    ASSERT_EQ(main.cvAdmissions->GroupCount(), 2);
    EXPECT_EQ(main.cvAdmissions->GroupText(0), "Provider: Harlow, Evelyn (2)");
    EXPECT_EQ(main.cvAdmissions->GroupText(1), "Provider: Okafor, Daniel (1)");
    EXPECT_EQ(main.lblMRN->text(), "P00005-501");
    EXPECT_EQ(main.lblAcctNo->text(), "5-ANN-501");

    SetRange(main, -40, 0);
    EXPECT_EQ(Admissions(*main.cdsAdmissions), (QList<int>{503, 403, 1, 2, 402, 401, 501, 400, 502, 500}));
    // An admission without a surgery log is painted fuchsia.
    const auto painted = [&](int AAdmission) {
        const int record = Admissions(*main.cdsAdmissions).indexOf(AAdmission);
        const QModelIndex cell = main.cvAdmissions->GridModel()->index(main.cvAdmissions->GridModel()->RowOfRecord(record), 0);
        return cell.data(Qt::BackgroundRole).value<QColor>() == QColor(255, 0, 255);
    };
    EXPECT_TRUE(painted(500));
    EXPECT_FALSE(painted(502));
    // "Date To" is part of the range, as in every range of the suite: a range of one day holds that day.
    SetRange(main, -10, -10);
    EXPECT_EQ(Admissions(*main.cdsAdmissions), QList<int>{502});
    EXPECT_EQ(main.cdsAdmissions->FieldByName("LogCount").AsInteger(), 1);

    // The type filters the fetched rows.
    SetRange(main, -40, 0);
    main.cbType->setCurrentIndex(main.cbType->findText("SELF"));
    main.btnGetRecords->click();
    EXPECT_EQ(Admissions(*main.cdsAdmissions), QList<int>{501});
    main.cbType->setCurrentIndex(0);
    EXPECT_EQ(main.cbType->currentText(), "[All]");
}

TEST_F(TCaremonMainDbTest, TheDateRangeIsKeptForTheNextStart)
{
    SignIn("QUALITY");
    {
        TfmCaremonMain main;
        SetRange(main, -12, -3);
        main.close();
    }
    TfmCaremonMain again;
    EXPECT_EQ(again.deDateFrom->date(), QDate::currentDate().addDays(-12));
    EXPECT_EQ(again.deDateTo->date(), QDate::currentDate().addDays(-3));
    EXPECT_EQ(Admissions(*again.cdsAdmissions), (QList<int>{1, 2, 402, 502}));
}

TEST_F(TCaremonMainDbTest, OneQualityWindowAtATimeFollowingTheFocus)
{
    SignIn("QUALITY");
    TfmCaremonMain main;
    Rights().CaremonIC = 0;
    testsupport::ClearShown();
    main.btnInfectionControl->trigger();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
    EXPECT_EQ(main.ChildWindow(), nullptr);

    Rights().CaremonIC = 2;
    main.btnInfectionControl->trigger();
    auto *ic = dynamic_cast<TfmInfectionControl *>(main.ChildWindow());
    ASSERT_NE(ic, nullptr);
    EXPECT_EQ(ic->AdmissionPK(), 501);
    ASSERT_TRUE(main.cdsAdmissions->Locate("ADMISSIONPK", TValue(500)));
    EXPECT_EQ(ic->AdmissionPK(), 500);
    EXPECT_EQ(ic->lblPatientName->text(), "Brennan, Siobhan");

    main.btnCourtesyCalls->trigger();
    EXPECT_EQ(main.MDIArea->subWindowList().size(), 1);
    ASSERT_NE(dynamic_cast<TfmPhoneSurvey *>(main.ChildWindow()), nullptr);

    // A surgery log with unsaved edits keeps the focus on its admission when the user says so.
    main.btnSurgeryLog->trigger();
    auto *surgery = dynamic_cast<TfmSurgery *>(main.ChildWindow());
    ASSERT_NE(surgery, nullptr);
    surgery->btnNew->click();
    testsupport::Answer(mrNo);
    main.cdsAdmissions->Locate("ADMISSIONPK", TValue(400));
    EXPECT_EQ(main.CurrentAdmissionPK(), 500);
    EXPECT_TRUE(surgery->Editing());
    testsupport::Answer(mrYes);
    main.cdsAdmissions->Locate("ADMISSIONPK", TValue(400));
    EXPECT_EQ(main.CurrentAdmissionPK(), 400);
    EXPECT_EQ(surgery->AdmissionPK(), 400);
    EXPECT_FALSE(surgery->Editing());

    // An empty list has no admission to open.
    SetRange(main, 30, 30);
    testsupport::ClearShown();
    main.btnSCIPProtocol->trigger();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select an Admission"});
}

TEST_F(TCaremonMainDbTest, SwitchUserKeepsTheUserUnlessTheNewOneHoldsTheRight)
{
    SignIn("QUALITY");
    TfmCaremonMain main;
    const auto login = [](const QString &AUser) {
        OnModalOf<TfmUserLogin>([AUser](TfmUserLogin &d) {
            d.ebUserID->setText(AUser);
            d.ebPassword->setText("demo-pass");
            d.btnOK->click();
            return d.result();
        });
    };
    login("billing");   // no case-manager data
    testsupport::ClearShown();
    main.miSwitchUser->trigger();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
    EXPECT_EQ(main.sbUser->text(), "User: QUALITY");
    EXPECT_EQ(FMain->UserName(), "QUALITY");
    EXPECT_EQ(int(Rights().CaremonIC), 2);

    login("medadmin");
    main.miSwitchUser->trigger();
    EXPECT_EQ(main.sbUser->text(), "User: MEDADMIN");
    EXPECT_EQ(FMain->UserName(), "MEDADMIN");
    EXPECT_EQ(CurrentUserName, "MEDADMIN");
    EXPECT_EQ(int(Rights().CaremonReports1), 2);
}

TEST_F(TCaremonMainDbTest, CustomReportsStartsTheExplorerAndPrintedReportsNeedsItsLibrary)
{
    SignIn("QUALITY");
    TfmCaremonMain main;
    main.SetProgramArguments({"-i", "/tmp/my settings.ini", "-p", "secret"});
    TProgramLaunch started;
    SetProgramStarter([&](const TProgramLaunch &ALaunch) {
        started = ALaunch;
        return true;
    });
    main.btnCustomReports->trigger();
    SetProgramStarter(nullptr);
    EXPECT_TRUE(started.Program.endsWith("Kestaview"));
    EXPECT_EQ(started.Arguments, (QStringList{"-i", "/tmp/my settings.ini"}));   // a blank stays inside its argument
    EXPECT_EQ(started.Environment.value(ConnectionPasswordVariable), "secret");

    main.SetProgramFolder(testsupport::TempDir());   // no library there
    testsupport::ClearShown();
    main.miPrintedReports->trigger();
    ASSERT_EQ(testsupport::Shown().size(), 1u);
    EXPECT_EQ(testsupport::Shown().front().Type, mtError);
}
