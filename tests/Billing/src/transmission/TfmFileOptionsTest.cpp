#include "TfmFileOptions.h"
#include "TfmTextFileViewer.h"

#include "TestSupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Answers the next File Options dialog: fills the boxes it is given and presses OK, or presses Cancel.
void AnswerFileOptions(const QString &dir, const QString &name, bool lineBreaks, bool ok,
                       QString *shownDir = nullptr, QString *shownName = nullptr)
{
    testsupport::OnModal([=](QDialog &d) {
        auto &f = dynamic_cast<TfmFileOptions &>(d);
        if (shownDir) *shownDir = f.ebFileDir->text();
        if (shownName) *shownName = f.ebFileName->text();
        f.ebFileDir->setText(dir);
        f.ebFileName->setText(name);
        f.ckbLineBreaks->setChecked(lineBreaks);
        (ok ? f.btnOK : f.btnCancel)->click();
        return f.result();
    });
}

} // namespace

TEST(TfmFileOptions, FirstUseStartsEmptyInTheProgramFolder)
{
    TfmFileOptions f;
    f.FormShow();
    EXPECT_EQ(f.ebFileDir->text(), "");
    EXPECT_EQ(f.ebFileName->text(), "");
    EXPECT_EQ(f.FolderDialogStart(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(f.windowTitle(), "File Options");
}

TEST(TfmFileOptions, OkBuildsThePathAndRemembersTheBoxes)
{
    const QString sep = QDir::separator();
    const struct { QString Dir; QString Path; } cases[] = {
        {"C:\\Out\\", "C:\\Out\\claims.txt"},
        {"/tmp/out/", "/tmp/out/claims.txt"},
        {"/tmp/out", "/tmp/out" + sep + "claims.txt"},
        {"", sep + "claims.txt"},
    };
    for (const auto &c : cases) {
        QString path;
        bool lineBreaks = false;
        AnswerFileOptions(c.Dir, "claims.txt", true, true);
        EXPECT_TRUE(ShowFileOptions(path, lineBreaks));
        EXPECT_EQ(path, c.Path);
        EXPECT_TRUE(lineBreaks);
    }

    // A trailing blank stays in the path but not in the preferences, which fill the next dialog.
    QString path;
    bool lineBreaks = true;
    AnswerFileOptions("/data/x12 ", "out.txt", false, true);
    ASSERT_TRUE(ShowFileOptions(path, lineBreaks));
    EXPECT_EQ(path, "/data/x12 " + sep + "out.txt");
    EXPECT_FALSE(lineBreaks);
    QString shownDir, shownName;
    AnswerFileOptions("/elsewhere", "other.txt", true, false, &shownDir, &shownName);
    EXPECT_FALSE(ShowFileOptions(path, lineBreaks));
    EXPECT_EQ(shownDir, "/data/x12");
    EXPECT_EQ(shownName, "out.txt");

    // Cancel stored nothing and answered nothing.
    EXPECT_EQ(path, "");
    EXPECT_FALSE(lineBreaks);
    TfmFileOptions f;
    f.FormShow();
    EXPECT_EQ(f.ebFileDir->text(), "/data/x12");
    EXPECT_EQ(f.FolderDialogStart(), "/data/x12");
}

TEST(TfmFileOptions, FolderButtonPicksAFolder)
{
    TfmFileOptions f;
    f.FormShow();
    const QString folder = testsupport::TempDir();
    testsupport::OnModal([&](QDialog &d) {
        auto &picker = dynamic_cast<QFileDialog &>(d);
        picker.setDirectory(folder);
        picker.selectFile(folder);
        return int(mrOk);
    });
    f.btnFileDir->click();
    EXPECT_EQ(QDir(f.ebFileDir->text()), QDir(folder));

    testsupport::OnModal([](QDialog &) { return int(mrCancel); });
    f.ebFileDir->setText("kept");
    f.btnFileDir->click();
    EXPECT_EQ(f.ebFileDir->text(), "kept");
}

TEST(TfmTextFileViewer, ShowsOneLinePerFileLine)
{
    const QString name = testsupport::TempDir() + "/claims.txt";
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte per character: E9 is the e with acute accent, as the interchange file wrote it.
    file.write("ISA*00~\r\nGS*HC~\r\nNM1*QC*1*Ren\xE9" "e~\r\n");
    file.close();
    TfmTextFileViewer viewer(nullptr, name);
    EXPECT_EQ(viewer.windowTitle(), "Text File Viewer");
    EXPECT_EQ(viewer.memFileLines->document()->blockCount(), 3);
    EXPECT_EQ(viewer.memFileLines->toPlainText(), QString::fromUtf8("ISA*00~\nGS*HC~\nNM1*QC*1*Ren\u00e9e~"));
    EXPECT_FALSE(viewer.memFileLines->isReadOnly());
    viewer.btnClose->click();
    EXPECT_EQ(viewer.result(), int(mrCancel));

    EXPECT_THROW(TfmTextFileViewer(nullptr, testsupport::TempDir() + "/missing.txt"), std::runtime_error);
}
