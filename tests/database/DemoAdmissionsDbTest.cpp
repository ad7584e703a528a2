// Every admission of a fresh demo installation holds what the window that opens it insists on before it saves, so
// the demo's visits can be opened, saved and billed as they stand and the reports that need those values list them.

#include "Demo.h"
#include "SQLQuery.h"
#include "TestDatabase.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

class DemoAdmissionsDbTest : public testsupport::TDbTest
{
};

struct TRequired
{
    int AdmitType;         // 1 the hospital admission window, 0 the office visit window
    const char *Column;
    const char *Caption;   // what the window asks for
};

} // namespace

TEST_F(DemoAdmissionsDbTest, EveryAdmissionHoldsWhatItsWindowRequires)
{
    LoadDemoData(Conn());
    const TRequired required[] = {
        {1, "ADMITDATE", "Admit Date"},
        {1, "PROVIDERPK", "Attending Provider"},
        {1, "RENDERINGPROVIDERPK", "Operating Provider"},
        {1, "LOCATIONPK", "Location"},
        {1, "ADMISSIONTYPE", "Admission Type"},
        {1, "ADMISSIONSOURCE", "Admission Source"},
        {1, "ADMDIAGPK", "Admitting Diagnosis/Visit Reason"},
        {1, "INSURANCEHISTORYPK", "Primary Insurance"},
        {1, "CODESETPK", "Principal Diagnosis"},
        {1, "PRINCIPALPROCEDUREPK", "Principal Procedure"},
        {1, "PRINCIPALPROCDATE", "Principal Procedure Date"},
        {0, "ADMITDATE", "Date"},
        {0, "PROVIDERPK", "Provider"},
        {0, "INSURANCEHISTORYPK", "Primary Insurance"},
        {0, "LOCATIONPK", "Location"},
        {0, "CODESETPK", "Diagnosis"},
        {0, "PRINCIPALPROCEDUREPK", "Primary Procedure"},
    };
    QStringList missing;
    for (const TRequired &r : required) {
        TSQLQuery q(Conn());
        q.SetSQL(QString("SELECT ADMISSIONPK FROM ADMISSION WHERE ADMITTYPE = %1 AND (%2 IS NULL OR CAST(%2 AS VARCHAR(40)) = '') "
                         "ORDER BY ADMISSIONPK")
                     .arg(r.AdmitType)
                     .arg(r.Column));
        for (q.Open(); !q.Eof(); q.Next()) missing << QString("%1 %2: %3").arg(r.AdmitType ? "admission" : "visit")
                                                          .arg(q.FieldByName("ADMISSIONPK").AsInteger())
                                                          .arg(r.Caption);
    }
    // A discharged patient's admission names the patient status.
    TSQLQuery discharged(Conn());
    discharged.SetSQL("SELECT ADMISSIONPK FROM ADMISSION WHERE ADMITTYPE = 1 AND DISCHARGEDATE IS NOT NULL "
                      "AND (PATIENTSTATUS IS NULL OR PATIENTSTATUS = '') ORDER BY ADMISSIONPK");
    for (discharged.Open(); !discharged.Eof(); discharged.Next())
        missing << QString("admission %1: Patient Status").arg(discharged.FieldByName("ADMISSIONPK").AsInteger());
    EXPECT_TRUE(missing.isEmpty()) << missing.join("\n").toStdString();
    // The rest are the scheduler's pending admissions (2), which are completed as they are converted.
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM ADMISSION WHERE ADMITTYPE NOT IN (0, 1, 2) OR ADMITTYPE IS NULL").toInt(), 0);
}
