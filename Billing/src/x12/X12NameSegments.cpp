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
    FEntityIDCode = FElements[1];
    FEntityTypeQualifier = FElements[2];
    FLastOrgName = FElements[3];
    FFirstName = FElements[4];
    FMiddleName = FElements[5];
    FNameSuffix = FElements[7];
    FIDCodeQualifier = FElements[8];
    FIDCode = FElements[9];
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
    FAddressLine1 = FElements[1];
    FAddressLine2 = FElements[2];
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
    FCity = FElements[1];
    FState = FElements[2];
    FPostCode = FElements[3];
    FCountryCode = FElements[4];
}
