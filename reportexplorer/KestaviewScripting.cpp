#include "KestaviewScripting.h"

#include "Dialogs.h"
#include "KestaviewRoutines.h"
#include "ReportScriptFunctions.h"
#include "ReportTemplate.h"
#include "TdmKestaview.h"
#include "TfmDateRange.h"
#include "TfmSelectEntity.h"

void InstallKestaviewScripting()
{
    TReportScriptEnvironment env;
    env.UserID = [] { return kestaview::dmMain ? int(kestaview::dmMain->MySecurity.UserID) : 0; };
    env.WriteLog = [](const QString &AText) { return kestaview::WriteReportLog(AText); };
    env.PeriodStart = [] { return kestaview::dmMain ? kestaview::dmMain->PeriodStart() : TDateTime(-1); };
    env.ShowSqlToSpreadsheet = [](const QString &ASQL, const QString &ATitle, const QString &ADateRange) {
        if (!KestaviewHooks().ShowSqlToSpreadsheet)
            throw EReportError("ExportToExcell: the spreadsheet window is not part of this program.");
        KestaviewHooks().ShowSqlToSpreadsheet(ASQL, ATitle, ADateRange);
    };
    RegisterReportScriptFunctions(env);

    TKestaviewHooks &hooks = KestaviewHooks();
    hooks.AskDateRange = [](QDate &AFrom, QDate &ATo) {
        TfmDateRange dialog(nullptr);
        if (ShowModal(dialog) != mrOk) return false;
        AFrom = ToQDate(dialog.FromDate());
        ATo = ToQDate(dialog.ToDate());
        return true;
    };
    hooks.SelectBillingProvider = [] {
        TfmSelectBillingProvider list(nullptr);
        return ShowModal(list) == mrOk ? list.PrimaryKeyValue() : -1;
    };
}
