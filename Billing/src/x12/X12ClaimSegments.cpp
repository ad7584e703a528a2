#include "X12ClaimSegments.h"

#include "Format.h"

using namespace x12;

// ---------------------------------------------------------------- CLM

// CLM01 and CLM05 are mandatory; a claim without its later codes renders shorter and reads back the same.
TCLM::TCLM(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter), ServiceLocation(FDelimiter),
      RelatedCauses(FDelimiter)
{
    InitSegment(QStringLiteral("CLM"), 6, FElementStore);
}

void TCLM::SetClaimSubmtIdentifier(const QString &Value)
{
    SetTextElement(1, FClaimSubmtIdentifier, Value, 38);
    if (ReadInt(FClaimSubmtIdentifier, -1) < 0) {
        FClaimSubmtIdentifier.clear();
        FElements[1].clear();
    }
}

void TCLM::SetMonetaryAmount(double Value)
{
    FMonetaryAmount = Value;
    FElements[2] = FormatAmount(Value);
}

void TCLM::SetFacilityCode(const QString &Value)
{
    ServiceLocation.SetFacilityCode(CleanElement(Value, 2));
    WriteServiceLocation();
}

void TCLM::SetFacilityCodeQualifier(const QString &Value)
{
    ServiceLocation.SetFacilityCodeQualifier(CleanElement(Value, 2));
    WriteServiceLocation();
}

void TCLM::SetClaimFrequency(const QString &Value)
{
    ServiceLocation.SetClaimFrequencyType(CleanElement(Value, 1));
    WriteServiceLocation();
}

void TCLM::SetRelatedCause(void (TRelatedCauses::*Setter)(const QString &), const QString &Value)
{
    (RelatedCauses.*Setter)(CleanElement(Value, 2));
    SetCompositeElement(11, RelatedCauses);
}

// A lone related-cause code (four characters or fewer) is not written.
void TCLM::UpdateElements()
{
    const QString causes = TrimControls(FElements[11]);
    FElements[11] = causes.size() <= 4 ? QString() : causes;
}

void TCLM::SetCompositeDelimiters(const QString &Value)
{
    ServiceLocation.SetDelimiter(Value);
    RelatedCauses.SetDelimiter(Value);
}

void TCLM::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (!SegmentDecoded()) return;
    FClaimSubmtIdentifier = Element(1);
    if (!ReadNumber(FElements[2], FMonetaryAmount)) {
        Fail("Monetary Amount Invalid");
        return;
    }
    ServiceLocation.SetCompundElement(FElements[5]);
    FMessageDecoded = ServiceLocation.Decoded();
    if (!FMessageDecoded) FMessageDecodeError = ServiceLocation.DecodeError();
    FProviderSignanture = Element(6);
    FProviderAcceptCode = Element(7);
    FBenefitsAssigned = Element(8);
    FReleaseOfInfoCode = Element(9);
    FPatientSigSource = Element(10);
    if (TrimControls(FElements[11]).isEmpty()) RelatedCauses.Reset();
    else RelatedCauses.SetCompundElement(FElements[11]);
    FSpecialProgramCode = Element(12);
    FProviderAgreeCode = Element(16);
    FEOBRequested = Element(18);
    FDelayReasonCode = Element(20);
}

// ---------------------------------------------------------------- LX

TLX::TLX(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    InitSegment(QStringLiteral("LX"), 2, FElementStore);
}

void TLX::SetLineNumber(int Value)
{
    FLineNumber = std::max(Value, 0);
    FElements[1] = NumberText(FLineNumber);
}

void TLX::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (SegmentDecoded()) {
        FLineNumber = ElementAsInt(1, -1);
        if (FLineNumber > 0) return;
        Fail("Invalid Line Number");
    }
    Reset();
    FLineNumber = 0;
}

// ---------------------------------------------------------------- service lines

TX12ServiceSegment::TX12ServiceSegment(const QString &ElementSeparator, const QString &SegmentTerminator,
                                       const QString &Delimiter, int CodeElement, int AmountElement)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter), ServiceCodeElement(FDelimiter),
      FCodeElement(CodeElement), FAmountElement(AmountElement)
{
}

void TX12ServiceSegment::SetServiceCodeQualifier(const QString &Value)
{
    ServiceCodeElement.SetCodeListQulifier(CleanElement(Value, 2));
    WriteServiceCode();
}

void TX12ServiceSegment::SetServiceCode(const QString &Value)
{
    ServiceCodeElement.SetCode(CleanElement(Value, 48));
    WriteServiceCode();
}

void TX12ServiceSegment::SetServiceCodeModifier(int Index, const QString &Value)
{
    ServiceCodeElement.SetModifier(Index, CleanElement(Value, 2));
    WriteServiceCode();
}

void TX12ServiceSegment::SetServiceCodeParts(const QString &Qualifier, const QString &Code,
                                             const std::array<QString, 4> &Modifiers)
{
    ServiceCodeElement.SetCodeListQulifier(CleanElement(Qualifier, 2));
    ServiceCodeElement.SetCode(CleanElement(Code, 48));
    for (int m = 0; m < 4; ++m) ServiceCodeElement.SetModifier(m + 1, CleanElement(Modifiers[m], 2));
    WriteServiceCode();
}

void TX12ServiceSegment::SetMonetaryAmount(double Value)
{
    FMonetaryAmount = Value;
    FElements[FAmountElement] = FormatAmount(Value);
}

void TX12ServiceSegment::SetQuantity(double Value)
{
    FQuantity = Value;
    FElements[FAmountElement + 2] = FormatQuantity(Value);
}

bool TX12ServiceSegment::ReadServiceElements()
{
    ServiceCodeElement.SetCompundElement(FElements[FCodeElement]);
    const auto readNonNegative = [this](int index, double &field, const char *message) {
        if (!ReadNumber(FElements[index], field)) field = -1;
        if (field >= 0) return true;
        Fail(message);
        Reset();
        return false;
    };
    if (!readNonNegative(FAmountElement, FMonetaryAmount, "Monetary Amount Invalid")) return false;
    FUnitMeasurementCode = Element(FAmountElement + 1);
    return readNonNegative(FAmountElement + 2, FQuantity, "Quantity Invalid");
}

// ---------------------------------------------------------------- SV1

// SV101 is the one mandatory element; the parser still asks for a charge and a quantity.
TSV1::TSV1(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12ServiceSegment(ElementSeparator, SegmentTerminator, Delimiter, 1, 2), DiagCodePointer(FDelimiter)
{
    InitSegment(QStringLiteral("SV1"), 2, FElementStore);
}

void TSV1::SetCompositeDelimiters(const QString &Value)
{
    TX12ServiceSegment::SetCompositeDelimiters(Value);
    DiagCodePointer.SetDelimiter(Value);
}

void TSV1::SetDiagPointer(int Index, int Value)
{
    DiagCodePointer.SetPointer(Index, Value);
    SetCompositeElement(7, DiagCodePointer);
}

void TSV1::SetDiagPointers(const std::array<int, 4> &Values)
{
    for (int p = 0; p < 4; ++p) DiagCodePointer.SetPointer(p + 1, Values[p]);
    SetCompositeElement(7, DiagCodePointer);
}

void TSV1::SetCopayWaiver(bool Value)
{
    FCopayWaiver = Value;
    FElements[15] = Value ? "0" : "";
}

void TSV1::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (!SegmentDecoded()) {
        Reset();
        return;
    }
    if (!ReadServiceElements()) return;
    FFacilityCode = Element(5);
    DiagCodePointer.SetCompundElement(FElements[7]);
    FEmergency = Element(9);
    FEPSDT = Element(11);
    FFamilyPlanning = Element(12);
    FCopayWaiver = FElements[15] == u"0";
}

// ---------------------------------------------------------------- SV2

TSV2::TSV2(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12ServiceSegment(ElementSeparator, SegmentTerminator, Delimiter, 2, 3)
{
    InitSegment(QStringLiteral("SV2"), 6, FElementStore);
}

void TSV2::SetRate(int Index, double &Field, double Value)
{
    Field = Value;
    FElements[Index] = Value < 0.001 ? QString() : FormatAmount(Value);
}

void TSV2::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (!SegmentDecoded()) {
        Reset();
        return;
    }
    FRevenueCode = Element(1);
    if (!ReadServiceElements()) return;
    if (!ReadNumber(FElements[6], FUnitRate)) FUnitRate = 0;
    if (!ReadNumber(FElements[7], FNonCoveredAmount)) FNonCoveredAmount = 0;
}

// ---------------------------------------------------------------- LIN

TLIN::TLIN(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    InitSegment(QStringLiteral("LIN"), 4, FElementStore);
}

void TLIN::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (!SegmentDecoded()) {
        Reset();
        return;
    }
    FDrugQualifier = Element(2);
    FDrugCode = Element(3);
}

// ---------------------------------------------------------------- CTP

TCTP::TCTP(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    InitSegment(QStringLiteral("CTP"), 5, FElementStore);
}

void TCTP::SetUnitPrice(double Value)
{
    FUnitPrice = Value;
    FElements[3] = FormatAmount(Value);
}

void TCTP::SetQuantity(double Value)
{
    FQuantity = Value;
    FElements[4] = FormatQuantity(Value);
}

void TCTP::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (!SegmentDecoded()) {
        Reset();
        return;
    }
    if (!ReadNumber(FElements[3], FUnitPrice)) FUnitPrice = 0;
    if (!ReadNumber(FElements[4], FQuantity) || FQuantity <= 0) {
        Fail("Quantity Invalid");
        Reset();
        return;
    }
    FUnitCode = Element(5);
}

// ---------------------------------------------------------------- CL1

TCL1::TCL1(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    InitSegment(QStringLiteral("CL1"), 3, FElementStore);
}

void TCL1::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (!SegmentDecoded()) {
        Reset();
        return;
    }
    FAdmitType = Element(1);
    FAdmitSource = Element(2);
    FPatientStatus = Element(3);
    FNurseHomeStatus = Element(4);
}
