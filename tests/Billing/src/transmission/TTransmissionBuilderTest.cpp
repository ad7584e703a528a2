// The batch builder's text rules that need no database: stored segment records, HCPCS splitting, stored HI and
// REF texts.

#include "TTransmissionBuilder.h"

#include <gtest/gtest.h>

TEST(TTransmissionBuilder, SegmentRecordsAreSixteenBitTextWithAZeroAfterEach)
{
    QByteArray content;
    AppendSegmentRecord(content, "ST*837*0001~");
    EXPECT_EQ(content.size(), 26);   // 12 characters, two bytes each, then two zero bytes
    EXPECT_EQ(content.left(4), QByteArray("S\0T\0", 4));
    EXPECT_EQ(content.right(2), QByteArray(2, '\0'));

    // A character beyond ASCII keeps its code unit: é is E9 00.
    AppendSegmentRecord(content, QString::fromUtf8("NM1*QC*1*Ren\u00e9e~"));
    EXPECT_EQ(content.mid(26 + 2 * 12, 2), QByteArray("\xE9\x00", 2));
    EXPECT_EQ(SegmentRecords(content), QStringList({"ST*837*0001~", QString::fromUtf8("NM1*QC*1*Ren\u00e9e~")}));
}

TEST(TTransmissionBuilder, SplitHCPCSKeepsDigitsInCodeAndModifierPairs)
{
    const struct { const char *Text; const char *Code, *Mod1, *Mod2, *Mod3, *Mod4; } cases[] = {
        {"J1100", "1100", "", "", "", ""},              // letters are dropped
        {"A4-2-5-99-1", "42599", "1", "", "", ""},       // a last pair may be one digit
        {"9921325", "99213", "25", "", "", ""},
        {"99213-25-59-76-77-88", "99213", "25", "59", "76", "77"},
        {"", "", "", "", "", ""},
    };
    for (const auto &c : cases) {
        const THCPCS h = TTransmissionBuilder::SplitHCPCS(c.Text);
        EXPECT_EQ(h.Code, c.Code) << c.Text;
        EXPECT_EQ(QStringList({h.Mod1, h.Mod2, h.Mod3, h.Mod4}), QStringList({c.Mod1, c.Mod2, c.Mod3, c.Mod4})) << c.Text;
    }
}

TEST(TTransmissionBuilder, StoredHIAndREFTexts)
{
    EXPECT_EQ(TTransmissionBuilder::GetFirstHICode("HI*BR:4701:D8:20250204*BQ:5123~"), "4701");
    EXPECT_EQ(TTransmissionBuilder::GetFirstHICode("not a segment"), "");
    EXPECT_EQ(TTransmissionBuilder::GetFirstHICode(""), "");

    QString ref01, ref02;
    EXPECT_TRUE(TTransmissionBuilder::ParseREF("REF*XX*1098765432~", ref01, ref02));
    EXPECT_EQ(ref01, "XX");
    EXPECT_EQ(ref02, "1098765432");
    EXPECT_FALSE(TTransmissionBuilder::ParseREF("", ref01, ref02));
    EXPECT_EQ(ref01, "");
}

TEST(TTransmissionBuilder, ClaimKindsOfTheSixVersions)
{
    for (const char *v : {"004010X098A1", "005010X222A1", "005010X222A2"})
        EXPECT_EQ(TTransmissionBuilder::ClaimKindOf(v), 0) << v;
    for (const char *v : {"004010X096A1", "005010X223A2", " 005010X223A3 "})
        EXPECT_EQ(TTransmissionBuilder::ClaimKindOf(v), 1) << v;
    EXPECT_EQ(TTransmissionBuilder::ClaimKindOf("004010X091A1"), -1);
}

TEST(TTransmissionBuilder, ClaimQueryBindsEveryValue)
{
    TParamValues params;
    TClaimFilter filter{.ReceiverPK = 3, .X12Type = 1, .BillingProviderPK = 7, .PayerPK = 9, .ClaimKeys = {41, 42}};
    const QString sql = TTransmissionBuilder::ClaimQueryText(filter, params).join('\n');
    EXPECT_TRUE(sql.contains(" AND PCLAIM.PCLAIMPK IN (:CLAIM0, :CLAIM1) "));
    EXPECT_TRUE(sql.contains(" AND INSURANCE.INSURANCEPK=:INSURANCEPK "));
    EXPECT_TRUE(sql.contains("Coalesce(PCLAIM.VOIDED, 'F')<>'T'"));
    EXPECT_FALSE(sql.contains("41"));
    EXPECT_EQ(params.size(), 6u);

    // Every unsent claim of the receiver: the payer box does not narrow it; a rebuild reads its own claims.
    filter.AllUnsent = true;
    EXPECT_FALSE(TTransmissionBuilder::ClaimQueryText(filter, params).join('\n').contains("INSURANCEPK=:INSURANCEPK"));
    filter.TransmissionPK = 5;
    const QString rebuild = TTransmissionBuilder::ClaimQueryText(filter, params).join('\n');
    EXPECT_TRUE(rebuild.contains("PCLAIMTRANSMISSION.TRANSMISSIONPK=:TRANSMISSIONPK"));
    EXPECT_FALSE(rebuild.contains("SUBMITDATE IS NULL"));
}
