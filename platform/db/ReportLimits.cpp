#include "ReportLimits.h"

#include "TRegistry.h"

namespace {
int MachineValue(const char *name, int fallback)
{
    TRegistry reg(false);
    reg.RootKey = HKEY_LOCAL_MACHINE;
    int value = fallback;
    if (reg.OpenKeyReadOnly("SOFTWARE\\Tolvar\\Velmora\\Reports")) reg.ReadInteger(name, value);
    return value < 0 ? fallback : value;
}
} // namespace

int ReportTimeBudgetMs() { return MachineValue("ScriptTimeBudget", 30) * 1000; }
qint64 ReportScriptMemoryLimit() { return qint64(MachineValue("ScriptMemoryLimit", 512)) * 1024 * 1024; }
