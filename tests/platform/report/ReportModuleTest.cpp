// The script engine and printing are modules found beside the program. Without them a report that needs one
// stops with a message naming it, and nothing crashes: this program runs a copy of itself from a folder without
// the modules.
#include "Report.h"
#include "ReportFixtures.h"
#include "ReportScript.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace fixtures;

namespace {

const char *const ChildVariable = "VELMORA_REPORT_MODULES_MISSING";

TReport OnePage()
{
    TReport r;
    r.Template.Body.Pipeline = "MainReportData";
    r.Template.Body.Detail = Band("Detail", 6, {Field("dbName", "NAME", 0, 0)});
    r.SetDataPipeline("MainReportData", GroupedRows({"A"}, 2));
    return r;
}

void ExpectMissing(const std::function<void()> &use, const QString &module)
{
    try {
        use();
        ADD_FAILURE() << "no error without " << module.toStdString();
    } catch (const EReportError &e) {
        EXPECT_TRUE(e.Message().contains("(" + module + ") could not be loaded")) << e.Message().toStdString();
    }
}

} // namespace

TEST(ReportModules, WithoutThemAReportSaysWhichIsMissing)
{
    if (qEnvironmentVariableIsSet(ChildVariable)) {
        TReport report = OnePage();
        ExpectMissing([&] { report.Generate(); }, "libvelmora_reportscript.so");
        EXPECT_TRUE(ScriptSyntaxError("x = ;").contains("(libvelmora_reportscript.so) could not be loaded"));
        const TReportDocument doc;
        ExpectMissing([&] { PrintDocument(doc, false); }, "libvelmora_reportprint.so");
        return;
    }
    const QString copy = QDir(testsupport::TempDir()).filePath("alone");
    ASSERT_TRUE(QFile::copy(QFile::symLinkTarget("/proc/self/exe"), copy));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(ChildVariable, "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(copy, {"--gtest_filter=ReportModules.WithoutThemAReportSaysWhichIsMissing"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString said = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains("[  PASSED  ] 1 test")) << said.toStdString();
}
