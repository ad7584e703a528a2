#include "SchedulerDataBinding.h"

#include "TDateTime.h"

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
    const auto value = [&](int row, int field) { return field < 0 ? QVariant() : ADataSet.RowValue(row, field); };
    const auto dateTime = [&](int row, int field) {
        const QVariant v = value(row, field);
        if (!v.isValid() || v.isNull()) return QDateTime();
        if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
        if (v.typeId() == QMetaType::Double) return ToQDateTime(v.toDouble());
        return v.toDateTime();
    };
    for (int row = 0; row < rows; ++row) {
        TSchedulerEvent e;
        e.ID = value(row, id);
        e.Start = dateTime(row, start);
        e.Finish = dateTime(row, finish);
        if (!e.Finish.isValid()) e.Finish = e.Start;
        const QVariant r = value(row, resource);
        if (r.isValid() && !r.isNull()) e.ResourceID = r.toInt();
        e.Caption = value(row, caption).toString();
        e.Message = value(row, message).toString();
        e.Location = value(row, location).toString();
        e.EventType = value(row, type).toInt();
        const QVariant c = value(row, colour);
        e.LabelColor = c.isValid() && !c.isNull() ? TColorValue(c.toLongLong()) : clDefault;
        e.State = value(row, state).toInt();
        e.Options = value(row, options).toInt();
        for (const auto &[name, field] : custom)
            if (field >= 0) e.Custom.insert(name, value(row, field));
        events.push_back(std::move(e));
    }
    return events;
}
