#include "Demo.h"
#include "PasswordHash.h"
#include "ScheduleProgram.h"
#include "ScheduleTestHelpers.h"
#include "TfmLocationView.h"
#include "TfmPhysicianView.h"
#include "TfmSchedulerMain.h"

#include <QLabel>
#include <QMdiArea>
#include <QMenu>

namespace {

class TfmSchedulerMainTest : public TScheduleDbTest
{
};

} // namespace

TEST_F(TfmSchedulerMainTest, MenuItemsTestTheirRightsAndTheFirstViewFollowsSchedulingType)
{
    AddFacility();
    AddUser(10, "Clerk", {{"SCHEDULER", 1}, {"SCHEDULEREVENT", 1}, {"SCHEDULINGTYPE", 1}});
    SignIn("Clerk");
    TfmSchedulerMain main;
    EXPECT_FALSE(main.menReports->menuAction()->isVisible());   // no slotprint beside the test program
    for (QAction *item : {main.miLocations, main.miAppointmentTypes, main.miProviders, main.miServiceFacilities,
                          main.miSpecialties}) {
        testsupport::ClearShown();
        item->trigger();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied}) << item->objectName().toStdString();
    }
    bool readOnly = false;
    ScheduleWindows().ShowAnesthesiologists = [&](int, bool r) { readOnly = r; };
    testsupport::ClearShown();
    main.miAnesthesiologists->trigger();
    EXPECT_TRUE(readOnly);   // Scheduler below 2
    EXPECT_TRUE(testsupport::Shown().empty());

    main.FormShow();
    EXPECT_NE(dynamic_cast<TfmLocationView *>(main.ActiveView()), nullptr);
    EXPECT_FALSE(main.menShow->menuAction()->isVisible());
    EXPECT_EQ(main.sbUser->text(), "User: Clerk");
    EXPECT_TRUE(main.sbDateRange->text().startsWith("Date Range: "));

    // SchedulerEvent 1 opens appointments but creates and cancels none.
    TfmView *view = main.ActiveView();
    int opened = 0, created = 0;
    ScheduleWindows().EditProviderEvent = [&](TDateTime, int pk, int) { return (pk < 0 ? ++created : ++opened), false; };
    AddAppointment(1, "2026-03-02 12:00", "2026-03-02 13:00", 1, 1, -1, "F", "Staff meeting");
    view->LoadEvents(FromQDate(QDate(2026, 3, 2)), FromQDate(QDate(2026, 3, 3)));
    view->scMain->SelectEvent(1);
    testsupport::ClearShown();
    view->miOpen->trigger();
    view->miNewPhysicianEvent->trigger();
    view->miDelete->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(created, 0);
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{Denied, Denied}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM APPOINTMENT").toInt(), 1);
}

TEST_F(TfmSchedulerMainTest, SwitchUserKeepsThePreviousUserWithoutTheSchedulerRight)
{
    AddUser(10, "Clerk", {{"SCHEDULER", 2}});
    AddUser(11, "Billy", {{"BILLINGMODULE", 2}});
    AddUser(12, "Nora", {{"SCHEDULER", 1}});
    SignIn("Clerk");
    TfmSchedulerMain main;
    AnswerLogin("Billy");
    main.miSwitchUser->trigger();
    EXPECT_EQ(CurrentUserName, "Clerk");
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
    AnswerLogin("Nora");
    main.miSwitchUser->trigger();
    EXPECT_EQ(CurrentUserName, "Nora");
    EXPECT_EQ(int(FMain->MySecurity.Scheduler), 1);
    EXPECT_EQ(main.sbUser->text(), "User: Nora");
}

// The main road on a freshly made demo installation: the front desk signs in, opens the day view, sees the
// day's appointments and moves one through the view's own command path; a user without the right cannot.
TEST_F(TfmSchedulerMainTest, EndToEndOnTheDemoInstallation)
{
    SetDemoPasswordHasher([](const QString &p) { return HashPassword(p, 1000); });
    qputenv("VELMORA_DEMO_PASSWORD", "demo-pass");
    LoadDemoData(Conn());
    qunsetenv("VELMORA_DEMO_PASSWORD");
    SetDemoPasswordHasher(nullptr);
    AddUser(50, "LOOKER", {{"SCHEDULER", 1}, {"SCHEDULEREVENT", 1}, {"SCHEDULINGTYPE", 1}, {"APPOINTMENTACCESS", 2}});
    FMain.reset();
    ResetStartupState();
    SetApplicationName("Schedule");
    CurrentUserName = "nobody";

    TScheduleProgram program;
    AnswerLogin("FRONTDESK", "demo-pass");
    ASSERT_TRUE(program.Start({}));
    TfmSchedulerMain &main = *program.MainWindow();
    main.show();
    auto *view = dynamic_cast<TfmLocationView *>(main.ActiveView());
    ASSERT_NE(view, nullptr);
    view->miDay->trigger();
    view->SetViewMode(TSchedulerViewType::Day, QDate::currentDate());
    ASSERT_EQ(view->scMain->VisibleDays(), QList<QDate>{QDate::currentDate()});

    // The day's surgeries in the operating rooms, with a patient's name in the caption.
    const TTimeLayout &day = view->scMain->TimeLayout();
    EXPECT_GE(day.Columns.size(), 3u);
    EXPECT_GE(day.Boxes.size(), 8u);
    const TSchedulerEvent *surgery = nullptr;
    for (const TTimeBox &b : day.Boxes) {
        const TSchedulerEvent &e = view->Storage.Events()[size_t(b.Event)];
        if (e.Caption.contains("Vasquez, Rafael")) surgery = &e;
    }
    ASSERT_NE(surgery, nullptr);
    const int key = surgery->ID.toInt();
    TSchedulerEvent moved = *surgery;
    moved.Start = moved.Start.addSecs(3600);
    moved.Finish = moved.Finish.addSecs(3600);

    // With the right: the control allows the drag and the view writes the move.
    ASSERT_TRUE(view->scMain->OnBeforeDrag(*surgery));
    testsupport::Answer(mrNo);   // the pending admission keeps its date
    bool handled = false;
    view->scMain->OnEventModified(moved, handled);
    EXPECT_EQ(ToQDateTime(Value("SELECT APPOINTMENTTIME FROM APPOINTMENT WHERE APPOINTMENTPK = :K", {{"K", key}}).toDouble()),
              moved.Start);
    EXPECT_EQ(Value("SELECT UPDATEDBY FROM APPOINTMENT WHERE APPOINTMENTPK = :K", {{"K", key}}).toString(), "FRONTDESK");

    // Without it: switched to a user who may only look, the drag is refused and a write changes nothing.
    AnswerLogin("LOOKER", "pw-LOOKER");
    main.miSwitchUser->trigger();
    ASSERT_EQ(CurrentUserName, "LOOKER");
    const TSchedulerEvent *now = view->Storage.FindEvent(key);
    ASSERT_NE(now, nullptr);
    EXPECT_FALSE(view->scMain->OnBeforeDrag(*now));
    TSchedulerEvent back = *now;
    back.Start = back.Start.addSecs(-3600);
    back.Finish = back.Finish.addSecs(-3600);
    testsupport::ClearShown();
    view->scMain->OnEventModified(back, handled);
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
    EXPECT_EQ(ToQDateTime(Value("SELECT APPOINTMENTTIME FROM APPOINTMENT WHERE APPOINTMENTPK = :K", {{"K", key}}).toDouble()),
              moved.Start);
    main.close();
}
