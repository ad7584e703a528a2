/*
 * Holds the claim and service-line segments as objects that work in two directions. Setters take
 * one value, keep it in a typed field or a composite and address the matching element by its X12
 * number, while SetDataSegment takes a whole segment text as the source instead. Getters read the
 * typed side, not the element text. Values built from several parts sit in composite objects with
 * a delimiter of their own, so a delimiter change has to reach them through
 * SetCompositeDelimiters. The professional and institutional lines share a base class that is told
 * at construction where its elements lie.
 */
#pragma once
// Claim-level and line-level segments of the 837: CLM, LX, SV1, SV2, LIN and CL1.

#include "TX12DataSegment.h"
#include "X12CompositeElements.h"

#include <QStringList>
#include <array>

// The codes of the professional claim's patient signature source (CLM10, OI04) and special program (CLM12) that
// each version's guide knows; the windows that write a claim for one version offer only its codes.
inline const QStringList PatientSignatureSources4010 = {"B", "C", "M", "P", "S"};
// A subset of the 4010 list: a claim carrying "B", "C", "M" or "S" holds a source that the 5010
// list does not offer.
inline const QStringList PatientSignatureSources5010 = {"P"};
// The codes are text with a leading zero, so "2" would not match "02" in a lookup.
inline const QStringList SpecialProgramCodes4010 = {"01", "02", "03", "05", "07", "08", "09"};
// Four of the seven 4010 codes; "01", "07" and "08" drop out for 5010.
inline const QStringList SpecialProgramCodes5010 = {"02", "03", "05", "09"};

// CLM: claim information (loop 2300).
class TCLM : public TX12DataSegment
{
public:
    // Delimiter separates the parts inside a composite element, here CLM05 and CLM11; the other
    // two arguments separate whole elements and end the segment.
    TCLM(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    // The facility and frequency getters read straight from this composite, so there is no second
    // field to keep in step with it.
    THealthCareServiceLocation ServiceLocation;   // CLM05
    // Holds the cause codes together with the state and country, all of which travel in the single
    // element CLM11.
    TRelatedCauses RelatedCauses;                 // CLM11

    QString ClaimSubmtIdentifier() const { return FClaimSubmtIdentifier; }
    void SetClaimSubmtIdentifier(const QString &Value);
    double MonetaryAmount() const { return FMonetaryAmount; }
    void SetMonetaryAmount(double Value);
    QString FacilityCode() const { return ServiceLocation.FacilityCode(); }
    void SetFacilityCode(const QString &Value);
    QString FacilityCodeQualifier() const { return ServiceLocation.FacilityCodeQualifier(); }
    void SetFacilityCodeQualifier(const QString &Value);
    QString ClaimFrequency() const { return ServiceLocation.ClaimFrequencyType(); }
    void SetClaimFrequency(const QString &Value);
    QString ProviderSignanture() const { return FProviderSignanture; }
    // The first argument is the element number and the last the length limit: this one addresses
    // CLM06 with one character. The number must agree with the field passed beside it, or the
    // getter and the segment text would tell different things.
    void SetProviderSignanture(const QString &Value) { SetTextElement(6, FProviderSignanture, Value, 1); }
    QString ProviderAcceptCode() const { return FProviderAcceptCode; }
    void SetProviderAcceptCode(const QString &Value) { SetTextElement(7, FProviderAcceptCode, Value, 1); }
    QString BenefitsAssigned() const { return FBenefitsAssigned; }
    void SetBenefitsAssigned(const QString &Value) { SetTextElement(8, FBenefitsAssigned, Value, 1); }
    QString ReleaseOfInfoCode() const { return FReleaseOfInfoCode; }
    void SetReleaseOfInfoCode(const QString &Value) { SetTextElement(9, FReleaseOfInfoCode, Value, 1); }
    QString PatientSignatureSource() const { return FPatientSigSource; }
    void SetPatientSignatureSource(const QString &Value) { SetTextElement(10, FPatientSigSource, Value, 1); }
    QString RelatedCausesCode01() const { return RelatedCauses.RealatedCauses01(); }
    // Passing the composite's setter as a member pointer lets the five related-cause setters share
    // one path, which differs only in the part of CLM11 it changes.
    void SetRelatedCausesCode01(const QString &Value) { SetRelatedCause(&TRelatedCauses::SetRealatedCauses01, Value); }
    QString RelatedCausesCode02() const { return RelatedCauses.RealatedCauses02(); }
    void SetRelatedCausesCode02(const QString &Value) { SetRelatedCause(&TRelatedCauses::SetRealatedCauses02, Value); }
    QString RelatedCausesCode03() const { return RelatedCauses.RealatedCauses03(); }
    void SetRelatedCausesCode03(const QString &Value) { SetRelatedCause(&TRelatedCauses::SetRealatedCauses03, Value); }
    QString RelatedCausesStateCode() const { return RelatedCauses.StateProvinceCode(); }
    void SetRelatedCausesStateCode(const QString &Value)
    {
        // State and country take the same route as the cause codes, so the two-character limit of
        // SetRelatedCause covers them too.
        SetRelatedCause(&TRelatedCauses::SetStateProvinceCode, Value);
    }
    QString RelatedCausesCountryCode() const { return RelatedCauses.CountryCode(); }
    void SetRelatedCausesCountryCode(const QString &Value) { SetRelatedCause(&TRelatedCauses::SetCountryCode, Value); }
    QString SpecialProgramCode() const { return FSpecialProgramCode; }
    void SetSpecialProgramCode(const QString &Value) { SetTextElement(12, FSpecialProgramCode, Value, 2); }
    QString ProviderAgreementCode() const { return FProviderAgreeCode; }
    void SetProviderAgreementCode(const QString &Value) { SetTextElement(16, FProviderAgreeCode, Value, 1); }
    QString EOBRequested() const { return FEOBRequested; }
    void SetEOBRequested(const QString &Value) { SetTextElement(18, FEOBRequested, Value, 1); }
    QString DelayReasonCode() const { return FDelayReasonCode; }
    // CLM20 is the highest element addressed here, and it takes the last slot of the element
    // store.
    void SetDelayReasonCode(const QString &Value) { SetTextElement(20, FDelayReasonCode, Value, 2); }

    // The fields and both composites have to be refreshed from the new text, because the getters
    // do not look at the elements and would otherwise answer for the previous claim.
    void SetDataSegment(const QString &Value) override;

protected:
    // Both composites are public, so their parts can change without a setter of this class being
    // called. This hook is the place to bring CLM05 and CLM11 back in line with them.
    void UpdateElements() override;
    // Two composites each keep a delimiter, so both need the new one; otherwise CLM05 and CLM11
    // could be joined with different characters.
    void SetCompositeDelimiters(const QString &Value) override;

private:
    // The one place that ties ServiceLocation to element number 5.
    void WriteServiceLocation() { SetCompositeElement(5, ServiceLocation); }
    // Related-cause codes are cut to two characters; CLM11 is rebuilt from the composite.
    void SetRelatedCause(void (TRelatedCauses::*Setter)(const QString &), const QString &Value);

    QString FClaimSubmtIdentifier;
    // Starts at zero, so the getter alone cannot tell a charge never set from a charge of zero.
    double FMonetaryAmount = 0;
    QString FProviderSignanture;
    QString FProviderAcceptCode;
    QString FBenefitsAssigned;
    QString FReleaseOfInfoCode;
    QString FPatientSigSource;
    QString FSpecialProgramCode;
    QString FProviderAgreeCode;
    QString FDelayReasonCode;
    QString FEOBRequested;
    // Indexed by element number, with slot 0 in front of the data: 21 slots reach CLM20. An
    // element with a higher number needs a larger array.
    QString FElementStore[21];
};

// LX: service line number (loop 2400).
class TLX : public TX12DataSegment
{
public:
    TLX(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    int LineNumber() const { return FLineNumber; }
    void SetLineNumber(int Value);

    void SetDataSegment(const QString &Value) override;

private:
    int FLineNumber = 0;
    // Slot 1 is LX01, the line number, which is the only data element of this segment.
    QString FElementStore[2];
};

// What the professional and the institutional service line share: the procedure composite, the charge, the
// unit of measure and the quantity, the last three in consecutive elements.
class TX12ServiceSegment : public TX12DataSegment
{
public:
    // Both kinds of service line keep their procedure here, and only the element it is written to
    // differs. The getters read its parts directly.
    TServiceCode ServiceCodeElement;

    QString ServiceCodeQualifier() const { return ServiceCodeElement.CodeListQulifier(); }
    void SetServiceCodeQualifier(const QString &Value);
    QString ServiceCode() const { return ServiceCodeElement.Code(); }
    void SetServiceCode(const QString &Value);
    QString ServiceCodeModifier1() const { return ServiceCodeElement.Modifier1(); }
    void SetServiceCodeModifier1(const QString &Value) { SetServiceCodeModifier(1, Value); }
    QString ServiceCodeModifier2() const { return ServiceCodeElement.Modifier2(); }
    void SetServiceCodeModifier2(const QString &Value) { SetServiceCodeModifier(2, Value); }
    QString ServiceCodeModifier3() const { return ServiceCodeElement.Modifier3(); }
    void SetServiceCodeModifier3(const QString &Value) { SetServiceCodeModifier(3, Value); }
    QString ServiceCodeModifier4() const { return ServiceCodeElement.Modifier4(); }
    void SetServiceCodeModifier4(const QString &Value) { SetServiceCodeModifier(4, Value); }
    // Index runs from 1 to 4, like the modifier names. The four named setters all come through
    // here, so a change to modifier handling belongs in this method.
    void SetServiceCodeModifier(int Index, const QString &Value);
    // Qualifier, code and modifiers 1 to 4 as their setters one after the other leave them, the composite written
    // once.
    void SetServiceCodeParts(const QString &Qualifier, const QString &Code, const std::array<QString, 4> &Modifiers);
    double MonetaryAmount() const { return FMonetaryAmount; }
    void SetMonetaryAmount(double Value);
    QString UnitMeasuremnentCode() const { return FUnitMeasurementCode; }
    void SetUnitMeasuremnentCode(const QString &Value)
    {
        // The position is counted from the charge because it differs between the two line types.
        // With the charge in element 2, the unit goes to element 3 and the quantity to element 4.
        SetTextElement(FAmountElement + 1, FUnitMeasurementCode, Value, 2);
    }
    double Quantity() const { return FQuantity; }
    void SetQuantity(double Value);

protected:
    // Protected, so that only a derived line type can be built. It must pass the element numbers
    // of its own layout; a wrong AmountElement would shift charge, unit and quantity together.
    TX12ServiceSegment(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter,
                       int CodeElement, int AmountElement);
    // A derived class with another composite overrides this and then has to pass the delimiter to
    // ServiceCodeElement as well, since its version replaces this one.
    void SetCompositeDelimiters(const QString &Value) override { ServiceCodeElement.SetDelimiter(Value); }
    // Writes the whole composite, since qualifier, code and modifiers share one element and none
    // of them can be written alone.
    void WriteServiceCode() { SetCompositeElement(FCodeElement, ServiceCodeElement); }
    // Parses the procedure composite, then charge, unit and quantity; false (and reset) for a missing or negative
    // charge or quantity.
    bool ReadServiceElements();

    // Fixed for the life of the object. Being const, these two members also rule out the default
    // copy assignment for service lines.
    const int FCodeElement;
    // Position of the charge; unit and quantity follow at plus 1 and plus 2.
    const int FAmountElement;
    double FMonetaryAmount = 0;
    QString FUnitMeasurementCode;
    double FQuantity = 0;
};

// SV1: professional service (loop 2400).
class TSV1 : public TX12ServiceSegment
{
public:
    TSV1(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    // Holds the four pointers as numbers; the diagnoses themselves are not part of the service
    // line.
    TDiagCodePointer DiagCodePointer;   // SV107

    QString FacilityCode() const { return FFacilityCode; }
    void SetFacilityCode(const QString &Value) { SetTextElement(5, FFacilityCode, Value, 2); }
    int DiagPointer1() const { return DiagCodePointer.Pointer1(); }
    void SetDiagPointer1(int Value) { SetDiagPointer(1, Value); }
    int DiagPointer2() const { return DiagCodePointer.Pointer2(); }
    void SetDiagPointer2(int Value) { SetDiagPointer(2, Value); }
    int DiagPointer3() const { return DiagCodePointer.Pointer3(); }
    void SetDiagPointer3(int Value) { SetDiagPointer(3, Value); }
    int DiagPointer4() const { return DiagCodePointer.Pointer4(); }
    void SetDiagPointer4(int Value) { SetDiagPointer(4, Value); }
    // Index is 1 to 4 and selects the pointer; Value is the number stored in it. The four named
    // setters differ only in that Index.
    void SetDiagPointer(int Index, int Value);
    // Pointers 1 to 4 set as SetDiagPointer would set each, the composite written once.
    void SetDiagPointers(const std::array<int, 4> &Values);
    QString Emergency() const { return FEmergency; }
    void SetEmergency(const QString &Value) { SetTextElement(9, FEmergency, Value, 1); }
    QString EPSDT() const { return FEPSDT; }
    void SetEPSDT(const QString &Value) { SetTextElement(11, FEPSDT, Value, 1); }
    QString FamilyPlanning() const { return FFamilyPlanning; }
    void SetFamilyPlanning(const QString &Value) { SetTextElement(12, FFamilyPlanning, Value, 1); }
    bool CopayWaiver() const { return FCopayWaiver; }
    void SetCopayWaiver(bool Value);

    void SetDataSegment(const QString &Value) override;

protected:
    // Replaces the base version, so it has to serve both the procedure composite and
    // DiagCodePointer.
    void SetCompositeDelimiters(const QString &Value) override;

private:
    QString FFacilityCode;
    QString FEmergency;
    QString FEPSDT;
    QString FFamilyPlanning;
    bool FCopayWaiver = false;
    // Sixteen slots reach SV115, past SV112, the highest element set inline above.
    QString FElementStore[16];
};

// SV2: institutional service line (loop 2400).
class TSV2 : public TX12ServiceSegment
{
public:
    TSV2(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    QString RevenueCode() const { return FRevenueCode; }
    // The revenue code takes element 1, which in a professional line belongs to the procedure.
    // That is why the shared base gets its positions as arguments.
    void SetRevenueCode(const QString &Value) { SetTextElement(1, FRevenueCode, Value, 48); }
    double UnitRate() const { return FUnitRate; }
    void SetUnitRate(double Value) { SetRate(6, FUnitRate, Value); }
    double NonCoveredAmount() const { return FNonCoveredAmount; }
    void SetNonCoveredAmount(double Value) { SetRate(7, FNonCoveredAmount, Value); }

    void SetDataSegment(const QString &Value) override;

private:
    // Field is taken by reference so that one method can serve both amounts. Index and Field must
    // be paired as above: 6 with FUnitRate, 7 with FNonCoveredAmount.
    void SetRate(int Index, double &Field, double Value);

    QString FRevenueCode;
    double FUnitRate = 0;
    double FNonCoveredAmount = 0;
    // Eleven slots reach SV210, although SV207 is the highest element with a setter here.
    QString FElementStore[11];
};

// LIN: drug identification (loop 2410). LIN01 stays empty.
class TLIN : public TX12DataSegment
{
public:
    TLIN(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    QString DrugQualifier() const { return FDrugQualifier; }
    // The qualifier goes to element 2 and the code to 3, because the unused LIN01 still counts as
    // a position.
    void SetDrugQualifier(const QString &Value) { SetTextElement(2, FDrugQualifier, Value, 2); }
    QString DrugCode() const { return FDrugCode; }
    void SetDrugCode(const QString &Value) { SetTextElement(3, FDrugCode, Value, 48); }

    void SetDataSegment(const QString &Value) override;

private:
    QString FDrugQualifier;
    QString FDrugCode;
    QString FElementStore[4];
};

// CTP: the quantity and unit of the drug a LIN names (loop 2410). CTP03, the unit price, is sent only when set.
class TCTP : public TX12DataSegment
{
public:
    TCTP(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    double UnitPrice() const { return FUnitPrice; }
    void SetUnitPrice(double Value);
    double Quantity() const { return FQuantity; }
    void SetQuantity(double Value);
    QString UnitCode() const { return FUnitCode; }
    // CTP05 is held as plain text with a limit of two characters, not through a composite object
    // as CLM05 is.
    void SetUnitCode(const QString &Value) { SetTextElement(5, FUnitCode, Value, 2); }

    void SetDataSegment(const QString &Value) override;

private:
    // Zero is also the starting value, so a caller cannot tell from UnitPrice whether a price was
    // given.
    double FUnitPrice = 0;
    double FQuantity = 0;
    QString FUnitCode;
    QString FElementStore[6];
};

// CL1: institutional claim code (loop 2300).
class TCL1 : public TX12DataSegment
{
public:
    TCL1(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    QString AdmissionType() const { return FAdmitType; }
    void SetAdmissionType(const QString &Value) { SetTextElement(1, FAdmitType, Value, 1); }
    QString AdmissionSource() const { return FAdmitSource; }
    void SetAdmissionSource(const QString &Value) { SetTextElement(2, FAdmitSource, Value, 1); }
    QString PatientStatus() const { return FPatientStatus; }
    // The patient status may have two characters; the other three codes of this segment are
    // limited to one.
    void SetPatientStatus(const QString &Value) { SetTextElement(3, FPatientStatus, Value, 2); }
    QString NursingHomeStatus() const { return FNurseHomeStatus; }
    void SetNursingHomeStatus(const QString &Value) { SetTextElement(4, FNurseHomeStatus, Value, 1); }

    void SetDataSegment(const QString &Value) override;

private:
    QString FAdmitType;
    QString FAdmitSource;
    QString FPatientStatus;
    QString FNurseHomeStatus;
    // Slots 1 to 4 match the four setters, CL101 to CL104.
    QString FElementStore[5];
};
