// A template's SQL reads data and never changes it, on the engine under test: in the preview, when printed and
// when its designer opens; its fields are listed without running it; lookups of scripts are read-only too.

#include "ReportDesigner.h"
#include "ReportFixtures.h"
#include "ReportFunctions.h"
#include "TestDatabase.h"
#include "TRegistry.h"

#include <QFileInfo>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>

using namespace fixtures;

namespace {

class ReportReadOnly : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        Conn().ExecSQL("INSERT INTO PATIENT (PATIENTPK, LNAME) VALUES (5, 'Doe')");
        Conn().ExecSQL("INSERT INTO PATIENT (PATIENTPK, LNAME) VALUES (6, 'Roe')");
        if (Engine() == TEngine::PostgreSQL)   // a function that writes, called by a query that only selects
            Conn().ExecSQL("CREATE FUNCTION report_test_wipe() RETURNS VARCHAR AS 'DELETE FROM PATIENT RETURNING LNAME' LANGUAGE sql");
    }

    TReport Report(const QString &sql)
    {
        TReport r;
        r.SetConnection(Conn().Database());
        TPipelineDef patients;
        patients.Name = "Patients";
        patients.Source = TPipelineSource::Sql;
        patients.Sql = sql;
        r.Template.Pipelines = {patients};
        r.Template.Body.Pipeline = "Patients";
        r.Template.Body.Detail = Band("Detail", 6, {Field("dbName", "LNAME", 0, 0)});
        return r;
    }

    QString Patients() { return Conn().ExecScalar("SELECT COUNT(*) || ' ' || MIN(LNAME) || ' ' || MAX(LNAME) FROM PATIENT").toString(); }
};

} // namespace

TEST_F(ReportReadOnly, ATemplateThatWouldChangeDataChangesNothingAndSaysWhy)
{
    const QString refused = "The pipeline Patients was refused: its query would change data, and a report may only read data.";
    QStringList writes = {"DELETE FROM PATIENT WHERE PATIENTPK = 5",
                          "UPDATE PATIENT SET LNAME = 'Changed'",
                          "INSERT INTO PATIENT (PATIENTPK, LNAME) VALUES (7, 'New')",
                          "DELETE FROM PATIENT WHERE PATIENTPK = 5 RETURNING PATIENTPK, LNAME"};
    if (Engine() == TEngine::PostgreSQL)
        writes << "WITH gone AS (DELETE FROM PATIENT RETURNING *) SELECT LNAME FROM gone" << "SELECT report_test_wipe() AS LNAME";
    for (const QString &sql : writes) {
        SCOPED_TRACE(sql.toStdString());
        TReport report = Report(sql);
        // The preview and the other outputs generate the same way.
        EXPECT_EQ(GenerateError(report), refused);
        report.Template.Device = TDeviceType::Pdf;
        report.Template.OutputFileName = testsupport::TempDir() + "/refused.pdf";
        try {
            report.Print();
            ADD_FAILURE() << "printed";
        } catch (const EReportError &e) {
            EXPECT_EQ(e.Message(), refused);
        }
        EXPECT_FALSE(QFileInfo::exists(report.Template.OutputFileName));
        // Opening the designer lists the pipeline's fields without running the query, and says why it cannot run
        // where the engine can tell beforehand; its preview always does.
        TReportDesigner designer(report);
        const TFieldList fields = designer.PipelineFields("Patients");
        if (!sql.startsWith("SELECT report_test_wipe")) {
            EXPECT_EQ(fields.Error, refused);
        }
        EXPECT_FALSE(designer.RefreshPreview());
        EXPECT_EQ(designer.PreviewError->text(), refused);
        EXPECT_EQ(Patients(), "2 Doe Roe");
    }
    // The program's own connection, which the report was given, still writes.
    EXPECT_EQ(Conn().ExecSQL("DELETE FROM PATIENT WHERE PATIENTPK = 6"), 1);
}

TEST_F(ReportReadOnly, FieldsAreListedFromThePreparedQueryWithoutRunningIt)
{
    // A value that fails only when a row is computed: listing the fields never gets that far.
    const QString ratio = Engine() == TEngine::PostgreSQL ? "1 / (PATIENTPK - PATIENTPK)" : "abs(-9223372036854775803 - PATIENTPK)";
    TReport report = Report("SELECT PATIENTPK, LNAME, " + ratio + " AS RATIO FROM PATIENT WHERE PATIENTPK > :FROMPK");
    report.Template.Parameters.push_back({"FROMPK", TReportFieldType::Integer, 0});
    TReportDesigner designer(report);
    const TFieldList fields = designer.PipelineFields("Patients");
    EXPECT_TRUE(fields.Error.isEmpty()) << fields.Error.toStdString();
    QStringList names;
    for (const auto &f : fields.Fields) names << f.Name;
    EXPECT_EQ(names, QStringList({"PATIENTPK", "LNAME", "RATIO"}));
    ASSERT_EQ(fields.Fields.size(), 3);
    EXPECT_EQ(fields.Fields[0].Type, TReportFieldType::Integer);
    EXPECT_EQ(fields.Fields[1].Type, TReportFieldType::String);
    EXPECT_TRUE(GenerateError(report).startsWith("The query of the pipeline Patients failed: ")) << GenerateError(report).toStdString();
}

TEST_F(ReportReadOnly, LookupsOfScriptsRunReadOnly)
{
    auto lookup = [](const QString &sql) {
        QSqlQuery q(ReportQueryDatabase());
        if (!q.exec(sql)) throw EReportError(q.lastError().text());
        return q.next() ? q.value(0) : QVariant();
    };
    raRegisterFunction("TestPatientName", std::make_shared<TraLambdaFunction>(
                                              "function TestPatientName(APatientPK: Integer): String;", "Test", [&](TraParamList &p) {
                                                  int key = 0;
                                                  p.GetParamValue(0, key);
                                                  p.SetParamValue(1, lookup(QString("SELECT LNAME FROM PATIENT WHERE PATIENTPK = %1").arg(key)).toString());
                                              }));
    raRegisterFunction("TestWipe", std::make_shared<TraLambdaFunction>("procedure TestWipe;", "Test",
                                                                       [&](TraParamList &) { lookup("DELETE FROM PATIENT"); }));
    TReport report = Report("SELECT LNAME FROM PATIENT WHERE PATIENTPK = 6");
    TReportComponent name = Label("exName", {}, 50, 0);
    name.Kind = TComponentKind::Expression;
    name.Expression = "TestPatientName(5)";
    report.Template.Body.Detail.Components.push_back(name);
    EXPECT_EQ(report.Generate()->Pages.at(0).Texts(), QStringList({"Roe", "Doe"}));

    report.Template.Events["BeforeGenerate"] = "TestWipe();";
    EXPECT_THROW(report.Generate(), EReportScriptError);
    EXPECT_EQ(Patients(), "2 Doe Roe");
    EXPECT_FALSE(ReportQueryDatabase().isValid());   // only while a report is generated
    TraFunctionRegistry::Instance().Unregister("TestPatientName");
    TraFunctionRegistry::Instance().Unregister("TestWipe");
}

namespace {
// The machine's report limits for the length of a test.
class TReportLimitsSet
{
public:
    TReportLimitsSet(int seconds, int megabytes) { Write(seconds, megabytes); }
    ~TReportLimitsSet() { Write(30, 512); }

private:
    static void Write(int seconds, int megabytes)
    {
        TRegistry reg;
        reg.RootKey = HKEY_LOCAL_MACHINE;
        ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Tolvar\\Velmora\\Reports", true));
        reg.WriteInteger("ScriptTimeBudget", seconds);
        reg.WriteInteger("ScriptMemoryLimit", megabytes);
        ASSERT_TRUE(reg.CloseKey());
    }
};
} // namespace

TEST_F(ReportReadOnly, AdministrativeFunctionsAndEverythingButReadingAreRefused)
{
    const QString refused = "The pipeline Patients was refused: its query would change data, and a report may only read data.";
    const bool pg = Engine() == TEngine::PostgreSQL;
    auto other = Db().Connect();   // another workstation's session
    const QStringList statements = pg ? QStringList{"SELECT CAST(pg_terminate_backend(pid) AS TEXT) AS LNAME FROM pg_stat_activity",
                                                    "SELECT CAST(pg_cancel_backend(pid) AS TEXT) AS LNAME FROM pg_stat_activity",
                                                    "SELECT CAST(lo_import('/etc/passwd') AS TEXT) AS LNAME",
                                                    "SELECT pg_read_file('/etc/passwd') AS LNAME",
                                                    "SELECT CAST(pg_reload_conf() AS TEXT) AS LNAME"}
                                      : QStringList{"SELECT load_extension('/no/such/library') AS LNAME",
                                                    "ATTACH DATABASE ':memory:' AS other",
                                                    "PRAGMA writable_schema = 1",
                                                    "SELECT LNAME FROM PATIENT; DELETE FROM PATIENT"};
    for (const QString &sql : statements) {
        SCOPED_TRACE(sql.toStdString());
        TReport report = Report(sql);
        const QString error = GenerateError(report);
        EXPECT_TRUE(error == refused || error.startsWith("The query of the pipeline Patients ")) << error.toStdString();
    }
    // Every other session lives on, and reading works.
    EXPECT_EQ(other->ExecScalar("SELECT COUNT(*) FROM PATIENT").toInt(), 2);
    EXPECT_EQ(Patients(), "2 Doe Roe");
    TReport reading = Report("SELECT LNAME FROM PATIENT ORDER BY LNAME");
    EXPECT_EQ(reading.Generate()->Pages[0].Texts(), QStringList({"Doe", "Roe"}));
}

TEST_F(ReportReadOnly, AQueryOrAScriptThatRunsTooLongOrGrowsTooBigIsStoppedWithItsName)
{
    const TReportLimitsSet limits(1, 64);
    // A query that never ends on its own: each is stopped at the budget and the report says which and why.
    const QString endless = Engine() == TEngine::PostgreSQL
        ? "SELECT CAST(pg_sleep(3600) AS TEXT) AS LNAME"
        : "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT CAST(COUNT(*) AS TEXT) AS LNAME FROM c";
    TReport query = Report(endless);
    EXPECT_EQ(GenerateError(query), "The query of the pipeline Patients was stopped: it ran longer than 1 s, the "
                                    "limit this machine sets for a report's query.");
    // The report's connection runs the next report as before.
    TReport after = Report("SELECT LNAME FROM PATIENT ORDER BY LNAME");
    EXPECT_EQ(after.Generate()->Pages[0].Texts(), QStringList({"Doe", "Roe"}));

    // The growing script gets all the time it wants, so that on a busy machine its memory is what stops it.
    const struct { const char *script, *why; int seconds; } scripts[] = {
        {"while (true) {}", "its scripts ran longer than 1 s, the limit this machine sets.", 1},
        {"for (;;) { try { while (true) {} } catch (e) {} }", "its scripts ran longer than 1 s, the limit this machine sets.", 1},
        {"var a = []; while (true) a.push(new Array(100000).join('x') + a.length);", "it took more than 64 MB of memory.", 600},
    };
    for (const auto &[script, why, seconds] : scripts) {
        SCOPED_TRACE(script);
        const TReportLimitsSet caseLimits(seconds, 64);
        TReport r = Report("SELECT LNAME FROM PATIENT ORDER BY LNAME");
        r.Template.Name = "Patient list";
        r.Template.Body.Detail.Events["BeforePrint"] = script;
        EXPECT_EQ(GenerateError(r), QString("Script error in Detail.BeforePrint: The report \"Patient list\" was "
                                            "stopped: %1").arg(why));
    }
}
