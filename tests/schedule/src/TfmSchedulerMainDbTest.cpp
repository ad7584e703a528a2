#include "Demo.h"
#include "PasswordHash.h"
#include "ProgramLauncher.h"
#include "ReportFunctions.h"
#include "ReportPreview.h"
#include "ScheduleProgram.h"
#include "ScheduleTestHelpers.h"
#include "TRadioGroup.h"
#include "TfmDeleteAppointment.h"
#include "TfmCancelAdmissionConfirmation.h"
#include "TfmLocationView.h"
#include "TfmPatientEvent.h"
#include "TfmPatientLookUp.h"
#include "TfmPhysicianView.h"
#include "TfmScheduleReportFilter.h"
#include "TfmSchedulerMain.h"
#include "TfmUnscheduledAdmissions.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTest>
#include <QTimeEdit>

namespace {

class TfmSchedulerMainTest : public TScheduleDbTest
{
protected:
    // A freshly made demo installation, the program started on it by the front desk, its main window shown with
    // the location view on today's day; null when that failed.
    TfmLocationView *StartOnTheDemo(TScheduleProgram &AProgram)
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
        AnswerLogin("FRONTDESK", "demo-pass");
        TraFunctionRegistry::Instance().Unregister("GetRptCode");
        if (!AProgram.Start({})) return nullptr;
        AProgram.MainWindow()->show();
        TfmSchedulerMain &main = *AProgram.MainWindow();
        // The front desk may use every view; it starts in the provider view and moves to the rooms.
        if (!dynamic_cast<TfmPhysicianView *>(main.ActiveView()) || !main.menShow->menuAction()->isVisible())
            return nullptr;
        main.miLocationView->trigger();
        auto *view = dynamic_cast<TfmLocationView *>(main.ActiveView());
        if (!view) return nullptr;
        view->miDay->trigger();
        view->SetViewMode(TSchedulerViewType::Day, QDate::currentDate());
        return view;
    }
};

} // namespace

TEST_F(TfmSchedulerMainTest, MenuItemsTestTheirRightsAndTheFirstViewFollowsSchedulingType)
{
    AddFacility();
    AddUser(10, "Clerk", {{"SCHEDULER", 1}, {"SCHEDULEREVENT", 1}, {"SCHEDULINGTYPE", 1}});
    SignIn("Clerk");
    TfmSchedulerMain main;
    // No slotprint beside the test program: its reports are not offered, the daily schedule is.
    EXPECT_FALSE(main.miRecalls->isVisible());
    EXPECT_FALSE(main.miSelectedReport->isVisible());
    EXPECT_TRUE(main.miDailySchedule->isVisible());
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
    ScheduleWindows().EditProviderEvent = [&](TDateTime, int pk, int, int) { return (pk < 0 ? ++created : ++opened), false; };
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
    AddUser(10, "Clerk", {{"SCHEDULER", 2}, {"SCHEDULINGTYPE", 2}});
    AddUser(11, "Billy", {{"BILLINGMODULE", 2}});
    AddUser(12, "Nora", {{"SCHEDULER", 1}, {"SCHEDULINGTYPE", 1}});
    SignIn("Clerk");
    TfmSchedulerMain main;
    AnswerLogin("Billy");
    main.miSwitchUser->trigger();
    EXPECT_EQ(CurrentUserName, "Clerk");
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
    // The view is the new user's at once: Nora schedules by room only.
    main.FormShow();
    EXPECT_NE(dynamic_cast<TfmPhysicianView *>(main.ActiveView()), nullptr);
    EXPECT_TRUE(main.menShow->menuAction()->isVisible());
    AnswerLogin("Nora");
    main.miSwitchUser->trigger();
    EXPECT_EQ(CurrentUserName, "Nora");
    EXPECT_EQ(int(FMain->MySecurity.Scheduler), 1);
    EXPECT_EQ(main.sbUser->text(), "User: Nora");
    EXPECT_NE(dynamic_cast<TfmLocationView *>(main.ActiveView()), nullptr);
    EXPECT_FALSE(main.menShow->menuAction()->isVisible());
    EXPECT_FALSE(main.ActiveView()->AllowDragOrResize(TSchedulerEvent()));   // SchedulerEvent 0
}

// The main road on a freshly made demo installation: the front desk signs in, opens the day view, sees the
// day's appointments and moves one through the view's own command path; a user without the right cannot.
TEST_F(TfmSchedulerMainTest, EndToEndOnTheDemoInstallation)
{
    TScheduleProgram program;
    TfmLocationView *view = StartOnTheDemo(program);
    ASSERT_NE(view, nullptr);
    EXPECT_NE(TraFunctionRegistry::Instance().Find("GetRptCode"), nullptr);   // the printouts' script functions
    TfmSchedulerMain &main = *program.MainWindow();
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

    // Without it: switched to a user who may only look, the view is the new user's at once (rooms only, no
    // "Show" menu), the drag is refused and a write changes nothing.
    AnswerLogin("LOOKER", "pw-LOOKER");
    main.miSwitchUser->trigger();
    ASSERT_EQ(CurrentUserName, "LOOKER");
    view = dynamic_cast<TfmLocationView *>(main.ActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(main.menShow->menuAction()->isVisible());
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

// The front desk's day on a fresh demo installation, through the windows' own commands: a new patient
// appointment from the view, seen in the view, cancelled with a reason; a cancelled appointment's pending
// admission left as it is; an unscheduled admission scheduled; the daily schedule printed to PDF.
TEST_F(TfmSchedulerMainTest, TheFrontDesksDayOnTheDemoInstallation)
{
    TScheduleProgram program;
    TfmLocationView *view = StartOnTheDemo(program);
    ASSERT_NE(view, nullptr);
    TfmSchedulerMain &main = *program.MainWindow();
    const QDate today = QDate::currentDate();
    const auto shown = [view](const QString &caption) {
        for (const TSchedulerEvent &e : view->Storage.Events())
            if (e.Caption.contains(caption)) return e.ID.toInt();
        return -1;
    };

    // A new appointment in Operating Room 2 at 16:00: the patient from the look-up, then the editor.
    view->scMain->SetTimeSelection(QDateTime(today, QTime(16, 0)), QDateTime(today, QTime(16, 30)), 2);
    testsupport::OnModal([](QDialog &d) {
        auto &lookUp = dynamic_cast<TfmPatientLookUp &>(d);
        lookUp.rgSearch->SetItemIndex(1);
        lookUp.rgSearchClick();
        lookUp.ebLast->setText("Mbeki");
        lookUp.LookUp();
        lookUp.btnOK->click();
        return lookUp.result();
    });
    testsupport::OnModal([](QDialog &d) {
        auto &editor = dynamic_cast<TfmPatientEvent &>(d);
        EXPECT_EQ(editor.ebPatient->text(), "Mbeki, Thabo");
        EXPECT_EQ(editor.teStart->time(), QTime(16, 0));
        editor.cdsEvent->FieldByName("PROVIDERPK").SetAsInteger(2);
        editor.cdsEvent->FieldByName("SUBLOCATIONPK").SetAsInteger(2);
        editor.cbShowTimeAs->setCurrentIndex(2);
        editor.cbDuration->setCurrentIndex(3);
        editor.cdsMember->FieldByName("SERVICEGROUPPK").SetAsInteger(100);
        editor.mmMessage->setPlainText("Fasting from midnight.");
        editor.btnOK->click();
        return editor.result();
    });
    view->miNewPatientAppointment->trigger();
    const int added = shown("Mbeki, Thabo - Surgery");
    ASSERT_GT(added, 0);
    EXPECT_EQ(view->Storage.FindEvent(added)->ResourceID.toInt(), 2);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PATIENTENCOUNTER WHERE APPOINTMENTPK = :K", {{"K", added}}).toInt(), 1);

    // Cancelled with a reason: it leaves the view (Mbeki has no pending admission today: no question).
    const auto cancelWith = [](const QString &reason) {
        testsupport::OnModal([reason](QDialog &d) {
            auto &dialog = dynamic_cast<TfmDeleteAppointment &>(d);
            dialog.cbCanceledBy->setCurrentText(reason);
            dialog.btnYes->click();
            return dialog.result();
        });
    };
    view->scMain->SelectEvent(added);
    cancelWith("Patient");
    view->btnDelete->trigger();
    EXPECT_EQ(Value("SELECT CANCELREASON FROM APPOINTMENT WHERE APPOINTMENTPK = :K", {{"K", added}}).toString(), "Patient");
    EXPECT_EQ(shown("Mbeki, Thabo - Surgery"), -1);

    // Farrow's visit has a pending admission the same day: after the cancellation the question comes.
    view->scMain->SelectEvent(114);
    cancelWith("Office");
    testsupport::OnModal([](QDialog &d) {
        auto &question = dynamic_cast<TfmCancelAdmissionConfirmation &>(d);
        question.rbNoAction->setChecked(true);
        question.btnOK->click();
        return question.result();
    });
    view->btnDelete->trigger();
    EXPECT_EQ(Value("SELECT CANCELLED FROM ADMISSION WHERE ADMISSIONPK = 149").toInt(), 0);

    // An unscheduled admission: Delacroix's cataract tomorrow, scheduled from the list at its own time.
    testsupport::OnModal([](QDialog &d) {
        auto &list = dynamic_cast<TfmUnscheduledAdmissions &>(d);
        EXPECT_TRUE(list.cdsAdmissions->Locate("ADMISSIONPK", TValue(150)));
        list.btnScheduleClick();
        return list.result();
    });
    testsupport::OnModal([today](QDialog &d) {
        auto &editor = dynamic_cast<TfmPatientEvent &>(d);
        EXPECT_EQ(editor.ebPatient->text(), "Delacroix, Marcel");
        EXPECT_EQ(editor.deDate->date(), today.addDays(1));
        EXPECT_EQ(editor.teStart->time(), QTime(14, 0));
        editor.cdsEvent->FieldByName("SUBLOCATIONPK").SetAsInteger(2);
        editor.cbShowTimeAs->setCurrentIndex(2);
        editor.cdsMember->FieldByName("SERVICEGROUPPK").SetAsInteger(100);
        testsupport::Answer(mrYes);   // the admission keeps the appointment's start
        editor.btnOK->click();
        return editor.result();
    });
    view->btnUnscheduled->trigger();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM APPOINTMENTGROUP WHERE ADMISSIONPK = 150").toInt(), 1);
    EXPECT_EQ(TfmUnscheduledAdmissions(nullptr, Date()).AdmissionCount(), 2);

    // Yilmaz has two surgeries today, each tied to its own admission. Dragging the lipoma excision from 11:00 to
    // 11:30 names and moves its admission (148); the cataract's admission (105) keeps 13:30.
    const auto admitted = [this](int admission) {
        return ToQDateTime(Value("SELECT ADMITDATE FROM ADMISSION WHERE ADMISSIONPK = :A", {{"A", admission}}).toDouble());
    };
    const TSchedulerEvent *lipoma = view->Storage.FindEvent(181);
    ASSERT_NE(lipoma, nullptr);
    TSchedulerEvent later = *lipoma;
    later.Start = QDateTime(today, QTime(11, 30));
    later.Finish = QDateTime(today, QTime(12, 30));
    testsupport::ClearShown();
    testsupport::Answer(mrYes);
    bool handled = false;
    view->scMain->OnEventModified(later, handled);
    EXPECT_TRUE(testsupport::ShownTexts().value(0).contains("(Yilmaz, Emre - Excision of back"))
        << testsupport::ShownTexts().join(" | ").toStdString();
    EXPECT_EQ(admitted(148), QDateTime(today, QTime(11, 30)));
    EXPECT_EQ(admitted(105), QDateTime(today, QTime(13, 30)));
    // A note typed into it keeps its tie: 148 does not turn up as unscheduled.
    testsupport::OnModal([](QDialog &d) {
        auto &editor = dynamic_cast<TfmPatientEvent &>(d);
        EXPECT_EQ(editor.AdmissionPK(), 148);
        editor.mmMessage->setPlainText("Bring the referral letter.");
        editor.btnOK->click();
        return editor.result();
    });
    view->scMain->SelectEvent(181);
    view->btnOpen->trigger();
    EXPECT_EQ(Value("SELECT ADMISSIONPK FROM APPOINTMENTGROUP WHERE APPOINTMENTPK = 181").toInt(), 148);
    EXPECT_EQ(Value("SELECT ADMISSIONPK FROM APPOINTMENTGROUP WHERE APPOINTMENTPK = 111").toInt(), 105);
    EXPECT_EQ(TfmUnscheduledAdmissions(nullptr, Date()).AdmissionCount(), 2);

    // A booking into a physician's day by keyboard: the provider view, Enter on 16:00 in Dr Harlow's column, the
    // name typed into the look-up (Mbeki stands in the recent list) and Enter; then Enter on the booking and a
    // new start.
    main.miProviderView->trigger();
    auto *providers = dynamic_cast<TfmPhysicianView *>(main.ActiveView());
    ASSERT_NE(providers, nullptr);
    providers->SetViewMode(TSchedulerViewType::Day, today);
    const std::vector<int> &columns = providers->scMain->TimeLayout().Columns;
    int harlow = -1;
    for (size_t c = 0; c < columns.size(); ++c)
        if (providers->Storage.Resource(columns[c]).ID.toInt() == 1) harlow = int(c);
    ASSERT_GE(harlow, 0);
    QWidget *area = providers->scMain->ViewArea();
    QTest::mouseClick(area, Qt::LeftButton, {}, providers->scMain->SlotPoint(today, QTime(16, 0), harlow));
    EXPECT_EQ(providers->scMain->SelectionResourceID().toInt(), 1);
    testsupport::OnModal([](QDialog &d) {
        auto &lookUp = dynamic_cast<TfmPatientLookUp &>(d);
        lookUp.show();
        EXPECT_GE(lookUp.lbRecent->count(), 1);
        lookUp.rgSearch->SetItemIndex(1);
        lookUp.rgSearchClick();
        QTest::keyClicks(lookUp.ebLast, "Tanaka");
        QTest::keyClick(lookUp.ebLast, Qt::Key_Return);
        return lookUp.result();
    });
    testsupport::OnModal([today](QDialog &d) {
        auto &editor = dynamic_cast<TfmPatientEvent &>(d);
        EXPECT_EQ(editor.ebPatient->text(), "Tanaka, Yuki");
        EXPECT_EQ(editor.cdsEvent->FieldByName("PROVIDERPK").AsInteger(), 1);
        EXPECT_EQ(editor.teStart->time(), QTime(16, 0));
        editor.cdsEvent->FieldByName("SUBLOCATIONPK").SetAsInteger(1);
        editor.cbShowTimeAs->setCurrentIndex(2);
        editor.cdsMember->FieldByName("SERVICEGROUPPK").SetAsInteger(101);
        editor.btnOK->click();
        return editor.result();
    });
    QTest::keyClick(area->parentWidget(), Qt::Key_Return);
    const QVariant booked = Value("SELECT APPOINTMENT.APPOINTMENTPK FROM APPOINTMENT INNER JOIN APPOINTMENTGROUP ON "
                                  "APPOINTMENTGROUP.APPOINTMENTPK = APPOINTMENT.APPOINTMENTPK WHERE "
                                  "APPOINTMENTGROUP.PATIENTPK = 108 AND APPOINTMENT.PROVIDERPK = 1 AND "
                                  "APPOINTMENT.APPOINTMENTTIME = :T",
                                  {{"T", DateTimeValue(FromQDateTime(QDateTime(today, QTime(16, 0))))}});
    ASSERT_TRUE(booked.isValid());
    ASSERT_NE(providers->Storage.FindEvent(booked.toInt()), nullptr);
    providers->scMain->SelectEvent(booked.toInt());
    testsupport::OnModal([](QDialog &d) {
        auto &editor = dynamic_cast<TfmPatientEvent &>(d);
        editor.teStart->setTime(QTime(16, 30));
        editor.btnOK->click();
        return editor.result();
    });
    QTest::keyClick(area->parentWidget(), Qt::Key_Return);
    EXPECT_EQ(ToQDateTime(Value("SELECT APPOINTMENTTIME FROM APPOINTMENT WHERE APPOINTMENTPK = :K", {{"K", booked.toInt()}}).toDouble()),
              QDateTime(today, QTime(16, 30)));
    EXPECT_EQ(ToQDateTime(Value("SELECT ADMITDATE FROM ADMISSION WHERE ADMISSIONPK = 102").toDouble()),
              QDateTime(today, QTime(12, 30)));   // Tanaka's surgery is another booking's: it stays

    // The daily schedule of today's rooms and physicians, by location, to PDF.
    const QString pdf = testsupport::TempDir() + "/daily.pdf";
    QStringList printed;
    testsupport::OnModal([](QDialog &d) {
        auto &filter = dynamic_cast<TfmScheduleReportFilter &>(d);
        for (QListWidget *list : {filter.clbPhysicians, filter.clbLocations})
            for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Checked);
        filter.btnOK->click();
        return filter.result();
    });
    testsupport::OnModal([&](QDialog &d) {
        auto &preview = dynamic_cast<TReportPreviewForm &>(d);
        preview.Preview()->Document()->ExportToPdf(pdf);
        for (const TReportPage &page : preview.Preview()->Document()->Pages) printed << page.Texts();
        return int(mrOk);
    });
    main.miDailySchedule->trigger();
    EXPECT_GT(QFile(pdf).size(), 1000);
    for (const char *text : {"Daily Schedule by Location", "Quintero, Lucia", "Latex(Rash)", "Hard of hearing", "Vasquez, Rafael"})
        EXPECT_TRUE(printed.contains(text)) << text << "\n" << printed.join(" | ").toStdString();
    EXPECT_FALSE(printed.contains("Farrow, Imogen"));   // her visit was cancelled
    main.close();
}

TEST_F(TfmSchedulerMainTest, EveryCommandOfTheDemoFrontDeskAnswers)
{
    TScheduleProgram program;
    ASSERT_NE(StartOnTheDemo(program), nullptr);
    QString started;
    SetProgramStarter([&](const TProgramLaunch &ALaunch) {
        started = QFileInfo(ALaunch.Program).fileName();
        return true;
    });
    const auto answers = testsupport::TriggerEveryAction(*program.MainWindow(), [&] {
        return started.isEmpty() ? QString() : "starts " + std::exchange(started, QString());
    });
    SetProgramStarter(nullptr);
    testsupport::ExpectEveryActionAnswers(answers);
}
