// The report explorer's report scripting on a fresh demo installation: a demo report whose script asks for a
// physician and dates through the parameter dialogs, and the main window's questions answered by the same
// dialogs.

#include "Demo.h"
#include "KestaviewProgram.h"
#include "PasswordHash.h"
#include "ReportPrintCode.h"
#include "StandardReports.h"
#include "StartupTestHelpers.h"
#include "TButtonEdit.h"
#include "TdmKestaview.h"
#include "KestaviewDemoTest.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "TfmDateRange.h"
#include "TfmKestaReportExplorerForm.h"
#include "TfmReportsMain.h"
#include "TfmSelectEntity.h"
#include "TfmUserLogin.h"
#include "TrbPrintPreview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

using testsupport::OnModal;

namespace {

class KestaviewScriptingDbTest : public TKestaviewStartedTest
{
protected:
    TfmKestaReportExplorerForm &Explorer() { return *FProgram.MainWindow()->Explorer(); }
};

} // namespace

TEST_F(KestaviewScriptingDbTest, TheDemoReportAsksForAPhysicianAndDatesAndPrintsItsPrintCode)
{
    // A range around Dr Harlow's demo visits of Margaret Whitfield and Luis Navarro, four and three days ago.
    const QDate from = QDate::currentDate().addDays(-5), to = QDate::currentDate().addDays(-2);
    Explorer().SelectFolder(303);
    ASSERT_TRUE(Explorer().SelectReport(330));
    OnModal([](QDialog &d) {
        auto &list = dynamic_cast<TfmSelectProvider &>(d);
        EXPECT_TRUE(list.cdsLookUp->Locate("PK", TValue(1)));
        list.btnOK->click();
        return list.result();
    });
    OnModal([=](QDialog &d) {
        auto &range = dynamic_cast<TfmProviderDateRange &>(d);
        EXPECT_EQ(range.windowTitle(), "Select Provider And Date Range");
        EXPECT_EQ(range.btnebProvider->Text(), "Harlow, Evelyn");
        SetDateEditValue(range.dtFrom, FromQDate(from));
        SetDateEditValue(range.dtTo, FromQDate(to));
        range.btnOK->click();
        return range.result();
    });
    QStringList texts;
    OnModal([&](QDialog &d) {
        texts = dynamic_cast<TrbPrintPreview &>(d).Preview()->Document()->Pages.at(0).Texts();
        return int(mrCancel);
    });
    Explorer().actPrintPreview->trigger();
    EXPECT_TRUE(testsupport::ShownTexts().isEmpty()) << testsupport::ShownTexts().join("\n").toStdString();
    const QString joined = texts.join("|");
    EXPECT_TRUE(texts.contains("Admissions of Harlow, Evelyn, " + from.toString("MM/dd/yyyy") + " to "
                               + to.toString("MM/dd/yyyy")))
        << joined.toStdString();
    EXPECT_TRUE(texts.contains("Whitfield, Margaret A")) << joined.toStdString();   // ConcatName
    EXPECT_TRUE(texts.contains("Navarro, Luis")) << joined.toStdString();
    EXPECT_FALSE(joined.contains("Brennan"));   // another physician's admission
    EXPECT_TRUE(texts.contains("0 day(s)")) << joined.toStdString();
    // The count line counts the rows listed: each shows its stay.
    const qsizetype listed = texts.filter(QRegularExpression("^(\\d+ day\\(s\\)|in house)$")).size();
    EXPECT_TRUE(texts.contains(QString("%1 admissions").arg(listed))) << joined.toStdString();
    // The print code of the signed-in user, on the page.
    const QString code = texts.filter("Print code ").value(0).mid(QString("Print code ").size());
    TReportPrintCode parts;
    ASSERT_TRUE(DecodeReportPrintCode(code, parts)) << joined.toStdString();
    EXPECT_EQ(parts.UserID, FProgram.Main()->UserID());
    EXPECT_EQ(parts.Year, QDate::currentDate().year());
}

TEST_F(KestaviewScriptingDbTest, TheMainWindowsQuestionsAreAnsweredByTheParameterDialogs)
{
    // Options > Standard Reports: the billing provider of a report comes from "Select BillingProvider".
    OnModal([](QDialog &d) {
        auto &picker = dynamic_cast<TfmDataReportPicker &>(d);
        picker.cbReports->setCurrentIndex(2);
        picker.btnOK->click();
        return picker.result();
    });
    QString caption;
    OnModal([&](QDialog &d) {
        caption = dynamic_cast<TfmSelectBillingProvider &>(d).windowTitle();
        return int(mrCancel);
    });
    FProgram.MainWindow()->miStandardReports->trigger();
    EXPECT_EQ(caption, "Select BillingProvider");

    // Spreadsheets > Other > Surgery Log asks for its range with "Date Range".
    OnModal([&](QDialog &d) {
        caption = dynamic_cast<TfmDateRange &>(d).windowTitle();
        return int(mrCancel);
    });
    FProgram.MainWindow()->miSurgeryLog->trigger();
    EXPECT_EQ(caption, "Date Range");
}
