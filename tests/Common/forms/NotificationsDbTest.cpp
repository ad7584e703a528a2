// Patient notifications (the list and its detail) and the access log viewer.

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DataSetModel.h"
#include "PatientFiles.h"
#include "PatientFormsFixture.h"
#include "TDBGrid.h"
#include "TfmAccessLog.h"
#include "TfmPatientNotificationDetail.h"
#include "TfmPatientNotifications.h"

#include <gtest/gtest.h>

using testsupport::Answer;
using testsupport::OnModal;
using testsupport::ShownTexts;

namespace {

// Tests the list of patient notifications, its detail dialog and the viewer of the file access
// log, for one patient inserted before each test. Notifications are written straight to the table
// with a chosen adder and date; the list's buttons are then clicked and the outcome is read from
// its dataset or by SQL. Who added a notification, the current user name and the rights together
// decide which clicks succeed. The log test records file accesses first and then opens viewers on
// them.
class NotificationsDbTest : public TPatientFormDbTest
{
protected:
    void SetUp() override
    {
        TPatientFormDbTest::SetUp();
        Patient = AddPatient("P1", "Smith", "John");
    }
    // An open notification gets a typed null in COMPLETED; a completed one gets the date it was
    // added. Returns the new key, which Focus can look for.
    int AddNotification(const QString &note, const QString &by, TDateTime added, bool completed = false)
    {
        return fixture::Insert(Conn(),
                               "INSERT INTO PATNOTIFY (PATIENTPK, ADDED, ADDEDBY, NOTE, DISMISSED, COMPLETED) "
                               "VALUES (:P, :A, :B, :N, 0, :C)",
                               {{"P", Patient}, {"A", DateTimeValue(added)}, {"B", by}, {"N", note},
                                {"C", completed ? DateTimeValue(added) : NullValue(ftDateTime)}},
                               "PATNOTIFYPK");
    }
    // The buttons act on the dataset's current record, so a test moves there before it clicks.
    static void Focus(TfmPatientNotifications &list, int key) { list.cdsRecords->Locate("PATNOTIFYPK", key); }
    int Patient = 0;
};

} // namespace

TEST_F(NotificationsDbTest, ANewNotificationGetsTodayAndAKeyFromTheKeyService)
{
    TfmPatientNotifications list(nullptr, true, 2, Patient);
    // Must be registered before New is clicked, because the click does not return until the detail
    // dialog has closed.
    OnModal([](QDialog &d) {
        auto &detail = dynamic_cast<TfmPatientNotificationDetail &>(d);
        detail.mmNote->setPlainText("Bring the new insurance card");
        Answer(mrYes);
        detail.btnOK->click();
        return detail.result();
    });
    list.btnNew->click();
    // Fatal on failure, since the field checks below need a current record.
    ASSERT_EQ(list.cdsRecords->RecordCount(), 1);
    EXPECT_EQ(list.cdsRecords->FieldByName("NOTE").AsString(), "Bring the new insurance card");
    EXPECT_EQ(list.cdsRecords->FieldByName("ADDED").AsDateTime(), Date());
    EXPECT_EQ(list.cdsRecords->FieldByName("ADDEDBY").AsString(), "clerk");
    EXPECT_GT(list.cdsRecords->FieldByName("PATNOTIFYPK").AsInteger(), 0);
    // Asks the table itself, so a row that exists only in the dialog's dataset would not pass.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PATNOTIFY WHERE DISMISSED = 0 AND PATIENTPK = :P", {{"P", Patient}}), 1);
}

TEST_F(NotificationsDbTest, DismissingRemovesANotificationAndCompletingKeepsIt)
{
    const int a = AddNotification("Call back", "clerk", EncodeDate(2024, 1, 2));
    const int b = AddNotification("Copay due", "clerk", EncodeDate(2024, 1, 3));
    // The fixture does not set this right; without it the Completed button refuses, as a later
    // test shows.
    Rights().CompleteNotitification = 2;
    TfmPatientNotifications list(nullptr, true, 2, Patient);
    EXPECT_EQ(list.HoldCount(), 2);
    EXPECT_EQ(list.UncompletedCount(), 2);
    EXPECT_EQ(list.cdsRecords->FieldByName("PATNOTIFYPK").AsInteger(), b);   // newest first

    // Acts on the later notification, the current record since the list opened.
    list.btnCompleted->click();
    EXPECT_EQ(list.cdsRecords->RecordCount(), 2);
    EXPECT_EQ(list.UncompletedCount(), 1);
    EXPECT_EQ(list.cdsRecords->FieldByName("COMPLETEDBY").AsString(), "clerk");
    EXPECT_EQ(list.cdsRecords->FieldByName("COMPLETED").AsDateTime(), Date());
    // With another user signed in, a second completion would overwrite the name. Had it stayed
    // "clerk", the check could not tell the two outcomes apart.
    CurrentUserName = "other";
    list.btnCompleted->click();   // already completed: nothing happens
    EXPECT_EQ(Scalar("SELECT COMPLETEDBY FROM PATNOTIFY WHERE PATNOTIFYPK = :K", {{"K", b}}).toString(), "clerk");
    // Back to the user who added the notification that is dismissed next.
    CurrentUserName = "clerk";

    Focus(list, a);
    list.btnDelete->click();
    EXPECT_EQ(list.cdsRecords->RecordCount(), 1);
    // Dismissing marks the row with -1 and keeps it in the table; only the list drops it.
    EXPECT_EQ(Scalar("SELECT DISMISSED FROM PATNOTIFY WHERE PATNOTIFYPK = :K", {{"K", a}}).toInt(), -1);
    // One notification is dismissed and the other completed, so none counts as open.
    EXPECT_EQ(TfmPatientNotifications::Uncompleted(Patient), 0);
    EXPECT_TRUE(ShownTexts().isEmpty());
}

TEST_F(NotificationsDbTest, OthersNotificationsNeedPatientNotificationsTwo)
{
    const int mine = AddNotification("Mine", "clerk", EncodeDate(2024, 1, 2));
    const int theirs = AddNotification("Theirs", "nurse", EncodeDate(2024, 1, 3));
    // At level 1 a user may change only notifications added under the own name: "nurse" added one
    // of them, the signed-in "clerk" the other.
    Rights().PatientNotifications = 1;
    TfmPatientNotifications list(nullptr, true, 2, Patient);
    Focus(list, theirs);
    list.btnEdit->click();
    list.btnDelete->click();
    EXPECT_EQ(ShownTexts(), QStringList(2, "Permission Denied. Insuficient Privileges."));
    Focus(list, mine);
    OnModal([](QDialog &d) {
        auto &detail = dynamic_cast<TfmPatientNotificationDetail &>(d);
        EXPECT_FALSE(detail.ReadOnly());
        return int(mrCancel);
    });
    list.btnEdit->click();
    list.btnCompleted->click();   // CompleteNotitification 0
    // The messages add up over the test: two refusals from above and one for Completed. Editing
    // the own notification added none.
    EXPECT_EQ(ShownTexts().size(), 3);
    Rights().PatientNotifications = 2;
    Focus(list, theirs);
    list.btnDelete->click();
    EXPECT_EQ(list.cdsRecords->RecordCount(), 1);
}

TEST_F(NotificationsDbTest, BelowLevelTwoTheListOnlyShowsAndOpensReadOnly)
{
    AddNotification("Mine", "clerk", EncodeDate(2024, 1, 2));
    // The third argument is 1 here, against 2 in the other tests, and makes the list refuse New
    // and Delete.
    TfmPatientNotifications list(nullptr, true, 1, Patient);
    list.btnNew->click();
    list.btnDelete->click();
    EXPECT_EQ(ShownTexts(), QStringList(2, "Permission Denied. Insuficient Privileges."));
    // Edit is not refused at this level; it opens the detail dialog for reading only.
    OnModal([](QDialog &d) {
        EXPECT_TRUE(dynamic_cast<TfmPatientNotificationDetail &>(d).ReadOnly());
        return int(mrCancel);
    });
    list.btnEdit->click();
    // Closing the dataset leaves no current record, which is how Edit is brought to its "nothing
    // selected" message.
    list.cdsRecords->Close();
    list.btnEdit->click();
    EXPECT_EQ(ShownTexts().last(), "You must select a notificatiion.");

    // A false second argument takes New away but leaves Completed. The window is never shown,
    // hence isVisibleTo.
    TfmPatientNotifications browse(nullptr, false, 2, Patient);
    EXPECT_FALSE(browse.btnNew->isVisibleTo(&browse));
    EXPECT_TRUE(browse.btnCompleted->isVisibleTo(&browse));
}

TEST_F(NotificationsDbTest, OnlyCompletedNotificationsAreCountedButNotShown)
{
    AddNotification("Done", "clerk", EncodeDate(2024, 1, 2), true);
    AddNotification("Done too", "clerk", EncodeDate(2024, 1, 3), true);
    // No handler is registered, as no window is expected: with nothing left open, the call just
    // returns the count.
    EXPECT_EQ(TfmPatientNotifications::ShowForPatient(Patient, true), 2);   // no dialog shown
    AddNotification("Open", "clerk", EncodeDate(2024, 1, 4));
    bool shown = false;
    OnModal([&](QDialog &) {
        shown = true;
        return int(mrCancel);
    });
    // One open notification is enough to bring up the list. The count of 3 still includes the two
    // completed ones.
    EXPECT_EQ(TfmPatientNotifications::ShowForPatient(Patient, true), 3);
    EXPECT_TRUE(shown);
}

TEST_F(NotificationsDbTest, TheAccessLogListsAPatientsFileEntriesNewestFirst)
{
    {
        // An empty file name asks for the patient's entries on all files, so the column with the
        // name has to be visible.
        TfmAccessLog empty(nullptr, QString(), Patient);
        EXPECT_EQ(empty.cdsAccessLog->RecordCount(), 0);
        EXPECT_TRUE(empty.cdsAccessLog->FieldByName("ObjectName").Visible);
    }
    RecordFileAccess(Patient, "C:\\Files\\O'Brien \"scan\".pdf", "Open");
    // Moves the first entry well into the past, so that the order by date is certain and does not
    // hang on two accesses recorded moments apart. The UPDATE has no WHERE and must therefore run
    // before the next entry is recorded.
    Conn().ExecSQL("UPDATE AccessLog SET AccessDate = :D", {{"D", DateTimeValue(EncodeDate(2024, 1, 1))}});
    RecordFileAccess(Patient, "/files/b.pdf", "Delete");
    // An entry under another patient's key, which the viewer must leave out: two rows are
    // expected, not three.
    RecordFileAccess(Patient + 1, "/files/c.pdf", "Open");
    TfmAccessLog log(nullptr, QString(), Patient);
    ASSERT_EQ(log.cdsAccessLog->RecordCount(), 2);
    EXPECT_EQ(log.cdsAccessLog->FieldByName("UserAction").AsString(), "Delete");
    EXPECT_EQ(log.cdsAccessLog->FieldByName("UserName").AsString(), "clerk");
    // The oldest entry comes last. Its backslashes, apostrophe and double quotes would show up any
    // escaping that was left in the stored name.
    log.cdsAccessLog->Last();
    EXPECT_EQ(log.cdsAccessLog->FieldByName("ObjectName").AsString(), "C:\\Files\\O'Brien \"scan\".pdf");   // as it is
    EXPECT_EQ(log.tvAccessLog->DataSetModel()->headerData(0, Qt::Horizontal).toString(), "Access Date");

    // Asked for a single file, the viewer lists that file's entries and hides the name column,
    // which would repeat the same text in each row.
    TfmAccessLog one(nullptr, "/files/b.pdf", Patient);
    EXPECT_EQ(one.cdsAccessLog->RecordCount(), 1);
    EXPECT_FALSE(one.cdsAccessLog->FieldByName("ObjectName").Visible);
}
