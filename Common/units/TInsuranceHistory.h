#pragma once
// A patient's coverage by an insurance plan for a period (table INSURANCEHISTORY): the plan, the claim
// sequence ("P" primary, "S" secondary, "T" tertiary), the period, the subscriber and the claim settings that
// follow the coverage, with the checks that keep two coverages of one sequence from sharing a day.
//
//   const QString conflict = IsDateSet(c.EndDate()) ? c.HasConflict() : c.HasConflictNoEndDate();
//   if (!conflict.isEmpty()) MessageDlg(conflict, mtError, mbOK); else c.Save();

#include "DataObjects.h"
#include "TEncryptedSSN.h"

#include <QString>
#include <memory>

// Claim sequence codes (InsuranceSequence).
inline const char *const PrimarySequence = "P";
inline const char *const SecondarySequence = "S";
inline const char *const TertiarySequence = "T";

class TInsuranceHistory
{
public:
    TInsuranceHistory() = default;
    TInsuranceHistory(const TInsuranceHistory &AInsuranceHistory);   // the benefit flag normalised to "Y"/"N"
    TInsuranceHistory &operator=(const TInsuranceHistory &) = default;

    // Every field back to the values of a new coverage.
    void Clear();

    int InsuranceHistoryPK() const { return FInsuranceHistoryPK; }
    void SetInsuranceHistoryPK(int Value) { FInsuranceHistoryPK = Value; }
    int PatientPK() const { return FPatientPK; }
    void SetPatientPK(int Value) { FPatientPK = Value; }
    TDateTime StartDate() const { return FStartDate; }
    void SetStartDate(TDateTime Value) { FStartDate = Value; }
    TDateTime EndDate() const { return FEndDate; }
    void SetEndDate(TDateTime Value) { FEndDate = Value; }
    QString GroupNo() const { return FGroupNo; }
    void SetGroupNo(const QString &Value) { FGroupNo = Value; }
    QString GroupName() const { return FGroupName; }
    void SetGroupName(const QString &Value) { FGroupName = Value; }
    QString PatientNo() const { return FPatientNo; }
    void SetPatientNo(const QString &Value) { FPatientNo = Value; }
    QString PrimaryLast() const { return FPrimaryLast; }
    void SetPrimaryLast(const QString &Value) { FPrimaryLast = Value; }
    QString PrimaryFirst() const { return FPrimaryFirst; }
    void SetPrimaryFirst(const QString &Value) { FPrimaryFirst = Value; }
    QString PrimaryAdd1() const { return FPrimaryAdd1; }
    void SetPrimaryAdd1(const QString &Value) { FPrimaryAdd1 = Value; }
    QString PrimaryID() const { return FPrimaryID; }
    void SetPrimaryID(const QString &Value) { FPrimaryID = Value; }
    QString PrimaryIDQualifier() const { return FPrimaryIDQualifier; }
    void SetPrimaryIDQualifier(const QString &Value) { FPrimaryIDQualifier = Value; }
    QString PrimaryAdd2() const { return FPrimaryAdd2; }
    void SetPrimaryAdd2(const QString &Value) { FPrimaryAdd2 = Value; }
    QString PrimaryCity() const { return FPrimaryCity; }
    void SetPrimaryCity(const QString &Value) { FPrimaryCity = Value; }
    QString InsuranceSequence() const { return FInsuranceSequence; }
    void SetInsuranceSequence(const QString &Value) { FInsuranceSequence = Value; }
    QString PrimaryState() const { return FPrimaryState; }
    void SetPrimaryState(const QString &Value) { FPrimaryState = Value; }
    QString InsuranceType() const { return FInsuranceType; }
    void SetInsuranceType(const QString &Value) { FInsuranceType = Value; }
    QString FilingCode() const { return FFilingCode; }
    void SetFilingCode(const QString &Value) { FFilingCode = Value; }
    QString PrimaryZip() const { return FPrimaryZip; }
    void SetPrimaryZip(const QString &Value) { FPrimaryZip = Value; }
    QString PrimaryCountry() const { return FPrimaryCountry; }
    void SetPrimaryCountry(const QString &Value) { FPrimaryCountry = Value; }
    // "Y" or "N" in the column.
    bool AssignBenefits() const { return GetAssignBenefits(); }
    bool GetAssignBenefits() const { return FAssignBenefits == "Y"; }
    void SetAssignBenefits(bool Value) { FAssignBenefits = Value ? "Y" : "N"; }
    int RelationshipPK() const { return FRelationshipPK; }
    void SetRelationshipPK(int Value) { FRelationshipPK = Value; }
    QString DeductableType() const { return FDeductableType; }
    void SetDeductableType(const QString &Value) { FDeductableType = Value; }
    Currency Deductable() const { return FDeductable; }
    void SetDeductable(const Currency &Value) { FDeductable = Value; }
    int Contribution() const { return FContribution; }
    void SetContribution(int Value) { FContribution = Value; }
    QString InfoReleaseCode() const { return FInfoReleaseCode; }
    void SetInfoReleaseCode(const QString &Value) { FInfoReleaseCode = Value; }
    QString SignatureSource() const { return FSignatureSource; }
    void SetSignatureSource(const QString &Value) { FSignatureSource = Value; }
    QString EntityTypeQualifier() const { return FEntityTypeQualifier; }
    void SetEntityTypeQualifier(const QString &Value) { FEntityTypeQualifier = Value; }
    QString EntityIDCode() const { return FEntityIDCode; }
    void SetEntityIDCode(const QString &Value) { FEntityIDCode = Value; }
    QString InsurancePreference() const { return FInsurancePreference; }
    void SetInsurancePreference(const QString &Value) { FInsurancePreference = Value; }
    int InsurancePlanPK() const { return FInsurancePlanPK; }
    void SetInsurancePlanPK(int Value) { FInsurancePlanPK = Value; }
    QString PreCertPh() const { return FPreCertPh; }
    void SetPreCertPh(const QString &Value) { FPreCertPh = Value; }
    QString CustSrvPh() const { return FCustSrvPh; }
    void SetCustSrvPh(const QString &Value) { FCustSrvPh = Value; }
    TDateTime PrimaryDOB() const { return FPrimaryDOB; }
    void SetPrimaryDOB(TDateTime Value) { FPrimaryDOB = Value; }
    int HCFA1500Type() const { return FHCFA1500Type; }
    void SetHCFA1500Type(int Value) { FHCFA1500Type = Value; }
    QString PrimaryGender() const { return FPrimaryGender; }
    void SetPrimaryGender(const QString &Value) { FPrimaryGender = Value; }
    int HowAcquired() const { return FHowAcquired; }
    void SetHowAcquired(int Value) { FHowAcquired = Value; }
    Currency Copay() const { return FCopay; }
    void SetCopay(const Currency &Value) { FCopay = Value; }
    // Plain in memory, encrypted in the column; see TEncryptedSSN for an SSN that could not be decrypted.
    QString PrimarySSN() const { return FPrimarySSN.Plain(); }
    void SetPrimarySSN(const QString &Value) { FPrimarySSN.SetPlain(Value); }
    bool PrimarySSNReadable() const { return FPrimarySSN.Readable(); }

    // Joined in from the plan and its payer, never saved.
    int InsurancePK() const { return FInsurancePK; }
    void SetInsurancePK(int Value) { FInsurancePK = Value; }
    QString PlanName() const { return FPlanName; }
    void SetPlanName(const QString &Value) { FPlanName = Value; }
    QString Payer() const { return FPayer; }
    void SetPayer(const QString &Value) { FPayer = Value; }

    // Another coverage of the same patient and trimmed claim sequence (its plan on file) whose period meets
    // this one's: the message naming its plan and start date, or an empty text. The end date is the last
    // covered day in both checks.
    // This coverage has no end date: the other ends on or after this start, or has no end.
    QString HasConflictNoEndDate() const;
    // This coverage has an end date: the other also starts on or before this end.
    QString HasConflict() const;

    // Writes the coverage and takes the key that comes back. A subscriber SSN that is not nine digits raises
    // EDatabaseError and nothing is written.
    void Save();
    // Removes the row of InsuranceHistoryPK; the object keeps its fields.
    void Delete();

private:
    friend class TInsuranceHistoryList;
    static std::unique_ptr<TInsuranceHistory> Read(TSQLQuery &q);
    QString FindConflict(bool AWithEndDate) const;

    int FInsuranceHistoryPK = 0;
    int FPatientPK = 0;
    TDateTime FStartDate = UnsetDate;
    TDateTime FEndDate = UnsetDate;
    QString FGroupNo;
    QString FGroupName;
    QString FPatientNo;
    QString FPrimaryLast;
    QString FPrimaryFirst;
    QString FPrimaryAdd1;
    QString FPrimaryID;
    QString FPrimaryIDQualifier;
    QString FPrimaryAdd2;
    QString FPrimaryCity;
    QString FInsuranceSequence;
    QString FPrimaryState;
    QString FInsuranceType;
    QString FFilingCode;
    QString FPrimaryZip;
    QString FPrimaryCountry;
    QString FAssignBenefits = "Y";
    int FRelationshipPK = 0;
    QString FDeductableType;
    Currency FDeductable;
    int FContribution = 0;
    QString FInfoReleaseCode;
    QString FSignatureSource;
    QString FEntityTypeQualifier = "1";
    QString FEntityIDCode = "IL";
    QString FInsurancePreference;
    int FInsurancePlanPK = 0;
    QString FPreCertPh;
    QString FCustSrvPh;
    TDateTime FPrimaryDOB = UnsetDate;
    int FHCFA1500Type = -1;
    QString FPrimaryGender;
    int FHowAcquired = 1;
    Currency FCopay;
    TEncryptedSSN FPrimarySSN;
    int FInsurancePK = 0;
    QString FPlanName;
    QString FPayer;
};

class TInsuranceHistoryList : public TObjectList<TInsuranceHistory>
{
public:
    TInsuranceHistory *GetInsuranceHistory(int AIndex) const { return Get(AIndex); }
    // Takes the first coverage with that key out of the list and hands it to the caller; null when none has it.
    std::unique_ptr<TInsuranceHistory> Extract(int AInsuranceHistoryPK);

    // Loaders: only coverages whose plan and payer rows exist; null when no row qualifies.
    static std::unique_ptr<TInsuranceHistory> GetSingleRecord(int AInsuranceHistoryPK);
    static std::unique_ptr<TInsuranceHistoryList> GetAllForPatient(int APatientPK);
};
