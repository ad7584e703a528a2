#pragma once
// The functions every report template's script can call, in whichever program the template runs (the report
// explorer, the billing reports library, the chart and quality report libraries): one registration, so a template
// behaves the same everywhere. Three groups, by the designer's category:
//   "User Input Forms"    30 functions that ask through a parameter dialog and answer through var parameters;
//   "User Functions"      9 that compute a value or do one thing (two ask through a small choice dialog);
//   "User Date Functions" 14 date differences, parts, arithmetic and the ageing buckets of balances.
// Stored templates call them by name and signature, so both stay exactly as they are, odd spellings included
// (ExportToExcell, SelectCPTLocationDataRange, SelectBillProvinvoicetypeDateRange).
//
//   TReportScriptEnvironment env;
//   env.UserID = [] { return mySecurity.UserID; };
//   env.WriteLog = [](const QString &s) { return WriteReportLog(s); };
//   RegisterReportScriptFunctions(env);   // at start-up, before any template runs
//
// The input forms follow one protocol on every path: the outputs are preset to their Cancel values, the dialog
// is shown modally and freed, OK copies its answers; only then are the var parameters written, in declaration
// order, and the result. An error raised inside the dialog reaches the script (which stops) with no var
// parameter written.

#include "ReportFunctions.h"
#include "TDateTime.h"

#include <QString>
#include <QStringList>
#include <functional>

// What the functions need of the program that registers them. Each empty member has a default.
struct TReportScriptEnvironment
{
    // The signed-in user's id: the print code and the patient search. Default: the main data module's rights.
    std::function<int()> UserID;
    // The report log of RAPLog and of the patient search's queries; answers whether the text was written.
    // Default: nothing is written.
    std::function<bool(const QString &)> WriteLog;
    // The billing period start, -1 when not set. Default: PERIODSTART of the practice on the main connection.
    std::function<TDateTime()> PeriodStart;
    // ExportToExcell: the SQL-to-spreadsheet window, shown modally. Default: an error saying the window is not
    // part of this program.
    std::function<void(const QString &ASQL, const QString &ATitle, const QString &ADateRange)> ShowSqlToSpreadsheet;
};

// Registers the 53 functions (a later call replaces them, with the new environment).
void RegisterReportScriptFunctions(const TReportScriptEnvironment &AEnvironment = {});
// Their names in the order they are registered.
QStringList ReportScriptFunctionNames();

// The bases: each answers its category.
class TUserFunction : public TraSystemFunction
{
public:
    QString Category() const override { return "User Functions"; }
};
class TUserInputFormFunction : public TraSystemFunction
{
public:
    QString Category() const override { return "User Input Forms"; }
};
class TUserDateFunction : public TraSystemFunction
{
public:
    QString Category() const override { return "User Date Functions"; }
};

// ---- the date rules, as the functions compute them

// Whole average months (30.4375 days) and years (365.25 days) between two values, either order.
int AverageMonthsBetween(TDateTime ANow, TDateTime AThen);
int AverageYearsBetween(TDateTime ANow, TDateTime AThen);
// The month-distance bucket (AgeBetweenDates): the average months between the first days of the two months,
// 0 or 1 giving 0, then 30, 60, 90 and 120 for 5 and more.
int MonthDistanceBucket(TDateTime ANow, TDateTime AThen);
// AgeOfDate: the same, measured from the period start as it is stored to the first day of AValue's month.
int AgeOfDateBucket(TDateTime APeriodStart, TDateTime AValue);
// The month-step bucket (BalanceAge and its variants): calendar months stepped from the earlier of the two to the
// month number of the later, years not compared; a date later than the period start counts 0. Steps 1, 2, 3 give
// 30, 60, 90; then 120, 150, 180 up to ATopBucket.
int BalanceAgeBucket(TDateTime APeriodStart, TDateTime AOnDate, int ATopBucket);
// Midnight of a month's last day; throws EReportError "Month Out Of Range" for a month outside 1..12.
TDateTime LastDayOfMonth(int AYear, int AMonth);
