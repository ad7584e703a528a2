#include "Preferences.h"
#include "SchedulerLayout.h"
#include "RegistrationServices.h"
#include "ScheduleTestHelpers.h"
#include "TfmAnesthesiaView.h"
#include "TfmChoosePendingAdmission.h"
#include "TfmLocationView.h"
#include "TfmPatientEvent.h"
#include "TfmPhysicianView.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimeEdit>

namespace {

const QDate Monday(2026, 3, 2);

class TfmViewTest : public TScheduleDbTest
{
protected:
    void SetUp() override
    {
        TScheduleDbTest::SetUp();
        AddFacility();
        AddUser(10, "Clerk", {{"SCHEDULER", 2}, {"SCHEDULEREVENT", 2}, {"APPOINTMENTACCESS", 2}});
        AddUser(11, "Viewer", {{"SCHEDULER", 1}, {"SCHEDULEREVENT", 1}, {"APPOINTMENTACCESS", 2}});
        AddAppointment(1, "2026-03-02 08:00", "2026-03-02 09:30", 1, 1, 1);            // Hale, with a comment
        AddAppointment(2, "2026-03-02 09:00", "2026-03-02 10:00", 1, 2, 2);
        AddAppointment(3, "2026-03-02 12:00", "2026-03-02 13:00", 2, 2, -1, "F", "Staff meeting");
        AddAppointment(4, "2026-03-02 14:00", "2026-03-02 15:00", 2, 1, 3);
        AddAppointment(5, "2026-03-02 15:00", "2026-03-02 16:00", 2, 9, 3);              // no such room
        AddAppointment(6, "2026-03-09 08:00", "2026-03-09 09:00", 1, 1, 3);              // next week
        Conn().ExecSQL("UPDATE APPOINTMENT SET CANCELED = :D WHERE APPOINTMENTPK = 4", {{"D", Stamp("2026-03-01 00:00")}});
        SignIn("Clerk");
    }
    // A view on the week of 2 March 2026.
    template <class TView> std::unique_ptr<TView> Open()
    {
        auto view = std::make_unique<TView>();
        view->SetViewMode(TSchedulerViewType::Day, Monday);
        view->LoadEvents(FromQDate(Monday), FromQDate(Monday) + 7.0);
        return view;
    }
    QList<int> Shown(const TfmView &view)
    {
        QList<int> keys;
        for (const TSchedulerEvent &e : view.Storage.Events()) keys << e.ID.toInt();
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    TSchedulerEvent Moved(const TfmView &view, int key, const QString &start, const QString &finish, int resource)
    {
        TSchedulerEvent e = *view.Storage.FindEvent(key);
        e.Start = QDateTime::fromString(start, "yyyy-MM-dd hh:mm");
        e.Finish = QDateTime::fromString(finish, "yyyy-MM-dd hh:mm");
        e.ResourceID = resource;
        return e;
    }
};

} // namespace

TEST_F(TfmViewTest, TheRangeLoadsActiveAppointmentsWithRoomAndProviderAndMarksPatientNotes)
{
    auto view = Open<TfmLocationView>();
    EXPECT_EQ(Shown(*view), (QList<int>{1, 2, 3}));   // cancelled, roomless and next week's are not shown
    EXPECT_EQ(view->Storage.FindEvent(1)->Caption, "(N) Surgery");
    EXPECT_EQ(view->Storage.FindEvent(2)->Caption, "Surgery");
    EXPECT_EQ(view->Storage.FindEvent(1)->LabelColor, 255u);   // the room's colour
    EXPECT_EQ(view->Storage.FindEvent(2)->ResourceID.toInt(), 2);
    // The view's own columns ride along by name (the group event commands read them).
    const TSchedulerCustom &staff = view->Storage.FindEvent(3)->Custom;
    EXPECT_EQ(staff.value("PROVIDERPK").toInt(), 2);
    EXPECT_EQ(staff.value("GRP").toString(), "F");
    EXPECT_EQ(staff.value("RELATEDPATIENT").toString(), "F");
    EXPECT_EQ(view->Storage.FindEvent(1)->Custom.value("RELATEDPATIENT").toString(), "T");
    EXPECT_FALSE(staff.value("CAPTION").isValid());
    ASSERT_EQ(view->Storage.ResourceCount(), 2);                  // the deleted room is no column
    EXPECT_EQ(view->Storage.Resource(0).Name, "OR 1(MAIN)");

    view->cbShowPhysicianNames->setChecked(true);
    EXPECT_EQ(view->Storage.FindEvent(1)->Caption, "Harlow, Evelyn\r\n(N) Surgery");

    // Nothing chosen yet: the provider view opens on today with the user's own providers ticked (every provider
    // for a user linked to none); a change of the ticks is remembered.
    {
        auto providers = std::make_unique<TfmPhysicianView>();
        ASSERT_EQ(providers->Storage.ResourceCount(), 2);   // active internal providers only
        EXPECT_EQ(providers->scMain->ResourceList()->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(providers->scMain->ResourceList()->item(1)->checkState(), Qt::Checked);
        EXPECT_TRUE(providers->scMain->VisibleDays().contains(QDate::currentDate()));
    }
    WriteSetting("PhysicianResources", "Visible", "");
    Conn().ExecSQL("INSERT INTO PROVIDERUSERLINK (PROVIDERUSERLINKPK, UserID, PROVIDERPK) VALUES (1, 10, 2)");
    auto providers = Open<TfmPhysicianView>();
    EXPECT_EQ(providers->scMain->TimeLayout().Columns, std::vector<int>{1});
    providers->scMain->ResourceList()->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(ReadSetting("PhysicianResources", "Visible"), "1,2");
    EXPECT_EQ(providers->scMain->TimeLayout().Columns, (std::vector<int>{0, 1}));
}

// Stored times are wall times: around the days the clocks change each appointment is on its own day, in its room and
// at its time, an instant of that local date and time, and laid out as it would be from local times.
TEST_F(TfmViewTest, AroundAChangeOfTheClocksEachAppointmentKeepsItsDayRoomAndTime)
{
    struct TChange { const char *Zone; QDate Day; };
    struct TRow { int Key, Day; QTime Start; int FinishDay; QTime Finish; int Room; };
    const TRow rows[] = {
        {11, -1, QTime(23, 30), 0, QTime(0, 30), 1},   // over the night before the change
        {12, 0, QTime(1, 30), 0, QTime(3, 30), 2},     // over the change
        {13, 0, QTime(8, 0), 0, QTime(9, 0), 2},
        {14, 0, QTime(0, 0), 1, QTime(0, 0), 1},       // the whole day, of 23 or 25 hours
        {15, 1, QTime(9, 0), 1, QTime(10, 15), 1},
        {16, -9, QTime(9, 0), -9, QTime(9, 30), 2},    // a plain day
    };
    for (const TChange &change : {TChange{"America/New_York", QDate(2026, 3, 8)}, TChange{"America/New_York", QDate(2026, 11, 1)},
                                  TChange{"Europe/Berlin", QDate(2026, 3, 29)}, TChange{"Europe/Berlin", QDate(2026, 10, 25)}}) {
        SCOPED_TRACE(std::string(change.Zone) + " " + change.Day.toString(Qt::ISODate).toStdString());
        testsupport::TScopedTimeZone zone(change.Zone);
        Conn().ExecSQL("DELETE FROM APPOINTMENT WHERE APPOINTMENTPK > 10");
        const auto at = [&](int day, const QTime &time) { return QDateTime(change.Day.addDays(day), time); };
        for (const TRow &r : rows)
            AddAppointment(r.Key, at(r.Day, r.Start).toString("yyyy-MM-dd hh:mm"),
                           at(r.FinishDay, r.Finish).toString("yyyy-MM-dd hh:mm"), 1, r.Room, -1);
        auto view = std::make_unique<TfmLocationView>();
        view->scMain->ShowDays(change.Day.addDays(-1), 3);
        view->LoadEvents(FromQDate(change.Day.addDays(-10)), FromQDate(change.Day.addDays(3)));

        TSchedulerStorage local;   // the same events made as local times
        local.SetResources(view->Storage.Resources());
        std::vector<TSchedulerEvent> events = view->Storage.Events();
        for (const TRow &r : rows) {
            const TSchedulerEvent *e = view->Storage.FindEvent(r.Key);
            ASSERT_TRUE(e) << r.Key;
            EXPECT_EQ(e->ResourceID.toInt(), r.Room) << r.Key;
            for (const auto &[shown, day, time] : {std::tuple{e->Start, r.Day, r.Start}, {e->Finish, r.FinishDay, r.Finish}}) {
                EXPECT_EQ(shown.date(), change.Day.addDays(day)) << r.Key;
                EXPECT_EQ(shown.time(), time) << r.Key;
                // An instant of that wall time (in the hour the clocks go back, either of the two).
                const QDateTime instant = QDateTime::fromMSecsSinceEpoch(shown.toMSecsSinceEpoch());
                EXPECT_EQ(std::pair(instant.date(), instant.time()), std::pair(change.Day.addDays(day), time)) << r.Key;
            }
            TSchedulerEvent &made = events[size_t(view->Storage.EventIndexOf(r.Key))];
            made.Start = QDateTime(made.Start.date(), made.Start.time());
            made.Finish = QDateTime(made.Finish.date(), made.Finish.time());
        }
        local.SetEvents(events);
        const TTimeLayout &shown = view->scMain->TimeLayout();
        const TTimeLayout expected = LayoutTimeView(local, shown.Days);
        ASSERT_EQ(shown.Boxes.size(), expected.Boxes.size());
        for (size_t i = 0; i < shown.Boxes.size(); ++i) {
            const TTimeBox &a = shown.Boxes[i], &b = expected.Boxes[i];
            EXPECT_EQ(std::tuple(a.Event, a.Day, a.Column, a.StartMinute, a.FinishMinute, a.Lane, a.Lanes),
                      std::tuple(b.Event, b.Day, b.Column, b.StartMinute, b.FinishMinute, b.Lane, b.Lanes)) << i;
        }
        ASSERT_EQ(shown.AllDay.size(), expected.AllDay.size());
        for (size_t i = 0; i < shown.AllDay.size(); ++i)
            EXPECT_EQ(std::tuple(shown.AllDay[i].Event, shown.AllDay[i].FirstDay, shown.AllDay[i].LastDay),
                      std::tuple(expected.AllDay[i].Event, expected.AllDay[i].FirstDay, expected.AllDay[i].LastDay)) << i;
        // The morning of the change in the second room, at its wall time.
        const int over = view->Storage.EventIndexOf(12), morning = view->Storage.EventIndexOf(13);
        for (const TTimeBox &b : shown.Boxes) {
            if (b.Event == over) EXPECT_EQ(std::tuple(b.Day, b.StartMinute, b.FinishMinute), std::tuple(1, 90, 210));
            if (b.Event == morning) {
                EXPECT_EQ(std::tuple(b.Day, b.StartMinute, b.FinishMinute), std::tuple(1, 480, 540));
                EXPECT_EQ(view->Storage.Resource(shown.Columns[size_t(b.Column)]).ID.toInt(), 2);
            }
        }
    }
}

// 02:30 on the morning New York's clocks go forward never happens there; booked at that time it still shows.
TEST_F(TfmViewTest, AnAppointmentAtATimeTheClocksSkipIsShownWhereItWasBooked)
{
    testsupport::TScopedTimeZone zone("America/New_York");
    Conn().ExecSQL("DELETE FROM APPOINTMENT WHERE APPOINTMENTPK > 10");
    AddAppointment(21, "2026-03-08 02:30", "2026-03-08 03:30", 1, 1, -1);
    AddAppointment(22, "2026-03-08 01:30", "2026-03-08 02:15", 1, 2, -1);
    auto view = std::make_unique<TfmLocationView>();
    view->scMain->ShowDays(QDate(2026, 3, 7), 3);
    view->LoadEvents(FromQDate(QDate(2026, 3, 1)), FromQDate(QDate(2026, 3, 11)));
    for (const auto &[key, start, finish] : {std::tuple{21, 150, 210}, {22, 90, 135}}) {
        SCOPED_TRACE(key);
        const int index = view->Storage.EventIndexOf(key);
        ASSERT_GE(index, 0);
        const TSchedulerEvent *e = view->Storage.FindEvent(key);
        EXPECT_EQ(e->Start.date(), QDate(2026, 3, 8));
        const auto box = std::find_if(view->scMain->TimeLayout().Boxes.begin(), view->scMain->TimeLayout().Boxes.end(),
                                      [&](const TTimeBox &b) { return b.Event == index; });
        ASSERT_NE(box, view->scMain->TimeLayout().Boxes.end());
        EXPECT_EQ(std::tuple(box->Day, box->StartMinute, box->FinishMinute), std::tuple(1, start, finish));
    }
}

// One statement reads the window: its appointments by their date and each one's patients by the appointment.
TEST_F(TfmViewTest, TheWindowsStatementFindsItsAppointmentsAndTheirPatientsByIndex)
{
    const QString plan = testsupport::QueryPlan(Conn(), TfmView::EventsQuery(TDialect(Conn())),
                                                {{"MINDATETIME", DateTimeValue(FromQDate(Monday))},
                                                 {"MAXDATETIME", DateTimeValue(FromQDate(Monday) + 7.0)}});
    for (const char *index : {"IX_APPOINTMENT_APPOINTMENTTIME", "IX_APPOINTMENTGROUP_APPOINTMENTPK"})
        EXPECT_TRUE(plan.contains(index, Qt::CaseInsensitive)) << index << "\n" << plan.toStdString();
}

TEST_F(TfmViewTest, AMoveIsWrittenWithItsStampsAndAPendingAdmissionFollowsOnYes)
{
    AddAdmission(50, 2, "2026-03-02 09:00", 2);
    auto view = Open<TfmLocationView>();
    EXPECT_TRUE(view->AllowDragOrResize(*view->Storage.FindEvent(2)));
    testsupport::Answer(mrYes);
    bool handled = false;
    view->scMain->OnEventModified(Moved(*view, 2, "2026-03-04 10:30", "2026-03-04 11:30", 1), handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(testsupport::ShownTexts().size(), 1);
    EXPECT_TRUE(testsupport::ShownTexts().value(0).startsWith("The patient had a pending admission on "));
    EXPECT_EQ(Value("SELECT SUBLOCATIONPK FROM APPOINTMENT WHERE APPOINTMENTPK = 2").toInt(), 1);
    EXPECT_EQ(Value("SELECT UPDATEDBY FROM APPOINTMENT WHERE APPOINTMENTPK = 2").toString(), "Clerk");
    EXPECT_FALSE(Value("SELECT LASTUPDATED FROM APPOINTMENT WHERE APPOINTMENTPK = 2").isNull());
    EXPECT_EQ(ToQDateTime(Value("SELECT ADMITDATE FROM ADMISSION WHERE ADMISSIONPK = 50").toDouble()),
              QDateTime(QDate(2026, 3, 4), QTime(10, 30)));
    EXPECT_EQ(view->Storage.FindEvent(2)->ResourceID.toInt(), 1);   // read again

    // A provider event never asks about admissions; the provider view keeps the stamps too.
    auto providers = Open<TfmPhysicianView>();
    testsupport::ClearShown();
    providers->EventMoved(Moved(*providers, 3, "2026-03-02 12:30", "2026-03-02 13:30", 1));
    EXPECT_TRUE(testsupport::Shown().empty());
    EXPECT_EQ(Value("SELECT PROVIDERPK FROM APPOINTMENT WHERE APPOINTMENTPK = 3").toInt(), 1);
    EXPECT_EQ(Value("SELECT UPDATEDBY FROM APPOINTMENT WHERE APPOINTMENTPK = 3").toString(), "Clerk");
}

TEST_F(TfmViewTest, WithoutTheRightAMoveIsRefusedReadAgainAndNothingIsWritten)
{
    auto view = Open<TfmLocationView>();
    const QVariant before = Value("SELECT APPOINTMENTTIME FROM APPOINTMENT WHERE APPOINTMENTPK = 1");
    CurrentUserName = "Viewer";   // switched while the view stays open
    FMain->LoadUserSecurity();
    EXPECT_FALSE(view->AllowDragOrResize(*view->Storage.FindEvent(1)));
    bool handled = false;
    view->scMain->OnEventModified(Moved(*view, 1, "2026-03-03 08:00", "2026-03-03 09:30", 2), handled);
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
    EXPECT_EQ(Value("SELECT APPOINTMENTTIME FROM APPOINTMENT WHERE APPOINTMENTPK = 1"), before);
    EXPECT_TRUE(Value("SELECT UPDATEDBY FROM APPOINTMENT WHERE APPOINTMENTPK = 1").isNull());
    EXPECT_EQ(view->Storage.FindEvent(1)->ResourceID.toInt(), 1);
    EXPECT_EQ(view->cdsEvents.ChangeCount(), 0);

    // The anesthesia view never moves an appointment, whoever drags it.
    CurrentUserName = "Clerk";
    FMain->LoadUserSecurity();
    Conn().ExecSQL("INSERT INTO ANESTHESIOLOGIST (ANESTHESIOLOGISTPK, LNAME, FNAME, SCHEDULECOLOR, DELETED) VALUES (1, 'Brandt', 'Oskar', 777, 'F')");
    Conn().ExecSQL("UPDATE APPOINTMENTGROUP SET ANESTHESIOLOGISTPK = 1 WHERE APPOINTMENTPK = 2");
    auto anesthesia = Open<TfmAnesthesiaView>();
    ASSERT_NE(anesthesia->Storage.FindEvent(2), nullptr);
    EXPECT_EQ(anesthesia->Storage.FindEvent(2)->ResourceID.toInt(), 1);
    EXPECT_EQ(anesthesia->Storage.FindEvent(2)->LabelColor, 777u);
    EXPECT_FALSE(anesthesia->Storage.FindEvent(1)->ResourceID.isValid());   // no anesthesiologist: no column
    anesthesia->EventMoved(Moved(*anesthesia, 2, "2026-03-05 08:00", "2026-03-05 09:00", 1));
    EXPECT_EQ(ToQDateTime(Value("SELECT APPOINTMENTTIME FROM APPOINTMENT WHERE APPOINTMENTPK = 2").toDouble()),
              QDateTime(Monday, QTime(9, 0)));
}

TEST_F(TfmViewTest, SettingsAreWrittenOnCloseAndReadBackByTheNextView)
{
    {
        auto view = Open<TfmLocationView>();
        view->SetViewMode(TSchedulerViewType::Month, Monday);
        view->SetTimeScale(15);
        view->scMain->SetStyleColor(TSchedulerStyle::Event, 0x0000FF00u);
        view->SaveColours();
        view->SetDefaultColours();
        view->UpdateColourSwatches();
        int swatches = 0;
        for (QAction *a : view->miColours) swatches += a->icon().isNull() ? 0 : 1;
        EXPECT_EQ(swatches, 2);   // the background's and the content's
        view->scMain->SetStyleColor(TSchedulerStyle::Event, 0x0000FF00u);
        view->SaveColours();
    }
    EXPECT_EQ(ReadSetting("LocationView", "UserView"), "M");
    EXPECT_EQ(ReadSetting("ExpressView", "Resolution"), "15");
    EXPECT_EQ(ReadSetting("Main", "LastView"), "L");
    auto next = std::make_unique<TfmAnesthesiaView>();
    EXPECT_EQ(next->scMain->TimeScale(), 15);
    EXPECT_TRUE(next->mi15Min->isChecked());
    EXPECT_EQ(next->scMain->StyleColor(TSchedulerStyle::Event), 0x0000FF00u);
    EXPECT_EQ(next->scMain->ViewType(), TSchedulerViewType::WorkWeek);   // nothing stored for this view yet
    EXPECT_TRUE(TfmView::IsInKeyList("3,17,42", 17));
    EXPECT_FALSE(TfmView::IsInKeyList("3,x,42", -2));
    EXPECT_FALSE(TfmView::IsInKeyList("", 0));
}

TEST_F(TfmViewTest, DeleteRemovesProviderEventsCancelsAppointmentsAndAsksAboutAdmissionsOnlyAfterACancellation)
{
    AddAdmission(60, 2, "2026-03-02 07:00", 2);
    AddAdmission(61, 1, "2026-03-02 07:00", 1);
    AddAdmission(62, 1, "2026-03-02 18:00", 1);
    auto view = Open<TfmLocationView>();
    int asked = -1;
    ScheduleWindows().AskCancelAdmission = [&](int admission) { asked = admission; };

    view->scMain->SelectEvent(3);   // a provider event: deleted after the question
    testsupport::Answer(mrYes);
    view->DeleteSelectedEvent();
    EXPECT_TRUE(Value("SELECT APPOINTMENTPK FROM APPOINTMENT WHERE APPOINTMENTPK = 3").isNull());

    view->scMain->SelectEvent(2);   // the cancellation dialog closed without OK: nothing written, nothing asked
    view->DeleteSelectedEvent();
    EXPECT_EQ(asked, -1);
    EXPECT_TRUE(Value("SELECT CANCELED FROM APPOINTMENT WHERE APPOINTMENTPK = 2").isNull());

    ScheduleWindows().AskCancellationReason = [](QString &reason) { return reason = "Patient ill", true; };
    view->scMain->SelectEvent(2);
    view->DeleteSelectedEvent();
    EXPECT_EQ(Value("SELECT CANCELREASON FROM APPOINTMENT WHERE APPOINTMENTPK = 2").toString(), "Patient ill");
    EXPECT_EQ(asked, 60);
    EXPECT_EQ(view->Storage.FindEvent(2), nullptr);   // a cancelled appointment leaves the view

    testsupport::ClearShown();
    view->scMain->SelectEvent(1);   // two hospital admissions that day
    view->DischargeSelectedEvent();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select a hospital admission"});
    view->scMain->SelectEvent(QVariant());
    testsupport::ClearShown();
    view->DeleteSelectedEvent();
    view->PatientNotesOfSelectedEvent();
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{"Please select an event.", "Please select a Patient Appointment."}));
}

namespace {

// Iver holds two pending admissions on one day, each tied to its own appointment; the later one is stored first,
// so "the first pending admission of the day" would be the wrong one for the morning appointment.
class TTwoBookingsTest : public TfmViewTest
{
protected:
    void SetUp() override
    {
        TfmViewTest::SetUp();
        AddTypes();
        Conn().ExecSQL("INSERT INTO CODESET (CODESETPK, CODETYPEPK, CODEID, SHORTDESC) VALUES (40, 11, '0JB10ZZ', "
                       "'Excision of lipoma'), (41, 11, '08DJ3ZZ', 'Cataract extraction')");
        AddAdmission(81, 2, "2026-03-02 13:00", 2);
        AddAdmission(80, 2, "2026-03-02 09:00", 2);
        Conn().ExecSQL("UPDATE ADMISSION SET PROVIDERPK = 1, PRINCIPALPROCEDUREPK = 40 WHERE ADMISSIONPK = 80");
        Conn().ExecSQL("UPDATE ADMISSION SET PROVIDERPK = 2, PRINCIPALPROCEDUREPK = 41 WHERE ADMISSIONPK = 81");
        Conn().ExecSQL("UPDATE APPOINTMENTGROUP SET ADMISSIONPK = 80 WHERE APPOINTMENTPK = 2");   // 09:00 in OR 2
        AddAppointment(7, "2026-03-02 13:00", "2026-03-02 14:00", 2, 1, 2);
        Conn().ExecSQL("UPDATE APPOINTMENTGROUP SET ADMISSIONPK = 81 WHERE APPOINTMENTPK = 7");
    }
    QDateTime Admit(int admission)
    {
        return ToQDateTime(Value("SELECT ADMITDATE FROM ADMISSION WHERE ADMISSIONPK = :A", {{"A", admission}}).toDouble());
    }
    int Tie(int appointment)
    {
        return Value("SELECT ADMISSIONPK FROM APPOINTMENTGROUP WHERE APPOINTMENTPK = :A", {{"A", appointment}}).toInt();
    }
    void ExpectTies()
    {
        EXPECT_EQ(Tie(2), 80);
        EXPECT_EQ(Tie(7), 81);
    }
};

} // namespace

TEST_F(TTwoBookingsTest, DragResizeEditAndCancelOfEitherAppointmentActOnItsOwnAdmissionOnly)
{
    auto view = Open<TfmLocationView>();
    bool handled = false;

    // Dragging the morning appointment names and moves its own admission; the afternoon one keeps its time.
    testsupport::Answer(mrYes);
    view->scMain->OnEventModified(Moved(*view, 2, "2026-03-02 10:30", "2026-03-02 11:30", 2), handled);
    ASSERT_EQ(testsupport::ShownTexts().size(), 1);
    EXPECT_TRUE(testsupport::ShownTexts().front().contains("(Iver, Bo - Excision of lipoma, Harlow, Evelyn)"))
        << testsupport::ShownTexts().front().toStdString();
    EXPECT_EQ(Admit(80), QDateTime(Monday, QTime(10, 30)));
    EXPECT_EQ(Admit(81), QDateTime(Monday, QTime(13, 0)));
    ExpectTies();

    // Dragging the afternoon one moves only its admission; resizing it asks nothing and moves nothing.
    testsupport::ClearShown();
    testsupport::Answer(mrYes);
    view->scMain->OnEventModified(Moved(*view, 7, "2026-03-02 15:00", "2026-03-02 16:00", 1), handled);
    EXPECT_TRUE(testsupport::ShownTexts().value(0).contains("Cataract extraction, Okafor, Daniel"));
    EXPECT_EQ(Admit(81), QDateTime(Monday, QTime(15, 0)));
    EXPECT_EQ(Admit(80), QDateTime(Monday, QTime(10, 30)));
    testsupport::ClearShown();
    view->scMain->OnEventModified(Moved(*view, 7, "2026-03-02 15:00", "2026-03-02 17:00", 1), handled);
    EXPECT_TRUE(testsupport::Shown().empty());
    EXPECT_EQ(Admit(81), QDateTime(Monday, QTime(15, 0)));
    ExpectTies();

    // The editor: a note alone keeps the tie; a new start moves the appointment's own admission.
    {
        TfmPatientEvent e(nullptr, 0, 2, -1, -1, -1);
        EXPECT_EQ(e.AdmissionPK(), 80);
        e.cdsMember->FieldByName("SERVICEGROUPPK").SetAsInteger(1);
        e.mmMessage->setPlainText("Bring the referral.");
        e.btnOK->click();
        EXPECT_EQ(e.result(), int(mrOk));
    }
    ExpectTies();
    {
        TfmPatientEvent e(nullptr, 0, 7, -1, -1, -1);
        e.cdsMember->FieldByName("SERVICEGROUPPK").SetAsInteger(1);
        e.teStart->setTime(QTime(16, 0));
        testsupport::Answer(mrYes);
        e.btnOK->click();
        EXPECT_EQ(e.result(), int(mrOk));
    }
    EXPECT_EQ(Admit(81), QDateTime(Monday, QTime(16, 0)));
    EXPECT_EQ(Admit(80), QDateTime(Monday, QTime(10, 30)));
    ExpectTies();

    // Booked for another patient instead, the appointment leaves Iver's admission alone and untied.
    {
        const auto restore = LookUpPatient;
        LookUpPatient = [](int, int, bool &r, bool &c, bool &l, bool) { return r = c = l = false, 3; };
        TfmPatientEvent e(nullptr, 0, 7, -1, -1, -1);
        e.ChoosePatient();
        LookUpPatient = restore;
        e.btnOK->click();
        EXPECT_EQ(e.result(), int(mrOk));
    }
    EXPECT_TRUE(Value("SELECT ADMISSIONPK FROM APPOINTMENTGROUP WHERE APPOINTMENTPK = 7").isNull());
    EXPECT_EQ(Admit(81), QDateTime(Monday, QTime(16, 0)));
    Conn().ExecSQL("UPDATE APPOINTMENTGROUP SET PATIENTPK = 2, ADMISSIONPK = 81 WHERE APPOINTMENTPK = 7");

    // Cancelling either appointment asks about its own admission.
    QList<int> asked;
    ScheduleWindows().AskCancelAdmission = [&](int admission) { asked << admission; };
    ScheduleWindows().AskCancellationReason = [](QString &reason) { return reason = "Patient", true; };
    view->ReloadEvents();
    view->scMain->SelectEvent(7);
    view->DeleteSelectedEvent();
    view->scMain->SelectEvent(2);
    view->DeleteSelectedEvent();
    EXPECT_EQ(asked, (QList<int>{81, 80}));
}

TEST_F(TTwoBookingsTest, AnUntiedAppointmentNamesTheAdmissionItProposesOffersSeveralAsAListAndIsTiedToTheChoice)
{
    Conn().ExecSQL("UPDATE APPOINTMENTGROUP SET ADMISSIONPK = NULL");
    auto view = Open<TfmLocationView>();
    bool handled = false;

    // Both admissions are free: the list offers them by time; No leaves both and the appointment untied.
    testsupport::OnModal([](QDialog &d) {
        auto &list = dynamic_cast<TfmChoosePendingAdmission &>(d);
        EXPECT_EQ(list.lbAdmissions->count(), 2);
        EXPECT_TRUE(list.lbAdmissions->item(0)->text().contains("Excision of lipoma"));
        list.btnNo->click();
        return list.result();
    });
    view->scMain->OnEventModified(Moved(*view, 2, "2026-03-02 09:30", "2026-03-02 10:30", 2), handled);
    EXPECT_EQ(Admit(80), QDateTime(Monday, QTime(9, 0)));
    EXPECT_TRUE(Value("SELECT ADMISSIONPK FROM APPOINTMENTGROUP WHERE APPOINTMENTPK = 2").isNull());

    // Yes without a line is refused; the chosen one moves and becomes the tie.
    testsupport::OnModal([](QDialog &d) {
        auto &list = dynamic_cast<TfmChoosePendingAdmission &>(d);
        list.btnYes->click();
        EXPECT_EQ(testsupport::ShownTexts().last(), "You must select an admission.");
        list.lbAdmissions->setCurrentRow(1);
        list.btnYes->click();
        return list.result();
    });
    view->scMain->OnEventModified(Moved(*view, 2, "2026-03-02 10:00", "2026-03-02 11:00", 2), handled);
    EXPECT_EQ(Admit(81), QDateTime(Monday, QTime(10, 0)));
    EXPECT_EQ(Admit(80), QDateTime(Monday, QTime(9, 0)));
    EXPECT_EQ(Tie(2), 81);

    // The other appointment now has one free admission left: the question names it, and No moves nothing.
    testsupport::ClearShown();
    testsupport::Answer(mrNo);
    view->scMain->OnEventModified(Moved(*view, 7, "2026-03-02 13:30", "2026-03-02 14:30", 1), handled);
    ASSERT_EQ(testsupport::ShownTexts().size(), 1);
    EXPECT_TRUE(testsupport::ShownTexts().front().contains("(Iver, Bo - Excision of lipoma, Harlow, Evelyn)"));
    EXPECT_EQ(Admit(80), QDateTime(Monday, QTime(9, 0)));
    EXPECT_TRUE(Value("SELECT ADMISSIONPK FROM APPOINTMENTGROUP WHERE APPOINTMENTPK = 7").isNull());
}

TEST_F(TfmViewTest, DoubleClickEnterAndDeleteOpenCreateAndDeleteAsTheMenuDoes)
{
    auto view = Open<TfmLocationView>();
    view->resize(1200, 800);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QWidget *area = view->scMain->ViewArea();
    struct TOpened
    {
        TDateTime Start;
        int Key, Provider, Patient, Room;
    };
    std::vector<TOpened> opened;
    ScheduleWindows().EditPatientEvent = [&](TDateTime start, int pk, int provider, int patient, int, int room) {
        opened.push_back({start, pk, provider, patient, room});
        return false;
    };
    const auto restore = LookUpPatient;
    LookUpPatient = [](int, int, bool &r, bool &c, bool &l, bool) { return r = c = l = false, 3; };

    // An appointment: double-click and Enter open it.
    QTest::mouseDClick(area, Qt::LeftButton, {}, view->scMain->EventRect(2).center());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Key, 2);
    QTest::keyClick(area->parentWidget(), Qt::Key_Return);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].Key, 2);

    // An empty slot of OR 2 at 15:00: a new appointment there, for the patient looked up.
    const int column = view->scMain->TimeLayout().Columns[1];
    ASSERT_EQ(view->Storage.Resource(column).ID.toInt(), 2);
    QTest::mouseDClick(area, Qt::LeftButton, {}, view->scMain->SlotPoint(Monday, QTime(15, 0), 1));
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[2].Key, -1);
    EXPECT_EQ(opened[2].Patient, 3);
    EXPECT_EQ(opened[2].Room, 2);
    EXPECT_EQ(ToQDateTime(opened[2].Start), QDateTime(Monday, QTime(15, 0)));
    LookUpPatient = restore;

    // Delete on the staff meeting asks, then deletes it.
    view->scMain->SelectEvent(3);
    testsupport::Answer(mrYes);
    QTest::keyClick(area->parentWidget(), Qt::Key_Delete);
    EXPECT_EQ(testsupport::ShownTexts().last(), "Are you sure you wish to delete this event?");
    EXPECT_TRUE(Value("SELECT APPOINTMENTPK FROM APPOINTMENT WHERE APPOINTMENTPK = 3").isNull());

    // A view switch keeps the day shown: Wednesday's week, then Wednesday again.
    view->SetViewMode(TSchedulerViewType::Day, Monday.addDays(2));
    view->miWeek->trigger();
    EXPECT_TRUE(view->scMain->VisibleDays().contains(Monday.addDays(2)));
    view->miDay->trigger();
    EXPECT_EQ(view->scMain->VisibleDays(), QList<QDate>{Monday.addDays(2)});
    view->close();
    view.release();   // deleted on close
}
