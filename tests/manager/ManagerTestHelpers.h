#pragma once
// What the administration program's tests share: a connected main data module on the test database, users
// with chosen rights, and the login dialog's answers.

#include "PasswordHash.h"
#include "StartupTestHelpers.h"
#include "TdmMain.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "TfmUserLogin.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <map>

inline const QString Denied = "Permission Denied. Insuficient Privileges.";

class TManagerDbTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        ResetStartupState();
        SetApplicationName("Management");
        FMain = StartMainModule(Db().Profile());
        ASSERT_FALSE(FMain->Terminated());
    }
    void TearDown() override
    {
        FMain.reset();
        ResetStartupState();
        TDbTest::TearDown();
    }
    // A user whose password is "pw-" and the name, with the rights given (column, level).
    void AddUser(int id, const QString &name, const std::map<QString, int> &rights = {})
    {
        Conn().ExecSQL("INSERT INTO TBL_SYSTEMUSERS (UserID, UserName, FullName, Password) VALUES (:ID, :N, :F, :P)",
                       {{"ID", id}, {"N", name}, {"F", name + " Full"}, {"P", HashPassword("pw-" + name, 1000)}});
        for (const auto &[column, level] : rights)
            Conn().ExecSQL(QString("UPDATE TBL_SYSTEMUSERS SET %1 = :L WHERE UserID = :ID").arg(column),
                           {{"L", level}, {"ID", id}});
    }
    // Signs the user in as the program would have: the name, then the rights record.
    void SignIn(const QString &name)
    {
        CurrentUserName = name;
        FMain->LoadUserSecurity();
    }
    // The login dialog's answer: the name and its password, then OK; Cancel when the name is empty.
    static void AnswerLogin(const QString &name)
    {
        testsupport::OnModal([=](QDialog &d) {
            auto &f = dynamic_cast<TfmUserLogin &>(d);
            if (name.isEmpty()) {
                f.btnCancel->click();
            } else {
                f.ebUserID->setText(name);
                f.ebPassword->setText("pw-" + name);
                f.btnOK->click();
            }
            return f.result();
        });
    }

    // A file of the test's temporary folder with the contents given; its path.
    static QString WriteFile(const QString &AName, const QByteArray &AContents)
    {
        const QString name = testsupport::TempDir() + "/" + AName;
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(AContents);
        return name;
    }

    std::unique_ptr<TdmMain> FMain;
};
