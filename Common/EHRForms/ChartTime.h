#pragma once
// Clinical moments of the chart records are stored in UTC and shown in local time. A local moment that occurs
// twice (the hour repeated when daylight saving time ends) is taken in standard time; one that never occurs
// (skipped when it begins) cannot be converted. The zone is the machine's unless a caller names one.

#include "TDateTime.h"

#include <QString>
#include <QTimeZone>
#include <optional>

// The local moment as UTC; nothing for a local time the zone skips.
std::optional<TDateTime> LocalToUtc(TDateTime ALocal, const QTimeZone &AZone = QTimeZone::systemTimeZone());
TDateTime UtcToLocal(TDateTime AUtc, const QTimeZone &AZone = QTimeZone::systemTimeZone());
// The current moment in UTC.
TDateTime UtcNow();

// A date typed in the user's short date format (the locale's, and a four-digit year); nothing when it is none.
std::optional<TDateTime> ParseLocalDate(const QString &AText);
// A time of day typed in the user's time format (long or short, or hh:mm); nothing when it is none.
std::optional<TDateTime> ParseLocalTime(const QString &AText);
QString ShortDateText(TDateTime AValue);
QString LongTimeText(TDateTime AValue);
QString DateTimeText(TDateTime AValue);
