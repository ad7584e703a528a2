// The designer's windows under the offscreen platform: mouse and keys on the design surface, fields dropped
// from the data list, the inspector, saving, the preview and the code page.

#include "ReportDesignView.h"
#include "ReportDesigner.h"
#include "ReportFixtures.h"
#include "ReportFunctions.h"
#include "ReportInspector.h"
#include "ReportPreview.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class TMemoryStore : public IReportTemplateStore
{
public:
    QString Name = "ItemizedBill";
    QByteArray Blob;
    int Saves = 0;
    bool Fail = false;
    QString TemplateName() const override { return Name; }
    QByteArray LoadTemplate() override { return Blob; }
    void SaveTemplate(const QString &name, const QByteArray &blob) override
    {
        if (Fail) throw std::runtime_error("The database is read-only.");
        Name = name;
        Blob = blob;
        ++Saves;
    }
};

class ReportDesigner : public ::testing::Test
{
protected:
    TReport Report;
    TMemoryStore Store;
    std::unique_ptr<TReportDesigner> D;

    void Open()
    {
        Report.Template.Name = "ItemizedBill";
        Report.Template.Body.Pipeline = "MainReportData";
        Report.Template.Body.Detail = fixtures::Band("Detail", 30);
        Report.SetDataPipeline("MainReportData", fixtures::GroupedRows({"X", "Y"}, 2));
        D = std::make_unique<TReportDesigner>(Report);
        D->SetTemplateStore(&Store);
        D->resize(1200, 800);
        D->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(D.get()));
        View()->SetZoom(1.0);
    }
    TReportDesignView *View() const { return D->DesignView; }
    QWidget *Surface() const { return View()->viewport(); }
    TReportDesignModel &M() const { return D->Model(); }
    // A point of a band, in millimetres from its top left corner.
    QPoint At(int band, double x, double y) const
    {
        const QRectF r = View()->BandRect(band);
        const double k = View()->PxPerMm();
        return QPointF(r.left() + x * k, r.top() + y * k).toPoint();
    }
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(Surface(), Qt::LeftButton, mods, from);
        QTest::mouseMove(Surface(), from + (to - from) / 2);
        QTest::mouseMove(Surface(), to);
        QTest::mouseRelease(Surface(), Qt::LeftButton, mods, to);
    }
    const TReportComponent &Comp(int i) const { return M().Band(M().DetailBand()).Components.at(size_t(i)); }
};

} // namespace

TEST_F(ReportDesigner, PlacesMovesAndSizesWithTheMouse)
{
    Open();
    const int d = M().DetailBand();
    EXPECT_EQ(D->windowTitle(), "Report Editor");
    D->PaletteActions[TComponentKind::Label]->trigger();
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(d, 20.3, 2.2));
    ASSERT_EQ(M().Band(d).Components.size(), 1u);
    EXPECT_EQ(Comp(0).Name, "Label1");
    EXPECT_NEAR(Comp(0).Left, 20, 1e-9);   // on the 1 mm grid
    EXPECT_NEAR(Comp(0).Top, 2, 1e-9);
    EXPECT_TRUE(D->PointerAction->isChecked());   // the tool is used once

    // Dragged by 10.2 and 3.1 mm: it lands on the grid.
    Drag(At(d, 25, 4), At(d, 35.2, 7.1));
    EXPECT_NEAR(Comp(0).Left, 30, 1e-9);
    EXPECT_NEAR(Comp(0).Top, 5, 1e-9);
    // The bottom right handle sizes it.
    Drag(At(d, 55, 10), At(d, 60, 12));
    EXPECT_NEAR(Comp(0).Width, 30, 1e-9);
    EXPECT_NEAR(Comp(0).Height, 7, 1e-9);
    // The band's bar drags its height.
    const QPoint bar = View()->BandBarRect(d).center().toPoint();
    Drag(bar, bar + QPoint(0, qRound(10 * View()->PxPerMm())));
    EXPECT_NEAR(M().Band(d).Height, 40, 1e-9);

    // A rubber band over two components selects both; Shift-click takes one away.
    M().AddComponent(TComponentKind::Shape, d, {80, 20});
    Drag(At(d, 1, 1), At(d, 100, 30));
    EXPECT_EQ(M().Selection().size(), 2u);
    QTest::mouseClick(Surface(), Qt::LeftButton, Qt::ShiftModifier, At(d, 90, 25));
    EXPECT_EQ(M().Selection(), (std::vector<TCompRef>{{d, 0}}));

    // A drag with the tool gives the size.
    D->PaletteActions[TComponentKind::Memo]->trigger();
    Drag(At(d, 2, 20), At(d, 42, 35));
    EXPECT_EQ(M().Band(d).Components.back().Kind, TComponentKind::Memo);
    EXPECT_NEAR(M().Band(d).Components.back().Width, 40, 1e-9);
    EXPECT_NEAR(M().Band(d).Components.back().Height, 15, 1e-9);

    D->actUndo->trigger();
    D->actUndo->trigger();
    EXPECT_EQ(M().Band(d).Components.size(), 1u);
    D->actRedo->trigger();
    EXPECT_EQ(M().Band(d).Components.size(), 2u);
}

TEST_F(ReportDesigner, MovingIntoAnotherBand)
{
    Open();
    M().SetBandShown(TBandKind::Title, true);
    const int title = M().FindBand({TBandKind::Title, -1, {}});
    const int d = M().DetailBand();
    M().AddComponent(TComponentKind::Label, d, {10, 10});
    // Up into the title: it lands 4 mm below the title's top.
    const double titleH = M().Band(title).Height;
    const QPoint from = At(d, 12, 12);
    const QPoint to = At(title, 12, 6);
    Drag(from, to);
    ASSERT_EQ(M().Band(title).Components.size(), 1u);
    EXPECT_TRUE(M().Band(d).Components.empty());
    EXPECT_NEAR(M().Band(title).Components[0].Top, 4, 1e-9);
    EXPECT_LT(M().Band(title).Components[0].Top, titleH);
}

TEST_F(ReportDesigner, KeysNudgeByGridOrPixelAndSize)
{
    Open();
    const int d = M().DetailBand();
    M().AddComponent(TComponentKind::Label, d, {10, 10});
    M().AddComponent(TComponentKind::Label, d, {50, 10});
    M().Select({d, 0});
    View()->setFocus();
    QTest::keyClick(View(), Qt::Key_Right);
    QTest::keyClick(View(), Qt::Key_Down);
    EXPECT_NEAR(Comp(0).Left, 11, 1e-9);
    EXPECT_NEAR(Comp(0).Top, 11, 1e-9);
    const double pixel = 1.0 / View()->PxPerMm();
    QTest::keyClick(View(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_NEAR(Comp(0).Left, 11 - pixel, 0.001);
    QTest::keyClick(View(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(View(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_NEAR(Comp(0).Width, 26, 1e-9);
    EXPECT_NEAR(Comp(0).Height, 4, 1e-9);
    QTest::keyClick(View(), Qt::Key_Tab);
    EXPECT_EQ(M().Selection(), (std::vector<TCompRef>{{d, 1}}));
    QTest::keyClick(View(), Qt::Key_Delete);
    EXPECT_EQ(M().Band(d).Components.size(), 1u);
    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(M().Band(d).Components.size(), 2u);
    // Copy and paste through the clipboard.
    QTest::keyClick(View(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(View(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(M().Band(d).Components.size(), 3u);
    EXPECT_EQ(M().Band(d).Components.back().Name, "Label3");
}

TEST_F(ReportDesigner, FieldsDraggedFromTheDataListLandOnTheBand)
{
    Open();
    const int d = M().DetailBand();
    QTreeWidgetItem *pipeline = D->DataTree->topLevelItem(0);
    ASSERT_NE(pipeline, nullptr);
    EXPECT_EQ(pipeline->text(0), "MainReportData");
    ASSERT_EQ(pipeline->childCount(), 3);
    QTreeWidgetItem *amount = pipeline->child(2);
    EXPECT_EQ(amount->text(0), "AMOUNT");
    EXPECT_EQ(amount->text(1), "Float");
    std::unique_ptr<QMimeData> mime(D->DataTree->model()->mimeData({D->DataTree->indexFromItem(amount)}));
    ASSERT_TRUE(mime);
    const QPoint at = At(d, 120.4, 3.3);
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Surface(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Surface(), &drop);
    ASSERT_EQ(M().Band(d).Components.size(), 1u);
    EXPECT_EQ(Comp(0).Kind, TComponentKind::Text);
    EXPECT_EQ(Comp(0).Field, "AMOUNT");
    EXPECT_EQ(Comp(0).Align, THAlign::Right);
    EXPECT_NEAR(Comp(0).Left, 120, 1e-9);

    // The data page lists the program's pipeline with its fields, which drag the same way.
    D->Pages->setCurrentIndex(TReportDesigner::pgData);
    ASSERT_EQ(D->DataPage->PipelineList->count(), 1);
    EXPECT_EQ(D->DataPage->PipelineList->item(0)->text(), "MainReportData (from the program)");
    EXPECT_EQ(D->DataPage->FieldTree->topLevelItemCount(), 3);
    D->DataPage->NewButton->click();
    EXPECT_EQ(M().Template().Pipelines.size(), 1u);
    EXPECT_EQ(D->DataPage->CurrentPipeline(), "Query1");
    D->DataPage->SqlEdit->setPlainText("SELECT * FROM PATIENT WHERE PATIENTPK = :PK");
    D->DataPage->CommitEdits();
    EXPECT_EQ(M().Template().Pipelines[0].Sql, "SELECT * FROM PATIENT WHERE PATIENTPK = :PK");
    EXPECT_EQ(D->DataPage->FieldError->text(), "There is no database connection to read the query's fields from.");
}

TEST_F(ReportDesigner, InspectorShowsAndWritesProperties)
{
    Open();
    const int d = M().DetailBand();
    M().AddComponent(TComponentKind::Label, d, {10, 10});
    TReportInspector *in = D->Inspector;
    ASSERT_GE(in->Row("Text"), 0);
    auto *edit = qobject_cast<QLineEdit *>(in->Table()->cellWidget(in->Row("Text"), 1));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "Label1");
    edit->setText("Patient Name");
    emit edit->editingFinished();
    EXPECT_EQ(Comp(0).Text, "Patient Name");

    auto *width = qobject_cast<QLineEdit *>(in->Table()->cellWidget(in->Row("Width"), 1));
    width->setText("-3");
    emit width->editingFinished();
    EXPECT_EQ(testsupport::ShownTexts().value(0), "-3 is not a valid value for Width: it must be a number of at least 0.");
    EXPECT_EQ(width->text(), "25");
    EXPECT_TRUE(in->Edit("Align", int(THAlign::Center)));
    EXPECT_EQ(Comp(0).Align, THAlign::Center);

    M().SelectBand(d);
    EXPECT_GE(in->Row("Height"), 0);
    EXPECT_LT(in->Row("Text"), 0);
    EXPECT_TRUE(in->Edit("Height", "22.5"));
    EXPECT_EQ(M().Band(d).Height, 22.5);
    M().SelectReport();
    EXPECT_GE(in->Row("Paper"), 0);
    EXPECT_TRUE(in->Edit("Paper", 2));
    EXPECT_EQ(M().Template().Page.PaperName, "A4");
    // The object list chooses what is inspected.
    QComboBox *box = in->ObjectBox();
    const int label = box->findData(QString("c:%1:0").arg(d));
    ASSERT_GE(label, 0);
    box->setCurrentIndex(label);
    emit box->activated(label);
    EXPECT_EQ(M().Selection(), (std::vector<TCompRef>{{d, 0}}));
}

TEST_F(ReportDesigner, SavesThroughTheStoreAndAsksOnClose)
{
    Open();
    const int d = M().DetailBand();
    M().AddComponent(TComponentKind::Label, d, {10, 10});
    D->actSave->trigger();
    EXPECT_EQ(Store.Saves, 1);
    EXPECT_EQ(Store.Name, "ItemizedBill");
    EXPECT_EQ(Store.Blob, M().Template().ToJson());
    EXPECT_EQ(Report.Template.ToJson(), Store.Blob);
    EXPECT_FALSE(M().Modified());
    EXPECT_EQ(TReportTemplate::FromJson(Store.Blob).ToJson(), Store.Blob);

    M().AddComponent(TComponentKind::Line, d, {0, 20});
    testsupport::Answer(mrCancel);
    D->done(mrClose);
    EXPECT_TRUE(D->isVisible());
    Store.Fail = true;
    testsupport::Answer(mrYes);
    D->done(mrClose);
    EXPECT_TRUE(D->isVisible());
    EXPECT_EQ(testsupport::ShownTexts().last(), "The report could not be saved.\nThe database is read-only.");
    Store.Fail = false;
    testsupport::Answer(mrNo);
    D->done(mrClose);
    EXPECT_FALSE(D->isVisible());
    EXPECT_EQ(Store.Saves, 1);
    EXPECT_EQ(Report.Template.Body.Detail.Components.size(), 1u);   // the unsaved line is not in the report
}

TEST_F(ReportDesigner, PreviewPageShowsTheReportAsDesigned)
{
    Open();
    const int d = M().DetailBand();
    M().AddField(d, "MainReportData", "NAME", TReportFieldType::String, {0, 0});
    M().AddComponent(TComponentKind::Label, d, {60, 0});
    D->Pages->setCurrentIndex(TReportDesigner::pgPreview);
    ASSERT_TRUE(D->Preview->Document());
    const TReportDocument &doc = *D->Preview->Document();
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_TRUE(fixtures::Has(doc.Pages[0], "X-1"));
    EXPECT_TRUE(fixtures::Has(doc.Pages[0], "Y-2"));
    EXPECT_TRUE(fixtures::Has(doc.Pages[0], "Label1"));
    EXPECT_TRUE(D->PreviewError->isHidden());

    // A field component without a field cannot run: the page says why.
    D->Pages->setCurrentIndex(TReportDesigner::pgDesign);
    M().SetComponentProperty({d, 0}, "Field", "");
    D->Pages->setCurrentIndex(TReportDesigner::pgPreview);
    EXPECT_FALSE(D->PreviewError->isHidden());
    EXPECT_EQ(D->PreviewError->text(), "Text1 has no field.");
}

TEST_F(ReportDesigner, CodePageEditsEventsAndListsFunctions)
{
    raRegisterFunction("DesignerTestFunction", std::make_shared<TraLambdaFunction>(
                                                    "function DesignerTestFunction(var AValue: Integer): Boolean;", "Test Functions",
                                                    [](TraParamList &p) { p.SetParamValue(1, true); }));
    Open();
    TCodePage *code = D->CodePage;
    QTreeWidgetItem *found = nullptr;
    for (QTreeWidgetItemIterator it(code->FunctionTree); *it; ++it)
        if ((*it)->text(0) == "DesignerTestFunction") found = *it;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->parent()->text(0), "Test Functions");
    // As the script language writes it: the call, its result, and which parameters are written back.
    EXPECT_EQ(found->text(1), "DesignerTestFunction(AValue)");
    EXPECT_EQ(found->text(2), "boolean");
    code->FunctionTree->setCurrentItem(found);
    EXPECT_EQ(code->FunctionHelp->toPlainText(), "/**\n"
                                                 " * Test Functions\n"
                                                 " * @param {{value: number}} AValue  the function writes AValue.value, a whole number\n"
                                                 " * @returns {boolean}\n"
                                                 " * @example\n"
                                                 " * var AValue = {value: null};\n"
                                                 " * DesignerTestFunction(AValue);\n"
                                                 " */\n"
                                                 "function DesignerTestFunction(AValue)");
    TraFunctionRegistry::Instance().Unregister("DesignerTestFunction");

    D->Pages->setCurrentIndex(TReportDesigner::pgCode);
    ASSERT_TRUE(code->ShowScript("Detail", "BeforePrint"));
    EXPECT_EQ(code->ScriptTitle->text(), "Detail.BeforePrint");
    code->ScriptEdit->setPlainText("if (MainReportData.AMOUNT > 1) {\n  Detail.Visible = ;\n}");
    EXPECT_TRUE(code->CheckScript().startsWith("Line 2: SyntaxError")) << code->CheckScript().toStdString();
    code->ScriptEdit->setPlainText("// rows above 1 are left out\nDetail.Visible = MainReportData.AMOUNT <= 1;");
    EXPECT_TRUE(code->CheckScript().isEmpty());
    ASSERT_TRUE(code->ShowScript("Report", "GlobalScript"));   // leaving the event writes it
    EXPECT_EQ(M().Template().Body.Detail.Events.value("BeforePrint"), "// rows above 1 are left out\nDetail.Visible = MainReportData.AMOUNT <= 1;");
    // The preview runs it: only the rows with amount 1 print.
    M().AddField(M().DetailBand(), "MainReportData", "NAME", TReportFieldType::String, {0, 0});
    D->Pages->setCurrentIndex(TReportDesigner::pgPreview);
    ASSERT_TRUE(D->Preview->Document());
    EXPECT_EQ(D->Preview->Document()->Pages.at(0).Texts(), QStringList({"X-1", "Y-1"}));
}
