// The calendar's work week with 20 resources: the time to load its appointments from the embedded database into
// the control's storage, beside the time to lay them out. The layout must cost no more than the load.
//   bench_scheduler [appointments]      (5000 when not given)

#include "ClientDataSet.h"
#include "Procedures.h"
#include "SchedulerDataBinding.h"
#include "SchedulerLayout.h"
#include "Schema.h"
#include "SQLConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int Resources = 20;
const QDate Monday(2026, 3, 2);

void Seed(TSQLConnection &conn, int appointments)
{
    conn.ExecSQL("INSERT INTO LOCATION (LOCATIONPK, DESCRIPT, LOCATIONID) VALUES (1, 'Main', 'MAIN')");
    TDBTransaction transaction(conn);
    for (int r = 1; r <= Resources; ++r) {
        conn.ExecSQL("INSERT INTO PROVIDER (PROVIDERPK, LASTORGNAME, FNAME, INTERNAL, ISACTIVE) VALUES (:K, :L, 'Pat', 'T', 'T')",
                     {{"K", r}, {"L", QString("Provider %1").arg(r)}});
        conn.ExecSQL("INSERT INTO SUBLOCATION (SUBLOCATIONPK, LOCATIONPK, CODE, DESCRIPT, DELETED) VALUES (:K, 1, :C, :C, 'F')",
                     {{"K", r}, {"C", QString("OR%1").arg(r)}});
    }
    // Spread over the five days and eleven hours, so the rooms' days are crowded and overlap.
    for (int a = 0; a < appointments; ++a) {
        const int minute = (a * 37) % (5 * 11 * 60);
        const QDateTime start(Monday.addDays(minute / (11 * 60)), QTime(7, 0).addSecs((minute % (11 * 60)) * 60));
        conn.ExecSQL("INSERT INTO APPOINTMENT (APPOINTMENTTIME, ENDTIME, PROVIDERPK, SUBLOCATIONPK, CAPTION, "
                     "RELATEDPATIENT, GRP, APPOINTMENTSTATE) VALUES (:S, :E, :P, :R, :C, 'T', 'F', 2)",
                     {{"S", DateTimeValue(FromQDateTime(start))},
                      {"E", DateTimeValue(FromQDateTime(start.addSecs(((a % 4) + 1) * 30 * 60)))},
                      {"P", a % Resources + 1}, {"R", (a / 3) % Resources + 1}, {"C", QString("Case %1").arg(a)}});
    }
    transaction.Commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int appointments = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    QTemporaryDir dir;
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (auto scope : {QSettings::SystemScope, QSettings::UserScope}) QSettings::setPath(format, scope, dir.path());
    TConnectionProfile profile;
    profile.Engine = TEngine::SQLite;
    profile.Database = dir.path() + "/bench_scheduler.db";
    profile.CreateIfMissing = true;
    RegisterDatabaseProcedures();
    TSQLConnection conn(profile);
    conn.Open();
    CreateSchema(conn, TDatabaseKind::Main);
    Seed(conn, appointments);

    // Load: the calendar views' rows of the week, read and mapped into the storage.
    QElapsedTimer timer;
    timer.start();
    TClientDataSet events(&conn);
    events.SetCommandText("SELECT APPOINTMENT.APPOINTMENTPK APPOINTMENTPK, APPOINTMENT.PROVIDERPK PROVIDERPK, "
                          "APPOINTMENT.SUBLOCATIONPK SUBLOCATIONPK, APPOINTMENT.CAPTION CAPTION, APPOINTMENT.APPOINTMENTTIME "
                          "APPOINTMENTTIME, APPOINTMENT.ENDTIME ENDTIME, APPOINTMENT.APPOINTMENTSTATE APPOINTMENTSTATE, "
                          "APPOINTMENT.RELATEDPATIENT RELATEDPATIENT, APPOINTMENT.GRP GRP, SUBLOCATION.DESCRIPT LOCDESCRIPT "
                          "FROM SUBLOCATION, APPOINTMENT, PROVIDER WHERE APPOINTMENT.SUBLOCATIONPK = SUBLOCATION.SUBLOCATIONPK "
                          "AND APPOINTMENT.APPOINTMENTTIME<:MAXDATETIME AND APPOINTMENT.APPOINTMENTTIME>=:MINDATETIME AND "
                          "APPOINTMENT.PROVIDERPK=PROVIDER.PROVIDERPK AND APPOINTMENT.CANCELED IS NULL");
    events.ParamByName("MINDATETIME").SetAsDateTime(FromQDate(Monday));
    events.ParamByName("MAXDATETIME").SetAsDateTime(FromQDate(Monday) + 7.0);
    events.Open();
    TSchedulerFieldMap map;
    map.ID = "APPOINTMENTPK";
    map.Start = "APPOINTMENTTIME";
    map.Finish = "ENDTIME";
    map.Resource = "SUBLOCATIONPK";
    map.Caption = "CAPTION";
    map.Location = "LOCDESCRIPT";
    map.State = "APPOINTMENTSTATE";
    map.Custom = {"GRP", "RELATEDPATIENT", "PROVIDERPK"};
    TSchedulerStorage storage;
    std::vector<TSchedulerResource> resources;
    for (int r = 1; r <= Resources; ++r) resources.push_back({r, QString("OR%1").arg(r), clDefault, true});
    storage.SetResources(resources);
    storage.SetEvents(EventsFromDataSet(events, map));
    const double loadMs = timer.nsecsElapsed() / 1e6;

    // Layout: the work week of those rows, the best of five runs.
    const QList<QDate> days = VisibleDays(TSchedulerViewType::WorkWeek, Monday, TSchedulerCalendar());
    double layoutMs = 1e300;
    size_t boxes = 0;
    for (int run = 0; run < 5; ++run) {
        timer.restart();
        const TTimeLayout layout = LayoutTimeView(storage, days);
        layoutMs = std::min(layoutMs, timer.nsecsElapsed() / 1e6);
        boxes = layout.Boxes.size();
    }
    std::printf("bench_scheduler: %d appointments, %d resources, %zu boxes: load %.2f ms, layout %.2f ms, "
                "layout/load %.3f\n",
                appointments, Resources, boxes, loadMs, layoutMs, layoutMs / loadMs);
    // Only a wrong layout fails: the times are for reading, a busy machine must not fail the run.
    return boxes == size_t(storage.Events().size()) ? 0 : 1;
}
