#pragma once
// One 5010 health care claim, kept flat in one row of HealthcareClaim: keys and kind, subscriber, payer, patient,
// claim information, codes, seven provider parties, the other subscriber and fourteen event dates. The claim
// editor is its one user; it renders the NM1/N3/N4 texts of the parties it names.
//
//   auto claim = THealthcareClaimList::GetSingleClaim(pk);      // null when there is none
//   if (!claim) { claim = std::make_unique<THealthcareClaim>(); claim->SetX12Type(1); }
//   claim->SetRelatedCauses("AA", "", "", "NY", "");              // "AA:::NY:"
//   claim->Save();                                                 // the new key is in HealthcareClaimPK()

#include "DataObjects.h"

#include <memory>

class THealthcareClaim
{
public:
    THealthcareClaim() = default;
    THealthcareClaim(const THealthcareClaim &) = default;   // every field, the separators included
    THealthcareClaim &operator=(const THealthcareClaim &) = default;

    // Writes every property through dbo.Demographics_UpdateHealthcareClaim; the key changes only on success.
    void Save();

    // Segment texts of the parties, with X12Seperator between elements and X12SegmentTerminator at the end.
    // Values lose the three separator characters, so no name can break the segment.
    QString RenderAttendingProvider() const;
    QString RenderOperatingProvider() const;
    QString RenderRenderingProvider() const;
    QString RenderReferringProvider() const;
    QString RenderServiceFacilityName() const;
    QString RenderServiceFacilityAddress() const;
    QString RenderServiceFacilityCityStateZip() const;   // the country only when it is not blank

    // Related causes: three cause codes, a state and a country joined by ":".
    void SetRelatedCauses(const QString &ACode1, const QString &ACode2, const QString &ACode3, const QString &AState,
                          const QString &ACountry);
    int RealtedCauseCount() const;
    // An item of RelatedCauses; empty text for any index while RelatedCauses is empty, else an index outside
    // the items raises std::out_of_range.
    QString GetRelatedCause(int AIndex) const;

    // Not persisted: the separators of the render operations (X12ElementSeperator is kept and copied only,
    // and removed from rendered values like the other two).
    DATA_PROPERTY(QString, X12Seperator, "*");
    DATA_PROPERTY(QString, X12ElementSeperator, "|");
    DATA_PROPERTY(QString, X12SegmentTerminator, "~");

    // Keys, kind and date of the claim
    DATA_PROPERTY(int, HealthcareClaimPK, 0);
    DATA_PROPERTY(int, RowVersion);
    DATA_PROPERTY(int, TransactionPK, 0);
    DATA_PROPERTY(int, InsurancePK, 0);
    DATA_PROPERTY(int, X12Type, -1);
    DATA_PROPERTY(QString, ClaimType);
    DATA_PROPERTY(TDateTime, ClaimDate, UnsetDate);

    // Subscriber
    DATA_PROPERTY(QString, SbrPayerResposibilitySequence);
    DATA_PROPERTY(QString, SbrReleationshipCode);
    DATA_PROPERTY(QString, SbrGroupNo);
    DATA_PROPERTY(QString, SbrGroupName);
    DATA_PROPERTY(QString, SbrFilingIndicator);
    DATA_PROPERTY(QString, SbrEntityType);
    DATA_PROPERTY(QString, SbrLastName);
    DATA_PROPERTY(QString, SbrFirstName);
    DATA_PROPERTY(QString, SbrMiddleName);
    DATA_PROPERTY(QString, SbrNameSuffix);
    DATA_PROPERTY(QString, SbrDOB);
    DATA_PROPERTY(QString, SbrGender);
    DATA_PROPERTY(QString, SbrIDCodeQualifier);
    DATA_PROPERTY(QString, SbrIDCode);
    DATA_PROPERTY(QString, SbrAddress1);
    DATA_PROPERTY(QString, SbrAddress2);
    DATA_PROPERTY(QString, SbrCity);
    DATA_PROPERTY(QString, SbrState);
    DATA_PROPERTY(QString, SbrZip);
    DATA_PROPERTY(QString, SbrCountry);
    DATA_PROPERTY(QString, SbrSSN);
    DATA_PROPERTY(QString, PropertyCasualtyClaimNumber);

    // Payer, and the billing provider's identifier at that payer
    DATA_PROPERTY(QString, PayerName);
    DATA_PROPERTY(QString, PayerIDCodeQualifier);
    DATA_PROPERTY(QString, PayerIDCode);
    DATA_PROPERTY(QString, PayerAddress1);
    DATA_PROPERTY(QString, PayerAddress2);
    DATA_PROPERTY(QString, PayerCity);
    DATA_PROPERTY(QString, PayerState);
    DATA_PROPERTY(QString, PayerZip);
    DATA_PROPERTY(QString, PayerCountry);
    DATA_PROPERTY(QString, PayerSecondaryIDCodeQualifier);
    DATA_PROPERTY(QString, PayerSecondaryIDCode);
    DATA_PROPERTY(QString, BillingProviderSecondaryIDCodeQualifier);
    DATA_PROPERTY(QString, BillingProviderSecondaryIDCode);

    // Patient
    DATA_PROPERTY(QString, PatientRelationShipCode);
    DATA_PROPERTY(QString, PatientLastName);
    DATA_PROPERTY(QString, PatientFirstName);
    DATA_PROPERTY(QString, PatientMiddleName);
    DATA_PROPERTY(QString, PatientNameSuffix);
    DATA_PROPERTY(QString, PatientDOB);
    DATA_PROPERTY(QString, PatientGender);
    DATA_PROPERTY(QString, PatientIDCodeQualifier);
    DATA_PROPERTY(QString, PatientIDCode);
    DATA_PROPERTY(QString, PatientAddress1);
    DATA_PROPERTY(QString, PatientAddress2);
    DATA_PROPERTY(QString, PatientCity);
    DATA_PROPERTY(QString, PatientState);
    DATA_PROPERTY(QString, PatientZip);
    DATA_PROPERTY(QString, PatientCountry);
    DATA_PROPERTY(QString, PatientSSN);
    DATA_PROPERTY(QString, PropertyCaualtyPatientIDCodeQualifier);
    DATA_PROPERTY(QString, PropertyCaualtyPatientIDCode);

    // Claim information
    DATA_PROPERTY(double, ClaimTotal, -1.0);
    DATA_PROPERTY(QString, FacilityCode);
    DATA_PROPERTY(QString, FacilityCodeQualifier);
    DATA_PROPERTY(QString, ClaimFrequency);
    DATA_PROPERTY(QString, ProviderAcceptCode);
    DATA_PROPERTY(QString, BenifitsAssignment);
    DATA_PROPERTY(QString, DelayReason);
    DATA_PROPERTY(QString, ReleaseOfInformation);
    DATA_PROPERTY(TDateTime, AdmitDate, UnsetDate);
    DATA_PROPERTY(TDateTime, DischargeDate, UnsetDate);
    DATA_PROPERTY(TDateTime, StatementDateFrom, UnsetDate);
    DATA_PROPERTY(TDateTime, StatementDateTo, UnsetDate);
    DATA_PROPERTY(QString, AdmissionType);
    DATA_PROPERTY(QString, AdmissionSource);
    DATA_PROPERTY(QString, PatientStatus);
    DATA_PROPERTY(QString, ReportTypeCode);
    DATA_PROPERTY(QString, ReportTransmisisonCode);
    DATA_PROPERTY(QString, ReportCodeQualifier);
    DATA_PROPERTY(QString, ReportIDCode);
    DATA_PROPERTY(QString, RelatedCauses);
    DATA_PROPERTY(double, PatientAmountDue, -1.0);
    DATA_PROPERTY(QString, AuthExceptionCode);
    DATA_PROPERTY(QString, ReferralNumber);
    DATA_PROPERTY(QString, PriorAuthorisation);
    DATA_PROPERTY(int, PreviousClaim, 0);
    DATA_PROPERTY(QString, MRN);
    DATA_PROPERTY(QString, ClaimNoteRefCode);
    DATA_PROPERTY(QString, ClaimNote);
    DATA_PROPERTY(QString, BillingNoteRefCode);
    DATA_PROPERTY(QString, BillingNote);

    // Diagnoses, procedures and institutional codes (a qualifier names the code list of the code beside it)
    DATA_PROPERTY(QString, PrincipalDiagnosisQualifier);
    DATA_PROPERTY(QString, PrincipalDiagnosis);
    DATA_PROPERTY(QString, AdmittingDiagnosisQualifier);
    DATA_PROPERTY(QString, AdmittingDiagnosis);
    DATA_PROPERTY(QString, VisitReasonQualifier);
    DATA_PROPERTY(QString, VisitReason);
    DATA_PROPERTY(QString, ExternalCauseofInjuryQualifier);
    DATA_PROPERTY(QString, ExternalCauseofInjury);
    DATA_PROPERTY(QString, DRG);
    DATA_PROPERTY(QString, OtherDiagnosisQualifier);
    DATA_PROPERTY(QString, OtherDiagnosis);
    DATA_PROPERTY(QString, PrincipalProcedureQualifier);
    DATA_PROPERTY(QString, PrincipalProcedure);
    DATA_PROPERTY(QString, PrincipalProcedureDate);
    DATA_PROPERTY(QString, OtherProcedureQualifier);
    DATA_PROPERTY(QString, OtherProcedure);
    DATA_PROPERTY(QString, Occurrence);
    DATA_PROPERTY(QString, OccurrenceSpan);
    DATA_PROPERTY(QString, ValueCodes);
    DATA_PROPERTY(QString, ConditionInformation);
    DATA_PROPERTY(QString, TreatemtInformation);

    // Provider parties
    DATA_PROPERTY(QString, AttendingLast);
    DATA_PROPERTY(QString, AttendingFirst);
    DATA_PROPERTY(QString, AttendingMiddle);
    DATA_PROPERTY(QString, AttendingSuffix);
    DATA_PROPERTY(QString, AttendingNPI);
    DATA_PROPERTY(QString, SupervisingLast);
    DATA_PROPERTY(QString, SupervisingFirst);
    DATA_PROPERTY(QString, SupervisingMiddle);
    DATA_PROPERTY(QString, SupervisingSuffix);
    DATA_PROPERTY(QString, SupervisingNPI);
    DATA_PROPERTY(QString, OperatingLast);
    DATA_PROPERTY(QString, OperatingFirst);
    DATA_PROPERTY(QString, OperatingMiddle);
    DATA_PROPERTY(QString, OperatingSuffix);
    DATA_PROPERTY(QString, OperatingNPI);
    DATA_PROPERTY(QString, OtherOperatingLast);
    DATA_PROPERTY(QString, OtherOperatingFirst);
    DATA_PROPERTY(QString, OtherOperatingMiddle);
    DATA_PROPERTY(QString, OtherOperatingSuffix);
    DATA_PROPERTY(QString, OtherOperatingNPI);
    DATA_PROPERTY(QString, RenderingLast);
    DATA_PROPERTY(QString, RenderingFirst);
    DATA_PROPERTY(QString, RenderingMiddle);
    DATA_PROPERTY(QString, RenderingSuffix);
    DATA_PROPERTY(QString, RenderingNPI);

    // Service facility
    DATA_PROPERTY(QString, ServiceFacility);
    DATA_PROPERTY(QString, ServiceFacilityAddress);
    DATA_PROPERTY(QString, ServiceFacilityAddressCity);
    DATA_PROPERTY(QString, ServiceFacilityAddressState);
    DATA_PROPERTY(QString, ServiceFacilityAddressZip);
    DATA_PROPERTY(QString, ServiceFacilityAddressCountry);
    DATA_PROPERTY(QString, ServiceFacilityNPI);
    DATA_PROPERTY(QString, ServiceFacilitySecondaryIDQulifier);
    DATA_PROPERTY(QString, ServiceFacilitySecondaryID);

    // Referring provider
    DATA_PROPERTY(QString, ReferringLast);
    DATA_PROPERTY(QString, ReferringFirst);
    DATA_PROPERTY(QString, ReferringMiddle);
    DATA_PROPERTY(QString, ReferringSuffix);
    DATA_PROPERTY(QString, ReferringNPI);

    // Other subscriber (the coverage of a further payer)
    DATA_PROPERTY(QString, OtherSbrPayerResposibilitySequence);
    DATA_PROPERTY(QString, OtherSbrReleationshipCode);
    DATA_PROPERTY(QString, OtherSbrGroupNo);
    DATA_PROPERTY(QString, OtherSbrGroupName);
    DATA_PROPERTY(QString, OtherSbrFilingIndicator);

    // Event dates
    DATA_PROPERTY(TDateTime, DateAccident, UnsetDate);
    DATA_PROPERTY(TDateTime, DateLastPeriod, UnsetDate);
    DATA_PROPERTY(TDateTime, DateDeliveryDue, UnsetDate);
    DATA_PROPERTY(TDateTime, DateAssumedCare, UnsetDate);
    DATA_PROPERTY(TDateTime, DateRelinquishedCare, UnsetDate);
    DATA_PROPERTY(TDateTime, DateOnsetCurrentIllnes, UnsetDate);
    DATA_PROPERTY(TDateTime, DateOnsetSimilarIllnes, UnsetDate);
    DATA_PROPERTY(TDateTime, DateAcuteManifestation, UnsetDate);
    DATA_PROPERTY(TDateTime, DateDisabilityStart, UnsetDate);
    DATA_PROPERTY(TDateTime, DateDisabilityEnd, UnsetDate);
    DATA_PROPERTY(TDateTime, DateLastXRay, UnsetDate);
    DATA_PROPERTY(TDateTime, DateLastWorked, UnsetDate);
    DATA_PROPERTY(TDateTime, DateCanReturnToWork, UnsetDate);
    DATA_PROPERTY(TDateTime, DateSubmitted, UnsetDate);

public:
    // Select list, row reader and save parameters, in their one order.
    static const TDataColumns<THealthcareClaim> &Columns();

private:
    QStringList RelatedCauseItems() const;
    QString Element(const QString &value) const;
    QString PersonName(const QString &entity, const QString &last, const QString &first, const QString &middle,
                       const QString &suffix, const QString &npi) const;
};

class THealthcareClaimList : public TObjectList<THealthcareClaim>
{
public:
    THealthcareClaim *GetHealthcareClaim(int AIndex) const { return Get(AIndex); }
    // The claim of that key as a new object; null when there is none.
    static std::unique_ptr<THealthcareClaim> GetSingleClaim(int AHealthcareClaimPK);
};
