#include "DateText.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
// The order of day, month and year in the locale's short pattern, as 'd', 'M', 'y'.
QString FieldOrder(const QLocale &ALocale)
{
    QString order;
    QChar quote;
    for (const QChar c : ALocale.dateFormat(QLocale::ShortFormat)) {
        if (c == '\'') quote = quote.isNull() ? c : QChar();
        else if (quote.isNull() && (c == 'd' || c == 'M' || c == 'y') && !order.contains(c)) order += c;
    }
    return order.size() == 3 ? order : QString("Mdy");
}

std::optional<TDateTime> FromParts(int AYear, int AMonth, int ADay)
{
    TDateTime result = 0;
    if (AYear < 1 || !TryEncodeDate(AYear, AMonth, ADay, result)) return std::nullopt;
    return result;
}

} // namespace

// Each run of y becomes yyyy, and padded, each run of d or M becomes dd or MM: a scan, as the first date edit of a
// start would otherwise compile three regular expressions.
QString DatePattern(const QLocale &ALocale, bool APadded)
{
    const QString format = ALocale.dateFormat(QLocale::ShortFormat);
    QString pattern;
    pattern.reserve(format.size() + 2);
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        qsizetype end = i + 1;
        while (end < format.size() && format[end] == c) ++end;
        if (c == u'y') pattern += u"yyyy";
        else if (APadded && c == u'd') pattern += u"dd";
        else if (APadded && c == u'M') pattern += u"MM";
        else pattern += QStringView(format).sliced(i, end - i);
        i = end;
    }
    return pattern;
}

QString DateText(const QDate &ADate, const QLocale &ALocale)
{
    return ADate.isValid() ? ALocale.toString(ADate, DatePattern(ALocale)) : QString();
}

QString DateText(TDateTime AValue, const QLocale &ALocale)
{
    if (AValue == 0.0) return {};
    return DateText(ToQDate(AValue), ALocale);
}

QString TimeText(TDateTime AValue, const QLocale &ALocale)
{
    QString pattern = ALocale.timeFormat(QLocale::ShortFormat);
    static const QRegularExpression seconds("[:.]s+");
    pattern.remove(seconds);
    return ALocale.toString(ToQTime(AValue), pattern);
}

QString DateTimeText(TDateTime AValue, const QLocale &ALocale)
{
    if (AValue == 0.0) return {};
    return DateText(AValue, ALocale) + " " + TimeText(AValue, ALocale);
}

int ExpandTwoDigitYear(int ATwoDigits, int AThisYear)
{
    int year = AThisYear - AThisYear % 100 + ATwoDigits;
    if (year > AThisYear + 20) year -= 100;
    else if (year <= AThisYear - 80) year += 100;
    return year;
}

std::optional<TDateTime> ParseDateText(const QString &AText, const QLocale &ALocale, TDateTime AToday)
{
    const QString text = AText.trimmed();
    if (text.isEmpty()) return std::nullopt;
    static const QRegularExpression iso("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$");
    if (const auto m = iso.match(text); m.hasMatch())
        return FromParts(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());

    const QString order = FieldOrder(ALocale);
    QStringList parts;
    static const QRegularExpression separated("^(\\d{1,4})\\s*[^\\d\\s]?\\s*(\\d{1,4})\\s*[^\\d\\s]?\\s*(\\d{1,4})\\.?$");
    static const QRegularExpression digitsOnly("^\\d{6}$|^\\d{8}$");
    if (digitsOnly.match(text).hasMatch()) {
        // Two digits each for day and month, the rest for the year.
        const int yearLength = text.size() - 4;
        int at = 0;
        for (const QChar f : order) {
            const int length = f == 'y' ? yearLength : 2;
            parts << text.mid(at, length);
            at += length;
        }
    } else if (const auto m = separated.match(text); m.hasMatch() && text.contains(QRegularExpression("\\D"))) {
        parts = {m.captured(1), m.captured(2), m.captured(3)};
    } else {
        return std::nullopt;
    }
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const QString &p = parts[i];
        switch (order[i].unicode()) {
        case 'd': if (p.size() > 2) return std::nullopt; day = p.toInt(); break;
        case 'M': if (p.size() > 2) return std::nullopt; month = p.toInt(); break;
        default:
            if (p.size() == 2) year = ExpandTwoDigitYear(p.toInt(), YearOf(AToday));
            else if (p.size() == 4) year = p.toInt();
            else return std::nullopt;   // a year of one or three digits is half typed
        }
    }
    return FromParts(year, month, day);
}

std::optional<TDateTime> ParseTimeText(const QString &AText, const QLocale &ALocale)
{
    QString text = AText.trimmed().toLower();
    if (text.isEmpty()) return std::nullopt;
    // A trailing am/pm marker: the locale's own words, or "am", "a.m.", "a", and the same for pm.
    static const QRegularExpression marker("^(.*?)\\s*(a\\.?m?\\.?|p\\.?m?\\.?)$");
    int half = 0;   // 0 none, 1 am, 2 pm
    for (const auto &[word, which] : {std::pair{ALocale.amText(), 1}, std::pair{ALocale.pmText(), 2}}) {
        const QString w = word.toLower();
        if (!w.isEmpty() && text.endsWith(w) && text.size() > w.size()) {
            text = text.left(text.size() - w.size()).trimmed();
            half = which;
            break;
        }
    }
    if (half == 0)
        if (const auto m = marker.match(text); m.hasMatch() && !m.captured(1).isEmpty()) {
            half = m.captured(2).startsWith('a') ? 1 : 2;
            text = m.captured(1);
        }
    int hour = 0, minute = 0, second = 0;
    static const QRegularExpression separated("^(\\d{1,2})(?:\\s*[:.h]\\s*(\\d{2}))?(?:\\s*[:.]\\s*(\\d{2}))?$");
    static const QRegularExpression compact("^(\\d{1,2})(\\d{2})$");
    if (const auto m = separated.match(text); m.hasMatch()) {
        hour = m.captured(1).toInt();
        minute = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
        second = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        // A bare number is an hour only with am/pm or one or two digits ("8", "20"); "0800" is compact below.
    } else if (const auto c = compact.match(text); c.hasMatch()) {
        hour = c.captured(1).toInt();
        minute = c.captured(2).toInt();
    } else {
        return std::nullopt;
    }
    if (half != 0) {
        if (hour < 1 || hour > 12) return std::nullopt;
        hour = hour % 12 + (half == 2 ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return EncodeTime(hour, minute, second, 0);
}
