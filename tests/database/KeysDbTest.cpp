// The key procedures: every name the programs call, keys that never repeat, blocks of consecutive keys.

#include "DbError.h"
#include "Keys.h"
#include "Procedures.h"
#include "SQLQuery.h"
#include "StoredProc.h"
#include "TestDatabase.h"

#include <set>

using testsupport::TDbTest;

namespace {

class TKeysDbTest : public TDbTest
{
protected:
    int Run(const QString &name, std::optional<int> increaseBy = std::nullopt)
    {
        TSQLStoredProc proc(Conn(), name);
        proc.Params().Add("@RETURN_VALUE", ftInteger, ptResult);
        if (increaseBy) proc.Params().Add("@IncreaseBy", ftInteger).SetAsInteger(*increaseBy);
        proc.ExecProc();
        return proc.ParamByName("@RETURN_VALUE").AsInteger();
    }
};

} // namespace

TEST_F(TKeysDbTest, EveryKeyProcedureHandsOutANewPositiveKey)
{
    const QStringList names = KeyProcedureNames();
    EXPECT_EQ(names.size(), 81);
    for (const char *irregular : {"dbo.NEX_ALERGY_ITEMID", "dbo.NEXT_INVENTORYTXPK", "dbo.Next_VoidedReceiptNo",
                                  "dbo.NEXT_PHYSICIANGROUP_PROVIDER_LINKPK", "dbo.Next_CodesetPK", "dbo.NEXT_CODESETPK"})
        EXPECT_TRUE(names.contains(irregular)) << irregular;
    for (const QString &name : names) {
        const int first = Run(name);
        EXPECT_GT(first, 0) << name.toStdString();
        EXPECT_GT(Run(name), first) << name.toStdString();
    }
    EXPECT_EQ(Run("NEXT_FOLDERPK"), 3);   // the report explorer calls it without the schema
}

TEST_F(TKeysDbTest, KeysDrawnAndKeysTheDatabaseAssignsNeverMeet)
{
    std::set<int> keys;
    for (int i = 0; i < 5; ++i) {
        const int drawn = Run("dbo.NEXT_ADMISSIONPK");
        Conn().ExecSQL("INSERT INTO ADMISSION (AdmissionPK, PatientPK) VALUES (:K, 1)", {{"K", drawn}});
        Conn().ExecSQL("INSERT INTO ADMISSION (PatientPK) VALUES (2)");
    }
    TSQLQuery q(Conn());
    q.SetSQL("SELECT AdmissionPK FROM ADMISSION");
    for (q.Open(); !q.Eof(); q.Next()) keys.insert(q.FieldByName("AdmissionPK").AsInteger());
    EXPECT_EQ(keys.size(), 10u);
}

TEST_F(TKeysDbTest, ABlockIsConsecutiveAndTheNextSingleKeyFollowsIt)
{
    const int single = Run("dbo.NEXT_CODESETPK");
    const int last = Run("dbo.Next_CodesetPK", 25);
    EXPECT_EQ(last, single + 25);             // the block runs from last - 24 to last
    EXPECT_EQ(Run("dbo.NEXT_CODESETPK"), last + 1);
    EXPECT_EQ(Run("dbo.Next_CodesetPK", 1), last + 2);
    EXPECT_THROW(DrawTableKeys(Conn(), "CODESET", 0), EDatabaseError);
    EXPECT_THROW(DrawTableKeys(Conn(), "TBL_ALLERGY"), EDatabaseError);   // no single-column key
}

TEST_F(TKeysDbTest, ADocumentNumberCounterStartsAtOneAndTakesBlocks)
{
    EXPECT_EQ(DrawCounter(Conn(), "RECEIPTNO"), 1);
    EXPECT_EQ(DrawCounter(Conn(), "RECEIPTNO", 10), 11);
    EXPECT_EQ(DrawCounter(Conn(), "CREDITNO"), 1);
}
