#include "LibraryApplication.h"

#include "ReportScriptFunctions.h"

#include "CommonRoutines.h"
#include "DbError.h"
#include "Dialogs.h"
#include "ReportTemplate.h"
#include "TDataServices.h"
#include "TdmMain.h"
#include "TfmBaseReportForm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

namespace {

QPointer<QWidget> &Handle()
{
    static QPointer<QWidget> handle;
    return handle;
}

} // namespace

int32_t LibraryConnect(const char16_t *AParams, const void *ASecurity, const QString &AApplicationName) noexcept
{
    SetApplicationName(AApplicationName);
    const int32_t connected = ExportDBConnect(AParams, ASecurity);
    // The library's own main connection: its windows and data classes read through it. The library holds its
    // own copy of the program-wide values, so the caller's connection is not touched. (A process that linked the
    // library shares those values with it: the program's own module and connection then stay as they are.)
    if (connected && dmMain && dmMain->Dll()) MainConnection = dmMain->dbMain();
    // The templates a library prints call the same script functions as in the report explorer.
    if (connected) RegisterReportScriptFunctions();
    return connected;
}

int32_t LibraryDisconnect() noexcept
{
    if (dmMain && dmMain->Dll() && MainConnection == dmMain->dbMain()) MainConnection = nullptr;
    return ExportDBDisconnect();
}

QWidget *ApplicationHandle() { return Handle().data(); }

TApplicationHandleScope::TApplicationHandleScope(void *AAppHandle)
{
    QWidget *window = static_cast<QWidget *>(AAppHandle);
    Handle() = window ? window : QApplication::activeWindow();
}

TApplicationHandleScope::~TApplicationHandleScope() { Handle() = nullptr; }

QString ErrorMessage(const std::exception &AError)
{
    if (const auto *db = dynamic_cast<const EDatabaseError *>(&AError)) return db->Message();
    if (const auto *report = dynamic_cast<const EReportError *>(&AError)) return report->Message();
    return QString::fromUtf8(AError.what());
}

void ShowReportError(const QString &AText) { MessageDlg(AText, mtError, mbOK, ApplicationHandle()); }

namespace {

int32_t Guarded(int32_t AErrorResult, const std::function<int32_t()> &AReport) noexcept
{
    try {
        try {
            return AReport();
        } catch (const std::exception &e) {
            ShowReportError(ErrorMessage(e));
        } catch (...) {
            ShowReportError("The report failed with an unknown error.");
        }
    } catch (...) {
        // Even the error box failed: nothing may leave the library.
    }
    return AErrorResult;
}

} // namespace

int32_t RunReportCall(void *AAppHandle, int32_t AErrorResult, const std::function<int32_t()> &AReport) noexcept
{
    try {
        const TApplicationHandleScope handle(AAppHandle);
        return Guarded(AErrorResult, AReport);
    } catch (...) {
        return AErrorResult;
    }
}

int32_t RunUnguardedCall(const std::function<int32_t()> &AReport) noexcept { return Guarded(0, AReport); }

void ResetCursor()
{
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

bool CtrlHeld() { return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier; }

void EndTemplateReport(TfmBaseReportForm &AForm, bool AEdit)
{
    const bool loaded = AForm.LoadReportFromTemplate(AForm.ReportName());
    if (loaded && !AEdit) AForm.PrintReport();
    else if (AForm.DesignLevel() == 2) AForm.EditReport();
    else AForm.PrintReport();   // reports a missing template; with one it prints, as the user may not design
}
