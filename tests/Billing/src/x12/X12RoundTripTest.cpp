// Every segment class reads back what it renders: render, parse into a fresh object, render again.
#include "TDTP.h"
#include "TX12Provider.h"
#include "X12ClaimSegments.h"
#include "X12CommonSegments.h"
#include "X12EnvelopeSegments.h"
#include "X12NameSegments.h"
#include "X12PatientSegments.h"
#include "X12Samples.h"

#include <gtest/gtest.h>

#define X12_SEPARATORS "*", "~", ":"

namespace {

template <typename T> void ExpectRoundTrip(void (*fill)(T &), bool switchSeparators = true)
{
    T filled(X12_SEPARATORS);
    fill(filled);
    const QString text = filled.DataSegment();
    // Appended to what a writer gathered, a segment adds the same text.
    QString gathered = QStringLiteral("ST*837~");
    filled.AppendDataSegment(gathered);
    EXPECT_EQ(gathered, "ST*837~" + text);
    T back(X12_SEPARATORS);
    back.SetDataSegment(text);
    EXPECT_TRUE(back.SegmentDecoded()) << text.toStdString() << ": " << back.DecodedError().toStdString();
    EXPECT_EQ(back.DataSegment(), text);
    if (!switchSeparators) return;
    // Texts stored with "*", "~" and ":" come out with the interchange's separators.
    for (TX12DataSegment *s : {static_cast<TX12DataSegment *>(&filled), static_cast<TX12DataSegment *>(&back)}) {
        s->SetElementSeparator("|");
        s->SetSegmentTerminator("#");
        s->SetDelimiter(">");
    }
    const QString switched = filled.DataSegment();
    EXPECT_FALSE(switched.contains('*') || switched.contains('~') || switched.contains(':')) << switched.toStdString();
    EXPECT_EQ(back.DataSegment(), switched);
    T again("|", "#", ">");
    again.SetDataSegment(switched);
    EXPECT_TRUE(again.SegmentDecoded()) << switched.toStdString();
    EXPECT_EQ(again.DataSegment(), switched);
}

} // namespace

TEST(X12RoundTrip, CommonSegments)
{
    ExpectRoundTrip<TREF>([](TREF &s) {
        s.SetReferenceIDQaulifier("EI");
        s.SetReferenceID("12-3*45");
    });
    ExpectRoundTrip<TPER>([](TPER &s) {
        s.SetContactFunction("IC");
        s.SetContactName("JANE DOE");
        s.SetCommuniciatiosNumberQualifier1("TE");
        s.SetCommuniciatiosNumber1("5551234");
        s.SetCommuniciatiosNumberQualifier3("EM");
        s.SetCommuniciatiosNumber3("JANE@EXAMPLE.ORG");
    });
    ExpectRoundTrip<TPER>([](TPER &s) {
        s.SetContactFunction("IC");
        s.SetContactName("JANE");
    });
    ExpectRoundTrip<THI>([](THI &s) {
        s.Code1.SetCodeListQulifier("ABK");
        s.Code1.SetCode("I10");
        s.Code3.SetCodeListQulifier("BH");
        s.Code3.SetCode("11");
        s.Code3.SetDateFormat("RD8");
        s.Code3.SetDateFrom(EncodeDate(2024, 3, 1));
        s.Code3.SetDateTo(EncodeDate(2024, 3, 5));
        s.Code12.SetCodeListQulifier("BE");
        s.Code12.SetCode("80");
        s.Code12.SetAmount(12.5);
    });
    ExpectRoundTrip<TNTE>([](TNTE &s) {
        s.SetNoteReferenceCode("ADD");
        s.SetDescription("PATIENT SEEN: FOLLOW UP~");
    });
    ExpectRoundTrip<TAMT>([](TAMT &s) {
        s.SetAmountQualifierCode("F5");
        s.SetAmmount(0.5);
    });
    ExpectRoundTrip<TPWK>([](TPWK &s) {
        s.SetReportTypeCode("09");
        s.SetReportTransmissionCode("AA");
        s.SetIDCodeQualifier("AC");
        s.SetIDCode("123");
    });
    ExpectRoundTrip<TQTY>([](TQTY &s) {
        s.SetQuantityQualifier("PT");
        s.SetQuantity(2.5);
    });
    ExpectRoundTrip<TK3>([](TK3 &s) { s.SetData("FREE*TEXT:HERE"); });
}

TEST(X12RoundTrip, NameSegments)
{
    ExpectRoundTrip<TNM1>([](TNM1 &s) {
        s.SetEntityIDCode("IL");
        s.SetEntityTypeQualifier("1");
        s.SetLastOrgName("DOE");
        s.SetFirstName("JOHN");
        s.SetMiddleName("Q");
        s.SetNameSuffix("JR");
        s.SetIDCodeQualifier("MI");
        s.SetIDCode("ABC123");
    });
    ExpectRoundTrip<TNM1>([](TNM1 &s) {
        s.SetEntityIDCode("PR");
        s.SetEntityTypeQualifier("2");
        s.SetLastOrgName("PAYER NAME");
    });
    ExpectRoundTrip<TN2>([](TN2 &s) { s.SetAdditionalName("WING B"); });
    ExpectRoundTrip<TN3>([](TN3 &s) {
        s.SetAddressLine1("12 MAIN ST");
        s.SetAddressLine2("SUITE 4");
    });
    ExpectRoundTrip<TN4>([](TN4 &s) {
        s.SetCity("SPRINGFIELD");
        s.SetState("IL");
        s.SetPostCode("62701-1234");
        s.SetCountryCode("US");
    });
}

TEST(X12RoundTrip, EnvelopeSegments)
{
    // ISA16 is the delimiter itself: an interchange header is built with its own separators, not switched.
    ExpectRoundTrip<TISA>(x12samples::FillIsa, false);
    ExpectRoundTrip<TIEA>([](TIEA &s) {
        s.SetFunctionalGroups(1);
        s.SetInterchangeCtlNumber("000000001");
    });
    ExpectRoundTrip<TGS>([](TGS &s) {
        s.SetFunctionalIDCode("HC");
        s.SetApplicationSendersCode("SENDER");
        s.SetApplicationReceiversCode("RECEIVER");
        s.SetGroupCreationDateTime(EncodeDateTime(2024, 3, 5, 9, 5, 0, 0));
        s.SetGroupCtlNumber("17");
        s.SetRespAgencyCode("X");
        s.SetVersionIDCode("005010X222A1");
    });
    ExpectRoundTrip<TGE>([](TGE &s) {
        s.SetNumberOfTS(3);
        s.SetGroupCtlNumber("17");
    });
    ExpectRoundTrip<TST>([](TST &s) {
        s.SetTSIDCode("837");
        s.SetTSNumber(1);
    });
    ExpectRoundTrip<TSE>([](TSE &s) {
        s.SetSegments(42);
        s.SetControlNumber(1);
    });
    ExpectRoundTrip<TBHT>([](TBHT &s) {
        s.SetStructCode("0019");
        s.SetPurposeCode("00");
        s.SetReferenceIdent("0123");
        s.SetTransactionDateTime(EncodeDateTime(2024, 3, 5, 0, 0, 0, 0));
        s.SetTypeCode("CH");
    });
    ExpectRoundTrip<THL>([](THL &s) {
        s.SetHeirarchalIDNumber(2);
        s.SetParentIDNumber("1");
        s.SetLevelCode("22");
        s.SetChildCode("0");
    });
    ExpectRoundTrip<THL>([](THL &s) {
        s.SetHeirarchalIDNumber(3);
        s.SetLevelCode("23");
    });
}

TEST(X12RoundTrip, ClaimSegments)
{
    ExpectRoundTrip<TCLM>([](TCLM &s) {
        s.SetClaimSubmtIdentifier("00042");
        s.SetMonetaryAmount(1234.5);
        s.SetFacilityCode("11");
        s.SetClaimFrequency("1");
        s.SetProviderSignanture("Y");
        s.SetProviderAcceptCode("A");
        s.SetBenefitsAssigned("Y");
        s.SetReleaseOfInfoCode("Y");
    });
    ExpectRoundTrip<TCLM>([](TCLM &s) {
        s.SetClaimSubmtIdentifier("7");
        s.SetMonetaryAmount(0.5);
        s.SetFacilityCode("21");
        s.SetClaimFrequency("7");
        s.SetPatientSignatureSource("P");
        s.SetRelatedCausesCode01("AA");
        s.SetRelatedCausesStateCode("NY");
        s.SetSpecialProgramCode("03");
        s.SetProviderAgreementCode("Y");
        s.SetEOBRequested("Y");
        s.SetDelayReasonCode("1");
    });
    ExpectRoundTrip<TLX>([](TLX &s) { s.SetLineNumber(3); });
    ExpectRoundTrip<TSV1>([](TSV1 &s) {
        s.SetServiceCodeQualifier("HC");
        s.SetServiceCode("99213");
        s.SetServiceCodeModifier1("25");
        s.SetServiceCodeModifier4("59");
        s.SetMonetaryAmount(125);
        s.SetUnitMeasuremnentCode("UN");
        s.SetQuantity(1);
        s.SetDiagPointer1(1);
        s.SetDiagPointer2(3);
    });
    ExpectRoundTrip<TSV1>([](TSV1 &s) {
        s.SetServiceCodeQualifier("HC");
        s.SetServiceCode("J3301");
        s.SetMonetaryAmount(0);
        s.SetUnitMeasuremnentCode("UN");
        s.SetQuantity(0.5);
        s.SetFacilityCode("11");
        s.SetDiagPointer1(1);
        s.SetEmergency("Y");
        s.SetEPSDT("N");
        s.SetFamilyPlanning("N");
        s.SetCopayWaiver(true);
    });
    ExpectRoundTrip<TSV2>([](TSV2 &s) {
        s.SetRevenueCode("0450");
        s.SetServiceCodeQualifier("HC");
        s.SetServiceCode("99284");
        s.SetMonetaryAmount(300);
        s.SetUnitMeasuremnentCode("UN");
        s.SetQuantity(2);
        s.SetUnitRate(150);
        s.SetNonCoveredAmount(12.34);
    });
    ExpectRoundTrip<TLIN>([](TLIN &s) {
        s.SetDrugQualifier("N4");
        s.SetDrugCode("12345678901");
    });
    ExpectRoundTrip<TCL1>([](TCL1 &s) {
        s.SetAdmissionType("1");
        s.SetAdmissionSource("7");
        s.SetPatientStatus("01");
        s.SetNursingHomeStatus("1");
    });
}

TEST(X12RoundTrip, ProviderPatientAndDateSegments)
{
    ExpectRoundTrip<TPRV>([](TPRV &s) {
        s.SetProviderCode("PE");
        s.SetRefrenceID("207X00000X");
    });
    ExpectRoundTrip<TSBR>([](TSBR &s) {
        s.SetPayerSequenceNo("P");
        s.SetRelationshipCode("18");
        s.SetReferenceIdentifier("GRP01");
        s.SetGroupName("ACME");
        s.SetInsuranceTypeCode("12");
        s.SetClaimFileIndicatorCode("CI");
    });
    ExpectRoundTrip<TPAT>([](TPAT &s) {
        s.SetRelationshipCode("19");
        s.SetDateOfDeath(EncodeDate(2024, 1, 31));
        s.SetUnitMeasurementCode("01");
        s.SetWeight(150);
        s.SetPregnent(true);
    });
    ExpectRoundTrip<TDMG>([](TDMG &s) {
        s.SetDateOfBirth(EncodeDate(1950, 1, 2));
        s.SetGender("F");
    });
    ExpectRoundTrip<TDTP>([](TDTP &s) {
        s.SetDateQualifier("472");
        s.SetDate(EncodeDate(2024, 3, 5));
    });
    ExpectRoundTrip<TDTP>([](TDTP &s) {
        s.SetDateQualifier("435");
        s.SetFormatQualifier("RD8");
        s.SetDateFrom(EncodeDate(2024, 3, 1));
        s.SetDateTo(EncodeDate(2024, 3, 5));
    });
    ExpectRoundTrip<TDTP>([](TDTP &s) {
        s.SetDateQualifier("435");
        s.SetFormatQualifier("DT");
        s.SetDate(EncodeDate(2024, 3, 5));
        s.SetTime(EncodeTime(23, 59, 0, 0));
    });
    ExpectRoundTrip<TDTP>([](TDTP &s) {
        s.SetDateQualifier("096");
        s.SetFormatQualifier("TM");
        s.SetTime(EncodeTime(9, 5, 0, 0));
    });
}
