#include "DbError.h"
#include "PlatformFacts.h"
#include "Preferences.h"
#include "SharedLibrary.h"
#include "StartupTestHelpers.h"
#include "TDBParamsFactory.h"
#include "TdmMain.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "TfmDBParams.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>
#include <gtest/gtest.h>

namespace {

class TdmMainDbTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        ResetStartupState();
    }
    void TearDown() override
    {
        ResetStartupState();
        TDbTest::TearDown();
    }
    // A module connected through the machine settings, as a program starts.
    std::unique_ptr<TdmMain> Connected() { return StartMainModule(Db().Profile()); }
    // The parameter lines a program hands to a report library.
    QString ParamsText()
    {
        const TConnectionProfile &p = Db().Profile();
        QString host = SettingsHost(p), db = p.Database, user = p.UserName.isEmpty() ? "clerk" : p.UserName,
                pw = p.Password.isEmpty() ? "pw" : p.Password;
        return TDBParamsFactory::GetConnectionParams(host, db, user, pw)->join("\r\n");
    }
    static TSecurityControl SampleRights()
    {
        TSecurityControl s{};
        s.UserID = 42;
        s.MedicalAdmin = true;
        s.BillingReports = 2;
        s.SchedulerLocations[3] = 9;
        s.ConvertAdmisison = 1;
        return s;
    }
};

} // namespace

TEST_F(TdmMainDbTest, ConnectsWithTheMachineSettingsAndSetsTheProcessUp)
{
    auto dm = Connected();
    ASSERT_TRUE(dm->dbMain() && dm->dbMain()->Connected());
    EXPECT_EQ(dmMain, dm.get());
    EXPECT_EQ(MainConnection, dm->dbMain());
    EXPECT_TRUE(testsupport::Shown().empty());
    EXPECT_EQ(dm->DatabaseName(), Db().Profile().Database);
    EXPECT_EQ(ConnectionProfile(dgMain).Engine, Db().Engine());
    EXPECT_EQ(ConnectionProfile(dgMain).Database, Db().Profile().Database);
    EXPECT_EQ(dm->Timer1.Active(), !DebuggerPresent());
    EXPECT_FALSE(dm->DomainTrusted());
    EXPECT_EQ(ReadSetting("MSSQLParams", "HostName"), "");   // saved only after the dialog

    // The data classes' connections reach the same database.
    Conn().ExecSQL("INSERT INTO TBL_SYSTEMUSERS (UserID, UserName) VALUES (5, 'Erin')");
    auto other = TDataServices::GetConnection("VELDACORE");
    other->Open();
    EXPECT_EQ(other->ExecScalar("SELECT UserName FROM TBL_SYSTEMUSERS WHERE UserID = 5").toString(), "Erin");
}

TEST_F(TdmMainDbTest, AConnectionThroughTheDialogSavesItsValuesWithThePasswordEncrypted)
{
    WriteMachineSettingsFor(MissingDatabase(Db().Profile(), testsupport::TempDir()));
    const TConnectionProfile good = Db().Profile();
    const QString user = good.UserName.isEmpty() ? "clerk" : good.UserName;
    testsupport::OnModal([&](QDialog &d) {
        auto &f = dynamic_cast<TfmDBParams &>(d);
        f.ebUserName->setText(user);
        f.ebPassword->setText("pw");
        f.ebDatabase->setText(good.Database);
        f.ebHost->setText(SettingsHost(good));
        f.btnOK->click();
        return f.result();
    });
    TdmMain dm(nullptr, QStringList{});
    ASSERT_FALSE(dm.Terminated());
    EXPECT_TRUE(dm.dbMain()->Connected());
    EXPECT_EQ(testsupport::Shown().size(), 1u);
    EXPECT_EQ(ReadSetting("MSSQLParams", "HostName"), SettingsHost(good));
    EXPECT_EQ(ReadSetting("MSSQLParams", "DataBase"), good.Database);
    EXPECT_EQ(ReadSetting("MSSQLParams", "User_Name"), user);
    const QString stored = ReadSetting("MSSQLParams", "Password");
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_NE(stored, "pw");
    EXPECT_EQ(DecryptValue(stored), "pw");
}

TEST_F(TdmMainDbTest, TrustedDomainIsAnExactMatchOfANonEmptyDomain)
{
    struct TCase
    {
        QString Trust, Domain;
        bool Trusted;
    };
    const TCase cases[] = {
        {" CLINIC ", "CLINIC", true}, {"clinic", "CLINIC", false}, {"", "", false}, {"CLINIC", "", false}};
    Conn().ExecSQL("INSERT INTO PRACTICE_SYSTEM (PRACTICESYSTEMPK, TRUSTDOMAIN) VALUES (1, NULL)");
    for (const TCase &c : cases) {
        Conn().ExecSQL("UPDATE PRACTICE_SYSTEM SET TRUSTDOMAIN = :T", {{"T", c.Trust}});
        WriteMachine(TolvarKey, {{"UserDomain", c.Domain}});
        EXPECT_EQ(Connected()->DomainTrusted(), c.Trusted) << c.Trust.toStdString() << "/" << c.Domain.toStdString();
    }
}

TEST_F(TdmMainDbTest, PeriodStartAndTheMonthBefore)
{
    auto dm = Connected();
    EXPECT_EQ(dm->PeriodStart(), -1);   // no practice row
    Conn().ExecSQL("INSERT INTO PRACTICE_SYSTEM (PRACTICESYSTEMPK, PERIODSTART) VALUES (1, :D)",
                   {{"D", DateTimeValue(EncodeDate(2018, 1, 15))}});
    EXPECT_EQ(dm->PeriodStart(), EncodeDate(2018, 1, 15));
    EXPECT_EQ(dm->LastPeriodStart(), EncodeDate(2017, 12, 1));
    Conn().ExecSQL("UPDATE PRACTICE_SYSTEM SET PERIODSTART = :D", {{"D", DateTimeValue(EncodeDate(2019, 3, 31))}});
    EXPECT_EQ(dm->LastPeriodStart(), EncodeDate(2019, 2, 1));
    Conn().ExecSQL("UPDATE PRACTICE_SYSTEM SET PERIODSTART = NULL");
    EXPECT_EQ(dm->PeriodStart(), -1);
    EXPECT_EQ(dm->LastPeriodStart(), -1);
}

TEST_F(TdmMainDbTest, DepartmentsProvidersPreferencesAndStock)
{
    auto dm = Connected();
    Conn().ExecSQL("INSERT INTO LOCATION (LOCATIONPK, DESCRIPT) VALUES (1, 'Main')");
    Conn().ExecSQL("INSERT INTO DEPARTMENT (DEPARTMENTPK, LOCATIONPK, CODE, DESCRIPT) VALUES (7, 1, 'BILL', 'Billing')");
    EXPECT_TRUE(dm->DeptExists(7));
    EXPECT_FALSE(dm->DeptExists(8));

    for (const auto &[key, parent] : std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {3, 1}, {4, 2}})
        Conn().ExecSQL("INSERT INTO BILLINGPROVIDER (BILLINGPROVIDERPK, PARENTPROVIDER) VALUES (:K, :P)",
                       {{"K", key}, {"P", parent ? TValue(parent) : NullValue(ftInteger)}});
    EXPECT_EQ(dm->GetBillingProviderList(1), "1,2,3");
    EXPECT_EQ(dm->GetBillingProviderList(4), "4");
    EXPECT_EQ(dm->GetBillingProviderList(9), "");

    Conn().ExecSQL("INSERT INTO TBL_SYSTEMUSERS (UserID, UserName, PreferencesINI) VALUES (5, 'Carol', '/prefs/old')");
    EXPECT_EQ(dm->GetPreferencesINI("Carol"), "/prefs/old");
    EXPECT_EQ(dm->GetPreferencesINI("Nobody"), "");
    dm->SetPreferencesINI("Carol", "/prefs/new");
    EXPECT_EQ(PreferencesFolder, "/prefs/new");
    EXPECT_EQ(Conn().ExecScalar("SELECT PreferencesINI FROM TBL_SYSTEMUSERS WHERE UserID = 5").toString(), "/prefs/new");
    dm->SetPreferencesINI("Nobody", "/elsewhere");
    EXPECT_EQ(PreferencesFolder, "/prefs/new");

    Conn().ExecSQL("INSERT INTO CODESET (CodeSetPK, CodeID, QuantityOnHand) VALUES (1, 'A', NULL), (2, 'B', 10)");
    dm->UpdateQuantityOnHand(1, 3);
    dm->UpdateQuantityOnHand(2, 4);
    EXPECT_EQ(Conn().ExecScalar("SELECT QuantityOnHand FROM CODESET WHERE CodeSetPK = 1").toInt(), -3);
    EXPECT_EQ(Conn().ExecScalar("SELECT QuantityOnHand FROM CODESET WHERE CodeSetPK = 2").toInt(), 6);
}

TEST_F(TdmMainDbTest, DictionariesAreWrittenForTheSpellChecker)
{
    auto dm = Connected();
    Conn().ExecSQL("INSERT INTO DICTIONARY (DICTIONARYPK, DESCRIPT, DICTIONARYTYPE, SPELLING, GRAMMER) VALUES "
                   "(5, 'Medical', 1, :S5, :G5), (6, 'Nursing', 2, :S6, NULL)",
                   {{"S5", QByteArray("2\nabdomen\nfemur\n")}, {"G5", QByteArray("SET UTF-8\n")}, {"S6", QByteArray("1\nsuture\n")}});
    const QString temp = GetTempDirectory();
    WriteTextFile(temp + "6gram.aff", "stale");
    dm->GetDictionaries();
    ASSERT_EQ(dm->DictionaryList.Count(), 2);
    const int first = dm->DictionaryList.GetDictionaryType(0) == 1 ? 0 : 1;
    EXPECT_EQ(dm->DictionaryList.GetSpellingFile(first), temp + "5spell.dic");
    EXPECT_EQ(dm->DictionaryList.GetGrammerFile(first), temp + "5gram.aff");
    EXPECT_EQ(dm->DictionaryList.GetGrammerFile(1 - first), "");
    QFile spelling(temp + "5spell.dic"), grammar(temp + "5gram.aff");
    ASSERT_TRUE(spelling.open(QIODevice::ReadOnly) && grammar.open(QIODevice::ReadOnly));
    EXPECT_EQ(spelling.readAll(), "2\nabdomen\nfemur\n");
    EXPECT_EQ(grammar.readAll(), "SET UTF-8\n");
    EXPECT_FALSE(QFile::exists(temp + "6gram.aff"));   // no grammar blob: no .aff file
}

TEST_F(TdmMainDbTest, DBConnectTakesTheCallersConnectionAndRights)
{
    WriteMachineSettingsFor(Db().Profile());   // the engine is a machine setting, read by the library too
    const TSecurityControl rights = SampleRights();
    ASSERT_EQ(LibraryDBConnect(ParamsText(), &rights), 1);
    ASSERT_NE(dmMain, nullptr);
    EXPECT_TRUE(dmMain->Dll());
    EXPECT_TRUE(dmMain->dbMain()->Connected());
    EXPECT_EQ(std::memcmp(&dmMain->MySecurity, &rights, sizeof rights), 0);
    EXPECT_EQ(MainConnection, nullptr);   // a library sets no program-wide connection
    EXPECT_FALSE(dmMain->Timer1.Active());
    QString account, domain;
    GetCurrentUserSid(account, domain);
    EXPECT_EQ(dmMain->UserName(), account);
    EXPECT_EQ(LibraryDBDisconnect(), 1);
    EXPECT_EQ(dmMain, nullptr);

    ASSERT_EQ(LibraryDBConnect(ParamsText(), nullptr), 1);
    const TSecurityControl zero{};
    EXPECT_EQ(std::memcmp(&dmMain->MySecurity, &zero, sizeof zero), 0);
    LibraryDBDisconnect();

    // A connection error reaches the C++ caller; the export shows it and answers 0.
    const QString bad = QString(ParamsText()).replace("DataBase=" + Db().Profile().Database,
                                                      "DataBase=" + MissingDatabase(Db().Profile(), testsupport::TempDir()).Database);
    EXPECT_THROW(LibraryDBConnect(bad, &rights), EDatabaseError);
    EXPECT_EQ(ExportDBConnect(reinterpret_cast<const char16_t *>(bad.utf16()), &rights), 0);
    EXPECT_EQ(testsupport::Shown().size(), 1u);
    EXPECT_EQ(dmMain, nullptr);
}

TEST_F(TdmMainDbTest, AReportLibraryConnectsAndKeepsAByteIdenticalCopyOfTheRights)
{
    WriteMachineSettingsFor(Db().Profile());
    Conn().ExecSQL("INSERT INTO TBL_SYSTEMUSERS (UserID, UserName) VALUES (5, 'Erin'), (6, 'Finn')");
    TSharedLibrary lib;
    ASSERT_TRUE(lib.Load(ProgramLibraryPath("velmora_securitylib"))) << lib.LoaderMessage().toStdString();
    const auto connect = reinterpret_cast<int (*)(const char16_t *, const void *)>(lib.Resolve("DBConnect"));
    const auto disconnect = reinterpret_cast<int (*)()>(lib.Resolve("DBDisconnect"));
    const auto security = reinterpret_cast<int (*)(void *)>(lib.Resolve("LibrarySecurity"));
    const auto users = reinterpret_cast<int (*)()>(lib.Resolve("LibraryUserCount"));
    ASSERT_TRUE(connect && disconnect && security && users);

    const TSecurityControl rights = SampleRights();
    const QString params = ParamsText();
    ASSERT_EQ(connect(reinterpret_cast<const char16_t *>(params.utf16()), &rights), 1);
    TSecurityControl copy{};
    ASSERT_EQ(security(&copy), 1);
    EXPECT_EQ(std::memcmp(&copy, &rights, sizeof rights), 0);
    // The library's own data classes reach the caller's database through the profile it rebuilt.
    EXPECT_EQ(users(), 2);
    EXPECT_EQ(disconnect(), 1);
    EXPECT_EQ(security(&copy), 0);
}

TEST_F(TdmMainDbTest, SwitchingUserLeavesNothingOfThePreviousUser)
{
    auto dm = Connected();
    Conn().ExecSQL("INSERT INTO TBL_SYSTEMUSERS (UserID, UserName, PreferencesINI, BILLINGMODULE) VALUES "
                   "(5, 'Carol', :A, 2), (6, 'Dave', NULL, 1), (7, 'Erin', NULL, 0)",
                   {{"A", testsupport::TempDir()}});
    const auto billing = [](const TSecurityControl &s) { return int(s.BillingModule); };
    ASSERT_TRUE(dm->SwitchUser("Carol", billing));
    EXPECT_EQ(dm->UserID(), 5);
    EXPECT_EQ(PreferencesFolder, testsupport::TempDir());
    ASSERT_TRUE(dm->SwitchUser("Dave", billing));
    EXPECT_EQ(CurrentUserName, "Dave");
    EXPECT_EQ(dm->UserID(), 6);
    EXPECT_EQ(int(dm->MySecurity.BillingModule), 1);
    EXPECT_EQ(PreferencesFolder, "");   // Dave's settings are his own, never Carol's file
    // Refused: the signed-in user stays whole.
    EXPECT_FALSE(dm->SwitchUser("Erin", billing));
    EXPECT_EQ(CurrentUserName, "Dave");
    EXPECT_EQ(dm->UserID(), 6);
}
