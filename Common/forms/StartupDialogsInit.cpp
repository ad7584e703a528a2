// Compiled into every program, library and test that links the windows library (an interface source of
// common_forms): its start-up dialogs are installed before main runs, so no program can forget them.

#include "StartupDialogForms.h"

namespace {

const bool installed = [] {
    InstallStartupDialogs(CommonStartupDialogs());
    return true;
}();

} // namespace
