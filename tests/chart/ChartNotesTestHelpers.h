#pragma once
// What the tests of the chart's notes, templates and printouts share: a connected main data module and a
// signed-in user whose rights the test chooses.

#include "TdmMain.h"
#include "WardbookTestHelpers.h"

class TChartNotesDbTest : public TWardbookDbTest
{
protected:
    void SetUp() override
    {
        TWardbookDbTest::SetUp();
        FMain = StartMainModule(Db().Profile());
    }
    void TearDown() override
    {
        FMain.reset();
        TWardbookDbTest::TearDown();
    }
    // Signs the user in as the program would have: the name, then the rights record.
    void SignIn(const QString &name)
    {
        CurrentUserName = name;
        FMain->LoadUserSecurity();
    }
    std::unique_ptr<TdmMain> FMain;
};
