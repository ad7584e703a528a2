#pragma once
// The composite elements of the 837 segments: CLM05, CLM11, each HI element, SV107 and SV101/SV202.
// Setters store their values as given, but a component can never hold the delimiter.

#include "TX12DataSegment.h"

// CLM05: facility code, its qualifier and the claim frequency.
class THealthCareServiceLocation : public TX12CompoundElement
{
public:
    explicit THealthCareServiceLocation(const QString &Delimiter);

    QString FacilityCode() const { return FFacilityCode; }
    void SetFacilityCode(const QString &Value) { SetComponent(0, FFacilityCode, Value); }
    QString FacilityCodeQualifier() const { return FFacilityCodeQualifier; }
    void SetFacilityCodeQualifier(const QString &Value) { SetComponent(1, FFacilityCodeQualifier, Value); }
    QString ClaimFrequencyType() const { return FClaimFrequencyType; }
    void SetClaimFrequencyType(const QString &Value) { SetComponent(2, FClaimFrequencyType, Value); }

    void SetCompundElement(const QString &Value) override;

private:
    QString FFacilityCode;
    QString FFacilityCodeQualifier;
    QString FClaimFrequencyType;
    QString FComponentStore[3];
};

// CLM11: up to three related-cause codes, the state and the country of an accident.
class TRelatedCauses : public TX12CompoundElement
{
public:
    explicit TRelatedCauses(const QString &Delimiter);

    QString RealatedCauses01() const { return FCode1; }
    void SetRealatedCauses01(const QString &Value) { SetComponent(0, FCode1, Value); }
    QString RealatedCauses02() const { return FCode2; }
    void SetRealatedCauses02(const QString &Value) { SetComponent(1, FCode2, Value); }
    QString RealatedCauses03() const { return FCode3; }
    void SetRealatedCauses03(const QString &Value) { SetComponent(2, FCode3, Value); }
    QString StateProvinceCode() const { return FStateCode; }
    void SetStateProvinceCode(const QString &Value) { SetComponent(3, FStateCode, Value); }
    QString CountryCode() const { return FCountryCode; }
    void SetCountryCode(const QString &Value) { SetComponent(4, FCountryCode, Value); }

    void SetCompundElement(const QString &Value) override;

private:
    QString FCode1;
    QString FCode2;
    QString FCode3;
    QString FStateCode;
    QString FCountryCode;
    QString FComponentStore[5];
};

// One element of an HI segment: qualifier, code, date format and date(s), amount, quantity, version.
class THealthCareCodeInfo : public TX12CompoundElement
{
public:
    explicit THealthCareCodeInfo(const QString &Delimiter);

    QString CodeListQulifier() const { return FCodeListQualifier; }
    void SetCodeListQulifier(const QString &Value);
    QString Code() const { return FCode; }
    void SetCode(const QString &Value) { SetComponent(1, FCode, Value); }
    QString CodeType() const;
    QString DateFormat() const { return FDateFormat; }
    void SetDateFormat(const QString &Value);

    TDateTime Date() const { return FDateFrom; }
    void SetDate(TDateTime Value) { SetDateFrom(Value); }
    bool DateSet() const { return FDateFromSet; }
    TDateTime DateFrom() const;
    void SetDateFrom(TDateTime Value);
    bool DateFromSet() const { return FDateFromSet; }
    TDateTime DateTo() const;
    void SetDateTo(TDateTime Value);
    bool DateToSet() const { return FDateToSet; }
    bool DateRangeSet() const { return FDateFromSet && FDateToSet && FDateFormat == u"RD8"; }

    double Amount() const { return FAmount; }
    void SetAmount(double Value);
    int Quantity() const { return FQuantity; }
    void SetQuantity(int Value);
    bool AmountSet() const;
    QString VersionID() const { return FVersionID; }
    void SetVersionID(const QString &Value);
    // Component 9, the present-on-admission indicator of a diagnosis (5010).
    QString POA() const { return FPOA; }
    void SetPOA(const QString &Value) { SetComponent(8, FPOA, x12::TrimControls(Value)); }

    void SetCompundElement(const QString &Value) override;

private:
    void WriteDates();
    void WriteAmounts();

    QString FCodeListQualifier;
    QString FCode;
    int FCodeType = 0;
    TDateTime FDateFrom = 0;
    TDateTime FDateTo = 0;
    bool FDateToSet = false;
    bool FDateFromSet = false;
    QString FDateFormat;
    QString FPOA;
    double FAmount = 0;
    int FQuantity = 0;
    QString FVersionID;
    QString FComponentStore[9];
};

// SV107: up to four pointers (1 to 4) into the claim's diagnosis codes.
class TDiagCodePointer : public TX12CompoundElement
{
public:
    explicit TDiagCodePointer(const QString &Delimiter);

    int Pointer1() const { return FPointers[0]; }
    void SetPointer1(int Value) { SetPointer(1, Value); }
    int Pointer2() const { return FPointers[1]; }
    void SetPointer2(int Value) { SetPointer(2, Value); }
    int Pointer3() const { return FPointers[2]; }
    void SetPointer3(int Value) { SetPointer(3, Value); }
    int Pointer4() const { return FPointers[3]; }
    void SetPointer4(int Value) { SetPointer(4, Value); }
    // Pointer k (1 to 4).
    int Pointer(int Index) const { return FPointers[Index - 1]; }
    void SetPointer(int Index, int Value);

    void SetCompundElement(const QString &Value) override;

private:
    int FPointers[4] = {0, 0, 0, 0};
    QString FComponentStore[4];
};

// SV101 / SV202: procedure identifier with up to four modifiers.
class TServiceCode : public TX12CompoundElement
{
public:
    explicit TServiceCode(const QString &Delimiter);

    QString CodeListQulifier() const { return FCodeListQualifier; }
    void SetCodeListQulifier(const QString &Value) { SetComponent(0, FCodeListQualifier, Value); }
    QString Code() const { return FCode; }
    void SetCode(const QString &Value) { SetComponent(1, FCode, Value); }
    QString Modifier1() const { return FModifiers[0]; }
    void SetModifier1(const QString &Value) { SetModifier(1, Value); }
    QString Modifier2() const { return FModifiers[1]; }
    void SetModifier2(const QString &Value) { SetModifier(2, Value); }
    QString Modifier3() const { return FModifiers[2]; }
    void SetModifier3(const QString &Value) { SetModifier(3, Value); }
    QString Modifier4() const { return FModifiers[3]; }
    void SetModifier4(const QString &Value) { SetModifier(4, Value); }
    // Modifier k (1 to 4).
    QString Modifier(int Index) const { return FModifiers[Index - 1]; }
    void SetModifier(int Index, const QString &Value) { SetComponent(Index + 1, FModifiers[Index - 1], Value); }
    QString CodeType() const;

    void SetCompundElement(const QString &Value) override;

private:
    QString FCodeListQualifier;
    QString FCode;
    QString FModifiers[4];
    QString FComponentStore[6];
};
