#pragma once
// Where the calendar control puts things, worked out without any widget: the days each view shows, and the
// boxes of the events in the time views (day, work week, time grid) and the day-cell views (week, month). The
// control turns these into pixels; tests check them directly.
//
//   const QList<QDate> days = VisibleDays(TSchedulerViewType::WorkWeek, anchor, calendar);
//   const TTimeLayout layout = LayoutTimeView(storage, days);
//   for (const TTimeBox &b : layout.Boxes) ...   // b.Lane of b.Lanes: overlapping events stand side by side
//
// Times are local wall-clock times; an event's finish is exclusive, so events that only touch do not overlap.

#include "SchedulerModel.h"

#include <QDate>
#include <QList>
#include <QTime>
#include <vector>

enum class TSchedulerViewType { Day, WorkWeek, Week, Month, TimeGrid };

struct TSchedulerCalendar
{
    Qt::DayOfWeek FirstDayOfWeek = Qt::Sunday;
    QList<Qt::DayOfWeek> WorkDays{Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday, Qt::Friday};
    QTime WorkStart{7, 0};
    QTime WorkFinish{18, 0};
};

// The first day of the week that holds ADate.
QDate WeekStart(const QDate &ADate, Qt::DayOfWeek AFirstDayOfWeek);
// The days a view shows around its anchor date, in order. Day: ADayCount days from the anchor; work week and
// time grid: the work days of the anchor's week; week: its seven days; month: the whole weeks that cover the
// anchor's month.
QList<QDate> VisibleDays(TSchedulerViewType AView, const QDate &AAnchor, const TSchedulerCalendar &ACalendar,
                         int ADayCount = 1);
// The first days of the weeks that cover the month of ADate (four to six weeks).
QList<QDate> MonthWeekStarts(const QDate &ADate, Qt::DayOfWeek AFirstDayOfWeek);

// One piece of a timed event on one day in one column. Minutes count from that day's midnight; an event over
// midnight gives one piece per day, marked as continuing.
struct TTimeBox
{
    int Event = -1;        // index into the storage's events
    int Day = 0;           // index into TTimeLayout::Days
    int Column = 0;        // index into TTimeLayout::Columns
    int StartMinute = 0;   // 0 .. 1439
    int FinishMinute = 0;  // StartMinute + 1 .. 1440
    int Lane = 0;          // position among the events it overlaps, 0 first
    int Lanes = 1;         // how many lanes its group of overlapping events needs
    bool ContinuesBefore = false, ContinuesAfter = false;
};

// An all-day event (or one of a day or more) in the band above the time rows of one column.
struct TAllDayBox
{
    int Event = -1;
    int Column = 0;
    int FirstDay = 0, LastDay = 0;   // indexes into TTimeLayout::Days, the shown part only
    int Row = 0;
};

struct TTimeLayout
{
    QList<QDate> Days;
    std::vector<int> Columns;   // storage indexes of the visible resources; {-1} when the storage has none
    std::vector<TTimeBox> Boxes;
    std::vector<TAllDayBox> AllDay;
    int AllDayRows = 0;
};

// The time views: each shown event cut into its days, placed in its resource's column, and given a lane so
// that overlapping events of one column stay visible side by side. Events of hidden or unknown resources are
// left out.
TTimeLayout LayoutTimeView(const TSchedulerStorage &AStorage, const QList<QDate> &ADays);

// One event in one week row of the week and month views, over the days it covers in that week.
struct TDayCellItem
{
    int Event = -1;
    int Week = 0;                    // index into TDayCellLayout::WeekStarts
    int FirstDay = 0, LastDay = 0;   // 0 .. 6 within the week
    int Row = 0;                     // line within the week's cells
};

struct TDayCellLayout
{
    QList<QDate> WeekStarts;
    std::vector<TDayCellItem> Items;
    std::vector<int> RowsPerWeek;
};

// The week and month views: AWeeks weeks from AFirstDay; an event spanning several days is one bar per week.
TDayCellLayout LayoutDayCells(const TSchedulerStorage &AStorage, const QDate &AFirstDay, int AWeeks);

// Whether an event goes to the all-day band of the time views: marked all-day, or a day long or more.
bool IsAllDayEvent(const TSchedulerEvent &AEvent);
// The first and last day an event covers (its finish is exclusive; an empty event covers its start day).
void EventDays(const TSchedulerEvent &AEvent, QDate &AFirst, QDate &ALast);
