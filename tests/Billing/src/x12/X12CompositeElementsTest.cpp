#include "X12CompositeElements.h"

#include <gtest/gtest.h>

TEST(X12Composites, ServiceLocationAndRelatedCauses)
{
    THealthCareServiceLocation loc(":");
    loc.SetFacilityCode("11");
    loc.SetClaimFrequencyType("1");
    EXPECT_EQ(loc.CompundElement(), "11::1");
    EXPECT_EQ(loc.ElementSize(), 3);
    loc.SetCompundElement("11:B:1");
    EXPECT_TRUE(loc.Decoded());
    EXPECT_EQ(loc.CompundElement(), "11:B:1");
    loc.SetCompundElement("22");   // only the facility code is mandatory
    EXPECT_TRUE(loc.Decoded());
    EXPECT_EQ(loc.FacilityCode(), "22");
    EXPECT_EQ(loc.ClaimFrequencyType(), "");
    loc.SetCompundElement("1:2:3:4");
    EXPECT_FALSE(loc.Decoded());
    EXPECT_EQ(loc.FacilityCode(), "22");   // copied from the untouched components

    struct { const char *C1, *C2, *State; const char *Text; } cases[] = {
        {"AA", "", "", "AA"}, {"AA", "EM", "", "AA:EM"}, {"AA", "", "NY", "AA:::NY"},
    };
    for (const auto &c : cases) {
        TRelatedCauses rc(":");
        rc.SetRealatedCauses01(c.C1);
        rc.SetRealatedCauses02(c.C2);
        rc.SetStateProvinceCode(c.State);
        EXPECT_EQ(rc.CompundElement(), c.Text);
        TRelatedCauses back(":");
        back.SetCompundElement(c.Text);
        EXPECT_TRUE(back.Decoded()) << c.Text;
        EXPECT_EQ(back.RealatedCauses01() + back.RealatedCauses02() + back.StateProvinceCode(),
                  QString(c.C1) + c.C2 + c.State);
    }
}

TEST(X12Composites, HealthCareCodeInfo)
{
    THealthCareCodeInfo hc(":");
    hc.SetCodeListQulifier("BK");
    hc.SetCode("4019");
    EXPECT_EQ(hc.CompundElement(), "BK:4019");
    EXPECT_EQ(hc.CodeType(), "ICD-9-CM");
    EXPECT_TRUE(hc.ContainsData());
    hc.Reset();
    EXPECT_EQ(hc.CompundElement(), "BK");
    EXPECT_FALSE(hc.ContainsData());

    THealthCareCodeInfo d(":");
    d.SetCodeListQulifier("BH");
    d.SetCode("11");
    d.SetDate(EncodeDate(2024, 3, 5));   // no format yet: only the flag
    EXPECT_TRUE(d.DateFromSet());
    EXPECT_EQ(d.CompundElement(), "BH:11");
    d.SetDateFormat("D8");
    EXPECT_FALSE(d.DateFromSet());
    d.SetDate(EncodeDate(2024, 3, 5));
    d.SetDateTo(EncodeDate(2024, 3, 9));   // ignored under D8
    EXPECT_EQ(d.CompundElement(), "BH:11:D8:20240305");
    EXPECT_FALSE(d.DateToSet());
    d.SetDateFormat("RD8");
    d.SetDateFrom(EncodeDateTime(2024, 3, 1, 10, 30, 0, 0));
    d.SetDateTo(EncodeDate(2024, 3, 5));
    EXPECT_EQ(d.CompundElement(), "BH:11:RD8:20240301-20240305");
    EXPECT_TRUE(d.DateRangeSet());
    EXPECT_EQ(d.DateFrom(), EncodeDate(2024, 3, 1));

    struct { double Amount; int Quantity; const char *Text; } amounts[] = {
        {0, 0, "BH:11:RD8:20240301-20240305"},
        {0.005, 0, "BH:11:RD8:20240301-20240305"},
        {0.01, 0, "BH:11:RD8:20240301-20240305:0.01:0"},
        {125, 0, "BH:11:RD8:20240301-20240305:125:0"},
        {12.5, 3, "BH:11:RD8:20240301-20240305:12.5:3"},
    };
    for (const auto &a : amounts) {
        d.SetQuantity(a.Quantity);
        d.SetAmount(a.Amount);
        EXPECT_EQ(d.CompundElement(), a.Text);
    }

    THealthCareCodeInfo back(":");
    back.SetCompundElement("BH:11:RD8:20240301-20240305:12.5:3: 5010 ");
    ASSERT_TRUE(back.Decoded());
    EXPECT_TRUE(back.DateRangeSet());
    EXPECT_EQ(back.DateTo(), EncodeDate(2024, 3, 5));
    EXPECT_EQ(back.Amount(), 12.5);
    EXPECT_EQ(back.Quantity(), 3);
    EXPECT_EQ(back.VersionID(), "5010");
    back.SetCompundElement("BH:11:D8:20241301");
    EXPECT_FALSE(back.DateFromSet());
    EXPECT_EQ(back.Date(), 0);
}

TEST(X12Composites, DiagPointersAndServiceCode)
{
    TDiagCodePointer p(":");
    p.SetPointer1(1);
    p.SetPointer3(3);
    p.SetPointer2(5);
    EXPECT_EQ(p.Pointer2(), 0);
    EXPECT_EQ(p.CompundElement(), "1::3");
    p.SetCompundElement("2:x:7");
    EXPECT_EQ(p.Pointer1(), 2);
    EXPECT_EQ(p.Pointer2(), 0);
    EXPECT_EQ(p.Pointer3(), 7);   // a parse keeps what it reads

    TServiceCode sc(":");
    sc.SetCodeListQulifier("HC");
    sc.SetCode("99213");
    sc.SetModifier1("25");
    sc.SetModifier2("");
    EXPECT_EQ(sc.CompundElement(), "HC:99213:25");
    struct { const char *Qualifier, *Type; } types[] = {
        {"HC", "HCPCS"}, {"IV", "HEIC Product/Service Code"}, {"N1", "NDC 4-4-2"}, {"N4", "NDC 5-4-2"},
        {"ZZ", "Custom"}, {"ER", ""},
    };
    for (const auto &t : types) {
        sc.SetCodeListQulifier(t.Qualifier);
        EXPECT_EQ(sc.CodeType(), t.Type);
    }
}

TEST(X12Composites, ComponentsNeverHoldTheDelimiter)
{
    TServiceCode sc(":");
    sc.SetCodeListQulifier("HC");
    sc.SetCode("12:3");
    EXPECT_EQ(sc.Code(), "123");
    EXPECT_EQ(sc.CompundElement(), "HC:123");
    TServiceCode back(":");
    back.SetCompundElement(sc.CompundElement());
    EXPECT_EQ(back.Code(), "123");
}
