#include "TMyPreviewPlugin.h"

#include "LibraryApplication.h"
#include "TdmMain.h"

#include <QAction>

namespace Caremonprint {

TMyPreviewPlugin::TMyPreviewPlugin(QWidget *AParent) : TReportPreviewForm(AParent) { CreateToolbarItems(); }

void TMyPreviewPlugin::CreateToolbarItems()
{
    const bool hardCopy = dmMain && dmMain->MySecurity.CaremonReportHardCopy == 2;
    SetCanPrint(hardCopy);   // print and PDF alike
}

void RegisterPreviewPlugin(bool AUnregister)
{
    if (AUnregister) RegisterPreviewFormClass({});
    else RegisterPreviewFormClass([] { return std::make_unique<TMyPreviewPlugin>(ApplicationHandle()); });
}

} // namespace Caremonprint
