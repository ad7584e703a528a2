#include "TDBGrid.h"
#include "BillingProgram.h"
#include "BillingTestHelpers.h"
#include "Preferences.h"
#include "BillingWindowsScope.h"
#include "RegistrationServices.h"
#include "StartupTestHelpers.h"
#include "TdmMain.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "TfmBillingMain.h"
#include "TfmDBParams.h"
#include "TfmLookUpDepartment.h"
#include "TfmUserLogin.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

class BillingProgramDbTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        ResetStartupState();
        Conn().ExecSQL("INSERT INTO LOCATION (LOCATIONPK, DESCRIPT) VALUES (1, 'Main Campus')");
        Conn().ExecSQL("INSERT INTO DEPARTMENT (DEPARTMENTPK, LOCATIONPK, CODE, DESCRIPT) VALUES (3, 1, 'BILL', 'Billing')");
        AddSystemUser(Conn(), 10, "Alice", 2);
        Conn().ExecSQL("UPDATE TBL_SYSTEMUSERS SET PreferencesINI = :F", {{"F", testsupport::TempDir() + "/prefs"}});
    }
    void TearDown() override
    {
        ResetStartupState();
        TDbTest::TearDown();
    }
    TBillingWindowsScope FSavedServices;   // the program installs its registration windows
};

} // namespace

TEST_F(BillingProgramDbTest, SignsInAndPicksTheDepartmentBeforeTheMainWindowRuns)
{
    WriteMachineSettingsFor(Db().Profile());
    // The font size is read before the user's own preferences folder is known.
    WriteRegistrySetting("AllForms", "FontSize", "14");
    QDir().mkpath(testsupport::TempDir() + "/prefs");
    WriteTextFile(testsupport::TempDir() + "/prefs/Billing.ini", "[AllForms]\nFontSize=9\n");

    AnswerLogin("alice", "pw-Alice");
    testsupport::OnModal([](QDialog &d) {
        auto &f = dynamic_cast<TfmLookUpDepartment &>(d);
        f.grdDepartments->selectRow(0);
        f.btnOK->click();
        return f.result();
    });
    TBillingProgram program;
    ASSERT_TRUE(program.Start({}));
    ASSERT_NE(program.MainWindow(), nullptr);
    EXPECT_EQ(dmMain, program.Main());
    EXPECT_EQ(CurrentUserName, "Alice");
    EXPECT_EQ(DefaultDepartment, 3);
    EXPECT_EQ(PreferencesFolder, testsupport::TempDir() + "/prefs");
    EXPECT_EQ(program.MainWindow()->font().pointSize(), 14);
    EXPECT_FALSE(program.MainWindow()->isVisible());   // shown by the message loop's start
    EXPECT_EQ(ApplicationName(), "Billing");
}

TEST_F(BillingProgramDbTest, EndsWithoutItsWindowWhenNoOneSignsIn)
{
    WriteMachineSettingsFor(Db().Profile());
    testsupport::OnModal([](QDialog &d) {
        dynamic_cast<TfmUserLogin &>(d).btnCancel->click();
        return int(mrCancel);
    });
    TBillingProgram program;
    EXPECT_FALSE(program.Start({}));
    EXPECT_FALSE(program.MainWindow()->isVisible());
}

TEST_F(BillingProgramDbTest, EndsWithoutASignInWhenTheDatabaseCannotBeReached)
{
    WriteMachineSettingsFor(MissingDatabase(Db().Profile(), testsupport::TempDir()));
    testsupport::OnModal([](QDialog &d) {
        EXPECT_NE(dynamic_cast<TfmDBParams *>(&d), nullptr);
        return int(mrCancel);
    });
    TBillingProgram program;
    EXPECT_FALSE(program.Start({}));
    EXPECT_EQ(testsupport::Shown().size(), 1u);   // the connection error, before the login dialog
}
