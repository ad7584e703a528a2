#include "DBControls.h"
#include "DatasetRoutines.h"
#include "DbError.h"
#include "Format.h"
#include "RegistrationServices.h"
#include "ScheduleTestHelpers.h"
#include "TfmDeleteAppointment.h"
#include "TfmGroupEvent.h"
#include "TfmPatientEvent.h"
#include "TDBRichEdit.h"
#include "TfmProviderEvent.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

namespace {

const TDateTime Nine = FromQDateTime(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));

class TfmEventEditorTest : public TScheduleDbTest
{
protected:
    void SetUp() override
    {
        TScheduleDbTest::SetUp();
        AddFacility();
        AddTypes();
        AddUser(10, "Clerk", {{"SCHEDULER", 2}, {"SCHEDULEREVENT", 2}, {"APPOINTMENTACCESS", 2}});
        AddUser(11, "Viewer", {{"SCHEDULER", 1}, {"SCHEDULEREVENT", 1}, {"APPOINTMENTACCESS", 2}});
        SignIn("Clerk");
    }
    static bool PressOK(TfmCustomEvent &e)
    {
        e.setResult(0);
        e.btnOK->click();
        return e.result() == mrOk;
    }
    QDateTime Time(const QString &column, int pk)
    {
        return ToQDateTime(Value("SELECT " + column + " FROM APPOINTMENT WHERE APPOINTMENTPK = :K", {{"K", pk}}).toDouble());
    }
};

} // namespace

TEST_F(TfmEventEditorTest, AProviderEventNamesWhatIsMissingThenSavesItsTimesStateColourAndStamps)
{
    TfmProviderEvent e(nullptr, Nine, -1, 1);
    EXPECT_EQ(e.cdsEvent->FieldByName("PROVIDERPK").AsInteger(), 1);
    EXPECT_EQ(e.teStart->time(), QTime(9, 0));
    EXPECT_EQ(e.cbDuration->currentText(), "15 Min");
    EXPECT_EQ(e.cbDuration->count(), 40);
    EXPECT_EQ(e.cbDuration->itemText(39), "10 Hours");
    EXPECT_EQ(e.cdsLocations->RecordCount(), 2);   // the deleted room is not offered
    EXPECT_EQ(e.cdsProviders->RecordCount(), 2);   // a new entry offers active providers only

    EXPECT_FALSE(PressOK(e));
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must select a Location.");
    e.cdsEvent->FieldByName("SUBLOCATIONPK").SetAsInteger(1);
    EXPECT_FALSE(PressOK(e));
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must indicate what to show time as.");
    e.cbShowTimeAs->setCurrentIndex(2);
    EXPECT_FALSE(PressOK(e));
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must enter a subject.");
    const int key = e.cdsEvent->FieldByName("APPOINTMENTPK").AsInteger();
    EXPECT_GT(key, 0);   // drawn by the first attempt, kept for the next
    EXPECT_TRUE(Value("SELECT APPOINTMENTPK FROM APPOINTMENT WHERE APPOINTMENTPK = :K", {{"K", key}}).isNull());

    e.ebSubject->setText("Staff meeting");
    e.cbDuration->setCurrentIndex(3);   // "1 Hour"
    e.mmMessage->setPlainText("Bring the budget.");
    EXPECT_TRUE(PressOK(e));
    EXPECT_EQ(Value("SELECT CAPTION FROM APPOINTMENT WHERE APPOINTMENTPK = :K", {{"K", key}}).toString(), "Staff meeting");
    EXPECT_EQ(Value("SELECT RELATEDPATIENT FROM APPOINTMENT WHERE APPOINTMENTPK = :K", {{"K", key}}).toString(), "F");
    EXPECT_EQ(Value("SELECT LABELCOLOR FROM APPOINTMENT WHERE APPOINTMENTPK = :K", {{"K", key}}).toInt(), 255);
    EXPECT_EQ(Value("SELECT APPOINTMENTSTATE FROM APPOINTMENT WHERE APPOINTMENTPK = :K", {{"K", key}}).toInt(), 2);
    EXPECT_EQ(Value("SELECT UPDATEDBY FROM APPOINTMENT WHERE APPOINTMENTPK = :K", {{"K", key}}).toString(), "Clerk");
    EXPECT_EQ(Value("SELECT APPTMESSAGE FROM APPOINTMENT WHERE APPOINTMENTPK = :K", {{"K", key}}).toString(), "Bring the budget.");
    EXPECT_EQ(Time("ENDTIME", key), QDateTime(QDate(2026, 3, 2), QTime(10, 0)));

    // All day: midnight to midnight with bit 0 of OPTIONS; switched off, only that bit goes.
    Conn().ExecSQL("UPDATE APPOINTMENT SET OPTIONS = 6 WHERE APPOINTMENTPK = :K", {{"K", key}});
    TfmProviderEvent allDay(nullptr, 0, key, -1);
    EXPECT_TRUE(allDay.windowTitle().startsWith("Provider Event (Last Updated By: Clerk on "));
    allDay.ckAllDay->setChecked(true);
    EXPECT_FALSE(allDay.cbDuration->isEnabled());
    EXPECT_TRUE(PressOK(allDay));
    EXPECT_EQ(Time("APPOINTMENTTIME", key), QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
    EXPECT_EQ(Time("ENDTIME", key), QDateTime(QDate(2026, 3, 3), QTime(0, 0)));
    EXPECT_EQ(Value("SELECT OPTIONS FROM APPOINTMENT WHERE APPOINTMENTPK = :K", {{"K", key}}).toInt(), 7);
    TfmProviderEvent timed(nullptr, 0, key, -1);
    EXPECT_TRUE(timed.ckAllDay->isChecked());
    timed.ckAllDay->setChecked(false);
    timed.teStart->setTime(QTime(13, 0));
    timed.cbDuration->setCurrentIndex(1);
    EXPECT_TRUE(PressOK(timed));
    EXPECT_EQ(Value("SELECT OPTIONS FROM APPOINTMENT WHERE APPOINTMENTPK = :K", {{"K", key}}).toInt(), 6);
    EXPECT_EQ(Time("ENDTIME", key), QDateTime(QDate(2026, 3, 2), QTime(13, 30)));
}

TEST_F(TfmEventEditorTest, DurationsShowTheStoredLengthAndOldEntriesKeepTheirInactiveProvider)
{
    struct TCase { QString Start, Finish, Shown; int Stored; };
    const TCase cases[] = {{"08:00", "16:00", "8 Hours", 480}, {"08:00", "08:20", "15 Min", 15}, {"08:00", "08:13", "", 13}};
    int pk = 50;
    for (const TCase &c : cases) {
        AddAppointment(++pk, "2026-03-02 " + c.Start, "2026-03-02 " + c.Finish, 3, 1, -1, "F", "Old");
        Conn().ExecSQL("UPDATE APPOINTMENT SET APPOINTMENTSTATE = 1 WHERE APPOINTMENTPK = :K", {{"K", pk}});
        TfmProviderEvent e(nullptr, 0, pk, -1);
        EXPECT_EQ(e.cbDuration->currentText(), c.Shown) << c.Finish.toStdString();
        EXPECT_EQ(e.cbProvider->currentText(), "Gone, Old");   // inactive, still shown
        if (c.Shown.isEmpty()) {
            EXPECT_FALSE(PressOK(e));
            EXPECT_EQ(testsupport::ShownTexts().last(), "You must select a Start Time and Duration.");
            continue;
        }
        EXPECT_TRUE(PressOK(e));
        EXPECT_EQ(Time("APPOINTMENTTIME", pk).secsTo(Time("ENDTIME", pk)) / 60, c.Stored);
    }

    // Below SchedulerEvent 2 the entry is read-only: no OK.
    SignIn("Viewer");
    TfmProviderEvent viewer(nullptr, 0, 51, -1);
    EXPECT_TRUE(viewer.ReadOnly());
    EXPECT_FALSE(viewer.btnOK->isVisibleTo(&viewer));
    // Without AppointmentAccess 2 only the rooms of the user's locations are offered; none here.
    AddUser(12, "Linked", {{"SCHEDULER", 2}, {"SCHEDULEREVENT", 2}});
    SignIn("Linked");
    TfmProviderEvent unlinked(nullptr, Nine, -1, 1);
    EXPECT_TRUE(unlinked.cdsLocations->IsEmpty());
    unlinked.cbShowTimeAs->setCurrentIndex(2);
    EXPECT_FALSE(PressOK(unlinked));
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must select a Location.");
}

TEST_F(TfmEventEditorTest, AnAppointmentForAnAdmissionStartsAtItsTimeAndMovingItMovesTheAdmissionInOneSave)
{
    AddAdmission(50, 2, "2026-05-12 10:00", 2);
    Conn().ExecSQL("UPDATE PATIENT SET GENDER = NULL WHERE PATIENTPK = 2");
    const TDateTime cell = FromQDateTime(QDateTime(QDate(2026, 5, 12), QTime(8, 0)));
    TfmPatientEvent e(nullptr, cell, -1, 1, 2, 50);
    EXPECT_EQ(e.deDate->date(), QDate(2026, 5, 12));
    EXPECT_EQ(e.teStart->time(), QTime(10, 0));
    EXPECT_EQ(e.ebPatient->text(), "Iver, Bo");
    EXPECT_EQ(e.SummaryValue("Gender"), "Female");   // an empty gender reads as female
    EXPECT_EQ(e.cbDuration->itemText(39), "10 Hors");

    e.cdsEvent->FieldByName("SUBLOCATIONPK").SetAsInteger(2);
    e.cbShowTimeAs->setCurrentIndex(2);
    EXPECT_FALSE(PressOK(e));
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must select an Appointment Type.");
    e.cdsMember->FieldByName("SERVICEGROUPPK").SetAsInteger(1);
    e.teStart->setTime(QTime(11, 0));
    // The write of the encounter is refused: nothing of the appointment is stored, the window stays.
    RefuseInserts("PATIENTENCOUNTER");
    testsupport::Answer(mrYes);
    EXPECT_FALSE(PressOK(e));
    EXPECT_TRUE(testsupport::ShownTexts().last().contains("refused"));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM APPOINTMENT").toInt(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM APPOINTMENTGROUP").toInt(), 0);
    EXPECT_EQ(ToQDateTime(Value("SELECT ADMITDATE FROM ADMISSION WHERE ADMISSIONPK = 50").toDouble()).time(), QTime(10, 0));

    DropRefusal("PATIENTENCOUNTER");
    testsupport::ClearShown();
    testsupport::Answer(mrYes);
    EXPECT_TRUE(PressOK(e));
    ASSERT_EQ(testsupport::ShownTexts().size(), 1);
    EXPECT_EQ(testsupport::ShownTexts().first(),
              "The patient had a pending admission on "
                  + FormatDateTime("ddddd hh:nn AM/PM", FromQDateTime(QDateTime(QDate(2026, 5, 12), QTime(10, 0))),
                                   LocaleFormatSettings())
                  + " (Iver, Bo). Update Admission with New Date?");
    const int key = e.EventPK();
    EXPECT_EQ(ToQDateTime(Value("SELECT ADMITDATE FROM ADMISSION WHERE ADMISSIONPK = 50").toDouble()),
              QDateTime(QDate(2026, 5, 12), QTime(11, 0)));
    EXPECT_EQ(Value("SELECT ADMISSIONPK FROM APPOINTMENTGROUP WHERE APPOINTMENTPK = :K", {{"K", key}}).toInt(), 50);
    EXPECT_EQ(Value("SELECT CAPTION FROM APPOINTMENT WHERE APPOINTMENTPK = :K", {{"K", key}}).toString(), "Iver, Bo - Surgery");
    EXPECT_EQ(Value("SELECT GRP FROM APPOINTMENT WHERE APPOINTMENTPK = :K", {{"K", key}}).toString(), "F");
    EXPECT_EQ(Value("SELECT ADDEDBY FROM PATIENTENCOUNTER WHERE APPOINTMENTPK = :K", {{"K", key}}).toString(), "Clerk");
}

TEST_F(TfmEventEditorTest, AnUntiedAppointmentSavedInPlaceStaysUntiedAndKeepsItsFirstEncounterStamp)
{
    AddAppointment(60, "2026-03-02 08:00", "2026-03-02 09:00", 1, 1, 1);
    Conn().ExecSQL("UPDATE APPOINTMENTGROUP SET SERVICEGROUPPK = 2, ANESTHESIOLOGISTPK = 1 WHERE APPOINTMENTPK = 60");
    Conn().ExecSQL("UPDATE APPOINTMENT SET APPTMESSAGE = 'Call first' WHERE APPOINTMENTPK = 60");
    AddAdmission(70, 1, "2026-03-02 07:30", 2);
    {
        TfmPatientEvent e(nullptr, 0, 60, -1, -1, -1);
        EXPECT_EQ(e.AdmissionPK(), 0);   // the patient's pending admission of the day is no tie by itself
        EXPECT_EQ(e.AdmissionCount(), 1);
        EXPECT_EQ(e.mmMessage->toPlainText(), "Call first");   // the older message became the encounter note
        EXPECT_TRUE(PressOK(e));   // same time: no question
        EXPECT_TRUE(testsupport::Shown().empty());
    }
    EXPECT_TRUE(Value("SELECT ADMISSIONPK FROM APPOINTMENTGROUP WHERE APPOINTMENTPK = 60").isNull());
    EXPECT_EQ(Value("SELECT CAPTION FROM APPOINTMENT WHERE APPOINTMENTPK = 60").toString(),
              "*Hale, Ann - Cash Visit\r\nHarlow/Brandt\r\n");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PATIENTENCOUNTER WHERE APPOINTMENTPK = 60").toInt(), 1);
    Conn().ExecSQL("UPDATE PATIENTENCOUNTER SET ENCOUNTERDATE = :D, ADDEDBY = 'First' WHERE APPOINTMENTPK = 60",
                   {{"D", Stamp("2026-01-01 00:00")}});
    {
        TfmPatientEvent e(nullptr, 0, 60, -1, -1, -1);
        EXPECT_TRUE(PressOK(e));
    }
    EXPECT_EQ(Value("SELECT ADDEDBY FROM PATIENTENCOUNTER WHERE APPOINTMENTPK = 60").toString(), "First");
    {
        TfmPatientEvent e(nullptr, 0, 60, -1, -1, -1);
        e.mmMessage->setPlainText("Call first, then fax.");
        EXPECT_TRUE(PressOK(e));
    }
    EXPECT_EQ(Value("SELECT ADDEDBY FROM PATIENTENCOUNTER WHERE APPOINTMENTPK = 60").toString(), "Clerk");

    // A new appointment from a calendar cell has no admission: no question, whatever its start.
    TfmPatientEvent cell(nullptr, Nine, -1, 1, 3, -1);
    EXPECT_FALSE(PressOK(cell));
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must select a Location.");
    cell.cdsEvent->FieldByName("SUBLOCATIONPK").SetAsInteger(1);
    cell.cbShowTimeAs->setCurrentIndex(1);
    cell.cdsMember->FieldByName("SERVICEGROUPPK").SetAsInteger(1);
    cell.teStart->setTime(QTime(15, 0));
    testsupport::ClearShown();
    EXPECT_TRUE(PressOK(cell));
    EXPECT_TRUE(testsupport::Shown().empty());

    // Without a patient nothing is saved.
    TfmPatientEvent nobody(nullptr, Nine, -1, 1, -1, -1);
    nobody.cdsEvent->FieldByName("SUBLOCATIONPK").SetAsInteger(1);
    nobody.cbShowTimeAs->setCurrentIndex(1);
    EXPECT_FALSE(PressOK(nobody));
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must select a Patient.");
}

TEST_F(TfmEventEditorTest, AnAppointmentSavedAtAnotherWorkstationMeanwhileIsRefusedAndReloadedWhenAsked)
{
    AddAppointment(60, "2026-03-02 08:00", "2026-03-02 09:00", 1, 1, 1);
    Conn().ExecSQL("UPDATE APPOINTMENTGROUP SET SERVICEGROUPPK = 2 WHERE APPOINTMENTPK = 60");
    TfmPatientEvent e(nullptr, 0, 60, -1, -1, -1);
    e.cbDuration->setCurrentIndex(7);   // two hours
    Conn().ExecSQL("UPDATE APPOINTMENT SET APPOINTMENTTIME = :S, ENDTIME = :E, LASTUPDATED = :S, UPDATEDBY = 'Other' "
                   "WHERE APPOINTMENTPK = 60",
                   {{"S", Stamp("2026-03-02 10:00")}, {"E", Stamp("2026-03-02 10:30")}});
    const auto stored = [this] { return Time("ENDTIME", 60).time(); };

    // No: nothing of the save is written and the edit stays on screen for another try.
    testsupport::ClearShown();
    testsupport::Answer(mrOk);
    testsupport::Answer(mrNo);
    EXPECT_FALSE(PressOK(e));
    ASSERT_EQ(testsupport::ShownTexts().size(), 2);
    EXPECT_TRUE(testsupport::ShownTexts().value(0).startsWith(RecordChangedText));
    EXPECT_EQ(testsupport::ShownTexts().value(1), ReloadChangedText);
    EXPECT_EQ(stored(), QTime(10, 30));
    EXPECT_EQ(Value("SELECT UPDATEDBY FROM APPOINTMENT WHERE APPOINTMENTPK = 60").toString(), "Other");
    EXPECT_EQ(e.cbDuration->currentIndex(), 7);
    EXPECT_EQ(e.teStart->time(), QTime(8, 0));

    // Yes: the appointment as stored now; saved from there, nothing of the refused edit comes back.
    testsupport::Answer(mrOk);
    testsupport::Answer(mrYes);
    EXPECT_FALSE(PressOK(e));
    EXPECT_EQ(e.teStart->time(), QTime(10, 0));
    EXPECT_EQ(e.cbDuration->currentIndex(), 1);
    EXPECT_TRUE(PressOK(e));
    EXPECT_EQ(stored(), QTime(10, 30));
    EXPECT_EQ(Value("SELECT UPDATEDBY FROM APPOINTMENT WHERE APPOINTMENTPK = 60").toString(), "Clerk");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PATIENTENCOUNTER WHERE APPOINTMENTPK = 60").toInt(), 1);
}

TEST_F(TfmEventEditorTest, GroupMembersAreAddedEditedAndCancelledAndANewGroupSavesAllInOneGo)
{
    const auto addMember = [](TfmGroupEvent &g, int patient, int type) {
        LookUpPatient = [patient](int, int, bool &r, bool &c, bool &l, bool) { return r = c = l = false, patient; };
        testsupport::OnModal([type](QDialog &d) {
            auto &detail = dynamic_cast<TfmGroupAppointmentDetail &>(d);
            detail.cbVisitType->DataSet()->FieldByName("SERVICEGROUPPK").SetAsInteger(type);
            detail.btnOK->click();
            return detail.result();
        });
        g.btnNewClick();
    };
    const auto restoreLookUp = LookUpPatient;
    TfmGroupEvent g(nullptr, Nine, -1, 2);
    g.cdsEvent->FieldByName("SUBLOCATIONPK").SetAsInteger(2);
    g.cbShowTimeAs->setCurrentIndex(2);
    EXPECT_FALSE(PressOK(g));
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must enter a patient.");
    addMember(g, 2, 1);
    addMember(g, 1, 2);
    addMember(g, 3, 1);
    EXPECT_EQ(g.lblGroupSize->text(), "Group Size: 3");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM APPOINTMENTGROUP").toInt(), 0);   // kept until OK
    // A member not stored yet leaves without a question.
    g.cdsMembers->Last();
    g.btnCancelMemberClick();
    EXPECT_EQ(g.lblGroupSize->text(), "Group Size: 2");
    EXPECT_TRUE(PressOK(g));
    const int key = g.EventPK();
    EXPECT_EQ(Value("SELECT GRP FROM APPOINTMENT WHERE APPOINTMENTPK = :K", {{"K", key}}).toString(), "T");
    EXPECT_EQ(Value("SELECT CAPTION FROM APPOINTMENT WHERE APPOINTMENTPK = :K", {{"K", key}}).toString(), "Surgery");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM APPOINTMENTGROUP WHERE APPOINTMENTPK = :K AND APPOINTMENTGROUPPK IS NOT NULL",
                    {{"K", key}})
                  .toInt(),
              2);

    // A stored group: a new member is written at once, the edit too; a cancelled one leaves with its reason.
    TfmGroupEvent stored(nullptr, 0, key, -1);
    EXPECT_EQ(stored.cdsMembers->FieldByName("PATNAME").AsString(), "(N)Hale, Ann");   // she has comments
    stored.cdsMembers->Last();
    EXPECT_EQ(stored.cdsMembers->FieldByName("PATNAME").AsString(), "Iver, Bo");
    addMember(stored, 3, 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM APPOINTMENTGROUP WHERE APPOINTMENTPK = :K", {{"K", key}}).toInt(), 3);
    stored.cdsMembers->First();
    testsupport::OnModal([](QDialog &d) {
        auto &detail = dynamic_cast<TfmGroupAppointmentDetail &>(d);
        detail.ebConfirmed->DataLink().WriteValue("Phone");
        detail.btnOK->click();
        return detail.result();
    });
    stored.btnEditClick();
    EXPECT_EQ(Value("SELECT CONFIRMED FROM APPOINTMENTGROUP WHERE APPOINTMENTPK = :K AND PATIENTPK = 1", {{"K", key}}).toString(),
              "Phone");
    ScheduleWindows().AskCancellationReason = [](QString &reason) { return reason = "Office", true; };
    stored.cdsMembers->Locate("PATIENTPK", TValue(2));
    stored.btnCancelMemberClick();
    EXPECT_EQ(Value("SELECT CANCELLED FROM APPOINTMENTGROUP WHERE APPOINTMENTPK = :K AND PATIENTPK = 2", {{"K", key}}).toString(),
              "Office");
    EXPECT_FALSE(Value("SELECT CANCELDATE FROM APPOINTMENTGROUP WHERE APPOINTMENTPK = :K AND PATIENTPK = 2", {{"K", key}}).isNull());
    EXPECT_EQ(stored.lblGroupSize->text(), "Group Size: 2");
    testsupport::Answer(mrYes);
    stored.btnCancelClick();   // Cancel of the editor keeps what was written
    EXPECT_EQ(Value("SELECT COUNT(*) FROM APPOINTMENTGROUP WHERE APPOINTMENTPK = :K AND CANCELLED IS NULL", {{"K", key}}).toInt(), 2);

    // Below SchedulerEvent 2 members cannot change.
    SignIn("Viewer");
    TfmGroupEvent viewer(nullptr, 0, key, -1);
    EXPECT_FALSE(viewer.btnNew->isEnabled());
    EXPECT_FALSE(viewer.btnOK->isVisibleTo(&viewer));
    LookUpPatient = restoreLookUp;
}

TEST_F(TfmEventEditorTest, TheCancelDialogWantsAReason)
{
    TfmDeleteAppointment d(nullptr);
    EXPECT_EQ(d.windowTitle(), "Cancel Appintment?");
    d.btnYes->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select a cancellation reason."});
    d.cbCanceledBy->setCurrentText("Hospital");
    d.btnYes->click();
    EXPECT_EQ(d.result(), int(mrOk));
    EXPECT_EQ(d.GetCancelReason(), "Hospital");
}

TEST_F(TfmEventEditorTest, ClosingAnEditorAsksOnlyWhenSomethingWasChanged)
{
    AddAppointment(60, "2026-03-02 08:00", "2026-03-02 09:00", 1, 1, -1, "F", "Meeting");
    TfmProviderEvent untouched(nullptr, 0, 60, -1);
    static_cast<QDialog &>(untouched).reject();   // the title bar's close button
    EXPECT_EQ(untouched.result(), int(mrCancel));
    EXPECT_TRUE(testsupport::Shown().empty());

    TfmProviderEvent changed(nullptr, 0, 60, -1);
    changed.teStart->setTime(QTime(10, 0));
    testsupport::Answer(mrNo);
    static_cast<QDialog &>(changed).reject();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Discard changes to record?"});
    EXPECT_NE(changed.result(), int(mrCancel));
    testsupport::Answer(mrYes);
    static_cast<QDialog &>(changed).reject();
    EXPECT_EQ(changed.result(), int(mrCancel));
    EXPECT_EQ(ToQDateTime(Value("SELECT APPOINTMENTTIME FROM APPOINTMENT WHERE APPOINTMENTPK = 60").toDouble()).time(),
              QTime(8, 0));
}
