// The batch builder's text rules that need no database: stored segment records, HCPCS splitting, stored HI and
// REF texts; and the tests' own structural check of the guides.

#include "TTransmissionBuilder.h"
#include "X12GuideCheck.h"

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

// A content of several pieces spills to its temporary file as it grows: read back in pieces of any size, whole or
// from any offset, it is the records as appended, the last piece shorter.
TEST(TTransmissionBuilder, ASpilledContentReadsBackAsItsRecords)
{
    TContentSpool spool;
    QByteArray expected;
    for (int i = 0; expected.size() < 3 * ContentPieceBytes + 12345; ++i) {
        const QString segment = QString("REF*6R*%1*%2~").arg(i).arg(QString(i % 97, QChar('A' + i % 26)));
        spool.Append(segment);
        AppendSegmentRecord(expected, segment);
    }
    ASSERT_EQ(spool.Size(), expected.size());
    EXPECT_EQ(spool.All(), expected);
    for (const qint64 pieceBytes : {ContentPieceBytes, qint64(300001), 2 * ContentPieceBytes}) {
        QList<QByteArray> pieces;
        spool.ForEachPiece(pieceBytes, [&](const QByteArray &piece) { pieces << piece; });
        ASSERT_EQ(pieces.size(), (expected.size() + pieceBytes - 1) / pieceBytes) << pieceBytes;
        for (qsizetype k = 0; k < pieces.size(); ++k)
            EXPECT_EQ(pieces[k], expected.mid(k * pieceBytes, pieceBytes)) << pieceBytes << " piece " << k;
    }
    for (const qint64 at : {qint64(0), ContentPieceBytes - 3, 2 * ContentPieceBytes + 7, expected.size() - 10})
        EXPECT_EQ(spool.Read(at, ContentPieceBytes), expected.mid(at, ContentPieceBytes)) << at;
    // A spool read back can still be appended to.
    spool.Append("SE*5*0001~");
    AppendSegmentRecord(expected, "SE*5*0001~");
    EXPECT_EQ(spool.All(), expected);
}

TEST(TTransmissionBuilder, SplitHCPCSTakesCompositesAtTheirColonAndKeepsLetters)
{
    const struct { const char *Text; const char *Code, *Mod1, *Mod2, *Mod3, *Mod4; } cases[] = {
        {"G0121", "G0121", "", "", "", ""},                  // a HCPCS level II code keeps its letter
        {"j1100-jw", "J1100", "JW", "", "", ""},
        {"9921325", "99213", "25", "", "", ""},
        {"99213-25-59-76-77-88", "99213", "25", "59", "76", "77"},
        {"HC:G0121:25", "G0121", "25", "", "", ""},           // a stored composite, qualifier first
        {":G0121", "G0121", "", "", "", ""},                  // stored without its qualifier
        {"G0121:25:59", "G0121", "25", "59", "", ""},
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

TEST(TTransmissionBuilder, NationalDrugCodesGoOutWithElevenDigits)
{
    const struct { const char *Stored, *Sent; } cases[] = {
        {"00409-4902-34", "00409490234"}, {"00409490234", "00409490234"},   // 5-4-2 as it stands
        {"0409-4902-34", "00409490234"},                                    // 4-4-2
        {"12345-678-90", "12345067890"},                                    // 5-3-2
        {"12345-6789-0", "12345678900"},                                    // 5-4-1
        {"4094902341", ""}, {"040-94902-341", ""}, {"0409-4902-3A", ""}, {"123", ""},
    };
    for (const auto &c : cases) EXPECT_EQ(ElevenDigitNDC(c.Stored), c.Sent) << c.Stored;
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

// The structural check of the tests finds what a payer's front end refuses.
TEST(X12GuideCheck, FindsWhatTheGuideRefuses)
{
    const QStringList set = {
        "ST*837*0001*005010X222A1~", "BHT*0019*00*1*20250314*0930*CH~", "NM1*41*2*Demo*****46*SUB001~",
        "PER*IC*Office*TE*5555550100~", "NM1*40*2*Clearinghouse*****46*CH01~", "HL*1**20*1~",
        "NM1*85*2*Demo*****XX*1234567893~", "N3*100 Main St~", "N4*Springfield*IL*627011234~", "REF*EI*123456789~",
        "HL*2*1*22*1~", "SBR*P**G100******CI~", "NM1*IL*1*Baker*Robert****MI*B456~",
        "NM1*PR*2*Lakeside*****PI*LAKE1~", "HL*3*2*23*0~", "PAT*19~", "NM1*QC*1*Baker*Tommy~", "N3*12 Elm St~",
        "N4*Springfield*IL*62704~", "DMG*D8*20150601*M~", "CLM*12*80.00***11:B:7*Y*A*Y*Y~", "DTP*431*D8*20250301~",
        "REF*F8*PCN-1~", "HI*ABK:J029~", "NM1*82*1*Carter*Anne****XX*1098765435~", "PRV*PE*PXC*207X00000X~",
        "LX*1~", "SV1*HC:99213*80.00*UN*1*11**1~", "DTP*472*D8*20250311~", "LIN**N4*00409490234~",
        "CTP****1*UN~", "SE*32*0001~"};
    using guidecheck::TGuide;
    EXPECT_EQ(guidecheck::Check(set, TGuide::Professional5010), QStringList());

    const struct
    {
        const char *Fault;
        std::function<void(QStringList &)> Make;
        const char *Found;
    } faults[] = {
        {"CLM05-2 missing", [](QStringList &s) { s[20] = "CLM*12*80.00***11::7*Y*A*Y*Y~"; }, "5.2=B: missing"},
        {"CLM06 missing", [](QStringList &s) { s[20] = "CLM*12*80.00***11:B:7**A*Y*Y~"; }, "6=Y,N: missing"},
        {"PRV02 of 4010", [](QStringList &s) { s[25] = "PRV*PE*ZZ*207X00000X~"; }, "2=PXC: ZZ not allowed"},
        {"patient with an id", [](QStringList &s) { s[16] = "NM1*QC*1*Baker*Tommy****MI*B1~"; }, "8-: holds MI"},
        {"payer's number with the provider", [](QStringList &s) { s[9] = "REF*1C*MC555~"; }, "lacks its REF"},
        {"F8 before the dates", [](QStringList &s) { s.move(22, 21); }, "(DTP*431*D8*20250301~): not expected here"},
        {"LIN without CTP", [](QStringList &s) { s.removeAt(30); }, "loop 2410 lacks its CTP"},
        {"PRV without its NM1", [](QStringList &s) { s.removeAt(24); }, "(PRV*PE*PXC*207X00000X~): not expected"},
        {"ISA11-era standards id in ST03", [](QStringList &s) { s[0] = "ST*837*0001~"; },
         "3=005010X222A1,005010X222A2: missing"},
        {"CLM02 not the sum of the lines", [](QStringList &s) { s[20] = "CLM*12*90.00***11:B:7*Y*A*Y*Y~"; },
         "CLM02 90.00 is not the sum of its lines 80.00"},
        {"a 4010 signature source", [](QStringList &s) { s[20] = "CLM*12*80.00***11:B:7*Y*A*Y*Y*C~"; },
         "10?=P: C not allowed"},
        {"a 4010 special program", [](QStringList &s) { s[20] = "CLM*12*80.00***11:B:7*Y*A*Y*Y***01~"; },
         "12?=02,03,05,09: 01 not allowed"},
        {"SBR05 with the primary payer", [](QStringList &s) { s[11] = "SBR*P**G100**12****CI~"; },
         "SBR05 sent for a primary payer"},
        {"Medicare secondary without SBR05", [](QStringList &s) { s[11] = "SBR*S**G100******MB~"; },
         "SBR05 missing for Medicare after another payer"},
        {"pay-to at the billing address",
         [](QStringList &s) {
             s.insert(10, "N4*Springfield*IL*627011234~");
             s.insert(10, "N3*100 Main St~");
             s.insert(10, "NM1*87*2~");
         },
         "a pay-to address that is the billing provider's"},
    };
    for (const auto &f : faults) {
        QStringList faulty = set;
        f.Make(faulty);
        faulty.last() = QString("SE*%1*0001~").arg(faulty.size());
        const QString errors = guidecheck::Check(faulty, TGuide::Professional5010).join('\n');
        EXPECT_TRUE(errors.contains(f.Found)) << f.Fault << ":\n" << errors.toStdString();
    }
}
