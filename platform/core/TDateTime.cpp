#include "TDateTime.h"

#include <cmath>
#include <stdexcept>

namespace {
// Day number of 30 Dec 1899 as a Julian day, so QDate does the calendar work. A literal, so that static dates of
// other files are right even when they are made before this file's statics.
constexpr int64_t kEpochJulian = 2415019;

int64_t RoundMSecs(double v) { return static_cast<int64_t>(std::llround(v)); }
}

bool IsLeapYear(int year) { return (year % 4 == 0) && ((year % 100 != 0) || (year % 400 == 0)); }

int DaysInAMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsValidDate(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInAMonth(year, month);
}

bool TryEncodeDate(int year, int month, int day, TDateTime &result)
{
    if (!IsValidDate(year, month, day)) return false;
    result = static_cast<double>(QDate(year, month, day).toJulianDay() - kEpochJulian);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime r;
    if (!TryEncodeDate(year, month, day, r)) throw std::invalid_argument("Invalid argument to date encode");
    return r;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        throw std::invalid_argument("Invalid argument to time encode");
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / MSecsPerDay;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    const TDateTime d = EncodeDate(year, month, day);
    const TDateTime t = EncodeTime(hour, minute, second, msec);
    return d >= 0 ? d + t : d - t;
}

int64_t DateTimeToMSecs(TDateTime value)
{
    const double days = std::trunc(value);
    const double frac = std::fabs(value - days);
    int64_t ms = RoundMSecs(frac * MSecsPerDay);
    return static_cast<int64_t>(days) * 86400000LL + ms;
}

TDateTime MSecsToDateTime(int64_t msecs)
{
    int64_t days = msecs / 86400000LL;
    int64_t rest = msecs % 86400000LL;
    if (rest < 0) { days -= 1; rest += 86400000LL; }
    const double t = rest / MSecsPerDay;
    return days >= 0 ? days + t : days - t;
}

namespace {
// The day and the milliseconds into it.
QDate DayAndTime(TDateTime value, int64_t &rest)
{
    const int64_t ms = DateTimeToMSecs(value);
    int64_t days = static_cast<int64_t>(std::trunc(value));
    rest = ms - days * 86400000LL;
    if (rest < 0) rest = -rest;
    if (rest >= 86400000LL) { // a fraction that rounds to a whole day
        days += value >= 0 ? 1 : -1;
        rest -= 86400000LL;
    }
    return QDate::fromJulianDay(days + kEpochJulian);
}
} // namespace

void ToQDateAndTime(TDateTime value, QDate &date, QTime &time)
{
    int64_t rest = 0;
    date = DayAndTime(value, rest);
    time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(rest));
}

void DecodeDateTime(TDateTime value, int &year, int &month, int &day, int &hour, int &minute, int &second, int &msec)
{
    int64_t rest = 0;
    const QDate d = DayAndTime(value, rest);
    year = d.year();
    month = d.month();
    day = d.day();
    hour = static_cast<int>(rest / 3600000);
    minute = static_cast<int>(rest / 60000 % 60);
    second = static_cast<int>(rest / 1000 % 60);
    msec = static_cast<int>(rest % 1000);
}

void DecodeDate(TDateTime value, int &year, int &month, int &day)
{
    int h, n, s, z;
    DecodeDateTime(value, year, month, day, h, n, s, z);
}

void DecodeTime(TDateTime value, int &hour, int &minute, int &second, int &msec)
{
    int y, m, d;
    DecodeDateTime(value, y, m, d, hour, minute, second, msec);
}

TDateTime DateOf(TDateTime value)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    return EncodeDate(y, m, d);
}

TDateTime TimeOf(TDateTime value)
{
    int h, n, s, z;
    DecodeTime(value, h, n, s, z);
    return EncodeTime(h, n, s, z);
}

int YearOf(TDateTime value) { int y, m, d; DecodeDate(value, y, m, d); return y; }
int MonthOf(TDateTime value) { int y, m, d; DecodeDate(value, y, m, d); return m; }
int DayOf(TDateTime value) { int y, m, d; DecodeDate(value, y, m, d); return d; }

int DayOfWeek(TDateTime value)
{
    // 30 Dec 1899 was a Saturday.
    int64_t days = static_cast<int64_t>(std::trunc(value));
    int64_t r = ((days - 1) % 7 + 7) % 7; // 0 = Sunday
    return static_cast<int>(r) + 1;
}

TDateTime IncMonth(TDateTime value, int months)
{
    int y, m, d, h, n, s, z;
    DecodeDateTime(value, y, m, d, h, n, s, z);
    int total = y * 12 + (m - 1) + months;
    y = total / 12;
    m = total % 12 + 1;
    d = std::min(d, DaysInAMonth(y, m));
    return EncodeDateTime(y, m, d, h, n, s, z);
}

TDateTime IncYear(TDateTime value, int years) { return IncMonth(value, years * 12); }

TDateTime IncDay(TDateTime value, int days) { return MSecsToDateTime(DateTimeToMSecs(value) + days * 86400000LL); }
TDateTime IncHour(TDateTime value, int64_t hours) { return MSecsToDateTime(DateTimeToMSecs(value) + hours * 3600000LL); }
TDateTime IncMinute(TDateTime value, int64_t minutes)
{
    return MSecsToDateTime(DateTimeToMSecs(value) + minutes * 60000LL);
}

int64_t MilliSecondsBetween(TDateTime a, TDateTime b)
{
    int64_t d = DateTimeToMSecs(a) - DateTimeToMSecs(b);
    return d < 0 ? -d : d;
}

int DaysBetween(TDateTime a, TDateTime b) { return static_cast<int>(MilliSecondsBetween(a, b) / 86400000LL); }

bool SameDate(TDateTime a, TDateTime b) { return DateOf(a) == DateOf(b); }

TDateTime Now() { return FromQDateTime(QDateTime::currentDateTime()); }
TDateTime Date() { return FromQDate(QDate::currentDate()); }
TDateTime Time() { return FromQTime(QTime::currentTime()); }

QDate ToQDate(TDateTime value)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    return QDate(y, m, d);
}

QTime ToQTime(TDateTime value)
{
    int h, n, s, z;
    DecodeTime(value, h, n, s, z);
    return QTime(h, n, s, z);
}

QDateTime ToQDateTime(TDateTime value) { return QDateTime(ToQDate(value), ToQTime(value)); }

TDateTime FromQDate(const QDate &date)
{
    if (!date.isValid()) return 0.0;
    return static_cast<double>(date.toJulianDay() - kEpochJulian);
}

TDateTime FromQTime(const QTime &time)
{
    if (!time.isValid()) return 0.0;
    return time.msecsSinceStartOfDay() / MSecsPerDay;
}

TDateTime FromQDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid()) return 0.0;
    const TDateTime d = FromQDate(dateTime.date());
    const TDateTime t = FromQTime(dateTime.time());
    return d >= 0 ? d + t : d - t;
}
