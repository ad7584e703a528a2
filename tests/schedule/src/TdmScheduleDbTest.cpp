#include "ScheduleTestHelpers.h"

#include <QDateTime>

namespace {
class TdmScheduleTest : public TScheduleDbTest
{
};
} // namespace

TEST_F(TdmScheduleTest, TheGateNeedsTheSchedulerRightAndACancelledLoginEndsTheProgram)
{
    AddUser(10, "Alice", {{"SCHEDULER", 1}});
    AddUser(11, "Bob");
    CurrentUserName = "nobody";
    AnswerLogin("Bob");
    AnswerLogin("Alice");
    TdmSchedule passed(*FMain);
    EXPECT_FALSE(FMain->Terminated());
    EXPECT_EQ(CurrentUserName, "Alice");
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});   // Bob was refused once

    testsupport::ClearShown();
    CurrentUserName = "nobody";
    FMain->LoadUserSecurity();
    AnswerLogin("");
    TdmSchedule cancelled(*FMain);
    EXPECT_TRUE(FMain->Terminated());
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
}

TEST_F(TdmScheduleTest, AdmissionsOfADayRunFromMidnightToMidnightAndSkipCancelledOnes)
{
    AddUser(10, "Alice", {{"SCHEDULER", 2}});
    SignIn("Alice");
    AddAdmission(1, 5, "2026-03-02 23:59", 2);
    AddAdmission(2, 5, "2026-03-03 00:00", 2);
    AddAdmission(3, 5, "2026-03-02 08:00", 2, 1);   // cancelled
    AddAdmission(4, 5, "2026-03-02 09:00", 1);
    AddAdmission(5, 5, "2026-03-02 10:00", 0);
    const TDateTime day = FromQDateTime(QDateTime(QDate(2026, 3, 2), QTime(14, 0)));
    int key = 0;
    TDateTime admit = 0;
    EXPECT_EQ(FSchedule->HasPendingAdmissions(5, day, key, admit), 1);
    EXPECT_EQ(key, 1);
    EXPECT_EQ(ToQDateTime(admit).time(), QTime(23, 59));
    EXPECT_EQ(FSchedule->HasAdmissions(5, day, key, admit), 1);
    EXPECT_EQ(key, 4);
    EXPECT_EQ(FSchedule->HasOfficeAdmissions(5, day, key, admit), 1);
    EXPECT_EQ(key, 5);
    EXPECT_EQ(FSchedule->HasPendingAdmissions(6, day, key, admit), 0);
    EXPECT_EQ(key, -1);

    const TDateTime moved = FromQDateTime(QDateTime(QDate(2026, 3, 4), QTime(7, 15, 30, 250)));
    FSchedule->UpdateAdmission(1, moved);
    EXPECT_EQ(Value("SELECT ADMITDATE FROM ADMISSION WHERE ADMISSIONPK = 1"),
              Value("SELECT PRINCIPALPROCDATE FROM ADMISSION WHERE ADMISSIONPK = 1"));
    EXPECT_EQ(FSchedule->HasPendingAdmissions(5, moved, key, admit), 1);
    EXPECT_EQ(DateTimeToMSecs(admit), DateTimeToMSecs(moved));   // milliseconds kept
}

TEST_F(TdmScheduleTest, OneEncounterPerAppointmentWithTheConfiguredDefaults)
{
    AddUser(10, "Alice", {{"SCHEDULER", 2}});
    SignIn("Alice");
    EXPECT_EQ(FSchedule->DefaultEncounterType(), 0);   // no configuration row
    FSchedule->NewEncounter(7, 70, "Alice", "Booked by phone");
    Conn().ExecSQL("INSERT INTO SCHEDULECONFIG (SCHEDULECONFIGPK, DEFAULTENCOUNTERTYPE, DEFAULTCONTACTMETHOD) VALUES (1, 3, 4)");
    EXPECT_EQ(FSchedule->DefaultContactMethod(), 4);   // read afresh
    FSchedule->NewEncounter(7, 70, "Alice", "again");
    FSchedule->NewEncounter(7, 71, "Alice", "");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PATIENTENCOUNTER WHERE APPOINTMENTPK = 70").toInt(), 1);
    EXPECT_EQ(Value("SELECT ENCOUNTERTYPEPK FROM PATIENTENCOUNTER WHERE APPOINTMENTPK = 70").toInt(), 0);
    EXPECT_EQ(Value("SELECT ENCOUNTERTYPEPK FROM PATIENTENCOUNTER WHERE APPOINTMENTPK = 71").toInt(), 3);
    EXPECT_THROW(FSchedule->GetAppointmentDate(999), std::exception);
}
