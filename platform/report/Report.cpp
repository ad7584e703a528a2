#include "Report.h"

#include "Dialogs.h"
#include "ReportEngine.h"
#include "ReportPreview.h"
#include "ReportPrintModule.h"
#include "RuntimeLibrary.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>

const char *const NoDataText = "There is no data for this report.";

TReport::TReport() : FFormatSettings(LocaleFormatSettings()) {}

void TReport::LoadTemplate(const QByteArray &blob) { Template = TReportTemplate::FromJson(blob); }

void TReport::SetDataPipeline(const QString &name, TReportPipelinePtr pipeline)
{
    for (const QString &key : FPipelines.keys())
        if (key.compare(name, Qt::CaseInsensitive) == 0) FPipelines.remove(key);
    if (pipeline) FPipelines[name] = std::move(pipeline);
}

TReportPipelinePtr TReport::DataPipeline(const QString &name) const
{
    for (auto it = FPipelines.begin(); it != FPipelines.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
    return nullptr;
}

std::shared_ptr<TReportDocument> TReport::Generate()
{
    TGenerateInput in;
    in.Template = &Template;
    in.Pipelines = FPipelines;
    in.Database = FDatabase;
    in.Parameters = FParameters;
    in.FormatSettings = FFormatSettings;
    // A report that takes a while shows how far it got, and may be cancelled.
    std::unique_ptr<QProgressDialog> progress;
    QElapsedTimer sinceEvents;
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        progress = std::make_unique<QProgressDialog>(QString("Making the report..."), QString("Cancel"), 0, 0);
        progress->setObjectName("ReportProgress");
        progress->setWindowTitle(Template.DocumentName.isEmpty() ? Template.Name : Template.DocumentName);
        progress->setWindowModality(Qt::ApplicationModal);
        progress->setMinimumDuration(500);
        progress->setAutoReset(false);
        progress->setValue(0);
        sinceEvents.start();
        in.Progress = [&](int pages) {
            if (sinceEvents.elapsed() >= 50) {
                progress->setLabelText(QString("Making the report: page %1").arg(pages + 1));
                progress->setValue(0);   // shows the dialog once its minimum duration has passed
                QCoreApplication::processEvents();
                sinceEvents.restart();
            }
            return !progress->wasCanceled();
        };
    }
    return std::make_shared<TReportDocument>(GenerateReport(in));
}

bool TReport::CheckData(const TReportDocument &doc) const
{
    if (doc.PageCount() > 0) return true;
    if (Template.NoData == TNoDataBehavior::Message) MessageDlg(NoDataText, mtInformation, mbOK);
    return false;
}

bool TReport::Print()
{
    switch (Template.Device) {
    case TDeviceType::Printer:
        return PrintToPrinter(Template.ShowPrintDialog);
    case TDeviceType::Pdf: {
        if (Template.OutputFileName.isEmpty()) throw EReportError("The report has no PDF file name.");
        const auto doc = Generate();
        if (!CheckData(*doc)) return false;
        doc->ExportToPdf(Template.OutputFileName);
        return true;
    }
    case TDeviceType::Screen:
        break;
    }
    // Through the preview: printed only when the user printed or saved the pages there.
    bool printed = false;
    ShowPreview(&printed);
    return printed;
}

int TReport::Preview() { return ShowPreview(nullptr); }

int TReport::ShowPreview(bool *APrinted)
{
    std::shared_ptr<const TReportDocument> doc;
    try {
        doc = Generate();
    } catch (const EReportCancelled &) {
        return mrCancel;
    }
    if (!CheckData(*doc)) return mrNone;
    std::unique_ptr<TReportPreviewForm> form = CreatePreviewForm();
    form->Init(doc, Template.PreviewZoom);
    if (Template.PreviewMaximized) form->setWindowState(form->windowState() | Qt::WindowMaximized);
    const int result = ShowModal(*form);
    if (APrinted) *APrinted = form->Printed();
    return result;
}

namespace {

struct TPrintModuleApi
{
    VELMORA_REPORT_PRINT_FUNCTIONS(VELMORA_RUNTIME_MEMBER)
};

} // namespace

bool PrintDocument(const TReportDocument &doc, bool showDialog, QWidget *parent)
{
    TPrintModuleApi api;
    QString error;
    if (!OpenProgramModule(VELMORA_REPORT_PRINT_MODULE, {VELMORA_REPORT_PRINT_FUNCTIONS(VELMORA_RUNTIME_ENTRY)}, error))
        throw EReportError(QString("Printing (%1) could not be loaded: %2").arg(VELMORA_REPORT_PRINT_MODULE, error));
    TReportPrintJob job;
    job.Layout = doc.PageLayout();
    job.DocumentName = doc.DocumentName;
    job.PageCount = doc.PageCount();
    job.ShowDialog = showDialog;
    job.Parent = parent;
    job.Accept = [](QDialog &dialog) { return ShowModal(dialog) == mrOk; };
    job.PaintPage = [&doc](QPainter &painter, int index, double dpiX, double dpiY) {
        TReportDocument::PaintPage(painter, doc.Pages[size_t(index)], dpiX, dpiY);
    };
    switch (api.VelmoraPrintReport(job)) {
    case TReportPrintResult::Printed: return true;
    case TReportPrintResult::Cancelled: return false;
    case TReportPrintResult::NotStarted: break;
    }
    throw EReportError("The printer could not be started.");
}

bool TReport::PrintToPrinter(bool showDialog)
{
    std::shared_ptr<TReportDocument> doc;
    try {
        doc = Generate();
    } catch (const EReportCancelled &) {
        return false;
    }
    if (!CheckData(*doc)) return false;
    return PrintDocument(*doc, showDialog);
}

void TReport::ExportToPdf(const QString &fileName)
{
    const auto doc = Generate();
    doc->ExportToPdf(fileName);
}

void TReport::ExportToXlsx(const QString &fileName)
{
    const auto doc = Generate();
    doc->ExportToXlsx(fileName);
}
