// The stored form of a payer reference id: one REF segment's text, and how the lists read it back.

#include "TfmInsuranceRefDetail.h"

#include <gtest/gtest.h>

TEST(PayerReferenceText, IsOneRefSegmentWithoutSeparatorsInItsValues)
{
    struct TCase
    {
        QString Qualifier, ID, Stored;
    };
    const TCase cases[] = {
        {"1C", "A12345", "REF*1C*A12345~"},
        {"0B", "12*34~5:6", "REF*0B*123456~"},                     // only the separators go; inner blanks stay
        {"G2", " AB 12 ", "REF*G2*AB 12~"},
        {"G2", QString(35, 'x'), "REF*G2*" + QString(30, 'x') + "~"},
        {"X4AB", "9", "REF*X4A*9~"},
        {"1C", "", "REF*1C~"},                                     // no empty trailing element
        {"", "", "REF~"},
    };
    for (const TCase &c : cases) EXPECT_EQ(StoredREFText(c.Qualifier, c.ID), c.Stored) << c.ID.toStdString();
}

TEST(PayerReferenceText, DecodesOnlyWholeRefSegmentsThatHoldData)
{
    struct TCase
    {
        QString Stored;
        bool Decoded;
        QString Qualifier, ID;
    };
    const TCase cases[] = {
        {"REF*1C*A12345~", true, "1C", "A12345"},
        {"REF*X4*12D3456789~", true, "X4", "12D3456789"},
        {"REF*1C~", true, "1C", ""},
        {" REF*EI*77~ ", true, "EI", "77"},
        {"REF*1C*A12345", false, "", ""},        // no terminator
        {"NM1*1C*A12345~", false, "", ""},       // another segment
        {"REF~", false, "", ""},                 // too few elements
        {"REF*1C*A*B~", false, "", ""},          // too many
        {"REF**~", false, "", ""},               // nothing in it
        {"", false, "", ""},
    };
    for (const TCase &c : cases) {
        QString qualifier = "?", id = "?";
        EXPECT_EQ(DecodeStoredREF(c.Stored, qualifier, id), c.Decoded) << c.Stored.toStdString();
        EXPECT_EQ(qualifier, c.Qualifier) << c.Stored.toStdString();
        EXPECT_EQ(id, c.ID) << c.Stored.toStdString();
    }
}

TEST(PayerReferenceText, ListsShowTheQualifierCaptionAndThePayer)
{
    EXPECT_EQ(RefQualifierCaption("1C"), "Medicare Provider No");
    EXPECT_EQ(RefQualifierCaption("X5"), "State Indust. Acc. Prov. No");
    EXPECT_EQ(RefQualifierCaption("X4"), "");
    EXPECT_EQ(RefQualifiers().size(), 12u);
    EXPECT_EQ(PayerDisplayName(" MED ", " Medicare "), "MED: Medicare");
    EXPECT_EQ(PayerDisplayName("MED", "  "), "MED");
}
