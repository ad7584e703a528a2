// A claim's service lines through their procedures and back: the list upsert, the single-line save and delete.

#include "TServicePClaim.h"

#include "DataObjects.h"
#include "DbError.h"
#include "TestDatabase.h"

using testsupport::TDbTest;

namespace {

class TServicePClaimDbTest : public TDbTest
{
protected:
    QVariant Column(int key, const QString &column)
    {
        return Conn().ExecScalar(QString("SELECT %1 FROM SERVICEPCLAIM WHERE SERVICEPCLAIMPK = :K").arg(column), {{"K", key}});
    }
    // A money column's amount; invalid when NULL.
    QVariant Amount(int key, const QString &column)
    {
        const QVariant v = Column(key, column);
        return v.isValid() ? QVariant(StorageToFloat(ftCurrency, v)) : QVariant();
    }
    int Count() { return Conn().ExecScalar("SELECT COUNT(*) FROM SERVICEPCLAIM").toInt(); }
    int OnlyKey() { return Conn().ExecScalar("SELECT MAX(SERVICEPCLAIMPK) FROM SERVICEPCLAIM").toInt(); }

    static std::unique_ptr<TServicePClaim> NewLine(int claimPK, int lineNo)
    {
        auto l = std::make_unique<TServicePClaim>();
        l->SetPClaimPK(claimPK);
        l->SetClaimLineNo(lineNo);
        return l;
    }
};

Currency Money(qint64 tenThousandths) { return Currency::FromRaw(tenThousandths); }

} // namespace

TEST_F(TServicePClaimDbTest, NewLineReachesTheTableWithItsNulls)
{
    TServicePClaimList list;
    list.Add(NewLine(7, 1));
    list.Save();
    EXPECT_EQ(list.GetServicePClaim(0)->ServicePClaimPK(), 0);   // the upsert gives no key back

    const int key = OnlyKey();
    ASSERT_GT(key, 0);
    for (const char *column : {"SERVICEEVENTPK", "SERVICEDATE", "AMTPAID", "PROCEDUREID", "FACILITYCODE", "EMERGENCY",
                               "EPSDT", "FAMILYPLANNING", "COPAYSTATUS", "ANESTHESIASTART", "ANESTHESIAEND", "BUNDLEDITEM"})
        EXPECT_FALSE(Column(key, column).isValid()) << column;
    EXPECT_EQ(Amount(key, "TAXAMOUNT"), QVariant(0.0));
    EXPECT_EQ(Amount(key, "PATDISC"), QVariant(0.0));
    EXPECT_EQ(Column(key, "MEASUREMENTCODE").toString(), "");
    EXPECT_TRUE(Column(key, "MEASUREMENTCODE").isValid());
    EXPECT_EQ(Column(key, "PCLAIMPK").toInt(), 7);
}

TEST_F(TServicePClaimDbTest, ListSaveSendsAmountsAndIndicatorsByTheirRules)
{
    struct {
        Currency Paid, Tax;
        QVariant StoredPaid;
        double StoredTax;
    } amounts[] = {
        {Money(50), Money(-10000), QVariant(), 0.0},          // 0.005 is none; a negative tax is sent as 0
        {Money(51), Money(51), 0.0051, 0.0051},
        {Money(125000), Money(7500), 12.5, 0.75},
    };
    TServicePClaimList list;
    for (int i = 0; i < 3; ++i) {
        auto l = NewLine(3, i + 1);
        l->SetAmtPaid(amounts[i].Paid);
        l->SetTaxAmount(amounts[i].Tax);
        l->SetEmergency(true);
        l->SetEPSDT(false);
        l->SetLineNote(" ");   // blank text is NULL, other text as held
        l->SetBundleDesc(" Pharmacy ");
        list.Add(std::move(l));
    }
    list.Save();

    auto back = TServicePClaimList::GetAllForClaim(3);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const int key = back->GetServicePClaim(i)->ServicePClaimPK();
        SCOPED_TRACE(i);
        const QVariant paid = Amount(key, "AMTPAID");
        EXPECT_EQ(paid.isValid(), amounts[i].StoredPaid.isValid());
        if (paid.isValid()) EXPECT_DOUBLE_EQ(paid.toDouble(), amounts[i].StoredPaid.toDouble());
        EXPECT_DOUBLE_EQ(Amount(key, "TAXAMOUNT").toDouble(), amounts[i].StoredTax);
        EXPECT_EQ(Column(key, "EMERGENCY").toString(), "Y");
        EXPECT_FALSE(Column(key, "EPSDT").isValid());
        EXPECT_FALSE(Column(key, "LINENOTE").isValid());
        EXPECT_EQ(Column(key, "BUNDLEDESC").toString(), " Pharmacy ");
    }
    // read back, "Y" and NULL become "Y" and "N"
    EXPECT_EQ(back->GetServicePClaim(0)->EmergencyText(), "Y");
    EXPECT_EQ(back->GetServicePClaim(0)->EPSDTText(), "N");
    EXPECT_FALSE(back->GetServicePClaim(0)->EPSDT());
}

TEST_F(TServicePClaimDbTest, AnesthesiaTimesAreNullEachOnItsOwn)
{
    TServicePClaimList list;
    auto onlyStart = NewLine(4, 1);
    onlyStart->SetAnesthesiaStart(EncodeDateTime(2025, 3, 14, 10, 30, 45, 0));
    auto both = NewLine(4, 2);
    both->SetAnesthesiaStart(EncodeDateTime(2025, 3, 14, 7, 5, 0, 0));
    both->SetAnesthesiaEnd(EncodeDateTime(2025, 3, 14, 8, 40, 0, 0));
    list.Add(std::move(onlyStart));
    list.Add(std::move(both));
    list.Save();

    auto back = TServicePClaimList::GetAllForClaim(4);
    ASSERT_TRUE(back);
    const TServicePClaim &a = *back->GetServicePClaim(0);
    EXPECT_DOUBLE_EQ(a.AnesthesiaStart(), EncodeDateTime(1899, 12, 31, 10, 30, 0, 0));
    EXPECT_EQ(a.AnesthesiaEnd(), -1.0);
    EXPECT_FALSE(Column(a.ServicePClaimPK(), "ANESTHESIAEND").isValid());
    const TServicePClaim &b = *back->GetServicePClaim(1);
    EXPECT_DOUBLE_EQ(b.AnesthesiaStart(), EncodeDateTime(1899, 12, 31, 7, 5, 0, 0));
    EXPECT_DOUBLE_EQ(b.AnesthesiaEnd(), EncodeDateTime(1899, 12, 31, 8, 40, 0, 0));

    // the single-line save follows the same rule
    TServicePClaim single;
    single.SetPClaimPK(4);
    single.SetAnesthesiaEnd(EncodeDateTime(2025, 1, 1, 9, 0, 0, 0));
    single.Save();
    EXPECT_FALSE(Column(single.ServicePClaimPK(), "ANESTHESIASTART").isValid());
    EXPECT_TRUE(Column(single.ServicePClaimPK(), "ANESTHESIAEND").isValid());
}

TEST_F(TServicePClaimDbTest, ListSaveUpdatesStoredLinesAndInsertsNewOnesInOneTransaction)
{
    TServicePClaimList first;
    first.Add(NewLine(5, 1));
    first.Save();
    auto lines = TServicePClaimList::GetAllForClaim(5);
    ASSERT_TRUE(lines);
    lines->GetServicePClaim(0)->SetProcedureCode("99213");
    lines->GetServicePClaim(0)->SetServiceDate(EncodeDateTime(2025, 3, 14, 15, 20, 0, 0));
    lines->Add(NewLine(5, 2));
    lines->Save();

    auto back = TServicePClaimList::GetAllForClaim(5);
    ASSERT_EQ(back->Count(), 2);
    EXPECT_EQ(back->GetServicePClaim(0)->ProcedureID(), "HC:99213");
    EXPECT_DOUBLE_EQ(back->GetServicePClaim(0)->ServiceDate(), EncodeDate(2025, 3, 14));   // the date part
    EXPECT_EQ(back->GetServicePClaim(1)->ClaimLineNo(), 2);
    EXPECT_EQ(back->GetServicePClaim(1)->ServiceDate(), -1.0);

    // a line whose row is gone fails the call: the new line before it is not kept either
    TServicePClaimList broken;
    broken.Add(NewLine(5, 3));
    auto gone = NewLine(5, 4);
    gone->SetServicePClaimPK(99999);
    broken.Add(std::move(gone));
    EXPECT_THROW(broken.Save(), EDatabaseError);
    EXPECT_EQ(Count(), 2);
}

TEST_F(TServicePClaimDbTest, SingleLineSaveDeleteAndLoaders)
{
    EXPECT_EQ(TServicePClaimList::GetAllForClaim(6), nullptr);
    EXPECT_EQ(TServicePClaimList::GetSingleClaimLine(1), nullptr);

    TServicePClaim line;
    line.SetPClaimPK(6);
    line.SetClaimLineNo(1);
    line.SetServiceDate(EncodeDate(2025, 2, 3));
    line.SetAmtClaimed(Money(1500000));
    line.SetQuantity(2);
    line.SetProcedureID("HC:47562:LT");
    line.SetEmergency(false);
    line.SetHCFAPointer("A");
    line.Save();
    const int key = line.ServicePClaimPK();
    ASSERT_GT(key, 0);
    EXPECT_EQ(Column(key, "EMERGENCY").toString(), "N");   // the single save passes the stored text

    line.SetQuantity(3);
    line.Save();
    EXPECT_EQ(line.ServicePClaimPK(), key);
    auto single = TServicePClaimList::GetSingleClaimLine(key);
    ASSERT_TRUE(single);
    ASSERT_EQ(single->Count(), 1);
    const TServicePClaim &back = *single->GetServicePClaim(0);
    EXPECT_EQ(back.Quantity(), 3);
    EXPECT_EQ(back.AmtClaimed(), Money(1500000));
    EXPECT_EQ(back.DisplayCode(), "47562-LT");
    EXPECT_DOUBLE_EQ(back.ServiceDate(), EncodeDate(2025, 2, 3));
    EXPECT_EQ(back.HCFAPointer(), "A");

    back.Delete();
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(back.ServicePClaimPK(), key);
}
