#pragma once
// Dates and times as people read and type them. A date shows in the order and with the separator of the user's
// locale and always with a four-digit year ("11/9/2026", "09.11.2026"), and what that shows reads back to the
// same day in every locale. A typed two-digit year is the year nearest today: at most 80 years back, 20 ahead.
// A typed time reads as clinicians type it ("0800", "8:00", "8 am", "8:30 PM", "20:15") in every locale.
// Files a machine reads keep their own fixed formats; these are for screens and printouts.

#include "TDateTime.h"

#include <QLocale>
#include <QString>
#include <optional>

// The locale's short date pattern (Qt letters) with a four-digit year: "M/d/yyyy", "dd.MM.yyyy". `APadded`
// gives two-digit days and months ("MM/dd/yyyy") for edits with a fixed mask.
QString DatePattern(const QLocale &ALocale = QLocale(), bool APadded = false);
// The day of `AValue` (its time of day ignored); empty for day zero, which the stored data uses for no date.
QString DateText(TDateTime AValue, const QLocale &ALocale = QLocale());
QString DateText(const QDate &ADate, const QLocale &ALocale = QLocale());
// The date and its time of day without seconds.
QString DateTimeText(TDateTime AValue, const QLocale &ALocale = QLocale());
// The time of day as the locale shows it, without seconds ("8:05 AM", "08:05").
QString TimeText(TDateTime AValue, const QLocale &ALocale = QLocale());

// A typed date: day, month and year in the locale's order with any separator ("11/9/2026", "11-9-26",
// "09.11.26"), the same without separators ("11092026", "110926"), or "yyyy-mm-dd". Nothing when the text is
// empty or no valid day. `AToday` sets which century a two-digit year falls in.
std::optional<TDateTime> ParseDateText(const QString &AText, const QLocale &ALocale = QLocale(),
                                       TDateTime AToday = Date());
// The year a typed two-digit year stands for: the one nearest `AThisYear`, at most 80 years back and 20 ahead.
int ExpandTwoDigitYear(int ATwoDigits, int AThisYear);
// A typed time of day as a fraction of the day; nothing when it is empty or no time ("25:00", "8:75", "abc").
std::optional<TDateTime> ParseTimeText(const QString &AText, const QLocale &ALocale = QLocale());
