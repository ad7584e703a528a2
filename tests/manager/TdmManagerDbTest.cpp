#include "ManagerProgram.h"
#include "ManagerTestHelpers.h"
#include "TdmManager.h"
#include "TfmManagerMain.h"

#include <QLabel>

namespace {

class ManagerSignInTest : public TManagerDbTest
{
protected:
    void Trust()
    {
        Conn().ExecSQL("INSERT INTO PRACTICE_SYSTEM (PRACTICESYSTEMPK, TRUSTDOMAIN) VALUES (1, 'CLINIC')");
        WriteMachine(TolvarKey, {{"UserDomain", "CLINIC"}});
        FMain = std::make_unique<TdmMain>(nullptr, QStringList{});
        ASSERT_TRUE(FMain->DomainTrusted());
    }
    bool Running() const { return !FMain->Terminated() && FMain->MySecurity.ManagementModule > 0; }
};

} // namespace

TEST_F(ManagerSignInTest, TrustedDomainUserWithTheRightNeedsNoDialog)
{
    Trust();
    AddUser(12, CurrentUserName, {{"MANAGEMENTMODULE", 2}});
    TdmManager manager(*FMain);
    EXPECT_TRUE(Running());
    EXPECT_TRUE(testsupport::Shown().empty());
}

TEST_F(ManagerSignInTest, ThreeRefusedAttemptsEndTheProgram)
{
    AddUser(11, "Bob");
    for (int i = 0; i < 3; ++i) AnswerLogin("Bob");
    TdmManager manager(*FMain);
    EXPECT_TRUE(FMain->Terminated());
    EXPECT_EQ(testsupport::ShownTexts(), QStringList(3, Denied));
}

TEST_F(ManagerSignInTest, CancelEndsAtOnceAndAGoodUserSignsIn)
{
    AddUser(10, "Alice", {{"MANAGEMENTMODULE", 2}});
    AddUser(11, "Bob");
    AnswerLogin("Bob");
    AnswerLogin("Alice");
    {
        TdmManager manager(*FMain);
        EXPECT_TRUE(Running());
        EXPECT_EQ(CurrentUserName, "Alice");
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
    }
    testsupport::ClearShown();
    FMain->MySecurity = {};
    AnswerLogin("");
    TdmManager manager(*FMain);
    EXPECT_TRUE(FMain->Terminated());
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
}

TEST_F(ManagerSignInTest, FormatsStoredCodesWithAPointAfterTheThirdCharacter)
{
    Conn().ExecSQL("INSERT INTO CODETYPE (CODETYPEPK, DESCRIPT) VALUES (2, 'ICD')");
    Conn().ExecSQL("INSERT INTO CODESET (CODESETPK, CODETYPEPK, CODEID, SHORTDESC) VALUES "
                   "(1, 2, 'Z99 ', ' Dependence '), (2, 2, 'S72001A', 'Fracture'), (3, 2, 'E119', 'Diabetes')");
    Trust();
    AddUser(12, CurrentUserName, {{"MANAGEMENTMODULE", 1}});
    TdmManager manager(*FMain);
    struct
    {
        int Key;
        const char *Code;
        const char *Description;
    } cases[] = {{1, "Z99", "Dependence"}, {2, "S72.001A", "Fracture"}, {3, "E11.9", "Diabetes"}, {9, "", ""}};
    for (const auto &c : cases) {
        QString code = "x", description = "x";
        manager.FormatCode(c.Key, code, description);
        EXPECT_EQ(code, c.Code) << c.Key;
        EXPECT_EQ(description, c.Description) << c.Key;
    }
}

TEST_F(ManagerSignInTest, ProgramShowsItsMainWindowOnlyAfterTheSignIn)
{
    AddUser(10, "Alice", {{"MANAGEMENTMODULE", 2}});
    FMain.reset();
    AnswerLogin("Alice");
    {
        TManagerProgram program;
        ASSERT_TRUE(program.Start({"-t"}));
        ASSERT_NE(program.MainWindow(), nullptr);
        EXPECT_EQ(ApplicationName(), "Management");
        EXPECT_EQ(program.MainWindow()->windowTitle(), "Management Module (64 Bit)");
        program.MainWindow()->show();
        EXPECT_EQ(program.MainWindow()->sbUser->text(), "User: Alice");
        EXPECT_TRUE(program.MainWindow()->sbDomain->text().startsWith("Domain: "));
    }
    AnswerLogin("");
    TManagerProgram ended;
    EXPECT_FALSE(ended.Start({}));
    EXPECT_EQ(ended.MainWindow(), nullptr);
}
