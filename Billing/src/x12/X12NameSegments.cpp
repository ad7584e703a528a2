#include "X12NameSegments.h"

// ---------------------------------------------------------------- NM1

// NM101 and NM102 are mandatory; an organization renders without its first name and identifier.
TNM1::TNM1(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    InitSegment(QStringLiteral("NM1"), 3, FElementStore);
}

void TNM1::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (!SegmentDecoded()) return;
    FEntityIDCode = Element(1);
    FEntityTypeQualifier = Element(2);
    FLastOrgName = Element(3);
    FFirstName = Element(4);
    FMiddleName = Element(5);
    FNameSuffix = Element(7);
    FIDCodeQualifier = Element(8);
    FIDCode = Element(9);
}

// ---------------------------------------------------------------- N2

TN2::TN2(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    InitSegment(QStringLiteral("N2"), 2, FElementStore);
}

void TN2::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (SegmentDecoded()) FAdditionalName = FElements[1];
}

// ---------------------------------------------------------------- N3

TN3::TN3(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    InitSegment(QStringLiteral("N3"), 2, FElementStore);
}

void TN3::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    FAddressLine1 = Element(1);
    FAddressLine2 = Element(2);
}

// ---------------------------------------------------------------- N4

TN4::TN4(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    InitSegment(QStringLiteral("N4"), 2, FElementStore);
}

void TN4::SetTrimmedElement(int Index, QString &Field, const QString &Value, int MaxLength)
{
    Field = CleanElement(Value, MaxLength);
    FElements[Index] = x12::TrimControls(Field);
}

void TN4::SetPostCode(const QString &Value)
{
    const QString cleaned = CleanElement(Value, 15);
    // The digits alone, in one text (the cleaned value itself when it holds nothing else).
    QChar digits[15];
    qsizetype n = 0;
    for (QChar c : cleaned)
        if (c >= '0' && c <= '9') digits[n++] = c;
    FPostCode = n == 0 ? QString() : n == cleaned.size() ? cleaned : QString(digits, n);
    FElements[3] = FPostCode;
}

void TN4::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    FCity = Element(1);
    FState = Element(2);
    FPostCode = Element(3);
    FCountryCode = Element(4);
}
