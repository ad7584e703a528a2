// The record dialogs on a screen's dataset, the incremental search and the keep-alive check.

#include "DatasetRoutines.h"
#include "DbError.h"
#include "TDataServices.h"
#include "TestDatabase.h"
#include "TestSupport.h"

using testsupport::TDbTest;

namespace {

class TDatasetRoutinesDbTest : public TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        for (const char *d : {"Billing Office", "Surgery", "Registration"})
            Conn().ExecSQL("INSERT INTO DEPARTMENT (LOCATIONPK, CODE, DESCRIPT) VALUES (1, :C, :D)", {{"C", QString(d).left(4)}, {"D", d}});
        FDs = std::make_unique<TClientDataSet>(&Conn());
        FDs->SetCommandText("SELECT DEPARTMENTPK, CODE, DESCRIPT FROM DEPARTMENT ORDER BY DESCRIPT");
        FDs->SetUpdateTableName("DEPARTMENT");
        FDs->Open();
    }
    void TearDown() override
    {
        FDs.reset();
        MainConnection = nullptr;
        TDbTest::TearDown();
    }
    int Count() { return Conn().ExecScalar("SELECT COUNT(*) FROM DEPARTMENT").toInt(); }

    std::unique_ptr<TClientDataSet> FDs;
};

} // namespace

TEST_F(TDatasetRoutinesDbTest, DeleteAsksFirstAndTellsWhenTheRowIsGone)
{
    testsupport::Answer(mrNo);
    EXPECT_FALSE(ConfirmDeleteRecord(*FDs));
    EXPECT_EQ(Count(), 3);

    testsupport::Answer(mrYes);
    EXPECT_TRUE(ConfirmDeleteRecord(*FDs));
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{ConfirmDeleteText, ConfirmDeleteText}));

    Conn().ExecSQL("DELETE FROM DEPARTMENT WHERE CODE = 'Regi'");   // another user was quicker
    testsupport::ClearShown();
    testsupport::Answer(mrYes);
    EXPECT_FALSE(ConfirmDeleteRecord(*FDs));
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{ConfirmDeleteText, RecordInUseText}));
    EXPECT_EQ(testsupport::Shown().back().Type, mtError);
    EXPECT_EQ(FDs->RecordCount(), 1);   // read again
    EXPECT_EQ(FDs->ChangeCount(), 0);
}

TEST_F(TDatasetRoutinesDbTest, ClosingWithChangesAsksWhetherToDiscardThem)
{
    TCloseAction action = caFree;
    EXPECT_FALSE(ConfirmCancelChanges(*FDs, action));   // nothing changed: no question, the window closes
    EXPECT_TRUE(testsupport::Shown().empty());

    FDs->Edit();
    FDs->FieldByName("DESCRIPT").SetAsString("Billing");
    testsupport::Answer(mrNo);
    EXPECT_TRUE(ConfirmCancelChanges(*FDs, action));
    EXPECT_EQ(action, caNone);
    EXPECT_EQ(FDs->State(), dsEdit);
    EXPECT_EQ(FDs->FieldByName("DESCRIPT").AsString(), "Billing");

    action = caFree;
    testsupport::Answer(mrYes);
    EXPECT_FALSE(ConfirmCancelChanges(*FDs, action));
    EXPECT_EQ(action, caFree);
    EXPECT_EQ(FDs->ChangeCount(), 0);
    EXPECT_EQ(FDs->FieldByName("DESCRIPT").AsString(), "Billing Office");
}

TEST_F(TDatasetRoutinesDbTest, ApplyAsksThenWritesOrShowsWhyItCouldNot)
{
    FDs->Edit();
    FDs->FieldByName("DESCRIPT").SetAsString("Billing");
    testsupport::Answer(mrNo);
    EXPECT_FALSE(ConfirmApplyUpdates(*FDs));
    EXPECT_EQ(FDs->State(), dsEdit);

    testsupport::Answer(mrYes);
    EXPECT_TRUE(ConfirmApplyUpdates(*FDs));
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM DEPARTMENT WHERE DESCRIPT = 'Billing'").toInt(), 1);

    FDs->Last();
    FDs->Edit();
    FDs->FieldByName("CODE").SetAsString("X");
    Conn().ExecSQL("DELETE FROM DEPARTMENT WHERE DESCRIPT = 'Surgery'");
    testsupport::ClearShown();
    testsupport::Answer(mrYes);
    testsupport::Answer(mrOk);
    testsupport::Answer(mrNo);   // keep the edit rather than reload
    EXPECT_FALSE(ConfirmApplyUpdates(*FDs));
    EXPECT_EQ(testsupport::ShownTexts(),
              (QStringList{ApplyUpdatesText, "Record not found or changed by another user", ReloadChangedText}));
    EXPECT_EQ(FDs->State(), dsEdit);
}

TEST_F(TDatasetRoutinesDbTest, IncrementalLocateMovesToTheFirstRowBeginningWithTheText)
{
    IncrementalLocate("DESCRIPT", "s", *FDs);
    EXPECT_EQ(FDs->FieldByName("DESCRIPT").AsString(), "Surgery");
    IncrementalLocate("DESCRIPT", "zz", *FDs);
    EXPECT_EQ(FDs->FieldByName("DESCRIPT").AsString(), "Surgery");
    IncrementalLocate("DESCRIPT", "REG", *FDs);
    EXPECT_EQ(FDs->FieldByName("DESCRIPT").AsString(), "Registration");
}

TEST_F(TDatasetRoutinesDbTest, TheKeepAliveCheckReopensALostConnection)
{
    EXPECT_FALSE(CheckConnection());   // no main connection yet
    TSQLConnection main(dgMain);
    main.Open();
    MainConnection = &main;
    EXPECT_TRUE(CheckConnection());
    if (Engine() != TEngine::PostgreSQL) return;   // an embedded file cannot drop its connection
    const int pid = main.ExecScalar("SELECT pg_backend_pid()").toInt();
    Conn().ExecScalar("SELECT pg_terminate_backend(:P)", {{"P", pid}});
    EXPECT_FALSE(CheckConnection());
    EXPECT_TRUE(main.Connected());
    EXPECT_EQ(main.ExecScalar("SELECT 1").toInt(), 1);
}
