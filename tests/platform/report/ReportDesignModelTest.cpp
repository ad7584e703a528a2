// The designer's editing operations, without any window.

#include "ReportDesignModel.h"
#include "ReportFixtures.h"

#include <gtest/gtest.h>

namespace {

// A body with a title, one group on GRP and a detail band holding three labels.
TReportTemplate Sample()
{
    TReportTemplate t;
    t.Name = "Aged Balance";
    t.Body.Pipeline = "MainReportData";
    t.Body.Title = fixtures::Band("Title", 20, {fixtures::Label("Heading", "Aged Balance", 0, 0)});
    TReportGroup g;
    g.Name = "ByGroup";
    g.BreakField = "GRP";
    g.Header = fixtures::Band("", 8);
    g.Footer = fixtures::Band("", 8);
    t.Body.Groups.push_back(g);
    t.Body.Detail = fixtures::Band("Detail", 12,
                                   {fixtures::Label("A", "a", 10, 5, 20, 5), fixtures::Label("B", "b", 40, 8, 10, 6),
                                    fixtures::Label("C", "c", 70, 2, 30, 4)});
    return t;
}

QStringList Captions(const TReportDesignModel &m)
{
    QStringList l;
    for (const auto &b : m.Bands()) l << b.Caption;
    return l;
}

QRectF R(const TReportComponent &c) { return QRectF(c.Left, c.Top, c.Width, c.Height); }

} // namespace

TEST(ReportDesignModel, BandsStackAsOnThePage)
{
    TReportDesignModel m(Sample());
    EXPECT_EQ(Captions(m), QStringList({"Title", "Group Header: GRP", "Detail", "Group Footer: GRP"}));
    m.SetBandShown(TBandKind::PageHeader, true);
    m.SetBandShown(TBandKind::PageFooter, true);
    m.SetBandShown(TBandKind::Summary, true);
    const int outer = m.AddGroup("PATIENTNO");
    EXPECT_EQ(outer, 1);
    m.AddChildBand(m.DetailBand());
    EXPECT_EQ(Captions(m), QStringList({"Page Header", "Title", "Group Header: GRP", "Group Header: PATIENTNO", "Detail",
                                        "Detail: Child 1", "Group Footer: PATIENTNO", "Group Footer: GRP", "Summary", "Page Footer"}));
    EXPECT_EQ(m.Bands()[5].Depth, 1);
    // A shown band survives saving even while it is empty; one switched off is gone.
    const TReportTemplate back = TReportTemplate::FromJson(m.Template().ToJson());
    EXPECT_FALSE(back.PageFooter.IsEmpty() && back.PageFooter.Name.isEmpty());
    m.SetBandShown(TBandKind::Title, false);
    EXPECT_FALSE(m.HasBand(TBandKind::Title));
    EXPECT_TRUE(m.Template().Body.Title.Components.empty());
    m.Undo();
    EXPECT_EQ(m.Template().Body.Title.Components.size(), 1u);
    m.DeleteGroup(1);
    EXPECT_EQ(m.Template().Body.Groups.size(), 1u);
    m.SetBandHeight(m.DetailBand(), 17.5);
    EXPECT_DOUBLE_EQ(m.Template().Body.Detail.Height, 17.5);
}

TEST(ReportDesignModel, AddingNamesSelectsAndUndoes)
{
    TReportDesignModel m(Sample());
    const int detail = m.DetailBand();
    const TCompRef a = m.AddComponent(TComponentKind::Label, detail, {5, 1});
    const TCompRef b = m.AddComponent(TComponentKind::Label, detail, {5, 7});
    const TCompRef f = m.AddField(detail, "MainReportData", "AMOUNT", TReportFieldType::Currency, {100, 1});
    const TCompRef memo = m.AddField(detail, "Other", "NOTES", TReportFieldType::Memo, {100, 6});
    EXPECT_EQ(m.Component(a).Name, "Label1");
    EXPECT_EQ(m.Component(a).Text, "Label1");
    EXPECT_EQ(m.Component(b).Name, "Label2");
    EXPECT_EQ(m.Component(f).Kind, TComponentKind::Text);
    EXPECT_EQ(m.Component(f).Field, "AMOUNT");
    EXPECT_TRUE(m.Component(f).Pipeline.isEmpty());   // the body's own pipeline
    EXPECT_EQ(m.Component(f).Align, THAlign::Right);
    EXPECT_EQ(m.Component(memo).Kind, TComponentKind::Memo);
    EXPECT_EQ(m.Component(memo).Pipeline, "Other");
    EXPECT_EQ(m.Selection(), std::vector<TCompRef>{memo});
    EXPECT_EQ(R(m.Component(a)), QRectF(5, 1, 25, 5));
    EXPECT_TRUE(m.Modified());

    m.Undo();
    m.Undo();
    EXPECT_EQ(m.Band(detail).Components.size(), 5u);
    m.Redo();
    EXPECT_EQ(m.Band(detail).Components.size(), 6u);
    EXPECT_EQ(m.Band(detail).Components.back().Field, "AMOUNT");
    for (int i = 0; i < 3; ++i) m.Undo();
    EXPECT_FALSE(m.CanUndo());
    EXPECT_FALSE(m.Modified());
    // A new step drops what could be redone.
    m.AddComponent(TComponentKind::Shape, detail, {0, 0});
    EXPECT_FALSE(m.CanRedo());
}

TEST(ReportDesignModel, MovesAndResizes)
{
    TReportDesignModel m(Sample());
    const int detail = m.DetailBand(), title = m.FindBand({TBandKind::Title, -1, {}});
    m.SetSelection({{detail, 0}, {detail, 1}});
    m.MoveSelection(2, -1);
    EXPECT_EQ(R(m.Component({detail, 0})), QRectF(12, 4, 20, 5));
    EXPECT_EQ(R(m.Component({detail, 1})), QRectF(42, 7, 10, 6));
    m.MoveSelection(0, -100);   // not above the band
    EXPECT_EQ(m.Component({detail, 0}).Top, 0);

    m.ResizeSelection(-25, 1);
    EXPECT_EQ(m.Component({detail, 0}).Width, 0);
    EXPECT_EQ(m.Component({detail, 1}).Height, 7);
    m.SetBounds({detail, 2}, QRectF(1.2345, 2, 3, 4));
    EXPECT_DOUBLE_EQ(m.Component({detail, 2}).Left, 1.235);

    // Into another band: it leaves the detail band, and the selection follows both components.
    m.MoveComponents({{{detail, 0}, title, QPointF(50, 10)}, {{detail, 2}, detail, QPointF(3, 3)}});
    EXPECT_EQ(m.Band(detail).Components.size(), 2u);
    EXPECT_EQ(m.Band(title).Components.back().Name, "A");
    EXPECT_EQ(R(m.Band(title).Components.back()), QRectF(50, 10, 0, 6));
    ASSERT_EQ(m.Selection().size(), 2u);
    EXPECT_EQ(m.Component(m.Selection()[0]).Name, "C");
    EXPECT_EQ(m.Component(m.Selection()[1]).Name, "A");
    m.Undo();
    EXPECT_EQ(m.Band(detail).Components.size(), 3u);
    EXPECT_EQ(m.Band(detail).Components[0].Name, "A");
}

TEST(ReportDesignModel, AlignsAndSizesToTheFirstSelected)
{
    struct TCase
    {
        const char *What;
        std::function<void(TReportDesignModel &)> Do;
        QRectF A, B, C;
    };
    const double bandWidth = 215.9 - 2 * 6.35;
    const std::vector<TCase> cases = {
        {"lefts", [](auto &m) { m.Align(TAlignKind::Lefts); }, {10, 5, 20, 5}, {10, 8, 10, 6}, {10, 2, 30, 4}},
        {"rights", [](auto &m) { m.Align(TAlignKind::Rights); }, {10, 5, 20, 5}, {20, 8, 10, 6}, {0, 2, 30, 4}},
        {"centers", [](auto &m) { m.Align(TAlignKind::HCenters); }, {10, 5, 20, 5}, {15, 8, 10, 6}, {5, 2, 30, 4}},
        {"tops", [](auto &m) { m.Align(TAlignKind::Tops); }, {10, 5, 20, 5}, {40, 5, 10, 6}, {70, 5, 30, 4}},
        {"bottoms", [](auto &m) { m.Align(TAlignKind::Bottoms); }, {10, 5, 20, 5}, {40, 4, 10, 6}, {70, 6, 30, 4}},
        {"middles", [](auto &m) { m.Align(TAlignKind::VCenters); }, {10, 5, 20, 5}, {40, 4.5, 10, 6}, {70, 5.5, 30, 4}},
        {"in band", [](auto &m) { m.Align(TAlignKind::CenterInBand); },
         {(bandWidth - 20) / 2, 5, 20, 5}, {(bandWidth - 10) / 2, 8, 10, 6}, {(bandWidth - 30) / 2, 2, 30, 4}},
        {"spaced", [](auto &m) { m.Align(TAlignKind::SpaceHorizontally); }, {10, 5, 20, 5}, {45, 8, 10, 6}, {70, 2, 30, 4}},
        {"widest", [](auto &m) { m.Size(TSizeKind::GrowWidth); }, {10, 5, 30, 5}, {40, 8, 30, 6}, {70, 2, 30, 4}},
        {"lowest", [](auto &m) { m.Size(TSizeKind::ShrinkHeight); }, {10, 5, 20, 4}, {40, 8, 10, 4}, {70, 2, 30, 4}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        TReportDesignModel m(Sample());
        const int d = m.DetailBand();
        m.SetSelection({{d, 0}, {d, 1}, {d, 2}});
        c.Do(m);
        auto near = [](const QRectF &a, const QRectF &b) {
            return std::abs(a.x() - b.x()) < 0.001 && std::abs(a.y() - b.y()) < 0.001 && std::abs(a.width() - b.width()) < 0.001 &&
                   std::abs(a.height() - b.height()) < 0.001;
        };
        EXPECT_TRUE(near(R(m.Component({d, 0})), c.A));
        EXPECT_TRUE(near(R(m.Component({d, 1})), c.B)) << R(m.Component({d, 1})).x() << " " << R(m.Component({d, 1})).y();
        EXPECT_TRUE(near(R(m.Component({d, 2})), c.C)) << R(m.Component({d, 2})).x() << " " << R(m.Component({d, 2})).y();
        m.Undo();
        EXPECT_FALSE(m.Modified());
    }
}

TEST(ReportDesignModel, DeletesAndOrders)
{
    TReportDesignModel m(Sample());
    const int d = m.DetailBand();
    m.SetSelection({{d, 0}, {d, 2}});
    m.DeleteSelection();
    ASSERT_EQ(m.Band(d).Components.size(), 1u);
    EXPECT_EQ(m.Band(d).Components[0].Name, "B");
    EXPECT_TRUE(m.Selection().empty());
    EXPECT_EQ(m.InspectTarget(), TInspectTarget::Band);
    m.Undo();
    ASSERT_EQ(m.Band(d).Components.size(), 3u);
    EXPECT_EQ(m.Selection().size(), 2u);   // the selection comes back with them
    m.Redo();
    EXPECT_EQ(m.Band(d).Components.size(), 1u);
    m.Undo();

    m.SetSelection({{d, 0}});
    m.BringToFront();
    EXPECT_EQ(m.Band(d).Components.back().Name, "A");
    EXPECT_EQ(m.Selection(), (std::vector<TCompRef>{{d, 2}}));
    m.SetSelection({{d, 1}, {d, 2}});
    m.SendToBack();
    EXPECT_EQ(m.Band(d).Components[0].Name, "C");
    EXPECT_EQ(m.Band(d).Components[1].Name, "A");
    EXPECT_EQ(m.Band(d).Components[2].Name, "B");
}

TEST(ReportDesignModel, PropertyEditsAreCheckedAndUndoable)
{
    TReportDesignModel m(Sample());
    const int d = m.DetailBand();
    const TCompRef a{d, 0};
    EXPECT_TRUE(m.SetComponentProperty(a, "Text", "Balance"));
    EXPECT_EQ(m.Component(a).Text, "Balance");
    EXPECT_TRUE(m.SetComponentProperty(a, "Align", int(THAlign::Right)));
    EXPECT_TRUE(m.SetComponentProperty(a, "VAlign", "Bottom"));   // by name as well
    EXPECT_EQ(m.Component(a).VAlign, TVAlign::Bottom);
    EXPECT_TRUE(m.SetComponentProperty(a, "Width", "22,5"));
    EXPECT_EQ(m.Component(a).Width, 22.5);
    TReportFont font;
    font.Name = "Courier New";
    font.Size = 12;
    font.Bold = true;
    EXPECT_TRUE(m.SetComponentProperty(a, "Font", QVariant::fromValue(font)));
    EXPECT_TRUE(m.SetComponentProperty(a, "Font.Color", QVariant::fromValue(QColor(Qt::red))));
    EXPECT_EQ(m.Component(a).Font.Name, "Courier New");
    EXPECT_EQ(m.Component(a).Font.Color, QColor(Qt::red));

    const std::vector<std::pair<const char *, QVariant>> refused = {
        {"Width", "-1"}, {"Height", "abc"}, {"Name", "B"}, {"Name", "b"}, {"Name", "1abc"}, {"Align", 7}, {"Shape", 0}};
    const QByteArray before = m.Template().ToJson();
    for (const auto &[prop, value] : refused) {
        SCOPED_TRACE(prop);
        EXPECT_FALSE(m.SetComponentProperty(a, prop, value));
        EXPECT_FALSE(m.LastError().isEmpty());
    }
    EXPECT_EQ(m.Template().ToJson(), before);
    EXPECT_EQ(m.LastError(), "A Label has no property Shape.");

    for (int i = 0; i < 6; ++i) m.Undo();
    EXPECT_FALSE(m.Modified());

    // Several at once: only what they all have; Name is never shared.
    m.AddComponent(TComponentKind::Line, d, {0, 0});
    m.SetSelection({{d, 0}, {d, 3}});
    QStringList names;
    for (const auto &p : m.SelectionProperties()) names << p.Name;
    EXPECT_EQ(names, QStringList({"Left", "Top", "Width", "Height", "Visible"}));
    EXPECT_TRUE(m.SetSelectionProperty("Top", 3));
    EXPECT_EQ(m.Component({d, 0}).Top, 3);
    EXPECT_EQ(m.Component({d, 3}).Top, 3);
    m.Undo();
    EXPECT_EQ(m.Component({d, 3}).Top, 0);
}

TEST(ReportDesignModel, BandAndReportProperties)
{
    TReportDesignModel m(Sample());
    const int d = m.DetailBand(), header = m.FindBand({TBandKind::GroupHeader, 0, {}});
    // A band holds its components: B reaches 14 mm down.
    EXPECT_FALSE(m.SetBandProperty(d, "Height", 9));
    EXPECT_EQ(m.LastError(), "The band holds components down to 14 mm, so it cannot be lower than that.");
    EXPECT_TRUE(m.SetBandProperty(d, "Height", 16));
    EXPECT_EQ(m.Template().Body.Detail.Height, 16);
    EXPECT_EQ(m.BandProperty(d, "Pipeline"), "MainReportData");
    EXPECT_TRUE(m.SetBandProperty(d, "Pipeline", "Claims"));
    EXPECT_EQ(m.Template().Body.Pipeline, "Claims");
    EXPECT_TRUE(m.SetBandProperty(header, "Group.BreakField", "PATIENTNO"));
    EXPECT_TRUE(m.SetBandProperty(header, "Group.KeepTogether", true));
    EXPECT_TRUE(m.Template().Body.Groups[0].KeepTogether);
    EXPECT_EQ(m.Bands()[size_t(header)].Caption, "Group Header: PATIENTNO");
    EXPECT_FALSE(m.SetBandProperty(d, "Name", "A"));   // a component's name

    QStringList titleProps, detailProps;
    for (const auto &p : m.BandProperties(m.FindBand({TBandKind::Title, -1, {}}))) titleProps << p.Name;
    for (const auto &p : m.BandProperties(d)) detailProps << p.Name;
    EXPECT_TRUE(titleProps.contains("NewPage"));
    EXPECT_FALSE(detailProps.contains("NewPage"));
    EXPECT_TRUE(detailProps.contains("Pipeline"));

    EXPECT_TRUE(m.SetReportProperty("Paper", "A4"));
    EXPECT_EQ(m.Template().Page.PaperWidth, 210);
    EXPECT_TRUE(m.SetReportProperty("Landscape", true));
    EXPECT_DOUBLE_EQ(m.BandWidth(), 297 - 2 * 6.35);
    EXPECT_TRUE(m.SetReportProperty("MarginLeft", 10));
    EXPECT_TRUE(m.SetReportProperty("PaperWidth", 200));
    EXPECT_EQ(m.ReportProperty("Paper").toInt(), 5);   // "Custom"
    EXPECT_FALSE(m.SetReportProperty("MarginTop", -1));
    EXPECT_TRUE(m.SetReportProperty("Device", int(TDeviceType::Pdf)));
    EXPECT_EQ(m.Template().Device, TDeviceType::Pdf);
}

TEST(ReportDesignModel, CopyPasteRenamesAndOffsets)
{
    TReportDesignModel m(Sample());
    const int d = m.DetailBand(), title = m.FindBand({TBandKind::Title, -1, {}});
    m.SetSelection({{d, 0}, {d, 1}});
    const QByteArray clip = m.CopySelection();
    ASSERT_TRUE(m.Paste(clip, d));
    ASSERT_EQ(m.Band(d).Components.size(), 5u);
    EXPECT_EQ(m.Band(d).Components[3].Name, "Label1");
    EXPECT_EQ(m.Band(d).Components[4].Name, "Label2");
    EXPECT_EQ(m.Band(d).Components[3].Left, 12);   // moved off the originals
    EXPECT_EQ(m.Selection().size(), 2u);
    ASSERT_TRUE(m.Paste(clip, title));
    EXPECT_EQ(m.Band(title).Components.back().Left, 40);
    EXPECT_EQ(m.Band(title).Components.back().Name, "Label4");
    EXPECT_FALSE(m.Paste("not a template", d));
}

TEST(ReportDesignModel, SubReportBodiesAreDesignedOnTheirOwn)
{
    TReportDesignModel m(Sample());
    const TCompRef sub = m.AddComponent(TComponentKind::SubReport, m.DetailBand(), {0, 6});
    EXPECT_EQ(m.Component(sub).Name, "SubReport1");
    EXPECT_EQ(m.Component(sub).Width, m.BandWidth());
    EXPECT_TRUE(m.SetComponentProperty(sub, "Pipeline", "Lines"));
    ASSERT_TRUE(m.SetCurrentSubReport("SubReport1"));
    EXPECT_EQ(Captions(m), QStringList({"Detail"}));
    m.SetBandShown(TBandKind::PageHeader, true);   // no page bands inside a sub-report
    EXPECT_EQ(Captions(m), QStringList({"Detail"}));
    m.AddField(0, "Lines", "CODE", TReportFieldType::String, {1, 1});
    const TReportComponent &s = m.Template().Body.Detail.Components.back();
    ASSERT_EQ(s.SubBody().Detail.Components.size(), 1u);
    EXPECT_EQ(s.SubBody().Detail.Components[0].Field, "CODE");
    EXPECT_TRUE(s.SubBody().Detail.Components[0].Pipeline.isEmpty());
    m.Undo();   // back in the body where the step was made
    EXPECT_EQ(m.CurrentSubReport(), "SubReport1");
    EXPECT_TRUE(m.SetCurrentSubReport(""));
    EXPECT_FALSE(m.SetCurrentSubReport("Nothing"));
}

TEST(ReportDesignModel, PipelinesRenameWithTheirReferences)
{
    TReportTemplate t = Sample();
    t.Pipelines = {{"Claims", TPipelineSource::Sql, "SELECT * FROM PCLAIM WHERE PATIENTPK = :PK", "", {}},
                   {"Lines", TPipelineSource::Sql, "SELECT * FROM SERVICEPCLAIM", "Claims", {{"PCLAIMPK", "PCLAIMPK"}}}};
    t.Body.Pipeline = "Claims";
    t.Body.Detail.Components.push_back(fixtures::Field("F", "CODE", 0, 0));
    t.Body.Detail.Components.back().Pipeline = "claims";
    TReportDesignModel m(t);
    EXPECT_FALSE(m.RenamePipeline("Claims", "A"));   // a component's name
    EXPECT_FALSE(m.RenamePipeline("Claims", "no good"));
    // Scripts and expressions name it as a global: those uses follow; text, comments and properties of other
    // things that happen to be spelled alike do not.
    m.SetScript({TScriptOwner::OwnerBand, m.DetailBand(), -1}, "BeforePrint",
                "// Claims only\nif (Claims.TOTAL > 0 && Other.Claims != 'Claims') Detail.Visible = `${Claims.CODE}` != '';");
    m.SetGlobalScript("var Claimsx = Claims.RecordCount;");
    TReportComponent total = fixtures::Label("exTotal", {}, 0, 0);
    total.Kind = TComponentKind::Expression;
    total.Expression = "Claims.TOTAL * 2";
    m.Paste([&] {
        TReportTemplate clip;
        clip.Body.Detail.Components = {total};
        return clip.ToJson();
    }(), m.DetailBand());
    EXPECT_EQ(m.PipelineUsers("Claims"), QStringList({"the pipeline Lines (its master)", "the detail band (its data pipeline)", "F",
                                                       "Report.GlobalScript", "Detail.BeforePrint", "exTotal.Expression"}));
    EXPECT_TRUE(m.PipelineUsers("Lines").isEmpty());
    ASSERT_TRUE(m.RenamePipeline("Claims", "Invoices"));
    EXPECT_EQ(m.Template().Body.Pipeline, "Invoices");
    EXPECT_EQ(m.Template().Pipelines[1].Master, "Invoices");
    EXPECT_EQ(m.Template().Body.Detail.Components[3].Pipeline, "Invoices");
    EXPECT_EQ(m.Template().Body.Detail.Events.value("BeforePrint"),
              "// Claims only\nif (Invoices.TOTAL > 0 && Other.Claims != 'Claims') Detail.Visible = `${Invoices.CODE}` != '';");
    EXPECT_EQ(m.Template().GlobalScript, "var Claimsx = Invoices.RecordCount;");
    EXPECT_EQ(m.Template().Body.Detail.Components.back().Expression, "Invoices.TOTAL * 2");
    m.Undo();
    EXPECT_EQ(m.Template().Body.Pipeline, "Claims");
    EXPECT_EQ(m.Template().Body.Detail.Components.back().Expression, "Claims.TOTAL * 2");
}

TEST(ReportDesignModel, BandsHoldTheirComponents)
{
    TReportDesignModel m(Sample());
    const int d = m.DetailBand();
    EXPECT_EQ(m.BandMinHeight(d), 14);   // B: 8 + 6
    m.SetBandHeight(d, 3);               // a drag stops at the lowest component
    EXPECT_EQ(m.Band(d).Height, 14);
    // What reaches below its band makes the band that high, in the same step.
    m.Select({d, 0});
    m.ResizeSelection(0, 20);
    EXPECT_EQ(m.Band(d).Height, 30);
    m.Undo();
    EXPECT_EQ(m.Band(d).Height, 14);
    EXPECT_FALSE(m.SetComponentProperty({d, 0}, "Top", -2));
    EXPECT_EQ(m.LastError(), "-2 is not a valid value for Top: it must be a number of at least 0.");
    EXPECT_TRUE(m.SetComponentProperty({d, 0}, "Top", 40));
    EXPECT_EQ(m.Band(d).Height, 45);
}

TEST(ReportDesignModel, TheFirstFieldDroppedOntoTheDetailGivesItsRows)
{
    TReportDesignModel m;
    const int d = m.DetailBand();
    m.AddField(d, "Claims", "CODE", TReportFieldType::String, {0, 0});
    EXPECT_EQ(m.Template().Body.Pipeline, "Claims");
    EXPECT_TRUE(m.Component({d, 0}).Pipeline.isEmpty());   // the band's own rows
    m.AddField(d, "Payers", "NAME", TReportFieldType::String, {40, 0});
    EXPECT_EQ(m.Template().Body.Pipeline, "Claims");
    EXPECT_EQ(m.Component({d, 1}).Pipeline, "Payers");
    EXPECT_EQ(m.ReportProperty("Pipeline"), "Claims");   // where the report's main data is set too
    m.Undo();
    m.Undo();
    EXPECT_TRUE(m.Template().Body.Pipeline.isEmpty());
    // A field dropped elsewhere gives nothing; a group chosen with its pipeline does.
    m.SetBandShown(TBandKind::Title, true);
    m.AddField(m.FindBand({TBandKind::Title, -1, {}}), "Claims", "CODE", TReportFieldType::String, {0, 0});
    EXPECT_TRUE(m.Template().Body.Pipeline.isEmpty());
    m.AddGroup("PAYER", "Claims");
    EXPECT_EQ(m.Template().Body.Pipeline, "Claims");
    EXPECT_EQ(m.Template().Body.Groups.at(0).BreakField, "PAYER");
}

TEST(ReportDesignModel, ScriptsByOwnerAndEvent)
{
    TReportDesignModel m(Sample());
    const int d = m.DetailBand();
    const TCompRef v = m.AddComponent(TComponentKind::Variable, d, {0, 0});
    const TScriptOwner comp{TScriptOwner::OwnerComponent, v.Band, v.Index};
    EXPECT_EQ(m.OwnerEvents(comp), QStringList({"OnCalc", "BeforePrint"}));
    EXPECT_EQ(m.OwnerEvents({TScriptOwner::OwnerBand, d, -1}), QStringList({"BeforePrint", "AfterPrint"}));
    m.SetScript(comp, "OnCalc", "Value = Value + 1;");
    m.SetScript({TScriptOwner::OwnerReport, -1, -1}, "BeforeGenerate", "Report.Parameters.X = 1;");
    m.SetGlobalScript("var total = 0;");
    EXPECT_EQ(m.Template().Body.Detail.Components.back().Events.value("OnCalc"), "Value = Value + 1;");
    EXPECT_EQ(m.Template().Events.value("BeforeGenerate"), "Report.Parameters.X = 1;");
    EXPECT_EQ(m.OwnerName(comp), "Variable1");
    m.SetScript(comp, "OnCalc", "  ");
    EXPECT_FALSE(m.Template().Body.Detail.Components.back().Events.contains("OnCalc"));
}

TEST(ReportDesignModel, SavedAndReloadedGivesTheSameTemplate)
{
    TReportDesignModel m(Sample());
    const int d = m.DetailBand();
    m.SetBandShown(TBandKind::PageFooter, true);
    m.AddComponent(TComponentKind::SystemVariable, m.FindBand({TBandKind::PageFooter, -1, {}}), {150, 2});
    m.AddComponent(TComponentKind::Barcode, d, {100, 0});
    m.AddComponent(TComponentKind::Shape, d, {0, 0});
    m.SetComponentProperty(m.Selection().front(), "BrushColor", QVariant::fromValue(QColor(200, 220, 255)));
    m.AddChildBand(d);
    m.SetScript({TScriptOwner::OwnerBand, d, -1}, "BeforePrint", "Detail.Visible = true;");
    const QByteArray saved = m.Template().ToJson();
    const TReportTemplate reloaded = TReportTemplate::FromJson(saved);
    EXPECT_EQ(reloaded.ToJson(), saved);
    TReportDesignModel again(reloaded);
    EXPECT_EQ(again.Template().ToJson(), saved);
    EXPECT_EQ(Captions(again), Captions(m));
    EXPECT_FALSE(again.Modified());
    // And the engine prints it.
    TReport report;
    report.Template = reloaded;
    report.SetDataPipeline("MainReportData", fixtures::GroupedRows({"X"}, 2));
    EXPECT_EQ(report.Generate()->PageCount(), 1);
}
