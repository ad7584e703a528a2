#include "ReportPrintModule.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

extern "C" __attribute__((visibility("default"))) TReportPrintResult VelmoraPrintReport(const TReportPrintJob &job)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(job.Layout);
    printer.setFullPage(true);
    printer.setDocName(job.DocumentName);
    printer.setFromTo(0, 0);
    if (job.ShowDialog) {
        QPrintDialog dialog(&printer, job.Parent);
        dialog.setMinMax(1, std::max(1, job.PageCount));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (!job.Accept(dialog)) return TReportPrintResult::Cancelled;
    }
    // Full-page mode: the painter's origin is the paper's corner, which is where the pages measure from.
    printer.setFullPage(true);
    if (printer.docName().isEmpty()) printer.setDocName(job.DocumentName);
    int from = printer.fromPage(), to = printer.toPage();
    if (from <= 0) from = 1;
    if (to <= 0 || to > job.PageCount) to = job.PageCount;
    QPainter painter;
    if (!painter.begin(&printer)) return TReportPrintResult::NotStarted;
    const double dpiX = printer.logicalDpiX(), dpiY = printer.logicalDpiY();
    for (int i = from; i <= to; ++i) {
        if (i > from) printer.newPage();
        job.PaintPage(painter, i - 1, dpiX, dpiY);
    }
    painter.end();
    return TReportPrintResult::Printed;
}
