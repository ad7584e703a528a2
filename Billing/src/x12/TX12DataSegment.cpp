#include "TX12DataSegment.h"

#include "Format.h"

#include <cmath>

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
void RemoveAll(QString &value, const QString &what)
{
    if (!what.isEmpty()) value.remove(what);
}
} // namespace

QString FirstCharTrimmed(const QString &value) { return TrimControls(value.left(1)); }

// Every amount and quantity of every claim comes here. Whole cents and whole units from 1 up are written directly,
// as FormatFloat writes them; any other value goes through FormatFloat.
QString FormatAmount(double value)
{
    const double cents = value * 100.0;
    const long long whole = std::llround(cents);
    if (value < 1.0 || value >= 1e9 || std::abs(cents - double(whole)) > 1e-6) return FormatFloat("#.00", value);
    const int rest = int(whole % 100);
    return QString::number(whole / 100) + QLatin1Char('.') + QLatin1Char(char('0' + rest / 10))
           + QLatin1Char(char('0' + rest % 10));
}

QString FormatQuantity(double value)
{
    if (value < 1.0 || value >= 1e9 || value != std::floor(value)) return FormatFloat("#.#", value);
    return QString::number(static_cast<long long>(value));
}

bool ReadNumber(const QString &text, double &value) { return TryStrToFloat(text, value); }

bool IsValidDateTime(const QString &ADate, const QString &ATime, TDateTime &ADateTime)
{
    ADateTime = 0;
    const QString date = TrimControls(ADate);
    const QString time = TrimControls(ATime);
    if (date.isEmpty() && time.isEmpty()) return false;

    int year = 1899, month = 12, day = 30;
    if (!date.isEmpty()) {
        if ((date.size() != 6 && date.size() != 8) || StrToIntDef(date, 0) <= 0) return false;
        const int yl = date.size() == 6 ? 2 : 4;
        year = StrToIntDef(date.mid(0, yl), 3000);
        month = StrToIntDef(date.mid(yl, 2), 13);
        day = StrToIntDef(date.mid(yl + 2, 2), 32);
        if (year > 2999 || year < 0) return false;
        // Two-digit years below 99 are this century; stored files rely on 99 staying the year 99.
        if (year < 99) year += 2000;
        if (month < 1 || month > 12) return false;
        if (day < 1 || day > DaysInAMonth(year, month)) return false;
    }
    int hour = 0, minute = 0;
    if (!time.isEmpty()) {
        hour = StrToIntDef(time.mid(0, 2), 24);
        minute = StrToIntDef(time.mid(2, 2), 60);
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
    }
    ADateTime = EncodeDateTime(year, month, day, hour, minute, 0, 0);
    return true;
}

} // namespace x12

using namespace x12;

// ---------------------------------------------------------------- segment

TX12DataSegment::TX12DataSegment(const QString &ElementSeparator, const QString &SegmentTerminator,
                                 const QString &Delimiter)
    : FElementSeparator(ElementSeparator), FDelimiter(Delimiter), FSegmentTerminator(SegmentTerminator)
{
}

void TX12DataSegment::InitElements() { FElements.assign(static_cast<size_t>(std::max(FMaxElements, 1)), QString()); }

void TX12DataSegment::InitSegment(const QString &Id, int MinElements, int MaxElements)
{
    FMinElements = MinElements;
    FMaxElements = MaxElements;
    FNumElements = 0;
    InitElements();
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
    return RemoveSeparators(Value).left(MaxLength);
}

void TX12DataSegment::SetTextElement(int Index, QString &Field, const QString &Value, int MaxLength)
{
    Field = CleanElement(Value, MaxLength);
    FElements[Index] = Field;
}

void TX12DataSegment::SetCompositeElement(int Index, const TX12CompoundElement &Composite)
{
    QString text = Composite.CompundElement();
    RemoveAll(text, FElementSeparator);
    RemoveAll(text, FSegmentTerminator);
    FElements[Index] = text;
}

int TX12DataSegment::ElementAsInt(int Index, int Default) const { return StrToIntDef(FElements[Index], Default); }

QString TX12DataSegment::GetDataSegment()
{
    // Trailing empty elements are left out, but required ones stay, empty or not: the segment id and
    // FMinElements - 1 data elements, so the text parses back (a parse counts the elements against the minimum). A
    // segment without any data is never written; it keeps its bare form, the id and the terminator. With a blank
    // separator nothing is left out.
    std::size_t end = FElements.size();
    if (!TrimControls(FElementSeparator).isEmpty() && !TrimControls(FSegmentTerminator).isEmpty()
        && !TrimControls(FDelimiter).isEmpty()) {
        const std::size_t keep = std::max<std::size_t>(1, TX12DataSegment::GetContainsData() ? FMinElements : 1);
        while (end > keep && FElements[end - 1].isEmpty()) --end;
    }
    qsizetype size = 0;
    for (std::size_t k = 0; k < end; ++k) size += FElements[k].size() + FElementSeparator.size();
    QString s;
    s.reserve(size + FSegmentTerminator.size());
    for (std::size_t k = 0; k < end; ++k) {
        if (k > 0) s += FElementSeparator;
        s += FElements[k];
    }
    s += FSegmentTerminator;
    return s;
}

bool TX12DataSegment::CheckElementCount(const QString &Value)
{
    FNumElements = 0;
    const QString text = TrimControls(Value);
    const QChar sep = FElementSeparator.isEmpty() ? QChar() : FElementSeparator[0];
    const QChar term = FSegmentTerminator.isEmpty() ? QChar() : FSegmentTerminator[0];
    bool terminated = false;
    for (QChar c : text) {
        if (!FElementSeparator.isEmpty() && c == sep) {
            ++FNumElements;
        } else if (!FSegmentTerminator.isEmpty() && c == term) {
            ++FNumElements;
            terminated = true;
            break;
        }
    }
    // Without a terminator the end of the text closes the last element, so the text is reported as badly
    // formatted rather than short.
    if (!terminated) ++FNumElements;
    if (FNumElements < FMinElements) FMessageDecodeError = TooFewElementsText;
    else if (FNumElements > FMaxElements) FMessageDecodeError = TooManyElementsText;
    else if (!terminated) FMessageDecodeError = BadFormatText;
    else return true;
    return false;
}

void TX12DataSegment::SplitElements(const QString &Value)
{
    QStringView rest(Value);
    int i = 0;
    const auto limit = static_cast<int>(FElements.size());
    do {
        const qsizetype p = FElementSeparator.isEmpty() ? -1 : rest.indexOf(FElementSeparator);
        FElements[i] = p < 0 ? QString() : rest.left(p).toString();
        if (p >= 0) rest = rest.mid(p + FElementSeparator.size());
        ++i;
        if (i >= FNumElements || i >= limit) throw EX12Error(ArraySizeExceededText);
    } while (!FElementSeparator.isEmpty() && rest.contains(FElementSeparator));
    const qsizetype t = FSegmentTerminator.isEmpty() ? -1 : rest.indexOf(FSegmentTerminator);
    FElements[i] = t < 0 ? QString() : rest.left(t).toString();
}

void TX12DataSegment::SetDataSegment(const QString &Value)
{
    FMessageDecoded = false;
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
    Field = v;
    for (QString &e : FElements) e.remove(v);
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
    const QString old = FDelimiter;
    FDelimiter = v;
    // Composite elements keep their structure under the new delimiter: an old delimiter at either end goes as a
    // blank would, the new one may not stand in a value, and the old ones inside become the new one.
    const bool hasOld = old.size() == 1;
    const QChar oldChar = hasOld ? old[0] : QChar();
    for (QString &e : FElements) {
        QString r = TrimIf(e, [&](QChar c) { return IsBlank(c) || (hasOld && c == oldChar); });
        RemoveAll(r, FElementSeparator);
        if (v != old) RemoveAll(r, v);
        RemoveAll(r, FSegmentTerminator);
        if (hasOld && v != old) r.replace(oldChar, v[0]);
        e = r;
    }
}

// ---------------------------------------------------------------- composite

TX12CompoundElement::TX12CompoundElement(const QString &Delimiter) : FDelimiter(Delimiter) {}

void TX12CompoundElement::InitSubElements()
{
    FSubElements.assign(static_cast<size_t>(std::max(FMaxSubElements, 1)), QString());
}

void TX12CompoundElement::InitComposite(int MinSubElements, int MaxSubElements, int Size)
{
    FMinSubElements = MinSubElements;
    FMaxSubElements = MaxSubElements;
    FNumSubElements = Size;
    InitSubElements();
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
    FDelimiter = v;
    for (QString &c : FSubElements) c.remove(v);
}

bool TX12CompoundElement::GetContainsData() const
{
    for (size_t k = 1; k < FSubElements.size(); ++k)
        if (!TrimControls(FSubElements[k]).isEmpty()) return true;
    return false;
}

QString TX12CompoundElement::GetCompundElement() const
{
    return JoinComponents(QStringList(FSubElements.begin(), FSubElements.end()), FDelimiter);
}

bool TX12CompoundElement::CheckSubElementCount(const QString &Value)
{
    const qsizetype count = (FDelimiter.isEmpty() ? 0 : Value.count(FDelimiter)) + 1;
    if (count > FMaxSubElements) FSubElementDecodeError = TooManySubElementsText;
    else if (count < FMinSubElements) FSubElementDecodeError = TooFewSubElementsText;
    else return true;
    return false;
}

void TX12CompoundElement::SplitSubElements(const QString &Value)
{
    for (QString &c : FSubElements) c.clear();
    size_t k = 0;
    const QChar delim = FDelimiter.isEmpty() ? QChar() : FDelimiter[0];
    for (QChar c : Value) {
        if (!FDelimiter.isEmpty() && c == delim) ++k;
        else FSubElements[k] += c;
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
