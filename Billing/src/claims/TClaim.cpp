#include "TClaim.h"

#include "CommonRoutines.h"
#include "Dialect.h"
#include "Format.h"
#include "TFileLogger.h"
#include "X12CommonSegments.h"
#include "X12EnvelopeSegments.h"
#include "X12NameSegments.h"
#include "X12PatientSegments.h"

const TDataColumns<TClaim> &TClaim::Columns()
{
    using C = TClaim;
    static const TDataColumns<C> columns = {
        // claim
        JoinedColumn("PCLAIM.PCLAIMPK", "PCLAIMPK", &C::FPClaimPK, ftInteger),
        JoinedColumn("PCLAIM.TRANSACTIONPK", "TRANSACTIONPK", &C::FTransactionPK, ftInteger),
        JoinedColumn("PCLAIM.INSURANCEPLANPK", "INSURANCEPLANPK", &C::FInsurancePlanPK, ftInteger),
        JoinedColumn("PCLAIM.CLAIMID", "CLAIMID", &C::FClaimID, ftInteger),
        JoinedColumn("PCLAIM.CLAIMAMOUNT", "CLAIMAMOUNT", &C::FClaimAmount, ftCurrency),
        JoinedColumn("PCLAIM.PATIENTPAID", "PATIENTPAID", &C::FPatientPaid, ftCurrency),
        JoinedColumn("PCLAIM.PURCHASEDSERVICEAMOUNT", "PURCHASEDSERVICEAMOUNT", &C::FPurchasedServiceAmount, ftCurrency),
        JoinedColumn("PCLAIM.SERVICELOCATION", "SERVICELOCATION", &C::FServiceLocation, ftString),
        JoinedColumn("PCLAIM.CLAIMTYPE", "CLAIMTYPE", &C::FClaimType, ftString),
        JoinedColumn("PCLAIM.PROVIDERSIGNATURE", "PROVIDERSIGNATURE", &C::FProviderSignature, ftString),
        JoinedColumn("PCLAIM.PROVIDERACCEPTCODE", "PROVIDERACCEPTCODE", &C::FProviderAcceptCode, ftString),
        JoinedColumn("PCLAIM.PANUM", "PANUM", &C::FPANum, ftString),
        JoinedColumn("PCLAIM.PATYPE", "PATYPE", &C::FPAType, ftString),
        JoinedColumn("PCLAIM.BENIFITSASSIGNMENT", "BENIFITSASSIGNMENT", &C::FBenifitsAssignment, ftString),
        JoinedColumn("PCLAIM.INFORELEASECODE", "INFORELEASECODE", &C::FInfoReleaseCode, ftString),
        JoinedColumn("PCLAIM.PATSIGNATURESOURCE", "PATSIGNATURESOURCE", &C::FPatSignatureSource, ftString),
        JoinedColumn("PCLAIM.RELATEDCAUSES", "RELATEDCAUSES", &C::FRelatedCauses, ftString),
        JoinedColumn("PCLAIM.SPECIALPROGRAMCODE", "SPECIALPROGRAMCODE", &C::FSpecialProgramCode, ftString),
        JoinedColumn("PCLAIM.PARTICIPATIONAGREE", "PARTICIPATIONAGREE", &C::FParticipationAgree, ftString),
        JoinedColumn("PCLAIM.DELAYREASON", "DELAYREASON", &C::FDelayReason, ftString),
        JoinedColumn("PCLAIM.CLAIMNOTEREFCODE", "CLAIMNOTEREFCODE", &C::FClaimNoteRefCode, ftString),
        JoinedColumn("PCLAIM.CLAIMNOTE", "CLAIMNOTE", &C::FClaimNote, ftString),
        JoinedColumn("PCLAIM.X12TYPE", "X12TYPE", &C::FX12Type, ftInteger),
        JoinedColumn("PCLAIM.CLAIMDATE", "CLAIMDATE", &C::FClaimDate, ftDateTime),
        JoinedColumn("PCLAIM.SUBMITDATE", "SUBMITDATE", &C::FSubmitDate, ftDateTime),
        JoinedColumn("PCLAIM.ExportPrimaryDiagWithAdditional", "ExportPrimaryDiagWithAdditional", &C::FExportPrimaryDiagWithAdditional, ftInteger),
        JoinedColumn("PCLAIM.ICD10", "ICD10", &C::FICD10, ftInteger),
        JoinedColumn("PCLAIM.OutpatientProcedureAsLineItem", "OutpatientProcedureAsLineItem", &C::FOutpatientProcedureAsLineItem, ftInteger),
        JoinedColumn("PCLAIM.ExportHCPCS", "ExportHCPCS", &C::FExportHCPCS, ftInteger),
        JoinedColumn("PCLAIM.PayerControlNumber", "PayerControlNumber", &C::FPayerControlNumber, ftString),
        // claim dates
        JoinedColumn("PCLAIM.ORDERDATE", "ORDERDATE", &C::FOrderDate, ftDateTime),
        JoinedColumn("PCLAIM.INITIALTREATDATE", "INITIALTREATDATE", &C::FInitialTreatmentDate, ftDateTime),
        JoinedColumn("PCLAIM.REFERRALDATE", "REFERRALDATE", &C::FReferralDate, ftDateTime),
        JoinedColumn("PCLAIM.DATELASTSEEN", "DATELASTSEEN", &C::FDateLastSeen, ftDateTime),
        JoinedColumn("PCLAIM.DATEONSET", "DATEONSET", &C::FDateOnset, ftDateTime),
        JoinedColumn("PCLAIM.DATESIMILARONSET", "DATESIMILARONSET", &C::FDateSimilarOnset, ftDateTime),
        JoinedColumn("PCLAIM.DATEACCUTEMANIFEST", "DATEACCUTEMANIFEST", &C::FDateAccuteManifest, ftDateTime),
        JoinedColumn("PCLAIM.DATEACCIDENT", "DATEACCIDENT", &C::FDateAccident, ftDateTime),
        JoinedColumn("PCLAIM.DATELASTPERIOD", "DATELASTPERIOD", &C::FDateLastPeriod, ftDateTime),
        JoinedColumn("PCLAIM.DATELASTXRAY", "DATELASTXRAY", &C::FDateLastXRay, ftDateTime),
        JoinedColumn("PCLAIM.DATEESTDOB", "DATEESTDOB", &C::FDateEstDOB, ftDateTime),
        JoinedColumn("PCLAIM.DATEHEARVISPRESC", "DATEHEARVISPRESC", &C::FDateHearVisPresc, ftDateTime),
        JoinedColumn("PCLAIM.DATEDISBEGIN", "DATEDISBEGIN", &C::FDateDisBegin, ftDateTime),
        JoinedColumn("PCLAIM.DATEDISEND", "DATEDISEND", &C::FDateDisEnd, ftDateTime),
        JoinedColumn("PCLAIM.DATELASTWORK", "DATELASTWORK", &C::FDateLastWork, ftDateTime),
        JoinedColumn("PCLAIM.DATECANWORK", "DATECANWORK", &C::FDateCanWork, ftDateTime),
        JoinedColumn("PCLAIM.ADMITDATE", "ADMITDATE", &C::FAdmitDate, ftDateTime),
        JoinedColumn("PCLAIM.DISCHARGEDATE", "DISCHARGEDATE", &C::FDischargeDate, ftDateTime),
        JoinedColumn("PCLAIM.DATEASSUMEDCARE", "DATEASSUMEDCARE", &C::FDateAssumedCare, ftDateTime),
        JoinedColumn("PCLAIM.DATERELINQCARE", "DATERELINQCARE", &C::FDateRelinqCare, ftDateTime),
        JoinedColumn("PCLAIM.STATEMENTFROM", "STATEMENTFROM", &C::FStatementFrom, ftDateTime),
        JoinedColumn("PCLAIM.STATEMENTTO", "STATEMENTTO", &C::FStatementTo, ftDateTime),
        JoinedColumn("PCLAIM.PRINCIPALPROCDATE", "PRINCIAPALPROCDATE", &C::FPrincipalProcedureDate, ftDateTime),
        // paperwork report
        JoinedColumn("PCLAIM.REPORTTYPE", "REPORTTYPE", &C::FReportType, ftString),
        JoinedColumn("PCLAIM.REPORTTRANS", "REPORTTRANS", &C::FReportTrans, ftString),
        JoinedColumn("PCLAIM.REPIDCODEQUAL", "REPIDCODEQUAL", &C::FRepIDCodeQual, ftString),
        JoinedColumn("PCLAIM.REPORTIDCODE", "REPORTIDCODE", &C::FReportIDCode, ftString),
        // stored provider segments
        JoinedColumn("PCLAIM.REFP_NM1", "REFP_NM1", &C::FRefProviderNM1, ftString),
        JoinedColumn("PCLAIM.REFP_PRV", "REFP_PRV", &C::FRefProviderPRV, ftString),
        JoinedColumn("PCLAIM.REFP_REF", "REFP_REF", &C::FRefProviderREF, ftString),
        JoinedColumn("PCLAIM.REFP_NPI", "REFP_NPI", &C::FRefProviderNPI, ftString),
        JoinedColumn("PCLAIM.RENP_NM1", "RENP_NM1", &C::FRenProviderNM1, ftString),
        JoinedColumn("PCLAIM.RENP_PRV", "RENP_PRV", &C::FRenProviderPRV, ftString),
        JoinedColumn("PCLAIM.RENP_REF", "RENP_REF", &C::FRenProviderREF, ftString),
        JoinedColumn("PCLAIM.RENP_NPI", "RENP_NPI", &C::FRenProviderNPI, ftString),
        JoinedColumn("PCLAIM.PSP_NM1", "PSP_NM1", &C::FPSP_NM1, ftString),
        JoinedColumn("PCLAIM.PSP_REF", "PSP_REF", &C::FPSP_REF, ftString),
        JoinedColumn("PCLAIM.SFL_NM1", "SFL_NM1", &C::FServiceFacility_NM1, ftString),
        JoinedColumn("PCLAIM.SFL_N3", "SFL_N3", &C::FServiceFacilityN3, ftString),
        JoinedColumn("PCLAIM.SFL_N4", "SFL_N4", &C::FServiceFacilityN4, ftString),
        JoinedColumn("PCLAIM.SFL_REF", "SFL_REF", &C::FServiceFacilityREF, ftString),
        JoinedColumn("PCLAIM.SFL_NPI", "SFL_NPI", &C::FServiceFacilityNPI, ftString),
        JoinedColumn("PCLAIM.SUPP_NM1", "SUPP_NM1", &C::FSupervisingProviderNM1, ftString),
        JoinedColumn("PCLAIM.SUPP_REF", "SUPP_REF", &C::FSupervisingProviderREF, ftString),
        JoinedColumn("PCLAIM.SUPP_NPI", "SUPP_NPI", &C::FSupervisingProviderNPI, ftString),
        // code texts
        JoinedColumn("PCLAIM.DIAGCODES", "DIAGCODES", &C::FDiagnosisCodes, ftString),
        JoinedColumn("PCLAIM.CLAIMCODES", "CLAIMCODES", &C::FClaimCodes, ftString),
        JoinedColumn("PCLAIM.OTHERDIAGS", "OTHERDIAGS", &C::FOtherDiagnosisCodes, ftString),
        JoinedColumn("PCLAIM.PRINCIPALPROC", "PRINCIPALPROC", &C::FPrincipalProcedure, ftString),
        JoinedColumn("PCLAIM.OTHERPROC", "OTHERPROC", &C::FOtherProcedures, ftString),
        JoinedColumn("PCLAIM.CA", "CA", &C::FCA, ftString),
        JoinedColumn("PCLAIM.LA", "LA", &C::FLA, ftString),
        JoinedColumn("PCLAIM.CD", "CD", &C::FCD, ftString),
        JoinedColumn("PCLAIM.NA", "NA", &C::FNA, ftString),
        JoinedColumn("PCLAIM.OCCURRENCESPAN", "OCCURRENCESPAN", &C::FOccurrenceSpan, ftString),
        JoinedColumn("PCLAIM.OCCURRENCEDATE", "OCCURRENCEDATE", &C::FOccurrenceDate, ftString),
        JoinedColumn("PCLAIM.VALUECODES", "VALUECODES", &C::FValueCodes, ftString),
        JoinedColumn("PCLAIM.CONDITIONCODES", "CONDITIONCODES", &C::FConditionCodes, ftString),
        JoinedColumn("PCLAIM.TREATMENTCODES", "TREATMENTCODES", &C::FTreatmentCodes, ftString),
        // invoice
        JoinedColumn("TX.ADMISSIONPK", "ADMISSIONPK", &C::FAdmissionPK, ftInteger),
        JoinedColumn("TX.BILLINGPROVIDERPK", "BILLINGPROVIDERPK", &C::FBillingProviderPK, ftInteger),
        JoinedColumn("TX.PAYTOPROVIDERPK", "PAYTOPROVIDERPK", &C::FPayToProviderPK, ftInteger),
        // billing provider
        JoinedColumn("BILLINGPROVIDER.BILLINGPROVIDERID", "BILLINGPROVIDERID", &C::FBillingProviderID, ftString),
        JoinedColumn("BILLINGPROVIDER.LASTORGNAME", "BPLASTORGNAME", &C::FBillingProviderLastOrgName, ftString),
        JoinedColumn("BILLINGPROVIDER.FNAME", "BPFNAME", &C::FBillingProviderFirstName, ftString),
        JoinedColumn("BILLINGPROVIDER.MNAME", "BPPROVMNAME", &C::FBillingProviderMiddleName, ftString),
        JoinedColumn("BILLINGPROVIDER.ENTITYTYPEQUALIFIER", "BPENTITYTYPEQUALIFIER", &C::FBillingProviderEntityTypeQualifier, ftString),
        JoinedColumn("BILLINGPROVIDER.ENTITYIDCODE", "BPENTITYIDCODE", &C::FBillingProviderEntityIDCode, ftString),
        JoinedColumn("BILLINGPROVIDER.IDCODE", "BPIDCODE", &C::FBillingProviderIDCode, ftString),
        JoinedColumn("BILLINGPROVIDER.IDCODEQUALIFIER", "BPIDCODEQUALIFIER", &C::FBillingProviderIDCodeQualifier, ftString),
        JoinedColumn("BILLINGPROVIDER.ADD1", "BPADD1", &C::FBillingProviderAddress1, ftString),
        JoinedColumn("BILLINGPROVIDER.ADD2", "BPADD2", &C::FBillingProviderAddress2, ftString),
        JoinedColumn("BILLINGPROVIDER.CITY", "BPCITY", &C::FBillingProviderCity, ftString),
        JoinedColumn("BILLINGPROVIDER.STATE", "BPSTATE", &C::FBillingProviderState, ftString),
        JoinedColumn("BILLINGPROVIDER.POSTALCODE", "BPPOSTALCODE", &C::FBillingProviderPostalCode, ftString),
        JoinedColumn("BILLINGPROVIDER.COUNTRYCODE", "BPCOUNTRYCODE", &C::FBillingProviderCountryCode, ftString),
        JoinedColumn("BILLINGPROVIDER.MEDICARENUMBER", "MEDICARENUMBER", &C::FBillingProviderMedicareNumber, ftString),
        JoinedColumn("BILLINGPROVIDER.MEDICAIDNUMBER", "MEDICAIDNUMBER", &C::FBillingProviderMedicaidNumber, ftString),
        JoinedColumn("BILLINGPROVIDER.BSNUMBER", "BSNUMBER", &C::FBillingProviderBSNumber, ftString),
        JoinedColumn("BILLINGPROVIDER.BCNUMBER", "BCNUMBER", &C::FBillingProviderBCNumber, ftString),
        JoinedColumn("BILLINGPROVIDER.UPIN", "UPIN", &C::FBillingProviderUPIN, ftString),
        JoinedColumn("BILLINGPROVIDER.CHAMPUSNUMBER", "CHAMPUSNUMBER", &C::FBillingProviderCHAMPUSNumber, ftString),
        JoinedColumn("BILLINGPROVIDER.NPI", "BILLPROVNPI", &C::FBillingProviderNPI, ftString),
        // admission
        JoinedColumn("INSURANCEHISTORY.INSURANCEHISTORYPK", "INSURANCEHISTORYPK", &C::FInsuranceHistoryPK, ftInteger),
        JoinedColumn("ADMISSION.PREGNENT", "PREGNENT", &C::FPregnant, ftString),
        JoinedColumn("ADMISSION.WEIGHT", "WEIGHT", &C::FWeight, ftInteger),
        JoinedColumn("ADMISSION.InPatient", "InPatient", &C::FInPatient, ftBoolean),
        // subscriber's coverage
        JoinedColumn("INSURANCEHISTORY.PATIENTPK", "PATIENTPK", &C::FPatientPK, ftInteger),
        JoinedColumn("INSURANCEHISTORY.RELATIONSHIPPK", "RELATIONSHIPPK", &C::FRelationshipPK, ftInteger),
        JoinedColumn("INSURANCEHISTORY.INSURANCEPLANPK", "HIST_INSURANCEPLANPK", &C::FHistoryInsurancePlanPK, ftInteger),
        JoinedColumn("INSURANCEHISTORY.GROUPNO", "GROUPNO", &C::FGroupNo, ftString),
        JoinedColumn("INSURANCEHISTORY.GROUPNAME", "GROUPNAME", &C::FGroupName, ftString),
        JoinedColumn("INSURANCEHISTORY.INSURANCESEQUENCE", "INSURANCESEQUENCE", &C::FInsuranceSequence, ftString),
        JoinedColumn("INSURANCEHISTORY.FILINGCODE", "FILINGCODE", &C::FFilingCode, ftString),
        JoinedColumn("INSURANCEHISTORY.INSURANCETYPE", "INSURANCETYPE", &C::FInsuranceType, ftString),
        JoinedColumn("INSURANCEHISTORY.PATIENTNO", "PATIENTNO", &C::FPatientNo, ftString),
        JoinedColumn("INSURANCEHISTORY.PRIMARYIDQUALIFIER", "PRIMARYIDQUALIFIER", &C::FPrimaryIDQualifier, ftString),
        JoinedColumn("INSURANCEHISTORY.PRIMARYID", "PRIMARYID", &C::FPrimaryID, ftString),
        JoinedColumn("INSURANCEHISTORY.ENTITYTYPEQUALIFIER", "SBRENTITYTYPEQUALIFIER", &C::FSubsriberEntityTypeQualifier, ftString),
        JoinedColumn("INSURANCEHISTORY.ENTITYIDCODE", "SBRENTITYIDCODE", &C::FSubsriberEntityIDCode, ftString),
        JoinedColumn("INSURANCEHISTORY.PRIMARYLAST", "PRIMARYLAST", &C::FPrimaryLast, ftString),
        JoinedColumn("INSURANCEHISTORY.PRIMARYFIRST", "PRIMARYFIRST", &C::FPrimaryFirst, ftString),
        JoinedColumn("INSURANCEHISTORY.PRIMARYADD1", "PRIMARYADD1", &C::FPrimaryAddress1, ftString),
        JoinedColumn("INSURANCEHISTORY.PRIMARYADD2", "PRIMARYADD2", &C::FPrimaryAddress2, ftString),
        JoinedColumn("INSURANCEHISTORY.PRIMARYCITY", "PRIMARYCITY", &C::FPrimaryCity, ftString),
        JoinedColumn("INSURANCEHISTORY.PRIMARYSTATE", "PRIMARYSTATE", &C::FPrimaryState, ftString),
        JoinedColumn("INSURANCEHISTORY.PRIMARYZIP", "PRIMARYZIP", &C::FPrimaryZip, ftString),
        JoinedColumn("INSURANCEHISTORY.PRIMARYCOUNTRY", "PRIMARYCOUNTRY", &C::FPrimaryCountry, ftString),
        JoinedColumn("RELATIONSHIP.EDIID", "RELATIONSHIPID", &C::FRelationShipEID, ftString),
        // patient
        JoinedColumn("PATIENT.LNAME", "PATIENTLNAME", &C::FPatientLastName, ftString),
        JoinedColumn("PATIENT.FNAME", "PATIENTFNAME", &C::FPatientFirstName, ftString),
        JoinedColumn("PATIENT.MNAME", "PATIENTMNAME", &C::FPatientMiddleName, ftString),
        JoinedColumn("PATIENT.GENDER", "PATIENTGENDER", &C::FPatientGender, ftString),
        JoinedColumn("PATIENT.ADD1", "PATIENTADD1", &C::FPatientAddress1, ftString),
        JoinedColumn("PATIENT.ADD2", "PATIENTADD2", &C::FPatientAddress2, ftString),
        JoinedColumn("PATIENT.CITY", "PATIENTCITY", &C::FPatientCity, ftString),
        JoinedColumn("PATIENT.STATE", "PATIENTSTATE", &C::FPatientState, ftString),
        JoinedColumn("PATIENT.POSTCODE", "PATIENTZIP", &C::FPatientZip, ftString),
        JoinedColumn("PATIENT.COUNTRY", "PATIENTCOUNTRY", &C::FPatientCountry, ftString),
        JoinedColumn("PATIENT.DOB", "PATIENTDOB", &C::FPatientDOB, ftDateTime),
        JoinedColumn("PATIENT.DOD", "PATIENTDOD", &C::FPatientDOD, ftDateTime),
        // payer
        JoinedColumn("INSURANCEPLAN.DESCRIPT", "INS_LASTORGNAME", &C::FInsuranceLastOrgName, ftString),
        JoinedColumn("INSURANCEPLAN.ENTITYTYPEQUALIFIER", "INS_ENTITYTYPEQUALIFIER", &C::FInsuranceEntityTypeQualifier, ftString),
        JoinedColumn("INSURANCEPLAN.ENTITYIDCODE", "INS_ENTITYIDCODE", &C::FInsuranceEntityIDCode, ftString),
        JoinedColumn("INSURANCEPLAN.IDCODEQUALIFIER", "INS_IDCODEQUALIFIER", &C::FInsuranceIDCodeQualifier, ftString),
        JoinedColumn("INSURANCEPLAN.IDCODE", "INS_IDCODE", &C::FInsuranceIDCode, ftString),
        JoinedColumn("INSURANCEPLAN.INSURANCEPK", "INSURANCEPK", &C::FInsurancePK, ftInteger),
        JoinedColumn("INSURANCE.BILLINGADD1", "BILLINGADD1", &C::FInsuranceBillingAddress1, ftString),
        JoinedColumn("INSURANCE.BILLINGADD2", "BILLINGADD2", &C::FInsuranceBillingAddress2, ftString),
        JoinedColumn("INSURANCE.BILLINGCITY", "BILLINGCITY", &C::FInsuranceBillingCity, ftString),
        JoinedColumn("INSURANCE.BILLINGSTATE", "BILLINGSTATE", &C::FInsuranceBillingState, ftString),
        JoinedColumn("INSURANCE.BILLINGZIP", "BILLINGZIP", &C::FInsuranceBillingZip, ftString),
        JoinedColumn("INSURANCE.BILLINGCOUNTRY", "BILLINGCOUNTRY", &C::FInsuranceBillingCountry, ftString),
        JoinedColumn("INSURANCE.PROVIDERIDTYPE", "PROVIDERIDTYPE", &C::FInsuranceProviderType, ftString),
        // EDI receiver
        JoinedColumn("INSURANCERECEIVER.RECEIVERPK", "RECEIVERPK", &C::FReceiverPK, ftInteger),
        JoinedColumn("RECEIVER.ENTITYTYPEQUALIFIER", "REC_ENTITYTYPEQULIFIER", &C::FReceiverEntityTypeQualifier, ftString),
        JoinedColumn("RECEIVER.ENTITYIDCODE", "REC_ENTITYIDCODE", &C::FReceiverEntityIDCode, ftString),
        JoinedColumn("RECEIVER.IDCODEQUALIFIER", "REC_IDCODEQUALIFIER", &C::FReceiverIDCodeQualifier, ftString),
        JoinedColumn("RECEIVER.IDCODE", "REC_IDCODE", &C::FReceiverIDCode, ftString),
        JoinedColumn("RECEIVER.RECEIVERNAME", "RECEIVERNAME", &C::FReceiverName, ftString),
    };
    return columns;
}

const TDataColumns<TClaimLine> &TClaimLine::Columns()
{
    using L = TClaimLine;
    static const TDataColumns<L> columns = {
        JoinedColumn("SERVICEPCLAIM.SERVICEPCLAIMPK", "SERVICEPCLAIMPK", &L::FServicePClaimPK, ftInteger),
        JoinedColumn("SERVICEPCLAIM.SERVICEDATE", "SERVICEDATE", &L::FServiceDate, ftDateTime),
        JoinedColumn("SERVICEPCLAIM.PROCEDUREID", "PROCEDUREID", &L::FProcedureID, ftString),
        JoinedColumn("SERVICEPCLAIM.QUANTITY", "QUANTITY", &L::FQuantity, ftInteger),
        JoinedColumn("SERVICEPCLAIM.UNITCOST", "UNITCOST", &L::FUnitCost, ftCurrency),
        JoinedColumn("SERVICEPCLAIM.AMTCLAIMED", "AMTCLAIMED", &L::FAmountClaimed, ftCurrency),
        JoinedColumn("SERVICEPCLAIM.AMTPAID", "AMTPAID", &L::FAmountPaid, ftCurrency),
        JoinedColumn("SERVICEPCLAIM.TAXAMOUNT", "TAXAMOUNT", &L::FTaxAmount, ftCurrency),
        JoinedColumn("SERVICEPCLAIM.CLAIMLINENO", "CLAIMLINENO", &L::FClaimLineNo, ftInteger),
        JoinedColumn("SERVICEPCLAIM.MEASUREMENTCODE", "MEASUREMENTCODE", &L::FMeasurementCode, ftString),
        JoinedColumn("SERVICEPCLAIM.FACILITYCODE", "SERVICEFACILITYCODE", &L::FServiceFacilityCode, ftString),
        JoinedColumn("SERVICEPCLAIM.DIAGCODEPOINTER", "DIAGCODEPOINTER", &L::FDiagCodePointer, ftString),
        JoinedColumn("SERVICEPCLAIM.EMERGENCY", "EMERGENCY", &L::FEmergency, ftString),
        JoinedColumn("SERVICEPCLAIM.EPSDT", "EPSDT", &L::FEPSDT, ftString),
        JoinedColumn("SERVICEPCLAIM.FAMILYPLANNING", "FAMILYPLANNING", &L::FFamilyPlanning, ftString),
        JoinedColumn("SERVICEPCLAIM.COPAYSTATUS", "COPAYSTATUS", &L::FCopayStatus, ftString),
        JoinedColumn("SERVICEPCLAIM.ANESTHESIAMODUNITS", "ANESTHESIAMODUNITS", &L::FAnesthesiaModUnits, ftString),
        JoinedColumn("SERVICEPCLAIM.DIAGPRECEDENCE", "DIAGPRECEDENCE", &L::FDiagnosisPrecedence, ftString),
        JoinedColumn("SERVICEPCLAIM.LINENOTEREFCODE", "LINENOTEREFCODE", &L::FLineNoteRefCode, ftString),
        JoinedColumn("SERVICEPCLAIM.LINENOTE", "LINENOTE", &L::FLineNote, ftString),
        JoinedColumn("SERVICEPCLAIM.REVENUECODE", "REVENUECODE", &L::FRevenueCode, ftString),
        JoinedColumn("SERVICEPCLAIM.SERVICEEVENTPK", "SERIVICEEVENTPK", &L::FSericeEventPK, ftInteger),
        JoinedColumn("SERVICEEVENT.CODESETPK", "CODESETPK", &L::FCodesetPK, ftInteger),
        JoinedColumn("SERVICEEVENT.LINEITEMTYPE", "LINEITEMTYPE", &L::FLineItemType, ftInteger),
        JoinedColumn("CODESET.CODETYPEPK", "CODETYPEPK", &L::FCodeTypePK, ftInteger),
        JoinedColumn("CODESET.CODEID", "CODEID", &L::FCodeID, ftString),
        JoinedColumn("CODESET.MOD1", "MOD1", &L::FMod1, ftString),
        JoinedColumn("CODESET.MOD2", "MOD2", &L::FMod2, ftString),
        JoinedColumn("CODESET.MOD3", "MOD3", &L::FMod3, ftString),
        JoinedColumn("CODESET.MOD4", "MOD4", &L::FMod4, ftString),
        JoinedColumn("CODESET.IIDQUAL", "IIDQUAL", &L::FInstutionalIDQualifier, ftString),
        JoinedColumn("CODESET.PIDQUAL", "PIDQUAL", &L::FProfessionalIDQualifier, ftString),
    };
    return columns;
}

namespace {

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

QString ClaimCoverageKeyText()
{
    return "CASE WHEN PCLAIM.INSURANCEPLANPK IS NULL THEN ADMISSION.INSURANCEHISTORYPK ELSE Coalesce("
           "(SELECT CLAIMCOV.INSURANCEHISTORYPK FROM INSURANCEHISTORY CLAIMCOV WHERE "
           "CLAIMCOV.INSURANCEHISTORYPK=ADMISSION.INSURANCEHISTORYPK AND CLAIMCOV.INSURANCEPLANPK=PCLAIM.INSURANCEPLANPK), "
           "(SELECT CLAIMCOV.INSURANCEHISTORYPK FROM INSURANCEHISTORY CLAIMCOV WHERE "
           "CLAIMCOV.INSURANCEHISTORYPK=ADMISSION.SECINSURANCEPK AND CLAIMCOV.INSURANCEPLANPK=PCLAIM.INSURANCEPLANPK), "
           "(SELECT Max(CLAIMCOV.INSURANCEHISTORYPK) FROM INSURANCEHISTORY CLAIMCOV, INSURANCEHISTORY ADMCOV WHERE "
           "ADMCOV.INSURANCEHISTORYPK=ADMISSION.INSURANCEHISTORYPK AND CLAIMCOV.PATIENTPK=ADMCOV.PATIENTPK AND "
           "CLAIMCOV.INSURANCEPLANPK=PCLAIM.INSURANCEPLANPK)) END";
}


TClaim *TClaims::GetClaimByID(int AClaimID) const
{
    return FindFirst([AClaimID](const TClaim &c) { return c.ClaimID() == AClaimID; });
}

QStringList TClaims::GetClaimSQL()
{
    const TDialect d(ConnectionProfile(dgMain).Engine);
    QStringList items = SelectItems("PCLAIM", TClaim::Columns());
    items << "Case When ADMISSION.PRINCIPALPROCEDUREPK Is Not Null Then (Select "
                 + d.Concat({"PP.CODEID", "': '", "PP.SHORTDESC"})
                 + " From CODESET PP Where PP.CODESETPK = ADMISSION.PRINCIPALPROCEDUREPK)"
                   " Else 'Professional/Lab Services' End PrimaryProcedure";
    items << SelectItems("SERVICEPCLAIM", TClaimLine::Columns());
    return {
        "SELECT " + items.join(", "),
        "FROM PCLAIM",
        "INNER JOIN TX ON PCLAIM.TRANSACTIONPK = TX.TRANSACTIONPK",
        // a claim without a service line is never loaded
        "INNER JOIN SERVICEPCLAIM ON SERVICEPCLAIM.PCLAIMPK = PCLAIM.PCLAIMPK",
        "INNER JOIN ADMISSION ON TX.ADMISSIONPK = ADMISSION.ADMISSIONPK",
        "INNER JOIN BILLINGPROVIDER ON TX.BILLINGPROVIDERPK = BILLINGPROVIDER.BILLINGPROVIDERPK",
        // the subscriber, patient, payer and receiver of the claim's own coverage row, as the 837 has them
        "INNER JOIN INSURANCEHISTORY ON INSURANCEHISTORY.INSURANCEHISTORYPK = " + ClaimCoverageKeyText(),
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
    ReadColumnsByName(AQuery, *claim, TClaim::Columns());
    claim->SetPrimaryProcedure(AQuery.FieldByName("PrimaryProcedure").AsString());
    return claim;
}

std::unique_ptr<TClaimLine> TClaims::ReadClaimLine(const TDataSet &AQuery)
{
    auto line = std::make_unique<TClaimLine>();
    ReadColumnsByName(AQuery, *line, TClaimLine::Columns());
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
    // An office claim has no admission date: its service lines' dates place it.
    sql << "AND ((PCLAIM.ADMITDATE >= :DATEFROM AND PCLAIM.ADMITDATE < :DATETO)"
        << "  OR (PCLAIM.ADMITDATE IS NULL AND EXISTS (SELECT 1 FROM SERVICEPCLAIM SERVED"
        << "      WHERE SERVED.PCLAIMPK = PCLAIM.PCLAIMPK AND SERVED.SERVICEDATE >= :SERVEDFROM"
        << "      AND SERVED.SERVICEDATE < :SERVEDTO)))"
        << (AICD10 ? "AND Coalesce(PCLAIM.ICD10, 0) <> 0" : "AND Coalesce(PCLAIM.ICD10, 0) = 0");
    return Load(sql, {{"BILLINGPROVIDERPK", ABillingProviderPK},
                      {"RECEIVERPK", AReceiverPK},
                      {"X12TYPE", AX12Type},
                      {"DATEFROM", DateTimeValue(ADateFrom)},
                      {"DATETO", DateTimeValue(ADateTo + 1.0)},
                      {"SERVEDFROM", DateTimeValue(ADateFrom)},
                      {"SERVEDTO", DateTimeValue(ADateTo + 1.0)}});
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
