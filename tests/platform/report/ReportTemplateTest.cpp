// The stored template: a versioned JSON document.
#include "ReportFixtures.h"

using namespace fixtures;

namespace {

TEST(ReportTemplate, DefaultsAreLetterPaperWithQuarterInchMargins)
{
    const TReportTemplate t;
    EXPECT_EQ(t.Page.PaperName, "Letter");
    EXPECT_DOUBLE_EQ(t.Page.Width(), 215.9);
    EXPECT_DOUBLE_EQ(t.Page.Height(), 279.4);
    for (double m : {t.Page.MarginLeft, t.Page.MarginTop, t.Page.MarginRight, t.Page.MarginBottom}) EXPECT_DOUBLE_EQ(m, 6.35);
    EXPECT_EQ(t.Device, TDeviceType::Screen);
    EXPECT_EQ(t.PreviewZoom, TZoomSetting::PageWidth);
    EXPECT_TRUE(t.PreviewMaximized);
    TPageSetup p;
    p.Landscape = true;
    ASSERT_TRUE(p.SetPaper("a4"));
    EXPECT_DOUBLE_EQ(p.Width(), 297);
    EXPECT_FALSE(p.SetPaper("Tabloid Extra"));
}

TEST(ReportTemplate, SavesAndLoadsEveryPart)
{
    TReportTemplate t;
    t.Name = "ItemizedBill";
    t.Page.SetPaper("Legal");
    t.Page.MarginLeft = 10;
    t.Device = TDeviceType::Printer;
    t.ShowPrintDialog = false;
    t.NoData = TNoDataBehavior::Message;
    t.Parameters.push_back({"INVOICENO", TReportFieldType::String, QString("A-100")});
    t.Pipelines.push_back({"Lines", TPipelineSource::Sql, "SELECT * FROM TX WHERE INVOICENO = :INVOICENO", "MainReportData",
                           {{"INVOICENO", "INVOICENO"}}});
    t.GlobalScript = "var n = 0;";
    t.Events["BeforeGenerate"] = "n = 1;";
    t.PageHeader = Band("Header", 20, {Label("lblTitle", "Itemized Bill", 0, 0)});
    t.PageHeader.Components[0].Font.Bold = true;
    t.PageHeader.Components[0].Font.Color = QColor("#336699");
    t.PageHeader.Components[0].Align = THAlign::Center;
    t.Body.Pipeline = "MainReportData";
    TReportComponent sub;
    sub.Kind = TComponentKind::SubReport;
    sub.Name = "subLines";
    sub.SubBody().Pipeline = "Lines";
    sub.SubBody().Detail = Band("LineDetail", 5, {Field("dbItem", "ITEMDESC", 0, 0)});
    TReportGroup g;
    g.Name = "grpRev";
    g.BreakField = "REVCODE";
    g.KeepTogether = true;
    g.NewPageThreshold = 25.4;
    g.Footer = Band("RevFooter", 5, {Calc("calcRev", "LINETOTAL", TCalcType::Sum, TResetOn::Group, "grpRev", 100, 0, "#,0.00;(#,0.00)")});
    sub.SubBody().Groups.push_back(g);
    t.Body.Detail = Band("Detail", 12, {sub});
    t.Body.Detail.Events["BeforePrint"] = "Detail.Visible = true;";
    t.Body.Detail.Children.push_back(Band("DetailChild", 4, {Label("lblNote", "Note", 0, 0)}));

    const QByteArray json = t.ToJson();
    const TReportTemplate back = TReportTemplate::FromJson(json);
    EXPECT_EQ(back.ToJson(), json);
    EXPECT_EQ(back.Page.PaperName, "Legal");
    EXPECT_DOUBLE_EQ(back.Page.MarginLeft, 10);
    EXPECT_DOUBLE_EQ(back.Page.MarginTop, 6.35);
    EXPECT_EQ(back.Pipelines[0].Links[0].MasterField, "INVOICENO");
    EXPECT_EQ(back.Parameters[0].Value.toString(), "A-100");
    const TReportComponent &s = back.Body.Detail.Components[0];
    ASSERT_EQ(s.Kind, TComponentKind::SubReport);
    EXPECT_EQ(s.SubBody().Groups[0].Footer.Components[0].DisplayFormat, "#,0.00;(#,0.00)");
    EXPECT_TRUE(s.SubBody().Groups[0].KeepTogether);
    EXPECT_EQ(back.PageHeader.Components[0].Font.Color, QColor("#336699"));
    EXPECT_EQ(back.Body.Detail.Children[0].Components[0].Text, "Note");
    EXPECT_EQ(back.Body.Detail.Events["BeforePrint"], "Detail.Visible = true;");
    // Defaults are left out of the document.
    EXPECT_FALSE(json.contains("\"Italic\""));
}

TEST(ReportTemplate, OtherLayoutsAreRefused)
{
    struct TCase { QByteArray Blob; QString Message; };
    const TCase cases[] = {
        {QByteArray("\x00\x01 binary layout", 16), "The stored layout is not a report template of this program."},
        {"{\"Format\": \"Other\"}", "The stored layout is not a report template of this program."},
        {"{\"Format\": \"VelmoraReport\", \"Version\": 2}", "The report template has version 2; this program reads versions up to 1."},
        {"{\"Format\": \"VelmoraReport\", \"Version\": 1, \"Body\": {\"Detail\": {\"Components\": [{\"Type\": \"Gauge\"}]}}}",
         "Invalid report template: unknown Type \"Gauge\""},
    };
    for (const auto &c : cases) {
        try {
            TReport r;
            r.LoadTemplate(c.Blob);
            ADD_FAILURE() << c.Blob.toStdString();
        } catch (const EReportError &e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
}

TEST(ReportTemplate, NamesMustBeUniqueAndUsable)
{
    struct TCase { QString First, Second, Message; };
    const TCase cases[] = {
        {"lblA", "lblA", "The name \"lblA\" is used twice in the report."},
        {"lbl A", "lblB", "The component name \"lbl A\" is not a valid name (letters, digits and _)."},
        {"Report", "lblB", "The component name \"Report\" is reserved."},
        {"MainReportData", "lblB", "The name \"MainReportData\" is used twice in the report."},
    };
    for (const auto &c : cases) {
        TReport r;
        r.Template.Body.Pipeline = "MainReportData";
        r.Template.Body.Detail = Band("Detail", 5, {Label(c.First, "a", 0, 0), Label(c.Second, "b", 0, 0)});
        r.SetDataPipeline("MainReportData", GroupedRows({"A"}, 1));
        try {
            r.Generate();
            ADD_FAILURE() << c.Message.toStdString();
        } catch (const EReportError &e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
    TReport r;
    r.Template.Body.Pipeline = "Missing";
    try {
        r.Generate();
        ADD_FAILURE();
    } catch (const EReportError &e) {
        EXPECT_EQ(e.Message(), "The report uses the data pipeline Missing, which it does not have.");
    }
}

} // namespace
