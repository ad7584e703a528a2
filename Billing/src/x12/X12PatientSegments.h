#pragma once
// The insured person and the patient: SBR, PAT and DMG.

#include "TX12DataSegment.h"

// SBR: subscriber information (loop 2000B).
class TSBR : public TX12DataSegment
{
public:
    TSBR(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    QString PayerSequenceNo() const { return FPayerSequenceNo; }
    void SetPayerSequenceNo(const QString &Value) { SetTextElement(1, FPayerSequenceNo, Value, 1); }
    QString RelationshipCode() const { return FRelationshipCode; }
    void SetRelationshipCode(const QString &Value) { SetTextElement(2, FRelationshipCode, Value, 2); }
    QString ReferenceIdentifier() const { return FReferenceIdentifier; }
    void SetReferenceIdentifier(const QString &Value) { SetTextElement(3, FReferenceIdentifier, Value, 30); }
    QString GroupName() const { return FGroupName; }
    void SetGroupName(const QString &Value) { SetTextElement(4, FGroupName, Value, 60); }
    QString InsuranceTypeCode() const { return FInsuranceType; }
    void SetInsuranceTypeCode(const QString &Value) { SetTextElement(5, FInsuranceType, Value, 3); }
    QString ClaimFileIndicatorCode() const { return FClaimFileInd; }
    void SetClaimFileIndicatorCode(const QString &Value) { SetTextElement(9, FClaimFileInd, Value, 2); }

    void SetDataSegment(const QString &Value) override;

private:
    QString FPayerSequenceNo;
    QString FRelationshipCode;
    QString FReferenceIdentifier;
    QString FGroupName;
    QString FInsuranceType;
    QString FClaimFileInd;
    QString FElementStore[10];
};

// PAT: patient information (loops 2000B and 2000C).
class TPAT : public TX12DataSegment
{
public:
    TPAT(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    QString RelationshipCode() const { return FRelationshipCode; }
    void SetRelationshipCode(const QString &Value) { SetTextElement(1, FRelationshipCode, Value, 2); }
    TDateTime DateOfDeath() const { return FDateOfDeath; }
    void SetDateOfDeath(TDateTime Value);
    bool DateOfDeathSet() const { return FDateOfDeathSet; }
    QString UnitMeasurementCode() const { return FUnitMeasurementCode; }
    void SetUnitMeasurementCode(const QString &Value) { SetTextElement(7, FUnitMeasurementCode, Value, 2); }
    // Negative: no weight, and no unit either.
    int Weight() const { return FWeight; }
    void SetWeight(int Value);
    bool Pregnent() const { return FPregnent; }
    void SetPregnent(bool Value);

    void SetDataSegment(const QString &Value) override;

private:
    QString FRelationshipCode;
    TDateTime FDateOfDeath = 0;
    QString FUnitMeasurementCode;
    int FWeight = -1;
    bool FPregnent = false;
    bool FDateOfDeathSet = false;
    QString FElementStore[10];
};

// DMG: demographic information (date of birth and gender).
class TDMG : public TX12DataSegment
{
public:
    TDMG(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    TDateTime DateOfBirth() const { return FDateOfBirth; }
    void SetDateOfBirth(TDateTime Value);
    // "M", "F", or "U" for anything else.
    QString Gender() const { return FGender; }
    void SetGender(const QString &Value);

    void SetDataSegment(const QString &Value) override;

private:
    TDateTime FDateOfBirth = 0;
    QString FGender;
    QString FElementStore[4];
};

// OI: other insurance coverage information (loop 2320): benefits assignment, patient signature source and release
// of information, as the other payer knows them.
class TOI : public TX12DataSegment
{
public:
    TOI(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    QString BenefitsAssigned() const { return FBenefitsAssigned; }
    void SetBenefitsAssigned(const QString &Value) { SetTextElement(3, FBenefitsAssigned, Value, 1); }
    QString PatientSignatureSource() const { return FPatientSignatureSource; }
    void SetPatientSignatureSource(const QString &Value) { SetTextElement(4, FPatientSignatureSource, Value, 1); }
    QString ReleaseOfInfoCode() const { return FReleaseOfInfoCode; }
    void SetReleaseOfInfoCode(const QString &Value) { SetTextElement(6, FReleaseOfInfoCode, Value, 1); }

    void SetDataSegment(const QString &Value) override;

private:
    QString FBenefitsAssigned;
    QString FPatientSignatureSource;
    QString FReleaseOfInfoCode;
    QString FElementStore[7];
};
