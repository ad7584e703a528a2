#pragma once
// What the chart tests share: a main database with an admission of a patient, and the patient-data database
// beside it (both fresh per test, on SQLite or PostgreSQL), and a trigger that refuses writes to a chart table.

#include "CommonRoutines.h"
#include "DataModelFixture.h"
#include "TAdmission.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <memory>

class TChartDbTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        FChartDb = std::make_unique<testsupport::TTestDatabase>(TDatabaseKind::PatientData);
        FChartConn = FChartDb->Connect();
        Patient = fixture::AddPatient(Conn(), "P1", "Whitfield", "Margaret", EncodeDate(2000, 5, 10));
        Conn().ExecSQL("UPDATE PATIENT SET GENDER = 'F' WHERE PATIENTPK = :P", {{"P", Patient}});
        Provider = fixture::AddProvider(Conn(), "Evelyn", "Harlow");
        Diagnosis = fixture::AddCode(Conn(), "J449", "COPD");
        AdmissionPK = fixture::AddAdmission(Conn(), Patient, Provider, Diagnosis, EncodeDateTime(2020, 5, 10, 7, 30, 0, 0));
        CurrentUserName = "NURSE";
    }
    void TearDown() override
    {
        FChartConn.reset();
        FChartDb.reset();
        TDbTest::TearDown();
    }
    TSQLConnection &ChartConn() { return *FChartConn; }
    std::unique_ptr<TAdmission> LoadAdmission(int key = 0)
    {
        return TAdmissionList::GetSingleAdmission(key ? key : AdmissionPK);
    }
    // A chart window of the test's admission, kept by the test when the window closes.
    template <class TForm> std::unique_ptr<TForm> Open()
    {
        auto admission = LoadAdmission();
        EXPECT_TRUE(admission);
        auto form = std::make_unique<TForm>(nullptr, *admission);
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        return form;
    }
    int ChartRows(const QString &table)
    {
        return ChartConn().ExecScalar("SELECT COUNT(*) FROM " + table).toInt();
    }
    // Every insert and update of the table (or the statements named) fails with "chart write refused" until
    // DropRefusal.
    void RefuseWrites(const QString &table, const QStringList &statements = {"INSERT", "UPDATE"})
    {
        if (FChartDb->Engine() == TEngine::SQLite) {
            for (const QString &when : statements)
                ChartConn().ExecSQL(QString("CREATE TRIGGER REFUSE_%1 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, "
                                            "'chart write refused'); END").arg(when, table));
        } else {
            ChartConn().ExecSQL("CREATE OR REPLACE FUNCTION refuse_chart() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                "'chart write refused'; END $$ LANGUAGE plpgsql");
            ChartConn().ExecSQL(QString("CREATE TRIGGER REFUSE_WRITES BEFORE %1 ON %2 FOR EACH ROW "
                                        "EXECUTE FUNCTION refuse_chart()").arg(statements.join(" OR "), table));
        }
        FRefused = table;
        FRefusedStatements = statements;
    }
    void DropRefusal()
    {
        if (FChartDb->Engine() == TEngine::SQLite) {
            for (const QString &when : std::as_const(FRefusedStatements)) ChartConn().ExecSQL("DROP TRIGGER REFUSE_" + when);
        } else {
            ChartConn().ExecSQL("DROP TRIGGER REFUSE_WRITES ON " + FRefused);
        }
    }

    int Patient = 0, Provider = 0, Diagnosis = 0, AdmissionPK = 0;

private:
    std::unique_ptr<testsupport::TTestDatabase> FChartDb;
    std::unique_ptr<TSQLConnection> FChartConn;
    QString FRefused;
    QStringList FRefusedStatements;
};
