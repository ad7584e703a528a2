// The data classes' common ground: loaders, the unset and NULL rules, saving through the class's procedure.

#include "DataObjects.h"
#include "DbError.h"
#include "Procedures.h"
#include "TestDatabase.h"

using testsupport::TDbTest;

namespace {

// A small data class written the way the data classes are.
struct TReferral
{
    int FReferralPK = 0;
    int FPatientPK = 0;
    int FInsurancePK = -1;
    TDateTime FReferralDate = UnsetDate;
    QString FReferralNumber;

    void Save()
    {
        TProcedureCall call("dbo.Test_UpdateReferral");
        call.Add("@ReferralPK", FReferralPK)
            .Add("@PatientPK", FPatientPK)
            .Add("@InsurancePK", KeyOrNull(FInsurancePK))
            .Add("@ReferralDate", DateOrNull(FReferralDate))
            .Add("@ReferralNumber", TextOrNull(FReferralNumber), 30);
        FReferralPK = call.Execute("@NextReferralPK");
    }
};

class TReferralList : public TObjectList<TReferral>
{
};

std::unique_ptr<TReferral> ReadReferral(TSQLQuery &q)
{
    auto r = std::make_unique<TReferral>();
    r->FReferralPK = q.FieldByName("REFERRALPK").AsInteger();
    r->FPatientPK = q.FieldByName("PATIENTPK").AsInteger();
    r->FInsurancePK = q.FieldByName("INSURANCEPK").AsInteger();
    r->FReferralDate = q.FieldByName("REFERRALDATE").AsDateTime();
    r->FReferralNumber = q.FieldByName("REFERRALNUMBER").AsString();
    return r;
}

QStringList SelectText()
{
    return {"SELECT REFERRALPK, PATIENTPK, INSURANCEPK, REFERRALDATE, REFERRALNUMBER", "FROM REFERRAL"};
}

class TDataObjectsDbTest : public TDbTest
{
protected:
    static void SetUpTestSuite()
    {
        RegisterStoredProcedure("dbo.Test_UpdateReferral", UpdateProcedure({.Table = "REFERRAL",
                                                                            .KeyParam = "@ReferralPK",
                                                                            .OutputParam = "@NextReferralPK"}));
    }
};

} // namespace

TEST(DataObjects, TheUnsetRulesDecideWhatIsSentAsNull)
{
    EXPECT_TRUE(KeyOrNull(0).IsNull());
    EXPECT_FALSE(KeyOrNull(1).IsNull());
    EXPECT_TRUE(DateOrNull(2.0).IsNull());            // midnight, 1 January 1900
    EXPECT_FALSE(DateOrNull(2.0001).IsNull());
    EXPECT_TRUE(DateOrNull(UnsetDate).IsNull());
    EXPECT_TRUE(TextOrNull("   ").IsNull());
    EXPECT_EQ(TextOrNull(" x ").Data.toString(), " x ");   // sent as held
    EXPECT_TRUE(AmountOrNull(Currency()).IsNull());
    EXPECT_FALSE(AmountOrNull(Currency::FromRaw(1)).IsNull());
    EXPECT_TRUE(AmountOrNull(-0.5).IsNull());
    EXPECT_EQ(DateOrNull(5.5).Type, ftDateTime);

    TReferralList list;
    list.Add(std::make_unique<TReferral>());
    for (int bad : {-1, 1}) {
        try {
            list.Get(bad);
            FAIL() << bad;
        } catch (const EArgumentOutOfRangeException &e) {
            EXPECT_STREQ(e.what(), "Argument out of range");
        }
    }
    TReferralList copy(list);
    EXPECT_NE(copy.Get(0), list.Get(0));
}

TEST_F(TDataObjectsDbTest, ANewObjectGetsItsKeyAndASecondSaveUpdatesIt)
{
    TReferral r;
    r.FPatientPK = 3;
    r.FReferralDate = EncodeDate(2025, 1, 20);
    r.FReferralNumber = "R-100";
    r.Save();
    EXPECT_EQ(r.FReferralPK, 1);
    r.FReferralNumber = "R-101";
    r.Save();
    EXPECT_EQ(r.FReferralPK, 1);

    auto list = LoadList<TReferralList>(SelectText() << "WHERE PATIENTPK = :PK", {{"PK", 3}}, &ReadReferral);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 1);
    const TReferral &loaded = *list->Get(0);
    EXPECT_EQ(loaded.FReferralNumber, "R-101");
    EXPECT_EQ(loaded.FInsurancePK, 0);                          // a NULL key loads as 0 ...
    EXPECT_EQ(loaded.FReferralDate, EncodeDate(2025, 1, 20));
    TReferral again = loaded;
    again.Save();                                               // ... and is sent as NULL again
    EXPECT_FALSE(Conn().ExecScalar("SELECT INSURANCEPK FROM REFERRAL").isValid());
}

TEST_F(TDataObjectsDbTest, LoadersGiveNullWhenNoRowQualifies)
{
    EXPECT_EQ(LoadList<TReferralList>(SelectText() << "WHERE PATIENTPK = :PK", {{"PK", 99}}, &ReadReferral), nullptr);
    EXPECT_EQ(LoadSingle<TReferral>(SelectText() << "WHERE REFERRALPK = :PK", {{"PK", 1}}, &ReadReferral), nullptr);
}

TEST_F(TDataObjectsDbTest, AFailedSaveKeepsTheKeyAndASaveJoinsTheWindowsTransaction)
{
    TReferral r;
    r.FReferralPK = 77;   // a stored key whose row is gone
    EXPECT_THROW(r.Save(), EDatabaseError);
    EXPECT_EQ(r.FReferralPK, 77);

    TSQLConnection window(dgMain);
    {
        TDBTransaction tx(window);
        TReferral inside;
        inside.FPatientPK = 4;
        inside.Save();
        EXPECT_EQ(window.ExecScalar("SELECT COUNT(*) FROM REFERRAL").toInt(), 1);
        tx.Rollback();
    }
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM REFERRAL").toInt(), 0);
}

TEST_F(TDataObjectsDbTest, BothNamesOfTheMainDefinitionReachTheOneDatabase)
{
    auto a = TDataServices::GetConnection("VELDACORE", "someone", "secret", "elsewhere", "otherhost");
    auto b = TDataServices::GetConnection("VEILDACORE");
    a->Open();
    b->Open();
    a->ExecSQL("INSERT INTO RACE (RACEID) VALUES ('Z')");
    EXPECT_EQ(b->ExecScalar("SELECT COUNT(*) FROM RACE").toInt(), 1);
    EXPECT_THROW(TDataServices::GetConnection("NOSUCHDEFINITION"), EDatabaseError);
}
