#pragma once
// What the quality program's database tests share: a freshly created demo installation (its users' password
// "demo-pass"; the medical administrators' PINs from 4321 on, MEDADMIN's 4322), the machine settings that point at
// it, a connected main data module with a signed-in user, and the answers to the medical administrator's PIN dialog.

#include "Demo.h"
#include "PasswordHash.h"
#include "RegistrationTestHelpers.h"
#include "Preferences.h"
#include "StartupTestHelpers.h"
#include "TdmMain.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "TfmPinNnumber.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

inline const QString Denied = "Permission Denied. Insuficient Privileges.";
inline const QString AdminPin = "4322";   // MEDADMIN's

class TQualityDbTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        ResetStartupState();
        SetApplicationName("Caremon");
        SetDemoPasswordHasher([](const QString &p) { return HashPassword(p, 1000); });
        SetDemoPinHasher([](const QString &pin) { return TStoredPin{HashPassword(pin, 1000), QString()}; });
        qputenv("VELMORA_DEMO_PASSWORD", "demo-pass");
        qputenv("VELMORA_DEMO_PIN", "4321");
        LoadDemoData(Conn());
        qunsetenv("VELMORA_DEMO_PASSWORD");
        qunsetenv("VELMORA_DEMO_PIN");
        SetDemoPasswordHasher(nullptr);
        SetDemoPinHasher(nullptr);
        WriteMachineSettingsFor(Db().Profile());
    }
    void TearDown() override
    {
        FMain.reset();
        ResetStartupState();
        TDbTest::TearDown();
    }
    // The main module connected and the user signed in as the program would have done it.
    TdmMain &SignIn(const QString &AUser)
    {
        FMain = StartMainModule(Db().Profile());
        CurrentUserName = AUser;
        FMain->LoadUserSecurity();
        FMain->SetUserName(AUser);
        return *FMain;
    }
    TSecurityControl &Rights() { return FMain->MySecurity; }
    int Count(const QString &ASql, const TParamValues &AParams = {}) { return Conn().ExecScalar(ASql, AParams).toInt(); }
    QString Text(const QString &ASql, const TParamValues &AParams = {}) { return Conn().ExecScalar(ASql, AParams).toString(); }

    std::unique_ptr<TdmMain> FMain;
};

// Answers the next PIN dialog with a user name and PIN (OK); an empty name cancels it.
inline void AnswerPin(const QString &AUser, const QString &APin)
{
    testsupport::OnModal([=](QDialog &d) {
        auto &pin = dynamic_cast<TfmPinNnumber &>(d);
        if (AUser.isEmpty()) {
            pin.btnCancel->click();
            return pin.result();
        }
        pin.ebUserName->setText(AUser);
        pin.ebPin->setText(APin);
        pin.btnOK->click();
        return pin.result();
    });
}
