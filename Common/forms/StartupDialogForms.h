#pragma once
// The start-up dialogs of the data modules (Common/units/StartupDialogs.h) as this library shows them: the login
// dialog, the connection details, the department look-up and the code set choice.

#include "StartupDialogs.h"

TStartupDialogs CommonStartupDialogs();

// The sign-in the data module asks for: the machine's automatic default user without a dialog (logged), else the
// login dialog with the last user name filled in. Empty when cancelled.
QString SignInUser();
