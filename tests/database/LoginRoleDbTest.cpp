// The programs' login role on a server: it reads and writes rows and draws keys, and cannot change the schema.

#include "DbError.h"
#include "Keys.h"
#include "Schema.h"
#include "TestDatabase.h"

#include <QRandomGenerator>

namespace {

class TLoginRoleDbTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        if (Engine() != TEngine::PostgreSQL) GTEST_SKIP() << "an embedded file has no roles";
        FRole = QString("velmora_t%1").arg(QRandomGenerator::global()->bounded(1u << 30));
    }
    void TearDown() override
    {
        // Roles belong to the whole server: this one goes with the test.
        if (!FRole.isEmpty() && Engine() == TEngine::PostgreSQL) {
            if (FRoleConn) FRoleConn->Close();
            if (Conn().ExecScalar("SELECT COUNT(*) FROM pg_roles WHERE rolname = :R", {{"R", FRole}}).toInt() > 0) {
                Conn().ExecSQL(QString("DROP OWNED BY \"%1\"").arg(FRole));
                Conn().ExecSQL(QString("DROP ROLE \"%1\"").arg(FRole));
            }
        }
        TDbTest::TearDown();
    }
    TSQLConnection &AsRole(const QString &password)
    {
        TConnectionProfile p = Db().Profile();
        p.UserName = FRole;
        p.Password = password;
        FRoleConn = std::make_unique<TSQLConnection>(p);
        FRoleConn->Open();
        return *FRoleConn;
    }
    QString FRole;
    std::unique_ptr<TSQLConnection> FRoleConn;
};

} // namespace

TEST_F(TLoginRoleDbTest, TheRoleWritesRowsButCannotAlterOrDropATable)
{
    SetUpLoginRole(Conn(), FRole, "it's s3cret: \\ too");
    TSQLConnection &app = AsRole("it's s3cret: \\ too");

    app.ExecSQL("INSERT INTO RELATIONSHIP (RelationshipID, Descript) VALUES ('SELF', 'Self')");
    EXPECT_EQ(app.ExecSQL("UPDATE RELATIONSHIP SET Descript = 'Patient' WHERE RelationshipID = 'SELF'"), 1);
    EXPECT_GT(DrawTableKeys(app, "TX"), 0);
    EXPECT_GT(DrawCounter(app, "INVOICENO"), 0);
    EXPECT_EQ(app.ExecSQL("DELETE FROM RELATIONSHIP"), 1);

    for (const char *ddl : {"ALTER TABLE TX ADD COLUMN SOAKED INTEGER", "ALTER TABLE TX DROP COLUMN Total",
                            "DROP TABLE TX", "TRUNCATE TABLE TX", "CREATE TABLE SOAKED (A INTEGER)",
                            "CREATE INDEX IX_SOAKED ON TX (Added)", "ALTER TABLE TX OWNER TO CURRENT_USER"}) {
        try {
            app.ExecSQL(ddl);
            ADD_FAILURE() << "the login role ran: " << ddl;
        } catch (const EDatabaseError &e) {
            const QString m = e.Message();
            EXPECT_TRUE(m.contains("permission denied") || m.contains("must be owner")) << ddl << ": " << m.toStdString();
        }
    }
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM information_schema.columns WHERE table_name = 'tx' "
                                "AND column_name = 'soaked'").toInt(), 0);

    // Run again, it takes the new password.
    SetUpLoginRole(Conn(), FRole, "n3w");
    EXPECT_EQ(AsRole("n3w").ExecScalar("SELECT current_user").toString(), FRole);
}

TEST_F(TLoginRoleDbTest, TheOwnerOrASuperuserIsNeverMadeTheProgramsRole)
{
    const QString owner = Conn().ExecScalar("SELECT current_user").toString();
    EXPECT_THROW(SetUpLoginRole(Conn(), owner, "pw"), EDatabaseError);
    Conn().ExecSQL(QString("CREATE ROLE \"%1\" SUPERUSER").arg(FRole));
    EXPECT_THROW(SetUpLoginRole(Conn(), FRole, "pw"), EDatabaseError);
}
