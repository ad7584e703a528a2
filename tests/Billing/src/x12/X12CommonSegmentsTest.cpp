#include "X12CommonSegments.h"

#include <gtest/gtest.h>

#define X12_SEPARATORS "*", "~", ":"

TEST(X12CommonSegments, REF)
{
    TREF ref(X12_SEPARATORS);
    ref.SetReferenceIDQaulifier("EI");
    ref.SetReferenceID("12-345");
    EXPECT_EQ(ref.DataSegment(), "REF*EI*12-345~");
    ref.SetReferenceID("1*2~3");
    ref.SetReferenceIDQaulifier("ABCD");
    EXPECT_EQ(ref.DataSegment(), "REF*ABC*123~");

    TREF back(X12_SEPARATORS);
    back.SetDataSegment("REF*EI*ABC~");
    EXPECT_TRUE(back.SegmentDecoded());
    EXPECT_EQ(back.ReferenceID(), "ABC");
    back.SetDataSegment("REF*EI*A*B~");   // fields take the elements even after a failed parse
    EXPECT_EQ(back.DecodedError(), "To Many Elements ");
    EXPECT_EQ(back.ReferenceIDQaulifier(), "EI");
    back.SetDataSegment("REF*G1~");   // only REF01 is mandatory
    EXPECT_TRUE(back.SegmentDecoded());
}

TEST(X12CommonSegments, PER)
{
    TPER per(X12_SEPARATORS);
    per.SetContactFunction("IC");
    per.SetContactName("JANE");
    EXPECT_EQ(per.DataSegment(), "PER*IC*JANE~");
    TPER shortBack(X12_SEPARATORS);
    shortBack.SetDataSegment("PER*IC*JANE~");   // reads back what it renders
    EXPECT_TRUE(shortBack.SegmentDecoded());
    EXPECT_EQ(shortBack.ContactName(), "JANE");

    per.SetCommuniciatiosNumberQualifier1("TE");
    per.SetCommuniciatiosNumber1("5551234");
    EXPECT_EQ(per.DataSegment(), "PER*IC*JANE*TE*5551234~");
    TPER back(X12_SEPARATORS);
    back.SetDataSegment("PER*IC*JANE*TE*5551234*EM*A@B.C*FX*5559999*X~");
    EXPECT_EQ(back.DecodedError(), "To Many Elements ");
    EXPECT_EQ(back.DataSegment(), "PER~");   // a failed parse resets
}

TEST(X12CommonSegments, HI)
{
    THI hi(X12_SEPARATORS);
    hi.Code1.SetCodeListQulifier("ABK");
    hi.Code1.SetCode("I10");
    hi.Code2.SetCodeListQulifier("ABF");
    hi.Code2.SetCode("E119");
    EXPECT_EQ(hi.DataSegment(), "HI*ABK:I10*ABF:E119~");
    EXPECT_EQ(hi.CodeCount(), 2);
    EXPECT_EQ(hi.CodePosition(" E119 "), 2);
    EXPECT_EQ(hi.CodePosition("Z00"), 0);

    THI gap(X12_SEPARATORS);
    gap.Code2.SetCodeListQulifier("ABF");
    gap.Code2.SetCode("E119");
    gap.Code3.SetCodeListQulifier("ABF");   // a qualifier alone is empty
    EXPECT_EQ(gap.DataSegment(), "HI**ABF:E119~");
    EXPECT_EQ(gap.CodeCount(), 1);

    THI back(X12_SEPARATORS);
    back.SetDataSegment("HI*BK:4019*BF:25000~");
    EXPECT_EQ(back.Code1.Code(), "4019");
    EXPECT_EQ(back.Code2.Code(), "25000");
    EXPECT_FALSE(back.Code3.ContainsData());
    back.Reset();
    EXPECT_FALSE(back.ContainsData());
    EXPECT_EQ(back.DataSegment(), "HI~");

    // No component keeps trailing blanks, read or set, so a second reading renders the same text.
    THI blanks(X12_SEPARATORS);
    blanks.SetDataSegment("HI*BK:4019*BF:25000 :  :~");
    EXPECT_EQ(blanks.DataSegment(), "HI*BK:4019*BF:25000~");
    EXPECT_EQ(blanks.Code2.Code(), "25000");
    THI set(X12_SEPARATORS);
    set.Code1.SetCodeListQulifier("BK");
    set.Code1.SetCode("4019  ");
    set.Code1.SetDateFormat(" ");
    EXPECT_EQ(set.DataSegment(), "HI*BK:4019~");

    // The present-on-admission indicator is the ninth component.
    THI poa(X12_SEPARATORS);
    poa.Code1.SetCodeListQulifier("ABK");
    poa.Code1.SetCode("K8010");
    poa.Code1.SetPOA("Y");
    EXPECT_EQ(poa.DataSegment(), "HI*ABK:K8010:::::::Y~");
    THI poaBack(X12_SEPARATORS);
    poaBack.SetDataSegment(poa.DataSegment());
    EXPECT_EQ(poaBack.Code1.POA(), "Y");
    EXPECT_EQ(poaBack.Code1.Code(), "K8010");
}

TEST(X12CommonSegments, CodesNeverWrittenReadEmptyAndStayApartFromWrittenOnes)
{
    THI written(X12_SEPARATORS), untouched(X12_SEPARATORS), handled(X12_SEPARATORS);
    handled.Reset();
    handled.SetDelimiter("^");
    for (int k = 1; k <= 12; ++k) handled.Code(k).SetElementSize(3);
    written.Code12.SetCodeListQulifier("BE");
    written.Code12.SetCode("80");
    written.Code12.SetAmount(12.5);
    written.Code7.SetCompundElement("BK:4019");
    written.Code3.SetDateFormat("RD8");
    written.Code3.SetDateFrom(EncodeDate(2024, 3, 1));
    written.Code3.SetDateTo(EncodeDate(2024, 3, 5));
    EXPECT_EQ(written.DataSegment(), "HI***::RD8:20240301-20240305****BK:4019*****BE:80:::12.5:0~");
    for (const THI *hi : {&untouched, &handled}) {
        EXPECT_EQ(const_cast<THI *>(hi)->DataSegment(), "HI~");
        EXPECT_FALSE(hi->ContainsData());
        EXPECT_EQ(hi->CodeCount(), 0);
        EXPECT_EQ(hi->CodePosition(""), 1);
        const QString delimiter = hi == &handled ? "^" : ":";
        for (int k = 1; k <= 12; ++k) {
            const THealthCareCodeInfo &c = hi->Code(k);
            EXPECT_EQ(c.CompundElement(), "");
            EXPECT_EQ(c.Delimiter(), delimiter);
            EXPECT_TRUE(c.CodeListQulifier().isNull() && c.Code().isNull() && c.DateFormat().isNull());
            EXPECT_TRUE(c.VersionID().isNull() && c.POA().isNull());
            EXPECT_EQ(c.CodeType(), "ICD-9-CM");
            EXPECT_FALSE(c.DateSet() || c.DateToSet() || c.DateRangeSet() || c.AmountSet() || c.Decoded());
            EXPECT_EQ(c.DateFrom(), 0);
            EXPECT_EQ(c.DateTo(), 0);
            EXPECT_EQ(c.Amount(), 0);
            EXPECT_EQ(c.Quantity(), 0);
        }
    }
    // Written later, a composite starts from those empty components.
    handled.Code2.SetCode("I10");
    EXPECT_EQ(handled.DataSegment(), "HI**^I10~");
    EXPECT_EQ(untouched.Code2.CompundElement(), "");
}

TEST(X12CommonSegments, HIDelimiterCollisionChangesNothing)
{
    THI hi(X12_SEPARATORS);
    hi.Code1.SetCodeListQulifier("BK");
    hi.Code1.SetCode("4019");
    EXPECT_THROW(hi.SetDelimiter("*"), EX12Error);
    EXPECT_EQ(hi.Code1.Delimiter(), ":");
    EXPECT_EQ(hi.Delimiter(), ":");
    hi.SetDelimiter("^");
    EXPECT_EQ(hi.DataSegment(), "HI*BK^4019~");
}

TEST(X12CommonSegments, AmountsQuantitiesAndNotes)
{
    TAMT amt(X12_SEPARATORS);
    amt.SetAmountQualifierCode("F5");
    EXPECT_FALSE(amt.ContainsData());
    amt.SetAmmount(0);
    EXPECT_TRUE(amt.ContainsData());
    EXPECT_EQ(amt.DataSegment(), "AMT*F5*.00~");
    amt.SetAmmount(1234.5);
    EXPECT_EQ(amt.DataSegment(), "AMT*F5*1234.50~");
    TAMT badAmt(X12_SEPARATORS);
    badAmt.SetDataSegment("AMT*F5*ABC~");
    EXPECT_FALSE(badAmt.SegmentDecoded());
    EXPECT_EQ(badAmt.DecodedError(), "Amount Invalid");

    TQTY qty(X12_SEPARATORS);
    qty.SetQuantityQualifier("CA");
    qty.SetMeasurementUnit("UN");
    qty.SetQuantity(5);
    EXPECT_EQ(qty.DataSegment(), "QTY*CA*5~");
    qty.SetQuantity(0);
    EXPECT_EQ(qty.DataSegment(), "QTY*CA~");
    TQTY badQty(X12_SEPARATORS);
    badQty.SetDataSegment("QTY*CA*-1~");
    EXPECT_EQ(badQty.DecodedError(), "Quantity Invalid");
    EXPECT_EQ(badQty.DataSegment(), "QTY~");

    TPWK pwk(X12_SEPARATORS);
    pwk.SetReportTypeCode("09");
    pwk.SetReportTransmissionCode("AA");
    pwk.SetIDCodeQualifier("AC");
    pwk.SetIDCode("123");
    EXPECT_EQ(pwk.DataSegment(), "PWK*09*AA***AC*123~");

    TNTE nte(X12_SEPARATORS);
    nte.SetNoteReferenceCode("ADD");
    nte.SetDescription(QString(90, 'X'));
    EXPECT_EQ(nte.Description().size(), 80);
}

TEST(X12CommonSegments, K3LosesSeparators)
{
    TK3 k3(X12_SEPARATORS);
    k3.SetData(" A*B:C~D ");
    EXPECT_EQ(k3.Data(), " ABCD ");
    TK3 back(X12_SEPARATORS);
    back.SetDataSegment(k3.DataSegment());
    EXPECT_TRUE(back.SegmentDecoded());
    EXPECT_EQ(back.Data(), " ABCD ");
}
