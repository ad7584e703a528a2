/*
 * Writes and reads the segments that wrap the claims of an interchange. Setters keep a typed field
 * and its text in FElements in step, with the index equal to the X12 element number because slot 0
 * belongs to the tag. Each SetDataSegment first lets the base class split the text, stops if that
 * failed, and then fills the fields, checking counts, numbers and dates on the way. A failed check
 * can therefore leave later fields unfilled, so callers must look at the decode result before
 * using them.
 */
#include "X12EnvelopeSegments.h"

#include "Format.h"

using namespace x12;

namespace {
// Pads a control number to four digits without the general formatting in the usual range: 42 gives
// 0, 0, 4, 2 and so "0042". A larger number is not cut, so 12345 stays "12345". Both callers raise
// negative values to 0 beforehand.
QString FourDigits(int value)
{
    if (value < 0 || value > 9999) return QString::number(value).rightJustified(4, '0');
    const char16_t digits[4] = {char16_t(u'0' + value / 1000), char16_t(u'0' + value / 100 % 10),
                                char16_t(u'0' + value / 10 % 10), char16_t(u'0' + value % 10)};
    // QString copies the four characters, so the local array may go out of scope.
    return QString(reinterpret_cast<const QChar *>(digits), 4);
}
} // namespace

// ---------------------------------------------------------------- ISA

TISA::TISA(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter), FInterchangeDateTime(Now())
{
    // The count is the tag plus ISA01 to ISA16; none of them may be left out of this fixed layout.
    // The text of ISA09 and ISA10 comes from SetInterchangeDateTime.
    InitSegment(QStringLiteral("ISA"), 17, FElementStore);
}

// The blanks are stored in the field as well as in the element, so a sender ID "ABC" of width 15
// is returned by its getter with twelve blanks after it.
void TISA::SetPaddedElement(int Index, QString &Field, const QString &Value, int Width)
{
    Field = CleanElement(Value, Width).leftJustified(Width, ' ');
    FElements[Index] = Field;
}

// ISA09 has a two-digit year, unlike the dates of GS and BHT: 5 January 2024, 14:07 becomes
// "240105" and "1407". In these format strings nn stands for minutes, as mm is the month.
void TISA::SetInterchangeDateTime(TDateTime Value)
{
    FInterchangeDateTime = Value;
    FElements[9] = DateDigits("yymmdd", Value);
    FElements[10] = DateDigits("hhnn", Value);
}

// ISA16 is the interchange's component delimiter itself, so it is not cleaned of it; it may never be the element
// separator or the terminator, which would shift every element after it.
void TISA::SetCompoundElementSeperator(const QString &Value)
{
    // Compares the value as given, before trimming and cutting, and goes on afterwards: the code
    // below still stores an element, which is written after Reset and so is not undone by it.
    for (const QString &separator : {FElementSeparator, FSegmentTerminator}) {
        if (Value == separator) {
            Reset();
            FMessageDecodeError = "Compound Element Separator Invalid";
        }
    }
    QString v = TrimControls(Value).left(1);
    // Tests again after the cut to one character. With * as element separator, the value "*:"
    // passes the loop above but is cut to "*" and ends up empty here.
    if (v == FElementSeparator || v == FSegmentTerminator) v.clear();
    FCompoundElementSeperator = v;
    FElements[16] = v;
}

bool TISA::LengthCorrect() const
{
    qsizetype length = 0;
    // Counts one separator for every element, including the last, which has none. The expected sum
    // is therefore 105 + 1 = 106.
    for (const QString &e : FElements) length += e.size() + 1;
    return length == 106;
}

void TISA::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (!SegmentDecoded()) return;
    // Tested before any field is copied, so a segment of the wrong length leaves the typed fields
    // as they were.
    if (!LengthCorrect()) {
        Fail("Segment Length not equal to 105 bytes");
        return;
    }
    FAuthorInfoQualifier = Element(1);
    FAuthorInformation = Element(2);
    FSecurityInfoQualifier = Element(3);
    FSecurityInformation = Element(4);
    FSenderIDQualifier = Element(5);
    FSenderID = Element(6);
    FReceiverIDQualifier = Element(7);
    FReceiverID = Element(8);
    // Reads date and time together into the field. On failure ISA01 to ISA08 have already been
    // taken over, but ISA11 to ISA16 keep their former values.
    FMessageDecoded = IsValidDateTime(FElements[9], FElements[10], FInterchangeDateTime);
    if (!FMessageDecoded) return;
    FInterCtlStandIdent = Element(11);
    FInterCtlVersionNum = Element(12);
    FInterCtlNumber = Element(13);
    FAckRequested = Element(14);
    FUsageIndicator = Element(15);
    FCompoundElementSeperator = Element(16);
}

// ---------------------------------------------------------------- IEA

TIEA::TIEA(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    InitSegment(QStringLiteral("IEA"), 3, FElementStore);
}

void TIEA::SetFunctionalGroups(int Value)
{
    FFunctionalGroups = Value;
    FElements[1] = NumberText(Value);
}

void TIEA::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (!SegmentDecoded()) return;
    // The fallback of -1 sends a missing or unreadable count into the same branch as a negative
    // one. A count of 0 is accepted.
    FFunctionalGroups = ElementAsInt(1, -1);
    if (FFunctionalGroups < 0) {
        Fail("Functional Groups Incorrect");
        return;
    }
    FInterchangeCtlNumber = Element(2);
}

// ---------------------------------------------------------------- GS

TGS::TGS(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    InitSegment(QStringLiteral("GS"), 9, FElementStore);
}

// GS04 carries the century, so the same moment reads "20240105" here and "240105" in ISA09.
void TGS::SetGroupCreationDateTime(TDateTime Value)
{
    FGroupCreationDateTime = Value;
    FElements[4] = Ccyymmdd(Value);
    FElements[5] = DateDigits("hhnn", Value);
}

// The number is stored first and checked afterwards, so that the check sees the cleaned text. Text
// that is no number, or a negative one, empties field and element together. Nine digits fit an
// int, and since the text itself is kept, leading zeros survive.
void TGS::SetGroupCtlNumber(const QString &Value)
{
    SetTextElement(6, FGroupCtlNumber, Value, 9);
    if (ReadInt(FGroupCtlNumber, -1) < 0) {
        FGroupCtlNumber.clear();
        FElements[6].clear();
    }
}

void TGS::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (!SegmentDecoded()) return;
    FFunctionalIDCode = Element(1);
    FApplicationSendersCode = Element(2);
    FApplicationReceiversCode = Element(3);
    // A bad date or time marks the whole segment as not decoded and leaves GS06 to GS08 uncopied.
    FMessageDecoded = IsValidDateTime(FElements[4], FElements[5], FGroupCreationDateTime);
    if (!FMessageDecoded) return;
    FGroupCtlNumber = Element(6);
    FRespAgencyCode = Element(7);
    FVersionIDCode = Element(8);
}

// ---------------------------------------------------------------- GE

TGE::TGE(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    InitSegment(QStringLiteral("GE"), 3, FElementStore);
}

void TGE::SetNumberOfTS(int Value)
{
    FNumberOfTS = Value;
    FElements[1] = NumberText(Value);
}

void TGE::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (!SegmentDecoded()) return;
    // As in TIEA, -1 makes a missing count fail like a negative one, while 0 passes.
    FNumberOfTS = ElementAsInt(1, -1);
    if (FNumberOfTS < 0) {
        Fail("Number Of Transaction Sets Incorrect");
        return;
    }
    FGroupCtlNumber = Element(2);
}

// ---------------------------------------------------------------- ST

TST::TST(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    // Three covers the tag, ST01 and ST02; ST03 lies beyond the mandatory part, so a 4010 header
    // without it still decodes.
    InitSegment(QStringLiteral("ST"), 3, FElementStore);
}

void TST::SetTSNumber(int Value)
{
    // Clamped so that FourDigits gets no minus sign: -3 is written as "0000".
    FTSNumber = std::max(Value, 0);
    FElements[2] = FourDigits(FTSNumber);
}

void TST::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (!SegmentDecoded()) {
        Reset();
        return;
    }
    FTSIDCode = Element(1);
    FImplementationConvention = Element(3);
    // Reads "0042" as 42. The number must be numeric, but 0 is accepted here, whereas TSE refuses
    // it.
    FTSNumber = ElementAsInt(2, -1);
    if (FTSNumber < 0) {
        Fail("Invalid Transaction Set Number");
        Reset();
    }
}

// ---------------------------------------------------------------- SE

TSE::TSE(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    InitSegment(QStringLiteral("SE"), 3, FElementStore);
}

void TSE::SetSegments(int Value)
{
    FSegments = std::max(Value, 0);
    FElements[1] = NumberText(FSegments);
}

void TSE::SetControlNumber(int Value)
{
    FControlNumber = std::max(Value, 0);
    FElements[2] = FourDigits(FControlNumber);
}

void TSE::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (!SegmentDecoded()) return;
    FSegments = ElementAsInt(1, -1);
    FControlNumber = ElementAsInt(2, -1);
    // Both values must be positive, so zero, missing and unreadable entries fail alike. A real set
    // has at least its ST and SE to count.
    if (FSegments <= 0 || FControlNumber <= 0) {
        Fail("Segments or Control Number Value Invalid");
        Reset();
    }
}

// ---------------------------------------------------------------- BHT

// BHT01 and BHT02 are mandatory; the date check of the parser asks for BHT04 and BHT05 in any case.
TBHT::TBHT(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    InitSegment(QStringLiteral("BHT"), 3, FElementStore);
}

void TBHT::SetTransactionDateTime(TDateTime Value)
{
    FTransactionDateTime = Value;
    FElements[4] = Ccyymmdd(Value);
    FElements[5] = DateDigits("hhnn", Value);
}

void TBHT::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    // The date is checked only when the split succeeded, and the result goes into the decode flag.
    // The second test thus catches a bad split and a bad date with a single Reset.
    if (SegmentDecoded()) FMessageDecoded = IsValidDateTime(FElements[4], FElements[5], FTransactionDateTime);
    if (!SegmentDecoded()) {
        Reset();
        return;
    }
    FStructCode = Element(1);
    FPurposeCode = Element(2);
    FReferenceIdent = Element(3);
    FTypeCode = Element(6);
}

// ---------------------------------------------------------------- HL

// HL01 and HL03 are mandatory; a level without children may leave HL04 out.
THL::THL(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    InitSegment(QStringLiteral("HL"), 4, FElementStore);
}

void THL::SetHeirarchalIDNumber(int Value)
{
    // A negative ID is raised to 0, the same value a failed decode leaves.
    FHIDNum = std::max(Value, 0);
    FElements[1] = NumberText(FHIDNum);
}

void THL::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (!SegmentDecoded()) {
        Reset();
        return;
    }
    FHIDNum = ElementAsInt(1, -1);
    // Unlike the checks in the other segments, this one sets only the error text and carries on,
    // so parent, level and child code are still filled. A caller learns of the bad ID from the
    // error text, not from the 0.
    if (FHIDNum < 0) {
        FHIDNum = 0;
        FMessageDecodeError = "ID Number Invalid";
    }
    FParentIDNum = Element(2);
    FLevelCode = Element(3);
    FChildCode = Element(4);
}
