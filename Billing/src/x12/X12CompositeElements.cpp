/*
 * Keeps the composite elements of claim segments in two forms at once, as separate values and as
 * the component texts that are rendered. Setters change a value together with its component;
 * SetCompundElement goes the other way, letting the base class split the text and then copying the
 * components into the fields. THealthCareCodeInfo differs in storage: it starts on an array shared
 * by all its instances, and its writing methods call Fields() first to get their own. Its date
 * format must be set before its dates, because the date setters consult it.
 */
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

namespace {
// The components of every composite not yet written: all null, and never written (a write makes the composite's own).
QString EmptyCodeInfoComponents[9];
} // namespace

THealthCareCodeInfo::THealthCareCodeInfo(const QString &Delimiter) : TX12CompoundElement(Delimiter)
{
    InitComposite(2, 0, EmptyCodeInfoComponents);
}

// Gives this composite its own values on the first call and the same ones afterwards. Writers must
// come through here before touching FSubElements, which until then refers to the shared empty
// array; writing there would show up in the other unwritten composites.
THealthCareCodeInfo::TFields &THealthCareCodeInfo::Fields()
{
    if (!F) {
        F = std::make_unique<TFields>();
        FSubElements.LeaveSharedEmpty(F->ComponentStore);
    }
    return *F;
}

// Without F nothing was ever written, so the answer is false without looking at the components.
bool THealthCareCodeInfo::GetContainsData() const { return F && TX12CompoundElement::GetContainsData(); }

void THealthCareCodeInfo::SetCodeListQulifier(const QString &Value)
{
    TFields &f = Fields();
    SetComponent(0, f.CodeListQualifier, Value);
    if (f.CodeListQualifier == u"BK" || f.CodeListQualifier == u"BF") f.CodeType = 0;
}

QString THealthCareCodeInfo::CodeType() const
{
    switch (F ? F->CodeType : 0) {
    case 0: return "ICD-9-CM";
    case 1: return "CPT";
    case 2: return "HCPCS";
    case 3: return "ADA";
    default: return QString();
    }
}

// Clears both date flags, since dates given under the old format no longer count. Call it before
// SetDateFrom and SetDateTo, not after.
void THealthCareCodeInfo::SetDateFormat(const QString &Value)
{
    TFields &f = Fields();
    SetComponent(2, f.DateFormat, Value);
    f.DateFromSet = false;
    f.DateToSet = false;
}

TDateTime THealthCareCodeInfo::DateFrom() const { return DateOf(F ? F->DateFrom : 0); }

TDateTime THealthCareCodeInfo::DateTo() const { return DateOf(F ? F->DateTo : 0); }

// Uses F unchecked, so callers must have gone through Fields(). Under RD8 both dates share one
// component, for example 20240105-20240110; otherwise only the first is written.
void THealthCareCodeInfo::WriteDates()
{
    const TFields &f = *F;
    FSubElements[3] = f.DateFormat == u"RD8" ? Ccyymmdd(f.DateFrom) + "-" + Ccyymmdd(f.DateTo) : Ccyymmdd(f.DateFrom);
}

void THealthCareCodeInfo::SetDateFrom(TDateTime Value)
{
    TFields &f = Fields();
    // Under any other format the date is neither kept nor written.
    if (f.DateFormat == u"D8" || f.DateFormat == u"RD8") {
        f.DateFrom = Value;
        WriteDates();
    }
    f.DateFromSet = true;
}

void THealthCareCodeInfo::SetDateTo(TDateTime Value)
{
    TFields &f = Fields();
    // Only RD8 has a second date; under D8 the call changes nothing.
    if (f.DateFormat != u"RD8") return;
    f.DateTo = Value;
    WriteDates();
    f.DateToSet = true;
}

// An amount counts from about one cent, so a rounding remainder such as 0.005 is taken as zero. A
// quantity other than 0 is enough by itself.
bool THealthCareCodeInfo::AmountSet() const { return F && (std::fabs(F->Amount) > 0.009 || F->Quantity != 0); }

// Amount and quantity are written or blanked as a pair: amount 0 with quantity 3 fills both
// components, while 0.005 with quantity 0 blanks both. Either setter therefore rewrites both.
void THealthCareCodeInfo::WriteAmounts()
{
    const bool set = AmountSet();
    FSubElements[4] = set ? FloatToStr(F->Amount) : QString();
    FSubElements[5] = set ? x12::NumberText(F->Quantity) : QString();
}

void THealthCareCodeInfo::SetAmount(double Value)
{
    Fields().Amount = Value;
    WriteAmounts();
}

void THealthCareCodeInfo::SetQuantity(int Value)
{
    Fields().Quantity = Value;
    WriteAmounts();
}

void THealthCareCodeInfo::SetVersionID(const QString &Value)
{
    SetComponent(6, Fields().VersionID, x12::TrimControls(Value));
}

void THealthCareCodeInfo::SetCompundElement(const QString &Value)
{
    // Must precede the base call, which stores the split components and would otherwise do so in
    // the shared array.
    TFields &f = Fields();
    TX12CompoundElement::SetCompundElement(Value);
    if (!Decoded()) return;
    f.CodeListQualifier = Component(0);
    f.Code = Component(1);
    f.DateFormat = x12::TrimControls(Component(2));
    // Matches both D8 and RD8.
    if (f.DateFormat.contains(u"D8")) {
        f.DateFromSet = IsValidDateTime(Component(3).left(8), QString(), f.DateFrom);
        f.DateToSet = false;
        // In 20240105-20240110 the first date fills positions 0 to 7 and the dash position 8, so
        // the second starts at 9.
        if (f.DateFormat == u"RD8") f.DateToSet = IsValidDateTime(Component(3).mid(9, 8), QString(), f.DateTo);
    }
    if (!x12::ReadNumber(Component(4), f.Amount)) f.Amount = 0;
    f.Quantity = x12::ReadInt(Component(5), 0);
    f.VersionID = x12::TrimControls(Component(6));
    f.POA = x12::TrimControls(Component(8));
}

// ---------------------------------------------------------------- TDiagCodePointer

TDiagCodePointer::TDiagCodePointer(const QString &Delimiter) : TX12CompoundElement(Delimiter)
{
    InitComposite(1, 0, FComponentStore);
}

// Index runs from 1 to 4 and is lowered by one for both arrays. A value outside 1 to 4, such as 0
// or 5, clears the pointer: the field becomes 0 and the component empty.
void TDiagCodePointer::SetPointer(int Index, int Value)
{
    const bool valid = Value >= 1 && Value <= 4;
    FPointers[Index - 1] = valid ? Value : 0;
    FSubElements[Index - 1] = valid ? x12::NumberText(Value) : QString();
}

void TDiagCodePointer::SetCompundElement(const QString &Value)
{
    TX12CompoundElement::SetCompundElement(Value);
    // A component that is empty or no number gives 0, the same value as an unset pointer.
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
    // An unlisted or empty qualifier has no name and gives a null string.
    return QString();
}

void TServiceCode::SetCompundElement(const QString &Value)
{
    TX12CompoundElement::SetCompundElement(Value);
    if (!Decoded()) return;
    FCodeListQualifier = Component(0);
    FCode = Component(1);
    // The modifiers follow qualifier and code, so modifier 1 is component 2 and modifier 4 is
    // component 5.
    for (int k = 0; k < 4; ++k) FModifiers[k] = Component(k + 2);
}
