// A template's SQL reads data and never changes it, on the engine under test: in the preview, when printed and
// when its designer opens; its fields are listed without running it; lookups of scripts are read-only too.

#include "ReportDesigner.h"
#include "ReportFixtures.h"
#include "ReportFunctions.h"
#include "TestDatabase.h"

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
