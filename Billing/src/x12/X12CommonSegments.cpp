/*
 * Builds, parses and checks the shared segments. A constructor gives InitSegment the segment id,
 * the least number of elements and the array that stores them. SetDataSegment lets the base class
 * split the text first and then copies elements into the typed fields, so the base call has to
 * come before any read. Numeric segments add a check of their own and fail on a number they cannot
 * accept. HI differs in that its values live in twelve composites, which have to be reset,
 * re-delimited and written back along with the elements.
 */
#include "X12CommonSegments.h"

using namespace x12;

// Element limits count the segment id. A minimum is the segment's mandatory elements, so that every text the
// segment renders parses back into it.

// ---------------------------------------------------------------- REF

TREF::TREF(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    // The minimum of 2 is the id plus REF01, so a REF without REF02 still has enough elements.
    InitSegment(QStringLiteral("REF"), 2, FElementStore);
}

void TREF::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    FREF01 = Element(1);
    FREF02 = Element(2);
}

// ---------------------------------------------------------------- PER

TPER::TPER(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    InitSegment(QStringLiteral("PER"), 2, FElementStore);
}

void TPER::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    // A text that did not decode leaves through Reset, so none of its elements is copied to the
    // fields.
    if (!SegmentDecoded()) {
        Reset();
        return;
    }
    FContactFunctionCode = Element(1);
    FName = Element(2);
    FCommNumberQualifier1 = Element(3);
    FCommNumber1 = Element(4);
    FCommNumberQualifier2 = Element(5);
    FCommNumber2 = Element(6);
    FCommNumberQualifier3 = Element(7);
    FCommNumber3 = Element(8);
}

// ---------------------------------------------------------------- HI

THI::THI(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter), Code1(FDelimiter), Code2(FDelimiter),
      Code3(FDelimiter), Code4(FDelimiter), Code5(FDelimiter), Code6(FDelimiter), Code7(FDelimiter), Code8(FDelimiter),
      Code9(FDelimiter), Code10(FDelimiter), Code11(FDelimiter), Code12(FDelimiter)
{
    // Only the first code is mandatory: 2 counts the id and HI01, and HI02 to HI12 may be missing.
    InitSegment(QStringLiteral("HI"), 2, FElementStore);
}

// Asks the composites, not the elements, because a code can be filled in directly before
// UpdateElements has copied it.
bool THI::GetContainsData() const
{
    for (int k = 1; k <= 12; ++k)
        if (Code(k).ContainsData()) return true;
    return false;
}

// Counts filled composites wherever they stand. With codes in positions 1 and 3 the result is 2,
// so it must not be taken for the last position in use.
int THI::CodeCount() const
{
    int n = 0;
    for (int k = 1; k <= 12; ++k)
        if (Code(k).ContainsData()) ++n;
    return n;
}

int THI::CodePosition(const QString &CodeID) const
{
    // An empty argument is not refused: it matches the first position whose code is empty.
    const QString wanted = TrimControls(CodeID);
    for (int k = 1; k <= 12; ++k)
        if (TrimControls(Code(k).Code()) == wanted) return k;
    return 0;
}

void THI::SetCompositeDelimiters(const QString &Value)
{
    for (int k = 1; k <= 12; ++k) Code(k).SetDelimiter(Value);
}

void THI::UpdateElements()
{
    // Composite k always goes to element k, so a gap between codes stays a gap. An empty composite
    // clears its element, or a code removed earlier would remain in the text.
    for (int k = 1; k <= 12; ++k) {
        if (Code(k).ContainsData()) SetCompositeElement(k, Code(k));
        else FElements[k].clear();
    }
}

void THI::Reset()
{
    // The composites must be emptied too, since UpdateElements would otherwise write the old codes
    // back into the cleared elements.
    for (int k = 1; k <= 12; ++k) Code(k).Reset();
    TX12DataSegment::Reset();
}

void THI::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    // The first code is mandatory and is handed on even when its element is empty; the others are
    // read only when there is text.
    Code1.SetCompundElement(FElements[1]);
    for (int k = 2; k <= 12; ++k)
        if (!FElements[k].isEmpty()) Code(k).SetCompundElement(FElements[k]);
}

// ---------------------------------------------------------------- NTE

TNTE::TNTE(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    // Both the reference code and the note text are mandatory, which makes 3 with the id.
    InitSegment(QStringLiteral("NTE"), 3, FElementStore);
}

void TNTE::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (!SegmentDecoded()) {
        Reset();
        return;
    }
    FNoteRefCode = Element(1);
    FDescription = Element(2);
}

// ---------------------------------------------------------------- AMT

TAMT::TAMT(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    InitSegment(QStringLiteral("AMT"), 3, FElementStore);
}

void TAMT::SetAmmount(double Value)
{
    FAmount = Value;
    FElements[2] = FormatAmount(Value);
}

// Only the amount text decides, so a qualifier alone does not make the segment count as filled.
bool TAMT::GetContainsData() const { return !TrimControls(FElements[2]).isEmpty(); }

void TAMT::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (!SegmentDecoded()) {
        Reset();
        return;
    }
    FAmountQualifierCode = Element(1);
    // Unlike QTY, there is no test of the sign here; only an amount that cannot be read fails.
    if (!ReadNumber(FElements[2], FAmount)) {
        Fail("Amount Invalid");
        Reset();
    }
}

// ---------------------------------------------------------------- PWK

TPWK::TPWK(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    InitSegment(QStringLiteral("PWK"), 2, FElementStore);
}

void TPWK::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (!SegmentDecoded()) {
        Reset();
        return;
    }
    FReportTypeCode = Element(1);
    FReportTransmCode = Element(2);
    // Elements 3 and 4 are passed over because no field keeps them.
    FIDCodeQualifier = Element(5);
    FIDCode = Element(6);
}

// ---------------------------------------------------------------- QTY

TQTY::TQTY(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    // A QTY with only its qualifier meets this minimum; whether it is accepted then depends on
    // reading the quantity below.
    InitSegment(QStringLiteral("QTY"), 2, FElementStore);
}

void TQTY::SetQuantity(double Value)
{
    FQuantity = Value;
    FElements[2] = FormatQuantity(Value);
}

void TQTY::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (!SegmentDecoded()) {
        Reset();
        return;
    }
    FQuantityQualifier = Element(1);
    // Minus one stands for an unreadable number, so that one test below rejects both it and a
    // negative quantity. Zero is accepted.
    if (!ReadNumber(FElements[2], FQuantity)) FQuantity = -1;
    if (FQuantity < 0) {
        Fail("Quantity Invalid");
        Reset();
    }
}

// ---------------------------------------------------------------- K3

TK3::TK3(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    InitSegment(QStringLiteral("K3"), 2, FElementStore);
}

// Free text, blanks and all, but never a separator that would shift the claim's elements.
void TK3::SetData(const QString &Value)
{
    FData = WithoutSeparators(Value);
    FElements[1] = FData;
}

void TK3::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    // Takes the stored element itself and not Element(1), which the other segments use, because
    // this is free text that keeps its blanks.
    if (SegmentDecoded()) FData = FElements[1];
}
