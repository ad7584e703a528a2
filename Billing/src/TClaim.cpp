#include "TClaim.h"

#include "CommonRoutines.h"
#include "Dialect.h"
#include "Format.h"
#include "TFileLogger.h"
#include "X12CommonSegments.h"
#include "X12EnvelopeSegments.h"
#include "X12NameSegments.h"
#include "X12PatientSegments.h"

namespace {

using C = TClaim;
const TColumnMap<TClaim> ClaimColumns[] = {
    // claim
    {"PCLAIM.PCLAIMPK", "PCLAIMPK", ReadInt<&C::SetPClaimPK>},
    {"PCLAIM.TRANSACTIONPK", "TRANSACTIONPK", ReadInt<&C::SetTransactionPK>},
    {"PCLAIM.INSURANCEPLANPK", "INSURANCEPLANPK", ReadInt<&C::SetInsurancePlanPK>},
    {"PCLAIM.CLAIMID", "CLAIMID", ReadInt<&C::SetClaimID>},
    {"PCLAIM.CLAIMAMOUNT", "CLAIMAMOUNT", ReadMoney<&C::SetClaimAmount>},
    {"PCLAIM.PATIENTPAID", "PATIENTPAID", ReadMoney<&C::SetPatientPaid>},
    {"PCLAIM.PURCHASEDSERVICEAMOUNT", "PURCHASEDSERVICEAMOUNT", ReadMoney<&C::SetPurchasedServiceAmount>},
    {"PCLAIM.SERVICELOCATION", "SERVICELOCATION", ReadText<&C::SetServiceLocation>},
    {"PCLAIM.CLAIMTYPE", "CLAIMTYPE", ReadText<&C::SetClaimType>},
    {"PCLAIM.PROVIDERSIGNATURE", "PROVIDERSIGNATURE", ReadText<&C::SetProviderSignature>},
    {"PCLAIM.PROVIDERACCEPTCODE", "PROVIDERACCEPTCODE", ReadText<&C::SetProviderAcceptCode>},
    {"PCLAIM.PANUM", "PANUM", ReadText<&C::SetPANum>},
    {"PCLAIM.PATYPE", "PATYPE", ReadText<&C::SetPAType>},
    {"PCLAIM.BENIFITSASSIGNMENT", "BENIFITSASSIGNMENT", ReadText<&C::SetBenifitsAssignment>},
    {"PCLAIM.INFORELEASECODE", "INFORELEASECODE", ReadText<&C::SetInfoReleaseCode>},
    {"PCLAIM.PATSIGNATURESOURCE", "PATSIGNATURESOURCE", ReadText<&C::SetPatSignatureSource>},
    {"PCLAIM.RELATEDCAUSES", "RELATEDCAUSES", ReadText<&C::SetRelatedCauses>},
    {"PCLAIM.SPECIALPROGRAMCODE", "SPECIALPROGRAMCODE", ReadText<&C::SetSpecialProgramCode>},
    {"PCLAIM.PARTICIPATIONAGREE", "PARTICIPATIONAGREE", ReadText<&C::SetParticipationAgree>},
    {"PCLAIM.DELAYREASON", "DELAYREASON", ReadText<&C::SetDelayReason>},
    {"PCLAIM.CLAIMNOTEREFCODE", "CLAIMNOTEREFCODE", ReadText<&C::SetClaimNoteRefCode>},
    {"PCLAIM.CLAIMNOTE", "CLAIMNOTE", ReadText<&C::SetClaimNote>},
    {"PCLAIM.X12TYPE", "X12TYPE", ReadInt<&C::SetX12Type>},
    {"PCLAIM.CLAIMDATE", "CLAIMDATE", ReadDate<&C::SetClaimDate>},
    {"PCLAIM.SUBMITDATE", "SUBMITDATE", ReadDate<&C::SetSubmitDate>},
    {"PCLAIM.ExportPrimaryDiagWithAdditional", "ExportPrimaryDiagWithAdditional", ReadFlag<&C::SetExportPrimaryDiagWithAdditional>},
    {"PCLAIM.ICD10", "ICD10", ReadFlag<&C::SetICD10>},
    {"PCLAIM.OutpatientProcedureAsLineItem", "OutpatientProcedureAsLineItem", ReadInt<&C::SetOutpatientProcedureAsLineItem>},
    {"PCLAIM.ExportHCPCS", "ExportHCPCS", ReadInt<&C::SetExportHCPCS>},
    {"PCLAIM.PayerControlNumber", "PayerControlNumber", ReadText<&C::SetPayerControlNumber>},
    // claim dates
    {"PCLAIM.ORDERDATE", "ORDERDATE", ReadDate<&C::SetOrderDate>},
    {"PCLAIM.INITIALTREATDATE", "INITIALTREATDATE", ReadDate<&C::SetInitialTreatmentDate>},
    {"PCLAIM.REFERRALDATE", "REFERRALDATE", ReadDate<&C::SetReferralDate>},
    {"PCLAIM.DATELASTSEEN", "DATELASTSEEN", ReadDate<&C::SetDateLastSeen>},
    {"PCLAIM.DATEONSET", "DATEONSET", ReadDate<&C::SetDateOnset>},
    {"PCLAIM.DATESIMILARONSET", "DATESIMILARONSET", ReadDate<&C::SetDateSimilarOnset>},
    {"PCLAIM.DATEACCUTEMANIFEST", "DATEACCUTEMANIFEST", ReadDate<&C::SetDateAccuteManifest>},
    {"PCLAIM.DATEACCIDENT", "DATEACCIDENT", ReadDate<&C::SetDateAccident>},
    {"PCLAIM.DATELASTPERIOD", "DATELASTPERIOD", ReadDate<&C::SetDateLastPeriod>},
    {"PCLAIM.DATELASTXRAY", "DATELASTXRAY", ReadDate<&C::SetDateLastXRay>},
    {"PCLAIM.DATEESTDOB", "DATEESTDOB", ReadDate<&C::SetDateEstDOB>},
    {"PCLAIM.DATEHEARVISPRESC", "DATEHEARVISPRESC", ReadDate<&C::SetDateHearVisPresc>},
    {"PCLAIM.DATEDISBEGIN", "DATEDISBEGIN", ReadDate<&C::SetDateDisBegin>},
    {"PCLAIM.DATEDISEND", "DATEDISEND", ReadDate<&C::SetDateDisEnd>},
    {"PCLAIM.DATELASTWORK", "DATELASTWORK", ReadDate<&C::SetDateLastWork>},
    {"PCLAIM.DATECANWORK", "DATECANWORK", ReadDate<&C::SetDateCanWork>},
    {"PCLAIM.ADMITDATE", "ADMITDATE", ReadDate<&C::SetAdmitDate>},
    {"PCLAIM.DISCHARGEDATE", "DISCHARGEDATE", ReadDate<&C::SetDischargeDate>},
    {"PCLAIM.DATEASSUMEDCARE", "DATEASSUMEDCARE", ReadDate<&C::SetDateAssumedCare>},
    {"PCLAIM.DATERELINQCARE", "DATERELINQCARE", ReadDate<&C::SetDateRelinqCare>},
    {"PCLAIM.STATEMENTFROM", "STATEMENTFROM", ReadDate<&C::SetStatementFrom>},
    {"PCLAIM.STATEMENTTO", "STATEMENTTO", ReadDate<&C::SetStatementTo>},
    {"PCLAIM.PRINCIPALPROCDATE", "PRINCIAPALPROCDATE", ReadDate<&C::SetPrincipalProcedureDate>},
    // paperwork report
    {"PCLAIM.REPORTTYPE", "REPORTTYPE", ReadText<&C::SetReportType>},
    {"PCLAIM.REPORTTRANS", "REPORTTRANS", ReadText<&C::SetReportTrans>},
    {"PCLAIM.REPIDCODEQUAL", "REPIDCODEQUAL", ReadText<&C::SetRepIDCodeQual>},
    {"PCLAIM.REPORTIDCODE", "REPORTIDCODE", ReadText<&C::SetReportIDCode>},
    // stored provider segments
    {"PCLAIM.REFP_NM1", "REFP_NM1", ReadText<&C::SetRefProviderNM1>},
    {"PCLAIM.REFP_PRV", "REFP_PRV", ReadText<&C::SetRefProviderPRV>},
    {"PCLAIM.REFP_REF", "REFP_REF", ReadText<&C::SetRefProviderREF>},
    {"PCLAIM.REFP_NPI", "REFP_NPI", ReadText<&C::SetRefProviderNPI>},
    {"PCLAIM.RENP_NM1", "RENP_NM1", ReadText<&C::SetRenProviderNM1>},
    {"PCLAIM.RENP_PRV", "RENP_PRV", ReadText<&C::SetRenProviderPRV>},
    {"PCLAIM.RENP_REF", "RENP_REF", ReadText<&C::SetRenProviderREF>},
    {"PCLAIM.RENP_NPI", "RENP_NPI", ReadText<&C::SetRenProviderNPI>},
    {"PCLAIM.PSP_NM1", "PSP_NM1", ReadText<&C::SetPSP_NM1>},
    {"PCLAIM.PSP_REF", "PSP_REF", ReadText<&C::SetPSP_REF>},
    {"PCLAIM.SFL_NM1", "SFL_NM1", ReadText<&C::SetServiceFacility_NM1>},
    {"PCLAIM.SFL_N3", "SFL_N3", ReadText<&C::SetServiceFacilityN3>},
    {"PCLAIM.SFL_N4", "SFL_N4", ReadText<&C::SetServiceFacilityN4>},
    {"PCLAIM.SFL_REF", "SFL_REF", ReadText<&C::SetServiceFacilityREF>},
    {"PCLAIM.SFL_NPI", "SFL_NPI", ReadText<&C::SetServiceFacilityNPI>},
    {"PCLAIM.SUPP_NM1", "SUPP_NM1", ReadText<&C::SetSupervisingProviderNM1>},
    {"PCLAIM.SUPP_REF", "SUPP_REF", ReadText<&C::SetSupervisingProviderREF>},
    {"PCLAIM.SUPP_NPI", "SUPP_NPI", ReadText<&C::SetSupervisingProviderNPI>},
    // code texts
    {"PCLAIM.DIAGCODES", "DIAGCODES", ReadText<&C::SetDiagnosisCodes>},
    {"PCLAIM.CLAIMCODES", "CLAIMCODES", ReadText<&C::SetClaimCodes>},
    {"PCLAIM.OTHERDIAGS", "OTHERDIAGS", ReadText<&C::SetOtherDiagnosisCodes>},
    {"PCLAIM.PRINCIPALPROC", "PRINCIPALPROC", ReadText<&C::SetPrincipalProcedure>},
    {"PCLAIM.OTHERPROC", "OTHERPROC", ReadText<&C::SetOtherProcedures>},
    {"PCLAIM.CA", "CA", ReadText<&C::SetCA>},
    {"PCLAIM.LA", "LA", ReadText<&C::SetLA>},
    {"PCLAIM.CD", "CD", ReadText<&C::SetCD>},
    {"PCLAIM.NA", "NA", ReadText<&C::SetNA>},
    {"PCLAIM.OCCURRENCESPAN", "OCCURRENCESPAN", ReadText<&C::SetOccurrenceSpan>},
    {"PCLAIM.OCCURRENCEDATE", "OCCURRENCEDATE", ReadText<&C::SetOccurrenceDate>},
    {"PCLAIM.VALUECODES", "VALUECODES", ReadText<&C::SetValueCodes>},
    {"PCLAIM.CONDITIONCODES", "CONDITIONCODES", ReadText<&C::SetConditionCodes>},
    {"PCLAIM.TREATMENTCODES", "TREATMENTCODES", ReadText<&C::SetTreatmentCodes>},
    // invoice
    {"TX.ADMISSIONPK", "ADMISSIONPK", ReadInt<&C::SetAdmissionPK>},
    {"TX.BILLINGPROVIDERPK", "BILLINGPROVIDERPK", ReadInt<&C::SetBillingProviderPK>},
    {"TX.PAYTOPROVIDERPK", "PAYTOPROVIDERPK", ReadInt<&C::SetPayToProviderPK>},
    // billing provider
    {"BILLINGPROVIDER.BILLINGPROVIDERID", "BILLINGPROVIDERID", ReadText<&C::SetBillingProviderID>},
    {"BILLINGPROVIDER.LASTORGNAME", "BPLASTORGNAME", ReadText<&C::SetBillingProviderLastOrgName>},
    {"BILLINGPROVIDER.FNAME", "BPFNAME", ReadText<&C::SetBillingProviderFirstName>},
    {"BILLINGPROVIDER.MNAME", "BPPROVMNAME", ReadText<&C::SetBillingProviderMiddleName>},
    {"BILLINGPROVIDER.ENTITYTYPEQUALIFIER", "BPENTITYTYPEQUALIFIER", ReadText<&C::SetBillingProviderEntityTypeQualifier>},
    {"BILLINGPROVIDER.ENTITYIDCODE", "BPENTITYIDCODE", ReadText<&C::SetBillingProviderEntityIDCode>},
    {"BILLINGPROVIDER.IDCODE", "BPIDCODE", ReadText<&C::SetBillingProviderIDCode>},
    {"BILLINGPROVIDER.IDCODEQUALIFIER", "BPIDCODEQUALIFIER", ReadText<&C::SetBillingProviderIDCodeQualifier>},
    {"BILLINGPROVIDER.ADD1", "BPADD1", ReadText<&C::SetBillingProviderAddress1>},
    {"BILLINGPROVIDER.ADD2", "BPADD2", ReadText<&C::SetBillingProviderAddress2>},
    {"BILLINGPROVIDER.CITY", "BPCITY", ReadText<&C::SetBillingProviderCity>},
    {"BILLINGPROVIDER.STATE", "BPSTATE", ReadText<&C::SetBillingProviderState>},
    {"BILLINGPROVIDER.POSTALCODE", "BPPOSTALCODE", ReadText<&C::SetBillingProviderPostalCode>},
    {"BILLINGPROVIDER.COUNTRYCODE", "BPCOUNTRYCODE", ReadText<&C::SetBillingProviderCountryCode>},
    {"BILLINGPROVIDER.MEDICARENUMBER", "MEDICARENUMBER", ReadText<&C::SetBillingProviderMedicareNumber>},
    {"BILLINGPROVIDER.MEDICAIDNUMBER", "MEDICAIDNUMBER", ReadText<&C::SetBillingProviderMedicaidNumber>},
    {"BILLINGPROVIDER.BSNUMBER", "BSNUMBER", ReadText<&C::SetBillingProviderBSNumber>},
    {"BILLINGPROVIDER.BCNUMBER", "BCNUMBER", ReadText<&C::SetBillingProviderBCNumber>},
    {"BILLINGPROVIDER.UPIN", "UPIN", ReadText<&C::SetBillingProviderUPIN>},
    {"BILLINGPROVIDER.CHAMPUSNUMBER", "CHAMPUSNUMBER", ReadText<&C::SetBillingProviderCHAMPUSNumber>},
    {"BILLINGPROVIDER.NPI", "BILLPROVNPI", ReadText<&C::SetBillingProviderNPI>},
    // admission
    {"ADMISSION.INSURANCEHISTORYPK", "INSURANCEHISTORYPK", ReadInt<&C::SetInsuranceHistoryPK>},
    {"ADMISSION.PREGNENT", "PREGNENT", ReadText<&C::SetPregnant>},
    {"ADMISSION.WEIGHT", "WEIGHT", ReadInt<&C::SetWeight>},
    {"ADMISSION.InPatient", "InPatient", ReadFlag<&C::SetInPatient>},
    // subscriber's coverage
    {"INSURANCEHISTORY.PATIENTPK", "PATIENTPK", ReadInt<&C::SetPatientPK>},
    {"INSURANCEHISTORY.RELATIONSHIPPK", "RELATIONSHIPPK", ReadInt<&C::SetRelationshipPK>},
    {"INSURANCEHISTORY.INSURANCEPLANPK", "HIST_INSURANCEPLANPK", ReadInt<&C::SetHistoryInsurancePlanPK>},
    {"INSURANCEHISTORY.GROUPNO", "GROUPNO", ReadText<&C::SetGroupNo>},
    {"INSURANCEHISTORY.GROUPNAME", "GROUPNAME", ReadText<&C::SetGroupName>},
    {"INSURANCEHISTORY.INSURANCESEQUENCE", "INSURANCESEQUENCE", ReadText<&C::SetInsuranceSequence>},
    {"INSURANCEHISTORY.FILINGCODE", "FILINGCODE", ReadText<&C::SetFilingCode>},
    {"INSURANCEHISTORY.INSURANCETYPE", "INSURANCETYPE", ReadText<&C::SetInsuranceType>},
    {"INSURANCEHISTORY.PATIENTNO", "PATIENTNO", ReadText<&C::SetPatientNo>},
    {"INSURANCEHISTORY.PRIMARYIDQUALIFIER", "PRIMARYIDQUALIFIER", ReadText<&C::SetPrimaryIDQualifier>},
    {"INSURANCEHISTORY.PRIMARYID", "PRIMARYID", ReadText<&C::SetPrimaryID>},
    {"INSURANCEHISTORY.ENTITYTYPEQUALIFIER", "SBRENTITYTYPEQUALIFIER", ReadText<&C::SetSubsriberEntityTypeQualifier>},
    {"INSURANCEHISTORY.ENTITYIDCODE", "SBRENTITYIDCODE", ReadText<&C::SetSubsriberEntityIDCode>},
    {"INSURANCEHISTORY.PRIMARYLAST", "PRIMARYLAST", ReadText<&C::SetPrimaryLast>},
    {"INSURANCEHISTORY.PRIMARYFIRST", "PRIMARYFIRST", ReadText<&C::SetPrimaryFirst>},
    {"INSURANCEHISTORY.PRIMARYADD1", "PRIMARYADD1", ReadText<&C::SetPrimaryAddress1>},
    {"INSURANCEHISTORY.PRIMARYADD2", "PRIMARYADD2", ReadText<&C::SetPrimaryAddress2>},
    {"INSURANCEHISTORY.PRIMARYCITY", "PRIMARYCITY", ReadText<&C::SetPrimaryCity>},
    {"INSURANCEHISTORY.PRIMARYSTATE", "PRIMARYSTATE", ReadText<&C::SetPrimaryState>},
    {"INSURANCEHISTORY.PRIMARYZIP", "PRIMARYZIP", ReadText<&C::SetPrimaryZip>},
    {"INSURANCEHISTORY.PRIMARYCOUNTRY", "PRIMARYCOUNTRY", ReadText<&C::SetPrimaryCountry>},
    {"RELATIONSHIP.EDIID", "RELATIONSHIPID", ReadText<&C::SetRelationShipEID>},
    // patient
    {"PATIENT.LNAME", "PATIENTLNAME", ReadText<&C::SetPatientLastName>},
    {"PATIENT.FNAME", "PATIENTFNAME", ReadText<&C::SetPatientFirstName>},
    {"PATIENT.MNAME", "PATIENTMNAME", ReadText<&C::SetPatientMiddleName>},
    {"PATIENT.GENDER", "PATIENTGENDER", ReadText<&C::SetPatientGender>},
    {"PATIENT.ADD1", "PATIENTADD1", ReadText<&C::SetPatientAddress1>},
    {"PATIENT.ADD2", "PATIENTADD2", ReadText<&C::SetPatientAddress2>},
    {"PATIENT.CITY", "PATIENTCITY", ReadText<&C::SetPatientCity>},
    {"PATIENT.STATE", "PATIENTSTATE", ReadText<&C::SetPatientState>},
    {"PATIENT.POSTCODE", "PATIENTZIP", ReadText<&C::SetPatientZip>},
    {"PATIENT.COUNTRY", "PATIENTCOUNTRY", ReadText<&C::SetPatientCountry>},
    {"PATIENT.DOB", "PATIENTDOB", ReadDate<&C::SetPatientDOB>},
    {"PATIENT.DOD", "PATIENTDOD", ReadDate<&C::SetPatientDOD>},
    // payer
    {"INSURANCEPLAN.DESCRIPT", "INS_LASTORGNAME", ReadText<&C::SetInsuranceLastOrgName>},
    {"INSURANCEPLAN.ENTITYTYPEQUALIFIER", "INS_ENTITYTYPEQUALIFIER", ReadText<&C::SetInsuranceEntityTypeQualifier>},
    {"INSURANCEPLAN.ENTITYIDCODE", "INS_ENTITYIDCODE", ReadText<&C::SetInsuranceEntityIDCode>},
    {"INSURANCEPLAN.IDCODEQUALIFIER", "INS_IDCODEQUALIFIER", ReadText<&C::SetInsuranceIDCodeQualifier>},
    {"INSURANCEPLAN.IDCODE", "INS_IDCODE", ReadText<&C::SetInsuranceIDCode>},
    {"INSURANCEPLAN.INSURANCEPK", "INSURANCEPK", ReadInt<&C::SetInsurancePK>},
    {"INSURANCE.BILLINGADD1", "BILLINGADD1", ReadText<&C::SetInsuranceBillingAddress1>},
    {"INSURANCE.BILLINGADD2", "BILLINGADD2", ReadText<&C::SetInsuranceBillingAddress2>},
    {"INSURANCE.BILLINGCITY", "BILLINGCITY", ReadText<&C::SetInsuranceBillingCity>},
    {"INSURANCE.BILLINGSTATE", "BILLINGSTATE", ReadText<&C::SetInsuranceBillingState>},
    {"INSURANCE.BILLINGZIP", "BILLINGZIP", ReadText<&C::SetInsuranceBillingZip>},
    {"INSURANCE.BILLINGCOUNTRY", "BILLINGCOUNTRY", ReadText<&C::SetInsuranceBillingCountry>},
    {"INSURANCE.PROVIDERIDTYPE", "PROVIDERIDTYPE", ReadText<&C::SetInsuranceProviderType>},
    // EDI receiver
    {"INSURANCERECEIVER.RECEIVERPK", "RECEIVERPK", ReadInt<&C::SetReceiverPK>},
    {"RECEIVER.ENTITYTYPEQUALIFIER", "REC_ENTITYTYPEQULIFIER", ReadText<&C::SetReceiverEntityTypeQualifier>},
    {"RECEIVER.ENTITYIDCODE", "REC_ENTITYIDCODE", ReadText<&C::SetReceiverEntityIDCode>},
    {"RECEIVER.IDCODEQUALIFIER", "REC_IDCODEQUALIFIER", ReadText<&C::SetReceiverIDCodeQualifier>},
    {"RECEIVER.IDCODE", "REC_IDCODE", ReadText<&C::SetReceiverIDCode>},
    {"RECEIVER.RECEIVERNAME", "RECEIVERNAME", ReadText<&C::SetReceiverName>},
};

// The admission's principal procedure, as the computed column PrimaryProcedure reads it.
const TColumnMap<TClaim> PrimaryProcedureColumn[] = {{"", "PrimaryProcedure", ReadText<&C::SetPrimaryProcedure>}};

using L = TClaimLine;
const TColumnMap<TClaimLine> LineColumns[] = {
    {"SERVICEPCLAIM.SERVICEPCLAIMPK", "SERVICEPCLAIMPK", ReadInt<&L::SetServicePClaimPK>},
    {"SERVICEPCLAIM.SERVICEDATE", "SERVICEDATE", ReadDate<&L::SetServiceDate>},
    {"SERVICEPCLAIM.PROCEDUREID", "PROCEDUREID", ReadText<&L::SetProcedureID>},
    {"SERVICEPCLAIM.QUANTITY", "QUANTITY", ReadInt<&L::SetQuantity>},
    {"SERVICEPCLAIM.UNITCOST", "UNITCOST", ReadMoney<&L::SetUnitCost>},
    {"SERVICEPCLAIM.AMTCLAIMED", "AMTCLAIMED", ReadMoney<&L::SetAmountClaimed>},
    {"SERVICEPCLAIM.AMTPAID", "AMTPAID", ReadMoney<&L::SetAmountPaid>},
    {"SERVICEPCLAIM.TAXAMOUNT", "TAXAMOUNT", ReadMoney<&L::SetTaxAmount>},
    {"SERVICEPCLAIM.CLAIMLINENO", "CLAIMLINENO", ReadInt<&L::SetClaimLineNo>},
    {"SERVICEPCLAIM.MEASUREMENTCODE", "MEASUREMENTCODE", ReadText<&L::SetMeasurementCode>},
    {"SERVICEPCLAIM.FACILITYCODE", "SERVICEFACILITYCODE", ReadText<&L::SetServiceFacilityCode>},
    {"SERVICEPCLAIM.DIAGCODEPOINTER", "DIAGCODEPOINTER", ReadText<&L::SetDiagCodePointer>},
    {"SERVICEPCLAIM.EMERGENCY", "EMERGENCY", ReadText<&L::SetEmergency>},
    {"SERVICEPCLAIM.EPSDT", "EPSDT", ReadText<&L::SetEPSDT>},
    {"SERVICEPCLAIM.FAMILYPLANNING", "FAMILYPLANNING", ReadText<&L::SetFamilyPlanning>},
    {"SERVICEPCLAIM.COPAYSTATUS", "COPAYSTATUS", ReadText<&L::SetCopayStatus>},
    {"SERVICEPCLAIM.ANESTHESIAMODUNITS", "ANESTHESIAMODUNITS", ReadText<&L::SetAnesthesiaModUnits>},
    {"SERVICEPCLAIM.DIAGPRECEDENCE", "DIAGPRECEDENCE", ReadText<&L::SetDiagnosisPrecedence>},
    {"SERVICEPCLAIM.LINENOTEREFCODE", "LINENOTEREFCODE", ReadText<&L::SetLineNoteRefCode>},
    {"SERVICEPCLAIM.LINENOTE", "LINENOTE", ReadText<&L::SetLineNote>},
    {"SERVICEPCLAIM.REVENUECODE", "REVENUECODE", ReadText<&L::SetRevenueCode>},
    {"SERVICEPCLAIM.SERVICEEVENTPK", "SERIVICEEVENTPK", ReadInt<&L::SetSericeEventPK>},
    {"SERVICEEVENT.CODESETPK", "CODESETPK", ReadInt<&L::SetCodesetPK>},
    {"SERVICEEVENT.LINEITEMTYPE", "LINEITEMTYPE", ReadInt<&L::SetLineItemType>},
    {"CODESET.CODETYPEPK", "CODETYPEPK", ReadInt<&L::SetCodeTypePK>},
    {"CODESET.CODEID", "CODEID", ReadText<&L::SetCodeID>},
    {"CODESET.MOD1", "MOD1", ReadText<&L::SetMod1>},
    {"CODESET.MOD2", "MOD2", ReadText<&L::SetMod2>},
    {"CODESET.MOD3", "MOD3", ReadText<&L::SetMod3>},
    {"CODESET.MOD4", "MOD4", ReadText<&L::SetMod4>},
    {"CODESET.IIDQUAL", "IIDQUAL", ReadText<&L::SetInstutionalIDQualifier>},
    {"CODESET.PIDQUAL", "PIDQUAL", ReadText<&L::SetProfessionalIDQualifier>},
};

// Stored segment texts are always written with these separators.
const char *const StoredElementSeparator = "*";
const char *const StoredSegmentTerminator = "~";
const char *const StoredDelimiter = ":";

} // namespace

// ---- TClaim

QString TClaim::RenderingProviderName() const
{
    TNM1 nm1(StoredElementSeparator, StoredSegmentTerminator, StoredDelimiter);
    nm1.SetDataSegment(FRenProviderNM1);
    return nm1.FirstName() + " " + nm1.LastOrgName();
}

Currency TClaim::LineTotal() const
{
    Currency total;
    for (const auto &line : FClaimLines) total += line->AmountClaimed();
    return total;
}

QString TClaim::MRN() const { return MakeRecordNumber(FPatientPK, FPatientFirstName, FAdmissionPK); }

bool TClaim::Outpatient() const { return FServiceLocation.size() >= 2 && FServiceLocation[1] == '3'; }

QString TClaim::PrincipalProcedureCode(const QString &qualifier) const
{
    THI hi(StoredElementSeparator, StoredSegmentTerminator, StoredDelimiter);
    hi.SetDataSegment(FPrincipalProcedure);
    return hi.Code1.CodeListQulifier() == qualifier ? hi.Code1.Code() : QString();
}

QString TClaim::PrimaryCPT() const { return PrincipalProcedureCode("BP"); }
QString TClaim::PrimaryICD9() const { return PrincipalProcedureCode("BR"); }

bool TClaim::TotalsMatch() const { return FormatCurr("#0.00", FClaimAmount) == FormatCurr("#0.00", LineTotal()); }

QStringList TClaim::GetX12(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter,
                           int CurrentLevel, int ParentLevel) const
{
    const bool subscriberIsPatient = FRelationShipEID == "18";
    QStringList out;
    auto add = [&out](TX12DataSegment &segment) { out << segment.DataSegment(); };
    auto addressLines = [&](const QString &add1, const QString &add2, const QString &city, const QString &state,
                            const QString &zip, const QString &country) {
        TN3 n3(ElementSeparator, SegmentTerminator, Delimiter);
        n3.SetAddressLine1(add1);
        n3.SetAddressLine2(add2);
        add(n3);
        TN4 n4(ElementSeparator, SegmentTerminator, Delimiter);
        n4.SetCity(city);
        n4.SetState(state);
        n4.SetPostCode(zip);
        n4.SetCountryCode(country);
        add(n4);
    };
    auto demographics = [&]() {
        TDMG dmg(ElementSeparator, SegmentTerminator, Delimiter);
        dmg.SetDateOfBirth(FPatientDOB);
        dmg.SetGender(FPatientGender);
        add(dmg);
    };

    THL subscriberLevel(ElementSeparator, SegmentTerminator, Delimiter);
    subscriberLevel.SetLevelCode("22");
    subscriberLevel.SetHeirarchalIDNumber(CurrentLevel + 1);
    subscriberLevel.SetChildCode(subscriberIsPatient ? "0" : "1");
    if (ParentLevel > 0) subscriberLevel.SetParentIDNumber(QString::number(ParentLevel));
    add(subscriberLevel);

    TSBR sbr(ElementSeparator, SegmentTerminator, Delimiter);
    sbr.SetPayerSequenceNo(FInsuranceSequence);
    if (subscriberIsPatient) sbr.SetRelationshipCode("18");
    sbr.SetReferenceIdentifier(FGroupNo);
    sbr.SetGroupName(FGroupName.trimmed());
    sbr.SetInsuranceTypeCode(FInsuranceType);
    sbr.SetClaimFileIndicatorCode(FFilingCode);
    add(sbr);

    if (subscriberIsPatient && FPatientDOD > 1) {
        TPAT pat(ElementSeparator, SegmentTerminator, Delimiter);
        pat.SetDateOfDeath(FPatientDOD);
        add(pat);
    }

    TNM1 subscriber(ElementSeparator, SegmentTerminator, Delimiter);
    subscriber.SetEntityIDCode(FSubsriberEntityIDCode);
    subscriber.SetEntityTypeQualifier(FSubsriberEntityTypeQualifier);
    subscriber.SetLastOrgName(FPrimaryLast);
    subscriber.SetFirstName(FPrimaryFirst);
    subscriber.SetIDCodeQualifier(FPrimaryIDQualifier);
    subscriber.SetIDCode(FPrimaryID);
    add(subscriber);
    addressLines(FPrimaryAddress1, FPrimaryAddress2, FPrimaryCity, FPrimaryState, FPrimaryZip, FPrimaryCountry);
    if (subscriberIsPatient) demographics();

    TNM1 payer(ElementSeparator, SegmentTerminator, Delimiter);
    payer.SetEntityIDCode("PR");
    payer.SetEntityTypeQualifier(FInsuranceEntityTypeQualifier);
    payer.SetLastOrgName(FInsuranceLastOrgName);
    payer.SetIDCodeQualifier(FInsuranceIDCodeQualifier);
    payer.SetIDCode(FInsuranceIDCode);
    add(payer);
    addressLines(FInsuranceBillingAddress1, FInsuranceBillingAddress2, FInsuranceBillingCity, FInsuranceBillingState,
                 FInsuranceBillingZip, FInsuranceBillingCountry);

    if (subscriberIsPatient) return out;

    THL patientLevel(ElementSeparator, SegmentTerminator, Delimiter);
    patientLevel.SetLevelCode("23");
    patientLevel.SetHeirarchalIDNumber(CurrentLevel + 2);
    patientLevel.SetChildCode("0");
    patientLevel.SetParentIDNumber(QString::number(CurrentLevel + 1));
    add(patientLevel);

    TPAT pat(ElementSeparator, SegmentTerminator, Delimiter);
    pat.SetRelationshipCode(FRelationShipEID);
    if (FPatientDOD > 1) pat.SetDateOfDeath(FPatientDOD);
    pat.SetPregnent(FPregnant == "T");
    if (FWeight > 1) {
        pat.SetUnitMeasurementCode("01");
        pat.SetWeight(FWeight);
    }
    add(pat);

    TNM1 patient(ElementSeparator, SegmentTerminator, Delimiter);
    patient.SetEntityIDCode("QC");
    patient.SetEntityTypeQualifier("1");
    patient.SetLastOrgName(FPatientLastName);
    patient.SetFirstName(FPatientFirstName);
    patient.SetMiddleName(FPatientMiddleName);
    patient.SetIDCodeQualifier("MI");
    patient.SetIDCode(FPatientNo);
    add(patient);
    addressLines(FPatientAddress1, FPatientAddress2, FPatientCity, FPatientState, FPatientZip, FPatientCountry);
    demographics();
    return out;
}

// ---- TClaims

TClaim *TClaims::GetClaimByID(int AClaimID) const
{
    return FindFirst([AClaimID](const TClaim &c) { return c.ClaimID() == AClaimID; });
}

QStringList TClaims::GetClaimSQL()
{
    const TDialect d(ConnectionProfile(dgMain).Engine);
    QStringList items = SelectItems(ClaimColumns);
    items << "Case When ADMISSION.PRINCIPALPROCEDUREPK Is Not Null Then (Select "
                 + d.Concat({"PP.CODEID", "': '", "PP.SHORTDESC"})
                 + " From CODESET PP Where PP.CODESETPK = ADMISSION.PRINCIPALPROCEDUREPK)"
                   " Else 'Professional/Lab Services' End PrimaryProcedure";
    items << SelectItems(LineColumns);
    return {
        "SELECT " + items.join(", "),
        "FROM PCLAIM",
        "INNER JOIN TX ON PCLAIM.TRANSACTIONPK = TX.TRANSACTIONPK",
        // a claim without a service line is never loaded
        "INNER JOIN SERVICEPCLAIM ON SERVICEPCLAIM.PCLAIMPK = PCLAIM.PCLAIMPK",
        "INNER JOIN ADMISSION ON TX.ADMISSIONPK = ADMISSION.ADMISSIONPK",
        "INNER JOIN BILLINGPROVIDER ON TX.BILLINGPROVIDERPK = BILLINGPROVIDER.BILLINGPROVIDERPK",
        // the subscriber, patient, payer and receiver of the admission's coverage row
        "INNER JOIN INSURANCEHISTORY ON ADMISSION.INSURANCEHISTORYPK = INSURANCEHISTORY.INSURANCEHISTORYPK",
        "INNER JOIN RELATIONSHIP ON INSURANCEHISTORY.RELATIONSHIPPK = RELATIONSHIP.RELATIONSHIPPK",
        "INNER JOIN PATIENT ON INSURANCEHISTORY.PATIENTPK = PATIENT.PATIENTPK",
        "INNER JOIN INSURANCEPLAN ON INSURANCEHISTORY.INSURANCEPLANPK = INSURANCEPLAN.INSURANCEPLANPK",
        "INNER JOIN INSURANCE ON INSURANCEPLAN.INSURANCEPK = INSURANCE.INSURANCEPK",
        "INNER JOIN INSURANCERECEIVER ON INSURANCE.INSURANCEPK = INSURANCERECEIVER.INSURANCEPK",
        "INNER JOIN RECEIVER ON INSURANCERECEIVER.RECEIVERPK = RECEIVER.RECEIVERPK",
        "LEFT JOIN SERVICEEVENT ON SERVICEPCLAIM.SERVICEEVENTPK = SERVICEEVENT.SERVICEEVENTPK",
        "LEFT JOIN CODESET ON SERVICEEVENT.CODESETPK = CODESET.CODESETPK",
        "WHERE BILLINGPROVIDER.BILLINGPROVIDERPK = :BILLINGPROVIDERPK",
        "AND INSURANCERECEIVER.RECEIVERPK = :RECEIVERPK",
        "AND Coalesce(PCLAIM.VOIDED, 'F') <> 'T'",
        "AND PCLAIM.X12TYPE = :X12TYPE",
        "AND INSURANCE.INVOICEPAYER = 'F'",
        "AND INSURANCE.SELFPAY <> 'T'",
    };
}

std::unique_ptr<TClaim> TClaims::ReadClaim(const TDataSet &AQuery)
{
    auto claim = std::make_unique<TClaim>();
    ReadColumns(*claim, AQuery, ClaimColumns);
    ReadColumns(*claim, AQuery, PrimaryProcedureColumn);
    return claim;
}

std::unique_ptr<TClaimLine> TClaims::ReadClaimLine(const TDataSet &AQuery)
{
    auto line = std::make_unique<TClaimLine>();
    ReadColumns(*line, AQuery, LineColumns);
    return line;
}

std::unique_ptr<TClaims> TClaims::Load(QStringList sql, const TParamValues &params)
{
    sql << "ORDER BY PCLAIM.PCLAIMPK, SERVICEPCLAIM.CLAIMLINENO, SERVICEPCLAIM.SERVICEPCLAIMPK";
    TFileLogger::Info(sql.join('\n'));
    auto conn = DataConnection("VEILDACORE");
    TSQLQuery q(*conn);
    OpenLoader(q, sql, params);
    if (q.Eof()) return nullptr;
    auto claims = std::make_unique<TClaims>();
    TClaim *current = nullptr;
    int lastClaimPK = -1;
    for (; !q.Eof(); q.Next()) {
        const int claimPK = q.FieldByName("PCLAIMPK").AsInteger();
        if (claimPK != lastClaimPK) {
            lastClaimPK = claimPK;
            current = claims->Add(ReadClaim(q));
        }
        current->ClaimLines().Add(ReadClaimLine(q));
    }
    return claims;
}

std::unique_ptr<TClaims> TClaims::GetAllForDateRange(const QString &, const QString &, const QString &, const QString &,
                                                     int ABillingProviderPK, int AX12Type, int AReceiverPK,
                                                     TDateTime ADateFrom, TDateTime ADateTo, bool AICD10)
{
    QStringList sql = GetClaimSQL();
    sql << "AND PCLAIM.ADMITDATE >= :DATEFROM"
        << "AND PCLAIM.ADMITDATE < :DATETO"
        << (AICD10 ? "AND Coalesce(PCLAIM.ICD10, 0) <> 0" : "AND Coalesce(PCLAIM.ICD10, 0) = 0");
    return Load(sql, {{"BILLINGPROVIDERPK", ABillingProviderPK},
                      {"RECEIVERPK", AReceiverPK},
                      {"X12TYPE", AX12Type},
                      {"DATEFROM", DateTimeValue(ADateFrom)},
                      {"DATETO", DateTimeValue(ADateTo + 1.0)}});
}

std::unique_ptr<TClaims> TClaims::GetAllForPayer(const QString &, const QString &, const QString &, const QString &,
                                                 int ABillingProviderPK, int AX12Type, int AReceiverPK, bool AICD10,
                                                 int AInsurancePK)
{
    QStringList sql = GetClaimSQL();
    TParamValues params = {{"BILLINGPROVIDERPK", ABillingProviderPK}, {"RECEIVERPK", AReceiverPK}, {"X12TYPE", AX12Type}};
    if (AInsurancePK > 0) {
        sql << "AND INSURANCE.INSURANCEPK = :INSURANCEPK";
        params.push_back({"INSURANCEPK", AInsurancePK});
    }
    sql << (AICD10 ? "AND Coalesce(PCLAIM.ICD10, 0) <> 0" : "AND Coalesce(PCLAIM.ICD10, 0) = 0")
        << "AND PCLAIM.SUBMITDATE IS NULL";
    return Load(sql, params);
}
