#pragma once
// The month and day arithmetic of the library's reports, in one place: a chosen month's first day, the first
// day of the month after, its last day, the exclusive end of a day range whose "To" day counts, and the ageing
// buckets of overdue balances.

#include "TDateTime.h"

// Day 1 of the month at midnight.
TDateTime MonthStart(int AYear, int AMonth);
// The first day of the month after the one AMonthStart lies in (1 December -> 1 January of the next year).
TDateTime NextMonthStart(TDateTime AMonthStart);
// The last day of the month AMonthStart lies in, at midnight (29 February in a leap year).
TDateTime MonthLastDay(TDateTime AMonthStart);
// The month before (1 January -> 1 December of the year before).
TDateTime PreviousMonthStart(TDateTime AMonthStart);
// The exclusive end of a range whose last day counts whole: midnight of the day after ATo.
TDateTime RangeEnd(TDateTime ATo);
// The bucket of an age in whole days: 120 from 120 days, 90, 60, 30, else 0.
int AgeBucket(int ADays);
// The bucket of the whole days between two dates, whichever is later.
int AgeBucketBetween(TDateTime AFirst, TDateTime ASecond);
