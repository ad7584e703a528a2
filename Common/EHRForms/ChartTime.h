#pragma once
// Clinical moments of the chart records are stored in UTC and shown in local time. A local moment that occurs
// twice (the hour repeated when daylight saving time ends) is taken in standard time; one that never occurs
// (skipped when it begins) cannot be converted. The zone is the machine's unless a caller names one.

#include "DateText.h"
#include "TDateTime.h"

#include <QString>
#include <QTimeZone>
#include <optional>

// The local moment as UTC; nothing for a local time the zone skips.
std::optional<TDateTime> LocalToUtc(TDateTime ALocal, const QTimeZone &AZone = QTimeZone::systemTimeZone());
TDateTime UtcToLocal(TDateTime AUtc, const QTimeZone &AZone = QTimeZone::systemTimeZone());
// The current moment in UTC.
TDateTime UtcNow();

// Dates and times shown and typed (DateText, ParseDateText, TimeText, ParseTimeText, DateTimeText) are those of
// every screen; the grid shows a last dose's time with its seconds.
QString LongTimeText(TDateTime AValue);
