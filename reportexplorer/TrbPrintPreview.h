#pragma once
// The report explorer's two previewers. TrbPrintPreview is every preview's window while the program runs
// (RegisterPreviewers); for a user holding the spreadsheet right it carries a button, second on the tool bar,
// that writes the previewed report to an Excel workbook. TfmKestaPreviewDialog shows a report without the print
// button, for a user who may view a folder's reports but not print them.
//
//   TPreviewerScope viewOnly(PreviewerKind::ViewOnly);   // this one preview, then the default again
//   report.Preview();

#include "ReportPreview.h"

#include <functional>

class QAction;

class TrbPrintPreview : public TReportPreviewForm
{
    Q_OBJECT
public:
    // ASpreadSheets: the signed-in user's SpreadSheets level; the button is there unless it is 0.
    explicit TrbPrintPreview(int ASpreadSheets, QWidget *AParent = nullptr);

    QAction *SpreadSheetButton = nullptr;   // null without the right
    // The workbook file to write; empty when the user cancelled. The save dialog unless a test replaces it.
    std::function<QString()> AskFileName;

    // Writes the previewed pages to a workbook; false when cancelled (nothing written). Errors are shown.
    bool SpreadSheet_Click();
};

class TfmKestaPreviewDialog : public TReportPreviewForm
{
    Q_OBJECT
public:
    explicit TfmKestaPreviewDialog(QWidget *AParent = nullptr);
};

// Makes TrbPrintPreview the previewer of every preview (AUnregister: the engine's own again).
void RegisterPreviewers(bool AUnregister = false);

// The view-only previewer for the previews made while the scope lives; the default previewer comes back when it
// ends, whatever happened in between.
class TViewOnlyPreviewScope
{
public:
    explicit TViewOnlyPreviewScope(bool AActive);
    ~TViewOnlyPreviewScope();
    TViewOnlyPreviewScope(const TViewOnlyPreviewScope &) = delete;
    TViewOnlyPreviewScope &operator=(const TViewOnlyPreviewScope &) = delete;

private:
    bool FActive;
    TPreviewFormClass FSaved;
};

extern const char *const WorkbookFilter;   // "Microsoft Excel Workbook (*.xlsx);;All Files (*.*)"
