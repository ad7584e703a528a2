#include "PasswordHash.h"
#include "Preferences.h"
#include "StartupTestHelpers.h"
#include "TdmBilling.h"
#include "TdmMain.h"
#include "TestDatabase.h"
#include "TDBGrid.h"
#include "TestSupport.h"
#include "TfmCodesetSelection.h"
#include "TfmLookUpDepartment.h"
#include "TfmUserLogin.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

const QString Denied = "Permission Denied. Insuficient Privileges.";

class BillingSignInTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        ResetStartupState();
        FMain = StartMainModule(Db().Profile());
        ASSERT_FALSE(FMain->Terminated());
        AddUser(10, "Alice", 1);
        AddUser(11, "Bob", 0);
        Conn().ExecSQL("INSERT INTO LOCATION (LOCATIONPK, DESCRIPT) VALUES (1, 'Main Campus')");
        Conn().ExecSQL("INSERT INTO DEPARTMENT (DEPARTMENTPK, LOCATIONPK, CODE, DESCRIPT) VALUES "
                       "(3, 1, 'BILL', 'Billing Office'), (4, 1, 'SURG', 'Surgery')");
    }
    void TearDown() override
    {
        FMain.reset();
        ResetStartupState();
        TDbTest::TearDown();
    }
    void AddUser(int id, const QString &name, int billingModule)
    {
        Conn().ExecSQL("INSERT INTO TBL_SYSTEMUSERS (UserID, UserName, Password, BILLINGMODULE) VALUES (:ID, :N, :P, :B)",
                       {{"ID", id}, {"N", name}, {"P", HashPassword("pw-" + name, 1000)}, {"B", billingModule}});
    }
    // The login dialog's answer: the name and password typed, then OK (or Cancel when name is null).
    static void SignInWith(const char *name, const char *password = nullptr)
    {
        testsupport::OnModal([=](QDialog &d) {
            auto &f = dynamic_cast<TfmUserLogin &>(d);
            if (!name) {
                f.btnCancel->click();
            } else {
                f.ebUserID->setText(name);
                f.ebPassword->setText(password ? QString(password) : "pw-" + QString(name));
                f.btnOK->click();
            }
            return f.result();
        });
    }
    static void PickDepartment(int row)
    {
        testsupport::OnModal([=](QDialog &d) {
            auto &f = dynamic_cast<TfmLookUpDepartment &>(d);
            if (row < 0) {
                f.btnCancel->click();
            } else {
                f.grdDepartments->selectRow(row);
                f.btnOK->click();
            }
            return f.result();
        });
    }
    void Trust()
    {
        Conn().ExecSQL("INSERT INTO PRACTICE_SYSTEM (PRACTICESYSTEMPK, TRUSTDOMAIN) VALUES (1, 'CLINIC')");
        WriteMachine(TolvarKey, {{"UserDomain", "CLINIC"}});
        FMain = std::make_unique<TdmMain>(nullptr, QStringList{});
        ASSERT_TRUE(FMain->DomainTrusted());
    }
    bool Running() const { return !FMain->Terminated() && FMain->MySecurity.BillingModule > 0; }

    std::unique_ptr<TdmMain> FMain;
};

} // namespace

TEST_F(BillingSignInTest, TrustedDomainSignsTheAccountInWithoutDialogOrDepartment)
{
    Trust();
    AddUser(12, CurrentUserName, 1);
    TdmBilling billing(*FMain);
    EXPECT_TRUE(Running());
    EXPECT_EQ(FMain->UserID(), 12);
    EXPECT_TRUE(testsupport::Shown().empty());
    EXPECT_EQ(DefaultDepartment, 0);
}

TEST_F(BillingSignInTest, TrustedAccountWithoutTheRightGetsTheDialog)
{
    Trust();
    WriteSetting("Billing", "DefaultDepartment", "4");
    SignInWith("alice", "pw-Alice");   // typed in lower case: the stored name is signed in
    TdmBilling billing(*FMain);
    EXPECT_TRUE(Running()) << testsupport::ShownTexts().join("|").toStdString();
    EXPECT_EQ(CurrentUserName, "Alice");
    EXPECT_EQ(FMain->UserID(), 10);
    EXPECT_EQ(DefaultDepartment, 4);   // saved and still there: no department dialog
    EXPECT_EQ(ReadSetting("Login", "UserName"), "Alice");
}

TEST_F(BillingSignInTest, WrongPasswordKeepsTheDialogOpen)
{
    const QString caption = "User Login (" + SettingsHost(Db().Profile()) + ":" + Db().Profile().Database + ")";
    testsupport::OnModal([=](QDialog &d) {
        auto &f = dynamic_cast<TfmUserLogin &>(d);
        EXPECT_EQ(f.windowTitle(), caption);
        f.ebUserID->setText("Alice");
        for (const char *wrong : {"nope", "   ", ""}) {
            f.ebPassword->setText(wrong);
            f.btnOK->click();
            EXPECT_EQ(f.result(), 0);   // still open
        }
        f.ebPassword->setText("pw-Alice");
        f.btnOK->click();
        return f.result();
    });
    PickDepartment(1);
    TdmBilling billing(*FMain);
    EXPECT_TRUE(Running());
    EXPECT_EQ(testsupport::ShownTexts(), QStringList(3, "Invalid UserID/Password"));
    EXPECT_EQ(DefaultDepartment, 4);   // ordered by code: BILL, SURG
    EXPECT_EQ(ReadSetting("Billing", "DefaultDepartment"), "4");
}

TEST_F(BillingSignInTest, WithoutTheGateRightThreeAttemptsThenTheEnd)
{
    SignInWith("Bob");
    SignInWith("Bob");
    SignInWith("Bob");
    TdmBilling billing(*FMain);
    EXPECT_FALSE(Running());
    EXPECT_TRUE(FMain->Terminated());
    EXPECT_EQ(testsupport::ShownTexts(), QStringList(3, Denied));   // and no department dialog
}

TEST_F(BillingSignInTest, CancelShowsTheRefusalAndEnds)
{
    SignInWith(nullptr);
    TdmBilling billing(*FMain);
    EXPECT_TRUE(FMain->Terminated());
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
    EXPECT_EQ(int(FMain->MySecurity.BillingModule), 0);
}

TEST_F(BillingSignInTest, AutomaticDefaultUserSignsInWithoutDialogAndIsLogged)
{
    WriteMachine(TolvarKey, {{"AutoDefaultUser", "10"}});
    WriteSetting("Billing", "DefaultDepartment", "7");   // deleted since: the department dialog opens
    PickDepartment(0);
    const QString logFile = StartupLogFileName();   // named after the account, before the sign-in
    TdmBilling billing(*FMain);
    EXPECT_TRUE(Running());
    EXPECT_EQ(CurrentUserName, "Alice");
    EXPECT_EQ(DefaultDepartment, 3);
    QFile log(logFile);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("AutoDefaultUser = 10): \"Alice\""));
}

TEST_F(BillingSignInTest, AutomaticDefaultUserWithoutTheRight)
{
    for (const char *id : {"11", "99"}) {   // a user without the right; an id that matches no row
        testsupport::ClearShown();
        WriteMachine(TolvarKey, {{"AutoDefaultUser", id}});
        FMain = std::make_unique<TdmMain>(nullptr, QStringList{});
        TdmBilling billing(*FMain);
        EXPECT_TRUE(FMain->Terminated()) << id;
        EXPECT_EQ(testsupport::ShownTexts(), QStringList(QString(id) == "11" ? 3 : 1, Denied)) << id;
    }
}

TEST_F(BillingSignInTest, NoDepartmentChosenEndsTheProgram)
{
    SignInWith("Alice");
    PickDepartment(-1);
    TdmBilling billing(*FMain);
    EXPECT_TRUE(FMain->Terminated());
    EXPECT_FALSE(FMain->dbMain()->Connected());
    EXPECT_EQ(ReadSetting("Billing", "DefaultDepartment"), "");
}

TEST_F(BillingSignInTest, UseICD10FollowsTheBillingConfiguration)
{
    WriteSetting("Billing", "DefaultDepartment", "3");
    SignInWith("Alice");
    TdmBilling billing(*FMain);
    ASSERT_TRUE(Running());
    EXPECT_FALSE(billing.UseICD10());   // no configuration row
    Conn().ExecSQL("INSERT INTO BillingConfig (BillingConfigPK, ICD10Settings) VALUES (1, 2)");
    EXPECT_TRUE(billing.UseICD10());
    Conn().ExecSQL("UPDATE BillingConfig SET ICD10Settings = 0");
    EXPECT_FALSE(billing.UseICD10());

    Conn().ExecSQL("UPDATE BillingConfig SET ICD10Settings = 1");
    testsupport::OnModal([](QDialog &d) {
        auto &f = dynamic_cast<TfmCodesetSelection &>(d);
        EXPECT_TRUE(f.rbCPT->isChecked());
        f.rbICD10->setChecked(true);
        f.btnOK->click();
        return f.result();
    });
    EXPECT_TRUE(billing.UseICD10());
    EXPECT_EQ(ReadSetting("CodesetSelection", "LastSelection"), "1");
    testsupport::OnModal([](QDialog &d) {
        auto &f = dynamic_cast<TfmCodesetSelection &>(d);
        EXPECT_TRUE(f.rbICD10->isChecked());   // the last choice
        f.btnCancel->click();
        return f.result();
    });
    EXPECT_FALSE(billing.UseICD10());
}

TEST_F(BillingSignInTest, InvoiceTotalIsTheHeaderRowsSum)
{
    WriteSetting("Billing", "DefaultDepartment", "3");
    SignInWith("Alice");
    TdmBilling billing(*FMain);
    Conn().ExecSQL("INSERT INTO TX (TransactionNo, LineType, TransactionType, DiscountAmount, Tax, Total) VALUES "
                   "('00000000000000000042', 0, 0, :D, :T, :S), ('00000000000000000042', 1, 0, 0, 0, :S), "
                   "('00000000000000000042', 0, 2, 0, 0, :R)",
                   {{"D", Currency::FromDouble(-10.5)}, {"T", Currency::FromDouble(1.2345)},
                    {"S", Currency::FromDouble(100)}, {"R", Currency::FromDouble(-50)}});
    EXPECT_EQ(billing.GetInvoiceTotal("00000000000000000042"), Currency::FromDouble(90.7345));
    EXPECT_EQ(billing.GetInvoiceTotal("00000000000000000043"), Currency());
}
