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

    DATA_PROPERTY(int, InsuranceHistoryPK);
    DATA_PROPERTY(int, RowVersion);
    DATA_PROPERTY(int, PatientPK);
    DATA_PROPERTY(TDateTime, StartDate, UnsetDate);
    DATA_PROPERTY(TDateTime, EndDate, UnsetDate);
    DATA_PROPERTY(QString, GroupNo);
    DATA_PROPERTY(QString, GroupName);
    DATA_PROPERTY(QString, PatientNo);
    DATA_PROPERTY(QString, PrimaryLast);
    DATA_PROPERTY(QString, PrimaryFirst);
    DATA_PROPERTY(QString, PrimaryAdd1);
    DATA_PROPERTY(QString, PrimaryID);
    DATA_PROPERTY(QString, PrimaryIDQualifier);
    DATA_PROPERTY(QString, PrimaryAdd2);
    DATA_PROPERTY(QString, PrimaryCity);
    DATA_PROPERTY(QString, InsuranceSequence);
    DATA_PROPERTY(QString, PrimaryState);
    DATA_PROPERTY(QString, InsuranceType);
    DATA_PROPERTY(QString, FilingCode);
    DATA_PROPERTY(QString, PrimaryZip);
    DATA_PROPERTY(QString, PrimaryCountry);

public:
    // "Y" or "N" in the column.
    bool AssignBenefits() const { return GetAssignBenefits(); }
    bool GetAssignBenefits() const { return FAssignBenefits == "Y"; }
    void SetAssignBenefits(bool Value) { FAssignBenefits = Value ? "Y" : "N"; }
    DATA_PROPERTY(int, RelationshipPK);
    DATA_PROPERTY(QString, DeductableType);
    DATA_PROPERTY(Currency, Deductable);
    DATA_PROPERTY(int, Contribution);
    DATA_PROPERTY(QString, InfoReleaseCode);
    DATA_PROPERTY(QString, SignatureSource);
    DATA_PROPERTY(QString, EntityTypeQualifier, "1");
    DATA_PROPERTY(QString, EntityIDCode, "IL");
    DATA_PROPERTY(QString, InsurancePreference);
    DATA_PROPERTY(int, InsurancePlanPK);
    DATA_PROPERTY(QString, PreCertPh);
    DATA_PROPERTY(QString, CustSrvPh);
    DATA_PROPERTY(TDateTime, PrimaryDOB, UnsetDate);
    DATA_PROPERTY(int, HCFA1500Type, -1);
    DATA_PROPERTY(QString, PrimaryGender);
    DATA_PROPERTY(int, HowAcquired, 1);
    DATA_PROPERTY(Currency, Copay);

public:
    // Plain in memory, encrypted in the column; see TEncryptedSSN for an SSN that could not be decrypted.
    QString PrimarySSN() const { return FPrimarySSN.Plain(); }
    void SetPrimarySSN(const QString &Value) { FPrimarySSN.SetPlain(Value); }
    bool PrimarySSNReadable() const { return FPrimarySSN.Readable(); }

    // Joined in from the plan and its payer, never saved.
    DATA_PROPERTY(int, InsurancePK);
    DATA_PROPERTY(QString, PlanName);
    DATA_PROPERTY(QString, Payer);

public:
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
    // The columns of INSURANCEHISTORY and the three joined in: select list, row reader and save parameters.
    static const TDataColumns<TInsuranceHistory> &Columns();

private:
    QString FindConflict(bool AWithEndDate) const;

    QString FAssignBenefits = "Y";
    TEncryptedSSN FPrimarySSN;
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
