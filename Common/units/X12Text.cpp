#include "X12Text.h"

#include "Format.h"
#include "TDateTime.h"

namespace x12 {

QString Ccyymmdd(TDateTime value)
{
    // Every date of every claim comes here: the digits FormatDateTime("yyyymmdd") writes, without its parser.
    int y, mo, d, h, n, s, z;
    DecodeDateTime(value, y, mo, d, h, n, s, z);
    if (y < 0 || y > 9999) return FormatDateTime("yyyymmdd", value);
    const char16_t digits[8] = {char16_t(u'0' + y / 1000),      char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                                char16_t(u'0' + y % 10),        char16_t(u'0' + mo / 10),      char16_t(u'0' + mo % 10),
                                char16_t(u'0' + d / 10),        char16_t(u'0' + d % 10)};
    return QString(reinterpret_cast<const QChar *>(digits), 8);
}

QString WithoutSeparators(const QString &value, const QString &elementSeparator, const QString &delimiter,
                          const QString &terminator)
{
    QString r = value;
    for (const QString *s : {&elementSeparator, &delimiter, &terminator})
        if (!s->isEmpty()) r.remove(*s);
    return r;
}

QString JoinComponents(const QStringList &components, const QString &delimiter)
{
    QString r = components.join(delimiter);
    if (!delimiter.isEmpty() && !TrimControls(r).isEmpty())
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
