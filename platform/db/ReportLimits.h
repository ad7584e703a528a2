#pragma once
// What bounds a report's work on this machine (machine settings "SOFTWARE\Tolvar\Velmora\Reports"): the time its
// scripts may run together (ScriptTimeBudget, seconds, 30 when unset) and its queries each (the same budget), and
// how far the program's memory may grow while a script runs (ScriptMemoryLimit, MB, 512 when unset). A value of 0
// lifts the limit.

#include <QtGlobal>

int ReportTimeBudgetMs();
qint64 ReportScriptMemoryLimit();
