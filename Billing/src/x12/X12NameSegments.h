#pragma once
// Name and address segments of the 837 parties: NM1, N2, N3 and N4.

#include "TX12DataSegment.h"

// NM1: individual or organizational name. NM106 has no property and stays empty.
class TNM1 : public TX12DataSegment
{
public:
    TNM1(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    QString EntityIDCode() const { return FEntityIDCode; }
    void SetEntityIDCode(const QString &Value) { SetTextElement(1, FEntityIDCode, Value, 3); }
    QString EntityTypeQualifier() const { return FEntityTypeQualifier; }
    void SetEntityTypeQualifier(const QString &Value) { SetTextElement(2, FEntityTypeQualifier, Value, 1); }
    QString LastOrgName() const { return FLastOrgName; }
    void SetLastOrgName(const QString &Value) { SetTextElement(3, FLastOrgName, Value, 35); }
    QString FirstName() const { return FFirstName; }
    void SetFirstName(const QString &Value) { SetTextElement(4, FFirstName, Value, 25); }
    QString MiddleName() const { return FMiddleName; }
    void SetMiddleName(const QString &Value) { SetTextElement(5, FMiddleName, Value, 25); }
    QString NameSuffix() const { return FNameSuffix; }
    void SetNameSuffix(const QString &Value) { SetTextElement(7, FNameSuffix, Value, 10); }
    QString IDCodeQualifier() const { return FIDCodeQualifier; }
    void SetIDCodeQualifier(const QString &Value) { SetTextElement(8, FIDCodeQualifier, Value, 2); }
    QString IDCode() const { return FIDCode; }
    void SetIDCode(const QString &Value) { SetTextElement(9, FIDCode, Value, 80); }

    void SetDataSegment(const QString &Value) override;

private:
    QString FEntityIDCode;
    QString FEntityTypeQualifier;
    QString FLastOrgName;
    QString FFirstName;
    QString FMiddleName;
    QString FNameSuffix;
    QString FIDCodeQualifier;
    QString FIDCode;
    QString FElementStore[10];
};

// N2: additional name line.
class TN2 : public TX12DataSegment
{
public:
    TN2(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    QString AdditionalName() const { return FAdditionalName; }
    void SetAdditionalName(const QString &Value) { SetTextElement(1, FAdditionalName, Value, 60); }

    void SetDataSegment(const QString &Value) override;

private:
    QString FAdditionalName;
    QString FElementStore[2];
};

// N3: street address, one or two lines.
class TN3 : public TX12DataSegment
{
public:
    TN3(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    QString AddressLine1() const { return FAddressLine1; }
    void SetAddressLine1(const QString &Value) { SetTextElement(1, FAddressLine1, Value, 55); }
    QString AddressLine2() const { return FAddressLine2; }
    void SetAddressLine2(const QString &Value) { SetTextElement(2, FAddressLine2, Value, 55); }

    void SetDataSegment(const QString &Value) override;

private:
    QString FAddressLine1;
    QString FAddressLine2;
    QString FElementStore[3];
};

// N4: city, state, postal code and country.
class TN4 : public TX12DataSegment
{
public:
    TN4(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    QString City() const { return FCity; }
    void SetCity(const QString &Value) { SetTrimmedElement(1, FCity, Value, 35); }
    QString State() const { return FState; }
    void SetState(const QString &Value) { SetTrimmedElement(2, FState, Value, 2); }
    QString PostCode() const { return FPostCode; }
    void SetPostCode(const QString &Value);
    QString CountryCode() const { return FCountryCode; }
    void SetCountryCode(const QString &Value) { SetTrimmedElement(4, FCountryCode, Value, 3); }

    void SetDataSegment(const QString &Value) override;

private:
    // The field keeps the cleaned value; the element gets it trimmed once more.
    void SetTrimmedElement(int Index, QString &Field, const QString &Value, int MaxLength);

    QString FCity;
    QString FState;
    QString FPostCode;
    QString FCountryCode;
    QString FElementStore[5];
};
