#include "Preferences.h"
#include "ScheduleTestHelpers.h"
#include "TfmCancelAdmissionConfirmation.h"
#include "TfmDeleteAppointment.h"
#include "TfmLocationView.h"
#include "TfmPatientDischarge.h"
#include "TfmPatientNotes.h"
#include "TfmUnscheduledAdmissions.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

namespace {

class TAdmissionWindowsTest : public TScheduleDbTest
{
protected:
    void SetUp() override
    {
        TScheduleDbTest::SetUp();
        AddFacility();
        AddUser(10, "Clerk", {{"SCHEDULER", 2}, {"SCHEDULEREVENT", 2}, {"APPOINTMENTACCESS", 2}});
        SignIn("Clerk");
        Conn().ExecSQL("INSERT INTO CODESET (CODESETPK, CODETYPEPK, CODEID, SHORTDESC) VALUES (40, 11, '0SJC4ZZ', 'Knee scope'), "
                       "(41, 9, 'M1711', 'Osteoarthritis, right knee')");
    }
    // A pending admission with its physician and, unless told otherwise, a principal procedure and a diagnosis.
    void AddPending(int pk, int patient, const QString &when, int provider, bool procedure = true, int type = 2)
    {
        AddAdmission(pk, patient, when, type);
        Conn().ExecSQL("UPDATE ADMISSION SET PROVIDERPK = :P, RENDERINGPROVIDERPK = :P, CODESETPK = 41, "
                       "PRINCIPALPROCEDUREPK = :C WHERE ADMISSIONPK = :K",
                       {{"P", provider}, {"C", procedure ? TValue(40) : TValue()}, {"K", pk}});
    }
    QList<int> Listed(TfmUnscheduledAdmissions &w)
    {
        QList<int> keys;
        for (int r = 0; r < w.cdsAdmissions->RecordCount(); ++r)
            keys << w.cdsAdmissions->RowValue(r, w.cdsAdmissions->FieldByName("ADMISSIONPK").Index()).toInt();
        return keys;
    }
};

const TDateTime June1 = FromQDate(QDate(2026, 6, 1));

} // namespace

TEST_F(TAdmissionWindowsTest, UnscheduledAdmissionsArePendingOnesWithAProcedureAndNoTiedAppointment)
{
    AddPending(50, 1, "2026-06-02 10:00", 1);                  // listed; an untied appointment that day
    AddAppointment(80, "2026-06-02 09:00", "2026-06-02 10:00", 1, 1, 1);
    AddPending(51, 2, "2026-06-02 11:00", 1, false);           // no principal procedure
    AddPending(52, 3, "2026-06-02 12:00", 2);                  // tied to a single-patient appointment
    AddAppointment(81, "2026-06-02 12:00", "2026-06-02 13:00", 2, 1, 3);
    Conn().ExecSQL("UPDATE APPOINTMENTGROUP SET ADMISSIONPK = 52 WHERE APPOINTMENTPK = 81");
    AddPending(53, 2, "2026-06-03 08:00", 2);                  // tied only to a group appointment: listed
    AddAppointment(82, "2026-06-03 08:00", "2026-06-03 09:00", 2, 1, 2, "T");
    Conn().ExecSQL("UPDATE APPOINTMENTGROUP SET ADMISSIONPK = 53 WHERE APPOINTMENTPK = 82");
    AddPending(54, 3, "2026-05-31 08:00", 1);                  // before the date
    AddPending(55, 3, "2026-06-04 08:00", 1);
    Conn().ExecSQL("UPDATE ADMISSION SET CANCELLED = 1 WHERE ADMISSIONPK = 55");
    AddPending(56, 3, "2026-06-04 09:00", 1);
    Conn().ExecSQL("UPDATE ADMISSION SET POSTPONED = 1 WHERE ADMISSIONPK = 56");
    AddPending(57, 3, "2026-06-04 10:00", 1, true, 1);         // a hospital admission

    TfmUnscheduledAdmissions w(nullptr, June1);
    EXPECT_EQ(Listed(w), (QList<int>{50, 53}));
    EXPECT_EQ(w.AdmissionCount(), 2);
    TClientDataSet &a = *w.cdsAdmissions;
    EXPECT_EQ(a.FieldByName("PatientName").AsString(), "Hale, Ann");
    EXPECT_EQ(a.FieldByName("ProviderName").AsString(), "Evelyn Harlow");
    EXPECT_EQ(a.FieldByName("AccNo").AsString(), "1-ANN-50");
    EXPECT_EQ(w.PatientHint(0), "Acc No: 1-ANN-50");
    EXPECT_EQ(ToQDateTime(a.FieldByName("AppointmentTime").AsDateTime()).time(), QTime(9, 0));
    a.Next();
    EXPECT_TRUE(a.FieldByName("AppointmentTime").IsNull());   // the group member is tied already: no match
    EXPECT_EQ(a.ChangeCount(), 0);

    // Tying the admission to the matched appointment: its cell empties, and the next reading leaves it out.
    a.First();
    w.AssociateAppointment();
    EXPECT_EQ(Value("SELECT ADMISSIONPK FROM APPOINTMENTGROUP WHERE APPOINTMENTPK = 80").toInt(), 50);
    EXPECT_TRUE(a.FieldByName("AppointmentTime").IsNull());
    w.deFilter->setDate(QDate(2026, 6, 1));
    w.btnShowClick();
    EXPECT_EQ(Listed(w), QList<int>{53});

    w.btnScheduleClick();
    EXPECT_EQ(w.result(), int(mrOk));
    EXPECT_EQ(w.FAdmissionPK, 53);
    EXPECT_EQ(w.FPatientPK, 2);
    EXPECT_EQ(w.FProviderPK, 2);
    TfmUnscheduledAdmissions none(nullptr, FromQDate(QDate(2027, 1, 1)));
    none.btnScheduleClick();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select an Admission"});
}

TEST_F(TAdmissionWindowsTest, TheAdmissionQuestionRemembersTheLastChoiceAndChangesTheDateOnlyWithADateAndTime)
{
    AddPending(60, 1, "2026-06-02 10:00", 1);
    {
        TfmCancelAdmissionConfirmation c(nullptr, 60);
        EXPECT_TRUE(c.rbNoAction->isChecked());   // nothing remembered yet
        EXPECT_EQ(c.lblScheduledProcedure->text(), "0SJC4ZZ: Knee scope");
        EXPECT_FALSE(c.deNewDate->isEnabled());
        c.btnOK->click();                          // no question for "Take no Action"
        EXPECT_EQ(c.result(), int(mrOk));
        EXPECT_TRUE(testsupport::Shown().empty());
    }
    EXPECT_EQ(ReadSetting("CancelAdmConfirm", "LastAction"), "3");
    {
        TfmCancelAdmissionConfirmation c(nullptr, 60);
        c.rbChangeDate->setChecked(true);
        EXPECT_TRUE(c.deNewDate->isEnabled());
        c.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts().last(), "You must enter the new date and time.");
        c.deNewDate->setDate(QDate(2026, 6, 9));
        c.ebNewTime->setText("13:15");
        testsupport::Answer(mrNo);                 // "Save changes to Admission?": the dialog stays
        c.btnOK->click();
        EXPECT_NE(c.result(), int(mrOk));
        testsupport::Answer(mrYes);
        c.btnOK->click();
        EXPECT_EQ(c.result(), int(mrOk));
    }
    EXPECT_EQ(ToQDateTime(Value("SELECT ADMITDATE FROM ADMISSION WHERE ADMISSIONPK = 60").toDouble()),
              QDateTime(QDate(2026, 6, 9), QTime(13, 15)));
    {
        TfmCancelAdmissionConfirmation c(nullptr, 60);
        EXPECT_TRUE(c.rbChangeDate->isChecked());
        EXPECT_TRUE(c.ebNewTime->isEnabled());
        c.rbPostpone->setChecked(true);
        testsupport::Answer(mrYes);
        c.btnOK->click();
    }
    EXPECT_EQ(Value("SELECT POSTPONED FROM ADMISSION WHERE ADMISSIONPK = 60").toInt(), 1);
    TfmCancelAdmissionConfirmation next(nullptr, 60);
    EXPECT_TRUE(next.rbPostpone->isChecked());
    next.rbCancel->setChecked(true);
    testsupport::Answer(mrYes);
    next.btnOK->click();
    EXPECT_EQ(Value("SELECT CANCELLED FROM ADMISSION WHERE ADMISSIONPK = 60").toInt(), 1);
    EXPECT_EQ(Value("SELECT CANCELLEDBY FROM ADMISSION WHERE ADMISSIONPK = 60").toString(), "Clerk");
}

// The view's cancellation through the program's own windows: the reason, then the question about the admission.
TEST_F(TAdmissionWindowsTest, CancellingAnAppointmentAsksAboutItsAdmissionAfterwardsAndMovesIt)
{
    InstallScheduleWindows();
    AddPending(61, 2, "2026-03-02 09:00", 1);
    AddAppointment(2, "2026-03-02 09:00", "2026-03-02 10:00", 1, 2, 2);
    TfmLocationView view;
    view.LoadEvents(FromQDate(QDate(2026, 3, 2)), FromQDate(QDate(2026, 3, 3)));
    view.scMain->SelectEvent(2);
    QStringList dialogs;
    testsupport::OnModal([&](QDialog &d) {
        auto &reason = dynamic_cast<TfmDeleteAppointment &>(d);
        dialogs << reason.windowTitle();
        reason.cbCanceledBy->setCurrentText("Patient");
        reason.btnYes->click();
        return reason.result();
    });
    testsupport::OnModal([&](QDialog &d) {
        auto &question = dynamic_cast<TfmCancelAdmissionConfirmation &>(d);
        dialogs << question.windowTitle();
        // The appointment is cancelled before the question comes.
        EXPECT_FALSE(Value("SELECT CANCELED FROM APPOINTMENT WHERE APPOINTMENTPK = 2").isNull());
        question.rbChangeDate->setChecked(true);
        question.deNewDate->setDate(QDate(2026, 3, 5));
        question.ebNewTime->setText("8:30");
        testsupport::Answer(mrYes);
        question.btnOK->click();
        return question.result();
    });
    view.DeleteSelectedEvent();
    EXPECT_EQ(dialogs, (QStringList{"Cancel Appintment?", "Update Admission?"}));
    EXPECT_EQ(Value("SELECT CANCELREASON FROM APPOINTMENT WHERE APPOINTMENTPK = 2").toString(), "Patient");
    EXPECT_EQ(ToQDateTime(Value("SELECT ADMITDATE FROM ADMISSION WHERE ADMISSIONPK = 61").toDouble()),
              QDateTime(QDate(2026, 3, 5), QTime(8, 30)));
}

TEST_F(TAdmissionWindowsTest, DischargeWritesDateStatusAndWhoThenShowsTheAdmissionReadOnly)
{
    AddPending(62, 1, "2026-06-02 07:30", 1, true, 1);
    {
        TfmPatientDischarge d(nullptr, 62);
        EXPECT_EQ(d.lblStatus->text(), "Patient Status: Admitted");
        EXPECT_EQ(d.lblPatient->text(), "Hale, Ann");
        EXPECT_FALSE(d.lblDischargedBy->isVisibleTo(&d));
        EXPECT_EQ(d.cbDischargeStatus->count(), 21);
        EXPECT_EQ(d.cbDischargeStatus->itemText(10), "Expired At home");
        d.deDischargeDate->setDate(QDate(2026, 6, 2));
        d.teDischargeTime->setTime(QTime(15, 10));
        d.cbDischargeStatus->setCurrentIndex(2);
        testsupport::Answer(mrYes);
        d.btnOK->click();
        EXPECT_EQ(d.result(), int(mrOk));
    }
    EXPECT_EQ(ToQDateTime(Value("SELECT DISCHARGEDATE FROM ADMISSION WHERE ADMISSIONPK = 62").toDouble()),
              QDateTime(QDate(2026, 6, 2), QTime(15, 10)));
    EXPECT_EQ(Value("SELECT PATIENTSTATUS FROM ADMISSION WHERE ADMISSIONPK = 62").toString(), "03");
    EXPECT_EQ(Value("SELECT DISCHARGEDBY FROM ADMISSION WHERE ADMISSIONPK = 62").toString(), "Clerk");
    TfmPatientDischarge done(nullptr, 62);
    EXPECT_EQ(done.lblStatus->text(), "Patient Status: Discharged");
    EXPECT_EQ(done.lblDischargedBy->text(), "Clerk");
    EXPECT_EQ(done.cbDischargeStatus->currentData().toString(), "03");
    EXPECT_FALSE(done.btnOK->isEnabled());

    Conn().ExecSQL("UPDATE PATIENT SET PATIENTID = 'P1' WHERE PATIENTPK = 1");
    TfmPatientNotes notes(nullptr, 1);
    EXPECT_EQ(notes.windowTitle(), "Patient Notes: P1 - Hale, Ann");
    EXPECT_EQ(notes.mmNotes->toPlainText(), "Allergic to latex");
    EXPECT_TRUE(notes.mmNotes->isReadOnly());
}
