#include "TrbPrintPreview.h"

#include "Dialogs.h"
#include "ReportIcons.h"
#include "TdmKestaview.h"

#include <QAction>
#include <QFileDialog>
#include <QStatusBar>
#include <QToolBar>

const char *const WorkbookFilter = "Microsoft Excel Workbook (*.xlsx);;All Files (*.*)";

TrbPrintPreview::TrbPrintPreview(int ASpreadSheets, QWidget *AParent) : TReportPreviewForm(AParent)
{
    StatusBar()->setMinimumHeight(20);
    // Workbooks are this window's own button, for those with the right.
    Preview()->Action(TReportPreview::paExportXlsx)->setVisible(false);
    AskFileName = [this] {
        QString name = QFileDialog::getSaveFileName(this, "Save As", kestaview::dmMain ? kestaview::dmMain->MyDocumentsDir() : QString(),
                                                    WorkbookFilter);
        if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty()) name += ".xlsx";
        return name;
    };
    if (ASpreadSheets == 0) return;
    // Second on the tool bar, after the first-page button.
    QToolBar *bar = Preview()->ToolBar();
    SpreadSheetButton = new QAction(ReportIcon(TReportIcon::Workbook), "Spreadsheet", this);
    SpreadSheetButton->setObjectName("SpreadSheetButton");
    SpreadSheetButton->setToolTip("Save as Excel workbook");
    const QList<QAction *> actions = bar->actions();
    bar->insertAction(actions.size() > 1 ? actions[1] : nullptr, SpreadSheetButton);
    connect(SpreadSheetButton, &QAction::triggered, this, [this] { SpreadSheet_Click(); });
}

bool TrbPrintPreview::SpreadSheet_Click()
{
    const QString file = AskFileName();
    if (file.isEmpty() || !Preview()->Document()) return false;
    try {
        Preview()->Document()->ExportToXlsx(file);
    } catch (const std::exception &e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK, this);
        return false;
    }
    return true;
}

TfmKestaPreviewDialog::TfmKestaPreviewDialog(QWidget *AParent) : TReportPreviewForm(AParent)
{
    SetCanPrint(false);
    Preview()->Action(TReportPreview::paExportXlsx)->setVisible(false);
}

void RegisterPreviewers(bool AUnregister)
{
    if (AUnregister) {
        RegisterPreviewFormClass({});
        return;
    }
    RegisterPreviewFormClass([]() -> std::unique_ptr<TReportPreviewForm> {
        const int level = kestaview::dmMain ? int(kestaview::dmMain->MySecurity.SpreadSheets) : 0;
        return std::make_unique<TrbPrintPreview>(level);
    });
}

TViewOnlyPreviewScope::TViewOnlyPreviewScope(bool AActive) : FActive(AActive)
{
    if (!FActive) return;
    FSaved = PreviewFormClass();
    RegisterPreviewFormClass([]() -> std::unique_ptr<TReportPreviewForm> { return std::make_unique<TfmKestaPreviewDialog>(); });
}

TViewOnlyPreviewScope::~TViewOnlyPreviewScope()
{
    if (FActive) RegisterPreviewFormClass(FSaved);
}
