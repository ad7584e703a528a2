#include "X12CompositeElements.h"

#include "Format.h"

#include <cmath>

using x12::Ccyymmdd;

// ---------------------------------------------------------------- THealthCareServiceLocation

// Only the facility code is mandatory: the element renders without its trailing empty components and must
// read back the same way.
THealthCareServiceLocation::THealthCareServiceLocation(const QString &Delimiter) : TX12CompoundElement(Delimiter)
{
    InitComposite(1, 3, FComponentStore);
}

void THealthCareServiceLocation::SetCompundElement(const QString &Value)
{
    TX12CompoundElement::SetCompundElement(Value);
    FFacilityCode = Component(0);
    FFacilityCodeQualifier = Component(1);
    FClaimFrequencyType = Component(2);
}

// ---------------------------------------------------------------- TRelatedCauses

TRelatedCauses::TRelatedCauses(const QString &Delimiter) : TX12CompoundElement(Delimiter)
{
    InitComposite(1, 5, FComponentStore);
}

void TRelatedCauses::SetCompundElement(const QString &Value)
{
    TX12CompoundElement::SetCompundElement(Value);
    FCode1 = Component(0);
    FCode2 = Component(1);
    FCode3 = Component(2);
    FStateCode = Component(3);
    FCountryCode = Component(4);
}

// ---------------------------------------------------------------- THealthCareCodeInfo

THealthCareCodeInfo::THealthCareCodeInfo(const QString &Delimiter) : TX12CompoundElement(Delimiter)
{
    InitComposite(2, 0, FComponentStore);
}

void THealthCareCodeInfo::SetCodeListQulifier(const QString &Value)
{
    SetComponent(0, FCodeListQualifier, Value);
    if (FCodeListQualifier == u"BK" || FCodeListQualifier == u"BF") FCodeType = 0;
}

QString THealthCareCodeInfo::CodeType() const
{
    switch (FCodeType) {
    case 0: return "ICD-9-CM";
    case 1: return "CPT";
    case 2: return "HCPCS";
    case 3: return "ADA";
    default: return QString();
    }
}

void THealthCareCodeInfo::SetDateFormat(const QString &Value)
{
    SetComponent(2, FDateFormat, Value);
    FDateFromSet = false;
    FDateToSet = false;
}

TDateTime THealthCareCodeInfo::DateFrom() const { return DateOf(FDateFrom); }

TDateTime THealthCareCodeInfo::DateTo() const { return DateOf(FDateTo); }

void THealthCareCodeInfo::WriteDates()
{
    FSubElements[3] = FDateFormat == u"RD8" ? Ccyymmdd(FDateFrom) + "-" + Ccyymmdd(FDateTo) : Ccyymmdd(FDateFrom);
}

void THealthCareCodeInfo::SetDateFrom(TDateTime Value)
{
    if (FDateFormat == u"D8" || FDateFormat == u"RD8") {
        FDateFrom = Value;
        WriteDates();
    }
    FDateFromSet = true;
}

void THealthCareCodeInfo::SetDateTo(TDateTime Value)
{
    if (FDateFormat != u"RD8") return;
    FDateTo = Value;
    WriteDates();
    FDateToSet = true;
}

bool THealthCareCodeInfo::AmountSet() const { return std::fabs(FAmount) > 0.009 || FQuantity != 0; }

void THealthCareCodeInfo::WriteAmounts()
{
    const bool set = AmountSet();
    FSubElements[4] = set ? FloatToStr(FAmount) : QString();
    FSubElements[5] = set ? x12::NumberText(FQuantity) : QString();
}

void THealthCareCodeInfo::SetAmount(double Value)
{
    FAmount = Value;
    WriteAmounts();
}

void THealthCareCodeInfo::SetQuantity(int Value)
{
    FQuantity = Value;
    WriteAmounts();
}

void THealthCareCodeInfo::SetVersionID(const QString &Value) { SetComponent(6, FVersionID, x12::TrimControls(Value)); }

void THealthCareCodeInfo::SetCompundElement(const QString &Value)
{
    TX12CompoundElement::SetCompundElement(Value);
    if (!Decoded()) return;
    FCodeListQualifier = Component(0);
    FCode = Component(1);
    FDateFormat = x12::TrimControls(Component(2));
    if (FDateFormat.contains(u"D8")) {
        FDateFromSet = IsValidDateTime(Component(3).left(8), QString(), FDateFrom);
        FDateToSet = false;
        if (FDateFormat == u"RD8") FDateToSet = IsValidDateTime(Component(3).mid(9, 8), QString(), FDateTo);
    }
    if (!x12::ReadNumber(Component(4), FAmount)) FAmount = 0;
    FQuantity = x12::ReadInt(Component(5), 0);
    FVersionID = x12::TrimControls(Component(6));
    FPOA = x12::TrimControls(Component(8));
}

// ---------------------------------------------------------------- TDiagCodePointer

TDiagCodePointer::TDiagCodePointer(const QString &Delimiter) : TX12CompoundElement(Delimiter)
{
    InitComposite(1, 0, FComponentStore);
}

void TDiagCodePointer::SetPointer(int Index, int Value)
{
    const bool valid = Value >= 1 && Value <= 4;
    FPointers[Index - 1] = valid ? Value : 0;
    FSubElements[Index - 1] = valid ? x12::NumberText(Value) : QString();
}

void TDiagCodePointer::SetCompundElement(const QString &Value)
{
    TX12CompoundElement::SetCompundElement(Value);
    for (int k = 0; k < 4; ++k) FPointers[k] = x12::ReadInt(Component(k), 0);
}

// ---------------------------------------------------------------- TServiceCode

TServiceCode::TServiceCode(const QString &Delimiter) : TX12CompoundElement(Delimiter)
{
    InitComposite(2, 0, FComponentStore);
}

QString TServiceCode::CodeType() const
{
    static const struct { const char *Qualifier; const char *Name; } types[] = {
        {"HC", "HCPCS"},     {"IV", "HEIC Product/Service Code"}, {"N1", "NDC 4-4-2"}, {"N2", "NDC 5-3-2"},
        {"N3", "NDC 5-4-1"}, {"N4", "NDC 5-4-2"},                 {"ZZ", "Custom"},
    };
    for (const auto &t : types)
        if (FCodeListQualifier == QLatin1String(t.Qualifier)) return t.Name;
    return QString();
}

void TServiceCode::SetCompundElement(const QString &Value)
{
    TX12CompoundElement::SetCompundElement(Value);
    if (!Decoded()) return;
    FCodeListQualifier = Component(0);
    FCode = Component(1);
    for (int k = 0; k < 4; ++k) FModifiers[k] = Component(k + 2);
}
