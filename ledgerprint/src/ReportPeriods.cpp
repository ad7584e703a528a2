#include "ReportPeriods.h"

TDateTime MonthStart(int AYear, int AMonth) { return EncodeDate(AYear, AMonth, 1); }

TDateTime NextMonthStart(TDateTime AMonthStart)
{
    int y, m, d;
    DecodeDate(AMonthStart, y, m, d);
    return m == 12 ? EncodeDate(y + 1, 1, 1) : EncodeDate(y, m + 1, 1);
}

TDateTime PreviousMonthStart(TDateTime AMonthStart)
{
    int y, m, d;
    DecodeDate(AMonthStart, y, m, d);
    return m == 1 ? EncodeDate(y - 1, 12, 1) : EncodeDate(y, m - 1, 1);
}

TDateTime MonthLastDay(TDateTime AMonthStart) { return IncDay(NextMonthStart(AMonthStart), -1); }

TDateTime RangeEnd(TDateTime ATo) { return IncDay(DateOf(ATo), 1); }

int AgeBucket(int ADays)
{
    if (ADays >= 120) return 120;
    if (ADays >= 90) return 90;
    if (ADays >= 60) return 60;
    if (ADays >= 30) return 30;
    return 0;
}

int AgeBucketBetween(TDateTime AFirst, TDateTime ASecond) { return AgeBucket(DaysBetween(AFirst, ASecond)); }
