#include "TX12DataSegment.h"

#include "Format.h"
#include "X12Scan.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace x12 {

const char *const NotDistinctText = "Formatinng Values are not distinct";
const char *const ArraySizeExceededText = "Element Array Size exceeded";
const char *const TooFewElementsText = "To Few Elements ";
const char *const TooManyElementsText = "To Many Elements ";
const char *const BadFormatText = "Incorrectly Formatted ";
const char *const InvalidTypeText = "Invalid message Type";
const char *const TooManySubElementsText = "To Many Sub Elements ";
const char *const TooFewSubElementsText = "To Few Sub Elements ";

namespace {
// A plain scan: segments and their elements are short, shorter than a library search pays for.
qsizetype IndexOf(QStringView text, QChar c, qsizetype from)
{
    for (qsizetype k = from; k < text.size(); ++k)
        if (text[k] == c) return k;
    return -1;
}

constexpr int SingleTexts = 0x7f - 0x20, Alnum = 36;

// Texts of one printable ASCII character, then of two digits and capitals (qualifiers, codes, flags: most elements
// read), then the empty text (empty, not null, as a copy of an empty part of a text is), never freed.
constexpr int EmptyText = SingleTexts + Alnum * Alnum;
struct TShortTexts
{
    char16_t Chars[EmptyText + 1][3] = {};
    std::array<QString, EmptyText + 1> Texts;
    TShortTexts()
    {
        Texts[EmptyText] = QString::fromRawData(reinterpret_cast<const QChar *>(Chars[EmptyText]), 0);
        const auto digit = [](int k) { return char16_t(k < 10 ? u'0' + k : u'A' + k - 10); };
        for (int k = 0; k < SingleTexts; ++k) {
            Chars[k][0] = char16_t(0x20 + k);
            Texts[k] = QString::fromRawData(reinterpret_cast<const QChar *>(Chars[k]), 1);
        }
        for (int k = 0; k < Alnum * Alnum; ++k) {
            Chars[SingleTexts + k][0] = digit(k / Alnum);
            Chars[SingleTexts + k][1] = digit(k % Alnum);
            Texts[SingleTexts + k] = QString::fromRawData(reinterpret_cast<const QChar *>(Chars[SingleTexts + k]), 2);
        }
    }
};

// Made out of line, once, so that the callers' fast paths stay small.
[[gnu::noinline]] const QString *MakeShortTexts()
{
    static const TShortTexts table;
    return table.Texts.data();
}

inline const QString *ShortTexts()
{
    static const QString *const texts = MakeShortTexts();
    return texts;
}

// The table's index of the text, -1 when it is none of its texts.
inline int ShortTextIndex(QStringView text)
{
    const auto alnum = [](char16_t c) {
        return c >= u'0' && c <= u'9' ? c - u'0' : c >= u'A' && c <= u'Z' ? c - u'A' + 10 : -1;
    };
    if (text.isEmpty()) return EmptyText;
    if (text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() < 0x7f) return text[0].unicode() - 0x20;
    if (text.size() == 2) {
        const int a = alnum(text[0].unicode()), b = alnum(text[1].unicode());
        if (a >= 0 && b >= 0) return SingleTexts + a * Alnum + b;
    }
    return -1;
}

// An element's text: shared from the table when it is one of its texts, instead of allocated for every element read.
inline QString ElementText(QStringView text)
{
    const int index = ShortTextIndex(text);
    return index < 0 ? text.toString() : ShortTexts()[index];
}

// The texts cut from one text (a segment's elements, a composite's components) that the table lacks, all in one copy
// of it instead of a block each. Each ends where a separator, a delimiter or a trimmed blank stood, which the copy
// holds as the null a text ends with; texts never overlap, so no text sees another's null. Each shares the copy as
// any shared text does (a write makes its own), and keeps it while it lives.
class TSharedTexts
{
public:
    TSharedTexts(const QChar *AText, qsizetype ASize) : FText(AText), FSize(ASize) {}

    // The text from AFrom up to ATo (at most the size).
    QString Text(qsizetype AFrom, qsizetype ATo)
    {
        const QStringView text(FText + AFrom, ATo - AFrom);
        const int index = ShortTextIndex(text);
        if (index >= 0) return ShortTexts()[index];
        if (!FChars) {
            FCopy = QString(FSize, Qt::Uninitialized);
            FChars = reinterpret_cast<char16_t *>(FCopy.data());
            std::memcpy(FChars, FText, FSize * sizeof(QChar));
        }
        // Written through the copy's own pointer: the copy is shared by now, and a text's end is in none of them.
        FChars[ATo] = u'\0';
        QString::DataPointer &copy = FCopy.data_ptr();
        copy.d_ptr()->ref();
        return QString(QString::DataPointer(copy.d_ptr(), copy.data() + AFrom, ATo - AFrom));
    }

private:
    const QChar *FText;
    qsizetype FSize;
    QString FCopy;
    char16_t *FChars = nullptr;
};

// A one-character separator as the table's text: a segment and each of its composites keep the separators, and a
// copy of the caller's text would count references on every one made and freed.
inline QString SharedSeparator(const QString &value)
{
    // A text without a block of its own (the table's, a literal) is copied as it is, without a count.
    if (value.size() != 1 || value.capacity() == 0) return value;
    const char16_t c = value.at(0).unicode();
    return c >= 0x20 && c < 0x7f ? ShortTexts()[c - 0x20] : value;
}

void RemoveAll(QString &value, const QString &what)
{
    // Separators are one character: a character search, and no copy of a value that holds none. Most components
    // are empty.
    if (value.isEmpty()) return;
    if (what.size() == 1) {
        if (value.contains(what[0])) value.remove(what[0]);
    } else if (!what.isEmpty()) {
        value.remove(what);
    }
}
} // namespace

QString SharedSeparatorText(const QString &value) { return SharedSeparator(value); }

QString FirstCharTrimmed(const QString &value)
{
    // A separator as it is most often given: its one character, kept without a copy.
    if (value.size() == 1 && !IsBlank(value.at(0))) return value;
    return TrimControls(value.left(1));
}

namespace {
// The common amounts and quantities, at least 1 and with no more decimals than written, made without the general
// formatter; anything else goes to it. Both write the same text.
bool ScaledWhole(double value, double scale, qint64 &whole)
{
    const double a = std::fabs(value);
    if (!(a >= 1 && a < 1e9)) return false;
    const double scaled = a * scale;
    if (scaled != std::trunc(scaled)) return false;
    whole = static_cast<qint64>(scaled);
    return true;
}
} // namespace

namespace {
// The sign, the digits of AWhole and, with ADecimals, a point and that many digits of AFraction: one text.
QString Decimal(bool ANegative, qint64 AWhole, int ADecimals, qint64 AFraction)
{
    char16_t out[32];
    int at = 32;
    for (int k = 0; k < ADecimals; ++k, AFraction /= 10) out[--at] = char16_t(u'0' + AFraction % 10);
    if (ADecimals > 0) out[--at] = u'.';
    do {
        out[--at] = char16_t(u'0' + AWhole % 10);
        AWhole /= 10;
    } while (AWhole > 0);
    if (ANegative) out[--at] = u'-';
    return ElementText(QStringView(out + at, 32 - at));
}
} // namespace

QString NumberText(qint64 value)
{
    return value >= 0 && value < 100 ? Decimal(false, value, 0, 0) : QString::number(value);
}

QString FormatAmount(double value)
{
    qint64 cents;
    if (!ScaledWhole(value, 100, cents)) return FormatFloat("#.00", value);
    return Decimal(value < 0, cents / 100, 2, cents % 100);
}

QString FormatQuantity(double value)
{
    qint64 tenths;
    if (!ScaledWhole(value, 10, tenths)) return FormatFloat("#.#", value);
    return Decimal(value < 0, tenths / 10, tenths % 10 != 0 ? 1 : 0, tenths % 10);
}

bool ReadNumber(const QString &text, double &value)
{
    // Plain digits with at most one point read as the general reader reads them (both round correctly);
    // anything else goes to it.
    if (text.isEmpty()) return false;   // as the general reader: no digits
    if (text.size() > 40) return TryStrToFloat(text, value);
    char plain[41];
    int digits = 0, points = 0;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t c = text[k].unicode();
        if (c >= u'0' && c <= u'9') ++digits;
        else if (c == u'.') ++points;
        else return TryStrToFloat(text, value);
        plain[k] = char(c);
    }
    if (digits == 0 || points > 1) return TryStrToFloat(text, value);
    const auto read = std::from_chars(plain, plain + text.size(), value);
    return read.ec == std::errc() && read.ptr == plain + text.size() ? true : TryStrToFloat(text, value);
}

int ReadInt(const QString &text, int def)
{
    if (text.isEmpty()) return def;
    return text.size() <= 9 && IsDigits(text) ? DigitsValue(text) : StrToIntDef(text, def);
}

bool IsValidDateTime(const QString &ADate, const QString &ATime, TDateTime &ADateTime)
{
    ADateTime = 0;
    const QString date = TrimControls(ADate);
    const QString time = TrimControls(ATime);
    if (date.isEmpty() && time.isEmpty()) return false;

    int year = 1899, month = 12, day = 30;
    if (!date.isEmpty()) {
        const bool digits = IsDigits(date);
        if ((date.size() != 6 && date.size() != 8) || (digits ? DigitsValue(date) : StrToIntDef(date, 0)) <= 0)
            return false;
        const int yl = date.size() == 6 ? 2 : 4;
        const auto field = [&](qsizetype from, qsizetype length, int def) {
            return digits ? DigitsValue(QStringView(date).sliced(from, length))
                          : StrToIntDef(date.mid(from, length), def);
        };
        year = field(0, yl, 3000);
        month = field(yl, 2, 13);
        day = field(yl + 2, 2, 32);
        if (year > 2999 || year < 0) return false;
        // Two-digit years below 99 are this century; stored files rely on 99 staying the year 99.
        if (year < 99) year += 2000;
        if (month < 1 || month > 12) return false;
        if (day < 1 || day > DaysInAMonth(year, month)) return false;
    }
    int hour = 0, minute = 0;
    if (time.size() == 4 && IsDigits(time)) {
        hour = DigitsValue(QStringView(time).first(2));
        minute = DigitsValue(QStringView(time).sliced(2));
        if (hour > 23 || minute > 59) return false;
    } else if (!time.isEmpty()) {
        hour = StrToIntDef(time.mid(0, 2), 24);
        minute = StrToIntDef(time.mid(2, 2), 60);
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
    }
    // A date alone is its day (EncodeDateTime adds a time of none).
    if (hour == 0 && minute == 0 && TryEncodeDay(year, month, day, ADateTime)) return true;
    ADateTime = EncodeDateTime(year, month, day, hour, minute, 0, 0);
    return true;
}

} // namespace x12

using namespace x12;

// ---------------------------------------------------------------- segment

TX12DataSegment::TX12DataSegment(const QString &ElementSeparator, const QString &SegmentTerminator,
                                 const QString &Delimiter)
    : FElementSeparator(SharedSeparator(ElementSeparator)), FDelimiter(SharedSeparator(Delimiter)),
      FSegmentTerminator(SharedSeparator(SegmentTerminator))
{
}

void TX12DataSegment::InitElements(QString *AStore)
{
    FElements.Reset(static_cast<size_t>(std::max(FMaxElements, 1)), AStore);
}

void TX12DataSegment::InitSegment(const QString &Id, int MinElements, int MaxElements, QString *AStore)
{
    FMinElements = MinElements;
    FMaxElements = MaxElements;
    FNumElements = 0;
    InitElements(AStore);
    FElements[0] = Id;
}

bool TX12DataSegment::GetContainsData() const
{
    for (size_t k = 1; k < FElements.size(); ++k)
        if (!FElements[k].isEmpty()) return true;
    return false;
}

void TX12DataSegment::Reset()
{
    for (size_t k = 1; k < FElements.size(); ++k) FElements[k].clear();
}

QString TX12DataSegment::RemoveSeparators(const QString &Value) const { return WithoutSeparators(TrimControls(Value)); }

QString TX12DataSegment::WithoutSeparators(const QString &Value) const
{
    return x12::WithoutSeparators(Value, FElementSeparator, FDelimiter, FSegmentTerminator);
}

QString TX12DataSegment::CleanElement(const QString &Value, int MaxLength) const
{
    if (MaxLength <= 0) return QString();
    // Most values are clean already: no blank at either end, no separator inside, not too long. They are kept as
    // they are, as the full cleaning would keep them.
    const qsizetype n = Value.size();
    if (n <= MaxLength && FElementSeparator.size() == 1 && FDelimiter.size() == 1 && FSegmentTerminator.size() == 1) {
        if (n == 0) return Value;
        const QChar *p = Value.constData();
        if (!IsBlank(p[0]) && !IsBlank(p[n - 1])
            && !scan::ContainsAny(p, n, FElementSeparator.at(0), FDelimiter.at(0), FSegmentTerminator.at(0)))
            return Value;
    }
    return x12::CleanValue(Value, FElementSeparator, FDelimiter, FSegmentTerminator, MaxLength);
}

void TX12DataSegment::SetTextElement(int Index, QString &Field, const QString &Value, int MaxLength)
{
    Field = CleanElement(Value, MaxLength);
    // A copy made and moved in, all inline: the library's copy assignment is a call for every element set.
    FElements[Index] = QString(Field);
}

void TX12DataSegment::SetCompositeElement(int Index, const TX12CompoundElement &Composite)
{
    if (FElementSeparator.size() == 1 && FSegmentTerminator.size() == 1
        && Composite.WriteElement(FElements[Index], FElementSeparator.at(0), FSegmentTerminator.at(0)))
        return;
    FElements[Index] =
            x12::WithoutSeparators(Composite.CompundElement(), FElementSeparator, QString(), FSegmentTerminator);
}

int TX12DataSegment::ElementAsInt(int Index, int Default) const { return ReadInt(FElements[Index], Default); }

// Trailing empty elements are left out, required or not: X12 text may not end an element list with separators, and
// a parse takes the missing ones as empty. A segment without any data keeps its bare form, the id and the
// terminator. With a blank separator nothing is left out.
std::size_t TX12DataSegment::RenderedEnd() const
{
    const auto blank = [](const QString &s) { return s.size() == 1 ? IsBlank(s.at(0)) : IsBlankText(s); };
    std::size_t end = FElements.size();
    if (!blank(FElementSeparator) && !blank(FSegmentTerminator) && !blank(FDelimiter))
        while (end > 1 && FElements[end - 1].isEmpty()) --end;
    return end;
}

qsizetype TX12DataSegment::RenderedSize(std::size_t AEnd) const
{
    qsizetype size = FSegmentTerminator.size() + (AEnd > 0 ? qsizetype(AEnd - 1) * FElementSeparator.size() : 0);
    for (std::size_t k = 0; k < AEnd; ++k) size += FElements[k].size();
    return size;
}

void TX12DataSegment::RenderTo(QChar *AOut, std::size_t AEnd) const
{
    // Most elements are a few characters long: copied as two fixed-size pieces that overlap in the middle, neither
    // read nor written beyond the text, rather than character by character or through a library call.
    const auto put = [&AOut](const QString &text) {
        const char *from = reinterpret_cast<const char *>(text.constData());
        char *to = reinterpret_cast<char *>(AOut);
        const qsizetype n = text.size(), bytes = n * qsizetype(sizeof(QChar));
        const auto pieces = [&](auto size) {
            char head[size], tail[size];
            std::memcpy(head, from, size);
            std::memcpy(tail, from + bytes - size, size);
            std::memcpy(to, head, size);
            std::memcpy(to + bytes - size, tail, size);
        };
        if (bytes > 32) std::memcpy(to, from, bytes);
        else if (bytes >= 16) pieces(std::integral_constant<qsizetype, 16>());
        else if (bytes >= 8) pieces(std::integral_constant<qsizetype, 8>());
        else if (bytes >= 4) pieces(std::integral_constant<qsizetype, 4>());
        else if (bytes == 2) std::memcpy(to, from, 2);
        AOut += n;
    };
    if (AEnd > 0) put(FElements[0]);
    if (FElementSeparator.size() == 1) {
        const QChar separator = FElementSeparator.at(0);
        for (std::size_t k = 1; k < AEnd; ++k) {
            *AOut++ = separator;
            put(FElements[k]);
        }
    } else {
        for (std::size_t k = 1; k < AEnd; ++k) {
            put(FElementSeparator);
            put(FElements[k]);
        }
    }
    put(FSegmentTerminator);
}

QString TX12DataSegment::GetDataSegment()
{
    UpdateElements();
    const std::size_t end = RenderedEnd();
    QString s(RenderedSize(end), Qt::Uninitialized);
    RenderTo(s.data(), end);
    return s;
}

void TX12DataSegment::AppendDataSegment(QString &AText)
{
    UpdateElements();
    const std::size_t end = RenderedEnd();
    const qsizetype at = AText.size();
    AText.resize(at + RenderedSize(end));
    RenderTo(AText.data() + at, end);
}

bool TX12DataSegment::CheckElementCount(const QString &Value)
{
    FNumElements = 0;
    const QStringView text = TrimmedView(Value);
    const QChar sep = FElementSeparator.isEmpty() ? QChar() : FElementSeparator.at(0);
    const QChar term = FSegmentTerminator.isEmpty() ? QChar() : FSegmentTerminator.at(0);
    // The elements end at the first terminator; a separator equal to it is only a separator. Without a terminator
    // the end of the text closes the last element, so the text is reported as badly formatted rather than short.
    const bool sameChar = !FElementSeparator.isEmpty() && sep == term;
    const qsizetype end = FSegmentTerminator.isEmpty() || sameChar ? -1 : IndexOf(text, term, 0);
    const bool terminated = end >= 0;
    if (!FElementSeparator.isEmpty())
        for (QChar c : text.first(terminated ? end : text.size())) FNumElements += c == sep;
    ++FNumElements;
    // A text that stops before its last required elements is whole: they are empty (it was rendered so).
    if (FNumElements > FMaxElements) FMessageDecodeError = TooManyElementsText;
    else if (!terminated) FMessageDecodeError = BadFormatText;
    else return true;
    return false;
}

void TX12DataSegment::SplitElements(const QString &Value)
{
    int i = 0;
    const auto limit = static_cast<int>(FElements.size());
    if (FElementSeparator.size() == 1 && FSegmentTerminator.size() <= 1) {
        // One scan for one-character separators: each element is the text up to the next separator.
        const QStringView text(Value);
        const QChar sep = FElementSeparator.at(0);
        qsizetype from = 0, p = IndexOf(text, sep, 0);
        while (p >= 0) {
            FElements[i] = p < 0 ? QString() : ElementText(text.sliced(from, p - from));
            if (p >= 0) from = p + 1;
            ++i;
            if (i >= FNumElements || i >= limit) throw EX12Error(ArraySizeExceededText);
            p = IndexOf(text, sep, from);
        }
        if (i == 0) return;   // the bare segment: its id alone
        const qsizetype t = FSegmentTerminator.isEmpty() ? -1 : IndexOf(text, FSegmentTerminator.at(0), from);
        FElements[i] = t < 0 ? QString() : ElementText(text.sliced(from, t - from));
        return;
    }
    QStringView rest(Value);
    while (!FElementSeparator.isEmpty() && rest.contains(FElementSeparator)) {
        const qsizetype p = rest.indexOf(FElementSeparator);
        FElements[i] = rest.left(p).toString();
        rest = rest.mid(p + FElementSeparator.size());
        ++i;
        if (i >= FNumElements || i >= limit) throw EX12Error(ArraySizeExceededText);
    }
    if (i == 0) return;
    const qsizetype t = FSegmentTerminator.isEmpty() ? -1 : rest.indexOf(FSegmentTerminator);
    FElements[i] = t < 0 ? QString() : rest.left(t).toString();
}

// The common text: one-character separator and terminator, distinct and neither blank; the terminator there and no
// separator after it; no more elements than the segment has; the id at the start. It comes out as the count, the
// check and the split below make it, in one scan; anything else goes their way, which says what is wrong.
bool TX12DataSegment::SplitRegular(const QString &Value)
{
    if (FElementSeparator.size() != 1 || FSegmentTerminator.size() != 1) return false;
    const QChar sep = FElementSeparator.at(0), term = FSegmentTerminator.at(0);
    if (sep == term || IsBlank(sep) || IsBlank(term)) return false;
    constexpr int MaxSeparators = 32;
    qsizetype at[MaxSeparators];
    const QChar *text = Value.constData();
    const qsizetype size = Value.size();
    int n = 0;
    qsizetype end = 0;
    if (!scan::SeparatorsUpTo(text, size, sep, term, at, std::min(FMaxElements - 1, MaxSeparators), n, end))
        return false;
    if (end == size) return false;
    for (qsizetype k = end + 1; k < size; ++k)
        if (text[k] == sep) return false;
    // Value.startsWith(id), by hand: ids are two or three characters.
    const QString &id = FElements[0];
    if (id.size() > size) return false;
    for (qsizetype k = 0; k < id.size(); ++k)
        if (text[k] != id.at(k)) return false;
    FNumElements = n + 1;
    if (n == 0) return true;   // the bare segment: its id alone
    TSharedTexts texts(text, end);
    // The id as read is the id the segment holds: kept rather than copied.
    if (at[0] != id.size()) FElements[0] = texts.Text(0, at[0]);
    for (int k = 1; k < n; ++k) FElements[k] = texts.Text(at[k - 1] + 1, at[k]);
    FElements[n] = texts.Text(at[n - 1] + 1, end);
    return true;
}

void TX12DataSegment::SetDataSegment(const QString &Value)
{
    FMessageDecoded = false;
    if (SplitRegular(Value)) {
        for (int k = std::max(FNumElements, 1); k < FMinElements && k < int(FElements.size()); ++k)
            FElements[k].clear();
        FMessageDecoded = true;
        return;
    }
    if (!CheckElementCount(Value)) return;
    if (!Value.startsWith(FElements[0])) {
        FMessageDecodeError = InvalidTypeText;
        return;
    }
    try {
        SplitElements(Value);
    } catch (const EX12Error &e) {
        FMessageDecodeError = e.Message();
        return;
    }
    // Required elements the text stopped before are empty.
    for (int k = std::max(FNumElements, 1); k < FMinElements && k < int(FElements.size()); ++k) FElements[k].clear();
    FMessageDecoded = true;
}

void TX12DataSegment::CheckDistinct(const QString &Value, const QString &Other1, const QString &Other2) const
{
    if (Value == Other1 || Value == Other2) throw EX12Error(NotDistinctText);
}

void TX12DataSegment::ChangeSeparator(QString &Field, const QString &Other1, const QString &Other2,
                                      const QString &Value)
{
    const QString v = FirstCharTrimmed(Value);
    if (v.isEmpty()) return;
    CheckDistinct(v, Other1, Other2);
    Field = SharedSeparator(v);
    for (QString &e : FElements) RemoveAll(e, v);
}

void TX12DataSegment::SetElementSeparator(const QString &Value)
{
    ChangeSeparator(FElementSeparator, FDelimiter, FSegmentTerminator, Value);
}

void TX12DataSegment::SetSegmentTerminator(const QString &Value)
{
    ChangeSeparator(FSegmentTerminator, FDelimiter, FElementSeparator, Value);
}

void TX12DataSegment::SetDelimiter(const QString &Value)
{
    const QString v = FirstCharTrimmed(Value);
    if (v.isEmpty()) return;
    CheckDistinct(v, FElementSeparator, FSegmentTerminator);
    SetCompositeDelimiters(v);
    RewriteForDelimiter(v, false);
}

void TX12DataSegment::SetSeparators(const QString &AElementSeparator, const QString &ASegmentTerminator,
                                    const QString &ADelimiter)
{
    const QString e = FirstCharTrimmed(AElementSeparator), t = FirstCharTrimmed(ASegmentTerminator),
                  d = FirstCharTrimmed(ADelimiter);
    // Anything one of the setters would skip or refuse goes through them, to be skipped or refused as they do.
    if (e.isEmpty() || t.isEmpty() || d.isEmpty() || e == FDelimiter || e == FSegmentTerminator || t == FDelimiter
        || t == e || d == e || d == t) {
        SetElementSeparator(AElementSeparator);
        SetSegmentTerminator(ASegmentTerminator);
        SetDelimiter(ADelimiter);
        return;
    }
    FElementSeparator = SharedSeparator(e);
    FSegmentTerminator = SharedSeparator(t);
    SetCompositeDelimiters(d);
    RewriteForDelimiter(d, true);
}

void TX12DataSegment::RewriteForDelimiter(const QString &v, bool ASeparatorsSet)
{
    const QString old = FDelimiter;
    FDelimiter = SharedSeparator(v);
    // Composite elements keep their structure under the new delimiter: an old delimiter at either end goes as a
    // blank would, the new one may not stand in a value, and the old ones inside become the new one.
    const bool hasOld = old.size() == 1;
    const QChar oldChar = hasOld ? old[0] : QChar();
    // With one-character separators an element that has none of the characters below inside and no trimmed
    // character at its ends comes out as it is: it is left alone, shared, instead of copied back.
    const bool single = FElementSeparator.size() <= 1 && FSegmentTerminator.size() <= 1;
    const bool changed = v != old;
    const QChar sep = FElementSeparator.isEmpty() ? QChar() : FElementSeparator.at(0);
    const QChar term = FSegmentTerminator.isEmpty() ? QChar() : FSegmentTerminator.at(0);
    const bool hasSep = !FElementSeparator.isEmpty(), hasTerm = !FSegmentTerminator.isEmpty();
    const auto unchanged = [&](const QString &e) {
        if (e.isEmpty()) return true;
        const auto trimmed = [&](QChar c) { return IsBlank(c) || (hasOld && c == oldChar); };
        if (trimmed(e.front()) || trimmed(e.back())) return false;
        for (QChar c : e)
            if ((hasSep && c == sep) || (hasTerm && c == term) || (changed && (c == v[0] || (hasOld && c == oldChar))))
                return false;
        return true;
    };
    for (QString &e : FElements) {
        // An element holding neither separator is not unchanged: their removal never makes it so.
        if (single && unchanged(e)) continue;
        if (ASeparatorsSet) {
            RemoveAll(e, FElementSeparator);
            RemoveAll(e, FSegmentTerminator);
        }
        QString r = TrimIf(e, [&](QChar c) { return IsBlank(c) || (hasOld && c == oldChar); });
        RemoveAll(r, FElementSeparator);
        if (v != old) RemoveAll(r, v);
        RemoveAll(r, FSegmentTerminator);
        if (hasOld && v != old) r.replace(oldChar, v[0]);
        e = r;
    }
}

// ---------------------------------------------------------------- composite

void TX12CompoundElement::InitSubElements(QString *AStore)
{
    FSubElements.Reset(static_cast<size_t>(std::max(FMaxSubElements, 1)), AStore);
}

void TX12CompoundElement::InitComposite(int MinSubElements, int MaxSubElements, int Size, QString *AStore)
{
    FMinSubElements = MinSubElements;
    FMaxSubElements = MaxSubElements;
    FNumSubElements = Size;
    InitSubElements(AStore);
}

void TX12CompoundElement::SetComponent(int Index, QString &Field, const QString &Value)
{
    Field = Value;
    RemoveAll(Field, FDelimiter);
    FSubElements[Index] = Field;
}

void TX12CompoundElement::SetDelimiter(const QString &Value)
{
    const QString v = FirstCharTrimmed(Value);
    if (v.isEmpty()) return;
    FDelimiter = SharedSeparator(v);
    for (QString &c : FSubElements) RemoveAll(c, v);
}

bool TX12CompoundElement::GetContainsData() const
{
    for (size_t k = 1; k < FSubElements.size(); ++k)
        if (!IsBlankText(FSubElements[k])) return true;
    return false;
}

namespace {
// A component without its trailing blanks: X12 suppresses them, so a second read would not see them.
qsizetype TrimmedEnd(const QString &AComponent)
{
    qsizetype e = AComponent.size();
    while (e > 0 && IsBlank(AComponent[e - 1])) --e;
    return e;
}
} // namespace

QString TX12CompoundElement::GetCompundElement() const
{
    bool trimmed = true;
    for (const QString &c : FSubElements)
        if (TrimmedEnd(c) != c.size()) trimmed = false;
    if (trimmed) return JoinComponents(FSubElements.data(), FSubElements.data() + FSubElements.size(), FDelimiter);
    std::vector<QString> components;
    components.reserve(FSubElements.size());
    for (const QString &c : FSubElements) components.push_back(c.left(TrimmedEnd(c)));
    return JoinComponents(components.data(), components.data() + components.size(), FDelimiter);
}

bool TX12CompoundElement::WriteElement(QString &AText, QChar ASeparator, QChar ATerminator) const
{
    if (FDelimiter.size() != 1) return false;
    const char16_t delimiter = FDelimiter.at(0).unicode(), separator = ASeparator.unicode(),
                   terminator = ATerminator.unicode();
    // As GetCompundElement joins: each component without its trailing blanks, then no trailing delimiters unless
    // the whole text is blank; then, as an element, without the separator and the terminator.
    constexpr qsizetype Most = 256;
    char16_t joined[Most];   // not QChar: its array would be zeroed on every call
    qsizetype n = 0;
    // Whether the joined text is blank and whether it holds the separator or the terminator, found as it is
    // joined: components are short, and most hold neither.
    bool blank = true, foreign = false;
    std::size_t count = FSubElements.size();
    // Past the last component with text, a delimiter that is not blank adds only delimiters, which are dropped:
    // those components are not joined at all. Most of a composite's components are empty.
    if (!IsBlank(delimiter) && count >= 2)
        while (count > 0 && TrimmedEnd(FSubElements[count - 1]) == 0) --count;
    for (std::size_t k = 0; k < count; ++k) {
        const QString &component = FSubElements[k];
        const qsizetype end = TrimmedEnd(component);
        if (n + end + 1 > Most) return false;
        if (k > 0) {
            joined[n++] = delimiter;
            blank &= IsBlank(delimiter);
            foreign |= (delimiter == separator) | (delimiter == terminator);
        }
        const char16_t *from = reinterpret_cast<const char16_t *>(component.constData());
        for (qsizetype c = 0; c < end; ++c) {
            const char16_t ch = from[c];
            joined[n++] = ch;
            blank &= IsBlank(ch);
            foreign |= (ch == separator) | (ch == terminator);
        }
    }
    if (!blank)
        while (n > 0 && joined[n - 1] == delimiter) --n;
    qsizetype kept = n;
    if (foreign) {
        kept = 0;
        for (qsizetype k = 0; k < n; ++k)
            if (joined[k] != separator && joined[k] != terminator) joined[kept++] = joined[k];
    }
    if (!AText.isNull() && AText.size() == kept
        && std::equal(joined, joined + kept, reinterpret_cast<const char16_t *>(AText.constData())))
        return true;
    // An unshared text with room is written over; else a new one, with room for the components still to come (a
    // composite is written again as each is set). As the join makes it, an empty element is empty, not null.
    if (!AText.isDetached() || AText.capacity() < kept) {
        QString fresh;
        fresh.reserve(std::max<qsizetype>(kept, 24));
        AText = std::move(fresh);
    }
    AText.resize(kept);
    std::copy_n(joined, kept, reinterpret_cast<char16_t *>(AText.data()));
    return true;
}

bool TX12CompoundElement::CheckSubElementCount(const QString &Value)
{
    const qsizetype count = (FDelimiter.isEmpty()       ? 0
                             : FDelimiter.size() == 1 ? Value.count(FDelimiter.at(0))
                                                      : Value.count(FDelimiter))
                            + 1;
    if (count > FMaxSubElements) FSubElementDecodeError = TooManySubElementsText;
    else if (count < FMinSubElements) FSubElementDecodeError = TooFewSubElementsText;
    else return true;
    return false;
}

void TX12CompoundElement::SplitSubElements(const QString &Value)
{
    for (QString &c : FSubElements) c.clear();
    // The text between delimiters, component by component; an empty one stays cleared.
    const QStringView text(Value);
    TSharedTexts texts(text.data(), text.size());
    size_t k = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype to = FDelimiter.isEmpty() ? -1 : IndexOf(text, FDelimiter.at(0), from);
        qsizetype end = to < 0 ? text.size() : to;
        while (end > from && IsBlank(text[end - 1])) --end;
        if (end > from) FSubElements[k] = texts.Text(from, end);
        if (to < 0) break;
        from = to + 1;
        ++k;
    }
}

void TX12CompoundElement::SetCompundElement(const QString &Value)
{
    FElementDecoded = false;
    const QString v = TrimControls(Value);
    if (!CheckSubElementCount(v)) return;
    SplitSubElements(v);
    FElementDecoded = true;
    FSubElementDecodeError.clear();
}

void TX12CompoundElement::Reset()
{
    for (size_t k = 1; k < FSubElements.size(); ++k) FSubElements[k].clear();
}
