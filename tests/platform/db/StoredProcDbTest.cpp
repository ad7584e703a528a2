// The stored-procedure host: names, parameters, results and the one transaction a procedure runs in.

#include "DbError.h"
#include "StoredProc.h"
#include "TestDatabase.h"

using testsupport::TDbTest;

namespace {

class TStoredProcDbTest : public TDbTest
{
protected:
    static void SetUpTestSuite()
    {
        RegisterStoredProcedure("dbo.Test_AddFolder", [](TProcContext &ctx) {
            ctx.ExecSQL("INSERT INTO RPT_FOLDER (DESCRIPT, PARENTPK) VALUES (:D, :P)",
                        {{"D", ctx.Text("@Descript")}, {"P", ctx.IsNull("@ParentPK") ? NullValue(ftInteger) : TValue(ctx.Integer("@ParentPK"))}});
            if (ctx.Text("@Descript") == "fail") throw EDatabaseError("refused after writing");
            ctx.SetOutput("@NextFolderPK", TValue(ctx.Scalar("SELECT MAX(FOLDERPK) FROM RPT_FOLDER").toInt()));
            ctx.SetReturnValue(7);
        });
        RegisterStoredProcedure("Test_CountRows", [](TProcContext &ctx) {
            const TTableValue &rows = ctx.Table("@Rows");
            ctx.SetReturnValue(rows.RowCount() * 10 + int(rows.Columns.size()));
        });
    }

    int Call(const QString &descript, TSQLConnection &conn, const QString &name = "dbo.Test_AddFolder")
    {
        TSQLStoredProc proc(conn, name);
        proc.Params().Add("@RETURN_VALUE", ftInteger, ptResult);
        proc.Params().Add("@Descript", ftString, ptInput, 60).SetAsString(descript);
        proc.Params().Add("@ParentPK", ftInteger);
        proc.Params().Add("@NextFolderPK", ftInteger, ptOutput);
        proc.ExecProc();
        EXPECT_EQ(proc.ParamByName("@return_value").AsInteger(), 7);
        return proc.ParamByName("@NextFolderPK").AsInteger();
    }

    int Folders() { return Conn().ExecScalar("SELECT COUNT(*) FROM RPT_FOLDER").toInt(); }
};

} // namespace

TEST_F(TStoredProcDbTest, AProcedureIsFoundByItsNameWithOrWithoutTheSchema)
{
    EXPECT_EQ(Call("one", Conn()), 1);
    EXPECT_EQ(Call("two", Conn(), "Test_AddFolder"), 2);
    EXPECT_TRUE(StoredProcedureExists("dbo.Test_CountRows"));
    EXPECT_FALSE(StoredProcedureExists("dbo.TEST_ADDFOLDER"));   // letter case is part of the name
    TSQLStoredProc missing(Conn(), "dbo.NoSuchProcedure");
    try {
        missing.ExecProc();
        FAIL() << "no error";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.Message(), "Could not find stored procedure 'dbo.NoSuchProcedure'");
    }
}

TEST_F(TStoredProcDbTest, AFailingProcedureLeavesNothingButTheCallersOwnWork)
{
    EXPECT_THROW(Call("fail", Conn()), EDatabaseError);
    EXPECT_EQ(Folders(), 0);
    {
        TDBTransaction tx(Conn());
        Call("kept", Conn());
        EXPECT_THROW(Call("fail", Conn()), EDatabaseError);   // undone to its savepoint only
        tx.Commit();
    }
    EXPECT_EQ(Folders(), 1);
}

TEST_F(TStoredProcDbTest, ATableValuedParameterArrivesWhole)
{
    TTableValue rows("ICD10Link_Type", {"ICD10LinkPK", "ICD10CodesetPK", "CPTCodesetPK"});
    rows.AddRow({NullValue(ftInteger), 1, 2});
    rows.AddRow({5, 3, 4});
    TSQLStoredProc proc(Conn(), "Test_CountRows");
    proc.Params().Add("@RETURN_VALUE", ftInteger, ptResult);
    proc.Params().Add("@Rows", ftTable).SetAsTable(rows);
    proc.ExecProc();
    EXPECT_EQ(proc.ParamByName("@RETURN_VALUE").AsInteger(), 23);
}
