#include "TMyPreviewPlugin.h"

#include "LibraryApplication.h"
#include "TdmMain.h"

#include <QAction>

namespace Caremonprint {

TMyPreviewPlugin::TMyPreviewPlugin(QWidget *AParent) : TReportPreviewForm(AParent) { CreateToolbarItems(); }

void TMyPreviewPlugin::CreateToolbarItems()
{
    const bool hardCopy = dmMain && dmMain->MySecurity.CaremonReportHardCopy == 2;
    SetCanPrint(hardCopy);
    Preview()->Action(TReportPreview::paPrint)->setVisible(hardCopy);
    Preview()->Action(TReportPreview::paExportPdf)->setVisible(hardCopy);
    Preview()->Action(TReportPreview::paExportPdf)->setEnabled(hardCopy);
}

void RegisterPreviewPlugin(bool AUnregister)
{
    if (AUnregister) RegisterPreviewFormClass({});
    else RegisterPreviewFormClass([] { return std::make_unique<TMyPreviewPlugin>(ApplicationHandle()); });
}

} // namespace Caremonprint
