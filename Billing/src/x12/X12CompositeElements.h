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

// One element of an HI segment: qualifier, code, date format and date(s), amount, quantity, version. An HI segment
// holds twelve and most stay empty, so a composite's values are made on its first write; until then it reads as
// empty components.
class THealthCareCodeInfo : public TX12CompoundElement
{
public:
    explicit THealthCareCodeInfo(const QString &Delimiter);

    QString CodeListQulifier() const { return F ? F->CodeListQualifier : QString(); }
    void SetCodeListQulifier(const QString &Value);
    QString Code() const { return F ? F->Code : QString(); }
    void SetCode(const QString &Value) { SetComponent(1, Fields().Code, Value); }
    QString CodeType() const;
    QString DateFormat() const { return F ? F->DateFormat : QString(); }
    void SetDateFormat(const QString &Value);

    TDateTime Date() const { return F ? F->DateFrom : 0; }
    void SetDate(TDateTime Value) { SetDateFrom(Value); }
    bool DateSet() const { return DateFromSet(); }
    TDateTime DateFrom() const;
    void SetDateFrom(TDateTime Value);
    bool DateFromSet() const { return F && F->DateFromSet; }
    TDateTime DateTo() const;
    void SetDateTo(TDateTime Value);
    bool DateToSet() const { return F && F->DateToSet; }
    bool DateRangeSet() const { return F && F->DateFromSet && F->DateToSet && F->DateFormat == u"RD8"; }

    double Amount() const { return F ? F->Amount : 0; }
    void SetAmount(double Value);
    int Quantity() const { return F ? F->Quantity : 0; }
    void SetQuantity(int Value);
    bool AmountSet() const;
    QString VersionID() const { return F ? F->VersionID : QString(); }
    void SetVersionID(const QString &Value);
    // Component 9, the present-on-admission indicator of a diagnosis (5010).
    QString POA() const { return F ? F->POA : QString(); }
    void SetPOA(const QString &Value) { SetComponent(8, Fields().POA, x12::TrimControls(Value)); }

    void SetCompundElement(const QString &Value) override;

protected:
    bool GetContainsData() const override;

private:
    struct TFields
    {
        QString CodeListQualifier;
        QString Code;
        int CodeType = 0;
        TDateTime DateFrom = 0;
        TDateTime DateTo = 0;
        bool DateToSet = false;
        bool DateFromSet = false;
        QString DateFormat;
        QString POA;
        double Amount = 0;
        int Quantity = 0;
        QString VersionID;
        QString ComponentStore[9];
    };
    // The values, made (with the components moved into them) before anything is written.
    TFields &Fields();
    void WriteDates();
    void WriteAmounts();

    std::unique_ptr<TFields> F;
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
