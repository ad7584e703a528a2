// SQL pipelines on a connection: parameters are always bound; master-detail by parameters.
#include "ReportFixtures.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace fixtures;

namespace {

class ReportSql : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FDb = QSqlDatabase::addDatabase("QSQLITE", "report_sql_test");
        FDb.setDatabaseName(testsupport::TempDir() + "/report_sql.db");   // the report reads it on a connection of its own
        ASSERT_TRUE(FDb.open());
        QSqlQuery q(FDb);
        for (const char *sql : {"CREATE TABLE PATIENT (PATIENTPK INTEGER, LNAME VARCHAR(40), BALANCE DOUBLE)",
                                "INSERT INTO PATIENT VALUES (1, 'Doe', 10.5), (2, 'O''Brien', 20), (3, 'Roe', 30)",
                                "CREATE TABLE VISIT (PATIENTPK INTEGER, ITEM VARCHAR(40))",
                                "INSERT INTO VISIT VALUES (1, 'Visit'), (3, 'Cast'), (1, 'Lab'), (3, 'X-ray')"})
            ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }
    void TearDown() override
    {
        FDb.close();
        FDb = QSqlDatabase();
        QSqlDatabase::removeDatabase("report_sql_test");
    }

    TReport PatientReport()
    {
        TReport r;
        r.SetFormatSettings(InvariantFormatSettings());
        r.SetConnection(FDb);
        TPipelineDef patients;
        patients.Name = "Patients";
        patients.Source = TPipelineSource::Sql;
        patients.Sql = "SELECT PATIENTPK, LNAME, BALANCE FROM PATIENT\n"
                       "WHERE LNAME <> :SKIP -- a comment with :NOTAPARAM\n"
                       "ORDER BY LNAME";
        TPipelineDef visits;
        visits.Name = "Visits";
        visits.Source = TPipelineSource::Sql;
        visits.Sql = "SELECT ITEM FROM VISIT WHERE PATIENTPK = :PATIENTPK ORDER BY ITEM";
        visits.Master = "Patients";
        visits.Links.push_back({"PATIENTPK", "PATIENTPK"});
        r.Template.Pipelines = {patients, visits};
        r.Template.Parameters.push_back({"SKIP", TReportFieldType::String, QString("nobody")});
        r.Template.Body.Pipeline = "Patients";
        TReportComponent sub;
        sub.Kind = TComponentKind::SubReport;
        sub.Name = "subVisits";
        sub.Left = 10;
        sub.Top = 5;
        sub.Height = 5;
        sub.SubBody().Pipeline = "Visits";
        sub.SubBody().Detail = Band("VisitDetail", 5, {Field("dbItem", "ITEM", 0, 0)});
        r.Template.Body.Detail = Band("Detail", 10, {Field("dbName", "LNAME", 0, 0), sub});
        return r;
    }

    QSqlDatabase FDb;
};

TEST_F(ReportSql, ParametersAreBoundAndDetailsQueriedPerMasterRow)
{
    TReport r = PatientReport();
    EXPECT_EQ(r.Generate()->Pages[0].Texts(), QStringList({"Doe", "Lab", "Visit", "O'Brien", "Roe", "Cast", "X-ray"}));

    r.SetParameter("SKIP", "O'Brien");
    EXPECT_EQ(r.Generate()->Pages[0].Texts(), QStringList({"Doe", "Lab", "Visit", "Roe", "Cast", "X-ray"}));
    // Text that would change a pasted statement is only a value here.
    r.SetParameter("SKIP", "x' OR LNAME = 'Doe");
    EXPECT_EQ(r.Generate()->Pages[0].FindText("Doe").size(), 1u);
    // A script may set parameters before the data opens.
    r.Template.Events["BeforeGenerate"] = "Report.Parameters.SKIP = 'Roe';";
    EXPECT_EQ(r.Generate()->Pages[0].Texts(), QStringList({"Doe", "Lab", "Visit", "O'Brien"}));
}

TEST_F(ReportSql, QueryFailuresStopTheReport)
{
    TReport r = PatientReport();
    r.Template.Parameters.clear();
    try {
        r.Generate();
        FAIL();
    } catch (const EReportError &e) {
        EXPECT_EQ(e.Message(), "The parameter :SKIP of the pipeline Patients has no value.");
    }
    r = PatientReport();
    r.Template.Pipelines[0].Sql = "SELECT NOSUCHCOLUMN FROM PATIENT";
    EXPECT_THROW(r.Generate(), EReportError);
    // A detail query that fails while a script reads it stops the report with the script's line.
    r = PatientReport();
    r.Template.Pipelines[1].Sql = "SELECT NOSUCHCOLUMN FROM VISIT WHERE PATIENTPK = :PATIENTPK";
    r.Template.Body.Detail.Events["BeforePrint"] = "\nVisits.ITEM;";
    try {
        r.Generate();
        FAIL();
    } catch (const EReportScriptError &e) {
        EXPECT_EQ(e.Line(), 2);
        EXPECT_TRUE(e.ScriptMessage().contains("no such column: NOSUCHCOLUMN")) << e.ScriptMessage().toStdString();
    }
    r = PatientReport();
    r.Template.Body.Detail.Components[0].Field = "NOSUCHFIELD";
    try {
        r.Generate();
        FAIL();
    } catch (const EReportError &e) {
        EXPECT_EQ(e.Message(), "The pipeline Patients has no field NOSUCHFIELD (dbName).");
    }
}

TEST(SqlPipeline, FindsParameterNamesOutsideQuotesAndComments)
{
    EXPECT_EQ(TSqlPipeline::ParseParamNames("SELECT * FROM TX WHERE INVOICENO=:INVOICENO AND X = ':NOT' AND "
                                            "\"A:B\" = 1 /* :NOR */ AND D >= :FROMDATE AND D < :TODATE AND "
                                            "CAST(Y AS TEXT)::text = :invoiceno"),
              QStringList({"INVOICENO", "FROMDATE", "TODATE"}));
    EXPECT_EQ(TSqlPipeline::ParseParamNames("SELECT 'it''s :A' FROM T WHERE K = :K_1"), QStringList({"K_1"}));
}

} // namespace
