#include "ClientDataSet.h"
#include "DBControls.h"
#include "ScheduleTestHelpers.h"
#include "TfmConfirmation.h"
#include "TfmScheduleConfig.h"

#include <QPushButton>

namespace {

class TfmConfirmationTest : public TScheduleDbTest
{
protected:
    void SetUp() override
    {
        TScheduleDbTest::SetUp();
        AddFacility();
        AddUser(10, "Clerk", {{"SCHEDULER", 2}, {"SCHEDULEREVENT", 2}});
        SignIn("Clerk");
    }
};

} // namespace

TEST_F(TfmConfirmationTest, TheLetterListsThePatientsNotCancelledAndWritesOnlyAfterYes)
{
    AddAppointment(1, "2026-03-02 08:00", "2026-03-02 09:00", 1, 1, -1, "T", "Class");
    Conn().ExecSQL("UPDATE APPOINTMENT SET RELATEDPATIENT = 'T' WHERE APPOINTMENTPK = 1");
    Conn().ExecSQL("INSERT INTO APPOINTMENTGROUP (APPOINTMENTGROUPPK, APPOINTMENTPK, PATIENTPK, CANCELLED) VALUES "
                   "(1, 1, 3, NULL), (2, 1, 1, NULL), (3, 1, 2, :D)",
                   {{"D", Stamp("2026-03-01 00:00")}});
    {
        TfmConfirmation letter(nullptr, 1);
        TClientDataSet &p = *letter.cdsPatients;
        ASSERT_EQ(p.RecordCount(), 2);   // Iver's cancelled membership is not listed
        EXPECT_EQ(p.FieldByName("PatientName").AsString(), "Hale, Ann");   // by last name
        p.Edit();
        p.FieldByName("CONFIRMED").SetAsString("Phone");
        testsupport::Answer(mrNo);   // stays open with the change
        letter.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts().last(), "Apply Updates to Data?");
        EXPECT_NE(letter.result(), int(mrOk));
        EXPECT_TRUE(Value("SELECT CONFIRMED FROM APPOINTMENTGROUP WHERE APPOINTMENTGROUPPK = 2").isNull());
        letter.btnCancel->click();   // drops it
        EXPECT_EQ(letter.result(), int(mrCancel));
    }
    EXPECT_TRUE(Value("SELECT CONFIRMED FROM APPOINTMENTGROUP WHERE APPOINTMENTGROUPPK = 2").isNull());

    TfmConfirmation letter(nullptr, 1);
    letter.cdsPatients->Edit();
    letter.cdsPatients->FieldByName("CONFIRMED").SetAsString("Email");
    letter.cdsPatients->FieldByName("CONFIRMDATE").SetAsDateTime(FromQDate(QDate(2026, 2, 27)));
    testsupport::Answer(mrYes);
    letter.btnOK->click();
    EXPECT_EQ(letter.result(), int(mrOk));
    EXPECT_EQ(Value("SELECT CONFIRMED FROM APPOINTMENTGROUP WHERE APPOINTMENTGROUPPK = 2").toString(), "Email");
    EXPECT_EQ(ToQDateTime(Value("SELECT CONFIRMDATE FROM APPOINTMENTGROUP WHERE APPOINTMENTGROUPPK = 2").toDouble()).date(),
              QDate(2026, 2, 27));
    EXPECT_TRUE(Value("SELECT CONFIRMED FROM APPOINTMENTGROUP WHERE APPOINTMENTGROUPPK = 1").isNull());
}

TEST_F(TfmConfirmationTest, TheConfigurationCreatesItsRowOnOKAndTheNextEncounterTakesItsDefaults)
{
    Conn().ExecSQL("INSERT INTO ENCOUNTERTYPE (ENCOUNTERTYPEPK, CODE, DESCRIPT) VALUES (1, 'PH', 'Phone call'), "
                   "(2, 'AP', 'Appointment')");
    EXPECT_EQ(FSchedule->DefaultContactMethod(), 0);   // no row yet
    {
        TfmScheduleConfig config(nullptr, -1, false);
        config.cbDefaultEncounterType->setCurrentIndex(1);   // by description: "Phone call"
        emit config.cbDefaultEncounterType->activated(1);
        config.cbDefaultContactMethod->setCurrentIndex(3);
        emit config.cbDefaultContactMethod->activated(3);
        testsupport::Answer(mrYes);
        config.btnOK->click();
        EXPECT_EQ(config.result(), int(mrOk));
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SCHEDULECONFIG").toInt(), 1);
    EXPECT_EQ(Value("SELECT DEFAULTCONTACTMETHOD FROM SCHEDULECONFIG WHERE SCHEDULECONFIGPK = 1").toInt(), 4);   // "Mail"
    EXPECT_EQ(FSchedule->DefaultEncounterType(), 1);
    FSchedule->NewEncounter(1, 77, "Clerk", "Called back");
    EXPECT_EQ(Value("SELECT CONTACTMETHOD FROM PATIENTENCOUNTER WHERE APPOINTMENTPK = 77").toInt(), 4);

    // Opened again it edits the same row.
    TfmScheduleConfig again(nullptr, -1, false);
    EXPECT_EQ(again.cbDefaultContactMethod->currentText(), "Mail");
    again.cbDefaultContactMethod->setCurrentIndex(1);
    emit again.cbDefaultContactMethod->activated(1);
    testsupport::Answer(mrYes);
    again.btnOK->click();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SCHEDULECONFIG").toInt(), 1);
    EXPECT_EQ(FSchedule->DefaultContactMethod(), 1);
}
