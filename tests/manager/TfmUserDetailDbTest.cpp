#include "ClientDataSet.h"
#include "DBControls.h"
#include "ManagerTestHelpers.h"
#include "TDBRadioGroup.h"
#include "TfmUserDetail.h"

#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

class UserDetailTest : public TManagerDbTest
{
protected:
    void SetUp() override
    {
        TManagerDbTest::SetUp();
        Conn().ExecSQL("INSERT INTO LOCATION (LOCATIONPK, DESCRIPT) VALUES (1, 'Main Campus')");
        Conn().ExecSQL("INSERT INTO DEPARTMENT (DEPARTMENTPK, LOCATIONPK, CODE, DESCRIPT) VALUES (3, 1, 'ADM', 'Admin')");
        AddUser(10, "Alice", {{"MANAGEMENTMODULE", 2}, {"USERCONTROL", 2}});
        SignIn("Alice");
    }
    static void Type(QLineEdit *edit, const QString &text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // A new user with everything a save needs.
    static void FillNewUser(TfmUserDetail &d, const QString &name)
    {
        Type(d.ebUserName, name);
        Type(d.ebFullName, name + " Full");
        d.cdsRecord->FieldByName("DEPARTMENTPK").SetAsInteger(3);
    }
    QVariant Column(int user, const QString &column)
    {
        return Conn().ExecScalar(QString("SELECT %1 FROM TBL_SYSTEMUSERS WHERE UserID = :ID").arg(column), {{"ID", user}});
    }
    int UserIdOf(const QString &name)
    {
        return Conn().ExecScalar("SELECT UserID FROM TBL_SYSTEMUSERS WHERE UserName = :N", {{"N", name}}).toInt();
    }
};

} // namespace

TEST_F(UserDetailTest, NewUserIsSavedWithHashedSecretsAndItsDefaults)
{
    TfmUserDetail d(nullptr, -1, false);
    EXPECT_EQ(d.windowTitle(), "User Detail");
    EXPECT_EQ(d.pcUser->tabText(d.pcUser->currentIndex()), "User Details");
    EXPECT_TRUE(d.ebPassword->isVisibleTo(&d));   // whatever lies beside the program
    FillNewUser(d, "  Dora  ");
    Type(d.ebPassword, "  s3cret  ");
    Type(d.ebConfirmPassword, "s3cret ");
    Type(d.ebPIN, "4711");
    for (int status : {0, 3, 6}) d.lbBillingStatuses->item(status)->setCheckState(Qt::Checked);
    testsupport::Answer(mrYes);   // "Apply Updates?"
    d.btnOK->click();
    ASSERT_EQ(d.result(), int(mrOk)) << testsupport::ShownTexts().join("|").toStdString();

    const int id = UserIdOf("Dora");
    ASSERT_GT(id, 0);
    EXPECT_EQ(d.UserPK(), id);
    EXPECT_TRUE(VerifyPassword("s3cret", Column(id, "Password").toString()));
    EXPECT_TRUE(Column(id, "PasswdHash").isNull());
    EXPECT_TRUE(VerifyPassword("4711", Column(id, "PINNO").toString()));
    EXPECT_FALSE(Column(id, "PINKEY").toString().isEmpty());
    EXPECT_EQ(Column(id, "AllowedBillingStatuses").toString(), "0,3,6");
    EXPECT_EQ(Column(id, "MEDICALADMIN").toString(), "F");
    for (const char *zero : {"IS_ROLE", "CASEMANAGERDATA", "BILLINGMODULE", "RequiresCountersign", "CAREMONPHONESURVEY",
                             "BUSINESSREPORTS", "DBMAINTAIN"})
        EXPECT_EQ(Column(id, zero).toInt(), 0) << zero;
    for (const char *null : {"SCHEDREPORT", "CAREMONIC", "ConvertAdmission"}) EXPECT_TRUE(Column(id, null).isNull()) << null;
}

TEST_F(UserDetailTest, SaveChecksInOrderAndKeepsTheWindowOpen)
{
    AddUser(11, "Bob");
    {
        TfmUserDetail bob(nullptr, 11, false);
        Type(bob.ebPIN, "1234");
        testsupport::Answer(mrYes);
        bob.cdsRecord->FieldByName("DEPARTMENTPK").SetAsInteger(3);
        bob.btnOK->click();
        ASSERT_EQ(bob.result(), int(mrOk)) << testsupport::ShownTexts().join("|").toStdString();
    }
    struct
    {
        const char *Name, *FullName, *Password, *Confirm, *PIN;
        bool Department;
        const char *Message;
    } cases[] = {
        {"   ", "X", nullptr, nullptr, nullptr, true, "You must enter a User Name."},
        {"Bob", "X", nullptr, nullptr, nullptr, true, "User Name must be unique."},
        {"Cy", "  ", nullptr, nullptr, nullptr, true, "You must enter a Full Name."},
        {"Cy", "X", nullptr, nullptr, nullptr, false, "You select a Department."},
        {"Cy", "X", "   ", "   ", nullptr, true, "Password cannot be blank."},
        {"Cy", "X", "pw", nullptr, nullptr, true, PasswordsDifferText},
        {"Cy", "X", "pw", "pW", nullptr, true, PasswordsDifferText},
        {"Cy", "X", nullptr, "pw", nullptr, true, "Password cannot be blank."},
        {"Cy", "X", "pw", "pw", "1234", true, "PIN # must be unique."},
    };
    for (const auto &c : cases) {
        testsupport::ClearShown();
        TfmUserDetail d(nullptr, -1, false);
        Type(d.ebUserName, c.Name);
        Type(d.ebFullName, c.FullName);
        if (c.Department) d.cdsRecord->FieldByName("DEPARTMENTPK").SetAsInteger(3);
        if (c.Password) Type(d.ebPassword, c.Password);
        if (c.Confirm) Type(d.ebConfirmPassword, c.Confirm);
        if (c.PIN) Type(d.ebPIN, c.PIN);
        d.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{c.Message});
        EXPECT_EQ(d.result(), 0) << c.Message;
        EXPECT_EQ(d.cdsRecord->State(), dsInsert) << c.Message;
        testsupport::Answer(mrYes);   // "Discard changes to record?" as the window goes
        d.btnCancel->click();
    }
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM TBL_SYSTEMUSERS").toInt(), 2);
}

TEST_F(UserDetailTest, ExistingUserKeepsUntypedSecretsAndItsOwnPIN)
{
    AddUser(11, "Bob", {{"SCHEDREPORT", 1}});
    QString pinKey;
    ASSERT_TRUE(KeyedHash("2222", pinKey));
    Conn().ExecSQL("UPDATE TBL_SYSTEMUSERS SET PINNO = :H, PINKEY = :K, DEPARTMENTPK = 3 WHERE UserID = 11",
                   {{"H", HashPassword("2222", 1000)}, {"K", pinKey}});
    AddUser(12, "Cy");
    Conn().ExecSQL("UPDATE TBL_SYSTEMUSERS SET PINNO = '5555', DEPARTMENTPK = 3 WHERE UserID = 12");   // an old clear PIN
    const QString password = Column(11, "Password").toString();

    TfmUserDetail bob(nullptr, 11, false);
    EXPECT_EQ(bob.windowTitle(), "User Detail - Bob Full");
    EXPECT_EQ(bob.ebPassword->text(), QString(11, '*'));
    EXPECT_EQ(bob.cdsRecord->FieldByName("DBMAINTAIN").AsInteger(), 0);   // NULL shown as 0
    EXPECT_TRUE(bob.cdsRecord->FieldByName("CAREMONIC").IsNull());
    testsupport::Answer(mrYes);
    bob.btnOK->click();
    ASSERT_EQ(bob.result(), int(mrOk)) << testsupport::ShownTexts().join("|").toStdString();
    EXPECT_EQ(Column(11, "Password").toString(), password);
    EXPECT_EQ(Column(11, "PINKEY").toString(), pinKey);
    EXPECT_EQ(Column(11, "SCHEDREPORT").toInt(), 1);

    // A new password typed over the stars is taken only when the confirmation, emptied by that typing, matches.
    {
        TfmUserDetail change(nullptr, 11, false);
        EXPECT_EQ(change.ebConfirmPassword->text(), QString(11, '*'));
        Type(change.ebPassword, "n3w");
        EXPECT_TRUE(change.ebConfirmPassword->text().isEmpty());
        testsupport::ClearShown();
        change.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{PasswordsDifferText});
        EXPECT_EQ(Column(11, "Password").toString(), password);
        Type(change.ebConfirmPassword, "n3w");
        testsupport::Answer(mrYes);
        change.btnOK->click();
        ASSERT_EQ(change.result(), int(mrOk)) << testsupport::ShownTexts().join("|").toStdString();
        EXPECT_TRUE(VerifyPassword("n3w", Column(11, "Password").toString()));
    }

    // The clear PIN of an older version is a PIN all the same: nobody else may take it, and its owner's next save
    // hashes it.
    testsupport::ClearShown();
    TfmUserDetail other(nullptr, 11, false);
    Type(other.ebPIN, "5555");
    other.btnOK->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{UserPINUniqueText});
    testsupport::Answer(mrYes);
    other.btnCancel->click();

    TfmUserDetail cy(nullptr, 12, false);
    testsupport::Answer(mrYes);
    cy.btnOK->click();
    ASSERT_EQ(cy.result(), int(mrOk));
    EXPECT_TRUE(VerifyPassword("5555", Column(12, "PINNO").toString()));

    // Emptying the box removes the PIN.
    TfmUserDetail again(nullptr, 12, false);
    Type(again.ebPIN, "1");
    QTest::keyClick(again.ebPIN, Qt::Key_Backspace);
    testsupport::Answer(mrYes);
    again.btnOK->click();
    EXPECT_TRUE(Column(12, "PINNO").isNull());
    EXPECT_TRUE(Column(12, "PINKEY").isNull());
}

TEST_F(UserDetailTest, WithoutUserControlTwoTheUserIsOnlyShown)
{
    AddUser(11, "Bob");
    Conn().ExecSQL("UPDATE TBL_SYSTEMUSERS SET USERCONTROL = 1 WHERE UserID = 10");
    SignIn("Alice");
    TfmUserDetail d(nullptr, 11, false);
    EXPECT_EQ(d.windowTitle(), "User Detail (Read Only)");
    EXPECT_FALSE(d.btnOK->isVisibleTo(&d));
    EXPECT_EQ(d.btnCancel->text(), "&Close");
    EXPECT_TRUE(d.ebUserName->ReadOnly());
    EXPECT_FALSE(d.ebPassword->isEnabled());
    EXPECT_FALSE(d.ebConfirmPassword->isEnabled());
    EXPECT_TRUE(d.cbViewAccessLog->isHidden());   // only the first user sees these
    EXPECT_TRUE(d.cbReRoll->isHidden());
    d.btnCancel->click();
    EXPECT_TRUE(testsupport::Shown().empty());
    EXPECT_EQ(d.result(), int(mrCancel));
}

TEST_F(UserDetailTest, BothBillingReportListsSetTheBillingReportsColumn)
{
    AddUser(1, "SysAdmin");
    SignIn("SysAdmin");
    TfmUserDetail d(nullptr, -1, false);
    EXPECT_FALSE(d.cbViewAccessLog->isHidden());
    EXPECT_FALSE(d.cbReRoll->isHidden());
    const auto lists = d.ControlsOf("BILLINGREPORTS");
    ASSERT_EQ(lists.size(), 2u);
    auto *billingPage = dynamic_cast<TDBRadioGroup *>(lists[0]);
    auto *reportsPage = dynamic_cast<TDBRadioGroup *>(lists[1]);
    ASSERT_TRUE(billingPage && reportsPage);
    EXPECT_EQ(billingPage->title(), "Billing Module Reports");
    EXPECT_EQ(lists[1]->toolTip(), "Allow Access To Billing Reports Folder & Subfolders");
    billingPage->Button(1)->click();
    EXPECT_EQ(d.cdsRecord->FieldByName("BILLINGREPORTS").AsInteger(), 1);
    EXPECT_EQ(reportsPage->ItemIndex(), 1);
    EXPECT_EQ(d.cdsRecord->FieldByName("BILLINGMODULE").AsInteger(), 0);
    auto *caseManager = dynamic_cast<TDBRadioGroup *>(d.ControlsOf("CASEMANAGERDATA").front());
    EXPECT_EQ(caseManager->Items(), (QStringList{"No Access", "Wiew", "Edit"}));
    EXPECT_EQ(caseManager->ItemIndex(), 0);
}

TEST_F(UserDetailTest, NobodyRaisesTheirOwnRightsOrGrantsAboveTheirOwnLevel)
{
    AddUser(1, "SysAdmin", {{"USERCONTROL", 2}});
    AddUser(11, "Bob");
    Conn().ExecSQL("UPDATE TBL_SYSTEMUSERS SET DEPARTMENTPK = 3 WHERE UserID IN (10, 11)");

    // Alice's own record: her rights and flags are frozen, and a change made anyway is refused.
    {
        TfmUserDetail own(nullptr, 10, false);
        ASSERT_TRUE(own.btnOK->isVisibleTo(&own));
        for (const char *column : {"MEDICALADMIN", "USERCONTROL", "DBMAINTAIN", "RequiresCountersign"})
            for (QWidget *control : own.ControlsOf(column)) EXPECT_FALSE(control->isEnabled()) << column;
        own.cdsRecord->FieldByName("MEDICALADMIN").SetAsString("T");
        testsupport::ClearShown();
        own.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You cannot change your own rights."});
        EXPECT_EQ(Column(10, "MEDICALADMIN").toString(), "");
    }
    // Another user: nothing above Alice's own level (no database maintenance, no medical admin of her own).
    {
        TfmUserDetail other(nullptr, 11, false);
        auto *maintain = dynamic_cast<TDBRadioGroup *>(other.ControlsOf("DBMAINTAIN").front());
        EXPECT_FALSE(maintain->Button(1)->isEnabled());
        EXPECT_TRUE(maintain->Button(0)->isEnabled());
        EXPECT_FALSE(other.ControlsOf("MEDICALADMIN").front()->isEnabled());
        EXPECT_TRUE(other.ControlsOf("USERCONTROL").front()->isEnabled());
        other.cdsRecord->FieldByName("DBMAINTAIN").SetAsInteger(2);
        testsupport::ClearShown();
        other.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You cannot grant a right above your own level (Maintain Database)."});
        other.cdsRecord->FieldByName("DBMAINTAIN").SetAsInteger(0);
        other.cdsRecord->FieldByName("USERCONTROL").SetAsInteger(2);   // her own level: allowed
        testsupport::Answer(mrYes);
        other.btnOK->click();
        EXPECT_EQ(other.result(), int(mrOk)) << testsupport::ShownTexts().join("|").toStdString();
        EXPECT_EQ(Column(11, "USERCONTROL").toInt(), 2);
    }
    // The system administrator's record is shown, not edited.
    TfmUserDetail admin(nullptr, 1, false);
    EXPECT_FALSE(admin.btnOK->isVisibleTo(&admin));
}
