#pragma once
// Bases of every X12 837 segment and composite element: element storage, cleaning, rendering with the
// interchange's separators, and parsing segment text back. The library does no input or output and keeps no
// global state; X12 text always uses "." as decimal separator, whatever the user's locale.

#include "TDateTime.h"
#include "X12Text.h"

#include <QString>
#include <stdexcept>
#include <vector>

namespace x12 {
extern const char *const NotDistinctText;        // "Formatinng Values are not distinct"
extern const char *const ArraySizeExceededText;  // "Element Array Size exceeded"
extern const char *const TooFewElementsText;     // "To Few Elements "
extern const char *const TooManyElementsText;    // "To Many Elements "
extern const char *const BadFormatText;          // "Incorrectly Formatted "
extern const char *const InvalidTypeText;        // "Invalid message Type"
extern const char *const TooManySubElementsText; // "To Many Sub Elements "
extern const char *const TooFewSubElementsText;  // "To Few Sub Elements "

// The first character of the value, trimmed: what every separator setter takes.
QString FirstCharTrimmed(const QString &value);
// "#.00" and "#.#" as the X12 amounts and quantities are written.
QString FormatAmount(double value);
QString FormatQuantity(double value);
// A decimal number as X12 writes it; false for anything else.
bool ReadNumber(const QString &text, double &value);
// Date and time check of the dated segments: YYMMDD or CCYYMMDD, and HHMM on the 24-hour clock.
bool IsValidDateTime(const QString &ADate, const QString &ATime, TDateTime &ADateTime);
} // namespace x12

class TX12CompoundElement;

class TX12DataSegment
{
public:
    TX12DataSegment(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);
    virtual ~TX12DataSegment() = default;
    TX12DataSegment(const TX12DataSegment &) = delete;
    TX12DataSegment &operator=(const TX12DataSegment &) = delete;

    bool ContainsData() const { return GetContainsData(); }
    QString ElementSeparator() const { return FElementSeparator; }
    QString SegmentTerminator() const { return FSegmentTerminator; }
    QString Delimiter() const { return FDelimiter; }
    virtual void SetElementSeparator(const QString &Value);
    virtual void SetSegmentTerminator(const QString &Value);
    virtual void SetDelimiter(const QString &Value);
    QString DecodedError() const { return FMessageDecodeError; }
    bool SegmentDecoded() const { return FMessageDecoded; }

    // Read renders the segment text; write parses text into the elements and properties.
    QString DataSegment() { return GetDataSegment(); }
    virtual void SetDataSegment(const QString &Value);

    bool IsValidDateTime(const QString &ADate, const QString &ATime, TDateTime &ADateTime) const
    {
        return x12::IsValidDateTime(ADate, ATime, ADateTime);
    }
    // Clears the data elements; the segment id, the separators and the property fields stay.
    virtual void Reset();

protected:
    virtual bool GetContainsData() const;
    virtual QString GetDataSegment();

    QString CleanElement(const QString &Value, int MaxLength) const;
    QString RemoveSeparators(const QString &Value) const;
    // The value without any separator character, blanks kept.
    QString WithoutSeparators(const QString &Value) const;
    bool CheckElementCount(const QString &Value);
    void SplitElements(const QString &Value);
    void InitElements();
    // What every constructor of a concrete segment does: element limits, empty elements, the segment id.
    void InitSegment(const QString &Id, int MinElements, int MaxElements);

    // The common setter rule: clean and cut the value, keep it in the property's field, write the element.
    void SetTextElement(int Index, QString &Field, const QString &Value, int MaxLength);
    // A composite's text as an element: it may not hold the element separator or the terminator.
    void SetCompositeElement(int Index, const TX12CompoundElement &Composite);
    // Throws EX12Error when the value would equal one of the two other separators.
    void CheckDistinct(const QString &Value, const QString &Other1, const QString &Other2) const;
    // Element separator or terminator: checked, stored and removed from every element.
    void ChangeSeparator(QString &Field, const QString &Other1, const QString &Other2, const QString &Value);
    int ElementAsInt(int Index, int Default) const;
    // A parser's own refusal: not decoded, with its message.
    void Fail(const QString &Message)
    {
        FMessageDecoded = false;
        FMessageDecodeError = Message;
    }

    QString FElementSeparator;
    QString FDelimiter;
    QString FSegmentTerminator;
    QString FMessageDecodeError;
    bool FMessageDecoded = false;
    std::vector<QString> FElements;
    int FNumElements = 0;
    int FMaxElements = 0;
    int FMinElements = 0;
};

class TX12CompoundElement
{
public:
    explicit TX12CompoundElement(const QString &Delimiter);
    virtual ~TX12CompoundElement() = default;
    TX12CompoundElement(const TX12CompoundElement &) = delete;
    TX12CompoundElement &operator=(const TX12CompoundElement &) = delete;

    int ElementSize() const { return FNumSubElements; }
    void SetElementSize(int Value) { FNumSubElements = Value; }
    QString Delimiter() const { return FDelimiter; }
    void SetDelimiter(const QString &Value);
    bool ContainsData() const { return GetContainsData(); }
    QString DecodeError() const { return FSubElementDecodeError; }
    bool Decoded() const { return FElementDecoded; }
    QString CompundElement() const { return GetCompundElement(); }
    virtual void SetCompundElement(const QString &Value);

    bool IsValidDateTime(const QString &ADate, const QString &ATime, TDateTime &ADateTime) const
    {
        return x12::IsValidDateTime(ADate, ATime, ADateTime);
    }
    // Clears every component from the second on; component 1, the qualifier, stays.
    void Reset();

protected:
    virtual bool GetContainsData() const;
    virtual QString GetCompundElement() const;
    bool CheckSubElementCount(const QString &Value);
    void SplitSubElements(const QString &Value);
    void InitSubElements();
    void InitComposite(int MinSubElements, int MaxSubElements, int Size);
    // Stores a component value; the delimiter cannot stand inside a component.
    void SetComponent(int Index, QString &Field, const QString &Value);
    QString Component(int Index) const { return FSubElements[Index]; }

    bool FContainsData = false;
    std::vector<QString> FSubElements;
    int FMinSubElements = 0;
    int FMaxSubElements = 0;
    int FNumSubElements = 0;
    QString FDelimiter;
    QString FSubElementDecodeError;
    bool FElementDecoded = false;
};
