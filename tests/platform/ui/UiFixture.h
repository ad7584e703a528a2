#pragma once
// A small table of patients in a fresh SQLite file, open as a row set, for the controls and the grid.

#include "ClientDataSet.h"
#include "SQLConnection.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <memory>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

class TUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TConnectionProfile p;
        p.Database = testsupport::TempDir() + "/ui.db";
        p.CreateIfMissing = true;
        Conn = std::make_unique<TSQLConnection>(p);
        Conn->Open();
        Conn->ExecSQL("CREATE TABLE PATIENT (PK INTEGER PRIMARY KEY, LNAME VARCHAR(12), NOTES TEXT, DOB TIMESTAMP, "
                      "ACTIVE CHAR(1), FLAG INTEGER, PAYER INTEGER, SSN VARCHAR(11), BALANCE NUMERIC(19,4), "
                      "CITY VARCHAR(20), SIGNED BOOLEAN)");
        Conn->ExecSQL("INSERT INTO PATIENT VALUES (1, 'Smith', 'first line', '2001-02-03 10:30:00.000', 'T', -1, 10, "
                      "'123456789', 12.5, 'Austin', 1)");
        Conn->ExecSQL("INSERT INTO PATIENT VALUES (2, 'abbott', NULL, NULL, 'F', 0, 20, NULL, 7.25, 'Boston', 0)");
        Conn->ExecSQL("INSERT INTO PATIENT VALUES (3, 'Abel', NULL, NULL, 'X', 1, NULL, '987-65-4321', 0.1, 'Austin', "
                      "NULL)");
        Conn->ExecSQL("INSERT INTO PATIENT VALUES (4, 'Baker', NULL, NULL, NULL, NULL, 99, NULL, 100.0001, 'Boston', 1)");
        Cds = std::make_unique<TClientDataSet>(Conn.get());
        Cds->SetCommandText("SELECT * FROM PATIENT ORDER BY PK");
        Cds->SetUpdateTableName("PATIENT");
        Cds->Open();
    }

    TField &F(const char *name) { return Cds->FieldByName(name); }

    std::unique_ptr<TSQLConnection> Conn;
    std::unique_ptr<TClientDataSet> Cds;
};
