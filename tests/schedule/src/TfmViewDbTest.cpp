#include "Preferences.h"
#include "ScheduleTestHelpers.h"
#include "TfmAnesthesiaView.h"
#include "TfmLocationView.h"
#include "TfmPhysicianView.h"

#include <QCheckBox>
#include <QListWidget>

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
    ASSERT_EQ(view->Storage.ResourceCount(), 2);                  // the deleted room is no column
    EXPECT_EQ(view->Storage.Resource(0).Name, "OR 1(MAIN)");

    view->cbShowPhysicianNames->setChecked(true);
    EXPECT_EQ(view->Storage.FindEvent(1)->Caption, "Harlow, Evelyn\r\n(N) Surgery");

    // The provider view starts with every provider hidden; ticking one shows it and is remembered.
    auto providers = Open<TfmPhysicianView>();
    ASSERT_EQ(providers->Storage.ResourceCount(), 2);   // active internal providers only
    EXPECT_TRUE(providers->scMain->TimeLayout().Columns.empty());
    providers->scMain->ResourceList()->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(ReadSetting("PhysicianResources", "Visible"), "2");
    EXPECT_EQ(providers->scMain->TimeLayout().Columns, std::vector<int>{1});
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
