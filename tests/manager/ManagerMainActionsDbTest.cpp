// Every command of the administration program's main window answers: it opens a window or a dialog, shows a
// message, or is disabled; none does nothing, but those whose windows come with work still open.

#include "ManagerTestHelpers.h"
#include "TfmManagerMain.h"

namespace {

class ManagerMainActionsTest : public TManagerDbTest
{
};

} // namespace

TEST_F(ManagerMainActionsTest, EveryCommandOfAnAdministratorAnswers)
{
    AddUser(10, "Alice", {{"MANAGEMENTMODULE", 2}, {"DBMAINTAIN", 2}, {"USERCONTROL", 2}, {"APPCONFIG", 2}, {"SETPRICING", 2}});
    SignIn("Alice");
    TfmManagerMain main;
    main.show();

    testsupport::ExpectEveryActionAnswers(testsupport::TriggerEveryAction(main));
}
