#include "ClientDataSet.h"
#include "ManagerTestHelpers.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TRadioGroup.h"
#include "TfmLookUpUsers.h"
#include "TfmUserDetail.h"
#include "TfmUserLinks.h"

#include <QAction>
#include <QTest>

namespace {

class UsersListTest : public TManagerDbTest
{
protected:
    void SetUp() override
    {
        TManagerDbTest::SetUp();
        AddUser(1, "SysAdmin");
        AddUser(10, "alice", {{"MANAGEMENTMODULE", 2}, {"USERCONTROL", 2}});
        AddUser(11, "Bob", {{"IS_ROLE", -1}});
        AddUser(12, "Carl");
        Conn().ExecSQL("INSERT INTO PROVIDER (PROVIDERPK, LASTORGNAME, FNAME, INTERNAL) VALUES "
                       "(1, 'Adams', 'Ann', 'T'), (2, 'Baker', 'Ben', 'T'), (3, 'Cole', 'Cid', 'F')");
        // A link to an outside physician stays out of both lists.
        Conn().ExecSQL("INSERT INTO PROVIDERUSERLINK (PROVIDERUSERLINKPK, UserID, PROVIDERPK) VALUES (50, 11, 3)");
        Conn().ExecSQL("INSERT INTO LOCATION (LOCATIONPK, DESCRIPT) VALUES (1, 'Main'), (2, 'Clinic')");
        SignIn("alice");
    }
    static QString Current(TfmLookUpUsers &f) { return f.cdsLookUp->FieldByName("UserName").AsString(); }
    int Count(const QString &sql) { return Conn().ExecScalar(sql).toInt(); }
};

} // namespace

TEST_F(UsersListTest, SearchesByEitherNameAndRemembersTheOrder)
{
    TfmLookUpUsersUnicode f(nullptr);
    EXPECT_EQ(f.windowTitle(), "System Users");
    EXPECT_FALSE(f.btnOK->isVisibleTo(&f));
    EXPECT_EQ(f.gLookUp->ColumnCount(), 4);
    EXPECT_EQ(f.gLookUp->DisplayText(0, f.gLookUp->ColumnOf("UserName")), "alice");   // letter case ignored
    QTest::keyClicks(f.ebID, "ca");
    EXPECT_EQ(Current(f), "Carl");
    QTest::keyClicks(f.ebID, "x");   // no match: stays
    EXPECT_EQ(Current(f), "Carl");
    f.rgSearch->SetItemIndex(1);
    f.rgSearchClick();
    QTest::keyClicks(f.ebDescription, "bob f");
    EXPECT_EQ(Current(f), "Bob");
    testsupport::OnModal([](QDialog &d) {
        auto &detail = dynamic_cast<TfmUserDetail &>(d);
        EXPECT_EQ(detail.UserPK(), 11);
        EXPECT_TRUE(detail.IsRole());
        return int(mrCancel);
    });
    f.btnEdit->click();
    f.btnCloseClick();
}

TEST_F(UsersListTest, OrderIsKeptInTheSettings)
{
    {
        TfmLookUpUsersUnicode f(nullptr);
        f.rgSearch->SetItemIndex(1);
    }
    EXPECT_EQ(ReadSetting("SystemUsers", "OrderBy"), "1");
    TfmLookUpUsersUnicode again(nullptr);
    EXPECT_EQ(again.rgSearch->ItemIndex(), 1);
    EXPECT_FALSE(again.ebID->isVisibleTo(&again));
}

TEST_F(UsersListTest, DeletesUsersButNeverTheFirst)
{
    TfmLookUpUsersUnicode f(nullptr);
    ASSERT_TRUE(f.cdsLookUp->Locate("UserName", TValue(QString("SysAdmin"))));
    f.btnDelete->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{SysAdminDeleteText});
    ASSERT_TRUE(f.cdsLookUp->Locate("UserName", TValue(QString("Bob"))));
    testsupport::Answer(mrNo);
    f.btnDelete->click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TBL_SYSTEMUSERS WHERE UserID = 11"), 1);
    testsupport::Answer(mrYes);
    f.btnDelete->click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TBL_SYSTEMUSERS WHERE UserID = 11"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PROVIDERUSERLINK WHERE UserID = 11"), 0);
    EXPECT_EQ(f.cdsLookUp->RecordCount(), 3);
}

TEST_F(UsersListTest, UserControlOneOnlyLooks)
{
    Conn().ExecSQL("UPDATE TBL_SYSTEMUSERS SET USERCONTROL = 1 WHERE UserID = 10");
    SignIn("alice");
    TfmLookUpUsersUnicode f(nullptr);
    ASSERT_TRUE(f.cdsLookUp->Locate("UserName", TValue(QString("Carl"))));
    f.btnNew->click();
    f.btnDelete->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList(2, Denied));
    testsupport::OnModal([](QDialog &d) {
        EXPECT_FALSE(dynamic_cast<TfmUserDetail &>(d).btnOK->isVisibleTo(&d));
        return int(mrCancel);
    });
    f.btnEdit->click();

    testsupport::ClearShown();
    TfmUserPhysician links(nullptr, 12, "Carl");
    links.btnAddAll->click();
    links.btnAdd->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList(2, Denied));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PROVIDERUSERLINK WHERE UserID = 12"), 0);
}

TEST_F(UsersListTest, PhysicianLinksOfInternalPhysiciansOnly)
{
    TfmUserPhysician f(nullptr, 11, "Bob");
    EXPECT_EQ(f.windowTitle(), "Physicians For User Bob");
    EXPECT_EQ(f.cdsAvailable.RecordCount(), 2);   // Cole is an outside physician
    EXPECT_EQ(f.cdsLinked.RecordCount(), 0);       // and so is his link
    EXPECT_EQ(f.grdAvailable->DisplayText(0, 0), "Adams, Ann");
    f.btnAdd->click();
    EXPECT_EQ(f.cdsLinked.RecordCount(), 1);
    EXPECT_EQ(f.cdsAvailable.RecordCount(), 1);
    f.btnAddAll->click();
    EXPECT_TRUE(f.cdsAvailable.IsEmpty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PROVIDERUSERLINK WHERE UserID = 11 AND PROVIDERPK IN (1, 2)"), 2);
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT PROVIDERPK) FROM PROVIDERUSERLINK WHERE UserID = 11"), 3);
    f.btnAddAll->click();   // nothing left to add
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PROVIDERUSERLINK WHERE UserID = 11"), 3);
    f.btnRemove->click();
    EXPECT_EQ(f.cdsLinked.RecordCount(), 1);
    f.btnRemoveAll->click();
    EXPECT_TRUE(f.cdsLinked.IsEmpty());
    EXPECT_EQ(f.cdsAvailable.RecordCount(), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PROVIDERUSERLINK WHERE UserID = 11"), 1);   // the outside one stays
    EXPECT_TRUE(testsupport::Shown().empty());
}

TEST_F(UsersListTest, LocationLinks)
{
    TfmUserLocation f(nullptr, 12, "Carl");
    EXPECT_EQ(f.windowTitle(), "Locations For User Carl");
    EXPECT_EQ(f.grdAvailable->DisplayText(0, 0), "Clinic");
    f.btnAddAll->click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM USERLOCATIONLINK WHERE UserID = 12"), 2);
    f.btnRemove->click();
    EXPECT_EQ(f.cdsAvailable.RecordCount(), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM USERLOCATIONLINK WHERE UserID = 12"), 1);
}
