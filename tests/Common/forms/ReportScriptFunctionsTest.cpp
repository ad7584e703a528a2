// The report script functions every program registers: their names and signatures letter for letter, the date
// rules and ageing buckets, and the pure functions called from a template's script through the report engine.

#include "ReportPrintCode.h"
#include "ReportScriptingFixture.h"
#include "ReportTemplate.h"
#include "TestSupport.h"

#include <QDateTime>
#include <gtest/gtest.h>

using scripting::Call;

namespace {

TDateTime D(int y, int m, int d, int h = 0, int n = 0) { return EncodeDateTime(y, m, d, h, n, 0, 0); }

// A registration with a fixed period start, a user and a log the tests can read.
struct TRegistered
{
    explicit TRegistered(TDateTime APeriodStart = D(2025, 5, 1))
    {
        TReportScriptEnvironment env;
        env.UserID = [] { return 42; };
        env.PeriodStart = [this] { return PeriodStart; };
        env.WriteLog = [this](const QString &AText) {
            Log << AText;
            return false;   // a log that cannot be written
        };
        PeriodStart = APeriodStart;
        RegisterReportScriptFunctions(env);
    }
    TDateTime PeriodStart;
    QStringList Log;
};

} // namespace

TEST(ReportScriptFunctions, EveryNameAndSignatureIsRegisteredLetterForLetterInItsCategory)
{
    struct TCase { const char *Name; const char *Category; const char *Signature; };
    const TCase expected[] = {
        {"SelectPatient", "User Input Forms",
         "function SelectPatient(var APatientPK: Integer; var ALastName, AFirstName, AFullName: String): Boolean;"},
        {"SelectProvider", "User Input Forms",
         "function SelectProvider(var AProviderPK: Integer; var ALastName, AFirstName, AFullName: String): Boolean;"},
        {"SelectProviderDateRange", "User Input Forms",
         "function SelectProviderDateRange(var AProviderPK: Integer; var ALastName, AFirstName, AFullName: String; var FromDate, ToDate: TDate): Boolean;"},
        {"SelectBillingProvider", "User Input Forms",
         "function SelectBillingProvider(var ABillingProviderPK: Integer; var ALastName, AFirstName, AFullName: String): Boolean;"},
        {"SelectBillingProviderDateRange", "User Input Forms",
         "function SelectBillingProviderDateRange(var ABillingProviderPK: Integer; var ALastName, AFirstName, AFullName: String; var FromDate, ToDate: TDate): Boolean;"},
        {"SelectBillingProviderPeriod", "User Input Forms",
         "function SelectBillingProviderPeriod(var ABillingProviderPK: Integer; var ALastName, AFirstName, AFullName: String; var PeriodStartDate: TDate): Boolean;"},
        {"SelectBillingProviderPayers", "User Input Forms",
         "function SelectBillingProviderPayers(var ABillingProviderPK: Integer; var ALastName, AFirstName, AFullName, APayerList: String; var PeriodStartDate: TDate): Boolean;"},
        {"SelectInvoiceTypePeriod", "User Input Forms",
         "function SelectInvoiceTypePeriod(var AInvoiceTypePK: Integer; var AInvoiceType: String; var ABillingProviderPK: Integer; var ABillingProvider: String; var PeriodStartDate: TDateTime): Boolean;"},
        {"SelectDateRange", "User Input Forms",
         "function SelectDateRange(var ADateFrom, ADateTo: TDate): Boolean;"},
        {"SelectCPT", "User Input Forms",
         "function SelectCPT(var ACodeSetPK: Integer; var ACode, ADescription, AFormattedCode: String; const ACanSelectAll: Boolean): Boolean;"},
        {"SelectCPTDateRange", "User Input Forms",
         "function SelectCPTDateRange(var AFromDate, AToDate: TDate; var ACodeSetPK: Integer; var ACode, ADescription, AFormattedCode: String; const ACanSelectAll: Boolean): Boolean;"},
        {"SelectPayerDateRange", "User Input Forms",
         "function SelectPayerDateRange(var ADateFrom, ADateTo: TDateTime; var APayerPK: Integer; var APayer: String; var ABillingProviderPK: Integer; var ABillingProvider: String): Boolean;"},
        {"SelectBillingProviderPayer", "User Input Forms",
         "function SelectBillingProviderPayer(var APayerPK: Integer; var APayer: String; var ABillingProviderPK: Integer; var ABillingProvider: String): Boolean;"},
        {"SelectCPTLocationDataRange", "User Input Forms",
         "function SelectCPTLocationDataRange(var AFromDate, AToDate: TDate; var ACodeSetPK, ALocationPK: Integer; var ACode, ADescription, AFormattedCode, ALocation: String; const ACanSelectAll: Boolean): Boolean;"},
        {"RestrictDataToPeriod", "User Input Forms",
         "function RestrictDataToPeriod(AYear: Integer; var APeriodEnd: TDateTime): Boolean;"},
        {"SelectInvoiceTypeDateRange", "User Input Forms",
         "function SelectInvoiceTypeDateRange(var ADateFrom: TDateTime; var ADateTo: TDateTime; var APKList: String): Boolean;"},
        {"ExportToExcell", "User Functions",
         "function ExportToExcell(const ASQL, ATitle, ADateRange: String): Boolean;"},
        {"ConcatName", "User Functions",
         "function ConcatName(const ALastOrgName, AFirstName, AMiddleName: String): String;"},
        {"RAPLog", "User Functions",
         "function RAPLog(const ALogString: String): Boolean;"},
        {"GetRptCode", "User Functions",
         "function GetRptCode: String;"},
        {"GetAdmissionIndicator", "User Functions",
         "function GetAdmissionIndicator(var AIndicator: Integer): Boolean;"},
        {"GetInvoiceType", "User Functions",
         "function GetInvoiceType(var AInvoiceTypePK: Integer; var ACode: String; var ADescription: String): Boolean;"},
        {"SelectLocationDateRange", "User Input Forms",
         "function SelectLocationDateRange(var ALocationPK: Integer; var ALocation: String; var AFromDate: TDateTime; var AToDate: TDateTime): Boolean;"},
        {"GetCurrentPeriodStart", "User Functions",
         "function GetCurrentPeriodStart: TDateTime;"},
        {"GetLastDayOfMonth", "User Functions",
         "function GetLastDayOfMonth(AYear, AMonth: Integer): TDateTime;"},
        {"GetBillingProviderList", "User Functions",
         "function GetBillingProviderList(ABillingProviderPK: Integer): String;"},
        {"GetCPTAndDateRange", "User Input Forms",
         "function GetCPTAndDateRange(var ABillingProviderPK: Integer; var ABillingProviderName: String; var AFromDate: TDateTime; var AToDate: TDateTime; var ACodeSetPK: Integer; var ACPTCode: String; var ACPTDescription: String; var APartial: Boolean): Boolean;"},
        {"GetYear", "User Input Forms",
         "function GetYear(var AYear: Integer; var AYearStart, AYearEnd: TDateTime): Boolean;"},
        {"GetBillingProviderYear", "User Input Forms",
         "function GetBillingProviderYear(var AYear: Integer; var AYearStart, AYearEnd: TDateTime; var ABillingproviderPK: Integer; var ABillingProviderName: String): Boolean;"},
        {"GetBillingProviderPeriodRange", "User Input Forms",
         "function GetBillingProviderPeriodRange(var ABillingproviderPK: Integer; var ABillingProviderName: String; var APeriodStartDate: TDateTime; var AFromDate: TDateTime; var AToDate: TDateTime): Boolean;"},
        {"SelectBillingProviderPhysicianPeriod", "User Input Forms",
         "function SelectBillingProviderPhysicianPeriod(var ABillingProviderPK: Integer; var ABillingProviderFullName: String; var PeriodStartDate: TDate; var AProviderPK: Integer; var APhysicianFullName: String ): Boolean;"},
        {"SelectBillingProviderPhysicianDateRange", "User Input Forms",
         "function SelectBillingProviderPhysicianDateRange(AAllowAll:Boolean; var ABillingProviderPK: Integer; var ABillingProviderFullName: String; var AFromDate: TDate; var AToDate: TDate; var AProviderPK: Integer; var APhysicianFullName: String ): Boolean;"},
        {"SelectCPTPayerDateRange", "User Input Forms",
         "function SelectCPTPayerDateRange(var ABillingProviderPK: Integer; var ABPFullName: String; var AInsurancePK: Integer; var APayer: String; var AFrom: TDateTime; var ATo: TDateTime; var ACodeSetPK: Integer; var ACode: String; var ADesc: String ): Boolean;"},
        {"SelectCPTPayerGroupDateRange", "User Input Forms",
         "function SelectCPTPayerGroupDateRange(var ABillingProviderPK: Integer; var ABPFullName: String; var APayerGroup: String; var AFrom: TDateTime; var ATo: TDateTime; var ACodeSetPK: Integer; var ACode: String; var ADesc: String ): Boolean;"},
        {"SelectBillProvinvoicetypeDateRange", "User Input Forms",
         "function SelectBillProvinvoicetypeDateRange(var ABillingProviderPK: Integer; var ABPFullName: String; var AInvoiceTypePK: Integer; var AInvoiceTypeDesc: String; var AFrom: TDateTime; var ATo: TDateTime ): Boolean;"},
        {"SelectInsurancePlan", "User Input Forms",
         "function SelectInsurancePlan(var ABillingProviderPK: Integer; var ABPFullName: String; var AInsurancePK: Integer; var AInsuranceDesc: String; var APlanPK: Integer; var APlanDesc: String; var AFrom: TDateTime; var ATo: TDateTime ): Boolean;"},
        {"SelectPeriod", "User Input Forms",
         "function SelectPeriod(var APeriodStart: TDateTime; var APeriodEnd: TDateTime ): Boolean;"},
        {"GetUserChoice", "User Input Forms",
         "function GetUserChoice(QuestionString: String): Boolean;"},
        {"SelectBillProvPeriodExcludeBefore", "User Input Forms",
         "function SelectBillProvPeriodExcludeBefore(var ABillingProviderPK: Integer; var AFullName: String; var APeriodEnd: TDateTime; var AFromDate: TDateTime; var AToDate: TDateTime): Boolean;"},
        {"DaysBetween", "User Date Functions",
         "function DaysBetween(const ANow, AThen: TDateTime): Integer;"},
        {"MonthsBetween", "User Date Functions",
         "function MonthsBetween(const ANow, AThen: TDateTime): Integer;"},
        {"YearsBetween", "User Date Functions",
         "function YearsBetween(const ANow, AThen: TDateTime): Integer;"},
        {"DayOf", "User Date Functions",
         "function DayOf(const AValue: TDateTime): Integer;"},
        {"MonthOf", "User Date Functions",
         "function MonthOf(const AValue: TDateTime): Integer;"},
        {"YearOf", "User Date Functions",
         "function YearOf(const AValue: TDateTime): Integer;"},
        {"IncDay", "User Date Functions",
         "function IncDay(const AValue: TDateTime; NumberOfDays: Integer): TDateTime;"},
        {"IncMonth", "User Date Functions",
         "function IncMonth(const AValue: TDateTime; NumberOfMonths: Integer): TDateTime;"},
        {"IncYear", "User Date Functions",
         "function IncYear(const AValue: TDateTime; NumberOfYears: Integer): TDateTime;"},
        {"AgeOfDate", "User Date Functions",
         "function AgeOfDate(const AValue: TDateTime): Integer;"},
        {"AgeBetweenDates", "User Date Functions",
         "function AgeBetweenDates(const ANow, AThen: TDateTime): Integer;"},
        {"BalanceAge", "User Date Functions",
         "function BalanceAge(const AOnDate: TDateTime): Integer;"},
        {"BalanceAge150", "User Date Functions",
         "function BalanceAge150(const AOnDate: TDateTime): Integer;"},
        {"BalanceAge180", "User Date Functions",
         "function BalanceAge180(const AOnDate: TDateTime): Integer;"},
    };
    TRegistered registered;
    QStringList names;
    for (const TCase &c : expected) names << c.Name;
    EXPECT_EQ(ReportScriptFunctionNames(), names);   // the order of registration
    for (const TCase &c : expected) {
        const TraRegisteredFunction *f = TraFunctionRegistry::Instance().Find(c.Name);
        ASSERT_NE(f, nullptr) << c.Name;
        EXPECT_EQ(f->Name, QString(c.Name));   // the case of every letter
        EXPECT_EQ(f->Function->GetSignature(), QString(c.Signature)) << c.Name;
        EXPECT_EQ(f->Category(), QString(c.Category)) << c.Name;
    }
    // A var parameter is a var parameter; the inputs are not.
    const TraSignature &cpt = TraFunctionRegistry::Instance().Find("SelectCPT")->Signature;
    EXPECT_TRUE(cpt.Params[0].IsVar());
    EXPECT_EQ(cpt.Params[4].Kind, TraParamKind::Const);
    EXPECT_FALSE(TraFunctionRegistry::Instance().Find("SelectBillingProviderPhysicianDateRange")->Signature.Params[0].IsVar());
}

TEST(ReportScriptFunctions, DateDifferencesPartsAndArithmetic)
{
    TRegistered registered;
    struct TCase { const char *Function; QVariantList Arguments; QVariant Result; };
    const TCase cases[] = {
        {"DaysBetween", {D(2024, 3, 1, 6), D(2024, 3, 2, 18)}, 1},   // 36 hours, either order
        {"DaysBetween", {D(2024, 3, 2, 18), D(2024, 3, 1, 6)}, 1},
        {"DaysBetween", {D(2024, 2, 28), D(2024, 3, 1)}, 2},           // leap day counted
        {"DaysBetween", {"2025-01-14 07:30:00.000", "2025-01-16"}, 1},   // date columns read as ISO text
        {"MonthsBetween", {D(2023, 1, 1), D(2023, 3, 1)}, 1},         // 59 days
        {"MonthsBetween", {D(2023, 1, 1), D(2023, 3, 2)}, 1},         // 60 days
        {"MonthsBetween", {D(2023, 1, 1), D(2023, 3, 3)}, 2},         // 61 days
        {"MonthsBetween", {D(2023, 3, 3), D(2023, 1, 1)}, 2},
        {"YearsBetween", {D(2020, 1, 1), D(2021, 1, 1)}, 1},          // 366 days
        {"YearsBetween", {D(2021, 1, 1), D(2022, 1, 1)}, 0},          // 365 days: under 365.25
        {"DayOf", {D(2024, 2, 29, 23, 59)}, 29},
        {"MonthOf", {D(2024, 12, 31)}, 12},
        {"YearOf", {D(1999, 12, 31, 23, 59)}, 1999},
        {"IncDay", {D(2024, 2, 28, 14, 30), 1}, D(2024, 2, 29, 14, 30)},   // the time of day stays
        {"IncDay", {D(2024, 3, 1), -1}, D(2024, 2, 29)},
        {"IncMonth", {D(2024, 1, 31, 8, 15), 1}, D(2024, 2, 29, 8, 15)},   // a day the month lacks: its last
        {"IncMonth", {D(2023, 1, 31), 1}, D(2023, 2, 28)},
        {"IncMonth", {D(2024, 3, 31), -1}, D(2024, 2, 29)},
        {"IncMonth", {D(2024, 1, 15), -13}, D(2022, 12, 15)},
        {"IncYear", {D(2024, 2, 29), 1}, D(2025, 2, 28)},
        {"IncYear", {D(2024, 2, 29), 4}, D(2028, 2, 29)},
        {"GetLastDayOfMonth", {2024, 2}, D(2024, 2, 29)},
        {"GetLastDayOfMonth", {2023, 2}, D(2023, 2, 28)},
        {"GetLastDayOfMonth", {2023, 12}, D(2023, 12, 31)},
        {"GetLastDayOfMonth", {2024, 4}, D(2024, 4, 30)},
        {"ConcatName", {"  Doe ", "Jane", "Marie"}, "Doe, Jane M"},
        {"ConcatName", {"Doe", "", "Marie"}, "Doe M"},
        {"ConcatName", {"", "Jane", ""}, ", Jane"},
        {"ConcatName", {"Acme Surgical", " ", " "}, "Acme Surgical"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(Call(c.Function, c.Arguments), c.Result) << c.Function << " " << c.Arguments.value(0).toString().toStdString();
    EXPECT_THROW(Call("DayOf", {"14/01/2025"}), EReportError);   // text that is no ISO date
    for (int month : {0, 13, -1}) {
        try {
            Call("GetLastDayOfMonth", {2024, month});
            ADD_FAILURE() << "month " << month;
        } catch (const EReportError &e) {
            EXPECT_EQ(e.Message(), "Month Out Of Range");
        }
    }
}

TEST(ReportScriptFunctions, AgeingBucketsAgainstThePeriodStart)
{
    TRegistered registered(D(2025, 5, 1));
    struct TCase { const char *Function; TDateTime Date; int Bucket; };
    const TCase cases[] = {
        // Month distance: a month away or less is current; the distance counts in both directions.
        {"AgeOfDate", D(2025, 4, 1), 0},   {"AgeOfDate", D(2025, 4, 30), 0}, {"AgeOfDate", D(2025, 5, 31), 0},
        {"AgeOfDate", D(2025, 3, 15), 30}, {"AgeOfDate", D(2025, 2, 28), 30},   // 89 days: two average months
        {"AgeOfDate", D(2025, 1, 2), 60},  {"AgeOfDate", D(2024, 12, 1), 90},   {"AgeOfDate", D(2024, 11, 30), 120},
        {"AgeOfDate", D(2023, 1, 1), 120}, {"AgeOfDate", D(2025, 8, 10), 60},
        // Month steps: the month number only; a date after the period start is current.
        {"BalanceAge", D(2025, 5, 20), 0}, {"BalanceAge", D(2021, 5, 3), 0},   {"BalanceAge", D(2025, 4, 30), 30},
        {"BalanceAge", D(2025, 3, 1), 60}, {"BalanceAge", D(2025, 2, 28), 90}, {"BalanceAge", D(2025, 1, 31), 120},
        {"BalanceAge", D(2025, 6, 2), 0},  {"BalanceAge", D(2024, 6, 2), 120}, {"BalanceAge", D(2024, 12, 31), 120},
        {"BalanceAge", D(2024, 5, 31), 0},   // twelve months before: the same month number
        {"BalanceAge150", D(2025, 1, 5), 120}, {"BalanceAge150", D(2024, 12, 5), 150},
        {"BalanceAge150", D(2024, 11, 5), 150}, {"BalanceAge150", D(2025, 2, 5), 90},
        {"BalanceAge180", D(2024, 12, 5), 150}, {"BalanceAge180", D(2024, 11, 5), 180},
        {"BalanceAge180", D(2024, 6, 5), 180}, {"BalanceAge180", D(2025, 4, 5), 30},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(Call(c.Function, {c.Date}).toInt(), c.Bucket) << c.Function << " " << ToQDate(c.Date).toString().toStdString();

    // The two rules part in the month before the period start.
    EXPECT_EQ(Call("AgeOfDate", {D(2025, 4, 10)}).toInt(), 0);
    EXPECT_EQ(Call("BalanceAge", {D(2025, 4, 10)}).toInt(), 30);

    // Between two dates: the months of both, in either order.
    struct TPair { TDateTime Now, Then; int Bucket; };
    for (const TPair &c : {TPair{D(2025, 5, 31), D(2025, 4, 1), 0}, TPair{D(2025, 4, 1), D(2025, 5, 31), 0},
                           TPair{D(2025, 5, 1), D(2025, 3, 31), 30}, TPair{D(2025, 5, 1), D(2025, 1, 1), 60},
                           TPair{D(2025, 1, 1), D(2025, 5, 1), 60}, TPair{D(2025, 5, 1), D(2024, 12, 31), 90},
                           TPair{D(2024, 3, 1), D(2023, 1, 1), 120}})
        EXPECT_EQ(Call("AgeBetweenDates", {c.Now, c.Then}).toInt(), c.Bucket);
}

TEST(ReportScriptFunctions, WithoutAPeriodStartTheMonthStepsCountFromDecember)
{
    TRegistered registered(-1);   // 29 December 1899
    EXPECT_EQ(Call("GetCurrentPeriodStart", {}).toDouble(), -1.0);
    EXPECT_EQ(Call("BalanceAge", {D(2025, 12, 3)}).toInt(), 0);
    EXPECT_EQ(Call("BalanceAge", {D(2025, 11, 3)}).toInt(), 0);    // later than the period start: current
    EXPECT_EQ(Call("AgeOfDate", {D(1899, 12, 1)}).toInt(), 0);
}

TEST(ReportScriptFunctions, ATemplateScriptCallsThePureFunctionsThroughTheEngine)
{
    TRegistered registered(D(2025, 5, 1));
    scripting::TScriptOut out;
    const QString code = EncodeReportPrintCode(42, QDateTime::currentDateTime());
    testsupport::Answer(mrYes);
    testsupport::Answer(mrNo);
    scripting::RunScript(
        "var d = IncMonth(GetCurrentPeriodStart(), -1);\n"
        "Out([DayOf(d), MonthOf(d), YearOf(d)].join('/'));\n"
        "Out(FormatDateTime('yyyy-mm-dd', GetLastDayOfMonth(2024, 2)) + ' ' + FormatDateTime('yyyy-mm-dd', IncYear(IncDay(d, 28), 1)));\n"
        "Out([DaysBetween(d, IncDay(d, 3)), MonthsBetween(d, IncDay(d, 92)), YearsBetween(d, IncDay(d, 731))].join(','));\n"
        "Out([AgeOfDate(d), AgeBetweenDates(IncMonth(d, 4), d), BalanceAge(d), BalanceAge150(IncMonth(d, -4)), "
        "BalanceAge180(IncMonth(d, -5))].join(','));\n"
        "Out(ConcatName('Doe', 'Jane', 'Marie'));\n"
        "Out(RAPLog('checking the log') + ' ' + GetRptCode().length);\n"
        "Out(GetUserChoice('Print the details?') + ' ' + GetUserChoice('Print the totals?'));\n"
        "try { GetLastDayOfMonth(2024, 13); } catch (e) { Out(e.message); }\n");
    EXPECT_EQ(out.Texts, QStringList({"1/4/2025", "2024-02-29 2026-04-29", "3,3,2", "0,90,30,150,180", "Doe, Jane M",
                                      "true 17", "true false", "Month Out Of Range"}));
    EXPECT_EQ(registered.Log, QStringList{"checking the log"});
    EXPECT_EQ(testsupport::ShownTexts(), QStringList({"Print the details?", "Print the totals?"}));
    EXPECT_EQ(Call("GetRptCode", {}).toString().mid(4, 5), "00042");
    EXPECT_EQ(Call("GetRptCode", {}).toString().left(4), code.left(4));
}
