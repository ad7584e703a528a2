#pragma once
// Fills a calendar storage from the rows of a data set: which column gives each event value, and which columns
// ride along as custom fields. The programs read their appointment table into a TClientDataSet as every
// window does and hand the rows to the control through this mapping.
//
//   TSchedulerFieldMap map;
//   map.ID = "APPOINTMENTPK"; map.Start = "APPOINTMENTTIME"; map.Finish = "ENDTIME"; map.Resource = "PROVIDERPK";
//   map.Caption = "DisplayCaption"; map.Custom = {"GRP", "RELATEDPATIENT"};
//   storage.SetEvents(EventsFromDataSet(cdsEvents, map));

#include "ClientDataSet.h"
#include "SchedulerModel.h"

#include <QStringList>
#include <vector>

struct TSchedulerFieldMap
{
    QString ID, Start, Finish, Resource;
    QString Caption, Message, Location, EventType, LabelColor, State, Options;
    QStringList Custom;   // a name the data set lacks gives no value
};

// One event per row of the data set, in its order; the current row is kept. Empty names and columns the data
// set does not have leave the event's defaults; a NULL colour gives clDefault, a NULL resource none.
std::vector<TSchedulerEvent> EventsFromDataSet(TClientDataSet &ADataSet, const TSchedulerFieldMap &AMap);
