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
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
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

    void Open(const QString &mainPipeline = "MainReportData")
    {
        Report.Template.Name = "ItemizedBill";
        Report.Template.Body.Pipeline = mainPipeline;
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
    // Drops a field of the design page's field list onto a band, as a mouse drag ends.
    void DropField(const QString &pipeline, const QString &field, QPoint at)
    {
        QTreeWidgetItem *found = nullptr;
        for (QTreeWidgetItemIterator it(D->DataTree); *it; ++it)
            if ((*it)->parent() && (*it)->parent()->text(0) == pipeline && (*it)->text(0) == field) found = *it;
        ASSERT_NE(found, nullptr) << field.toStdString();
        std::unique_ptr<QMimeData> mime(D->DataTree->model()->mimeData({D->DataTree->indexFromItem(found)}));
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Surface(), &enter);
        QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Surface(), &drop);
    }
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

TEST_F(ReportDesigner, ASubReportWithoutAPipelineIsWarnedOfInTheDesignerAndOnPreview)
{
    Open();
    M().AddComponent(TComponentKind::SubReport, M().DetailBand(), {0, 6});
    const QString warning = "The sub-report SubReport1 has no data pipeline: it prints its bands once, without rows. "
                            "Choose its pipeline in the properties.";
    D->Pages->setCurrentIndex(TReportDesigner::pgPreview);
    ASSERT_TRUE(D->Preview->Document());
    EXPECT_FALSE(D->PreviewError->isHidden());
    EXPECT_EQ(D->PreviewError->text(), warning);
    D->Pages->setCurrentIndex(TReportDesigner::pgDesign);
    EXPECT_EQ(D->StatusBar->currentMessage(), warning);

    // With its pipeline chosen there is nothing to warn of.
    TReportTemplate t = M().Template();
    for (TReportComponent &c : t.Body.Detail.Components)
        if (c.Kind == TComponentKind::SubReport) c.SubBody().Pipeline = "MainReportData";
    EXPECT_TRUE(t.DesignWarnings().isEmpty());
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

TEST_F(ReportDesigner, DataPageAddsRenamesDeletesAndUndoesQueries)
{
    Open();
    D->Pages->setCurrentIndex(TReportDesigner::pgData);
    TDataPage *page = D->DataPage;
    page->NewButton->click();
    page->SqlEdit->setPlainText("SELECT LNAME FROM PATIENT");
    // A new query starts empty, and the one before keeps its own SQL whichever is chosen.
    page->NewButton->click();
    EXPECT_EQ(page->CurrentPipeline(), "Query2");
    EXPECT_TRUE(page->SqlEdit->toPlainText().isEmpty());
    page->SelectPipeline("Query1");
    EXPECT_EQ(page->SqlEdit->toPlainText(), "SELECT LNAME FROM PATIENT");
    page->SelectPipeline("Query2");
    page->SelectPipeline("Query1");
    ASSERT_EQ(M().Template().Pipelines.size(), 2u);
    EXPECT_EQ(M().Template().Pipelines[0].Sql, "SELECT LNAME FROM PATIENT");
    EXPECT_TRUE(M().Template().Pipelines[1].Sql.isEmpty());

    // Renamed in its name field, it stays chosen, and what names it follows.
    M().SetBandProperty(M().DetailBand(), "Pipeline", "Query1");
    M().SetScript({TScriptOwner::OwnerBand, M().DetailBand(), -1}, "BeforePrint", "Detail.Visible = Query1.LNAME != '';");
    page->NameEdit->setText("Patients");
    emit page->NameEdit->editingFinished();
    EXPECT_EQ(page->CurrentPipeline(), "Patients");
    EXPECT_EQ(page->SqlEdit->toPlainText(), "SELECT LNAME FROM PATIENT");
    EXPECT_EQ(M().Template().Body.Pipeline, "Patients");
    EXPECT_EQ(M().Template().Body.Detail.Events.value("BeforePrint"), "Detail.Visible = Patients.LNAME != '';");
    page->NameEdit->setText("Query2");
    emit page->NameEdit->editingFinished();
    EXPECT_EQ(testsupport::ShownTexts().last(), "The name \"Query2\" is already used in this report.");
    EXPECT_EQ(page->NameEdit->text(), "Patients");
    EXPECT_EQ(page->CurrentPipeline(), "Patients");

    // A query in use is deleted only when the user agrees, after being told what uses it.
    testsupport::Answer(mrNo);
    page->DeleteButton->click();
    EXPECT_EQ(testsupport::ShownTexts().last(), "The data pipeline Patients is used by:\n    the detail band (its data pipeline)\n"
                                                "    Detail.BeforePrint\n\nDelete it anyway? What uses it will stop working "
                                                "until it is given another pipeline.");
    EXPECT_EQ(M().Template().Pipelines.size(), 2u);
    testsupport::Answer(mrYes);
    page->DeleteButton->click();
    ASSERT_EQ(M().Template().Pipelines.size(), 1u);
    // One nothing uses goes without a question.
    page->SelectPipeline("Query2");
    const size_t shown = testsupport::Shown().size();
    page->DeleteButton->click();
    EXPECT_TRUE(M().Template().Pipelines.empty());
    EXPECT_EQ(testsupport::Shown().size(), shown);

    // Undo on this page as on the design surface: the key on the list, and the menu command.
    page->PipelineList->setFocus();
    QTest::keyClick(page->PipelineList, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(M().Template().Pipelines.size(), 1u);
    EXPECT_EQ(M().Template().Pipelines[0].Name, "Query2");
    D->actUndo->trigger();
    ASSERT_EQ(M().Template().Pipelines.size(), 2u);
    EXPECT_EQ(M().Template().Pipelines[0].Sql, "SELECT LNAME FROM PATIENT");
    page->SelectPipeline("Patients");
    EXPECT_EQ(page->SqlEdit->toPlainText(), "SELECT LNAME FROM PATIENT");
    D->actRedo->trigger();
    EXPECT_EQ(M().Template().Pipelines.size(), 1u);

    // A report parameter typed wrongly is refused with the reason and the table shows the report's again.
    page->AddParamButton->click();
    page->ParamTable->item(0, 1)->setText("Number");
    EXPECT_EQ(testsupport::ShownTexts().last(),
              "\"Number\" is not a parameter type: it must be one of String, Integer, Float, Currency, Boolean, Date, Time, DateTime.");
    QTest::qWait(0);
    EXPECT_EQ(page->ParamTable->item(0, 1)->text(), "String");
    page->ParamTable->item(0, 1)->setText("Integer");
    page->ParamTable->item(0, 2)->setText("twelve");
    EXPECT_EQ(testsupport::ShownTexts().last(), "twelve is not a valid value for the Integer parameter PARAM1: it must be a number.");
    EXPECT_EQ(M().Template().Parameters.at(0).DataType, TReportFieldType::Integer);
}

TEST_F(ReportDesigner, TheFirstFieldDroppedGivesTheDetailBandItsRows)
{
    Report.SetDataPipeline("Payers", fixtures::GroupedRows({"P"}, 1));
    Open("");
    const int d = M().DetailBand();
    EXPECT_EQ(View()->BarCaption(d), "Detail: no data pipeline, printed once");
    DropField("MainReportData", "NAME", At(d, 1, 1));
    ASSERT_EQ(M().Band(d).Components.size(), 1u);
    EXPECT_EQ(M().Template().Body.Pipeline, "MainReportData");
    EXPECT_TRUE(Comp(0).Pipeline.isEmpty());
    EXPECT_EQ(View()->BarCaption(d), "Detail: each row of MainReportData");
    DropField("Payers", "NAME", At(d, 60, 0));
    EXPECT_EQ(M().Template().Body.Pipeline, "MainReportData");
    EXPECT_EQ(Comp(1).Pipeline, "Payers");
    D->Pages->setCurrentIndex(TReportDesigner::pgPreview);
    ASSERT_TRUE(D->Preview->Document());
    EXPECT_EQ(D->Preview->Document()->Pages.at(0).FindText("P-1").size(), 4u);   // beside each of the four rows

    // Without its rows the detail band would print one; the preview says so.
    D->Pages->setCurrentIndex(TReportDesigner::pgDesign);
    M().SetReportProperty("Pipeline", "");
    M().SetComponentProperty({d, 0}, "Pipeline", "MainReportData");
    D->Pages->setCurrentIndex(TReportDesigner::pgPreview);
    EXPECT_FALSE(D->PreviewError->isHidden());
    EXPECT_EQ(D->PreviewError->text(), "The detail band has no data pipeline, so it would print only the first of the rows of "
                                       "MainReportData: choose MainReportData as the Pipeline of the detail band.");
}

TEST_F(ReportDesigner, AddGroupOffersThePipelinesFields)
{
    Open("");
    QStringList offered;
    testsupport::OnModal([&](QDialog &d) {
        auto &dlg = dynamic_cast<QInputDialog &>(d);
        offered = dlg.comboBoxItems();
        dlg.setTextValue("MainReportData.NOPE");
        return int(mrOk);
    });
    testsupport::OnModal([](QDialog &d) {   // shown again after the refusal
        dynamic_cast<QInputDialog &>(d).setTextValue("MainReportData.GRP");
        return int(mrOk);
    });
    D->actAddGroup->trigger();
    EXPECT_EQ(offered, QStringList({"MainReportData.GRP", "MainReportData.NAME", "MainReportData.AMOUNT"}));
    EXPECT_EQ(testsupport::ShownTexts().last(), "The pipeline MainReportData has no field NOPE.");
    ASSERT_EQ(M().Template().Body.Groups.size(), 1u);
    EXPECT_EQ(M().Template().Body.Groups[0].BreakField, "GRP");
    EXPECT_EQ(M().Template().Body.Pipeline, "MainReportData");
    // Once the band has its rows, their fields alone.
    testsupport::OnModal([&](QDialog &d) {
        offered = dynamic_cast<QInputDialog &>(d).comboBoxItems();
        return int(mrCancel);
    });
    D->actAddGroup->trigger();
    EXPECT_EQ(offered, QStringList({"GRP", "NAME", "AMOUNT"}));
}

TEST_F(ReportDesigner, BandsCannotHideTheirComponentsAndBadValuesSayWhy)
{
    Open();
    const int d = M().DetailBand();
    M().AddComponent(TComponentKind::Label, d, {10, 20});   // reaches 25 mm down
    // Dragging the band's bar up stops at the lowest component.
    const QPoint bar = View()->BandBarRect(d).center().toPoint();
    Drag(bar, bar - QPoint(0, qRound(20 * View()->PxPerMm())));
    EXPECT_NEAR(M().Band(d).Height, 25, 1e-9);
    M().SelectBand(d);
    EXPECT_FALSE(D->Inspector->Edit("Height", "12"));
    EXPECT_EQ(testsupport::ShownTexts().last(), "The band holds components down to 25 mm, so it cannot be lower than that.");
    // A pipeline or group typed into the list must be one the report has.
    M().Select({d, 0});
    M().AddField(d, "MainReportData", "NAME", TReportFieldType::String, {60, 0});
    EXPECT_FALSE(D->Inspector->Edit("Pipeline", "Nope"));
    EXPECT_EQ(testsupport::ShownTexts().last(), "There is no data pipeline Nope. The report has: MainReportData.");
    EXPECT_FALSE(D->Inspector->Edit("Field", "NOPE"));
    EXPECT_EQ(testsupport::ShownTexts().last(), "The pipeline has no field NOPE. Its fields are: GRP, NAME, AMOUNT.");
    EXPECT_TRUE(D->Inspector->Edit("Field", "amount"));
}

TEST_F(ReportDesigner, TheExpressionEditorOffersThePipelinesFieldsAndTheScriptFunctions)
{
    Open();
    const TCompRef ref = M().AddComponent(TComponentKind::Expression, M().DetailBand(), {0, 0});
    QStringList offered;
    testsupport::OnModal([&](QDialog &dlg) {
        auto *list = dlg.findChild<QListWidget *>("Insertables");
        if (!list) return int(mrCancel);
        for (int i = 0; i < list->count(); ++i) offered << list->item(i)->text();
        // A double-click puts the entry where the cursor is.
        const QList<QListWidgetItem *> amount = list->findItems("MainReportData.AMOUNT", Qt::MatchExactly);
        if (amount.isEmpty()) return int(mrCancel);
        emit list->itemDoubleClicked(amount.front());
        return int(mrOk);
    });
    emit View()->EditText(ref);
    EXPECT_TRUE(offered.contains("MainReportData.NAME")) << offered.join('|').toStdString();
    EXPECT_FALSE(offered.filter("FormatFloat(").isEmpty()) << offered.join('|').toStdString();
    EXPECT_EQ(M().Component(ref).Expression, "MainReportData.AMOUNT");
}

TEST_F(ReportDesigner, TheExpressionEditorReportsSyntaxErrorsAtTheirLine)
{
    Open();
    const int d = M().DetailBand();
    const TCompRef ref = M().AddComponent(TComponentKind::Expression, d, {0, 0});
    testsupport::OnModal([](QDialog &dlg) {
        dlg.findChild<QPlainTextEdit *>("TextEdit")->setPlainText("MainReportData.AMOUNT *\n  2 +");
        return int(mrOk);
    });
    QString cursorLine;
    testsupport::OnModal([&](QDialog &dlg) {   // the editor stays open, at the faulty line
        auto *edit = dlg.findChild<QPlainTextEdit *>("TextEdit");
        cursorLine = edit->textCursor().block().text();
        edit->setPlainText("MainReportData.AMOUNT *\n  2");
        return int(mrOk);
    });
    emit View()->EditText(ref);
    EXPECT_EQ(testsupport::ShownTexts().last(), "Line 2: SyntaxError: Expected token `numeric literal'");
    EXPECT_EQ(cursorLine, "  2 +");
    EXPECT_EQ(M().Component(ref).Expression, "MainReportData.AMOUNT *\n  2");
    // Typed into the property list, the same check.
    EXPECT_FALSE(D->Inspector->Edit("Expression", "(1 +"));
    EXPECT_EQ(testsupport::ShownTexts().last(), "(1 + is not a valid value for Expression: Line 1: SyntaxError: Expected token `numeric literal'.");
}
