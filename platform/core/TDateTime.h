#pragma once
// Date-times as the stored data knows them: days since 30 December 1899, the time of day as the fraction.
// A negative value counts days backwards, its fraction still the time of day (-1.25 is 29 Dec 1899 06:00).

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstdint>

using TDateTime = double;
using TDate = double;
using TTime = double;

constexpr double MSecsPerDay = 86400000.0;
constexpr double HoursPerDay = 24.0;
constexpr double MinsPerDay = 1440.0;
constexpr double SecsPerDay = 86400.0;

bool IsValidDate(int year, int month, int day);
bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);

// Throws std::invalid_argument for an impossible date or time.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec);
bool TryEncodeDate(int year, int month, int day, TDateTime &result);

void DecodeDate(TDateTime value, int &year, int &month, int &day);
void DecodeTime(TDateTime value, int &hour, int &minute, int &second, int &msec);
void DecodeDateTime(TDateTime value, int &year, int &month, int &day, int &hour, int &minute, int &second,
                    int &msec);

TDateTime DateOf(TDateTime value);   // midnight of the same day
TDateTime TimeOf(TDateTime value);   // the time of day alone
int YearOf(TDateTime value);
int MonthOf(TDateTime value);
int DayOf(TDateTime value);
int DayOfWeek(TDateTime value);      // 1 = Sunday ... 7 = Saturday

// Adds calendar months; a day beyond the new month's end becomes its last day. The time of day is kept.
TDateTime IncMonth(TDateTime value, int months = 1);
TDateTime IncDay(TDateTime value, int days = 1);
TDateTime IncYear(TDateTime value, int years = 1);
TDateTime IncHour(TDateTime value, int64_t hours = 1);
TDateTime IncMinute(TDateTime value, int64_t minutes = 1);

TDateTime Now();
TDateTime Date();
TDateTime Time();

// Whole-day and millisecond arithmetic that respects the negative-day convention.
int64_t DateTimeToMSecs(TDateTime value);   // milliseconds since 30 Dec 1899 00:00
TDateTime MSecsToDateTime(int64_t msecs);
int64_t MilliSecondsBetween(TDateTime a, TDateTime b);
int DaysBetween(TDateTime a, TDateTime b);       // whole days, as Delphi's DaysBetween
bool SameDate(TDateTime a, TDateTime b);

// Qt bridges. An invalid QDate/QDateTime becomes 0.0.
QDate ToQDate(TDateTime value);
QTime ToQTime(TDateTime value);
void ToQDateAndTime(TDateTime value, QDate &date, QTime &time);   // both at once, as the two above give them
QDateTime ToQDateTime(TDateTime value);   // local time, no zone conversion
TDateTime FromQDate(const QDate &date);
TDateTime FromQTime(const QTime &time);
TDateTime FromQDateTime(const QDateTime &dateTime);
