#pragma once
// The forms' database tests: the windows read through the program's main connection and the user's preferences.

#include "CommonRoutines.h"
#include "TDataServices.h"
#include "TestDatabase.h"

class TFormDbTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        SetApplicationName("Billing");
        PreferencesFolder.clear();
        MainConnection = &Conn();
    }
    void TearDown() override
    {
        MainConnection = nullptr;
        TDbTest::TearDown();
    }
};
