#include "X12Text.h"

#include "Format.h"

#include <algorithm>
#include <cmath>

namespace x12 {

bool WholeDayDate(TDateTime value, int &year, int &month, int &day)
{
    // 1 January 1 and 31 December 9999 as days from 30 December 1899; then the civil date of a day count, counted
    // from 1 March of the year 0 in eras of 400 years (the proleptic Gregorian calendar, as QDate's).
    if (!(value >= -693593 && value <= 2958465) || value != std::trunc(value)) return false;
    const qint64 z = static_cast<qint64>(value) - 25569 + 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 dayOfEra = z - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 monthFromMarch = (5 * dayOfYear + 2) / 153;
    day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    year = int(yearOfEra + era * 400 + (month <= 2));
    return true;
}

bool TryEncodeDay(int year, int month, int day, TDateTime &result)
{
    if (!IsValidDate(year, month, day)) return false;
    // The day count of a civil date, from 1 March of the year 0 in eras of 400 years, then from 30 December 1899.
    const qint64 y = year - (month <= 2);
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yearOfEra = y - era * 400;
    const qint64 dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    result = static_cast<double>(era * 146097 + dayOfEra - 719468 + 25569);
    return true;
}

QString Ccyymmdd(TDateTime value) { return DateDigits("yyyymmdd", value); }

QString DateDigits(const char *format, TDateTime value)
{
    int y, mo, d, h = 0, n = 0, s = 0, z = 0;
    if (!WholeDayDate(value, y, mo, d)) DecodeDateTime(value, y, mo, d, h, n, s, z);
    char16_t out[16];
    int at = 0;
    // Each field as fixed digits; a value that does not fit its width is left to the general formatter.
    const auto put = [&](int v, int width) {
        if (v < 0) return false;
        for (int k = width - 1; k >= 0; --k, v /= 10) out[at + k] = char16_t(u'0' + v % 10);
        at += width;
        return v == 0;
    };
    for (const char *f = format; *f; f += 2) {
        bool fits = false;
        if (f[0] == 'y' && f[1] == 'y' && f[2] == 'y' && f[3] == 'y') fits = put(y, 4), f += 2;
        else if (f[0] == 'y' && f[1] == 'y') fits = put(y % 100, 2);
        else if (f[0] == 'm' && f[1] == 'm') fits = put(mo, 2);
        else if (f[0] == 'd' && f[1] == 'd') fits = put(d, 2);
        else if (f[0] == 'h' && f[1] == 'h') fits = put(h, 2);
        else if (f[0] == 'n' && f[1] == 'n') fits = put(n, 2);
        if (!fits || at > 12) return FormatDateTime(QString::fromLatin1(format), value);
    }
    return QString(reinterpret_cast<const QChar *>(out), at);
}

namespace {

// The three separators as one test on a character, when each is one character or none.
struct TSeparatorChars
{
    TSeparatorChars(const QString &a, const QString &b, const QString &c)
        : Single(a.size() <= 1 && b.size() <= 1 && c.size() <= 1), HasA(!a.isEmpty()), HasB(!b.isEmpty()),
          HasC(!c.isEmpty()), A(HasA ? a.at(0) : QChar()), B(HasB ? b.at(0) : QChar()), C(HasC ? c.at(0) : QChar())
    {
    }
    bool operator()(QChar ch) const { return (HasA && ch == A) || (HasB && ch == B) || (HasC && ch == C); }

    bool Single, HasA, HasB, HasC;
    QChar A, B, C;
};

} // namespace

QString WithoutSeparators(const QString &value, const QString &elementSeparator, const QString &delimiter,
                          const QString &terminator)
{
    const TSeparatorChars isSeparator(elementSeparator, delimiter, terminator);
    if (isSeparator.Single) {
        // One pass, and the value itself, shared, when none is in it.
        qsizetype k = 0;
        while (k < value.size() && !isSeparator(value[k])) ++k;
        if (k == value.size()) return value;
        QString r;
        r.reserve(value.size() - 1);
        r.append(QStringView(value).left(k));
        for (++k; k < value.size(); ++k)
            if (!isSeparator(value[k])) r.append(value[k]);
        return r;
    }
    QString r = value;
    for (const QString *s : {&elementSeparator, &delimiter, &terminator})
        if (!s->isEmpty()) r.remove(*s);
    return r;
}

QString CleanValue(const QString &value, const QString &elementSeparator, const QString &delimiter,
                   const QString &terminator, qsizetype maxLength)
{
    const QStringView trimmed = TrimmedView(value);
    const TSeparatorChars isSeparator(elementSeparator, delimiter, terminator);
    const auto in = [&](const QString &s) { return !s.isEmpty() && trimmed.contains(s); };
    const bool holds = isSeparator.Single ? std::any_of(trimmed.begin(), trimmed.end(), isSeparator)
                                          : in(elementSeparator) || in(delimiter) || in(terminator);
    if (holds) return WithoutSeparators(TrimControls(value), elementSeparator, delimiter, terminator).left(maxLength);
    // Nothing to remove: the value itself when it is already clean, else one copy of the part kept.
    const qsizetype length = maxLength < 0 || maxLength > trimmed.size() ? trimmed.size() : maxLength;
    const QStringView kept = trimmed.first(length);
    return kept.size() == value.size() ? value : kept.toString();
}

QString JoinComponents(const QStringList &components, const QString &delimiter)
{
    return JoinComponents(components.constData(), components.constData() + components.size(), delimiter);
}

QString JoinComponents(const QString *begin, const QString *end, const QString &delimiter)
{
    if (begin == end) return QString();
    qsizetype size = 0;
    for (const QString *c = begin; c != end; ++c) size += c->size() + (c != begin ? delimiter.size() : 0);
    QString r(size, Qt::Uninitialized);
    QChar *out = r.data();
    for (const QString *c = begin; c != end; ++c) {
        if (c != begin) out = std::copy_n(delimiter.constData(), delimiter.size(), out);
        out = std::copy_n(c->constData(), c->size(), out);
    }
    if (delimiter.isEmpty() || IsBlankText(r)) return r;
    if (delimiter.size() == 1) {
        // Trailing one-character delimiters in one scan back and one cut.
        qsizetype keep = r.size();
        while (keep > 0 && r[keep - 1] == delimiter[0]) --keep;
        r.truncate(keep);
        return r;
    }
    while (r.endsWith(delimiter)) r.chop(delimiter.size());
    return r;
}

QString StoredElement(const QString &value) { return WithoutSeparators(value, "*", ":", "~"); }

QString StoredHISegment(const QStringList &composites, const QString &what)
{
    if (composites.size() > MaxHICodes)
        throw EX12Error(QString("An HI segment holds at most %1 codes, but there are %2 %3.")
                                    .arg(MaxHICodes)
                                    .arg(composites.size())
                                    .arg(what));
    QString text = "HI";
    for (const QString &c : composites) text += "*" + c;
    return text + "~";
}

} // namespace x12
