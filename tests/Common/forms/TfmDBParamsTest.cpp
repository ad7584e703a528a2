#include "TestSupport.h"
#include "TfmDBParams.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(DBParamsDialog, OkReturnsTheValuesAsTyped)
{
    QString user = "sa", pw = "old", db = "velmora", host = "db1";
    testsupport::OnModal([](QDialog &d) {
        auto &f = dynamic_cast<TfmDBParams &>(d);
        EXPECT_EQ(f.windowTitle(), "Database Server Login");
        EXPECT_EQ(f.findChild<QGroupBox *>()->title(), "Database Parameters");
        EXPECT_EQ(f.btnOK->text(), "&OK");
        EXPECT_EQ(f.btnCancel->text(), "&Cancel");
        EXPECT_EQ(f.ebUserName->text(), "sa");
        EXPECT_EQ(f.ebPassword->text(), "old");
        EXPECT_EQ(f.ebPassword->echoMode(), QLineEdit::Password);
        EXPECT_EQ(f.ebDatabase->text(), "velmora");
        EXPECT_EQ(f.ebHost->text(), "db1");
        f.ebUserName->setText(" admin ");
        f.ebPassword->setText("new pw");
        f.ebHost->setText("db2");
        f.btnOK->click();
        return f.result();
    });
    EXPECT_TRUE(ShowDBParamsDialog(user, pw, db, host));
    EXPECT_EQ(user, " admin ");
    EXPECT_EQ(pw, "new pw");
    EXPECT_EQ(db, "velmora");
    EXPECT_EQ(host, "db2");
}

TEST(DBParamsDialog, CancelLeavesTheArguments)
{
    QString user = "sa", pw = "pw", db = "velmora", host = "db1";
    testsupport::OnModal([](QDialog &d) {
        auto &f = dynamic_cast<TfmDBParams &>(d);
        f.ebUserName->setText("other");
        f.btnCancel->click();
        return f.result();
    });
    EXPECT_FALSE(ShowDBParamsDialog(user, pw, db, host));
    EXPECT_EQ(user, "sa");
    EXPECT_EQ(host, "db1");
}
