#pragma once
// Bases of every X12 837 segment and composite element: element storage, cleaning, rendering with the
// interchange's separators, and parsing segment text back. The library does no input or output and keeps no
// global state; X12 text always uses "." as decimal separator, whatever the user's locale.

#include "TDateTime.h"
#include "X12Text.h"

#include <QString>
#include <array>
#include <memory>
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

// A one-character separator as a never-freed shared text (anything else as it is): segments made with it copy it
// without counting references.
QString SharedSeparatorText(const QString &value);
// The first character of the value, trimmed: what every separator setter takes.
QString FirstCharTrimmed(const QString &value);
// QString::number's text; those of 0 to 99 shared from a never-freed table.
QString NumberText(qint64 value);
// "#.00" and "#.#" as the X12 amounts and quantities are written.
QString FormatAmount(double value);
QString FormatQuantity(double value);
// A decimal number as X12 writes it; false for anything else.
bool ReadNumber(const QString &text, double &value);
// StrToIntDef's value: plain digits read by hand, anything else by it.
int ReadInt(const QString &text, int def);
// Date and time check of the dated segments: YYMMDD or CCYYMMDD, and HHMM on the 24-hour clock.
bool IsValidDateTime(const QString &ADate, const QString &ATime, TDateTime &ADateTime);
} // namespace x12

class TX12CompoundElement;

// The elements of a segment or the components of a composite, in the class's own array (a build makes segments by
// the thousand, and a heap block for each list cost more than most of their texts), or on the heap without one.
class TX12TextList
{
public:
    TX12TextList() = default;
    TX12TextList(const TX12TextList &) = delete;
    TX12TextList &operator=(const TX12TextList &) = delete;

    // ACount empty texts: those of AStore, which outlives the list, or on the heap without it.
    void Reset(std::size_t ACount, QString *AStore)
    {
        for (std::size_t k = 0; k < FSize; ++k) FData[k].clear();
        FHeap.reset();
        if (!AStore) {
            FHeap = std::make_unique<QString[]>(ACount);
            AStore = FHeap.get();
        }
        FData = AStore;
        FSize = ACount;
    }
    // The same count of texts, now those of AStore: the list's own texts were the never-written empty ones of a
    // shared store, so nothing is copied out of them.
    void LeaveSharedEmpty(QString *AStore) { FData = AStore; }
    std::size_t size() const { return FSize; }
    QString &operator[](std::size_t AIndex) { return FData[AIndex]; }
    const QString &operator[](std::size_t AIndex) const { return FData[AIndex]; }
    QString *data() { return FData; }
    const QString *data() const { return FData; }
    QString *begin() { return FData; }
    QString *end() { return FData + FSize; }
    const QString *begin() const { return FData; }
    const QString *end() const { return FData + FSize; }

private:
    std::unique_ptr<QString[]> FHeap;
    QString *FData = nullptr;
    std::size_t FSize = 0;
};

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
    // Checks the delimiter, gives it to the segment's own composites, then rewrites the elements with it.
    void SetDelimiter(const QString &Value);
    // What the three setters above do in turn, element separator first: each element cleaned once where every
    // separator is one character.
    void SetSeparators(const QString &AElementSeparator, const QString &ASegmentTerminator, const QString &ADelimiter);
    QString DecodedError() const { return FMessageDecodeError; }
    bool SegmentDecoded() const { return FMessageDecoded; }

    // Read renders the segment text; write parses text into the elements and properties.
    QString DataSegment() { return GetDataSegment(); }
    // The same text appended to AText, without a string of its own: a writer that gathers many segments.
    void AppendDataSegment(QString &AText);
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
    // Brings the elements up to date before they are rendered (composites written into their elements).
    virtual void UpdateElements() {}
    // The composites the segment keeps of its own take a new delimiter (known to be distinct).
    virtual void SetCompositeDelimiters(const QString &) {}

    QString CleanElement(const QString &Value, int MaxLength) const;
    QString RemoveSeparators(const QString &Value) const;
    // The value without any separator character, blanks kept.
    QString WithoutSeparators(const QString &Value) const;
    bool CheckElementCount(const QString &Value);
    void SplitElements(const QString &Value);
    // The common text split in one scan; false, with nothing changed, for any other text.
    bool SplitRegular(const QString &Value);
    void InitElements(QString *AStore = nullptr);
    // What every constructor of a concrete segment does: element limits, empty elements, the segment id. The
    // elements are those of the class's own array, as many as it holds, or as many as asked on the heap.
    void InitSegment(const QString &Id, int MinElements, int MaxElements, QString *AStore = nullptr);
    template <std::size_t N> void InitSegment(const QString &Id, int MinElements, QString (&AStore)[N])
    {
        // What the general form does, inline: segments are made by the thousand.
        static_assert(N >= 1);
        FMinElements = MinElements;
        FMaxElements = int(N);
        FNumElements = 0;
        FElements.Reset(N, AStore);
        FElements[0] = QString(Id);
    }

    // The common setter rule: clean and cut the value, keep it in the property's field, write the element.
    void SetTextElement(int Index, QString &Field, const QString &Value, int MaxLength);
    // A composite's text as an element: it may not hold the element separator or the terminator.
    void SetCompositeElement(int Index, const TX12CompoundElement &Composite);
    // Throws EX12Error when the value would equal one of the two other separators.
    void CheckDistinct(const QString &Value, const QString &Other1, const QString &Other2) const;
    // Element separator or terminator: checked, stored and removed from every element.
    void ChangeSeparator(QString &Field, const QString &Other1, const QString &Other2, const QString &Value);
    int ElementAsInt(int Index, int Default) const;
    // Element Index as a copy, made inline: a parse copies every element into its field, and the library's copy
    // assignment is a call each time.
    QString Element(int Index) const { return FElements[Index]; }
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
    TX12TextList FElements;
    int FNumElements = 0;
    int FMaxElements = 0;
    int FMinElements = 0;

private:
    // The elements rendered: up to the last one that holds text (see GetDataSegment).
    std::size_t RenderedEnd() const;
    // The elements rewritten for the delimiter AValue (one character); with ASeparatorsSet the element separator
    // and the terminator just set are first removed from each, as their setters would.
    void RewriteForDelimiter(const QString &AValue, bool ASeparatorsSet);
    qsizetype RenderedSize(std::size_t AEnd) const;
    void RenderTo(QChar *AOut, std::size_t AEnd) const;
};

class TX12CompoundElement
{
public:
    // Inline for the delimiter a segment gives its composites, already a shared text: copied as it is.
    explicit TX12CompoundElement(const QString &Delimiter)
        : FDelimiter(Delimiter.size() != 1 || Delimiter.capacity() == 0 ? Delimiter
                                                                        : x12::SharedSeparatorText(Delimiter))
    {
    }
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
    void InitSubElements(QString *AStore = nullptr);
    // Component limits and empty components: those of the class's own array, as many as it holds, or as many as
    // asked on the heap.
    void InitComposite(int MinSubElements, int MaxSubElements, int Size, QString *AStore = nullptr);
    template <std::size_t N> void InitComposite(int MinSubElements, int Size, QString (&AStore)[N])
    {
        static_assert(N >= 1);
        FMinSubElements = MinSubElements;
        FMaxSubElements = int(N);
        FNumSubElements = Size;
        FSubElements.Reset(N, AStore);
    }
    // Stores a component value; the delimiter cannot stand inside a component.
    void SetComponent(int Index, QString &Field, const QString &Value);
    QString Component(int Index) const { return FSubElements[Index]; }

    bool FContainsData = false;
    TX12TextList FSubElements;
    int FMinSubElements = 0;
    int FMaxSubElements = 0;
    int FNumSubElements = 0;
    QString FDelimiter;
    QString FSubElementDecodeError;
    bool FElementDecoded = false;

private:
    friend class TX12DataSegment;
    // The text CompundElement() gives, without ASeparator and ATerminator, written over AText (its own buffer kept
    // where it can be); false, with nothing written, where the delimiter is not one character.
    bool WriteElement(QString &AText, QChar ASeparator, QChar ATerminator) const;
};
