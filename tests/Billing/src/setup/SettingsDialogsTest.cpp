// The font size, preferences folder, connection details and environment windows, headless.

#include "Preferences.h"
#include "TestSupport.h"
#include "TfmApplicationFont.h"
#include "TfmDBConnection.h"
#include "TfmPCDetail.h"
#include "TfmPreferencesINIFolder.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

const QString TakeEffect = "Changes will take effect the next time the application is run.";

} // namespace

TEST(TfmApplicationFontTest, StartsFromTheSettingOrItsOwnSizeAndTellsOnlyAboutAChange)
{
    {
        // No setting: the dialog's own size; OK without a change writes it and says nothing.
        TfmApplicationFont font(nullptr);
        EXPECT_EQ(font.speFont->value(), qBound(8, font.font().pointSize(), 16));
        EXPECT_EQ(font.speFont->minimum(), 8);
        EXPECT_EQ(font.speFont->maximum(), 16);
        testsupport::ClearShown();
        font.btnOK->click();
        EXPECT_EQ(font.result(), mrOk);
        EXPECT_TRUE(testsupport::Shown().empty());
        EXPECT_EQ(ReadSetting("AllForms", "FontSize"), QString::number(font.speFont->value()));
    }
    WriteSetting("AllForms", "FontSize", "12");
    TfmApplicationFont font(nullptr);
    EXPECT_EQ(font.speFont->value(), 12);
    EXPECT_FALSE(font.ValueChanged());
    font.speFont->setValue(14);
    testsupport::ClearShown();
    font.btnOK->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{TakeEffect});
    EXPECT_EQ(testsupport::Shown().front().Type, mtInformation);
    EXPECT_EQ(ReadSetting("AllForms", "FontSize"), "14");
}

TEST(TfmPreferencesINIFolderTest, AcceptsEmptyOrExistingFoldersAndCreatesOneLevelWhenAsked)
{
    const QString existing = testsupport::TempDir() + "/prefs";
    QDir().mkpath(existing);
    {
        TfmPreferencesINIFolder dlg(nullptr, existing);
        EXPECT_EQ(dlg.ebDirectory->text(), existing);
        dlg.ebDirectory->setText("   ");
        dlg.btnOK->click();
        EXPECT_EQ(dlg.result(), mrOk);
        EXPECT_TRUE(dlg.PreferencesINIFolder().isEmpty());
    }
    const QString fresh = testsupport::TempDir() + "/new";
    {
        // No keeps the dialog open and creates nothing; Yes creates the folder.
        TfmPreferencesINIFolder dlg(nullptr, existing);
        dlg.ebDirectory->setText(fresh);
        testsupport::Answer(mrNo);
        dlg.btnOK->click();
        EXPECT_NE(dlg.result(), mrOk);
        EXPECT_FALSE(QFileInfo(fresh).exists());
        EXPECT_EQ(testsupport::ShownTexts().last(), fresh + " does not exist. Create It?");
        testsupport::Answer(mrYes);
        dlg.btnOK->click();
        EXPECT_EQ(dlg.result(), mrOk);
        EXPECT_TRUE(QFileInfo(fresh).isDir());
        EXPECT_EQ(dlg.PreferencesINIFolder(), fresh);
    }
    {
        // Only one level is created: a missing parent is the operating system's error, and the dialog stays.
        TfmPreferencesINIFolder dlg(nullptr, existing);
        const QString deep = testsupport::TempDir() + "/missing/child";
        dlg.ebDirectory->setText(deep);
        testsupport::ClearShown();
        testsupport::Answer(mrYes);
        testsupport::Answer(mrOk);
        dlg.btnOK->click();
        EXPECT_NE(dlg.result(), mrOk);
        ASSERT_EQ(testsupport::Shown().size(), 2u);
        EXPECT_TRUE(testsupport::Shown()[1].Text.startsWith("Could not create directory: "));
        EXPECT_GT(testsupport::Shown()[1].Text.size(), QString("Could not create directory: ").size());
        EXPECT_EQ(testsupport::Shown()[1].Buttons, mbNo | mbOK);
        EXPECT_FALSE(QFileInfo(deep).exists());
    }
}

TEST(TfmPreferencesINIFolderTest, FolderButtonStartsAtTheFolderHandedIn)
{
    const QString start = testsupport::TempDir();
    TfmPreferencesINIFolder dlg(nullptr, start);
    dlg.ebDirectory->setText("/elsewhere");
    testsupport::OnModal([&](QDialog &d) {
        auto &files = dynamic_cast<QFileDialog &>(d);
        EXPECT_EQ(files.windowTitle(), "Preferences INI Folder");
        EXPECT_EQ(QDir(files.directory()).canonicalPath(), QDir(start).canonicalPath());
        files.selectFile(start + "/chosen");
        return int(mrOk);
    });
    dlg.ebDirectoryButtonClick();
    EXPECT_TRUE(dlg.ebDirectory->text().endsWith("chosen"));
}

TEST(TfmDBConnectionTest, MasksThePasswordParameterAndArgument)
{
    const auto rows = TfmDBConnection::ParamRows({"HostName=db1", "Password=secret", "PASSWORD=x", "pAsSwOrD=y", "User_Name=sa"});
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0], qMakePair(QString("HostName"), QString("db1")));
    for (int i : {1, 2, 3}) EXPECT_EQ(rows[i].second, "*****") << i;
    EXPECT_EQ(rows[4].second, "sa");

    const struct
    {
        QStringList Arguments;
        QString Shown;
    } cases[] = {
        {{"/opt/Billing", "-u", "sa", "-p", "secret", "-d", "main"}, "/opt/Billing -u sa -p **** -d main"},
        {{"/opt/Billing", "-u", "sa", "-p", "secret"}, "/opt/Billing -u sa -p ****"},
        {{"/opt/Billing", "-psecret", "-d", "main"}, "/opt/Billing -p**** -d main"},
        {{"/opt/Billing", "-p"}, "/opt/Billing -p"},
        {{"/opt/Billing", "-d", "main"}, "/opt/Billing -d main"},
    };
    for (const auto &c : cases) EXPECT_EQ(TfmDBConnection::MaskedCommandLine(c.Arguments), c.Shown);
}

TEST(TfmPCDetailTest, ShowsTheEnvironmentAndRaisesTheTestError)
{
    TfmPCDetail detail(nullptr);
    EXPECT_EQ(detail.windowTitle(), "Environment Detail");
    EXPECT_TRUE(detail.btnOK->isHidden());
    EXPECT_EQ(detail.btnCancel->text(), "&Close");
    EXPECT_TRUE(detail.lbScreenRes->text().contains(" x "));
    bool isNumber = false;
    EXPECT_GT(detail.lbMemory->text().toULongLong(&isNumber), 0u);
    EXPECT_TRUE(isNumber);
    EXPECT_TRUE(detail.lbAppName->text().contains("(Version: "));
    testsupport::ClearShown();
    detail.btnBugReportTest->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Testing the bug report system."});
}
