#pragma once
// Small pure rules of X12 text, shared by the segment library and the data classes that keep X12 fragments
// (name and address segments of a claim, HI segments of diagnoses and procedures).
//
//   x12::WithoutSeparators("O*BRIEN~", "*", ":", "~")          // "OBRIEN": a value cannot break the segment
//   x12::JoinComponents({"ABF", "E119", "", ""}, ":")          // "ABF:E119": no trailing empty components

#include "TDateTime.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

// An X12 text that cannot be built as asked: separators that are not distinct (and, inside a parse, text that
// holds more elements than counted, which the parse turns into its decode message), or a stored fragment that
// the data cannot form (the message says what to mend).
class EX12Error : public std::runtime_error
{
public:
    explicit EX12Error(const QString &message) : std::runtime_error(message.toStdString()), FMessage(message) {}
    const QString &Message() const { return FMessage; }

private:
    QString FMessage;
};

namespace x12 {

// Blanks and control characters: everything up to and including the space.
inline bool IsBlank(QChar c) { return c.unicode() <= ' '; }

// Trims the ends of every character that passes the test.
template <typename Test> QString TrimIf(const QString &value, Test test)
{
    qsizetype b = 0, e = value.size();
    while (b < e && test(value[b])) ++b;
    while (e > b && test(value[e - 1])) --e;
    return (b == 0 && e == value.size()) ? value : value.mid(b, e - b);
}

// Removes blanks and control characters (anything up to the space) at both ends.
inline QString TrimControls(const QString &value) { return TrimIf(value, IsBlank); }
// The same, as a view of the value.
inline QStringView TrimmedView(QStringView value)
{
    qsizetype b = 0, e = value.size();
    while (b < e && IsBlank(value[b])) ++b;
    while (e > b && IsBlank(value[e - 1])) --e;
    return value.sliced(b, e - b);
}
// True when the text is empty or blank: TrimControls(value).isEmpty() without a copy.
inline bool IsBlankText(QStringView value) { return TrimmedView(value).isEmpty(); }

// True for a text of ASCII digits only, at least one.
inline bool IsDigits(QStringView text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return !text.isEmpty();
}
// The number written by a text that IsDigits holds, of at most nine digits.
inline int DigitsValue(QStringView text)
{
    int v = 0;
    for (QChar c : text) v = v * 10 + (c.unicode() - u'0');
    return v;
}

// The calendar date of a whole day (no time of day) from 1 January 1 to 31 December 9999: what DecodeDate gives,
// without a calendar object; false for any other value.
bool WholeDayDate(TDateTime value, int &year, int &month, int &day);
// TryEncodeDate's result, made without a calendar object.
bool TryEncodeDay(int year, int month, int day, TDateTime &result);
// A date as X12 sends it (date format "D8"): CCYYMMDD.
QString Ccyymmdd(TDateTime value);
// The same text as FormatDateTime(format, value) for formats of two-letter fields "yyyy", "yy", "mm" (month),
// "dd", "hh" and "nn" (minutes), at most twelve digits, made without the general formatter.
QString DateDigits(const char *format, TDateTime value);

// The value without any of the three separator texts (an empty one removes nothing); blanks are kept.
QString WithoutSeparators(const QString &value, const QString &elementSeparator, const QString &delimiter,
                          const QString &terminator);

// TrimControls, then WithoutSeparators, then the first maxLength characters: what a value becomes as an element.
QString CleanValue(const QString &value, const QString &elementSeparator, const QString &delimiter,
                   const QString &terminator, qsizetype maxLength);

// A composite element: the components joined by the delimiter. Trailing empty components are left out (their
// delimiters may not be sent), unless the whole composite is blank.
QString JoinComponents(const QStringList &components, const QString &delimiter);
QString JoinComponents(const QString *begin, const QString *end, const QString &delimiter);

// Stored fragments (the HI texts a claim keeps) always use "*" between elements, ":" between components and
// "~" at the end.
inline constexpr int MaxHICodes = 12;
// An element or component value of a stored fragment: without "*", ":" and "~".
QString StoredElement(const QString &value);
// "HI", then "*" and each composite, then "~". More than MaxHICodes composites cannot form one segment: refused
// with EX12Error naming how many `what` ("secondary diagnoses") there are.
QString StoredHISegment(const QStringList &composites, const QString &what);

} // namespace x12

