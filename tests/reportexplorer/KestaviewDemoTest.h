#pragma once
// The report explorer's tests on a fresh demo installation: every demo user's password "pw", the machine settings
// pointing at the test database; TKestaviewStartedTest also signs "admin" in and shows the explorer.

#include "Demo.h"
#include "KestaviewProgram.h"
#include "PasswordHash.h"
#include "StartupTestHelpers.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "TfmReportsMain.h"
#include "TfmUserLogin.h"

#include <QLineEdit>
#include <QPushButton>

class TKestaviewDemoTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        ResetStartupState();
        LoadDemoData(Conn());
        Conn().ExecSQL("UPDATE TBL_SYSTEMUSERS SET Password = :P", {{"P", HashPassword("pw", 1000)}});
        WriteMachineSettingsFor(Db().Profile());
    }
    void TearDown() override
    {
        ResetStartupState();
        TDbTest::TearDown();
    }
    // The sign-in's answer: the user with "pw", or Cancel for an empty name.
    static void AnswerLogin(const QString &name)
    {
        testsupport::OnModal([=](QDialog &d) {
            auto &f = dynamic_cast<TfmUserLogin &>(d);
            if (name.isEmpty()) {
                f.btnCancel->click();
            } else {
                f.ebUserID->setText(name);
                f.ebPassword->setText("pw");
                f.btnOK->click();
            }
            return f.result();
        });
    }
    QVariant Value(const QString &sql, const TParamValues &params = {}) { return Conn().ExecScalar(sql, params); }
};

class TKestaviewStartedTest : public TKestaviewDemoTest
{
protected:
    void SetUp() override
    {
        TKestaviewDemoTest::SetUp();
        AnswerLogin("admin");
        ASSERT_TRUE(FProgram.Start({}));
        FProgram.MainWindow()->FormShow();
    }
    TKestaviewProgram FProgram;
};
