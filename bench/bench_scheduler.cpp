// The location view's window of rooms over weeks: its rows read with their note counts, mapped into the calendar's
// storage and laid out, against the bare read of the same statement's rows stepped with the SQLite C API. Paired
// rounds; the ratio is the median of the pairs' ratios.
//   bench_scheduler [--rooms N] [--weeks N]      (20 rooms, 6 weeks when not given: 40 appointments a room a week)

#include "BenchSupport.h"
#include "ClientDataSet.h"
#include "Procedures.h"
#include "SchedulerDataBinding.h"
#include "SchedulerLayout.h"
#include "Schema.h"
#include "SQLConnection.h"
#include "TfmView.h"
#include "Values.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace {

constexpr int PerRoomAndWeek = 40;
const QDate Monday(2026, 3, 2);

// The window's appointments, each with one patient (every third with notes), and as many again in the weeks
// before, so that the date range has to pick its rows out of the table.
void Seed(TSQLConnection &conn, int rooms, int weeks)
{
    conn.ExecSQL("INSERT INTO LOCATION (LOCATIONPK, DESCRIPT, LOCATIONID) VALUES (1, 'Main', 'MAIN')");
    TDBTransaction transaction(conn);
    for (int r = 1; r <= rooms; ++r) {
        conn.ExecSQL("INSERT INTO PROVIDER (PROVIDERPK, LASTORGNAME, FNAME, INTERNAL, ISACTIVE) VALUES (:K, :L, 'Pat', 'T', 'T')",
                     {{"K", r}, {"L", QString("Provider %1").arg(r)}});
        conn.ExecSQL("INSERT INTO SUBLOCATION (SUBLOCATIONPK, LOCATIONPK, CODE, DESCRIPT, DELETED) VALUES (:K, 1, :C, :C, 'F')",
                     {{"K", r}, {"C", QString("OR%1").arg(r)}});
    }
    const int appointments = rooms * weeks * PerRoomAndWeek;
    for (int a = 0; a < 2 * appointments; ++a) {
        const int key = a + 1;
        const int week = a / (rooms * PerRoomAndWeek) - weeks;   // the first half before the window
        const int minute = (a * 37) % (5 * 11 * 60);
        const QDateTime start(Monday.addDays(7 * week + minute / (11 * 60)), QTime(7, 0).addSecs((minute % (11 * 60)) * 60));
        conn.ExecSQL("INSERT INTO PATIENT (PATIENTPK, LNAME, FNAME, COMMENTS) VALUES (:K, :L, 'Pat', :C)",
                     {{"K", key}, {"L", QString("Patient %1").arg(key)},
                      {"C", a % 3 == 0 ? TValue(QString("Note %1").arg(key)) : TValue()}});
        conn.ExecSQL("INSERT INTO APPOINTMENT (APPOINTMENTPK, APPOINTMENTTIME, ENDTIME, PROVIDERPK, SUBLOCATIONPK, CAPTION, "
                     "RELATEDPATIENT, GRP, APPOINTMENTSTATE) VALUES (:K, :S, :E, :P, :R, :C, 'T', 'F', 2)",
                     {{"K", key}, {"S", DateTimeValue(FromQDateTime(start))},
                      {"E", DateTimeValue(FromQDateTime(start.addSecs(((a % 4) + 1) * 30 * 60)))},
                      {"P", a % rooms + 1}, {"R", (a / 3) % rooms + 1}, {"C", QString("Case %1").arg(a)}});
        conn.ExecSQL("INSERT INTO APPOINTMENTGROUP (APPOINTMENTPK, PATIENTPK) VALUES (:K, :K)", {{"K", key}});
    }
    transaction.Commit();
}

// The floor: every column of every row of the statement, stepped once.
size_t BareRead(sqlite3 *db, const QByteArray &sql, const QByteArray &from, const QByteArray &to)
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
    sqlite3_bind_text(stmt, sqlite3_bind_parameter_index(stmt, ":MINDATETIME"), from.constData(), int(from.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, sqlite3_bind_parameter_index(stmt, ":MAXDATETIME"), to.constData(), int(to.size()), SQLITE_STATIC);
    size_t rows = 0, bytes = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(stmt, c) == SQLITE_TEXT) bytes += size_t(sqlite3_column_bytes(stmt, c));
            else bytes += size_t(sqlite3_column_int64(stmt, c) & 1);
        }
    }
    sqlite3_finalize(stmt);
    static volatile size_t sink;
    sink = bytes;
    return rows;
}

int Option(int argc, char **argv, const char *name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::max(1, atoi(argv[i + 1]));
    return fallback;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rooms = Option(argc, argv, "--rooms", 20);
    const int weeks = Option(argc, argv, "--weeks", 6);
    QTemporaryDir dir;
    bench::KeepSettingsIn(dir.path());
    TConnectionProfile profile;
    profile.Engine = TEngine::SQLite;
    profile.Database = dir.path() + "/bench_scheduler.db";
    profile.CreateIfMissing = true;
    RegisterDatabaseProcedures();
    TSQLConnection conn(profile);
    conn.Open();
    CreateSchema(conn, TDatabaseKind::Main);
    Seed(conn, rooms, weeks);

    const TDateTime from = FromQDate(Monday), to = FromQDate(Monday) + 7.0 * weeks;
    const QString sql = TfmView::EventsQuery(TDialect(conn));
    sqlite3 *bare = nullptr;
    // Without the connection's own lock around every call, as the program's driver opens its connections.
    sqlite3_open_v2(profile.Database.toUtf8().constData(), &bare, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);

    std::vector<TSchedulerResource> resources;
    for (int r = 1; r <= rooms; ++r) resources.push_back({r, QString("OR%1").arg(r), clDefault, true});
    QList<QDate> days;
    for (int d = 0; d < 7 * weeks; ++d) days << Monday.addDays(d);
    TSchedulerFieldMap map;
    map.ID = "APPOINTMENTPK";
    map.Start = "APPOINTMENTTIME";
    map.Finish = "ENDTIME";
    map.Resource = "SUBLOCATIONPK";
    map.Caption = "DisplayCaption";
    map.Message = "APPTMESSAGE";
    map.EventType = "APPOINTMENTTYPE";
    map.Location = "LOCDESCRIPT";
    map.Options = "OPTIONS";
    map.State = "APPOINTMENTSTATE";
    map.Custom = {"GRP", "RELATEDPATIENT", "PROVIDERPK"};

    // The view's side: the rows with their captions, into the storage, laid out. The captions are checked on the
    // warming run only, outside the times.
    size_t viewRows = 0, boxes = 0, noted = 0;
    bool checkNotes = true;
    const auto view = [&] {
        TClientDataSet events(&conn);
        events.SetCommandText(sql);
        events.AddCalcField("DisplayCaption", ftString, 100);
        events.OnCalcFields = TfmView::CalcCaption;
        events.SetCalcWhenRead(true);   // as the view's own
        events.ParamByName("MINDATETIME").SetAsDateTime(from);
        events.ParamByName("MAXDATETIME").SetAsDateTime(to);
        events.Open();
        TSchedulerStorage storage;
        storage.SetResources(resources);
        storage.SetEvents(EventsFromDataSet(events, map));
        const TTimeLayout layout = LayoutTimeView(storage, days);
        viewRows = size_t(storage.Events().size());
        boxes = layout.Boxes.size();
        if (checkNotes)
            noted = size_t(std::count_if(storage.Events().begin(), storage.Events().end(),
                                         [](const TSchedulerEvent &e) { return e.Caption.startsWith("(N) "); }));
    };
    const QByteArray sqlText = sql.toUtf8(), fromText = DbDateTimeText(from).toUtf8(), toText = DbDateTimeText(to).toUtf8();
    size_t bareRows = 0;
    const auto floor = [&] { bareRows = BareRead(bare, sqlText, fromText, toText); };

    floor();
    view();   // warm both once
    checkNotes = false;
    const int rounds = rooms * weeks <= 20 ? 3 : 7;
    std::vector<double> floorMs, viewMs, ratios;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer t;
        t.start();
        floor();
        floorMs.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        view();
        viewMs.push_back(t.nsecsElapsed() / 1e6);
        ratios.push_back(viewMs.back() / floorMs.back());
    }
    sqlite3_close(bare);
    std::printf("bench_scheduler %d rooms, %d weeks, %zu appointments (%zu with notes), %zu boxes: bare read %.2f ms, "
                "load and layout %.2f ms, ratio %.2f\n",
                rooms, weeks, viewRows, noted, boxes, bench::Percentile(floorMs, 0.5), bench::Percentile(viewMs, 0.5),
                bench::Percentile(ratios, 0.5));
    // Only wrong rows fail: the times are for reading, a busy machine must not fail the run.
    const size_t expected = size_t(rooms * weeks * PerRoomAndWeek);
    size_t expectedNoted = 0;
    for (size_t a = expected; a < 2 * expected; ++a) expectedNoted += a % 3 == 0;
    return viewRows == expected && bareRows == expected && boxes == expected && noted == expectedNoted ? 0 : 1;
}
