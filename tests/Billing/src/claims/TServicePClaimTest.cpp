// A claim's service line in memory: indicators, anesthesia times, the procedure identifier, and the owning list.

#include "TServicePClaim.h"

#include "ConnectionProfile.h"
#include "DataObjects.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TServicePClaim> Line(int key, Currency claimed = Currency())
{
    auto l = std::make_unique<TServicePClaim>();
    l->SetServicePClaimPK(key);
    l->SetAmtClaimed(claimed);
    return l;
}

} // namespace

TEST(TServicePClaim, NewLineIsEmptyWithUnsetDatesAndIndicators)
{
    TServicePClaim l;
    EXPECT_EQ(l.ServicePClaimPK(), 0);
    EXPECT_EQ(l.ServiceDate(), -1.0);
    EXPECT_EQ(l.AnesthesiaStart(), -1.0);
    EXPECT_EQ(l.AnesthesiaEnd(), -1.0);
    EXPECT_EQ(l.EmergencyText(), "");
    EXPECT_FALSE(l.Emergency());

    l.SetEmergency(true);
    l.SetEPSDT(false);
    EXPECT_EQ(l.EmergencyText(), "Y");
    EXPECT_EQ(l.EPSDTText(), "N");
    EXPECT_TRUE(l.Emergency());
    EXPECT_FALSE(l.EPSDT());
}

TEST(TServicePClaim, AnesthesiaTimesKeepOnlyTheMinuteOfTheDay)
{
    TServicePClaim l;
    l.SetAnesthesiaStart(EncodeDateTime(2025, 3, 14, 10, 30, 45, 500));
    EXPECT_DOUBLE_EQ(l.AnesthesiaStart(), EncodeDateTime(1899, 12, 31, 10, 30, 0, 0));
    l.SetAnesthesiaStart(0.0);   // midnight of 30 Dec 1899 is a time, not "none"
    EXPECT_DOUBLE_EQ(l.AnesthesiaStart(), 1.0);
    l.SetAnesthesiaEnd(-1.0);
    EXPECT_EQ(l.AnesthesiaEnd(), -1.0);
    l.SetAnesthesiaEnd(-2.5);
    EXPECT_EQ(l.AnesthesiaEnd(), -2.5);
}

TEST(TServicePClaim, ProcedureCodeAndModifiersLiveInTheProcedureIdentifier)
{
    struct {
        const char *Id;
        const char *Code, *Mod1, *Mod2, *Display;
    } reads[] = {
        {"HC:99213:25", "99213", "25", "", "99213-25"},
        {"HC:99213:25:59", "99213", "25", "59", "99213-25-59"},
        {"", "", "", "", ""},
        {"99213", "", "", "", ""},                  // one component does not parse
        {"HC:1:2:3:4:5:6", "", "", "", ""},         // nor do seven
        {"HC", "", "", "", ""},
    };
    for (const auto &r : reads) {
        TServicePClaim l;
        l.SetProcedureID(r.Id);
        SCOPED_TRACE(r.Id);
        EXPECT_EQ(l.ProcedureCode(), r.Code);
        EXPECT_EQ(l.Mod1(), r.Mod1);
        EXPECT_EQ(l.Mod2(), r.Mod2);
        EXPECT_EQ(l.DisplayCode(), r.Display);
    }

    struct {
        const char *Id;
        bool Code;   // else modifier 1
        const char *Value, *Result;
    } writes[] = {
        {"HC:99213:25", true, "99214", "HC:99214:25"},
        {"", true, "99213", "HC:99213"},
        {"", false, "25", "::25"},
        {"99213", true, "99213", "HC:99213"},
        {"ZZ:A100", false, "TC", "ZZ:A100:TC"},      // the qualifier is left as it is
    };
    for (const auto &w : writes) {
        TServicePClaim l;
        l.SetProcedureID(w.Id);
        if (w.Code) l.SetProcedureCode(w.Value);
        else l.SetMod1(w.Value);
        EXPECT_EQ(l.ProcedureID(), w.Result) << w.Id << " <- " << w.Value;
    }
}

TEST(TServicePClaim, RevenueCodeLineReadsItsRevenueCodeEverywhere)
{
    TServicePClaim l;
    l.SetBundledItem("T");
    l.SetRevenueCode("0250");
    l.SetProcedureID("HC:99213");
    l.SetTOS("2");
    for (const QString &v : {l.ProcedureCode(), l.Mod1(), l.Mod2(), l.Mod3(), l.Mod4(), l.DisplayCode()})
        EXPECT_EQ(v, "0250");
    EXPECT_EQ(l.TypeOfService(), "");
    l.SetProcedureCode("99214");
    l.SetMod4("25");
    EXPECT_EQ(l.ProcedureID(), "HC:99213");

    l.SetBundledItem("F");
    EXPECT_EQ(l.TypeOfService(), "Surgery");
    l.SetTOS(" ");
    EXPECT_EQ(l.TypeOfService(), "");
    l.SetBundleDesc("Pharmacy");
    EXPECT_EQ(l.Description(), "Pharmacy");
}

TEST(TServicePClaimList, UpdateRemoveAndTotalOwnTheirLines)
{
    TServicePClaimList list;
    EXPECT_EQ(list.Total(), Currency());
    list.Add(Line(11, Currency::FromRaw(100000)));
    list.Add(Line(12, Currency::FromRaw(205000)));
    list.Add(Line(0, Currency()));
    EXPECT_EQ(list.Total(), Currency::FromRaw(305000));   // 10.00 + 20.50 + 0

    list.Update(Line(99, Currency(5)), 2);
    EXPECT_EQ(list.GetServicePClaim(2)->ServicePClaimPK(), 99);
    list.Update(Line(12, Currency(7)), -1);   // by key
    EXPECT_EQ(list.GetServicePClaim(1)->AmtClaimed(), Currency(7));
    EXPECT_THROW(list.Update(Line(55), -1), EArgumentOutOfRangeException);
    EXPECT_THROW(list.Update(Line(55), 3), EArgumentOutOfRangeException);

    TServicePClaimList copy(list);
    copy.GetServicePClaim(0)->SetQuantity(9);
    EXPECT_EQ(list.GetServicePClaim(0)->Quantity(), 0);
    EXPECT_EQ(copy.Count(), 3);

    list.Remove(0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetServicePClaim(0)->ServicePClaimPK(), 12);
    EXPECT_THROW(list.GetServicePClaim(2), EArgumentOutOfRangeException);
    EXPECT_THROW(list.Remove(-1), EArgumentOutOfRangeException);
    EXPECT_THROW(TServicePClaimList().Update(Line(1), -1), EArgumentOutOfRangeException);
}

TEST(TServicePClaimList, SavingAnEmptyListTouchesNoDatabase)
{
    ClearConnectionProfiles();   // any connection would fail
    EXPECT_NO_THROW(TServicePClaimList().Save());
}
