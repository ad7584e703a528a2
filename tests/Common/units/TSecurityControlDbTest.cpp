/*
 * Checks how ReadUserSecurity fills a TSecurityControl from a user's row and returns the user's
 * ID. The tests write columns by SQL and read the fields back through the SecurityLevels table, so
 * a level added there is covered without new code. Records are pre-filled or reused between reads,
 * which shows that a read replaces everything in them.
 */
#include "ClientDataSet.h"
#include "TSecurityControl.h"
#include "TestDatabase.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

class SecurityDbTest : public testsupport::TDbTest
{
protected:
    // The main data module's query: its parameter is spelled USERNAME.
    int Read(const QString &name, TSecurityControl &s)
    {
        TClientDataSet cds(&Conn());
        cds.SetCommandText("SELECT * FROM TBL_SYSTEMUSERS WHERE UserName = :USERNAME");
        return ReadUserSecurity(cds, name, s);
    }
    void AddUser(int id, const QString &name)
    {
        Conn().ExecSQL("INSERT INTO TBL_SYSTEMUSERS (UserID, UserName) VALUES (:ID, :N)", {{"ID", id}, {"N", name}});
    }
    // Compares raw bytes, so the flags and the location block count as well as the levels.
    static bool AllZero(const TSecurityControl &s)
    {
        const TSecurityControl zero{};
        return std::memcmp(&s, &zero, sizeof s) == 0;
    }
};

} // namespace

TEST_F(SecurityDbTest, EveryLevelIsReadFromItsColumn)
{
    AddUser(7, "Dana");
    // A distinct value per column shows each field reads its own column (ConvertAdmisison from ConvertAdmission).
    int value = 100;
    // UserID is skipped because the WHERE clause depends on it. Values rise from 100 in table
    // order, so the checking loop below has to walk the table the same way and skip the same
    // entry.
    for (const TSecurityLevel &level : SecurityLevels)
        if (QString(level.Column) != "UserID")
            Conn().ExecSQL(QString("UPDATE TBL_SYSTEMUSERS SET %1 = :V WHERE UserID = 7").arg(level.Column),
                           {{"V", value++}});
    // One flag comes from a number, where 5 counts as true, the other from the text "T".
    Conn().ExecSQL("UPDATE TBL_SYSTEMUSERS SET RequiresCountersign = 5, MEDICALADMIN = 'T' WHERE UserID = 7");
    TSecurityControl s;
    // Leftover bytes would show up in fields the read misses. The flags are then set properly,
    // since 0x5A is no valid bool.
    std::memset(&s, 0x5A, sizeof s);
    s.RequiresCountersign = s.MedicalAdmin = s.ResetPeriodStartDates = true;
    ASSERT_EQ(Read("Dana", s), 7);
    value = 100;
    for (const TSecurityLevel &level : SecurityLevels)
        EXPECT_EQ(GetSecurityLevel(s, level), QString(level.Column) == "UserID" ? 7 : value++) << level.Name;
    EXPECT_TRUE(s.RequiresCountersign);
    EXPECT_TRUE(s.MedicalAdmin);
    EXPECT_FALSE(s.ResetPeriodStartDates);
    for (uint8_t b : s.SchedulerLocations) ASSERT_EQ(b, 0);
}

TEST_F(SecurityDbTest, FlagsNullsAndTheAdministrator)
{
    AddUser(1, "Admin");
    AddUser(8, "Eve");
    Conn().ExecSQL("UPDATE TBL_SYSTEMUSERS SET MEDICALADMIN = 't', BILLINGMODULE = NULL WHERE UserID = 8");
    TSecurityControl s;
    ASSERT_EQ(Read("Eve", s), 8);
    EXPECT_FALSE(s.RequiresCountersign);   // NULL
    EXPECT_FALSE(s.MedicalAdmin);          // only "T" counts
    EXPECT_EQ(int(s.BillingModule), 0);

    // User 1 holds every right, whatever the row says.
    ASSERT_EQ(Read("Admin", s), 1);
    // Each level becomes 2 except UserID, which stays 1. MedicalAdmin is not among these rights
    // and remains false.
    for (const TSecurityLevel &level : SecurityLevels)
        EXPECT_EQ(GetSecurityLevel(s, level), QString(level.Name) == "UserID" ? 1 : 2) << level.Name;
    EXPECT_TRUE(s.ResetPeriodStartDates);
    EXPECT_FALSE(s.MedicalAdmin);
}

TEST_F(SecurityDbTest, NoRowOrSeveralRowsGiveNoRights)
{
    AddUser(1, "Admin");
    TSecurityControl s;
    EXPECT_EQ(Read("nobody", s), 0);
    EXPECT_TRUE(AllZero(s));
    // A match that ignored case would return 1 here and grant every level.
    EXPECT_EQ(Read("admin", s), 0);   // the name is matched as stored
    EXPECT_TRUE(AllZero(s));

    AddUser(9, "Twin");
    AddUser(10, "Twin");
    Conn().ExecSQL("UPDATE TBL_SYSTEMUSERS SET BILLINGMODULE = 2 WHERE UserName = 'Twin'");
    // With two rows an ID still comes back but the record is cleared, so an ID other than zero
    // does not mean that rights were read.
    EXPECT_NE(Read("Twin", s), 0);
    EXPECT_TRUE(AllZero(s));
}
