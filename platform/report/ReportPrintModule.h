#pragma once
// The boundary between the reports and the printer. Printing (QPrinter, the print dialog and the library they
// live in) is a module of its own beside the programs, opened when a report is first printed, so that no program
// loads the print library at start. The pages stay the program's: the module paints them through PaintPage.

#include <QPageLayout>
#include <QString>
#include <functional>

class QDialog;
class QPainter;
class QWidget;

struct TReportPrintJob
{
    QPageLayout Layout;   // the paper, as oriented, without margins
    QString DocumentName;
    int PageCount = 0;
    bool ShowDialog = false;
    QWidget *Parent = nullptr;
    // Runs the print dialog modally: true when the user chose to print.
    std::function<bool(QDialog &)> Accept;
    // Paints page `index` (0-based) with the painter's origin at the paper's corner.
    std::function<void(QPainter &, int index, double dpiX, double dpiY)> PaintPage;
};

enum class TReportPrintResult { Printed, Cancelled, NotStarted };

extern "C" {
// Prints every page, or the range chosen in the dialog.
TReportPrintResult VelmoraPrintReport(const TReportPrintJob &job);
}
#define VELMORA_REPORT_PRINT_FUNCTIONS(X) X(VelmoraPrintReport)
