#include "SchedulerLayout.h"

#include <algorithm>
#include <map>
#include <unordered_map>

QDate WeekStart(const QDate &ADate, Qt::DayOfWeek AFirstDayOfWeek)
{
    const int back = (ADate.dayOfWeek() - int(AFirstDayOfWeek) + 7) % 7;
    return ADate.addDays(-back);
}

QList<QDate> MonthWeekStarts(const QDate &ADate, Qt::DayOfWeek AFirstDayOfWeek)
{
    const QDate first(ADate.year(), ADate.month(), 1);
    const QDate last = first.addMonths(1).addDays(-1);
    QList<QDate> weeks;
    for (QDate d = WeekStart(first, AFirstDayOfWeek); d <= last; d = d.addDays(7)) weeks << d;
    return weeks;
}

QList<QDate> VisibleDays(TSchedulerViewType AView, const QDate &AAnchor, const TSchedulerCalendar &ACalendar,
                         int ADayCount)
{
    QList<QDate> days;
    const QDate week = WeekStart(AAnchor, ACalendar.FirstDayOfWeek);
    switch (AView) {
    case TSchedulerViewType::Day:
        for (int i = 0; i < std::max(1, ADayCount); ++i) days << AAnchor.addDays(i);
        break;
    case TSchedulerViewType::WorkWeek:
    case TSchedulerViewType::TimeGrid:
        for (int i = 0; i < 7; ++i)
            if (ACalendar.WorkDays.contains(Qt::DayOfWeek(week.addDays(i).dayOfWeek()))) days << week.addDays(i);
        break;
    case TSchedulerViewType::Week:
        for (int i = 0; i < 7; ++i) days << week.addDays(i);
        break;
    case TSchedulerViewType::Month:
        for (const QDate &start : MonthWeekStarts(AAnchor, ACalendar.FirstDayOfWeek))
            for (int i = 0; i < 7; ++i) days << start.addDays(i);
        break;
    }
    return days;
}

bool IsAllDayEvent(const TSchedulerEvent &AEvent)
{
    return AEvent.AllDay || AEvent.Start.secsTo(AEvent.Finish) >= 24 * 3600;
}

void EventDays(const TSchedulerEvent &AEvent, QDate &AFirst, QDate &ALast)
{
    AFirst = AEvent.Start.date();
    ALast = AFirst;
    if (AEvent.Finish > AEvent.Start) {
        // At a fixed offset the wall clock moves with the instant: the millisecond before a finish is on the day
        // before only at midnight. A local time may cross a change of the clocks.
        const Qt::TimeSpec spec = AEvent.Finish.timeSpec();
        if (spec == Qt::LocalTime || spec == Qt::TimeZone) {
            ALast = AEvent.Finish.addMSecs(-1).date();
        } else {
            ALast = AEvent.Finish.date();
            if (AEvent.Finish.time() == QTime(0, 0)) ALast = ALast.addDays(-1);
        }
    }
    if (AEvent.AllDay && ALast < AFirst) ALast = AFirst;
}

namespace {

// Gives each box of one day and column its lane: boxes that overlap, directly or through others, form a group,
// and each takes the first lane free at its start.
void AssignLanes(std::vector<TTimeBox *> &ABoxes)
{
    std::sort(ABoxes.begin(), ABoxes.end(), [](const TTimeBox *a, const TTimeBox *b) {
        if (a->StartMinute != b->StartMinute) return a->StartMinute < b->StartMinute;
        return a->FinishMinute > b->FinishMinute;
    });
    size_t groupStart = 0;
    int groupFinish = -1;
    std::vector<int> laneEnds;
    const auto closeGroup = [&](size_t end) {
        for (size_t i = groupStart; i < end; ++i) ABoxes[i]->Lanes = int(laneEnds.size());
        laneEnds.clear();
        groupStart = end;
    };
    for (size_t i = 0; i < ABoxes.size(); ++i) {
        TTimeBox *box = ABoxes[i];
        if (i > groupStart && box->StartMinute >= groupFinish) closeGroup(i);
        if (i == groupStart) groupFinish = box->FinishMinute;
        groupFinish = std::max(groupFinish, box->FinishMinute);
        size_t lane = 0;
        while (lane < laneEnds.size() && laneEnds[lane] > box->StartMinute) ++lane;
        if (lane == laneEnds.size()) laneEnds.push_back(0);
        laneEnds[lane] = box->FinishMinute;
        box->Lane = int(lane);
    }
    closeGroup(ABoxes.size());
}

// The visible columns: the storage index of each visible resource, or the one column -1 without resources.
std::vector<int> VisibleColumns(const TSchedulerStorage &AStorage)
{
    if (!AStorage.Grouped()) return {-1};
    std::vector<int> columns;
    for (int i = 0; i < AStorage.ResourceCount(); ++i)
        if (AStorage.Resource(i).Visible) columns.push_back(i);
    return columns;
}

// The column of an event's resource, each resource's found once.
class TColumnIndex
{
public:
    TColumnIndex(const TSchedulerStorage &AStorage, const std::vector<int> &AColumns)
        : FStorage(AStorage), FColumnOf(size_t(AStorage.ResourceCount()), -1)
    {
        for (size_t c = 0; c < AColumns.size(); ++c)
            if (AColumns[c] >= 0) FColumnOf[size_t(AColumns[c])] = int(c);
    }

    int Of(const TSchedulerEvent &AEvent) const
    {
        if (!FStorage.Grouped()) return 0;
        const int resource = FStorage.ResourceIndexOf(AEvent.ResourceID);
        return resource < 0 ? -1 : FColumnOf[size_t(resource)];
    }

private:
    const TSchedulerStorage &FStorage;
    std::vector<int> FColumnOf;   // by storage index; -1 for a hidden resource
};

// Places bars over days in rows: each takes the first row whose days it does not meet.
template <class TItem> int AssignRows(std::vector<TItem *> &AItems)
{
    std::vector<std::vector<std::pair<int, int>>> rows;
    for (TItem *item : AItems) {
        size_t row = 0;
        for (; row < rows.size(); ++row) {
            const bool free = std::none_of(rows[row].begin(), rows[row].end(), [&](const std::pair<int, int> &r) {
                return item->FirstDay <= r.second && r.first <= item->LastDay;
            });
            if (free) break;
        }
        if (row == rows.size()) rows.emplace_back();
        rows[row].push_back({item->FirstDay, item->LastDay});
        item->Row = int(row);
    }
    return int(rows.size());
}

} // namespace

TTimeLayout LayoutTimeView(const TSchedulerStorage &AStorage, const QList<QDate> &ADays)
{
    TTimeLayout layout;
    layout.Days = ADays;
    layout.Columns = VisibleColumns(AStorage);
    if (ADays.isEmpty() || layout.Columns.empty()) return layout;
    std::unordered_map<qint64, int> dayIndex;
    for (int i = 0; i < ADays.size(); ++i) dayIndex[ADays[i].toJulianDay()] = i;
    const TColumnIndex columns(AStorage, layout.Columns);

    const auto &events = AStorage.Events();
    for (int e = 0; e < int(events.size()); ++e) {
        const TSchedulerEvent &event = events[size_t(e)];
        if (!event.Start.isValid()) continue;
        const int column = columns.Of(event);
        if (column < 0) continue;
        QDate first, last;
        EventDays(event, first, last);
        if (IsAllDayEvent(event)) {
            int from = -1, to = -1;
            for (int i = 0; i < ADays.size(); ++i)
                if (ADays[i] >= first && ADays[i] <= last) {
                    if (from < 0) from = i;
                    to = i;
                }
            if (from >= 0) layout.AllDay.push_back({e, column, from, to, 0});
            continue;
        }
        const QDate startDay = event.Start.date(), finishDay = event.Finish.date();
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            const auto it = dayIndex.find(day.toJulianDay());
            if (it == dayIndex.end()) continue;
            TTimeBox box;
            box.Event = e;
            box.Day = it->second;
            box.Column = column;
            box.ContinuesBefore = day > startDay;
            box.StartMinute = box.ContinuesBefore ? 0 : event.Start.time().msecsSinceStartOfDay() / 60000;
            box.ContinuesAfter = day < last;
            box.FinishMinute = box.ContinuesAfter || finishDay > day
                                   ? 1440
                                   : (event.Finish.time().msecsSinceStartOfDay() + 59999) / 60000;
            // An empty event still needs room to be seen and hit.
            box.FinishMinute = std::max(box.FinishMinute, std::min(1440, box.StartMinute + 1));
            box.StartMinute = std::min(box.StartMinute, box.FinishMinute - 1);
            layout.Boxes.push_back(box);
        }
    }

    // Each day and column's boxes together, in the order they were made.
    const size_t perDay = layout.Columns.size();
    std::vector<std::vector<TTimeBox *>> groups(size_t(ADays.size()) * perDay);
    for (TTimeBox &box : layout.Boxes) groups[size_t(box.Day) * perDay + size_t(box.Column)].push_back(&box);
    for (auto &boxes : groups)
        if (!boxes.empty()) AssignLanes(boxes);

    std::map<int, std::vector<TAllDayBox *>> bands;
    for (TAllDayBox &box : layout.AllDay) bands[box.Column].push_back(&box);
    for (auto &[column, boxes] : bands) {
        std::stable_sort(boxes.begin(), boxes.end(), [](const TAllDayBox *a, const TAllDayBox *b) {
            if (a->FirstDay != b->FirstDay) return a->FirstDay < b->FirstDay;
            return a->LastDay > b->LastDay;
        });
        layout.AllDayRows = std::max(layout.AllDayRows, AssignRows(boxes));
    }
    return layout;
}

TDayCellLayout LayoutDayCells(const TSchedulerStorage &AStorage, const QDate &AFirstDay, int AWeeks)
{
    TDayCellLayout layout;
    for (int w = 0; w < AWeeks; ++w) layout.WeekStarts << AFirstDay.addDays(7 * w);
    layout.RowsPerWeek.assign(size_t(std::max(0, AWeeks)), 0);
    if (AWeeks <= 0) return layout;
    const QDate end = AFirstDay.addDays(7 * AWeeks - 1);

    const auto &events = AStorage.Events();
    for (int e = 0; e < int(events.size()); ++e) {
        const TSchedulerEvent &event = events[size_t(e)];
        if (!event.Start.isValid() || !AStorage.EventVisible(event)) continue;
        QDate first, last;
        EventDays(event, first, last);
        if (last < AFirstDay || first > end) continue;
        first = std::max(first, AFirstDay);
        last = std::min(last, end);
        for (QDate day = first; day <= last;) {
            const int offset = int(AFirstDay.daysTo(day));
            const int week = offset / 7;
            const int weekLast = std::min(6, offset % 7 + int(day.daysTo(last)));
            layout.Items.push_back({e, week, offset % 7, weekLast, 0});
            day = layout.WeekStarts[week].addDays(7);
        }
    }

    std::vector<std::vector<TDayCellItem *>> weeks;
    weeks.resize(size_t(AWeeks));
    for (TDayCellItem &item : layout.Items) weeks[size_t(item.Week)].push_back(&item);
    for (int w = 0; w < AWeeks; ++w) {
        auto &items = weeks[size_t(w)];
        std::stable_sort(items.begin(), items.end(), [&](const TDayCellItem *a, const TDayCellItem *b) {
            if (a->FirstDay != b->FirstDay) return a->FirstDay < b->FirstDay;
            if (a->LastDay != b->LastDay) return a->LastDay > b->LastDay;
            return events[size_t(a->Event)].Start < events[size_t(b->Event)].Start;
        });
        layout.RowsPerWeek[size_t(w)] = AssignRows(items);
    }
    return layout;
}
