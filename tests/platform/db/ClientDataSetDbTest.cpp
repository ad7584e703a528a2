// The screens' cached row set: browsing, sorting, filtering, editing and writing back.

#include "ClientDataSet.h"
#include "DataSetModel.h"
#include "DbError.h"
#include "SQLQuery.h"
#include "TestDatabase.h"

using testsupport::TDbTest;

namespace {

class TClientDataSetDbTest : public TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        for (auto [id, descript, active] : {std::tuple{"MAIN", "Main Campus", 1}, {"CLINIC", "Outpatient Clinic", 1},
                                            {"ANNEX", "Mayfield Annex", 0}, {"EAST", "east wing", 1}})
            Conn().ExecSQL("INSERT INTO LOCATION (LOCATIONID, DESCRIPT, ACTIVE, SALESTAX) VALUES (:I, :D, :A, 0)",
                           {{"I", id}, {"D", descript}, {"A", active}});
        for (auto [loc, code] : {std::pair{1, "OR1"}, {1, "OR2"}, {2, "EX1"}})
            Conn().ExecSQL("INSERT INTO SUBLOCATION (LOCATIONPK, CODE, DESCRIPT) VALUES (:L, :C, :C)", {{"L", loc}, {"C", code}});
    }

    std::unique_ptr<TClientDataSet> Locations(const QString &order = "LOCATIONPK")
    {
        auto ds = std::make_unique<TClientDataSet>(&Conn());
        ds->SetCommandText("SELECT LOCATIONPK, LOCATIONID, DESCRIPT, ACTIVE FROM LOCATION ORDER BY " + order);
        ds->SetUpdateTableName("LOCATION");
        ds->Open();
        return ds;
    }

    QStringList Column(TClientDataSet &ds, const QString &field)
    {
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next()) out << ds.FieldByName(field).AsString();
        return out;
    }

    int Count(const QString &where = "1 = 1")
    {
        return Conn().ExecScalar("SELECT COUNT(*) FROM LOCATION WHERE " + where).toInt();
    }
};

} // namespace

TEST_F(TClientDataSetDbTest, NavigationFollowsTheRowsAndReportsTheEnds)
{
    auto ds = Locations();
    int scrolls = 0;
    ds->AfterScroll = [&](TClientDataSet &) { ++scrolls; };
    EXPECT_EQ(ds->RecordCount(), 4);
    EXPECT_TRUE(ds->Bof());
    EXPECT_EQ(ds->RecNo(), 1);
    ds->Last();
    EXPECT_TRUE(ds->Eof());
    EXPECT_EQ(ds->FieldByName("LOCATIONID").AsString(), "EAST");
    ds->Next();   // at the end: stays, no scroll
    EXPECT_EQ(ds->RecNo(), 4);
    EXPECT_EQ(ds->MoveBy(-2), -2);
    EXPECT_EQ(ds->FieldByName("LOCATIONID").AsString(), "CLINIC");
    EXPECT_EQ(scrolls, 2);
    EXPECT_EQ(Column(*ds, "LOCATIONID"), (QStringList{"MAIN", "CLINIC", "ANNEX", "EAST"}));
    EXPECT_EQ(ds->FieldByName("LOCATIONID").DataType(), ftString);
    EXPECT_EQ(ds->FieldByName("LOCATIONID").Size(), 20);
}

TEST_F(TClientDataSetDbTest, LocateFindsTextWithoutRegardToCaseAndByItsBeginning)
{
    auto ds = Locations();
    EXPECT_TRUE(ds->Locate("DESCRIPT", TValue("EAST WING"), loCaseInsensitive));
    EXPECT_EQ(ds->RecNo(), 4);
    EXPECT_FALSE(ds->Locate("DESCRIPT", TValue("east"), loCaseInsensitive));   // whole text unless partial
    EXPECT_EQ(ds->RecNo(), 4);                                                 // not found: stays
    EXPECT_TRUE(ds->Locate("DESCRIPT", TValue("out"), loCaseInsensitive | loPartialKey));
    EXPECT_EQ(ds->FieldByName("LOCATIONID").AsString(), "CLINIC");
    EXPECT_TRUE(ds->Locate("ACTIVE;LOCATIONID", {TValue(0), TValue("ANNEX")}));
    EXPECT_EQ(ds->Lookup("LOCATIONID", {TValue("MAIN")}, "DESCRIPT").toString(), "Main Campus");
}

TEST_F(TClientDataSetDbTest, AnIndexSortsInMemoryAndKeepsTheCurrentRow)
{
    auto ds = Locations();
    ds->Locate("LOCATIONID", TValue("CLINIC"));
    ds->SetIndexFieldNames("DESCRIPT");
    EXPECT_EQ(ds->FieldByName("LOCATIONID").AsString(), "CLINIC");
    EXPECT_EQ(Column(*ds, "DESCRIPT"), (QStringList{"east wing", "Main Campus", "Mayfield Annex", "Outpatient Clinic"}));
    ds->SetIndexFieldNames("ACTIVE DESC;LOCATIONID");
    EXPECT_EQ(Column(*ds, "LOCATIONID"), (QStringList{"CLINIC", "EAST", "MAIN", "ANNEX"}));
    EXPECT_THROW(ds->SetIndexFieldNames("NOSUCHFIELD"), EDatabaseError);
    EXPECT_EQ(ds->IndexFieldNames(), "ACTIVE DESC;LOCATIONID");
}

TEST_F(TClientDataSetDbTest, TextIndexesPutNullFirstIgnoreCaseAndKeepTheReadOrderOfTies)
{
    Conn().ExecSQL("CREATE TABLE PERSON (PERSONPK INTEGER PRIMARY KEY, LNAME VARCHAR(20), FNAME VARCHAR(20))");
    const char *const people[][2] = {{"smith", "Ann"}, {"Smith", nullptr}, {nullptr, "Zed"}, {"SMITH", "ann"},
                                     {"Adams", "Bo"}, {"Ádams", "Al"}, {"adams", "bo"}};
    for (int i = 0; i < 7; ++i)
        Conn().ExecSQL("INSERT INTO PERSON (PERSONPK, LNAME, FNAME) VALUES (:P, :L, :F)",
                       {{"P", i + 1}, {"L", people[i][0] ? TValue(people[i][0]) : NullValue(ftString)},
                        {"F", people[i][1] ? TValue(people[i][1]) : NullValue(ftString)}});
    TClientDataSet ds(&Conn());
    ds.SetCommandText("SELECT PERSONPK, LNAME, FNAME FROM PERSON ORDER BY PERSONPK");
    ds.Open();
    const struct { const char *Index; QStringList Keys; } cases[] = {
        {"LNAME;FNAME", {"3", "5", "7", "2", "1", "4", "6"}},
        {"LNAME DESC;FNAME", {"6", "2", "1", "4", "5", "7", "3"}},
        {"FNAME DESC", {"3", "5", "7", "1", "4", "6", "2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Index);
        ds.SetIndexFieldNames(c.Index);
        EXPECT_EQ(Column(ds, "PERSONPK"), c.Keys);
    }
}

TEST_F(TClientDataSetDbTest, FiltersShowOnlyMatchingRows)
{
    auto ds = Locations();
    ds->SetFiltered(true);
    const std::pair<const char *, QStringList> cases[] = {
        {"ACTIVE = 1", {"MAIN", "CLINIC", "EAST"}},
        {"DESCRIPT = 'Ma*'", {"MAIN", "ANNEX"}},
        {"DESCRIPT LIKE '%Clinic%'", {"CLINIC"}},
        {"NOT (ACTIVE = 1) OR LOCATIONID = 'EAST'", {"ANNEX", "EAST"}},
        {"LOCATIONPK >= 2 AND LOCATIONPK < 4", {"CLINIC", "ANNEX"}},
        {"[LOCATIONID] <> 'MAIN' AND DESCRIPT IS NOT NULL", {"CLINIC", "ANNEX", "EAST"}},
    };
    for (const auto &[filter, expected] : cases) {
        ds->SetFilter(filter);
        EXPECT_EQ(Column(*ds, "LOCATIONID"), expected) << filter;
    }
    ds->SetFilter("DESCRIPT = 'EAST WING'");
    EXPECT_EQ(ds->RecordCount(), 0);
    ds->SetFilterCaseInsensitive(true);
    EXPECT_EQ(ds->RecordCount(), 1);
    ds->OnFilterRecord = [](TClientDataSet &d) { return d.FieldByName("ACTIVE").AsInteger() == 0; };
    ds->SetFilter("");
    EXPECT_EQ(Column(*ds, "LOCATIONID"), QStringList{"ANNEX"});
    for (const char *bad : {"ACTIVE =", "NOSUCH = 1", "DESCRIPT = 'open", "(ACTIVE = 1"})
        EXPECT_THROW(ds->SetFilter(bad), EDatabaseError) << bad;
}

TEST_F(TClientDataSetDbTest, EditsStayInTheChangeLogUntilAppliedOrCancelled)
{
    auto ds = Locations();
    ds->FieldByName("LOCATIONID").Required = true;
    EXPECT_THROW(ds->FieldByName("DESCRIPT").SetAsString("x"), EDatabaseError);   // not in edit mode
    ds->Edit();
    ds->FieldByName("DESCRIPT").SetAsString("Main Campus North");
    ds->Post();
    ds->Append();
    EXPECT_THROW(ds->Post(), EDatabaseError);                    // LOCATIONID must have a value
    ds->FieldByName("LOCATIONID").SetAsString(QString(21, 'x'));
    EXPECT_THROW(ds->Post(), EDatabaseError);                    // wider than the column
    ds->FieldByName("LOCATIONID").SetAsString("NEW");
    ds->Post();
    ds->Locate("LOCATIONID", TValue("ANNEX"));
    ds->Delete();
    EXPECT_EQ(ds->ChangeCount(), 3);
    EXPECT_EQ(ds->RecordCount(), 4);

    ds->Locate("LOCATIONID", TValue("NEW"));
    EXPECT_EQ(ds->UpdateStatus(), usInserted);
    ds->RevertRecord();
    EXPECT_EQ(ds->ChangeCount(), 2);
    ds->CancelUpdates();
    EXPECT_EQ(ds->ChangeCount(), 0);
    EXPECT_EQ(Column(*ds, "DESCRIPT"), (QStringList{"Main Campus", "Outpatient Clinic", "Mayfield Annex", "east wing"}));

    ds->First();
    ds->Edit();
    ds->FieldByName("DESCRIPT").SetAsString("changed");
    ds->FieldByName("DESCRIPT").SetAsString("Main Campus");   // edited back to what the database holds
    ds->Post();
    EXPECT_EQ(ds->ChangeCount(), 0);
}

TEST_F(TClientDataSetDbTest, ApplyUpdatesWritesExactlyTheInsertTheUpdateAndTheDelete)
{
    auto ds = Locations();
    ds->Locate("LOCATIONID", TValue("CLINIC"));
    ds->Edit();
    ds->FieldByName("DESCRIPT").SetAsString("Clinic");
    ds->Post();
    ds->Locate("LOCATIONID", TValue("ANNEX"));
    ds->Delete();
    ds->Append();
    ds->FieldByName("LOCATIONID").SetAsString("WEST");
    ds->FieldByName("DESCRIPT").SetAsString("West Wing");
    ds->Post();
    EXPECT_TRUE(ds->FieldByName("LOCATIONPK").IsNull());

    int afterApply = -1;
    ds->AfterApplyUpdates = [&](TClientDataSet &, int errors) { afterApply = errors; };
    EXPECT_EQ(ds->ApplyUpdates(0), 0);
    EXPECT_EQ(afterApply, 0);
    EXPECT_EQ(ds->ChangeCount(), 0);
    EXPECT_EQ(ds->FieldByName("LOCATIONPK").AsInteger(), 5);   // the key the database gave, read back

    TSQLQuery q(Conn());
    q.SetSQL("SELECT LOCATIONPK, LOCATIONID, DESCRIPT, ACTIVE FROM LOCATION ORDER BY LOCATIONPK");
    QStringList rows;
    for (q.Open(); !q.Eof(); q.Next())
        rows << QString("%1 %2 %3 %4").arg(q.FieldByName("LOCATIONPK").AsString(), q.FieldByName("LOCATIONID").AsString(),
                                           q.FieldByName("DESCRIPT").AsString(), q.FieldByName("ACTIVE").AsString());
    EXPECT_EQ(rows, (QStringList{"1 MAIN Main Campus 1", "2 CLINIC Clinic 1", "4 EAST east wing 1", "5 WEST West Wing "}));
}

TEST_F(TClientDataSetDbTest, AFailedRowIsCountedAndMaxErrorsDecidesWhetherTheRestIsWritten)
{
    auto ds = Locations();
    ds->Locate("LOCATIONID", TValue("MAIN"));
    ds->Edit();
    ds->FieldByName("DESCRIPT").SetAsString("Main");
    ds->Post();
    ds->Locate("LOCATIONID", TValue("EAST"));
    ds->Edit();
    ds->FieldByName("DESCRIPT").SetAsString("East");
    ds->Post();
    // The database refuses the EAST row.
    ds->BeforeUpdateRecord = [](TClientDataSet &d, TUpdateKind, bool &) {
        if (d.FieldByName("LOCATIONID").AsString() == "EAST") throw EDatabaseError("refused");
    };

    EXPECT_EQ(ds->ApplyUpdates(0), 1);   // nothing written: one failure is more than none
    EXPECT_EQ(Count("DESCRIPT = 'Main'"), 0);
    EXPECT_EQ(ds->ChangeCount(), 2);
    ASSERT_EQ(ds->ApplyErrors().size(), 1u);
    EXPECT_EQ(ds->ApplyErrors()[0].Message, "refused");
    EXPECT_FALSE(ds->ApplyErrors()[0].Changed);

    EXPECT_EQ(ds->ApplyUpdates(-1), 1);  // every row that can be written is
    EXPECT_EQ(Count("DESCRIPT = 'Main'"), 1);
    EXPECT_EQ(ds->ChangeCount(), 1);     // the failed row keeps its change
}

TEST_F(TClientDataSetDbTest, ARowAnotherUserChangedOrRemovedStopsTheWholeApplyWhateverMaxErrors)
{
    auto ds = Locations();
    const auto edit = [&](const char *id, const char *descript) {
        ds->Locate("LOCATIONID", TValue(id));
        ds->Edit();
        ds->FieldByName("DESCRIPT").SetAsString(descript);
        ds->Post();
    };
    edit("MAIN", "Main");
    edit("EAST", "East");
    edit("CLINIC", "Clinic");
    // Another user changed a column this window changes too, and removed a row.
    Conn().ExecSQL("UPDATE LOCATION SET DESCRIPT = 'Clinic B' WHERE LOCATIONID = 'CLINIC'");
    for (int maxErrors : {0, -1}) {
        SCOPED_TRACE(maxErrors);
        EXPECT_EQ(ds->ApplyUpdates(maxErrors), 1);
        ASSERT_EQ(ds->ApplyErrors().size(), 1u);
        EXPECT_EQ(ds->ApplyErrors()[0].Message, "Record not found or changed by another user");
        EXPECT_TRUE(ds->ApplyErrors()[0].Changed);
        EXPECT_EQ(Count("DESCRIPT IN ('Main', 'East', 'Clinic')"), 0);
        EXPECT_EQ(Count("DESCRIPT = 'Clinic B'"), 1);
        EXPECT_EQ(ds->ChangeCount(), 3);
    }
    Conn().ExecSQL("UPDATE LOCATION SET DESCRIPT = 'Clinic' WHERE LOCATIONID = 'CLINIC'");
    Conn().ExecSQL("DELETE FROM LOCATION WHERE LOCATIONID = 'EAST'");
    EXPECT_EQ(ds->ApplyUpdates(-1), 1);
    EXPECT_TRUE(ds->ApplyErrors()[0].Changed);
    EXPECT_EQ(Count("DESCRIPT = 'Main'"), 0);

    // A column another user changed that this window left alone is no conflict: both changes stand.
    ds->CancelUpdates();
    ds->Refresh();
    edit("MAIN", "Main");
    Conn().ExecSQL("UPDATE LOCATION SET ACTIVE = 0 WHERE LOCATIONID = 'MAIN'");
    EXPECT_EQ(ds->ApplyUpdates(0), 0);
    EXPECT_EQ(Count("DESCRIPT = 'Main' AND ACTIVE = 0"), 1);

    // A value read through an expression is not the stored one: the row is found by its key alone.
    Conn().ExecSQL("UPDATE LOCATION SET ACTIVE = NULL WHERE LOCATIONID = 'MAIN'");
    TClientDataSet coalesced(&Conn());
    coalesced.SetCommandText("SELECT LOCATIONPK, COALESCE(ACTIVE, 0) ACTIVE FROM LOCATION WHERE LOCATIONID = 'MAIN'");
    coalesced.AddField("ACTIVE", ftInteger);
    coalesced.SetUpdateTableName("LOCATION");
    coalesced.Open();
    coalesced.Edit();
    coalesced.FieldByName("ACTIVE").SetAsInteger(1);
    EXPECT_EQ(coalesced.ApplyUpdates(0), 0);
    EXPECT_EQ(Count("LOCATIONID = 'MAIN' AND ACTIVE = 1"), 1);
}

TEST_F(TClientDataSetDbTest, AConnectionKilledMidApplyEndsTheApplyWithItsMessageAndWritesNothing)
{
    if (Engine() != TEngine::PostgreSQL) GTEST_SKIP() << "an embedded file has no server to drop the connection";
    auto killer = Db().Connect();
    for (int maxErrors : {0, -1}) {   // one transaction, and a savepoint for each row
        SCOPED_TRACE(maxErrors);
        auto ds = Locations();
        for (int i = 0; i < 40; ++i) {   // enough rows for the table description to be read again and again
            ds->Append();
            ds->FieldByName("LOCATIONID").SetAsString(QString("B%1").arg(i));
            ds->Post();
        }
        const QVariant pid = Conn().ExecScalar("SELECT pg_backend_pid()");
        int rows = 0;
        ds->BeforeUpdateRecord = [&](TClientDataSet &, TUpdateKind, bool &) {
            if (++rows == 20) killer->ExecScalar("SELECT pg_terminate_backend(:P)", {{"P", pid.toInt()}});
        };
        try {
            ds->ApplyUpdates(maxErrors);
            FAIL() << "an apply on a killed connection succeeded";
        } catch (const EConnectionLost &e) {
            EXPECT_TRUE(e.Message().startsWith("The connection to the database was lost: ")) << e.Message().toStdString();
        }
        EXPECT_EQ(rows, 20);   // the apply stopped at the broken row
        EXPECT_FALSE(Conn().Connected());
        EXPECT_EQ(ds->ChangeCount(), 40);   // every row still there to be saved
        EXPECT_TRUE(ds->FieldByName("LOCATIONPK").IsNull());
        EXPECT_EQ(Count("LOCATIONID LIKE 'B%'"), 0);   // the next statement connects anew
        ds->BeforeUpdateRecord = nullptr;
        EXPECT_EQ(ds->ApplyUpdates(0), 0);
        EXPECT_EQ(Count("LOCATIONID LIKE 'B%'"), 40);
        Conn().ExecSQL("DELETE FROM LOCATION WHERE LOCATIONID LIKE 'B%'");
    }
}

TEST_F(TClientDataSetDbTest, AfterACommitOfUnknownOutcomeTheRowsAreReadAgainBeforeTheyAreWrittenAgain)
{
    if (Engine() != TEngine::PostgreSQL) GTEST_SKIP() << "an embedded file's commit is never lost on its way";
    auto other = Db().Connect();
    auto ds = Locations();
    ds->Append();   // keyed before the save, as the windows draw their keys
    ds->FieldByName("LOCATIONPK").SetAsInteger(70);
    ds->FieldByName("LOCATIONID").SetAsString("NEW");
    ds->Post();
    ds->Locate("LOCATIONID", TValue("EAST"));
    ds->Edit();
    ds->FieldByName("DESCRIPT").SetAsString("East Wing");
    ds->Post();
    ds->Locate("LOCATIONID", TValue("ANNEX"));
    ds->Delete();
    try {
        TDBTransaction tx(Conn());   // the window's transaction
        EXPECT_EQ(ds->ApplyUpdates(0), 0);
        other->ExecScalar("SELECT pg_terminate_backend(:P)", {{"P", Conn().ExecScalar("SELECT pg_backend_pid()").toInt()}});
        tx.Commit();
        FAIL() << "a commit on a killed connection succeeded";
    } catch (const EConnectionLost &e) {
        EXPECT_TRUE(e.OutcomeUnknown());
    }
    EXPECT_EQ(ds->ChangeCount(), 3);
    // As if the commit had reached the server after all: the insert and the delete are there, the change is not.
    other->ExecSQL("INSERT INTO LOCATION (LOCATIONPK, LOCATIONID, ACTIVE, SALESTAX) VALUES (70, 'NEW', 1, 0)");
    other->ExecSQL("DELETE FROM LOCATION WHERE LOCATIONID = 'ANNEX'");
    EXPECT_EQ(ds->ApplyUpdates(0), 0) << (ds->ApplyErrors().empty() ? "" : ds->ApplyErrors()[0].Message.toStdString());
    EXPECT_EQ(ds->ChangeCount(), 0);
    EXPECT_EQ(Count("LOCATIONPK = 70"), 1);   // not written twice
    EXPECT_EQ(Count("LOCATIONID = 'ANNEX'"), 0);
    EXPECT_EQ(Count("DESCRIPT = 'East Wing'"), 1);   // what was not there is written
}

TEST_F(TClientDataSetDbTest, InsideTheCallersTransactionNothingIsHalfWrittenOrLost)
{
    auto first = Locations();
    first->Append();
    first->FieldByName("LOCATIONID").SetAsString("WEST");
    first->Post();
    TClientDataSet second(&Conn());
    second.SetCommandText("SELECT SUBLOCATIONPK, LOCATIONPK, CODE, DELETED FROM SUBLOCATION");
    second.SetUpdateTableName("SUBLOCATION");
    second.Open();
    second.Append();
    second.FieldByName("CODE").SetAsString("OR3");
    second.Post();
    second.BeforeUpdateRecord = [](TClientDataSet &, TUpdateKind, bool &) { throw EDatabaseError("refused"); };

    {
        TDBTransaction tx(Conn());
        EXPECT_EQ(first->ApplyUpdates(0), 0);
        EXPECT_EQ(second.ApplyUpdates(0), 1);
        tx.Rollback();
    }
    EXPECT_EQ(Count("LOCATIONID = 'WEST'"), 0);
    EXPECT_EQ(first->ChangeCount(), 1);              // still there to be saved again
    EXPECT_TRUE(first->FieldByName("LOCATIONPK").IsNull());

    second.BeforeUpdateRecord = nullptr;
    {
        TDBTransaction tx(Conn());
        EXPECT_EQ(first->ApplyUpdates(0), 0);
        EXPECT_EQ(second.ApplyUpdates(0), 0);
        EXPECT_EQ(first->ChangeCount(), 1);          // written, not yet committed
        EXPECT_EQ(first->ApplyUpdates(0), 0);        // a second apply does not write it twice
        tx.Commit();
    }
    EXPECT_EQ(first->ChangeCount(), 0);
    EXPECT_EQ(Count("LOCATIONID = 'WEST'"), 1);
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM SUBLOCATION WHERE CODE = 'OR3'").toInt(), 1);
}

TEST_F(TClientDataSetDbTest, TheHookMayWriteARowItselfOrSetItsKey)
{
    auto ds = Locations();
    ds->BeforeUpdateRecord = [](TClientDataSet &d, TUpdateKind kind, bool &applied) {
        if (kind == ukInsert) d.FieldByName("LOCATIONPK").SetAsInteger(40);
        if (kind == ukDelete) {
            d.Connection()->ExecSQL("UPDATE LOCATION SET ACTIVE = 0 WHERE LOCATIONPK = :K",
                                    {{"K", d.FieldByName("LOCATIONPK").OldValue().toInt()}});
            applied = true;
        }
    };
    ds->Append();
    ds->FieldByName("LOCATIONID").SetAsString("KEYED");
    ds->Post();
    ds->Locate("LOCATIONID", TValue("MAIN"));
    ds->Delete();
    EXPECT_EQ(ds->ApplyUpdates(0), 0);
    EXPECT_EQ(Count("LOCATIONPK = 40"), 1);
    EXPECT_EQ(Count("LOCATIONID = 'MAIN' AND ACTIVE = 0"), 1);
}

TEST_F(TClientDataSetDbTest, CalculatedFieldsFollowEveryChange)
{
    TClientDataSet ds(&Conn());
    ds.SetCommandText("SELECT LOCATIONPK, LOCATIONID, DESCRIPT FROM LOCATION ORDER BY LOCATIONPK");
    ds.AddCalcField("Caption", ftString, 200);
    ds.OnCalcFields = [](TClientDataSet &d) {
        d.FieldByName("Caption").SetAsString(d.FieldByName("LOCATIONID").AsString() + " - " + d.FieldByName("DESCRIPT").AsString());
    };
    ds.Open();
    EXPECT_EQ(ds.FieldByName("Caption").AsString(), "MAIN - Main Campus");
    ds.Edit();
    ds.FieldByName("DESCRIPT").SetAsString("HQ");
    EXPECT_EQ(ds.FieldByName("Caption").AsString(), "MAIN - HQ");
    EXPECT_THROW(ds.FieldByName("Caption").SetAsString("x"), EDatabaseError);
    ds.Cancel();
    ds.Close();
    ds.Open();   // declared fields outlive Close
    EXPECT_EQ(ds.FieldByName("Caption").AsString(), "MAIN - Main Campus");
}

TEST_F(TClientDataSetDbTest, CalculatedWhenReadRunsOncePerRowAndOnlyForTheRowsRead)
{
    TClientDataSet ds(&Conn());
    ds.SetCommandText("SELECT LOCATIONPK, LOCATIONID, DESCRIPT FROM LOCATION ORDER BY LOCATIONPK");
    ds.SetUpdateTableName("LOCATION");
    ds.AddCalcField("Caption", ftString, 200);
    int runs = 0;
    ds.OnCalcFields = [&](TClientDataSet &d) {
        ++runs;
        d.FieldByName("Caption").SetAsString(d.FieldByName("LOCATIONID").AsString() + " - " + d.FieldByName("DESCRIPT").AsString());
    };
    ds.SetCalcWhenRead(true);
    ds.Open();
    EXPECT_EQ(runs, 0);
    const int caption = ds.FieldByName("Caption").Index();
    EXPECT_EQ(ds.RowValue(2, caption).toString(), "ANNEX - Mayfield Annex");
    EXPECT_EQ(ds.RowDisplayText(2, caption), "ANNEX - Mayfield Annex");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ds.FieldByName("Caption").AsString(), "MAIN - Main Campus");
    EXPECT_EQ(runs, 2);

    // Whatever looks at every row's value works them all out first.
    EXPECT_TRUE(ds.Locate("Caption", TValue("EAST - east wing")));
    EXPECT_EQ(ds.RecNo(), 4);
    EXPECT_EQ(ds.Lookup("LOCATIONID", {TValue("CLINIC")}, "Caption").toString(), "CLINIC - Outpatient Clinic");
    ds.SetIndexFieldNames("Caption DESC");
    EXPECT_EQ(Column(ds, "LOCATIONID"), (QStringList{"MAIN", "EAST", "CLINIC", "ANNEX"}));
    ds.SetFilter("Caption = 'C*'");
    ds.SetFiltered(true);
    EXPECT_EQ(Column(ds, "LOCATIONID"), QStringList{"CLINIC"});
    EXPECT_EQ(runs, 4);

    // Edits work them out again; a deleted row keeps its values for the writing hook.
    ds.Edit();
    ds.FieldByName("DESCRIPT").SetAsString("Clinic");
    ds.Post();
    EXPECT_EQ(ds.FieldByName("Caption").AsString(), "CLINIC - Clinic");
    ds.SetFiltered(false);
    ds.Close();
    runs = 0;
    ds.SetIndexFieldNames("");
    ds.Open();
    ds.Last();
    QString deleted;
    ds.BeforeUpdateRecord = [&](TClientDataSet &d, TUpdateKind kind, bool &) {
        if (kind == ukDelete) deleted = d.FieldByName("Caption").AsString();
    };
    ds.Delete();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    EXPECT_EQ(deleted, "EAST - east wing");
    EXPECT_EQ(Count(), 3);
}

// A dataset closed with an edit, an insert and a delete pending and opened again, once with the same rows and once
// with fewer columns, holds the rows as stored and nothing of the last read: no change, no old value, no worked-out
// value; its next change is the only one written.
TEST_F(TClientDataSetDbTest, RowsReadAgainAfterCloseHoldNothingOfTheLastRead)
{
    auto ds = Locations();
    ds->Close();
    ds->AddCalcField("Caption", ftString, 100);
    int runs = 0;
    ds->OnCalcFields = [&](TClientDataSet &d) {
        ++runs;
        d.FieldByName("Caption").SetAsString(d.FieldByName("LOCATIONID").AsString() + "/" + d.FieldByName("DESCRIPT").AsString());
    };
    ds->SetCalcWhenRead(true);
    ds->Open();
    ds->Edit();
    ds->FieldByName("DESCRIPT").SetAsString("changed");
    ds->Post();
    ds->Append();
    ds->FieldByName("LOCATIONID").SetAsString("NEW");
    ds->Post();
    ds->Locate("LOCATIONID", TValue("ANNEX"));
    ds->Delete();
    ASSERT_EQ(ds->ChangeCount(), 3);
    ds->Close();
    ds->Open();
    runs = 0;
    EXPECT_EQ(ds->ChangeCount(), 0);
    EXPECT_EQ(Column(*ds, "Caption"), (QStringList{"MAIN/Main Campus", "CLINIC/Outpatient Clinic", "ANNEX/Mayfield Annex", "EAST/east wing"}));
    EXPECT_EQ(runs, 4);
    for (ds->First(); !ds->Eof(); ds->Next()) {
        EXPECT_EQ(ds->UpdateStatus(), usUnmodified);
        EXPECT_EQ(ds->FieldByName("DESCRIPT").OldValue(), ds->FieldByName("DESCRIPT").Value());
    }
    ds->Close();
    ds->SetCommandText("SELECT LOCATIONPK, LOCATIONID, DESCRIPT FROM LOCATION WHERE ACTIVE = 1 ORDER BY LOCATIONPK");
    ds->Open();
    EXPECT_EQ(Column(*ds, "Caption"), (QStringList{"MAIN/Main Campus", "CLINIC/Outpatient Clinic", "EAST/east wing"}));
    ds->Last();
    ds->Edit();
    ds->FieldByName("DESCRIPT").SetAsString("East Wing");
    ds->Post();
    EXPECT_EQ(ds->ChangeCount(), 1);
    EXPECT_EQ(ds->ApplyUpdates(0), 0);
    TSQLQuery q(Conn());
    q.SetSQL("SELECT LOCATIONID, DESCRIPT FROM LOCATION ORDER BY LOCATIONPK");
    q.Open();
    QStringList stored;
    for (; !q.Eof(); q.Next()) stored << q.FieldByName("LOCATIONID").AsString() + "/" + q.FieldByName("DESCRIPT").AsString();
    EXPECT_EQ(stored, (QStringList{"MAIN/Main Campus", "CLINIC/Outpatient Clinic", "ANNEX/Mayfield Annex", "EAST/East Wing"}));
}

TEST_F(TClientDataSetDbTest, EveryKindOfValueReadsTheSameWithOrWithoutDeclaredFields)
{
    Conn().ExecSQL("CREATE TABLE SAMPLE (SAMPLEPK INTEGER PRIMARY KEY, NAME VARCHAR(20), RATE DOUBLE PRECISION, "
                   "DATA " + QString(Engine() == TEngine::PostgreSQL ? "BYTEA" : "BLOB") + ", NOTE VARCHAR(20))");
    Conn().ExecSQL("INSERT INTO SAMPLE (SAMPLEPK, NAME, RATE, DATA, NOTE) VALUES (1, :N, 1.5, :D, NULL)",
                   {{"N", QString::fromUtf8("Zo\xc3\xab \xe2\x82\xac")}, {"D", QByteArray("\0\xff", 2)}});
    Conn().ExecSQL("INSERT INTO SAMPLE (SAMPLEPK, NAME, RATE, DATA, NOTE) VALUES (2, '', 0, NULL, '7')");
    Conn().ExecSQL("INSERT INTO SAMPLE (SAMPLEPK, NAME, RATE, DATA, NOTE) VALUES (3, 'x', -2, NULL, NULL)");
    for (const char *where : {"SAMPLEPK < 0", "SAMPLEPK = 1", "SAMPLEPK > 0"})
        for (const bool declared : {false, true}) {
            SCOPED_TRACE(QString("%1, declared %2").arg(where).arg(declared).toStdString());
            TClientDataSet ds(&Conn());
            ds.SetCommandText(QString("SELECT SAMPLEPK, NAME, RATE, DATA, NOTE, SAMPLEPK + 1 AS NEXTPK FROM SAMPLE WHERE %1 "
                                      "ORDER BY SAMPLEPK").arg(where));
            if (declared) {
                ds.AddField("SAMPLEPK", ftInteger);
                ds.AddField("NAME", ftString, 20);
                ds.AddField("RATE", ftFloat);
                ds.AddField("DATA", ftBlob);
                ds.AddField("NOTE", ftInteger);   // text read as a number
                ds.AddField("NEXTPK", ftString);  // a number read as text
            }
            ds.Open();
            TSQLQuery q(Conn());
            q.SetSQL(ds.CommandText());
            q.Open();
            int rows = 0;
            for (; !q.Eof(); q.Next(), ds.Next(), ++rows) {
                ASSERT_FALSE(ds.Eof());
                EXPECT_EQ(ds.FieldByName("SAMPLEPK").AsInteger(), q.FieldByName("SAMPLEPK").AsInteger());
                EXPECT_EQ(ds.FieldByName("NAME").AsString(), q.FieldByName("NAME").AsString());
                EXPECT_EQ(ds.FieldByName("NAME").IsNull(), q.FieldByName("NAME").IsNull());
                EXPECT_DOUBLE_EQ(ds.FieldByName("RATE").AsFloat(), q.FieldByName("RATE").AsFloat());
                EXPECT_EQ(ds.FieldByName("DATA").AsBytes(), q.FieldByName("DATA").AsBytes());
                EXPECT_EQ(ds.FieldByName("DATA").IsNull(), q.FieldByName("DATA").IsNull());
                EXPECT_EQ(ds.FieldByName("NOTE").IsNull(), q.FieldByName("NOTE").IsNull());
                EXPECT_EQ(ds.FieldByName("NOTE").AsInteger(), q.FieldByName("NOTE").AsInteger());
                EXPECT_EQ(ds.FieldByName("NEXTPK").AsInteger(), q.FieldByName("NEXTPK").AsInteger());
            }
            EXPECT_TRUE(ds.Eof());
            EXPECT_EQ(ds.RecordCount(), rows);
            EXPECT_EQ(rows, QString(where) == "SAMPLEPK < 0" ? 0 : QString(where) == "SAMPLEPK = 1" ? 1 : 3);
        }
}

TEST_F(TClientDataSetDbTest, MoneyKeepsItsAmountInAFieldOfEitherType)
{
    TClientDataSet ds(&Conn());
    ds.SetCommandText("SELECT LOCATIONPK FROM LOCATION");
    ds.AddCalcField("Amount", ftCurrency, 0);
    ds.AddCalcField("Rate", ftFloat, 0);
    ds.OnCalcFields = [](TClientDataSet &d) {
        d.FieldByName("Amount").SetValue(TValue(Currency::FromRaw(12346)));
        d.FieldByName("Rate").SetValue(TValue(Currency::FromRaw(12346)));
    };
    ds.Open();
    EXPECT_EQ(ds.FieldByName("Amount").AsCurrency(), Currency::FromRaw(12346));
    EXPECT_DOUBLE_EQ(ds.FieldByName("Rate").AsFloat(), 1.2346);
}

TEST_F(TClientDataSetDbTest, ADetailShowsTheRowsOfTheMastersCurrentRow)
{
    auto master = Locations();
    TClientDataSet detail(&Conn());
    detail.SetCommandText("SELECT SUBLOCATIONPK, LOCATIONPK, CODE FROM SUBLOCATION ORDER BY CODE");
    detail.SetUpdateTableName("SUBLOCATION");
    detail.SetMasterSource(master.get(), "LOCATIONPK");
    detail.Open();
    EXPECT_EQ(Column(detail, "CODE"), (QStringList{"OR1", "OR2"}));
    master->Next();
    EXPECT_EQ(Column(detail, "CODE"), QStringList{"EX1"});
    master->Next();
    EXPECT_TRUE(detail.IsEmpty());
    detail.Append();
    EXPECT_EQ(detail.FieldByName("LOCATIONPK").AsInteger(), 3);   // linked to the master's row
    detail.FieldByName("CODE").SetAsString("AX1");
    detail.Post();
    EXPECT_EQ(detail.ApplyUpdates(0), 0);
    EXPECT_EQ(Conn().ExecScalar("SELECT LOCATIONPK FROM SUBLOCATION WHERE CODE = 'AX1'").toInt(), 3);
}

TEST_F(TClientDataSetDbTest, RefreshReadsAgainAndReturnsToTheSameRow)
{
    auto ds = Locations("DESCRIPT");
    ds->Locate("LOCATIONID", TValue("EAST"));
    Conn().ExecSQL("INSERT INTO LOCATION (LOCATIONID, DESCRIPT) VALUES ('AAA', 'Aardvark')");
    Conn().ExecSQL("UPDATE LOCATION SET DESCRIPT = 'zulu wing' WHERE LOCATIONID = 'EAST'");
    ds->Refresh();
    EXPECT_EQ(ds->RecordCount(), 5);
    EXPECT_EQ(ds->FieldByName("DESCRIPT").AsString(), "zulu wing");
    ds->Edit();
    ds->FieldByName("DESCRIPT").SetAsString("x");
    ds->Post();
    EXPECT_THROW(ds->Refresh(), EDatabaseError);
}

TEST_F(TClientDataSetDbTest, TheGridModelShowsTheVisibleRowsAndPostsItsEdits)
{
    auto ds = Locations();
    ds->FieldByName("LOCATIONPK").Visible = false;
    ds->FieldByName("DESCRIPT").DisplayLabel = "Description";
    TDataSetModel model(ds.get());
    model.SetEditable(true);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Description");
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "Mayfield Annex");
    ds->SetFiltered(true);
    ds->SetFilter("ACTIVE = 0");
    EXPECT_EQ(model.rowCount(), 1);
    ds->SetFiltered(false);
    EXPECT_TRUE(model.setData(model.index(3, 1), "East Wing"));
    EXPECT_EQ(ds->RecNo(), 4);
    EXPECT_EQ(ds->FieldByName("DESCRIPT").AsString(), "East Wing");
    EXPECT_EQ(ds->ChangeCount(), 1);
}

TEST_F(TClientDataSetDbTest, MoneyIsWrittenAndFoundAsMoney)
{
    Conn().ExecSQL("CREATE TABLE FEE (FEEPK INTEGER PRIMARY KEY, AMOUNT NUMERIC(19,4))");
    Conn().ExecSQL("INSERT INTO FEE (FEEPK, AMOUNT) VALUES (1, 12.5)");
    auto open = [&] {
        auto ds = std::make_unique<TClientDataSet>(&Conn());
        ds->SetCommandText("SELECT FEEPK, AMOUNT FROM FEE");
        ds->SetUpdateTableName("FEE");
        ds->Open();
        return ds;
    };
    auto ds = open();
    ASSERT_EQ(ds->FieldByName("AMOUNT").DataType(), ftCurrency);
    ds->Edit();
    ds->FieldByName("AMOUNT").SetAsCurrency(Currency::FromRaw(32500));
    ds->Post();
    ASSERT_EQ(ds->ApplyUpdates(0), 0);
    EXPECT_EQ(open()->FieldByName("AMOUNT").AsCurrency(), Currency::FromRaw(32500));
    EXPECT_TRUE(ds->Locate("AMOUNT", Currency::FromRaw(32500)));
}

// A wide row set: names are found without regard to case, a declared field outlives Close while the read ones go,
// and a narrower query opened next has only its own columns.
TEST_F(TClientDataSetDbTest, FieldsOfAWideRowSetAreFoundByNameAcrossReopening)
{
    TClientDataSet ds(&Conn());
    ds.SetCommandText("SELECT * FROM PATIENT");
    ds.AddCalcField("Caption", ftString, 20);
    ds.Open();
    ASSERT_GT(ds.FieldCount(), 30);
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const QString name = ds.Fields(i).FieldName();
        EXPECT_EQ(ds.FindField(name.toLower()), &ds.Fields(i)) << name.toStdString();
        EXPECT_EQ(ds.FindField(name.toUpper()), &ds.Fields(i)) << name.toStdString();
    }
    EXPECT_EQ(ds.FindField("NoSuchColumn"), nullptr);
    ds.Close();
    ds.SetCommandText("SELECT LOCATIONPK, LOCATIONID FROM LOCATION");
    ds.Open();
    EXPECT_EQ(ds.FieldCount(), 3);
    EXPECT_EQ(ds.FindField("lname"), nullptr);
    EXPECT_EQ(ds.FieldByName("caption").Index(), ds.FindField("CAPTION")->Index());
    EXPECT_EQ(ds.FieldByName("locationid").FieldName(), "LOCATIONID");
}

// Expression columns have no declared type: the type is what all their values agree on, and fields declared before
// (data or calculated) keep their places.
TEST_F(TClientDataSetDbTest, ExpressionColumnsTakeTheTypeTheirValuesAgreeOn)
{
    TClientDataSet ds(&Conn());
    ds.SetCommandText("SELECT LOCATIONID, CASE WHEN LOCATIONID = 'MAIN' THEN 1 ELSE 2.5 END AS MIXED, "
                      "CASE WHEN LOCATIONID = 'MAIN' THEN '2026-03-02 07:30:00.000' END AS SEEN, "
                      "CASE WHEN LOCATIONID = 'NONE' THEN 'x' END AS BLANK, LOCATIONID || '-1' AS LABEL, "
                      "ACTIVE FROM LOCATION ORDER BY LOCATIONPK");
    ds.AddCalcField("Twice", ftFloat);
    ds.AddField("ACTIVE", ftBoolean);
    ds.OnCalcFields = [](TClientDataSet &d) { d.FieldByName("Twice").SetAsFloat(d.FieldByName("MIXED").AsFloat() * 2); };
    for (int open = 0; open < 2; ++open) {
        ds.Open();
        if (Engine() == TEngine::SQLite) {
            EXPECT_EQ(ds.FieldByName("MIXED").DataType(), ftFloat);
            EXPECT_EQ(ds.FieldByName("SEEN").DataType(), ftDateTime);
            EXPECT_EQ(ds.FieldByName("BLANK").DataType(), ftString);
        }
        EXPECT_EQ(ds.FieldByName("LABEL").DataType(), ftString);
        EXPECT_EQ(ds.FieldByName("ACTIVE").DataType(), ftBoolean);
        EXPECT_EQ(ds.FieldByName("Twice").Index(), 0);
        QStringList rows;
        for (ds.First(); !ds.Eof(); ds.Next())
            rows << QString("%1 %2 %3 %4 %5 %6")
                        .arg(ds.FieldByName("LABEL").AsString())
                        .arg(ds.FieldByName("MIXED").AsFloat())
                        .arg(ds.FieldByName("Twice").AsFloat())
                        .arg(ds.FieldByName("SEEN").IsNull()                  ? "-"
                             : Engine() == TEngine::SQLite ? DbDateTimeText(ds.FieldByName("SEEN").AsDateTime())
                                                           : ds.FieldByName("SEEN").AsString())
                        .arg(ds.FieldByName("BLANK").IsNull())
                        .arg(ds.FieldByName("ACTIVE").AsBoolean());
        EXPECT_EQ(rows, QStringList({"MAIN-1 1 2 2026-03-02 07:30:00.000 1 1", "CLINIC-1 2.5 5 - 1 1",
                                     "ANNEX-1 2.5 5 - 1 0", "EAST-1 2.5 5 - 1 1"}));
        ds.Close();
    }
}

TEST_F(TClientDataSetDbTest, ADeclaredFieldTheResultLacksOrACalculatedFieldItHasIsRefused)
{
    const std::pair<bool, const char *> cases[] = {{false, "Field 'MISSING' not found"},
                                                   {true, "Field 'DESCRIPT' is calculated and read"}};
    for (const auto &[calculated, message] : cases) {
        TClientDataSet ds(&Conn());
        ds.SetCommandText("SELECT LOCATIONPK, DESCRIPT, LOCATIONID || 'x' AS LABEL FROM LOCATION");
        if (calculated) ds.AddCalcField("DESCRIPT", ftString, 20);
        else ds.AddField("MISSING", ftString, 20);
        try {
            ds.Open();
            ADD_FAILURE() << message;
        } catch (const EDatabaseError &e) {
            EXPECT_EQ(e.Message(), message);
        }
        EXPECT_FALSE(ds.Active());
        EXPECT_EQ(ds.FieldCount(), 1);
    }
}

// Texts that repeat share one string as they are read: more distinct values than are kept, unique ones, texts that
// are not ASCII and the empty text must each still read as stored.
TEST_F(TClientDataSetDbTest, RepeatedTextsOfManyKindsReadAsStored)
{
    TClientDataSet ds(&Conn());
    ds.SetCommandText("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 600) "
                      "SELECT I, 'room ' || (I % 40) AS ROOM, 'c' || (I % 150) AS CODE, 'case ' || I AS CAPTION, "
                      "CASE WHEN I % 3 = 0 THEN 'Zürich' WHEN I % 3 = 1 THEN 'T' ELSE '' END AS FLAG FROM N ORDER BY I");
    ds.Open();
    ASSERT_EQ(ds.RecordCount(), 600);
    int wrong = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const int i = ds.FieldByName("I").AsInteger();
        const QString flag = i % 3 == 0 ? QStringLiteral("Zürich") : i % 3 == 1 ? QStringLiteral("T") : QString();
        if (ds.FieldByName("ROOM").AsString() != QString("room %1").arg(i % 40) ||
            ds.FieldByName("CODE").AsString() != QString("c%1").arg(i % 150) ||
            ds.FieldByName("CAPTION").AsString() != QString("case %1").arg(i) || ds.FieldByName("FLAG").AsString() != flag)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

// A look-up that starts at the index a name had before: in another dataset, after the fields changed, or in
// another spelling, it still finds the field of that name.
TEST_F(TClientDataSetDbTest, AFieldFoundFromAnEarlierIndexIsTheFieldOfThatName)
{
    TClientDataSet first(&Conn()), second(&Conn());
    first.SetCommandText("SELECT LOCATIONPK, DESCRIPT FROM LOCATION");
    second.SetCommandText("SELECT DESCRIPT, LOCATIONPK FROM LOCATION");
    first.Open();
    second.Open();
    int hint = -1;
    EXPECT_EQ(first.FieldByName("DESCRIPT", hint).Index(), 1);
    EXPECT_EQ(hint, 1);
    EXPECT_EQ(second.FieldByName("DESCRIPT", hint).Index(), 0);
    EXPECT_EQ(second.FieldByName("descript", hint).FieldName(), "DESCRIPT");
    second.Close();
    second.SetCommandText("SELECT LOCATIONID, DESCRIPT FROM LOCATION");
    second.Open();
    EXPECT_EQ(second.FieldByName("DESCRIPT", hint).FieldName(), "DESCRIPT");
    EXPECT_EQ(hint, 1);
    hint = 7;
    EXPECT_THROW(second.FieldByName("LOCATIONPK", hint), EDatabaseError);
}
