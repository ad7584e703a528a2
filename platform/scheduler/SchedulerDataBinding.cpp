#include "SchedulerDataBinding.h"

#include "TDateTime.h"

#include <climits>
#include <limits>
#include <unordered_map>

namespace {

// Stored times are local wall times. Qt asks the C library for every local QDateTime, and glibc looks at the zone
// file again on each call: a day whose UTC offset is the same from well before it to well after it gets that offset
// once, and its times are made with it (the same instant, date and time as the local QDateTime). Days near a change
// of offset, and years the C library may not know, are made as local times.
class TWallTimes
{
public:
    QDateTime At(const QDate &ADate, const QTime &ATime)
    {
        const int offset = OffsetOf(ADate);
        if (offset != Changing) {
            // The instant straight from the wall time: no calendar arithmetic of its own.
            constexpr qint64 EpochDay = 2440588;   // 1 January 1970
            const qint64 wall = (ADate.toJulianDay() - EpochDay) * 86400000LL + ATime.msecsSinceStartOfDay();
            return QDateTime::fromMSecsSinceEpoch(wall - offset * 1000LL, Qt::OffsetFromUTC, offset);
        }
        const QDateTime local(ADate, ATime);
        if (local.isValid() || !ADate.isValid() || !ATime.isValid()) return local;
        // A time the clocks skip (booked elsewhere, or before a zone's rules changed) is still shown where it was
        // booked: at the offset in force before the skip.
        const qint64 midnight = QDateTime(ADate, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        return QDateTime(ADate, ATime, Qt::OffsetFromUTC,
                         QDateTime::fromMSecsSinceEpoch(midnight - 16 * 3600000LL, Qt::LocalTime).offsetFromUtc());
    }

private:
    static constexpr int Changing = INT_MIN;

    int OffsetOf(const QDate &ADate)
    {
        // Rows read in time order come day after day: the last day's answer is asked first.
        const qint64 day = ADate.toJulianDay();
        if (day == FLastDay) return FLastOffset;
        FLastDay = day;
        FLastOffset = Offset(ADate);
        return FLastOffset;
    }

    int Offset(const QDate &ADate)
    {
        const auto [it, added] = FOffsets.try_emplace(ADate.toJulianDay(), Changing);
        if (added && ADate.year() > 1970 && ADate.year() < 2038) {
            // Offsets lie within 14 hours of UTC: these instants enclose the whole local day.
            const qint64 midnight = QDateTime(ADate, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
            const int before = QDateTime::fromMSecsSinceEpoch(midnight - 16 * 3600000LL, Qt::LocalTime).offsetFromUtc();
            const int after = QDateTime::fromMSecsSinceEpoch(midnight + 40 * 3600000LL, Qt::LocalTime).offsetFromUtc();
            if (before == after) it->second = before;
        }
        return it->second;
    }

    std::unordered_map<qint64, int> FOffsets;
    qint64 FLastDay = std::numeric_limits<qint64>::min();
    int FLastOffset = Changing;
};

// The dataset's own storage read straight; other kinds as QVariant converts them.
int IntOf(const QVariant &AValue)
{
    if (AValue.typeId() == QMetaType::LongLong) return int(*static_cast<const qlonglong *>(AValue.constData()));
    return AValue.toInt();
}

QString TextOf(const QVariant &AValue)
{
    if (AValue.typeId() == QMetaType::QString) return *static_cast<const QString *>(AValue.constData());
    return AValue.toString();
}

} // namespace

std::vector<TSchedulerEvent> EventsFromDataSet(TClientDataSet &ADataSet, const TSchedulerFieldMap &AMap)
{
    std::vector<TSchedulerEvent> events;
    if (!ADataSet.Active()) return events;
    const auto index = [&](const QString &name) {
        const TField *field = name.isEmpty() ? nullptr : ADataSet.FindField(name);
        return field ? field->Index() : -1;
    };
    const int id = index(AMap.ID), start = index(AMap.Start), finish = index(AMap.Finish),
              resource = index(AMap.Resource), caption = index(AMap.Caption), message = index(AMap.Message),
              location = index(AMap.Location), type = index(AMap.EventType), colour = index(AMap.LabelColor),
              state = index(AMap.State), options = index(AMap.Options);
    std::vector<std::pair<QString, int>> custom;
    for (const QString &name : AMap.Custom) custom.emplace_back(name, index(name));

    const int rows = ADataSet.RecordCount();
    events.reserve(size_t(rows));
    TWallTimes wall;
    // The rows' own values, read in place.
    const auto value = [&](int row, int field) -> const QVariant & { return ADataSet.RowValueAt(row, field); };
    const auto dateTime = [&](int row, int field) {
        const QVariant &v = value(row, field);
        if (!v.isValid() || v.isNull()) return QDateTime();
        if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
        if (v.typeId() == QMetaType::Double) {
            QDate date;
            QTime time;
            ToQDateAndTime(v.toDouble(), date, time);
            return wall.At(date, time);
        }
        return v.toDateTime();
    };
    for (int row = 0; row < rows; ++row) {
        ADataSet.PrefetchRow(row + 2);
        TSchedulerEvent &e = events.emplace_back();
        e.ID = value(row, id);
        e.Start = dateTime(row, start);
        e.Finish = dateTime(row, finish);
        if (!e.Finish.isValid()) e.Finish = e.Start;
        const QVariant &r = value(row, resource);
        if (r.isValid() && !r.isNull()) e.ResourceID = IntOf(r);
        e.Caption = TextOf(value(row, caption));
        e.Message = TextOf(value(row, message));
        e.Location = TextOf(value(row, location));
        e.EventType = IntOf(value(row, type));
        const QVariant &c = value(row, colour);
        e.LabelColor = c.isValid() && !c.isNull() ? TColorValue(c.toLongLong()) : clDefault;
        e.State = IntOf(value(row, state));
        e.Options = IntOf(value(row, options));
        e.Custom.reserve(int(custom.size()));
        for (const auto &[name, field] : custom)
            if (field >= 0) e.Custom.insert(name, value(row, field));
    }
    return events;
}
