#pragma once
// The previewer of every report of the library: the engine's preview, whose printing (the Print button and the
// PDF file) is offered only to a user whose CaremonReportHardCopy is 2; others can only look.

#include "ReportPreview.h"

namespace Caremonprint {

class TMyPreviewPlugin : public TReportPreviewForm
{
    Q_OBJECT
public:
    explicit TMyPreviewPlugin(QWidget *AParent = nullptr);

    // Builds the tool bar's items for the signed-in user's hard-copy right.
    void CreateToolbarItems();
};

// Makes it the previewer of the library's reports (AUnregister: the engine's own again).
void RegisterPreviewPlugin(bool AUnregister = false);

} // namespace Caremonprint
