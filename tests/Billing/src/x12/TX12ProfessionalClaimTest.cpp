#include "TX12ProfessionalClaim.h"

#include <gtest/gtest.h>

#define X12_SEPARATORS "*", "~", ":"

TEST(TX12Provider, PRVAndLoop)
{
    TPRV prv(X12_SEPARATORS);
    prv.SetProviderCode("PERF");
    EXPECT_EQ(prv.ProviderCode(), "PER");
    prv.SetProviderCode("PE");
    EXPECT_FALSE(prv.ContainsData());
    prv.SetRefrenceID("207X00000X");
    EXPECT_EQ(prv.DataSegment(), "PRV*PE*ZZ*207X00000X~");

    TX12Provider p(X12_SEPARATORS);
    p.AdditionalName.SetAdditionalName("WING B");
    EXPECT_EQ(p.Data(), "");
    EXPECT_EQ(p.SegmentCount(), 0);
    p.ProviderName.SetEntityIDCode("82");
    p.ProviderName.SetEntityTypeQualifier("1");
    p.ProviderName.SetLastOrgName("SMITH|JONES");
    p.Address.SetAddressLine1("1 A ST");
    p.CityStateZip.SetCity("TOWN");
    EXPECT_EQ(p.Data(), "NM1*82*1*SMITH|JONES~N3*1 A ST~N4*TOWN~");
    p.SetLineBreaks(true);
    EXPECT_TRUE(p.LineBreaks());
    EXPECT_EQ(p.Data(), "NM1*82*1*SMITH|JONES~\r\nN3*1 A ST~\r\nN4*TOWN~");
    EXPECT_EQ(p.SegmentCount(), 3);

    EXPECT_THROW(p.SetElementSeparator(":"), EX12Error);
    EXPECT_EQ(p.ProviderName.ElementSeparator(), "*");
    p.SetDelimiter("");
    p.SetDelimiter(" ");
    EXPECT_EQ(p.Delimiter(), ":");
    p.SetElementSeparator("|");
    EXPECT_EQ(p.Data(), "NM1|82|1|SMITHJONES~\r\nN3|1 A ST~\r\nN4|TOWN~");
    EXPECT_EQ(p.Specialty.ElementSeparator(), "|");
    EXPECT_EQ(p.AdditionalName.ElementSeparator(), "|");
}

TEST(TX12ProfessionalClaim, NewClaimIsEmpty)
{
    TX12ProfessionalClaim claim(X12_SEPARATORS);
    EXPECT_EQ(claim.Data(), "");
    EXPECT_EQ(claim.SegmentCount(), 0);
    EXPECT_EQ(claim.AdmitDate.DateQualifier(), "435");
    EXPECT_EQ(claim.EstimatedDOB.DateQualifier(), "ABC");
    EXPECT_EQ(claim.PatientAmountPaid.AmountQualifierCode(), "F5");
    EXPECT_EQ(claim.RenderingProvider.Specialty.ProviderCode(), "PE");
}

TEST(TX12ProfessionalClaim, DataOrderAndLineBreaks)
{
    TX12ProfessionalClaim claim(X12_SEPARATORS);
    claim.CLM.SetClaimSubmtIdentifier("1");
    claim.CLM.SetMonetaryAmount(10);
    claim.CLM.SetFacilityCode("11");
    claim.CLM.SetClaimFrequency("1");
    claim.AdmitDate.SetDate(EncodeDate(2024, 3, 1));
    claim.DiagnosisCodes.Code1.SetCodeListQulifier("ABK");
    claim.DiagnosisCodes.Code1.SetCode("I10");
    claim.SetLineBreaks(true);
    EXPECT_EQ(claim.Data(), "CLM*1*10.00***11::1~\r\nDTP*435*D8*20240301~\r\nHI*ABK:I10~");
    EXPECT_EQ(claim.SegmentCount(), 3);
    EXPECT_TRUE(claim.SupervisingProvider.LineBreaks());

    claim.SetLineBreaks(false);
    claim.PriorAuthorisation.SetReferenceIDQaulifier("G1");
    claim.PriorAuthorisation.SetReferenceID("PA1");
    claim.OriginalReferenceNumber.SetReferenceIDQaulifier("F8");
    claim.OriginalReferenceNumber.SetReferenceID("OR1");
    claim.ServiceFacility.ProviderName.SetEntityIDCode("77");
    claim.ServiceFacility.ProviderName.SetEntityTypeQualifier("2");
    claim.ServiceFacility.ProviderName.SetLastOrgName("CLINIC");
    claim.ServiceFacility.Address.SetAddressLine1("1 A ST");
    claim.ServiceFacility.CityStateZip.SetCity("TOWN");
    claim.ServiceFacilityNPI.SetReferenceIDQaulifier("XX");
    claim.ServiceFacilityNPI.SetReferenceID("1234567893");
    claim.SupervisingProvider.SecondaryID.SetReferenceIDQaulifier("G2");
    claim.SupervisingProvider.SecondaryID.SetReferenceID("S1");
    claim.SupervisingNPI.SetReferenceIDQaulifier("XX");
    claim.SupervisingNPI.SetReferenceID("9");
    claim.ReferringProvider.ProviderName.SetEntityIDCode("DN");
    claim.ReferringProvider.ProviderName.SetEntityTypeQualifier("1");
    claim.ReferringProvider.ProviderName.SetLastOrgName("REF");
    claim.ReferringProvider.Address.SetAddressLine1("NOT WRITTEN");   // loop addresses stay out but the facility's
    claim.RenderingProvider.Specialty.SetRefrenceID("207X00000X");
    EXPECT_EQ(claim.Data(), "CLM*1*10.00***11::1~DTP*435*D8*20240301~REF*G1*PA1~REF*F8*OR1~HI*ABK:I10~"
                            "NM1*DN*1*REF~PRV*PE*ZZ*207X00000X~"
                            "NM1*77*2*CLINIC~N3*1 A ST~N4*TOWN~REF*XX*1234567893~"
                            "REF*G2*S1~REF*XX*9~");
    EXPECT_EQ(claim.SegmentCount(), 13);
}

TEST(TX12ProfessionalClaim, SeparatorSwitchReachesEveryPart)
{
    TX12ProfessionalClaim claim(X12_SEPARATORS);
    claim.AdmitDate.SetDate(EncodeDate(2024, 3, 1));
    claim.CLM.SetDataSegment("CLM*1*10.00***11:B:1~");
    claim.RenderingProvider.ProviderName.SetDataSegment("NM1*82*1*DOE*JANE****XX*1234567893~");
    EXPECT_THROW(claim.SetDelimiter("*"), EX12Error);
    EXPECT_EQ(claim.Delimiter(), ":");
    EXPECT_EQ(claim.DiagnosisCodes.Code1.Delimiter(), ":");
    claim.SetElementSeparator("|");
    claim.SetSegmentTerminator("^");
    claim.SetDelimiter(">");
    EXPECT_EQ(claim.AdmitDate.DataSegment(), "DTP|435|D8|20240301^");
    EXPECT_EQ(claim.CLM.DataSegment(), "CLM|1|10.00|||11>B>1^");
    EXPECT_EQ(claim.RenderingProvider.ProviderName.DataSegment(), "NM1|82|1|DOE|JANE||||XX|1234567893^");
    EXPECT_EQ(claim.RenderingProvider.Delimiter(), ">");
    EXPECT_EQ(claim.ElementSeparator() + claim.SegmentTerminator() + claim.Delimiter(), "|^>");
}

TEST(TX12ProfessionalClaimLine, Separators)
{
    TX12ProfessionalClaimLine line(X12_SEPARATORS);
    EXPECT_EQ(line.ControlNo.ReferenceIDQaulifier(), "6R");
    EXPECT_EQ(line.ServiceDate.DateQualifier(), "472");
    EXPECT_EQ(line.SalesTax.AmountQualifierCode(), "T");
    line.SetSegmentTerminator(" ^");   // trimmed first, then its first character
    EXPECT_EQ(line.SegmentTerminator(), "^");
    EXPECT_EQ(line.ElementSeparator(), "*");
    for (TX12DataSegment *s : std::initializer_list<TX12DataSegment *>{
             &line.ClaimLineNo, &line.ServiceLine, &line.ControlNo, &line.ServiceDate, &line.SalesTax, &line.LineNote,
             &line.RenderingProvider.ProviderName, &line.ServiceFacility.Specialty})
        EXPECT_EQ(s->SegmentTerminator(), "^");
    EXPECT_EQ(line.ControlNo.DataSegment(), "REF*6R^");
    EXPECT_THROW(line.SetDelimiter("*"), EX12Error);
    EXPECT_EQ(line.ServiceLine.Delimiter(), ":");
    line.SetDelimiter("");
    EXPECT_EQ(line.Delimiter(), ":");
}
