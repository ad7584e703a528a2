#pragma once
// Claims as the 837 transmission needs them: one TClaim per PCLAIM row (professional or institutional), flattened
// with its invoice, billing provider, admission, the admission's coverage, patient, payer and the EDI receiver
// linked to that payer, and its service lines. TClaims loads them for one billing provider, claim type and
// receiver, by admission date or unsent by payer.
//
//   std::unique_ptr<TClaims> claims = TClaims::GetAllForPayer({}, {}, {}, {}, billingProviderPK, 0, receiverPK,
//                                                             icd10, insurancePK);   // null when none qualifies
//   for (const auto &claim : *claims)
//       if (claim->IncludeInTransmission()) ...
//
// The loaders read one row per service line; a claim without a service line is never loaded, nor is a voided
// claim or one whose payer is an invoice payer or self-pay. Claims are snapshots: nothing is written back.

#include "Currency.h"
#include "DataObjects.h"
#include "TClaimLine.h"
#include "TDateTime.h"

#include <QString>
#include <QStringList>
#include <memory>

class TClaim
{
    // ---- keys and references
    DATA_PROPERTY(int, PClaimPK);
    DATA_PROPERTY(int, TransactionPK);
    DATA_PROPERTY(int, InsurancePlanPK);
    DATA_PROPERTY(int, ClaimID);
    DATA_PROPERTY(int, AdmissionPK);
    DATA_PROPERTY(int, BillingProviderPK);
    DATA_PROPERTY(int, PayToProviderPK);
    DATA_PROPERTY(int, InsuranceHistoryPK);
    DATA_PROPERTY(int, PatientPK);
    DATA_PROPERTY(int, RelationshipPK);
    DATA_PROPERTY(int, HistoryInsurancePlanPK);
    DATA_PROPERTY(int, InsurancePK);
    DATA_PROPERTY(int, ReceiverPK);
    // ---- claim header
    DATA_PROPERTY(Currency, ClaimAmount);
    DATA_PROPERTY(Currency, PatientPaid);
    DATA_PROPERTY(Currency, PurchasedServiceAmount);
    DATA_PROPERTY(QString, ServiceLocation);
    DATA_PROPERTY(QString, ClaimType);
    DATA_PROPERTY(QString, ProviderSignature);
    DATA_PROPERTY(QString, ProviderAcceptCode);
    DATA_PROPERTY(QString, PANum);
    DATA_PROPERTY(QString, PAType);
    DATA_PROPERTY(QString, BenifitsAssignment);
    DATA_PROPERTY(QString, InfoReleaseCode);
    DATA_PROPERTY(QString, PatSignatureSource);
    DATA_PROPERTY(QString, RelatedCauses);
    DATA_PROPERTY(QString, SpecialProgramCode);
    DATA_PROPERTY(QString, ParticipationAgree);
    DATA_PROPERTY(QString, DelayReason);
    DATA_PROPERTY(QString, ClaimNoteRefCode);
    DATA_PROPERTY(QString, ClaimNote);
    DATA_PROPERTY(int, X12Type);
    DATA_PROPERTY(TDateTime, ClaimDate);
    DATA_PROPERTY(TDateTime, SubmitDate);
    // What the batch builder needs beside the transmission window's values.
    DATA_PROPERTY(int, OutpatientProcedureAsLineItem);
    DATA_PROPERTY(int, ExportHCPCS);
    DATA_PROPERTY(QString, PayerControlNumber);
    DATA_PROPERTY(bool, InPatient);
    // ---- claim dates
    DATA_PROPERTY(TDateTime, OrderDate);
    DATA_PROPERTY(TDateTime, InitialTreatmentDate);
    DATA_PROPERTY(TDateTime, ReferralDate);
    DATA_PROPERTY(TDateTime, DateLastSeen);
    DATA_PROPERTY(TDateTime, DateOnset);
    DATA_PROPERTY(TDateTime, DateSimilarOnset);
    DATA_PROPERTY(TDateTime, DateAccuteManifest);
    DATA_PROPERTY(TDateTime, DateAccident);
    DATA_PROPERTY(TDateTime, DateLastPeriod);
    DATA_PROPERTY(TDateTime, DateLastXRay);
    DATA_PROPERTY(TDateTime, DateEstDOB);
    DATA_PROPERTY(TDateTime, DateHearVisPresc);
    DATA_PROPERTY(TDateTime, DateDisBegin);
    DATA_PROPERTY(TDateTime, DateDisEnd);
    DATA_PROPERTY(TDateTime, DateLastWork);
    DATA_PROPERTY(TDateTime, DateCanWork);
    DATA_PROPERTY(TDateTime, AdmitDate);
    DATA_PROPERTY(TDateTime, DischargeDate);
    DATA_PROPERTY(TDateTime, DateAssumedCare);
    DATA_PROPERTY(TDateTime, DateRelinqCare);
    DATA_PROPERTY(TDateTime, StatementFrom);
    DATA_PROPERTY(TDateTime, StatementTo);
    DATA_PROPERTY(TDateTime, PrincipalProcedureDate);
    // ---- paperwork report
    DATA_PROPERTY(QString, ReportType);
    DATA_PROPERTY(QString, ReportTrans);
    DATA_PROPERTY(QString, RepIDCodeQual);
    DATA_PROPERTY(QString, ReportIDCode);
    // ---- stored provider segments ("*", "~", ":")
    DATA_PROPERTY(QString, RefProviderNM1);
    DATA_PROPERTY(QString, RefProviderPRV);
    DATA_PROPERTY(QString, RefProviderREF);
    DATA_PROPERTY(QString, RefProviderNPI);
    DATA_PROPERTY(QString, RenProviderNM1);
    DATA_PROPERTY(QString, RenProviderPRV);
    DATA_PROPERTY(QString, RenProviderREF);
    DATA_PROPERTY(QString, RenProviderNPI);
    DATA_PROPERTY(QString, PSP_NM1);
    DATA_PROPERTY(QString, PSP_REF);
    DATA_PROPERTY(QString, ServiceFacility_NM1);
    DATA_PROPERTY(QString, ServiceFacilityN3);
    DATA_PROPERTY(QString, ServiceFacilityN4);
    DATA_PROPERTY(QString, ServiceFacilityREF);
    DATA_PROPERTY(QString, ServiceFacilityNPI);
    DATA_PROPERTY(QString, SupervisingProviderNM1);
    DATA_PROPERTY(QString, SupervisingProviderREF);
    DATA_PROPERTY(QString, SupervisingProviderNPI);
    // ---- code texts
    DATA_PROPERTY(QString, DiagnosisCodes);
    DATA_PROPERTY(QString, ClaimCodes);
    DATA_PROPERTY(QString, OtherDiagnosisCodes);
    DATA_PROPERTY(QString, PrincipalProcedure);
    DATA_PROPERTY(QString, OtherProcedures);
    DATA_PROPERTY(QString, CA);
    DATA_PROPERTY(QString, LA);
    DATA_PROPERTY(QString, CD);
    DATA_PROPERTY(QString, NA);
    DATA_PROPERTY(QString, OccurrenceSpan);
    DATA_PROPERTY(QString, OccurrenceDate);
    DATA_PROPERTY(QString, ValueCodes);
    DATA_PROPERTY(QString, ConditionCodes);
    DATA_PROPERTY(QString, TreatmentCodes);
    DATA_PROPERTY(QString, PrimaryProcedure);
    // ---- billing provider
    DATA_PROPERTY(QString, BillingProviderID);
    DATA_PROPERTY(QString, BillingProviderLastOrgName);
    DATA_PROPERTY(QString, BillingProviderFirstName);
    DATA_PROPERTY(QString, BillingProviderMiddleName);
    DATA_PROPERTY(QString, BillingProviderEntityTypeQualifier);
    DATA_PROPERTY(QString, BillingProviderEntityIDCode);
    DATA_PROPERTY(QString, BillingProviderIDCode);
    DATA_PROPERTY(QString, BillingProviderIDCodeQualifier);
    DATA_PROPERTY(QString, BillingProviderAddress1);
    DATA_PROPERTY(QString, BillingProviderAddress2);
    DATA_PROPERTY(QString, BillingProviderCity);
    DATA_PROPERTY(QString, BillingProviderState);
    DATA_PROPERTY(QString, BillingProviderPostalCode);
    DATA_PROPERTY(QString, BillingProviderCountryCode);
    DATA_PROPERTY(QString, BillingProviderMedicareNumber);
    DATA_PROPERTY(QString, BillingProviderMedicaidNumber);
    DATA_PROPERTY(QString, BillingProviderBSNumber);
    DATA_PROPERTY(QString, BillingProviderBCNumber);
    DATA_PROPERTY(QString, BillingProviderUPIN);
    DATA_PROPERTY(QString, BillingProviderCHAMPUSNumber);
    DATA_PROPERTY(QString, BillingProviderNPI);
    // ---- admission
    DATA_PROPERTY(QString, Pregnant);   // "T": pregnant
    DATA_PROPERTY(int, Weight);
    // ---- subscriber's coverage
    DATA_PROPERTY(QString, GroupNo);
    DATA_PROPERTY(QString, GroupName);
    DATA_PROPERTY(QString, InsuranceSequence);
    DATA_PROPERTY(QString, FilingCode);
    DATA_PROPERTY(QString, InsuranceType);
    DATA_PROPERTY(QString, PatientNo);
    DATA_PROPERTY(QString, PrimaryIDQualifier);
    DATA_PROPERTY(QString, PrimaryID);
    DATA_PROPERTY(QString, SubsriberEntityTypeQualifier);
    DATA_PROPERTY(QString, SubsriberEntityIDCode);
    DATA_PROPERTY(QString, PrimaryLast);
    DATA_PROPERTY(QString, PrimaryFirst);
    DATA_PROPERTY(QString, PrimaryAddress1);
    DATA_PROPERTY(QString, PrimaryAddress2);
    DATA_PROPERTY(QString, PrimaryCity);
    DATA_PROPERTY(QString, PrimaryState);
    DATA_PROPERTY(QString, PrimaryZip);
    DATA_PROPERTY(QString, PrimaryCountry);
    DATA_PROPERTY(QString, RelationShipEID);   // "18": the patient is the subscriber

    // ---- patient
    DATA_PROPERTY(QString, PatientLastName);
    DATA_PROPERTY(QString, PatientFirstName);
    DATA_PROPERTY(QString, PatientMiddleName);
    DATA_PROPERTY(QString, PatientGender);
    DATA_PROPERTY(QString, PatientAddress1);
    DATA_PROPERTY(QString, PatientAddress2);
    DATA_PROPERTY(QString, PatientCity);
    DATA_PROPERTY(QString, PatientState);
    DATA_PROPERTY(QString, PatientZip);
    DATA_PROPERTY(QString, PatientCountry);
    DATA_PROPERTY(TDateTime, PatientDOB);
    DATA_PROPERTY(TDateTime, PatientDOD);
    // ---- payer
    DATA_PROPERTY(QString, InsuranceLastOrgName);
    DATA_PROPERTY(QString, InsuranceEntityTypeQualifier);
    DATA_PROPERTY(QString, InsuranceEntityIDCode);
    DATA_PROPERTY(QString, InsuranceIDCodeQualifier);
    DATA_PROPERTY(QString, InsuranceIDCode);
    DATA_PROPERTY(QString, InsuranceBillingAddress1);
    DATA_PROPERTY(QString, InsuranceBillingAddress2);
    DATA_PROPERTY(QString, InsuranceBillingCity);
    DATA_PROPERTY(QString, InsuranceBillingState);
    DATA_PROPERTY(QString, InsuranceBillingZip);
    DATA_PROPERTY(QString, InsuranceBillingCountry);
    DATA_PROPERTY(QString, InsuranceProviderType);
    DATA_PROPERTY(QString, InsuranceReceiverType);   // never filled

    // ---- EDI receiver
    DATA_PROPERTY(QString, ReceiverEntityTypeQualifier);
    DATA_PROPERTY(QString, ReceiverEntityIDCode);
    DATA_PROPERTY(QString, ReceiverIDCodeQualifier);
    DATA_PROPERTY(QString, ReceiverIDCode);
    DATA_PROPERTY(QString, ReceiverName);
    // ---- working state
    DATA_PROPERTY(bool, IncludeInTransmission);
public:
    // The select-list columns of a claim row and the aliases its reader takes (PrimaryProcedure aside).
    static const TDataColumns<TClaim> &Columns();

    // Held in integer fields: writing ICD10 stores -1 or 0, ExportPrimaryDiagWithAdditional 1 or 0; any
    // non-zero value reads true.
    bool ICD10() const { return FICD10 != 0; }
    void SetICD10(bool Value) { FICD10 = Value ? -1 : 0; }
    bool ExportPrimaryDiagWithAdditional() const { return FExportPrimaryDiagWithAdditional != 0; }
    void SetExportPrimaryDiagWithAdditional(bool Value) { FExportPrimaryDiagWithAdditional = Value ? 1 : 0; }

    TClaimLines &ClaimLines() { return FClaimLines; }
    const TClaimLines &ClaimLines() const { return FClaimLines; }

    // ---- derived, computed from the stored values on each read
    // NM104, a blank and NM103 of the stored rendering provider NM1; a single blank when it does not decode.
    QString RenderingProviderName() const;
    Currency LineTotal() const;
    // The account number: patient key, first three letters of the first name, admission key.
    QString MRN() const;
    // The second character of the service location is "3".
    bool Outpatient() const;
    // The code of the first HI composite of the principal procedure when its qualifier is "BP" / "BR".
    QString PrimaryCPT() const;
    QString PrimaryICD9() const;
    // The claim amount and the sum of the lines agree to the cent.
    bool TotalsMatch() const;

    // The subscriber loop and, when the patient is not the subscriber, the patient loop, one segment per entry
    // (terminator included). CurrentLevel is the last HL id used; ParentLevel the HL the subscriber names.
    QStringList GetX12(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter,
                       int CurrentLevel, int ParentLevel) const;

private:
    QString PrincipalProcedureCode(const QString &qualifier) const;

    int FICD10 = 0;
    int FExportPrimaryDiagWithAdditional = 0;
    TClaimLines FClaimLines;
};

// The key of a claim's own coverage row, as SQL over PCLAIM and ADMISSION: the patient's coverage of the plan
// stored on the claim, the admission's primary or secondary one first; the admission's primary coverage for a
// claim without a plan. The claim list and the 837 build read a claim's payer, subscriber and receiver so.
QString ClaimCoverageKeyText();

class TClaims : public TObjectList<TClaim>
{
public:
    TClaim *Claims(int AIndex) const { return Get(AIndex); }
    // The first claim, in list order, whose ClaimID (not PClaimPK) is AClaimID; null when none is.
    TClaim *GetClaimByID(int AClaimID) const;

    // Claims admitted from ADateFrom up to the end of the day ADateTo ([ADateFrom, ADateTo + 24 h)), sent or not.
    // Null when none qualifies. The four connection texts are accepted and not used: every connection takes
    // the process's connection profile.
    static std::unique_ptr<TClaims> GetAllForDateRange(const QString &ADBServer, const QString &ADBName,
                                                       const QString &AUserName, const QString &APassword,
                                                       int ABillingProviderPK, int AX12Type, int AReceiverPK,
                                                       TDateTime ADateFrom, TDateTime ADateTo, bool AICD10);
    // The unsent claims, of one payer when AInsurancePK is above 0, else of every payer linked to the receiver.
    static std::unique_ptr<TClaims> GetAllForPayer(const QString &ADBServer, const QString &ADBName,
                                                   const QString &AUserName, const QString &APassword,
                                                   int ABillingProviderPK, int AX12Type, int AReceiverPK, bool AICD10,
                                                   int AInsurancePK);

    // For a query of one's own over the same row shape (one row per service line): the common statement, which
    // takes the parameters :BILLINGPROVIDERPK, :RECEIVERPK and :X12TYPE, and the readers of one row by alias.
    static QStringList GetClaimSQL();
    static std::unique_ptr<TClaim> ReadClaim(const TDataSet &AQuery);
    static std::unique_ptr<TClaimLine> ReadClaimLine(const TDataSet &AQuery);

private:
    static std::unique_ptr<TClaims> Load(QStringList sql, const TParamValues &params);
};
