#pragma once
// What the report explorer's windows share: the hour-glass while a command works, the rights gate of its
// maintenance tools, and the service hooks of the windows other parts of the program bring in.

#include <QApplication>
#include <QDate>
#include <functional>

#include "BusyCursor.h"

// The scratch pad and the data dictionary run the user's own SQL: DBMaintain 2 only. Shows the refusal.
bool CheckDBMaintain(QWidget *AParent = nullptr);

// The workbooks, exports and parameter dialogs of the "Options" menu that other parts of the program supply.
// A hook left empty means that window is not part of this build; its menu item then does nothing more than its
// rights check.
struct TKestaviewHooks
{
    std::function<void()> RunSelectedSpreadsheet;          // Spreadsheets > Billing
    std::function<void()> RunSelectedPatientSpreadsheet;   // Spreadsheets > Patient
    // Spreadsheets > Other > Surgery Log: the date range (false when cancelled), then the workbook.
    std::function<bool(QDate &AFrom, QDate &ATo)> AskDateRange;
    std::function<void(QDate AFrom, QDate ATo)> ShowSurgeryLogSpreadsheet;
    std::function<void()> ShowCollectionsExport;
    std::function<void()> ShowAdmissionsExport;
    // The billing provider of a standard report: its key, 0 or less when none was chosen.
    std::function<int()> SelectBillingProvider;
    // A report script's ExportToExcell: the SQL-to-spreadsheet window for the script's query, title and range.
    std::function<void(const QString &ASQL, const QString &ATitle, const QString &ADateRange)> ShowSqlToSpreadsheet;
};
TKestaviewHooks &KestaviewHooks();

// The program's exception hook around a command: an error is written to the report log first ("Exception
// occurred in Reporting Application: ..."), then shown in an error box; nothing goes further.
void KestaGuarded(const std::function<void()> &AHandler);
