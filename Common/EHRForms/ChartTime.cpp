#include "ChartTime.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <set>

namespace {
constexpr qint64 DayMSecs = 86400000;
// The moment's wall-clock reading taken as if it were UTC, in milliseconds since the epoch.
qint64 WallMSecs(TDateTime AValue) { return DateTimeToMSecs(AValue) - DateTimeToMSecs(EncodeDate(1970, 1, 1)); }
TDateTime FromWallMSecs(qint64 AMSecs) { return MSecsToDateTime(AMSecs + DateTimeToMSecs(EncodeDate(1970, 1, 1))); }
int OffsetAt(const QTimeZone &AZone, qint64 AUtcMSecs)
{
    return AZone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(AUtcMSecs, QTimeZone::utc()));
}
} // namespace

std::optional<TDateTime> LocalToUtc(TDateTime ALocal, const QTimeZone &AZone)
{
    const qint64 wall = WallMSecs(ALocal);
    std::set<int> offsets;
    for (qint64 probe : {wall - DayMSecs, wall, wall + DayMSecs}) offsets.insert(OffsetAt(AZone, probe));
    std::optional<qint64> chosen;
    for (int offset : offsets) {
        const qint64 utc = wall - qint64(offset) * 1000;
        if (OffsetAt(AZone, utc) != offset) continue;   // this offset does not hold at that moment
        const bool standard = AZone.standardTimeOffset(QDateTime::fromMSecsSinceEpoch(utc, QTimeZone::utc())) == offset;
        if (!chosen || standard) chosen = utc;
    }
    if (!chosen) return std::nullopt;
    return FromWallMSecs(*chosen);
}

TDateTime UtcToLocal(TDateTime AUtc, const QTimeZone &AZone)
{
    const qint64 utc = WallMSecs(AUtc);
    return FromWallMSecs(utc + qint64(OffsetAt(AZone, utc)) * 1000);
}

TDateTime UtcNow() { return FromQDateTime(QDateTime::currentDateTimeUtc()); }

QString LongTimeText(TDateTime AValue)
{
    const QLocale locale;
    return locale.toString(ToQTime(AValue), locale.timeFormat(QLocale::LongFormat).remove(QRegularExpression("\\s*t+$")));
}
