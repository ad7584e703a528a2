#pragma once
// Fixtures of the start-up and sign-in tests: machine settings that point at a database, and a clean slate of
// the process-wide start-up values for each test.

#include "CommonRoutines.h"
#include "ConnectionProfile.h"
#include "TDataServices.h"
#include "TSettings.h"
#include "TdmMain.h"
#include "UnitsTestHelpers.h"

inline const QString DBSettingsKey = "SOFTWARE\\Tolvar\\Velmora\\DBSettings\\DB";
inline const QString TolvarKey = "\\Software\\Tolvar\\";

// The host as the settings hold it: "host:port" when a port is given.
inline QString SettingsHost(const TConnectionProfile &p)
{
    return p.Port > 0 ? p.Host + ":" + QString::number(p.Port) : p.Host;
}

// The machine settings' group DB, as an installation that uses this database has them.
inline void WriteMachineSettingsFor(const TConnectionProfile &p)
{
    WriteMachine(DBSettingsKey, {{"UserName", p.UserName},
                                 {"Password", p.Password.isEmpty() ? QString() : Enc(p.Password)},
                                 {"Database", p.Database},
                                 {"Host", SettingsHost(p)},
                                 {"Engine", EngineName(p.Engine)},
                                 {"SSLMode", p.SslMode},
                                 {"SSLRootCert", p.SslRootCert}});
}

// The main data module of a program started on that database, connected through the machine settings.
inline std::unique_ptr<TdmMain> StartMainModule(const TConnectionProfile &p)
{
    WriteMachineSettingsFor(p);
    auto main = std::make_unique<TdmMain>(nullptr, QStringList{});
    EXPECT_FALSE(main->Terminated());
    return main;
}

// The same server with a database that does not exist, so an attempt fails quickly.
inline TConnectionProfile MissingDatabase(TConnectionProfile p, const QString &dir)
{
    p.Database = p.Engine == TEngine::SQLite ? dir + "/missing.db" : QString("velmora_no_such_database");
    return p;
}

inline void ResetStartupState()
{
    SettingsFileName.clear();
    FreeSettings();
    SetApplicationName("Billing");
    PreferencesFolder.clear();
    DefaultDepartment = 0;
    MainConnection = nullptr;
}
