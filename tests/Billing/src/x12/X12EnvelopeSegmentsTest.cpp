#include "X12EnvelopeSegments.h"
#include "X12Samples.h"

#include <gtest/gtest.h>

#define X12_SEPARATORS "*", "~", ":"


TEST(X12EnvelopeSegments, ISA)
{
    TISA isa(X12_SEPARATORS);
    x12samples::FillIsa(isa);
    const QString text = isa.DataSegment();
    EXPECT_EQ(text, "ISA*00*" + QString(10, ' ') + "*00*" + QString(10, ' ') + "*ZZ*SUBMITTER1     *ZZ*RECEIVER1      "
                    "*240305*1407*^*00501*000000001*0*P*:~");
    EXPECT_EQ(text.size(), 106);
    EXPECT_TRUE(isa.LengthCorrect());
    TISA back(X12_SEPARATORS);
    back.SetDataSegment(text);
    EXPECT_TRUE(back.SegmentDecoded());
    EXPECT_EQ(back.InterchangeDateTime(), EncodeDateTime(2024, 3, 5, 14, 7, 0, 0));
    EXPECT_EQ(back.SenderID(), "SUBMITTER1     ");
    EXPECT_EQ(back.CompoundElementSeperator(), ":");

    isa.SetAuthorInformation("ABC");
    EXPECT_EQ(isa.AuthorInformation(), "ABC       ");
    isa.SetSenderID(QString(20, 'S'));
    EXPECT_EQ(isa.SenderID(), QString(15, 'S'));
    isa.SetInterCtlNumber("1");
    TISA shortBack(X12_SEPARATORS);
    shortBack.SetDataSegment(isa.DataSegment());
    EXPECT_FALSE(shortBack.SegmentDecoded());
    EXPECT_EQ(shortBack.DecodedError(), "Segment Length not equal to 105 bytes");
}

TEST(X12EnvelopeSegments, ISAComponentSeparatorCollision)
{
    TISA isa(X12_SEPARATORS);
    x12samples::FillIsa(isa);
    isa.SetCompoundElementSeperator("*");
    EXPECT_EQ(isa.DecodedError(), "Compound Element Separator Invalid");
    EXPECT_EQ(isa.CompoundElementSeperator(), "");   // never written: it would shift the elements
    EXPECT_EQ(isa.DataSegment(), "ISA~");
    isa.SetCompoundElementSeperator(" > ");
    EXPECT_EQ(isa.CompoundElementSeperator(), ">");
}

TEST(X12EnvelopeSegments, TrailersAndHeaders)
{
    struct { int Value; const char *St; const char *Se; } numbers[] = {
        {1, "ST*837*0001~", "SE*1*0001~"}, {12345, "ST*837*12345~", "SE*12345*12345~"},
        {-3, "ST*837*0000~", "SE*0*0000~"}, {0, "ST*837*0000~", "SE*0*0000~"},
    };
    for (const auto &n : numbers) {
        TST st(X12_SEPARATORS);
        st.SetTSIDCode("837");
        st.SetTSNumber(n.Value);
        EXPECT_EQ(st.DataSegment(), n.St);
        TSE se(X12_SEPARATORS);
        se.SetSegments(n.Value);
        se.SetControlNumber(n.Value);
        EXPECT_EQ(se.DataSegment(), n.Se);
    }
    TSE se(X12_SEPARATORS);
    se.SetDataSegment("SE*0*0001~");
    EXPECT_EQ(se.DecodedError(), "Segments or Control Number Value Invalid");
    TST st(X12_SEPARATORS);
    st.SetDataSegment("ST*837*X~");
    EXPECT_EQ(st.DecodedError(), "Invalid Transaction Set Number");

    // ST03 of a 5010 set reads back; a 4010 set renders without it.
    TST st5010(X12_SEPARATORS);
    st5010.SetTSIDCode("837");
    st5010.SetTSNumber(2);
    st5010.SetImplementationConvention(" 005010X223A2* ");
    EXPECT_EQ(st5010.DataSegment(), "ST*837*0002*005010X223A2~");
    TST parsed(X12_SEPARATORS);
    parsed.SetDataSegment(st5010.DataSegment());
    EXPECT_TRUE(parsed.SegmentDecoded());
    EXPECT_EQ(parsed.ImplementationConvention(), "005010X223A2");
    EXPECT_EQ(parsed.TSNumber(), 2);

    TIEA iea(X12_SEPARATORS);
    iea.SetDataSegment("IEA*X*000000001~");
    EXPECT_EQ(iea.DecodedError(), "Functional Groups Incorrect");
    iea.SetFunctionalGroups(1);
    iea.SetInterchangeCtlNumber("000000001");
    EXPECT_EQ(iea.DataSegment(), "IEA*1*000000001~");
    TGE ge(X12_SEPARATORS);
    ge.SetDataSegment("GE*-1*7~");
    EXPECT_EQ(ge.DecodedError(), "Number Of Transaction Sets Incorrect");

    TGS gs(X12_SEPARATORS);
    for (const char *bad : {"ABC", "-1"}) {
        gs.SetGroupCtlNumber(bad);
        EXPECT_EQ(gs.GroupCtlNumber(), "");
    }
    gs.SetGroupCtlNumber("0");
    EXPECT_EQ(gs.GroupCtlNumber(), "0");
    gs.SetFunctionalIDCode("HC");
    gs.SetApplicationSendersCode("SENDER");
    gs.SetApplicationReceiversCode("RECEIVER");
    gs.SetGroupCreationDateTime(EncodeDateTime(2024, 3, 5, 9, 5, 0, 0));
    gs.SetRespAgencyCode("X");
    gs.SetVersionIDCode("005010X222A1");
    EXPECT_EQ(gs.DataSegment(), "GS*HC*SENDER*RECEIVER*20240305*0905*0*X*005010X222A1~");
}

TEST(X12EnvelopeSegments, BHTAndHL)
{
    TBHT bht(X12_SEPARATORS);
    bht.SetStructCode("0019");
    bht.SetPurposeCode("00");
    bht.SetReferenceIdent("0123");
    bht.SetTransactionDateTime(EncodeDateTime(2024, 3, 5, 23, 59, 0, 0));
    bht.SetTypeCode("CH");
    EXPECT_EQ(bht.DataSegment(), "BHT*0019*00*0123*20240305*2359*CH~");
    TBHT back(X12_SEPARATORS);
    back.SetDataSegment("BHT*0019*00*0123*20241305*2359*CH~");
    EXPECT_FALSE(back.SegmentDecoded());
    EXPECT_EQ(back.DataSegment(), "BHT~");

    THL hl(X12_SEPARATORS);
    hl.SetHeirarchalIDNumber(1);
    hl.SetLevelCode("20");
    hl.SetChildCode("1");
    EXPECT_EQ(hl.DataSegment(), "HL*1**20*1~");
    hl.SetHeirarchalIDNumber(-4);
    EXPECT_EQ(hl.DataSegment(), "HL*0**20*1~");
    THL parsed(X12_SEPARATORS);
    parsed.SetDataSegment("HL*X**22*1~");
    EXPECT_TRUE(parsed.SegmentDecoded());
    EXPECT_EQ(parsed.DecodedError(), "ID Number Invalid");
    EXPECT_EQ(parsed.HeirarchalIDNumber(), 0);
    EXPECT_EQ(parsed.LevelCode(), "22");
    EXPECT_EQ(parsed.ChildCode(), "1");
    parsed.SetDataSegment("HL*3*2*23~");   // a level without children
    EXPECT_TRUE(parsed.SegmentDecoded());
    EXPECT_EQ(parsed.ParentIDNumber(), "2");
}
