// The declared update procedures: insert for a new key, update for a stored one, the key back in the output.

#include "DbError.h"
#include "Keys.h"
#include "Procedures.h"
#include "TestDatabase.h"

using testsupport::TDbTest;

namespace {

class TUpdateProceduresDbTest : public TDbTest
{
protected:
    static void SetUpTestSuite()
    {
        RegisterStoredProcedure("dbo.Test_UpdatePayer", UpdateProcedure({.Table = "INSURANCE",
                                                                         .KeyParam = "@InsurancePK",
                                                                         .OutputParam = "@NextInsurancePK",
                                                                         .Renames = {{"@Name", "Descript"}},
                                                                         .Skip = {"@Ignored"}}));
        RegisterStoredProcedure("dbo.Test_CodesUpsert", ListUpsertProcedure({.Table = "CODESET",
                                                                             .TableParam = "@Codes",
                                                                             .KeyColumn = "CodesetPK",
                                                                             .NewFlagColumn = "NewRecord"}));
    }

    int Save(const TValue &key, const TValue &name, const TValue &selfPay, const QString &extra = QString())
    {
        TSQLStoredProc proc(Conn(), "dbo.Test_UpdatePayer");
        proc.Params().Add("@RETURN_VALUE", ftInteger, ptResult);
        proc.Params().Add("@InsurancePK", ftInteger).SetValue(key);
        proc.Params().Add("@Name", ftString, ptInput, 50).SetValue(name);
        proc.Params().Add("@SelfPay", ftString, ptInput, 1).SetValue(selfPay);
        proc.Params().Add("@Ignored", ftString).SetAsString("x");
        if (!extra.isEmpty()) proc.Params().Add(extra, ftString).SetAsString("y");
        proc.Params().Add("@NextInsurancePK", ftInteger, ptOutput);
        proc.ExecProc();
        return proc.ParamByName("@NextInsurancePK").AsInteger();
    }
};

} // namespace

TEST_F(TUpdateProceduresDbTest, ANewKeyInsertsAStoredKeyUpdatesAndTheKeyComesBack)
{
    const int key = Save(0, "Lakeside", "T");
    EXPECT_EQ(key, 1);
    EXPECT_EQ(Save(NullValue(ftInteger), "Prairie", NullValue(ftString)), 2);
    EXPECT_EQ(Save(-1, "Third", "T"), 3);
    EXPECT_EQ(Save(key, "Lakeside Health", NullValue(ftString)), key);
    EXPECT_EQ(Conn().ExecScalar("SELECT Descript FROM INSURANCE WHERE InsurancePK = 1").toString(), "Lakeside Health");
    // NULL for a flag that must hold a value stores its default, on insert and on update.
    EXPECT_EQ(Conn().ExecScalar("SELECT SelfPay FROM INSURANCE WHERE InsurancePK = 1").toString(), "F");
    EXPECT_EQ(Conn().ExecScalar("SELECT SelfPay FROM INSURANCE WHERE InsurancePK = 2").toString(), "F");
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM INSURANCE").toInt(), 3);
}

TEST_F(TUpdateProceduresDbTest, AKeyWithoutRowOrAParameterWithoutColumnIsAnError)
{
    EXPECT_THROW(Save(99, "Gone", "F"), EDatabaseError);
    try {
        Save(0, "x", "F", "@NoSuchColumn");
        FAIL() << "no error";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.Message(), "dbo.Test_UpdatePayer: @NoSuchColumn is no column of INSURANCE");
    }
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM INSURANCE").toInt(), 0);
}

TEST_F(TUpdateProceduresDbTest, AListIsWrittenWholeWithTheKeysReservedForItsNewRows)
{
    Conn().ExecSQL("INSERT INTO CODESET (CodeID, ShortDesc) VALUES ('A4550', 'old')");
    const int reserved = DrawTableKeys(Conn(), "CODESET", 5);   // keys 2 to 6 for the list's new rows
    TTableValue codes("CodesetTable_Type", {"CodesetPK", "CodeID", "ShortDesc", "NewRecord"});
    codes.AddRow({1, "A4550", "Surgical trays", false});
    codes.AddRow({reserved, "J1100", "Dexamethasone", true});    // a key from the reserved block
    codes.AddRow({NullValue(ftInteger), "E0114", "Crutches", false});
    TSQLStoredProc proc(Conn(), "dbo.Test_CodesUpsert");
    proc.Params().Add("@RETURN_VALUE", ftInteger, ptResult);
    proc.Params().Add("@Codes", ftTable).SetAsTable(codes);
    proc.ExecProc();
    EXPECT_EQ(Conn().ExecScalar("SELECT ShortDesc FROM CODESET WHERE CodeSetPK = 1").toString(), "Surgical trays");
    EXPECT_EQ(Conn().ExecScalar("SELECT CodeID FROM CODESET WHERE CodeSetPK = 6").toString(), "J1100");
    EXPECT_EQ(Conn().ExecScalar("SELECT CodeSetPK FROM CODESET WHERE CodeID = 'E0114'").toInt(), 7);
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM CODESET").toInt(), 3);

    codes.Rows.clear();
    codes.AddRow({1, "A4550", "again", false});
    codes.AddRow({reserved, "J1100", "duplicate", true});        // inserting a key twice fails: nothing is kept
    proc.Params().ParamByName("@Codes").SetAsTable(codes);
    EXPECT_THROW(proc.ExecProc(), EDatabaseError);
    EXPECT_EQ(Conn().ExecScalar("SELECT ShortDesc FROM CODESET WHERE CodeSetPK = 1").toString(), "Surgical trays");
}
