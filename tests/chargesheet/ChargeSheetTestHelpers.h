#pragma once
// What the charge sheet's database tests share: a freshly created demo installation (its users' password
// "demo-pass"), the machine settings that point at it, and a connected main data module with a signed-in user.

#include "Demo.h"
#include "PasswordHash.h"
#include "Preferences.h"
#include "ScannerBackends.h"
#include "StartupTestHelpers.h"
#include "TRegistry.h"
#include "TdmMain.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

inline const QString Denied = "Permission Denied. Insuficient Privileges.";

class TChargeSheetDbTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        ResetStartupState();
        SetApplicationName("ChargeSheet");
        SetDemoPasswordHasher([](const QString &p) { return HashPassword(p, 1000); });
        qputenv("VELMORA_DEMO_PASSWORD", "demo-pass");
        LoadDemoData(Conn());
        qunsetenv("VELMORA_DEMO_PASSWORD");
        SetDemoPasswordHasher(nullptr);
        WriteMachineSettingsFor(Db().Profile());
    }
    void TearDown() override
    {
        FMain.reset();
        ResetStartupState();
        TDbTest::TearDown();
    }
    // The main module connected and the user signed in as the program would have done it.
    void SignIn(const QString &AUser)
    {
        FMain = StartMainModule(Db().Profile());
        CurrentUserName = AUser;
        FMain->LoadUserSecurity();
    }
    static void UseSimulatedScanner()
    {
        TRegistry reg;
        reg.RootKey = HKEY_LOCAL_MACHINE;
        ASSERT_TRUE(reg.OpenKey(ScannerSettingsKey, true));
        reg.WriteString("Backend", "Simulated");
        ASSERT_TRUE(reg.CloseKey());
    }
    int Count(const QString &ASql, const TParamValues &AParams = {}) { return Conn().ExecScalar(ASql, AParams).toInt(); }

    std::unique_ptr<TdmMain> FMain;
};
