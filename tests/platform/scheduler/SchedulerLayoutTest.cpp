/*
 * Checks the layout step on its own, without a widget: a storage of events and resources plus a
 * list of days goes in, and columns, timed boxes, all-day bars and day-cell bars come out. The
 * tests fill a storage first, then call LayoutTimeView or LayoutDayCells and compare the plain
 * integers in the result. Results name an event by its index in the storage, not by its ID, so the
 * event made with ID 1 is looked up as 0. Days are likewise indexes into the days laid out.
 */
#include "SchedulerLayout.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The day is an offset from Monday 2 March 2026 and may be negative: At(-1, 9) is Sunday 1 March
// at 9:00, At(4, 9) is Friday 6 March.
QDateTime At(int day, int hour, int minute = 0) { return QDateTime(QDate(2026, 3, 2).addDays(day), QTime(hour, minute)); }

// The default resource is the key 1, which is "OR 1" in Fill. Pass QVariant() for an event that
// belongs to no resource.
TSchedulerEvent Event(int id, QDateTime start, QDateTime finish, QVariant resource = 1, bool allDay = false)
{
    TSchedulerEvent e;
    e.ID = id;
    e.Start = start;
    e.Finish = finish;
    e.ResourceID = resource;
    e.AllDay = allDay;
    return e;
}

// Keys and indexes differ by one: key 1 sits at index 0 and key 2 at index 1. hideSecond hides the
// resource with key 2.
void Fill(TSchedulerStorage &s, std::vector<TSchedulerEvent> events, bool hideSecond = false)
{
    s.SetResources({{1, "OR 1", clDefault, true}, {2, "OR 2", clDefault, !hideSecond}});
    s.SetEvents(std::move(events));
}

// Takes the event's index, and with a negative day returns its first piece on any day. The pointer
// leads into the layout passed in, so that layout must outlive it; null means the event was not
// placed.
const TTimeBox *BoxOf(const TTimeLayout &l, int event, int day = -1)
{
    for (const TTimeBox &b : l.Boxes)
        if (b.Event == event && (day < 0 || b.Day == day)) return &b;
    return nullptr;
}

} // namespace

// 2 March 2026 is a Monday.
TEST(SchedulerLayoutTest, VisibleDaysOfEachView)
{
    const TSchedulerCalendar sundayFirst;
    TSchedulerCalendar mondayFirst;
    mondayFirst.FirstDayOfWeek = Qt::Monday;
    const QDate wednesday(2026, 3, 4);
    // Each row gives a view and an anchor date with the first day, last day and number of days
    // expected. The TimeGrid row anchors on a Sunday: in a Sunday-first week 8 March opens the
    // week, so its work days are 9 to 13 March, not the five before.
    struct TCase
    {
        TSchedulerViewType View;
        QDate Anchor;
        TSchedulerCalendar Calendar;
        // Three days from Wednesday 4 March are 4, 5 and 6 March; the rows of the other views pass
        // 1 and still get whole weeks.
        int DayCount;
        QDate First, Last;
        int Days;
    } cases[] = {
        {TSchedulerViewType::Day, wednesday, sundayFirst, 1, wednesday, wednesday, 1},
        {TSchedulerViewType::Day, wednesday, sundayFirst, 3, wednesday, QDate(2026, 3, 6), 3},
        {TSchedulerViewType::WorkWeek, wednesday, sundayFirst, 1, QDate(2026, 3, 2), QDate(2026, 3, 6), 5},
        {TSchedulerViewType::TimeGrid, QDate(2026, 3, 8), sundayFirst, 1, QDate(2026, 3, 9), QDate(2026, 3, 13), 5},
        {TSchedulerViewType::Week, wednesday, sundayFirst, 1, QDate(2026, 3, 1), QDate(2026, 3, 7), 7},
        {TSchedulerViewType::Week, wednesday, mondayFirst, 1, QDate(2026, 3, 2), QDate(2026, 3, 8), 7},
        // March 2026 begins on a Sunday and ends on a Tuesday: five weeks.
        {TSchedulerViewType::Month, wednesday, sundayFirst, 1, QDate(2026, 3, 1), QDate(2026, 4, 4), 35},
        // Across the year end: December 2026 runs into January 2027, January 2027 starts in December.
        {TSchedulerViewType::Month, QDate(2026, 12, 15), sundayFirst, 1, QDate(2026, 11, 29), QDate(2027, 1, 2), 35},
        {TSchedulerViewType::Month, QDate(2027, 1, 20), sundayFirst, 1, QDate(2026, 12, 27), QDate(2027, 2, 6), 42},
        {TSchedulerViewType::Month, QDate(2027, 1, 20), mondayFirst, 1, QDate(2026, 12, 28), QDate(2027, 1, 31), 35},
    };
    for (const TCase &c : cases) {
        const QList<QDate> days = VisibleDays(c.View, c.Anchor, c.Calendar, c.DayCount);
        // Stops the test on a wrong count, since first() and last() must not be called on an empty
        // list.
        ASSERT_EQ(days.size(), c.Days) << c.Anchor.toString().toStdString();
        EXPECT_EQ(days.first(), c.First) << c.Anchor.toString().toStdString();
        EXPECT_EQ(days.last(), c.Last) << c.Anchor.toString().toStdString();
    }
    // The weeks of a month view over the year end begin seven days apart.
    const QList<QDate> weeks = MonthWeekStarts(QDate(2027, 1, 1), Qt::Sunday);
    // Sunday-first, January 2027 needs the weeks of 27 December and 3, 10, 17, 24 and 31 January.
    ASSERT_EQ(weeks.size(), 6);
    for (int i = 1; i < weeks.size(); ++i) EXPECT_EQ(weeks[i - 1].daysTo(weeks[i]), 7);
}

TEST(SchedulerLayoutTest, OverlappingEventsOfOneResourceStandSideBySide)
{
    TSchedulerStorage s;
    Fill(s, {
        Event(1, At(0, 8), At(0, 10)),          // overlaps 2 and 3
        Event(2, At(0, 9), At(0, 11)),          // overlaps 1 and 3
        Event(3, At(0, 9, 30), At(0, 9, 45)),   // inside both
        Event(4, At(0, 11), At(0, 12)),         // touches 2: its own group
        Event(5, At(0, 8), At(0, 10), 2),       // another resource: its own column
        Event(6, At(0, 13), At(0, 13)),         // empty: still a minute high
    });
    const TTimeLayout l = LayoutTimeView(s, {QDate(2026, 3, 2)});
    // Columns holds the indexes of the shown resources, here both.
    ASSERT_EQ(l.Columns, (std::vector<int>{0, 1}));
    struct TExpect
    {
        // Event is the ID here, and the times are minutes from midnight: 9:30 is 9 * 60 + 30 =
        // 570. Lanes is shared by the whole overlapping group, so event 3 is one of three although
        // it lasts 15 minutes. Event 2 finishes at 660, where event 4 starts, and that touch does
        // not join them.
        int Event, Column, Start, Finish, Lane, Lanes;
    } expected[] = {
        {1, 0, 480, 600, 0, 3}, {2, 0, 540, 660, 1, 3}, {3, 0, 570, 585, 2, 3},
        {4, 0, 660, 720, 0, 1}, {5, 1, 480, 600, 0, 1}, {6, 0, 780, 781, 0, 1},
    };
    for (const TExpect &e : expected) {
        const TTimeBox *b = BoxOf(l, e.Event - 1);
        ASSERT_NE(b, nullptr) << e.Event;
        EXPECT_EQ(b->Column, e.Column) << e.Event;
        EXPECT_EQ(b->StartMinute, e.Start) << e.Event;
        EXPECT_EQ(b->FinishMinute, e.Finish) << e.Event;
        EXPECT_EQ(b->Lane, e.Lane) << e.Event;
        EXPECT_EQ(b->Lanes, e.Lanes) << e.Event;
    }
}

TEST(SchedulerLayoutTest, MidnightAllDayAndHiddenResources)
{
    TSchedulerStorage s;
    Fill(s,
        {
            Event(1, At(0, 22), At(1, 2)),               // over midnight: two pieces
            Event(2, At(0, 0), At(1, 0), 1, true),       // all day on Monday
            Event(3, At(1, 0), At(3, 0)),                // two whole days: the all-day band
            Event(4, At(0, 9), At(0, 10), 2),            // hidden resource
            Event(5, At(0, 9), At(0, 10), 7),            // unknown resource
            Event(6, At(-1, 9), At(-1, 10)),             // the day before the view
        },
        true);
    // Monday to Friday, so day 0 is 2 March and the event at day -1 falls outside.
    const QList<QDate> days = VisibleDays(TSchedulerViewType::WorkWeek, QDate(2026, 3, 2), TSchedulerCalendar());
    const TTimeLayout l = LayoutTimeView(s, days);
    EXPECT_EQ(l.Columns, std::vector<int>{0});
    // The event from 22:00 to 2:00 is cut at midnight into 1320 to 1440 on day 0 and 0 to 120 on
    // day 1.
    const TTimeBox *before = BoxOf(l, 0, 0), *after = BoxOf(l, 0, 1);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(before->StartMinute, 22 * 60);
    EXPECT_EQ(before->FinishMinute, 1440);
    EXPECT_TRUE(before->ContinuesAfter);
    EXPECT_EQ(after->StartMinute, 0);
    EXPECT_EQ(after->FinishMinute, 120);
    EXPECT_TRUE(after->ContinuesBefore);
    // These are indexes, for the events with IDs 4, 5 and 6.
    for (int hidden : {3, 4, 5}) EXPECT_EQ(BoxOf(l, hidden), nullptr) << hidden;
    ASSERT_EQ(l.AllDay.size(), 2u);
    EXPECT_EQ(l.AllDay[0].Event, 1);
    EXPECT_EQ(l.AllDay[0].FirstDay, 0);
    EXPECT_EQ(l.AllDay[0].LastDay, 0);
    EXPECT_EQ(l.AllDay[1].Event, 2);
    EXPECT_EQ(l.AllDay[1].FirstDay, 1);
    // LastDay is inclusive: a finish at midnight opening day 3 leaves day 2 as the last one
    // covered.
    EXPECT_EQ(l.AllDay[1].LastDay, 2);
    EXPECT_EQ(l.AllDay[0].Row, l.AllDay[1].Row);   // they do not meet: one row
    EXPECT_EQ(l.AllDayRows, 1);

    // Every resource hidden: no columns and nothing placed.
    TSchedulerStorage none;
    Fill(none, {Event(1, At(0, 8), At(0, 9))});
    // Takes the resource's index, not its key.
    none.SetResourceVisible(0, false);
    none.SetResourceVisible(1, false);
    const TTimeLayout empty = LayoutTimeView(none, days);
    EXPECT_TRUE(empty.Columns.empty());
    EXPECT_TRUE(empty.Boxes.empty());
    // Without resources every event has the one column.
    TSchedulerStorage plain;
    plain.SetEvents({Event(1, At(0, 8), At(0, 9), QVariant())});
    EXPECT_EQ(LayoutTimeView(plain, days).Boxes.size(), 1u);
}

TEST(SchedulerLayoutTest, AResourceIsFoundByItsKeyOfAnyNumberTypeAndTheFirstOfARepeatedKeyWins)
{
    TSchedulerStorage whole;
    whole.SetResources({{1, "OR 1"}, {2, "OR 2"}, {1, "OR 1 again"}});
    TSchedulerStorage mixed;
    // A text key beside a number key must not stop the number from being found.
    mixed.SetResources({{QString("A"), "Annex"}, {2, "OR 2"}});
    // The expected values are indexes, with -1 for no match. Key 1 gives 0 in the first storage,
    // not 2, because the later entry with the same key is passed over. Spelling out std::tuple
    // once gives the braced entries their type.
    for (const auto &[key, inWhole, inMixed] : {std::tuple{QVariant(1), 0, -1}, {QVariant(2LL), 1, 1}, {QVariant(2.0), 1, 1},
                                               {QVariant(7), -1, -1}, {QVariant(), -1, -1}, {QVariant(QString("A")), -1, 0}}) {
        EXPECT_EQ(whole.ResourceIndexOf(key), inWhole) << key.toString().toStdString();
        EXPECT_EQ(mixed.ResourceIndexOf(key), inMixed) << key.toString().toStdString();
    }
}

TEST(SchedulerLayoutTest, DayCellsSplitEventsAtWeekEndsAndStackThem)
{
    // Sunday-first weeks from 1 March 2026.
    TSchedulerStorage s;
    Fill(s, {
        Event(1, At(4, 9), At(7, 10)),    // Friday to Monday: two bars
        Event(2, At(4, 8), At(4, 9)),     // Friday, under the longer bar
        Event(3, At(5, 0), At(6, 0)),     // Saturday, ending at midnight: one day
        Event(4, At(4, 8), At(4, 9), 2, false),
    }, true);
    // Week 0 is 1 to 7 March and week 1 is 8 to 14 March; within a week day 0 is Sunday, so Friday
    // is 5 and Saturday 6.
    const TDayCellLayout l = LayoutDayCells(s, QDate(2026, 3, 1), 2);
    ASSERT_EQ(l.Items.size(), 4u);   // the hidden resource's event is left out
    const auto item = [&](int event, int week) -> const TDayCellItem * {
        for (const TDayCellItem &i : l.Items)
            if (i.Event == event && i.Week == week) return &i;
        return nullptr;
    };
    ASSERT_TRUE(item(0, 0) && item(0, 1) && item(1, 0) && item(2, 0));
    EXPECT_EQ(item(0, 0)->FirstDay, 5);
    EXPECT_EQ(item(0, 0)->LastDay, 6);
    EXPECT_EQ(item(0, 1)->FirstDay, 0);
    EXPECT_EQ(item(0, 1)->LastDay, 1);
    EXPECT_EQ(item(2, 0)->FirstDay, 6);
    EXPECT_EQ(item(2, 0)->LastDay, 6);
    // The long bar gets the top row although the other Friday event starts an hour earlier, so
    // start time alone does not decide the stacking.
    EXPECT_EQ(item(0, 0)->Row, 0);
    EXPECT_EQ(item(1, 0)->Row, 1);
    EXPECT_EQ(item(2, 0)->Row, 1);   // the Saturday line is free under the long bar's row 0
    // Week 1 holds just the tail of the long bar, hence one row.
    EXPECT_EQ(l.RowsPerWeek, (std::vector<int>{2, 1}));
}

// The view makes most times at a fixed offset from UTC: laid out, they are the same wall times as local ones,
// including finishes at midnight and events over it.
TEST(SchedulerLayoutTest, TimesAtAFixedOffsetAreLaidOutAsTheSameLocalTimes)
{
    const auto events = [](bool fixed) {
        // Both forms show the same date and time on the clock. The instants behind them may differ
        // with the zone of the machine, so a layout that converted to local time could shift the
        // boxes.
        const auto at = [fixed](int day, int hour) {
            const QDateTime local = At(day, hour);
            return fixed ? QDateTime(local.date(), local.time(), Qt::OffsetFromUTC, -5 * 3600) : local;
        };
        return std::vector<TSchedulerEvent>{Event(1, at(0, 22), at(1, 0)), Event(2, at(0, 22), at(1, 2)),
                                            Event(3, at(1, 0), at(3, 0)), Event(4, at(2, 0), at(3, 0), 1, true),
                                            Event(5, at(4, 9), at(7, 10)), Event(6, at(5, 0), at(6, 0))};
    };
    const QList<QDate> days = VisibleDays(TSchedulerViewType::Week, QDate(2026, 3, 2), TSchedulerCalendar());
    // Flattens the three kinds of result into rows of integers that compare in one step, order
    // included. The row length tells the kind: 7 for a timed box, 3 for an all-day bar, 5 for a
    // day cell.
    const auto boxes = [&](bool fixed) {
        TSchedulerStorage s;
        Fill(s, events(fixed));
        std::vector<std::vector<int>> out;
        const TTimeLayout l = LayoutTimeView(s, days);
        for (const TTimeBox &b : l.Boxes)
            out.push_back({b.Event, b.Day, b.Column, b.StartMinute, b.FinishMinute, b.ContinuesBefore, b.ContinuesAfter});
        for (const TAllDayBox &b : l.AllDay) out.push_back({b.Event, b.FirstDay, b.LastDay});
        for (const TDayCellItem &i : LayoutDayCells(s, QDate(2026, 3, 1), 2).Items)
            out.push_back({i.Event, i.Week, i.FirstDay, i.LastDay, i.Row});
        return out;
    };
    const auto local = boxes(false);
    EXPECT_EQ(boxes(true), local);
    // The one ending at midnight is one piece, to the day's end.
    EXPECT_EQ(std::count_if(local.begin(), local.end(), [](const auto &b) { return b.size() == 7 && b[0] == 0; }), 1);
    // Day 1 is Monday, as this week starts on Sunday 1 March. The two zeros at the end say that
    // the box continues neither before nor after.
    EXPECT_TRUE(std::find(local.begin(), local.end(), std::vector<int>{0, 1, 0, 22 * 60, 1440, 0, 0}) != local.end());
}
