// The preview window: pages, zoom, keys, search, print and export, and the previewer registry.
#include "ReportFixtures.h"
#include "ReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>

using namespace fixtures;

namespace {

TReport ThreePages()
{
    TReport r;
    r.Template.DocumentName = "Claims List";
    r.Template.Body.Pipeline = "MainReportData";
    r.Template.Body.Detail = Band("Detail", 6, {Field("dbName", "NAME", 0, 0)});
    r.SetDataPipeline("MainReportData", GroupedRows({"A", "B", "C"}, 40));
    return r;
}

void Key(QWidget &w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(&w, &e);
}

TEST(ReportPreview, TurnsPagesZoomsAndFindsText)
{
    TReportPreviewForm form;
    form.Init(ThreePages().Generate(), TZoomSetting::PageWidth);
    form.resize(800, 900);
    form.show();
    QApplication::processEvents();
    TReportPreview *p = form.Preview();
    ASSERT_EQ(p->Document()->PageCount(), 3);
    EXPECT_EQ(form.windowTitle(), "Claims List");
    EXPECT_EQ(p->CurrentPage(), 1);
    EXPECT_FALSE(p->Action(TReportPreview::paPrior)->isEnabled());
    p->Next();
    EXPECT_EQ(p->CurrentPage(), 2);
    EXPECT_EQ(p->PageEdit()->text(), "2");
    p->Last();
    EXPECT_FALSE(p->Action(TReportPreview::paNext)->isEnabled());
    p->GotoPage(99);
    EXPECT_EQ(p->CurrentPage(), 3);
    p->GotoPage(0);
    EXPECT_EQ(p->CurrentPage(), 1);
    p->PageEdit()->setText("3");
    emit p->PageEdit()->returnPressed();
    EXPECT_EQ(p->CurrentPage(), 3);

    p->SetZoomSetting(TZoomSetting::WholePage);
    const double whole = p->Viewer()->ZoomPercent();
    p->SetZoomSetting(TZoomSetting::PageWidth);
    const double width = p->Viewer()->ZoomPercent();
    EXPECT_LT(whole, width);   // a portrait page in a window less tall than the page
    p->SetZoomPercent(100);
    EXPECT_NEAR(p->Viewer()->ZoomPercent(), 100, 0.01);
    EXPECT_EQ(p->ZoomEdit()->text(), "100");

    // The window hands every key to the preview.
    Key(form, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(p->CurrentPage(), 1);
    Key(form, Qt::Key_PageDown);
    EXPECT_EQ(p->CurrentPage(), 2);
    Key(form, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(p->CurrentPage(), 3);
    Key(form, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(p->CurrentPage(), 1);

    EXPECT_TRUE(p->FindText("b-7"));
    EXPECT_EQ(p->CurrentPage(), 2);   // 41 names to a page
    EXPECT_TRUE(p->FindText("C-40"));
    EXPECT_EQ(p->CurrentPage(), 3);
    EXPECT_FALSE(p->FindText("nowhere"));

    Key(form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST(ReportPreview, AViewOnlyPreviewKeepsEverythingButPrintingAndPdf)
{
    TReportPreviewForm form;
    form.Init(ThreePages().Generate(), TZoomSetting::WholePage);
    form.SetCanPrint(false);
    EXPECT_FALSE(form.CanPrint());
    EXPECT_FALSE(form.Preview()->Action(TReportPreview::paPrint)->isVisible());
    EXPECT_FALSE(form.Preview()->Print());   // no print dialog comes up
    // Nor a PDF, which is a printout too.
    EXPECT_FALSE(form.Preview()->Action(TReportPreview::paExportPdf)->isVisible());
    EXPECT_FALSE(form.Preview()->ExportPdf());
    EXPECT_FALSE(form.Preview()->Printed());
    EXPECT_TRUE(form.Preview()->Action(TReportPreview::paNext)->isEnabled());
    Key(form, Qt::Key_PageDown);
    EXPECT_EQ(form.Preview()->CurrentPage(), 2);
}

TEST(ReportPreview, PrintsAndSavesAsPdfAndWorkbook)
{
    TReportPreviewForm form;
    form.Init(ThreePages().Generate(), TZoomSetting::PageWidth);
    const QString printed = QDir(testsupport::TempDir()).filePath("printed.pdf");
    testsupport::OnModal([&](QDialog &d) {
        dynamic_cast<QPrintDialog &>(d).printer()->setOutputFileName(printed);
        return int(mrOk);
    });
    EXPECT_TRUE(form.Preview()->Print());
    EXPECT_GT(QFileInfo(printed).size(), 0);

    const QString saved = QDir(testsupport::TempDir()).filePath("saved.pdf");
    testsupport::OnModal([&](QDialog &d) {
        auto &dialog = dynamic_cast<QFileDialog &>(d);
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        dialog.selectFile(saved);
        return int(mrOk);
    });
    EXPECT_TRUE(form.Preview()->ExportPdf());
    EXPECT_GT(QFileInfo(saved).size(), 0);

    testsupport::OnModal([](QDialog &) { return int(mrCancel); });
    EXPECT_FALSE(form.Preview()->ExportPdf());

    // Beside the PDF file, the workbook the engine writes.
    const QString book = QDir(testsupport::TempDir()).filePath("saved.xlsx");
    EXPECT_TRUE(form.Preview()->Action(TReportPreview::paExportXlsx)->isEnabled());
    testsupport::OnModal([&](QDialog &d) {
        dynamic_cast<QFileDialog &>(d).selectFile(book);
        return int(mrOk);
    });
    EXPECT_TRUE(form.Preview()->ExportXlsx());
    EXPECT_GT(QFileInfo(book).size(), 0);
}

// A program's own previewer window: a button added in the second place of the tool bar.
class TSheetPreview : public TReportPreviewForm
{
public:
    TSheetPreview()
    {
        QToolBar *bar = Preview()->ToolBar();
        auto *sheet = new QAction("Spreadsheet", bar);
        bar->insertAction(bar->actions().value(1), sheet);
    }
};

TEST(ReportPreview, ReportsUseTheRegisteredPreviewerWindow)
{
    TReport r = ThreePages();
    RegisterPreviewFormClass([] { return std::make_unique<TSheetPreview>(); });
    testsupport::OnModal([](QDialog &d) {
        auto *f = dynamic_cast<TSheetPreview *>(&d);
        EXPECT_NE(f, nullptr);
        if (f) {
            EXPECT_EQ(f->Preview()->ToolBar()->actions().value(1)->text(), "Spreadsheet");
            EXPECT_EQ(f->Preview()->Document()->PageCount(), 3);
        }
        return int(mrOk);
    });
    EXPECT_EQ(r.Preview(), int(mrOk));

    RegisterPreviewFormClass({});
    testsupport::OnModal([](QDialog &d) {
        EXPECT_EQ(dynamic_cast<TSheetPreview *>(&d), nullptr);
        EXPECT_TRUE(d.windowState() & Qt::WindowMaximized);   // the template's preview settings
        auto &f = dynamic_cast<TReportPreviewForm &>(d);
        EXPECT_EQ(f.Preview()->Viewer()->ZoomSetting(), TZoomSetting::PageWidth);
        return int(mrCancel);
    });
    // Closed without printing: nothing was printed.
    EXPECT_FALSE(r.Print());

    // Printed from the preview: the report printed.
    const QString printed = QDir(testsupport::TempDir()).filePath("from-preview.pdf");
    testsupport::OnModal([&](QDialog &d) {
        auto &f = dynamic_cast<TReportPreviewForm &>(d);
        testsupport::OnModal([&](QDialog &p) {
            dynamic_cast<QPrintDialog &>(p).printer()->setOutputFileName(printed);
            return int(mrOk);
        });
        EXPECT_TRUE(f.Preview()->Print());
        return int(mrOk);
    });
    EXPECT_TRUE(r.Print());
}

} // namespace
