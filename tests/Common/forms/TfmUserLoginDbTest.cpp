#include "FormsTestHelpers.h"
#include "PasswordHash.h"
#include "Preferences.h"
#include "TRegistry.h"
#include "TestSupport.h"
#include "TfmUserLogin.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class UserLoginTest : public TFormDbTest
{
protected:
    void AddUser(int id, const QString &name, const QVariant &password, const QString &column = "Password")
    {
        Conn().ExecSQL(QString("INSERT INTO TBL_SYSTEMUSERS (UserID, UserName, MEDICALADMIN, BILLINGMODULE, %1) "
                               "VALUES (:ID, :N, 'T', 2, :P)").arg(column),
                       {{"ID", id}, {"N", name},
                        {"P", password.isValid() ? TValue(password.toString()) : NullValue(ftString)}});
    }
    QString Stored(int id, const QString &column = "Password")
    {
        return Conn().ExecScalar(QString("SELECT %1 FROM TBL_SYSTEMUSERS WHERE UserID = :ID").arg(column), {{"ID", id}})
            .toString();
    }
    static void SetPlatform(int platform)
    {
        TRegistry reg;
        reg.RootKey = HKEY_LOCAL_MACHINE;
        ASSERT_TRUE(reg.OpenKey("\\Software\\Tolvar\\", true));
        reg.WriteInteger("DatabasePlatform", platform);
        ASSERT_TRUE(reg.CloseKey());
    }
    // Types name and password and presses OK: true when the dialog closed with OK.
    static bool Try(TfmUserLogin &f, const QString &name, const QString &password)
    {
        f.setResult(0);
        f.ebUserID->setText(name);
        f.ebPassword->setText(password);
        f.btnOK->click();
        return f.result() == mrOk;
    }
};

} // namespace

TEST_F(UserLoginTest, TheOldPasswordFormIsAcceptedOnceAndReplacedByAHash)
{
    for (int platform : {3, 1}) {   // platforms 0 and 1 keep the password in "Passwd"
        SetPlatform(platform);
        const QString column = platform > 1 ? "Password" : "Passwd";
        const int id = 20 + platform;
        const QString name = QString("Legacy%1").arg(platform);
        AddUser(id, name, EncodePassword("s3cret"), column);
        TfmUserLogin f(nullptr, false);
        ASSERT_TRUE(Try(f, name.toLower(), " s3cret ")) << platform;
        EXPECT_EQ(f.UserNo(), id);
        EXPECT_EQ(f.UserName(), name);
        EXPECT_TRUE(f.MedicalAdmin());
        EXPECT_EQ(int(f.UserSecurity.BillingModule), 2);
        const QString stored = Stored(id, column);
        EXPECT_TRUE(IsPasswordHash(stored)) << stored.toStdString();
        EXPECT_TRUE(VerifyPassword("s3cret", stored));
        TfmUserLogin again(nullptr, false);
        EXPECT_TRUE(Try(again, name, "s3cret"));
        EXPECT_EQ(Stored(id, column), stored);   // a hash is not rewritten
    }
}

TEST_F(UserLoginTest, NoEmptyOrMissingStoredPasswordEverMatches)
{
    AddUser(30, "Blank", "");
    AddUser(31, "Null", QVariant());
    AddUser(32, "Hashed", HashPassword("right", 1000));
    TfmUserLogin f(nullptr, false);
    for (const auto &[name, password] : std::vector<std::pair<QString, QString>>{
             {"Blank", "x"}, {"Null", "x"}, {"Blank", ""}, {"Hashed", "wrong"}, {"Hashed", ""}, {"Nobody", "right"}})
        EXPECT_FALSE(Try(f, name, password)) << name.toStdString() << "/" << password.toStdString();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList(6, InvalidLoginText));
    EXPECT_EQ(f.UserNo(), -1);
    EXPECT_TRUE(Try(f, "HASHED", "right"));
}

TEST_F(UserLoginTest, RemembersTheUserAndFollowsTheFontSize)
{
    AddUser(32, "Hashed", HashPassword("right", 1000));
    WriteSetting("Login", "UserName", " Hashed ");
    WriteSetting("AllForms", "FontSize", "14");
    {
        TfmUserLogin f(nullptr, true);
        EXPECT_EQ(f.windowTitle(), "User Login (:)");   // no main data module here
        EXPECT_EQ(f.font().pointSize(), 14);
        EXPECT_EQ(f.ebUserID->text(), "Hashed");
        EXPECT_EQ(f.ebPassword->echoMode(), QLineEdit::Password);
        f.ebUserID->setText("hashed");
        f.ebPassword->setText("right");
        QTest::keyClick(f.ebPassword, Qt::Key_Return);   // Enter is OK
        EXPECT_EQ(f.result(), mrOk);
        EXPECT_EQ(ReadSetting("Login", "UserName"), "Hashed");
    }
    WriteSetting("AllForms", "FontSize", "large");
    TfmUserLogin plain(nullptr, false);
    EXPECT_NE(plain.font().pointSize(), 14);
    EXPECT_EQ(plain.ebUserID->text(), "");   // without ASaveInfo nothing is filled in
    QTest::keyClick(plain.ebUserID, Qt::Key_Escape);
    EXPECT_EQ(plain.result(), mrCancel);
}

TEST_F(UserLoginTest, TheMachinesAutomaticDefaultUser)
{
    EXPECT_EQ(TfmUserLogin::DefaultUserLogin(), -1);
    AddUser(33, "Kiosk", QVariant());
    TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Tolvar\\", true));
    reg.WriteInteger("AutoDefaultUser", 33);
    ASSERT_TRUE(reg.CloseKey());
    TfmUserLogin f(nullptr, true);
    EXPECT_EQ(TfmUserLogin::DefaultUserLogin(), 33);
    EXPECT_EQ(f.DefaultUserName(), "Kiosk");
}

TEST_F(UserLoginTest, ARefusedPasswordIsClearedAndOnlyCancelEndsTheAttempt)
{
    AddUser(34, "Clerk", HashPassword("right", 1000));
    TfmUserLogin f(nullptr, false);
    for (int refused = 0; refused < 5; ++refused) {
        EXPECT_FALSE(Try(f, "Clerk", "wrong"));
        EXPECT_EQ(f.ebPassword->text(), "");      // nothing typed survives a refusal
        EXPECT_EQ(f.ebUserID->text(), "Clerk");   // the name stays for the next try
        EXPECT_EQ(f.result(), 0);                 // still open
    }
    EXPECT_TRUE(Try(f, "Clerk", "right"));
    EXPECT_EQ(f.UserNo(), 34);
}
