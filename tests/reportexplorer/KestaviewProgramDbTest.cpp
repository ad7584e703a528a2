// The report explorer's main road on a fresh demo installation: sign in, browse to a demo report, preview it,
// then rename it, bin it and bring it back, all through the explorer's own commands.

#include "DbError.h"
#include "Demo.h"
#include "Dialogs.h"
#include "Guard.h"
#include "KestaviewDemoTest.h"
#include "KestaviewProgram.h"
#include "KestaviewRoutines.h"
#include "PasswordHash.h"
#include "Preferences.h"
#include "ReportDocument.h"
#include "StandardReports.h"
#include "StartupTestHelpers.h"
#include "TdmKestaview.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "TfmExplorer.h"
#include "TfmKestaReportExplorerForm.h"
#include "TfmReportsMain.h"
#include "TfmScratchPad.h"
#include "TfmSelectMonth.h"
#include "TfmUserLogin.h"
#include "TrbPrintPreview.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace {

class KestaviewProgramDbTest : public TKestaviewDemoTest
{
protected:
    // A user who views and prints nothing beyond level 1 but for the explorer's own level, signed in next.
    void SignInAsViewer(int AUserID, const char *AName, int AReportAccess)
    {
        Conn().ExecSQL("INSERT INTO TBL_SYSTEMUSERS (UserID, UserName, Password, REPORTACCESS, PRINTREPORTS, BILLINGREPORTS, "
                       "LEDGERPRINTPRINT, DBMAINTAIN) VALUES (:ID, :N, :P, :R, 1, 1, 1, 1)",
                       {{"ID", AUserID}, {"N", AName}, {"P", HashPassword("pw", 1000)}, {"R", AReportAccess}});
        AnswerLogin(QString(AName).toLower());
    }
};

} // namespace

TEST_F(KestaviewProgramDbTest, ASignedInUserPreviewsRenamesBinsAndRestoresADemoReport)
{
    AnswerLogin("admin");
    TKestaviewProgram program;
    ASSERT_TRUE(program.Start({}));
    EXPECT_EQ(CurrentUserName, "ADMIN");   // the stored name
    TfmReportsMain &main = *program.MainWindow();
    main.FormShow();
    TfmKestaReportExplorerForm &explorer = *main.Explorer();
    // The user's own folder was made at start; the Options menu rides on the explorer's menu bar.
    EXPECT_NE(explorer.FolderNode(Value("SELECT FOLDERPK FROM RPT_FOLDER WHERE FOLDERTYPE = 'USER'").toInt()), nullptr);
    EXPECT_TRUE(explorer.MenuBar->actions().contains(main.miDatabase->menuAction()));

    // Billing Reports holds its sub-folder and the demo report.
    explorer.SelectFolder(300);
    ASSERT_NE(explorer.ListEntry(TfmKestaReportExplorerForm::ekFolder, 308), nullptr);
    ASSERT_TRUE(explorer.SelectReport(300));
    EXPECT_EQ(explorer.dbMemReportDescription->toPlainText().left(14), "Every admissio");

    int pages = 0;
    testsupport::OnModal([&](QDialog &d) {
        auto &preview = dynamic_cast<TrbPrintPreview &>(d);
        EXPECT_NE(preview.SpreadSheetButton, nullptr);
        EXPECT_TRUE(preview.CanPrint());
        pages = preview.Preview()->Document()->PageCount();
        const QString workbook = testsupport::TempDir() + "/admissions.xlsx";
        preview.AskFileName = [=] { return workbook; };
        EXPECT_TRUE(preview.SpreadSheet_Click());
        EXPECT_TRUE(QFileInfo(workbook).size() > 0);
        return int(mrCancel);
    });
    explorer.actPrintPreview->trigger();
    EXPECT_GE(pages, 1);
    EXPECT_TRUE(testsupport::ShownTexts().isEmpty()) << testsupport::ShownTexts().join("\n").toStdString();

    // Rename in the list.
    explorer.SetFocusArea(TfmKestaReportExplorerForm::faList);
    explorer.actRename->trigger();
    explorer.ListEntry(TfmKestaReportExplorerForm::ekReport, 300)->setText(0, "Admissions By Insurer");
    EXPECT_EQ(Value("SELECT DESCRIPT FROM RPT_ITEM WHERE RPTITEMPK = 300").toString(), "Admissions By Insurer");

    // Into the bin, then dragged back to its folder.
    ASSERT_TRUE(explorer.SelectReport(300));
    testsupport::Answer(mrYes);
    explorer.actDelete->trigger();
    EXPECT_EQ(Value("SELECT FOLDERPK FROM RPT_ITEM WHERE RPTITEMPK = 300").toInt(), RecycleBinKey);
    EXPECT_EQ(explorer.ListEntry(TfmKestaReportExplorerForm::ekReport, 300), nullptr);
    explorer.SelectFolder(RecycleBinKey);
    ASSERT_TRUE(explorer.SelectReport(300));
    EXPECT_FALSE(explorer.CanDropSelection(RootFolderKey));
    ASSERT_TRUE(explorer.DropSelection(300));
    EXPECT_EQ(Value("SELECT FOLDERPK FROM RPT_ITEM WHERE RPTITEMPK = 300").toInt(), 300);
    EXPECT_TRUE(Value("SELECT DELETED FROM RPT_ITEM WHERE RPTITEMPK = 300").isNull());

    // A system folder stays; a new folder inside it can be named and binned.
    explorer.SelectFolder(300);
    explorer.SetFocusArea(TfmKestaReportExplorerForm::faTree);
    testsupport::ClearShown();
    explorer.actDelete->trigger();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Billing Reports folder cannot be deleted"});
    explorer.actNewFolder->trigger();
    const int folder = explorer.SelectedFolder();
    EXPECT_EQ(Value("SELECT DESCRIPT FROM RPT_FOLDER WHERE FOLDERPK = " + QString::number(folder)).toString(), "New Folder");
    explorer.FolderNode(folder)->setText(0, "Quarter End");
    EXPECT_EQ(Value("SELECT DESCRIPT FROM RPT_FOLDER WHERE FOLDERPK = " + QString::number(folder)).toString(), "Quarter End");
    testsupport::Answer(mrYes);
    explorer.actDelete->trigger();
    EXPECT_EQ(Value("SELECT PARENTPK FROM RPT_FOLDER WHERE FOLDERPK = " + QString::number(folder)).toInt(), RecycleBinKey);
}

TEST_F(KestaviewProgramDbTest, AUserWithoutThePrintRightViewsWithoutThePrintButtonAndCannotDesign)
{
    SignInAsViewer(20, "VIEWER", 1);
    TKestaviewProgram program;
    ASSERT_TRUE(program.Start({}));
    program.MainWindow()->FormShow();
    TfmKestaReportExplorerForm &explorer = *program.MainWindow()->Explorer();
    explorer.SelectFolder(300);
    ASSERT_TRUE(explorer.SelectReport(300));
    bool viewOnly = false;
    testsupport::OnModal([&](QDialog &d) {
        viewOnly = dynamic_cast<TfmKestaPreviewDialog *>(&d) != nullptr && !dynamic_cast<TReportPreviewForm &>(d).CanPrint();
        return int(mrCancel);
    });
    explorer.actPrintPreview->trigger();
    EXPECT_TRUE(viewOnly);
    // The default previewer is back for the next preview.
    EXPECT_NE(dynamic_cast<TrbPrintPreview *>(CreatePreviewForm().get()), nullptr);
    for (QAction *refused : {explorer.actOpen, explorer.actPrint, explorer.actNewFolder}) {
        testsupport::ClearShown();
        explorer.SetFocusArea(TfmKestaReportExplorerForm::faList);
        refused->setEnabled(true);
        refused->trigger();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Permission Denied. Insuficient Privileges."}) << refused->text().toStdString();
    }
    // The scratch pad runs the user's SQL only for DBMaintain 2.
    testsupport::ClearShown();
    program.MainWindow()->miScratchPad->trigger();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Permission Denied. Insuficient Privileges."});
}

// Explorer rights of 2 but only view in the billing reports' folder: its reports keep their names and descriptions.
TEST_F(KestaviewProgramDbTest, AReportOnlyViewedWhereItLiesIsNeitherRenamedNorRedescribed)
{
    SignInAsViewer(22, "LOOKER", 2);
    TKestaviewProgram program;
    ASSERT_TRUE(program.Start({}));
    program.MainWindow()->FormShow();
    TfmKestaReportExplorerForm &explorer = *program.MainWindow()->Explorer();
    explorer.SelectFolder(300);
    ASSERT_TRUE(explorer.SelectReport(300));
    const QVariant name = Value("SELECT DESCRIPT FROM RPT_ITEM WHERE RPTITEMPK = 300");
    explorer.SetFocusArea(TfmKestaReportExplorerForm::faList);
    testsupport::ClearShown();
    explorer.actRename->trigger();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Permission Denied. Insuficient Privileges."});
    explorer.ListEntry(TfmKestaReportExplorerForm::ekReport, 300)->setText(0, "Renamed Anyway");   // an editor left open
    EXPECT_EQ(Value("SELECT DESCRIPT FROM RPT_ITEM WHERE RPTITEMPK = 300"), name);
    EXPECT_EQ(explorer.ListEntry(TfmKestaReportExplorerForm::ekReport, 300)->text(0), name.toString());
    testsupport::ClearShown();
    explorer.btnEdit->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Permission Denied. Insuficient Privileges."});
}

TEST_F(KestaviewProgramDbTest, WithoutTheReportRightTheProgramEndsAfterThreeRefusals)
{
    Conn().ExecSQL("INSERT INTO TBL_SYSTEMUSERS (UserID, UserName, Password, REPORTACCESS) VALUES (21, 'NOREPORTS', :P, 0)",
                   {{"P", HashPassword("pw", 1000)}});
    AnswerLogin("noreports");
    AnswerLogin("noreports");
    AnswerLogin("noreports");
    TKestaviewProgram program;
    EXPECT_FALSE(program.Start({}));
    EXPECT_EQ(testsupport::ShownTexts().count("Permission Denied. Insuficient Privileges."), 3);
    EXPECT_EQ(program.MainWindow(), nullptr);
}

TEST_F(KestaviewProgramDbTest, TheScratchPadRunsTheUsersQueryAndShowsItsError)
{
    AnswerLogin("admin");
    TKestaviewProgram program;
    ASSERT_TRUE(program.Start({}));
    TfmScratchPad pad(nullptr);
    EXPECT_FALSE(ScratchPadTables(*program.Main()->dbADO()).filter("~").size());
    pad.SQLEdit->setPlainText("SELECT DESCRIPT FROM RPT_FOLDER WHERE PARENTPK = 0");
    EXPECT_TRUE(pad.btnQueryClick());
    EXPECT_EQ(pad.cdsAdHoc.RecordCount(), 9);
    // A query that starts with a comment is still a query, and shows its rows.
    for (const char *query : {"-- the top folders\nSELECT DESCRIPT FROM RPT_FOLDER WHERE PARENTPK = 0",
                              "/* top */ SELECT DESCRIPT FROM RPT_FOLDER WHERE PARENTPK = 0"}) {
        pad.SQLEdit->setPlainText(query);
        EXPECT_TRUE(pad.btnQueryClick()) << query;
        EXPECT_EQ(pad.cdsAdHoc.RecordCount(), 9) << query;
    }
    EXPECT_TRUE(testsupport::Shown().empty());
    pad.SQLEdit->setPlainText("SELECT NOSUCHCOLUMN FROM RPT_FOLDER");
    EXPECT_FALSE(pad.btnQueryClick());
    EXPECT_EQ(testsupport::Shown().size(), 1u);
}

// The standard reports that belong to the billing reports library print on the demo: invoices by payer and month,
// patient balances.
TEST_F(KestaviewProgramDbTest, StandardReportsOfTheBillingLibraryPrint)
{
    AnswerLogin("admin");
    TKestaviewProgram program;
    ASSERT_TRUE(program.Start({}));
    const auto savedPick = KestaviewHooks().SelectBillingProvider;
    KestaviewHooks().SelectBillingProvider = [] { return 1; };
    const QDate lastMonth = QDate::currentDate().addMonths(-1);
    for (const auto &[entry, title] : {std::pair<int, QString>{0, "Invoices By Payer By Month"}, {6, "Patient Balances"}}) {
        SCOPED_TRACE(title.toStdString());
        testsupport::OnModal([entry](QDialog &d) {
            auto &picker = dynamic_cast<TfmDataReportPicker &>(d);
            picker.cbReports->setCurrentIndex(entry);
            picker.btnOKClick(false);
            return picker.result();
        });
        testsupport::OnModal([&](QDialog &d) {
            auto &month = dynamic_cast<TfmSelectMonth &>(d);
            month.cbMonth->setCurrentIndex(lastMonth.month() - 1);
            month.speYear->setValue(lastMonth.year());
            month.btnOKClick();
            return month.result();
        });
        QStringList texts;
        testsupport::OnModal([&](QDialog &d) {
            const TReportDocument *doc = dynamic_cast<TReportPreviewForm &>(d).Preview()->Document();
            for (const TReportPage &page : doc->Pages) texts << page.Texts();
            return int(mrCancel);
        });
        program.MainWindow()->miStandardReports->trigger();
        EXPECT_TRUE(texts.contains(title)) << texts.join("|").toStdString();
    }
    KestaviewHooks().SelectBillingProvider = savedPick;
    EXPECT_TRUE(testsupport::ShownTexts().isEmpty()) << testsupport::ShownTexts().join("\n").toStdString();
}

// Without the billing design right, a standard report whose template is gone is reported missing, not designed.
TEST_F(KestaviewProgramDbTest, AStandardReportWithoutItsTemplateIsReportedMissingToAUserWhoCannotDesign)
{
    SignInAsViewer(23, "CLERK2", 2);
    TKestaviewProgram program;
    ASSERT_TRUE(program.Start({}));
    Conn().ExecSQL("DELETE FROM RPT_ITEM WHERE DESCRIPT = 'Patient Balances Report'");
    const auto savedPick = KestaviewHooks().SelectBillingProvider;
    KestaviewHooks().SelectBillingProvider = [] { return 1; };
    testsupport::OnModal([](QDialog &d) {
        auto &picker = dynamic_cast<TfmDataReportPicker &>(d);
        picker.cbReports->setCurrentIndex(6);
        picker.btnOKClick(false);
        return picker.result();
    });
    testsupport::OnModal([](QDialog &d) {
        auto &month = dynamic_cast<TfmSelectMonth &>(d);
        month.btnOKClick();
        return month.result();
    });
    testsupport::ClearShown();
    program.MainWindow()->miStandardReports->trigger();
    KestaviewHooks().SelectBillingProvider = savedPick;
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{ReportTemplateMissingText});
}

TEST_F(KestaviewProgramDbTest, AnErrorAUserMeetsIsLoggedAsWellAsShown)
{
    Conn().ExecSQL("DELETE FROM REPORTMODULECONFIG");
    Conn().ExecSQL("INSERT INTO REPORTMODULECONFIG (REPORTMODULECONFIGPK, LOGGING, RESETLOG) VALUES (1, 'T', 'F')");
    AnswerLogin("admin");
    TKestaviewProgram program;
    ASSERT_TRUE(program.Start({}));
    ASSERT_TRUE(kestaview::dmMain->DebugLoggingOn());
    RunGuarded([] { throw EDatabaseError("The folder was removed by another user."); });
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"The folder was removed by another user."});
    QFile log(kestaview::ReportLogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll())
                    .contains(": Exception occurred in Reporting Application: The folder was removed by another user."));
}

// A window in its normal state comes back where it was left, and the stored sort mode survives a session.
TEST_F(KestaviewProgramDbTest, TheExplorersPositionAndSortModeAreKept)
{
    AnswerLogin("admin");
    TKestaviewProgram program;
    ASSERT_TRUE(program.Start({}));
    WriteSetting("Explorer Form Position", "WindowState", "0");
    WriteSetting("Explorer Form Position", "Left", "40");
    WriteSetting("Explorer Form Position", "Top", "30");
    WriteSetting("Explorer Form State", "SortMode", "3");
    {
        TfmKestaReportExplorerForm explorer(program.MainWindow()->Store(), kestaview::dmMain->MySecurity, nullptr);
        explorer.Initialize();
        EXPECT_EQ(explorer.pos(), QPoint(40, 30));
        explorer.move(60, 50);
        explorer.close();   // closing stores the state
    }
    EXPECT_EQ(ReadSetting("Explorer Form Position", "Left"), "60");
    EXPECT_EQ(ReadSetting("Explorer Form Position", "Top"), "50");
    EXPECT_EQ(ReadSetting("Explorer Form State", "SortMode"), "3");
}

TEST_F(KestaviewProgramDbTest, EveryCommandOfTheMainWindowAnswers)
{
    AnswerLogin("admin");
    TKestaviewProgram program;
    ASSERT_TRUE(program.Start({}));
    TfmReportsMain &main = *program.MainWindow();
    main.show();
    testsupport::ExpectEveryActionAnswers(testsupport::TriggerEveryAction(main));
}

// The tool bar's older views: the folder browser lists the report folders and a folder's contents; either view
// replaces the other, and the explorer stays open so the program goes on.
TEST_F(KestaviewProgramDbTest, TheReportsAndSpreadsheetsViewsReplaceEachOtherBesideTheExplorer)
{
    AnswerLogin("admin");
    TKestaviewProgram program;
    ASSERT_TRUE(program.Start({}));
    TfmReportsMain &main = *program.MainWindow();
    main.FormShow();
    main.btnReports->trigger();
    TfmExplorer *browser = main.findChild<TfmExplorer *>();
    ASSERT_NE(browser, nullptr);
    QTreeWidgetItem *root = browser->tvFolders->topLevelItem(0);
    ASSERT_EQ(root->text(0), "All Folders");
    QStringList top;
    for (int i = 0; i < root->childCount(); ++i) top << root->child(i)->text(0);
    EXPECT_TRUE(top.contains("Billing Reports")) << top.join('|').toStdString();
    EXPECT_EQ(browser->pnListTitle->text(), "Contents of All Folders");
    browser->ShowFolder(300);
    EXPECT_EQ(browser->pnListTitle->text(), "Contents of Billing Reports");
    QStringList kinds;
    for (int i = 0; i < browser->lvItems->topLevelItemCount(); ++i) kinds << browser->lvItems->topLevelItem(i)->text(1);
    EXPECT_TRUE(kinds.contains("Report")) << kinds.join('|').toStdString();

    // Two folders that name each other as parent (a damaged tree) still show, under the root.
    Conn().ExecSQL("INSERT INTO RPT_FOLDER (FOLDERPK, DESCRIPT, PARENTPK, FOLDERTYPE) VALUES (9001, 'Loop A', 9002, 'RPTAPP'), "
                   "(9002, 'Loop B', 9001, 'RPTAPP')");
    main.Store().Refresh();
    main.btnReports->trigger();
    browser = main.findChild<TfmExplorer *>();
    ASSERT_NE(browser, nullptr);
    QStringList all;
    for (QTreeWidgetItemIterator it(browser->tvFolders); *it; ++it) all << (*it)->text(0);
    EXPECT_TRUE(all.contains("Loop A") && all.contains("Loop B")) << all.join('|').toStdString();

    main.btnSpreadsheets->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(main.findChild<TfmExplorer *>(), nullptr);
    ASSERT_NE(main.findChild<TfmSpreadSheetReports *>(), nullptr);
    EXPECT_EQ(main.findChild<TfmSpreadSheetReports *>()->windowTitle(), "fmSpreadSheetReports");
    EXPECT_NE(main.Explorer(), nullptr);
    EXPECT_TRUE(testsupport::Shown().empty());
}
