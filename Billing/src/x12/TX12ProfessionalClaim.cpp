#include "TX12ProfessionalClaim.h"

#define X12_PART(name) name(ElementSeparator, SegmentTerminator, Delimiter)

// ---------------------------------------------------------------- claim

TX12ProfessionalClaim::TX12ProfessionalClaim(const QString &ElementSeparator, const QString &SegmentTerminator,
                                             const QString &Delimiter)
    : TX12Loop(ElementSeparator, SegmentTerminator, Delimiter, FirstCharThenTrim), X12_PART(CLM),
      X12_PART(AdmitDate), X12_PART(DischargeDate), X12_PART(OrderDate), X12_PART(ReferralDate),
      X12_PART(DateLastSeen), X12_PART(DateOnsetCurrent), X12_PART(DateAccuteManifestation),
      X12_PART(DateOnsetSimilar), X12_PART(DateAccident), X12_PART(DateLastPeriod), X12_PART(EstimatedDOB),
      X12_PART(DateDisabilityBegin), X12_PART(DateDisabilityEnd), X12_PART(DateLastWorked),
      X12_PART(DateReturnToWork), X12_PART(DateAssumedCare), X12_PART(DateRelinquishedCare),
      X12_PART(PriorAuthorisation), X12_PART(OriginalReferenceNumber), X12_PART(PaperWork),
      X12_PART(PatientAmountPaid), X12_PART(PurchasedServiceAmount), X12_PART(ClaimNote), X12_PART(DiagnosisCodes),
      X12_PART(RenderingProvider), X12_PART(RenderingNPI), X12_PART(ReferringProvider), X12_PART(ReferringNPI),
      X12_PART(PurchasedServiceProvder), X12_PART(ServiceFacility), X12_PART(ServiceFacilityNPI),
      X12_PART(SupervisingProvider), X12_PART(SupervisingNPI)
{
    const struct { TDTP *Date; const char *Qualifier; } qualifiers[] = {
        {&AdmitDate, "435"},           {&DischargeDate, "096"},       {&OrderDate, "938"},
        {&ReferralDate, "330"},        {&DateLastSeen, "304"},        {&DateOnsetCurrent, "431"},
        {&DateAccuteManifestation, "453"}, {&DateOnsetSimilar, "438"}, {&DateAccident, "439"},
        {&DateLastPeriod, "484"},      {&EstimatedDOB, "ABC"},        {&DateDisabilityBegin, "360"},
        {&DateDisabilityEnd, "361"},   {&DateLastWorked, "297"},      {&DateReturnToWork, "296"},
        {&DateAssumedCare, "090"},     {&DateRelinquishedCare, "091"},
    };
    for (const auto &q : qualifiers) q.Date->SetDateQualifier(q.Qualifier);
    PatientAmountPaid.SetAmountQualifierCode("F5");
    PurchasedServiceAmount.SetAmountQualifierCode("NE");
    RenderingProvider.Specialty.SetProviderCode("PE");
}

// Field order.
std::vector<TDTP *> TX12ProfessionalClaim::Dates()
{
    return {&AdmitDate,           &DischargeDate,     &OrderDate,       &ReferralDate,    &DateLastSeen,
            &DateOnsetCurrent,    &DateAccuteManifestation, &DateOnsetSimilar, &DateAccident, &DateLastPeriod,
            &EstimatedDOB,        &DateDisabilityBegin, &DateDisabilityEnd, &DateLastWorked, &DateReturnToWork,
            &DateAssumedCare,     &DateRelinquishedCare};
}

std::vector<TX12DataSegment *> TX12ProfessionalClaim::SeparatorSegments()
{
    std::vector<TX12DataSegment *> parts{&CLM};
    for (TDTP *d : Dates()) parts.push_back(d);
    parts.insert(parts.end(), {&PriorAuthorisation, &OriginalReferenceNumber, &PaperWork, &PatientAmountPaid,
                               &PurchasedServiceAmount, &ClaimNote, &DiagnosisCodes, &RenderingNPI, &ReferringNPI,
                               &ServiceFacilityNPI, &SupervisingNPI});
    return parts;
}

std::vector<TX12Provider *> TX12ProfessionalClaim::Providers()
{
    return {&RenderingProvider, &ReferringProvider, &PurchasedServiceProvder, &ServiceFacility, &SupervisingProvider};
}

std::vector<TX12Loop *> TX12ProfessionalClaim::SeparatorLoops()
{
    const auto providers = Providers();
    return {providers.begin(), providers.end()};
}

void TX12ProfessionalClaim::SetLineBreaks(bool Value)
{
    PutLineBreaks(Value);
    for (TX12Provider *p : Providers()) p->SetLineBreaks(Value);
}

std::vector<TX12DataSegment *> TX12ProfessionalClaim::DataSegments()
{
    return {&CLM,
            &OrderDate, &ReferralDate, &DateLastSeen, &DateOnsetCurrent, &DateAccuteManifestation, &DateOnsetSimilar,
            &DateAccident, &DateLastPeriod, &EstimatedDOB, &DateDisabilityBegin, &DateDisabilityEnd,
            &DateLastWorked, &DateReturnToWork, &AdmitDate, &DischargeDate, &DateAssumedCare, &DateRelinquishedCare,
            &PaperWork, &PatientAmountPaid, &PurchasedServiceAmount, &PriorAuthorisation, &OriginalReferenceNumber,
            &ClaimNote, &DiagnosisCodes,
            &ReferringProvider.ProviderName, &ReferringProvider.Specialty, &ReferringProvider.SecondaryID,
            &ReferringNPI,
            &RenderingProvider.ProviderName, &RenderingProvider.Specialty, &RenderingProvider.SecondaryID,
            &RenderingNPI,
            &PurchasedServiceProvder.ProviderName, &PurchasedServiceProvder.SecondaryID,
            &ServiceFacility.ProviderName, &ServiceFacility.Address, &ServiceFacility.CityStateZip,
            &ServiceFacility.SecondaryID, &ServiceFacilityNPI,
            &SupervisingProvider.ProviderName, &SupervisingProvider.SecondaryID, &SupervisingNPI};
}

// ---------------------------------------------------------------- service line

TX12ProfessionalClaimLine::TX12ProfessionalClaimLine(const QString &ElementSeparator,
                                                     const QString &SegmentTerminator, const QString &Delimiter)
    : TX12Loop(ElementSeparator, SegmentTerminator, Delimiter, TrimThenFirstChar), X12_PART(ClaimLineNo),
      X12_PART(ServiceLine), X12_PART(ControlNo), X12_PART(ServiceDate), X12_PART(RenderingProvider),
      X12_PART(ReferringProvider), X12_PART(SupervisingProvider), X12_PART(ServiceFacility), X12_PART(SalesTax),
      X12_PART(LineNote)
{
    ControlNo.SetReferenceIDQaulifier("6R");
    ServiceDate.SetDateQualifier("472");
    SalesTax.SetAmountQualifierCode("T");
}

std::vector<TX12DataSegment *> TX12ProfessionalClaimLine::SeparatorSegments()
{
    return {&ClaimLineNo, &ServiceLine, &ControlNo, &ServiceDate, &SalesTax, &LineNote};
}

std::vector<TX12Loop *> TX12ProfessionalClaimLine::SeparatorLoops()
{
    return {&RenderingProvider, &ReferringProvider, &SupervisingProvider, &ServiceFacility};
}

#undef X12_PART
