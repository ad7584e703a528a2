// Rendering: which text lands on which page at which position.
#include "ReportFixtures.h"
#include "ReportText.h"

#include <QBuffer>
#include <QDir>
#include <map>

using namespace fixtures;

namespace {

// Positions are millimetres from the top left corner of the paper, so an expected top is this
// margin plus the heights of the bands above plus the component's offset in its own band. The
// first detail row with offset 1 under the 10 mm header gives 6.35 + 10 + 1 = 17.35.
constexpr double M = 6.35;          // default margins
constexpr double PaperH = 279.4;    // Letter

// Page header 10 mm, detail 6 mm, page footer 8 mm with "Page N of M".
TReport ListReport(std::shared_ptr<TMemoryPipeline> rows)
{
    // The report comes back with a template that can still be edited, and the tests use that: they
    // change bands, groups and options first and call Generate afterwards.
    TReport r;
    r.SetFormatSettings(InvariantFormatSettings());
    r.Template.PageHeader = Band("Header", 10, {Label("lblTitle", "Claims", 0, 0)});
    // This name is the link between the body and its rows. It has to equal the name given to
    // SetDataPipeline below, or the detail band has no rows to walk through.
    r.Template.Body.Pipeline = "MainReportData";
    r.Template.Body.Detail = Band("Detail", 6, {Field("dbName", "NAME", 20, 1)});
    r.Template.PageFooter = Band("Footer", 8, {SysVar("sysPage", TSystemVar::PageNofM, 150, 2)});
    r.SetDataPipeline("MainReportData", rows);
    return r;
}

TEST(ReportLayout, BandsAndComponentsLandAtTheirPositions)
{
    // One group of three rows yields the texts A-1 to A-3: the group name, a dash and the row's
    // number within its group.
    TReport r = ListReport(GroupedRows({"A"}, 3));
    const auto doc = r.Generate();
    ASSERT_EQ(doc->PageCount(), 1);
    const TReportPage &p = doc->Pages[0];
    EXPECT_EQ(doc->PaperWidth, 215.9);
    EXPECT_EQ(doc->PaperHeight, PaperH);
    EXPECT_DOUBLE_EQ(Op(p, "Claims").Rect.left(), M);
    EXPECT_DOUBLE_EQ(Op(p, "Claims").Rect.top(), M);
    EXPECT_DOUBLE_EQ(Op(p, "A-1").Rect.left(), M + 20);
    EXPECT_DOUBLE_EQ(Op(p, "A-1").Rect.top(), M + 10 + 1);
    // Each further row adds the full 6 mm of the detail band, not the height of the text in it.
    EXPECT_DOUBLE_EQ(Op(p, "A-2").Rect.top(), M + 10 + 6 + 1);
    EXPECT_DOUBLE_EQ(Op(p, "A-3").Rect.top(), M + 10 + 12 + 1);
    // The page footer sits at the bottom margin.
    EXPECT_DOUBLE_EQ(Op(p, "Page 1 of 1").Rect.top(), PaperH - M - 8 + 2);
    // A draw operation keeps the name of the component it came from, which lets other tests tell
    // apart equal texts from different components.
    EXPECT_EQ(Op(p, "A-1").Component, "dbName");
}

TEST(ReportLayout, DetailRowsFlowOntoNewPagesWithPageNOfM)
{
    // 248.7 mm between header and footer hold 41 rows of 6 mm.
    TReport r = ListReport(GroupedRows({"A"}, 100));
    const auto doc = r.Generate();
    ASSERT_EQ(doc->PageCount(), 3);
    // 248.7 / 6 is 41.45 and a row is not split, so the pages take 41, 41 and 18 rows. Checking
    // 41, 42 and 83 pins down both page breaks.
    EXPECT_EQ(PageOf(*doc, "A-41"), 1);
    EXPECT_EQ(PageOf(*doc, "A-42"), 2);
    EXPECT_EQ(PageOf(*doc, "A-83"), 3);
    EXPECT_DOUBLE_EQ(Op(doc->Pages[1], "A-42").Rect.top(), M + 10 + 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Has(doc->Pages[size_t(i)], "Claims")) << i;   // the page header on every page
        EXPECT_TRUE(Has(doc->Pages[size_t(i)], QString("Page %1 of 3").arg(i + 1))) << i;
        // Page numbers start at 1 while the Pages index starts at 0. Without groups that reset the
        // numbering, number and position differ by exactly one.
        EXPECT_EQ(doc->Pages[size_t(i)].PageNo, i + 1);
        EXPECT_EQ(doc->Pages[size_t(i)].PageCount, 3);
    }
}

TEST(ReportLayout, PageSumsCountOnlyTheRecordsOfTheirPage)
{
    // Amounts 1..100, 41 records a page: the record that moves to the next page counts there.
    TReport r = ListReport(GroupedRows({"A"}, 100));
    // The footer is printed after the engine has met the row that no longer fits, so a sum that
    // had already taken in that row would show 903 on page 1 instead of 861.
    r.Template.PageFooter.Components.push_back(Calc("calcPage", "AMOUNT", TCalcType::Sum, TResetOn::Page, {}, 0, 2, "0"));
    // The same sum placed in the detail band prints its value after each row. On the last row of a
    // page it equals the footer's sum, which is why the checks below expect each total twice.
    TReportComponent running = Calc("calcRun", "AMOUNT", TCalcType::Sum, TResetOn::Page, {}, 100, 1, "0");
    r.Template.Body.Detail.Components.push_back(running);
    const auto doc = r.Generate();
    ASSERT_EQ(doc->PageCount(), 3);
    EXPECT_EQ(doc->Pages[0].FindText("861").size(), 2u);         // 1..41, running and in the footer
    // The footer is drawn after the rows, so the last match belongs to it.
    EXPECT_EQ(doc->Pages[0].FindText("861").back()->Component, "calcPage");
    EXPECT_TRUE(Has(doc->Pages[1], "42"));                        // the running sum starts again
    // The sum of 1..82 is 3403, less 861 for the first page gives 2542. The last page has 5050 -
    // 3403 = 1647.
    EXPECT_EQ(doc->Pages[1].FindText("2542").size(), 2u);         // 42..82, running and in the footer
    EXPECT_EQ(doc->Pages[2].FindText("1647").size(), 2u);         // 83..100
}

TEST(ReportLayout, ChildBandsFollowTheirBand)
{
    TReport r = ListReport(GroupedRows({"A"}, 3));
    // The child band has its own height of 4 mm, so a row with its note takes 10 mm.
    r.Template.Body.Detail.Children.push_back(Band("DetailNote", 4, {Label("lblNote", "note", 20, 0)}));
    // The script runs before the band prints for each record and compares the current row's
    // AMOUNT. Row 2 hides the band, and its child goes with it: the expected texts hold two notes,
    // not three.
    r.Template.Body.Detail.Events["BeforePrint"] = "Detail.Visible = MainReportData.AMOUNT != 2;";
    const auto doc = r.Generate();
    const TReportPage &p = doc->Pages[0];
    EXPECT_EQ(p.Texts(), QStringList({"Claims", "A-1", "note", "A-3", "note", "Page 1 of 1"}));
    EXPECT_DOUBLE_EQ(p.FindText("note")[0]->Rect.top(), M + 10 + 6);
    // The hidden second row takes no space. A-3 follows directly after the 6 + 4 mm of the first
    // row and its note.
    EXPECT_DOUBLE_EQ(Op(p, "A-3").Rect.top(), M + 10 + 10 + 1);
}

TEST(ReportLayout, PageHeaderAndFooterOptionsAndTitleSummaryPages)
{
    TReport r = ListReport(GroupedRows({"A"}, 2));
    // With the header left out, its 10 mm are not reserved either: the title starts right at the
    // top margin, as the check on Cover shows.
    r.Template.PageHeader.PrintOnFirstPage = false;
    // Whether a page is the last one is known only once the summary has been placed, and here the
    // summary opens that page itself. The page without a footer still counts in the "of 3" of the
    // others.
    r.Template.PageFooter.PrintOnLastPage = false;
    r.Template.Body.Title = Band("Title", 20, {Label("lblCover", "Cover", 0, 0)});
    // For the title, NewPage moves what follows it to the next page. For the summary below, it
    // moves the summary itself, so the rows stand alone on page 2.
    r.Template.Body.Title.NewPage = true;
    r.Template.Body.Summary = Band("Summary", 10, {Label("lblEnd", "The end", 0, 0)});
    r.Template.Body.Summary.NewPage = true;
    const auto doc = r.Generate();
    ASSERT_EQ(doc->PageCount(), 3);
    EXPECT_EQ(doc->Pages[0].Texts(), QStringList({"Cover", "Page 1 of 3"}));
    EXPECT_DOUBLE_EQ(Op(doc->Pages[0], "Cover").Rect.top(), M);
    EXPECT_EQ(doc->Pages[1].Texts(), QStringList({"Claims", "A-1", "A-2", "Page 2 of 3"}));
    EXPECT_EQ(doc->Pages[2].Texts(), QStringList({"Claims", "The end"}));
}

// Group on GRP: header "Group" + GRP, footer with the group's sum, summary with the grand total and count.
TReport GroupReport(std::shared_ptr<TMemoryPipeline> rows)
{
    // The list's header, detail and footer are kept, so a group adds only its own two bands of 7
    // mm to the heights known from ListReport.
    TReport r = ListReport(rows);
    TReportGroup g;
    g.Name = "grpRegion";
    // A group ends when the value of this field differs from the previous row's, so the rows have
    // to arrive with equal values next to each other.
    g.BreakField = "GRP";
    g.Header = Band("GroupHeader", 7, {Field("dbGroup", "GRP", 0, 1)});
    // The reset names its group explicitly, and the name must match g.Name above. The sum then
    // starts again at each break, while the two report-wide calculations in the summary run on.
    g.Footer = Band("GroupFooter", 7, {Calc("calcGroup", "AMOUNT", TCalcType::Sum, TResetOn::Group, "grpRegion", 100, 1, "0.00")});
    r.Template.Body.Groups.push_back(g);
    r.Template.Body.Summary = Band("Summary", 7, {Calc("calcTotal", "AMOUNT", TCalcType::Sum, TResetOn::Report, {}, 100, 1, "#,0.00"),
                                                  Calc("calcCount", {}, TCalcType::Count, TResetOn::Report, {}, 150, 1)});
    return r;
}

TEST(ReportGroups, BreaksPrintHeadersFootersAndSums)
{
    TReport r = GroupReport(GroupedRows({"East", "North", "West"}, 3));
    const auto doc = r.Generate();
    ASSERT_EQ(doc->PageCount(), 1);
    const TReportPage &p = doc->Pages[0];
    // AMOUNT restarts at 1 in each group, so every group sums to 1 + 2 + 3 = 6 and the report to
    // 18. The order of the texts also proves that a footer prints before the next group's header.
    EXPECT_EQ(p.Texts(), QStringList({"Claims", "East", "East-1", "East-2", "East-3", "6.00", "North", "North-1", "North-2",
                                      "North-3", "6.00", "West", "West-1", "West-2", "West-3", "6.00", "18.00", "9",
                                      "Page 1 of 1"}));
    // Header 7, three rows of 6, footer 7 per group.
    const double top = M + 10;
    EXPECT_DOUBLE_EQ(Op(p, "East").Rect.top(), top + 1);
    EXPECT_DOUBLE_EQ(Op(p, "East-1").Rect.top(), top + 7 + 1);
    EXPECT_DOUBLE_EQ(Op(p, "North").Rect.top(), top + 7 + 18 + 7 + 1);
    // One group is 7 + 18 + 7 = 32 mm high, so the summary starts 96 mm below the page header.
    EXPECT_DOUBLE_EQ(Op(p, "18.00").Rect.top(), top + 3 * 32 + 1);
    // The operation carries the unformatted value next to its text, so a consumer need not parse
    // "18.00" back into a number.
    EXPECT_EQ(Op(p, "18.00").Value.toDouble(), 18.0);
}

TEST(ReportGroups, NewPageKeepTogetherAndThreshold)
{
    {
        TReport r = GroupReport(GroupedRows({"East", "North", "West"}, 3));
        // A new page is started between groups only. Doing so before the first one as well would
        // leave a page with nothing but the page header and footer.
        r.Template.Body.Groups[0].NewPage = true;
        const auto doc = r.Generate();
        ASSERT_EQ(doc->PageCount(), 3);
        EXPECT_EQ(PageOf(*doc, "East"), 1);   // the first group follows the page header
        EXPECT_EQ(PageOf(*doc, "North"), 2);
        EXPECT_EQ(PageOf(*doc, "West-3"), 3);
        EXPECT_DOUBLE_EQ(Op(doc->Pages[1], "North").Rect.top(), M + 10 + 1);
    }
    {
        // East takes 16.35 + 194 mm; North (30 rows, 194 mm) no longer fits below it and moves whole.
        TReport r = GroupReport(GroupedRows({"East", "North"}, 30));
        // The same report is generated twice with one option changed. This works because each run
        // starts again from the first row with fresh totals.
        const auto loose = r.Generate();
        EXPECT_EQ(PageOf(*loose, "North"), 1);
        // A group is 7 + 180 + 7 = 194 mm high. It fits on an empty page with 248.7 mm, but not in
        // the 54.7 mm that East leaves.
        r.Template.Body.Groups[0].KeepTogether = true;
        const auto kept = r.Generate();
        EXPECT_EQ(PageOf(*kept, "North"), 2);
        EXPECT_EQ(PageOf(*kept, "North-1"), 2);
        EXPECT_DOUBLE_EQ(Op(kept->Pages[1], "North").Rect.top(), M + 10 + 1);
        // The sums and counts are those of one pass through each group.
        EXPECT_TRUE(Has(kept->Pages[1], "930.00")) << kept->Pages[1].Texts().join(" ").toStdString();
        EXPECT_TRUE(Has(kept->Pages[1], "60"));
        EXPECT_EQ(kept->Pages[0].FindText("465.00").size(), 1u);
    }
    {
        // 34 rows of East leave 248.7 - 218 = 30.7 mm: enough for North's header, not for the threshold.
        TReport r = GroupReport(GroupedRows({"East", "North"}, 34));
        // PageOf returns a plain number, so the document may be a temporary that is gone at the
        // end of the statement.
        EXPECT_EQ(PageOf(*r.Generate(), "North"), 1);
        // The threshold is the space that must remain for a group to start on the current page.
        // 30.7 mm is less than 35, so North moves even though its header would fit.
        r.Template.Body.Groups[0].NewPageThreshold = 35;
        EXPECT_EQ(PageOf(*r.Generate(), "North"), 2);
    }
}

TEST(ReportGroups, ResetPageNoCountsPagesPerGroupAndHeadersReprint)
{
    TReport r = GroupReport(GroupedRows({"East", "West"}, 50));
    // This also starts West on a new page although NewPage is not set, since one page cannot carry
    // the numbers of two groups.
    r.Template.Body.Groups[0].ResetPageNo = true;
    r.Template.Body.Groups[0].ReprintHeader = true;
    const auto doc = r.Generate();
    // Under the 7 mm group header a page has room for 40 rows. The other 10 go to a second page
    // below the reprinted header, which makes two pages per group.
    ASSERT_EQ(doc->PageCount(), 4);
    const QStringList expected = {"Page 1 of 2", "Page 2 of 2", "Page 1 of 2", "Page 2 of 2"};
    // The total in "of 2" is that of the group, so the text can be completed only when the group's
    // last page is known.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Has(doc->Pages[size_t(i)], expected[i])) << doc->Pages[size_t(i)].Texts().join(" ").toStdString();
    // The header of a group that continues is printed again below the page header.
    EXPECT_DOUBLE_EQ(Op(doc->Pages[1], "East").Rect.top(), M + 10 + 1);
    EXPECT_EQ(PageOf(*doc, "West"), 3);
    // PageNo is the number within the group, while PageOf counts pages through the whole document:
    // West is on page 3 there and numbered 1 here.
    EXPECT_EQ(doc->Pages[2].PageNo, 1);
}

TEST(ReportComponents, RepeatedValuesAreSuppressedUntilTheNextPage)
{
    TReport r = ListReport(GroupedRows({"A", "B"}, 30));
    TReportComponent grp = Field("dbGrp", "GRP", 0, 1, 15);
    // The value prints when it differs from the row before, and once more at the top of a page.
    // Page 1 holds 30 rows of A and 11 of B, page 2 the other 19 of B.
    grp.SuppressRepeated = true;
    r.Template.Body.Detail.Components.push_back(grp);
    const auto doc = r.Generate();
    ASSERT_EQ(doc->PageCount(), 2);
    // A count of one also shows that FindText compares whole texts by default, otherwise A-1 to
    // A-30 would match too.
    EXPECT_EQ(doc->Pages[0].FindText("A").size(), 1u);
    EXPECT_EQ(doc->Pages[0].FindText("B").size(), 1u);
    EXPECT_EQ(doc->Pages[1].FindText("B").size(), 1u);   // shown again at the top of a page
}

TEST(ReportComponents, StretchedMemoPushesLaterComponentsAndBandsDown)
{
    auto rows = std::make_shared<TMemoryPipeline>(QList<TPipelineField>{{"NOTE", TReportFieldType::Memo}});
    const QString longText = "The patient was seen for a follow-up visit after surgery and is recovering well without "
                             "complications of any kind; sutures were removed and a new appointment was set.";
    rows->AppendRow({longText});
    rows->AppendRow({"Short"});
    TReport r;
    r.Template.Body.Pipeline = "MainReportData";
    // The memo is designed 40 mm wide and 5 mm high. Both numbers return in the expectations: the
    // width for wrapping, the height as the part that is not growth.
    TReportComponent memo = Field("memNote", "NOTE", 0, 0, 40, 5);
    memo.Kind = TComponentKind::Memo;
    memo.WordWrap = true;
    memo.Stretch = true;
    // Both labels start at or below the memo's designed bottom edge. Only Below shares its
    // horizontal range; Side begins at 50, right of the memo's 40 mm, and therefore stays in
    // place.
    r.Template.Body.Detail = Band("Detail", 8, {memo, Label("lblBelow", "Below", 0, 5), Label("lblSide", "Side", 50, 6)});
    r.SetDataPipeline("MainReportData", rows);
    const auto doc = r.Generate();
    ASSERT_EQ(doc->PageCount(), 1);
    const TReportPage &p = doc->Pages[0];

    const double line = reporttext::LineHeight(memo.Font);
    // The expected lines come from the same text functions with the same font and width, so the
    // test does not depend on the fonts installed on a machine.
    const QStringList lines = reporttext::WrapText(longText, memo.Font, 40, true);
    // Without several lines there would be no real growth, and the position checks below would
    // prove nothing.
    ASSERT_GT(lines.size(), 3);
    const double growth = lines.size() * line - 5;
    // Each wrapped line is a draw operation of its own, one line height below the previous one.
    EXPECT_DOUBLE_EQ(Op(p, lines[0]).Rect.top(), M);
    EXPECT_DOUBLE_EQ(Op(p, lines[1]).Rect.top(), M + line);
    // Below the memo: moved down by its growth; beside it: where it was.
    const auto below = p.FindText("Below");
    ASSERT_EQ(below.size(), 2u);
    EXPECT_NEAR(below[0]->Rect.top(), M + 5 + growth, 1e-9);
    EXPECT_NEAR(p.FindText("Side")[0]->Rect.top(), M + 6, 1e-9);
    // The next record starts after the grown band.
    EXPECT_NEAR(Op(p, "Short").Rect.top(), M + 8 + growth, 1e-9);
    // The growth belongs to one record: in the second band, where the text is short, the label is
    // back at its designed offset of 5.
    EXPECT_NEAR(below[1]->Rect.top(), M + 8 + growth + 5, 1e-9);
}

TEST(ReportComponents, AMemoLongerThanAPageContinuesOnTheNextPages)
{
    auto rows = std::make_shared<TMemoryPipeline>(QList<TPipelineField>{{"NOTE", TReportFieldType::Memo}});
    QStringList paragraphs;
    for (int i = 1; i <= 120; ++i) paragraphs << QString("Line %1").arg(i);
    rows->AppendRow({paragraphs.join('\n')});
    TReport r = ListReport(rows);
    TReportComponent memo = Field("memNote", "NOTE", 0, 0, 80, 5);
    memo.Kind = TComponentKind::Memo;
    memo.Stretch = true;
    // The detail band of ListReport is replaced because these rows have only a NOTE field.
    r.Template.Body.Detail = Band("Detail", 6, {memo});
    const auto doc = r.Generate();
    const double line = reporttext::LineHeight(memo.Font);
    // The available height is the same 248.7 mm as for rows. The tiny addition keeps a quotient
    // such as 49.9999999999 from being cut down to 49.
    const int perPage = int((PaperH - M - 8 - (M + 10)) / line + 1e-9);
    // This is division rounded up: with 50 lines a page, (120 + 49) / 50 gives 3 pages.
    ASSERT_EQ(doc->PageCount(), (120 + perPage - 1) / perPage);
    EXPECT_EQ(PageOf(*doc, QString("Line %1").arg(perPage)), 1);
    EXPECT_EQ(PageOf(*doc, QString("Line %1").arg(perPage + 1)), 2);
    // The continued memo starts at the top of the band area, directly below the page header.
    EXPECT_DOUBLE_EQ(Op(doc->Pages[1], QString("Line %1").arg(perPage + 1)).Rect.top(), M + 10);
    int count = 0;
    // The second argument makes FindText accept texts that only contain part of what is sought.
    // The total of 120 shows that no line is lost or drawn twice at a page break.
    for (const auto &p : doc->Pages) count += int(p.FindText("Line ", true).size());
    EXPECT_EQ(count, 120);
}

TEST(ReportSubReports, LinkedRowsPrintUnderTheirMasterAndPushTheBandDown)
{
    auto invoices = std::make_shared<TMemoryPipeline>(QList<TPipelineField>{{"INVOICENO", TReportFieldType::String}, {"NAME", TReportFieldType::String}});
    invoices->AppendRow({"100", "Doe"});
    invoices->AppendRow({"101", "Roe"});
    invoices->AppendRow({"102", "Poe"});
    auto lines = std::make_shared<TMemoryPipeline>(QList<TPipelineField>{
        {"INVOICENO", TReportFieldType::String}, {"ITEM", TReportFieldType::String}, {"AMT", TReportFieldType::Currency}});
    // The lines of both invoices are mixed on purpose. Only the link on INVOICENO can sort them
    // under their masters, and within an invoice they keep the order of the rows.
    lines->AppendRow({"101", "X-ray", QVariant::fromValue(Currency::FromDouble(50))});
    lines->AppendRow({"100", "Visit", QVariant::fromValue(Currency::FromDouble(80))});
    lines->AppendRow({"101", "Lab", QVariant::fromValue(Currency::FromDouble(12.5))});
    lines->AppendRow({"100", "Dressing", QVariant::fromValue(Currency::FromDouble(7.25))});
    lines->AppendRow({"101", "Cast", QVariant::fromValue(Currency::FromDouble(30))});

    TReport r;
    r.SetFormatSettings(InvariantFormatSettings());
    r.Template.Body.Pipeline = "MainReportData";
    TPipelineDef def;
    def.Name = "Lines";
    def.Master = "MainReportData";
    // The pair names the linked fields of the two pipelines. For each invoice only the lines with
    // an equal number are printed.
    def.Links.push_back({"INVOICENO", "INVOICENO"});
    r.Template.Pipelines.push_back(def);
    TReportComponent sub;
    sub.Kind = TComponentKind::SubReport;
    sub.Name = "subLines";
    sub.Left = 10;
    sub.Top = 6;
    sub.Width = 150;
    // The designed 5 mm is only a starting height. Doe's sub-report needs 20 mm and adds 15, while
    // Poe's prints nothing and gives its 5 mm up, so the label designed at 11 mm moves to 26 and
    // to 6.
    sub.Height = 5;
    sub.SubBody().Pipeline = "Lines";
    sub.SubBody().Title = Band("LinesTitle", 5, {Label("lblItem", "Item", 0, 0)});
    sub.SubBody().Detail = Band("LinesDetail", 5, {Field("dbItem", "ITEM", 0, 0), Field("dbAmt", "AMT", 60, 0)});
    sub.SubBody().Detail.Components.back().DisplayFormat = "#,0.00";
    // Report here means the sub-report's own run: the sum starts again for each invoice, giving 80
    // + 7.25 = 87.25 and then 50 + 12.5 + 30 = 92.50.
    sub.SubBody().Summary = Band("LinesSummary", 5, {Calc("calcLines", "AMT", TCalcType::Sum, TResetOn::Report, {}, 60, 0, "$#,0.00")});
    r.Template.Body.Detail = Band("Detail", 14, {Field("dbName", "NAME", 0, 0), sub, Label("lblEnd", "End of invoice", 0, 11)});
    r.Template.Body.Summary = Band("Summary", 5, {Calc("calcAll", "AMT", TCalcType::Sum, TResetOn::Report, {}, 60, 0, "0.00")});
    // The summary belongs to the invoices, which have no AMT field, so the total has to name its
    // pipeline. It collects the lines over all runs of the sub-report: 87.25 + 92.50 = 179.75.
    r.Template.Body.Summary.Components.back().Pipeline = "Lines";
    r.SetDataPipeline("MainReportData", invoices);
    r.SetDataPipeline("Lines", lines);

    const auto doc = r.Generate();
    ASSERT_EQ(doc->PageCount(), 1);
    const TReportPage &p = doc->Pages[0];
    EXPECT_EQ(p.Texts(), QStringList({"Doe", "Item", "Visit", "80.00", "Dressing", "7.25", "$87.25", "End of invoice",
                                      "Roe", "Item", "X-ray", "50.00", "Lab", "12.50", "Cast", "30.00", "$92.50",
                                      "End of invoice", "Poe", "End of invoice", "179.75"}));
    // Doe's band: sub-report from 6 mm (title, two lines, summary: 20 mm), then what lay below it.
    EXPECT_DOUBLE_EQ(Op(p, "Visit").Rect.left(), M + 10);
    EXPECT_DOUBLE_EQ(Op(p, "Visit").Rect.top(), M + 6 + 5);
    EXPECT_DOUBLE_EQ(p.FindText("End of invoice")[0]->Rect.top(), M + 6 + 20);
    // The band grew by the sub-report's 15 extra millimetres.
    EXPECT_DOUBLE_EQ(Op(p, "Roe").Rect.top(), M + 14 + 15);
    // Poe has no lines: nothing of the sub-report, and the band keeps its own height.
    EXPECT_DOUBLE_EQ(p.FindText("End of invoice")[2]->Rect.top(), Op(p, "Poe").Rect.top() + 6);
}

TEST(ReportNoData, BlankPageNoPagesOrMessage)
{
    auto empty = GroupedRows({}, 0);
    TReport r = GroupReport(empty);
    r.Template.Body.Title = Band("Title", 10, {Label("lblTitle2", "Unsent Claims", 0, 0)});
    auto doc = r.Generate();
    ASSERT_EQ(doc->PageCount(), 1);
    // By default a report without rows still prints its fixed bands and zero totals. There is no
    // group header, because no row ever opened a group.
    EXPECT_EQ(doc->Pages[0].Texts(), QStringList({"Claims", "Unsent Claims", "0.00", "0", "Page 1 of 1"}));

    r.Template.NoData = TNoDataBehavior::NoPages;
    EXPECT_EQ(r.Generate()->PageCount(), 0);
    // Print reports false when there was nothing to print. The next check, that no message was
    // shown, has to come before the Message case adds one.
    EXPECT_FALSE(r.Print());
    EXPECT_TRUE(testsupport::Shown().empty());

    r.Template.NoData = TNoDataBehavior::Message;
    EXPECT_FALSE(r.Print());
    EXPECT_EQ(testsupport::ShownTexts(), QStringList({NoDataText}));
}

TEST(ReportComponents, FormatsCheckBoxesLinesShapesAndBarcodes)
{
    auto rows = std::make_shared<TMemoryPipeline>(QList<TPipelineField>{
        {"PAID", TReportFieldType::String}, {"DOS", TReportFieldType::Date}, {"CODE", TReportFieldType::String}, {"FLAG", TReportFieldType::Boolean}});
    rows->AppendRow({"T", QDate(2024, 3, 5), "ABC-123", true});
    rows->AppendRow({"F", QVariant(), "X1", false});
    TReport r;
    r.SetFormatSettings(InvariantFormatSettings());
    r.Template.Body.Pipeline = "MainReportData";
    // The check box reads a text field: "T" sets it and "F" leaves it empty, in the order of the
    // rows.
    TReportComponent check = Field("chkPaid", "PAID", 0, 0, 4, 4);
    check.Kind = TComponentKind::CheckBox;
    TReportComponent date = Field("dbDos", "DOS", 10, 0);
    date.DisplayFormat = "mm/dd/yyyy";
    TReportComponent flag = Field("dbFlag", "FLAG", 60, 0);
    // The two halves are the texts for true and false.
    flag.DisplayFormat = "Yes;No";
    TReportComponent line = Label("ln", {}, 0, 9, 100, 1);
    line.Kind = TComponentKind::Line;
    line.LinePosition = TLinePosition::Bottom;
    TReportComponent bar = Field("bcCode", "CODE", 100, 0, 60, 12);
    bar.Kind = TComponentKind::Barcode;
    bar.BarcodeType = TBarcodeType::Code39;
    r.Template.Body.Detail = Band("Detail", 15, {check, date, flag, line, bar});
    r.SetDataPipeline("MainReportData", rows);
    const auto doc = r.Generate();
    const TReportPage &p = doc->Pages[0];
    std::vector<bool> checks;
    int bars = 0;
    for (const auto &op : p.Ops) {
        if (op.Kind == TDrawKind::CheckBox) checks.push_back(op.Checked);
        if (op.Kind == TDrawKind::Rect && op.Component == "bcCode") ++bars;
        if (op.Kind == TDrawKind::Line) {
            EXPECT_DOUBLE_EQ(op.Rect.top(), op.Rect.bottom());
            EXPECT_DOUBLE_EQ(op.Rect.width(), 100);
        }
    }
    EXPECT_EQ(checks, std::vector<bool>({true, false}));
    // ABC-123 has 7 characters and X1 has 2. With start and stop that is 9 and 4 characters, so 45
    // + 20 = 65 rectangles.
    EXPECT_EQ(bars, 5 * (2 + 7) + 5 * (2 + 2));   // five bars per Code 39 character, with the * start and stop
    EXPECT_TRUE(Has(p, "03/05/2024"));
    EXPECT_TRUE(Has(p, "Yes"));
    EXPECT_TRUE(Has(p, "No"));
    EXPECT_TRUE(Has(p, "ABC-123"));   // the barcode's human-readable line
}

TEST(ReportComponents, ImagesFromAFileOrABlobField)
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString file = QDir(testsupport::TempDir()).filePath("logo.png");
    ASSERT_TRUE(picture.save(file));
    // The buffer writes into this array, so the array is declared first to outlive it, and the row
    // takes its value only after the picture has been saved.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");

    auto rows = std::make_shared<TMemoryPipeline>(QList<TPipelineField>{{"PHOTO", TReportFieldType::Blob}});
    rows->AppendRow({png});
    rows->AppendRow({QVariant()});
    TReport r;
    r.Template.Body.Pipeline = "MainReportData";
    TReportComponent logo = Label("imgLogo", {}, 0, 0, 30, 30);
    logo.Kind = TComponentKind::Image;
    logo.FileName = file;
    TReportComponent photo = Field("imgPhoto", "PHOTO", 40, 0, 30, 30);
    photo.Kind = TComponentKind::Image;
    r.Template.Body.Detail = Band("Detail", 32, {logo, photo});
    r.SetDataPipeline("MainReportData", rows);
    const auto doc = r.Generate();
    std::vector<QString> images;
    for (const auto &op : doc->Pages[0].Ops)
        if (op.Kind == TDrawKind::Image) {
            images.push_back(op.Component);
            // The picture keeps its size in pixels; the 30 mm frame of the component does not
            // change the image itself.
            EXPECT_EQ(op.Image.size(), QSize(40, 20));
        }
    EXPECT_EQ(images, std::vector<QString>({"imgLogo", "imgPhoto", "imgLogo"}));   // no picture in the empty field
}

TEST(Barcodes, PatternsHaveTheirModuleCounts)
{
    // Code 128: 11 modules per symbol, 13 for the stop; start B, data, check symbol, stop.
    const auto c128 = barcode::Encode(TBarcodeType::Code128, "A1");
    int modules = 0;
    for (int w : c128) modules += w;
    // The list holds the widths of bars and spaces in turn. Start, A, 1 and the check symbol are
    // four symbols of 11 modules, and the stop adds 13: 57.
    EXPECT_EQ(modules, 11 * 4 + 13);
    EXPECT_EQ(std::vector<int>(c128.begin(), c128.begin() + 6), std::vector<int>({2, 1, 1, 2, 1, 4}));   // start B
    // 'A' = 33, '1' = 17; check (104 + 33 + 2 * 17) % 103 = 68.
    EXPECT_EQ(std::vector<int>(c128.begin() + 18, c128.begin() + 24), std::vector<int>({1, 4, 1, 2, 2, 1}));
    EXPECT_THROW(barcode::Encode(TBarcodeType::Code128, QString::fromUtf8("é")), EReportError);
    // Code 39: 9 elements (3 wide) per character and a narrow gap between characters.
    const auto c39 = barcode::Encode(TBarcodeType::Code39, "a-1");
    // Three characters and the two asterisks make five, with four gaps between them: 49 elements.
    // The lower-case letter is accepted, unlike the underscore below.
    EXPECT_EQ(c39.size(), size_t(5 * 9 + 4));
    EXPECT_EQ(std::count(c39.begin(), c39.end(), 3), 5 * 3);
    EXPECT_THROW(barcode::Encode(TBarcodeType::Code39, "a_b"), EReportError);
}

TEST(ReportGroups, AThousandRowsKeptTogetherPrintEachGroupWholeOnOnePage)
{
    QStringList groups;
    for (int i = 0; i < 50; ++i) groups << QString("G%1").arg(i, 2, 10, QChar('0'));
    TReport r = GroupReport(GroupedRows(groups, 20));
    // A group needs 7 + 120 + 7 = 134 mm. Two of them exceed the 248.7 mm of a page, so every
    // group ends up on a page of its own.
    r.Template.Body.Groups[0].KeepTogether = true;
    const auto doc = r.Generate();
    const int pages = doc->PageCount();
    ASSERT_GT(pages, 20);
    // Each group's header, its twenty rows and its footer (a sum of 1..20) on the page of the header, once.
    std::map<QString, int> pageOf;
    for (const TReportPage &page : doc->Pages) {
        int headers = 0;
        for (const QString &text : page.Texts()) {
            // "G07-3" gives G07 and a bare header gives itself. Other texts, such as the page
            // title or the sums, are not in the list and are skipped.
            const QString group = text.section('-', 0, 0);
            if (!groups.contains(group)) continue;
            // emplace does not overwrite an existing entry, so a text printed a second time is
            // reported here.
            EXPECT_TRUE(pageOf.emplace(text, page.AbsoluteNo).second) << text.toStdString() << " printed twice";
            if (text == group) ++headers;
            else EXPECT_EQ(pageOf[text], pageOf[group]) << text.toStdString() << " left its group's page";
        }
        // A footer's sum is the same 210 for all groups, so it cannot be tied to one by its text.
        // As many footers as headers on a page is the proof.
        EXPECT_EQ(int(page.FindText("210.00").size()), headers) << "page " << page.AbsoluteNo;
    }
    EXPECT_EQ(pageOf.size(), size_t(50 * 21));
    // A single arg call replaces both places of %1, so the last page must read its own number as
    // the total.
    EXPECT_EQ(doc->Pages.back().FindText(QString("Page %1 of %1").arg(pages)).size(), size_t(1));
}

} // namespace

TEST(ReportNoData, ADetailBandWithoutItsRowsSaysSoInsteadOfPrintingOne)
{
    // Fields of a pipeline dropped onto a detail band that prints no pipeline's rows: one row would print.
    TReport r;
    // Two groups of two rows make four records. The message appears only because there is more
    // than one, as the last case shows.
    r.SetDataPipeline("Patients", GroupedRows({"X", "Y"}, 2));
    TReportComponent name = Field("dbName", "NAME", 0, 0);
    name.Pipeline = "Patients";
    r.Template.Body.Detail = Band("Detail", 6, {name});
    // The whole message is compared, so its wording, including the pipeline's name, is part of
    // what the test fixes.
    EXPECT_EQ(GenerateError(r), "The detail band has no data pipeline, so it would print only the first of the rows of Patients: "
                                "choose Patients as the Pipeline of the detail band.");
    // A total of a pipeline no band prints would be nothing.
    r.Template.Body.Detail.Components.clear();
    TReportComponent sum = Calc("sumAmount", "AMOUNT", TCalcType::Sum, TResetOn::Report, {}, 0, 0);
    sum.Pipeline = "Patients";
    r.Template.Body.Summary = Band("Summary", 6, {sum});
    EXPECT_EQ(GenerateError(r), "sumAmount totals the pipeline Patients, but no band prints its rows: choose Patients as the Pipeline "
                                "of the detail band.");
    // With its rows the report prints them all; a single row printed once stays as it was.
    r.Template.Body.Pipeline = "Patients";
    EXPECT_EQ(r.Generate()->PageCount(), 1);
    r.Template.Body.Pipeline.clear();
    // The empty band removes the total, which without a detail pipeline would bring back the
    // second error.
    r.Template.Body.Summary = Band("Summary", 0);
    r.Template.Body.Detail = Band("Detail", 6, {name});
    r.SetDataPipeline("Patients", GroupedRows({"X"}, 1));
    EXPECT_TRUE(Has(r.Generate()->Pages[0], "X-1"));
}
