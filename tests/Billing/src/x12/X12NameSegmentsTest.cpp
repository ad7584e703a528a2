#include "X12NameSegments.h"

#include <gtest/gtest.h>

#define X12_SEPARATORS "*", "~", ":"

TEST(X12NameSegments, NM1)
{
    TNM1 person(X12_SEPARATORS);
    person.SetEntityIDCode("IL");
    person.SetEntityTypeQualifier("1");
    person.SetLastOrgName("DOE");
    person.SetFirstName("JOHN");
    person.SetIDCodeQualifier("MI");
    person.SetIDCode("ABC123");
    EXPECT_EQ(person.DataSegment(), "NM1*IL*1*DOE*JOHN****MI*ABC123~");

    TNM1 org(X12_SEPARATORS);
    org.SetEntityIDCode("PR");
    org.SetEntityTypeQualifier("2");
    org.SetLastOrgName("PAYER NAME");
    EXPECT_EQ(org.DataSegment(), "NM1*PR*2*PAYER NAME~");
    TNM1 back(X12_SEPARATORS);
    back.SetDataSegment(org.DataSegment());   // an organization without an id reads back whole
    EXPECT_TRUE(back.SegmentDecoded());
    EXPECT_EQ(back.LastOrgName(), "PAYER NAME");
    back.SetDataSegment("NM1*PR*2*OTHER");
    EXPECT_EQ(back.DecodedError(), "Incorrectly Formatted ");
    EXPECT_EQ(back.LastOrgName(), "PAYER NAME");   // no reset

    org.SetLastOrgName(QString(40, 'A'));
    EXPECT_EQ(org.LastOrgName().size(), 35);
    org.SetLastOrgName("O*NEIL");
    EXPECT_EQ(org.LastOrgName(), "ONEIL");
}

TEST(X12NameSegments, AddressLines)
{
    TN3 n3(X12_SEPARATORS);
    n3.SetAddressLine1("12 MAIN ST");
    EXPECT_EQ(n3.DataSegment(), "N3*12 MAIN ST~");
    n3.SetAddressLine2("SUITE 4");
    EXPECT_EQ(n3.DataSegment(), "N3*12 MAIN ST*SUITE 4~");

    TN4 n4(X12_SEPARATORS);
    n4.SetCity("SPRINGFIELD");
    n4.SetState("IL");
    n4.SetPostCode("62701-1234");
    EXPECT_EQ(n4.DataSegment(), "N4*SPRINGFIELD*IL*627011234~");
    n4.SetPostCode("ABCDE");
    EXPECT_EQ(n4.DataSegment(), "N4*SPRINGFIELD*IL~");
    n4.SetState("A *");
    EXPECT_EQ(n4.State(), "A ");
    EXPECT_EQ(n4.DataSegment(), "N4*SPRINGFIELD*A~");

    TN4 back(X12_SEPARATORS);
    back.SetDataSegment("N4*SPRINGFIELD*IL*62701-1234~");
    EXPECT_EQ(back.PostCode(), "62701-1234");   // a parse copies as it stands

    TN2 n2(X12_SEPARATORS);
    n2.SetAdditionalName("DEPT OF SURGERY");
    EXPECT_EQ(n2.DataSegment(), "N2*DEPT OF SURGERY~");
}
