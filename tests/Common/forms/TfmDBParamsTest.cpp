#include "TestSupport.h"
#include "TfmDBParams.h"

#include <QComboBox>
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

// The TLS mode is offered only when the caller asks for it; a mode the list does not know is shown as it is.
TEST(DBParamsDialog, TheTlsModeIsShownAndReturnedWhenAsked)
{
    QString user = "clerk", pw = "pw", db = "velmora", host = "db1:5432", mode = "verify-ca";
    testsupport::OnModal([](QDialog &d) {
        auto &f = dynamic_cast<TfmDBParams &>(d);
        EXPECT_TRUE(f.cbSslMode->isVisibleTo(&f));
        EXPECT_EQ(f.cbSslMode->currentText(), "verify-ca");
        f.cbSslMode->setCurrentIndex(f.cbSslMode->findText("verify-full"));
        f.btnOK->click();
        return f.result();
    });
    EXPECT_TRUE(ShowDBParamsDialog(user, pw, db, host, false, &mode));
    EXPECT_EQ(mode, "verify-full");

    mode = "Sometimes";
    testsupport::OnModal([](QDialog &d) {
        auto &f = dynamic_cast<TfmDBParams &>(d);
        EXPECT_EQ(f.cbSslMode->currentText(), "sometimes");
        f.btnOK->click();
        return f.result();
    });
    EXPECT_TRUE(ShowDBParamsDialog(user, pw, db, host, false, &mode));
    EXPECT_EQ(mode, "sometimes");

    testsupport::OnModal([](QDialog &d) {
        auto &f = dynamic_cast<TfmDBParams &>(d);
        EXPECT_FALSE(f.cbSslMode->isVisibleTo(&f));
        f.btnCancel->click();
        return f.result();
    });
    EXPECT_FALSE(ShowDBParamsDialog(user, pw, db, host));
}
