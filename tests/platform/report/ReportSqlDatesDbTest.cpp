// A template's date parameters select the same days on both engines: a range from a day to the day after the
// last one lists exactly the admissions of those days, whatever their time of day.

#include "ReportFixtures.h"
#include "TDateTime.h"
#include "TestDatabase.h"

using namespace fixtures;

namespace {

class ReportSqlDates : public testsupport::TDbTest
{
protected:
    void Admit(int APK, TDateTime AWhen)
    {
        Conn().ExecSQL("INSERT INTO PATIENT (PATIENTPK, LNAME) VALUES (:PK, :L)", {{"PK", APK}, {"L", QString("P%1").arg(APK)}});
        Conn().ExecSQL("INSERT INTO ADMISSION (ADMISSIONPK, PATIENTPK, ADMITDATE) VALUES (:PK, :PK, :D)",
                       {{"PK", APK}, {"D", DateTimeValue(AWhen)}});
    }
};

} // namespace

TEST_F(ReportSqlDates, ADayRangeListsItsOwnDaysOnly)
{
    const TDateTime from = EncodeDate(2026, 3, 10), to = EncodeDate(2026, 3, 12);
    Admit(1, from - 1.0 / 1440);                  // 23:59 the day before
    Admit(2, from);                               // midnight of the first day
    Admit(3, from + 7.5 / 24);                    // 07:30 the first day
    Admit(4, to + 23.0 / 24);                     // 23:00 the last day
    Admit(5, IncDay(to, 1));                      // midnight the day after
    Admit(6, IncDay(to, 1) + 8.0 / 24);           // 08:00 the day after

    TReport report;
    report.SetConnection(Conn().Database());
    TPipelineDef admissions;
    admissions.Name = "MainReportData";
    admissions.Source = TPipelineSource::Sql;
    admissions.Sql = "SELECT PATIENT.LNAME FROM ADMISSION JOIN PATIENT ON PATIENT.PATIENTPK = ADMISSION.PATIENTPK\n"
                     "WHERE ADMISSION.ADMITDATE >= :FROMDATE AND ADMISSION.ADMITDATE < :TODATE ORDER BY ADMISSION.ADMITDATE";
    report.Template.Pipelines = {admissions};
    report.Template.Parameters = {{"FROMDATE", TReportFieldType::DateTime, {}}, {"TODATE", TReportFieldType::DateTime, {}}};
    report.Template.Body.Pipeline = "MainReportData";
    report.Template.Body.Detail = Band("Detail", 6, {Field("dbName", "LNAME", 0, 0)});
    // As the report explorer's scripts hand them over: day numbers, and dates.
    const std::vector<std::pair<QVariant, QVariant>> forms = {{double(from), double(IncDay(to, 1))},
                                                              {ToQDateTime(from), ToQDateTime(IncDay(to, 1))},
                                                              {ToQDate(from), ToQDate(IncDay(to, 1))}};
    for (const auto &[f, t] : forms) {
        SCOPED_TRACE(f.typeName());
        report.SetParameter("FROMDATE", f);
        report.SetParameter("TODATE", t);
        const auto doc = report.Generate();
        QStringList names;
        for (const TReportPage &page : doc->Pages) names << page.Texts();
        EXPECT_EQ(names, QStringList({"P2", "P3", "P4"}));
    }
}
