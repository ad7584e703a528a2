#include "TfmSplash.h"
#include "TestSupport.h"

#include <QLabel>
#include <QLibrary>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

extern "C" int32_t ShowSplashScreen(void *AOwner, bool AAbout);

TEST(ShowSplashScreen, AboutBoxHasBorderCaptionAndOK)
{
    testsupport::OnModal([](QDialog &d) {
        auto &f = dynamic_cast<TfmSplash &>(d);
        EXPECT_EQ(f.windowTitle(), "About");
        EXPECT_FALSE(f.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_FALSE(f.btnOK->isHidden());
        EXPECT_EQ(f.btnOK->text(), "&OK");
        EXPECT_EQ(f.height(), 380);
        f.show();
        EXPECT_FALSE(f.tmSplash->isActive());   // stays until OK
        f.btnOK->click();
        return f.result() == QDialog::Rejected ? int(mrCancel) : f.result();
    });
    EXPECT_EQ(ShowSplashScreen(nullptr, true), 2);
}

TEST(ShowSplashScreen, SplashIsBorderlessAndClosesItselfAfterThreeSeconds)
{
    testsupport::OnModal([](QDialog &d) {
        auto &f = dynamic_cast<TfmSplash &>(d);
        EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(f.pnButtons->isHidden());
        EXPECT_EQ(f.height(), 350);
        EXPECT_EQ(f.tmSplash->interval(), 3000);
        f.show();
        EXPECT_TRUE(f.tmSplash->isActive());
        f.tmSplash->start(5);   // the real timer, made short
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 2000));
        return f.result() == QDialog::Rejected ? int(mrCancel) : f.result();
    });
    EXPECT_EQ(ShowSplashScreen(nullptr, false), 2);
}

TEST(ShowSplashScreen, ExportedByName)
{
    QLibrary lib(QCoreApplication::applicationDirPath() + "/libbannerlib.so");
    ASSERT_TRUE(lib.load()) << lib.errorString().toStdString();
    EXPECT_NE(lib.resolve("ShowSplashScreen"), nullptr);
}
