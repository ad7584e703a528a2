#include "X12Text.h"

#include "Format.h"

namespace x12 {

QString Ccyymmdd(TDateTime value) { return FormatDateTime("yyyymmdd", value); }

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
