#include "ExplorerFolders.h"
#include "StandardReports.h"
#include "TfmCharts.h"
#include "TfmDataDictionary.h"

#include <gtest/gtest.h>

namespace {

TKestaSecurityControl Rights(std::initializer_list<std::pair<int32_t TKestaSecurityControl::*, int>> levels)
{
    TKestaSecurityControl s{};
    for (const auto &[field, level] : levels) s.*field = level;
    return s;
}

// All Folders
//   Billing Reports (10, system)      Monthly (11)      Old (12)
//   Schedule Reports (20, system)     Weekly (21)
//   Caremon Reports (30, system)
//   alice (40, USER)                  Drafts (41)
//   Recycle Bin: Binned (50, came from Billing Reports), Lost (51, origin unknown)
//   orphan (60, parent 99 not loaded)
std::vector<TFolderRow> Folders()
{
    return {{10, "Billing Reports", 0, "RPTAPP", 1, 0}, {11, "Monthly", 10, "RPTAPP", 0, 0},
            {12, "Old", 11, "RPTAPP", 0, 0},            {20, "Schedule Reports", 0, "RPTAPP", 1, 0},
            {21, "Weekly", 20, "RPTAPP", 0, 0},          {30, "Caremon Reports", 0, "RPTAPP", 1, 0},
            {40, "alice", 0, "USER", 1, 0},              {41, "Drafts", 40, "RPTAPP", 0, 0},
            {50, "Binned", -2, "RPTAPP", 0, 10},         {51, "Lost", -2, "RPTAPP", 0, 0},
            {60, "orphan", 99, "RPTAPP", 0, 0}};
}

} // namespace

TEST(ExplorerFolders, EachTopFolderHasItsOwnRightsAndEveryOtherNameTheReportRights)
{
    TKestaSecurityControl s{};
    s.BillingReports = 1; s.BillingReportPrint = 2; s.BusinessReportsAccess = 2; s.BusinessReportsPrint = 1;
    s.PatientReportAccess = 1; s.PatientReportPrint = 0; s.ProviderReportAccess = 2; s.ProviderReportPrint = 2;
    s.SampleReportAccess = 0; s.SampleReportPrint = 1; s.ScheduleReports = 2; s.ScheduleRptPrint = 0;
    s.AuditReportAccess = 1; s.AuditReportPrint = 1; s.ReportAccess = 2; s.PrintReports = 1;
    const struct { const char *Name; int View, Print; } cases[] = {
        {"Billing Reports", 1, 2},  {"Business Reports", 2, 1}, {"Patient Reports", 1, 0},
        {"Provider Reports", 2, 2}, {"Sample Reports", 0, 1},   {"Schedule Reports", 2, 0},
        {"System Auditing", 1, 1},  {"Caremon Reports", 2, 1},  {"alice", 2, 1},
        {"Recycle Bin", 2, 1},      {"All Folders", 2, 1},      {"billing reports", 2, 1},   // exact names only
    };
    for (const auto &c : cases) {
        const TFolderRights r = RightsOfTopFolder(c.Name, s);
        EXPECT_EQ(r.View, c.View) << c.Name;
        EXPECT_EQ(r.Print, c.Print) << c.Name;
    }
}

TEST(ExplorerFolders, SubFoldersAndBinnedFoldersInheritTheRightsOfTheirTopFolder)
{
    TKestaSecurityControl s{};
    s.ReportAccess = 1; s.PrintReports = 1; s.BillingReports = 2; s.BillingReportPrint = 2;
    s.ScheduleReports = 1; s.ScheduleRptPrint = 0;
    TFolderTree tree;
    tree.Build(Folders(), s);
    const struct { int Key, View, Print; } cases[] = {
        {11, 2, 2}, {12, 2, 2},   // inside Billing Reports
        {21, 1, 0},               // Schedule Reports' sub-folder: not ReportAccess
        {41, 1, 1},               // the user's folder
        {50, 2, 2},               // binned, came from Billing Reports
        {51, 1, 1},               // binned, origin unknown: the bin's
        {RecycleBinKey, 1, 1}, {RootFolderKey, 1, 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(tree.Rights(c.Key).View, c.View) << c.Key;
        EXPECT_EQ(tree.Rights(c.Key).Print, c.Print) << c.Key;
    }
    // A report in the bin keeps the rights of the folder it came from.
    EXPECT_EQ(tree.ReportRights(RecycleBinKey, 12).View, 2);
    EXPECT_EQ(tree.ReportRights(RecycleBinKey, 21).View, 1);
    EXPECT_EQ(tree.ReportRights(RecycleBinKey, 0).View, 1);
    EXPECT_EQ(tree.ReportRights(21, 0).Print, 0);
}

TEST(ExplorerFolders, TheTreeHidesFoldersWithoutViewRightAndOrphans)
{
    TKestaSecurityControl s{};
    s.ReportAccess = 2; s.BillingReports = 0; s.ScheduleReports = 1;
    TFolderTree tree;
    tree.Build(Folders(), s);
    for (int hidden : {10, 11, 12, 50, 60}) EXPECT_FALSE(tree.Contains(hidden)) << hidden;   // 50 came from Billing
    for (int shown : {20, 21, 30, 40, 41, 51, RecycleBinKey}) EXPECT_TRUE(tree.Contains(shown)) << shown;
    // Sorted by name, the bin last; paths from the top folder down.
    const std::vector<int> top = tree.Find(RootFolderKey)->Children;
    EXPECT_EQ(top, (std::vector<int>{40, 30, 20, RecycleBinKey}));
    s.BillingReports = 1;
    tree.Build(Folders(), s);
    EXPECT_EQ(tree.Path(12), "Billing Reports\\Monthly\\Old");
    EXPECT_EQ(tree.Path(RecycleBinKey), "Recycle Bin");
    EXPECT_TRUE(tree.InRecycleBin(50));
    EXPECT_FALSE(tree.InRecycleBin(12));
    EXPECT_EQ(tree.Neighbour(20), RecycleBinKey);
    EXPECT_EQ(tree.Neighbour(12), 11);
}

TEST(ExplorerFolders, DropsFollowTheRightsOfSourceAndTarget)
{
    TKestaSecurityControl s{};
    s.ReportAccess = 2; s.BillingReports = 2; s.ScheduleReports = 1;
    TFolderTree tree;
    tree.Build(Folders(), s);
    const struct { int Folder, Target; bool Allowed; } folders[] = {
        {11, 11, false}, {11, 10, false},   // onto itself, onto its parent
        {11, 12, false},                    // below itself
        {11, 30, true},  {11, RecycleBinKey, true},
        {11, 21, false},                    // view 1 on the target
        {50, 10, true},                     // out of the bin
        {RootFolderKey, 30, false}, {RecycleBinKey, 30, false},
    };
    for (const auto &c : folders) EXPECT_EQ(CanDropFolder(tree, s, c.Folder, c.Target), c.Allowed) << c.Folder << " -> " << c.Target;
    TKestaSecurityControl viewer = s;
    viewer.ReportAccess = 1;
    tree.Build(Folders(), viewer);
    EXPECT_FALSE(CanDropFolder(tree, viewer, 11, 30));

    tree.Build(Folders(), s);
    EXPECT_TRUE(CanDropReport(tree, tree.Rights(11), 30));
    EXPECT_TRUE(CanDropReport(tree, tree.Rights(11), RecycleBinKey));
    EXPECT_FALSE(CanDropReport(tree, tree.Rights(11), 21));          // view 1 on the target
    EXPECT_FALSE(CanDropReport(tree, tree.Rights(21), 30));          // view 1 where it comes from
    EXPECT_FALSE(CanDropReport(tree, tree.Rights(11), RootFolderKey));
}

TEST(ExplorerFolders, ShowAllUserFoldersIsReadFromTheSameRecordPlaceAsTheSharedOne)
{
    TSecurityControl full{};
    full.ShowAllUserFolders = 2;
    full.ConvertAdmisison = 7;
    const TKestaSecurityControl k = ToKestaSecurity(full);
    EXPECT_EQ(int(k.ShowAllUserFolders), 2);
    EXPECT_EQ(sizeof k, 943u);
}

TEST(OutstandingClaims, ClaimsAgeInAverageMonthsBeforeTheFirstOfTheMonth)
{
    const TDateTime first = EncodeDate(2025, 3, 1);
    const struct { TDateTime Claim; int Days, Age; } cases[] = {
        {EncodeDate(2025, 3, 10), -1, 0},    // this month: current, no days
        {EncodeDate(2025, 3, 1), -1, 0},
        {EncodeDate(2025, 2, 28), 0, 0},     // the day before: less than one average month
        {first - 45, 1, 30}, {first - 61, 2, 60}, {first - 92, 3, 90}, {first - 125, 4, 120}, {first - 400, 13, 120},
    };
    for (const auto &c : cases) {
        int days = 99, age = 99;
        ClaimAge(c.Claim, first, days, age);
        EXPECT_EQ(days, c.Days) << double(first - c.Claim);
        EXPECT_EQ(age, c.Age) << double(first - c.Claim);
    }
    EXPECT_EQ(AgeDisplay(0), "Current");
    EXPECT_EQ(AgeDisplay(120), "120 Days");
}

TEST(Charts, SharesHaveFiveCharactersAndAYearThatNetsToZeroShowsZero)
{
    EXPECT_EQ(SharePercent(Currency(25), Currency(100)), "25.00");
    EXPECT_EQ(SharePercent(Currency(5), Currency(100)), " 5.00");
    EXPECT_EQ(SharePercent(Currency(100), Currency(100)), "100.0");
    EXPECT_EQ(SharePercent(Currency(50), Currency(0)), "0.00");    // receipts net to 0
    EXPECT_EQ(SharePercent(Currency(0), Currency(100)), "0.00");
}

TEST(DataDictionary, JoinConditionsAreStoredAsThreeCommaLists)
{
    QString f1, op, f2;
    JoinLists({{"x", "=", "y"}, {"z", "<>", "w"}}, f1, op, f2);
    EXPECT_EQ(f1, "x,z");
    EXPECT_EQ(op, "=,<>");
    EXPECT_EQ(f2, "y,w");
    std::vector<TJoinCondition> back;
    ASSERT_TRUE(SplitJoinLists(f1, op, f2, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].Operator, "<>");
    EXPECT_FALSE(SplitJoinLists("a,b", "=", "c,d", back));   // lists that do not pair up show no conditions
    EXPECT_TRUE(back.empty());
    EXPECT_FALSE(SplitJoinLists("", "", "", back));
}
