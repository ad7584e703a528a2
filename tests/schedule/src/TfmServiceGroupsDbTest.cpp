#include "Preferences.h"
#include "ScheduleTestHelpers.h"
#include "TRadioGroup.h"
#include "TfmAnesthesiologist.h"
#include "TfmServiceGroups.h"

#include <QPushButton>

namespace {

class TSchedulerListsTest : public TScheduleDbTest
{
protected:
    void SetUp() override
    {
        TScheduleDbTest::SetUp();
        AddUser(10, "Clerk", {{"SCHEDULER", 2}, {"SCHEDULEREVENT", 2}});
        AddUser(11, "Viewer", {{"SCHEDULER", 1}});
        SignIn("Clerk");
    }
    static bool PressOK(TfmSingleRecordEdit &e)
    {
        e.setResult(0);
        e.btnOK->click();
        return e.result() == mrOk;
    }
};

} // namespace

TEST_F(TSchedulerListsTest, AnAppointmentTypeNeedsCodeAndDescriptionAndTheListKeepsItsOrder)
{
    TfmServiceGroupDetail type(nullptr, -1, false);
    EXPECT_EQ(type.cdsRecord->FieldByName("CASH").AsString(), "F");
    type.cdsRecord->FieldByName("CODE").SetAsString("   ");
    EXPECT_FALSE(PressOK(type));
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must enter a Code.");
    type.cdsRecord->FieldByName("CODE").SetAsString("PAT");
    EXPECT_FALSE(PressOK(type));
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must enter a Description.");
    type.cdsRecord->FieldByName("DESCRIPT").SetAsString("Pre-admission testing");
    testsupport::Answer(mrYes);
    EXPECT_TRUE(PressOK(type));
    EXPECT_GT(type.NewRecordPK(), 0);   // the database's key
    EXPECT_EQ(Value("SELECT DESCRIPT FROM SERVICEGROUP WHERE SERVICEGROUPPK = :K", {{"K", type.NewRecordPK()}}).toString(),
              "Pre-admission testing");

    {
        TfmServiceGroups list(nullptr, 1);
        EXPECT_EQ(list.windowTitle(), "Appoointment Type");
        EXPECT_FALSE(list.btnOK->isVisibleTo(&list));
        list.rgSearch->SetItemIndex(1);
    }
    EXPECT_EQ(ReadSetting("ServiceGroup", "OrderBy"), "1");
    TfmServiceGroups again(nullptr, 1);
    EXPECT_EQ(again.rgSearch->ItemIndex(), 1);
}

TEST_F(TSchedulerListsTest, AnAnesthesiologistWithoutColourStoresNoneAndOnlyTheRightDeletesOrEdits)
{
    {
        TfmAnesthesiologistEdit edit(nullptr, -1, false);
        EXPECT_FALSE(PressOK(edit));
        EXPECT_EQ(testsupport::ShownTexts().last(), "You must enter a Code");
        edit.cdsRecord->FieldByName("CODE").SetAsString("MW");
        EXPECT_FALSE(PressOK(edit));
        EXPECT_EQ(testsupport::ShownTexts().last(), "You must enter a Last Name");
        edit.cdsRecord->FieldByName("LNAME").SetAsString("Mwangi");
        edit.SetColour(255);
        edit.SetColour(-1);   // "None"
        testsupport::Answer(mrYes);
        EXPECT_TRUE(PressOK(edit));
    }
    const int key = Value("SELECT ANESTHESIOLOGISTPK FROM ANESTHESIOLOGIST WHERE CODE = 'MW'").toInt();
    EXPECT_GT(key, 0);
    EXPECT_TRUE(Value("SELECT SCHEDULECOLOR FROM ANESTHESIOLOGIST WHERE CODE = 'MW'").isNull());
    EXPECT_EQ(Value("SELECT DELETED FROM ANESTHESIOLOGIST WHERE CODE = 'MW'").toString(), "F");
    TfmAnesthesiologistEdit reopened(nullptr, key, false);
    EXPECT_EQ(reopened.btnColor->text(), "None");

    TfmAnesthesiologist readOnly(nullptr, 1, true);
    EXPECT_FALSE(readOnly.btnNew->isVisibleTo(&readOnly));
    SignIn("Viewer");
    TfmAnesthesiologist list(nullptr, 0, false);
    EXPECT_EQ(list.cdsLookUp->FieldByName("Name").AsString(), "Mwangi");
    list.btnDeleteClick();
    EXPECT_EQ(testsupport::ShownTexts().last(), Denied);
    list.btnOK->click();
    EXPECT_EQ(list.FAnesthesiologistPK, key);
    Conn().ExecSQL("DELETE FROM ANESTHESIOLOGIST");
    TfmAnesthesiologist empty(nullptr, 0, false);
    empty.btnOK->click();
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must select a record.");
}
