#pragma once
// What every report call of our report libraries (ledgerprint, Caremonprint) shares: the application handle (the
// caller's window that owns the library's windows and message boxes during a call), the error rule, the mouse
// cursor and the edit flag of template reports.
//
//   extern "C" Q_DECL_EXPORT int32_t ARReport(void *AppHandle)
//   {
//       return RunReportCall(AppHandle, 0, [] { ... return ShowModal(form); });
//   }

#include <QString>
#include <cstdint>
#include <exception>
#include <functional>

class QWidget;
class TfmBaseReportForm;

// DBConnect of a report library: its data module connected with the caller's parameter lines and a copy of the
// caller's rights; the library's windows then read through that connection and keep their settings in the host
// program's preferences (AApplicationName). 1 when connected; nothing is thrown out of it.
int32_t LibraryConnect(const char16_t *AParams, const void *ASecurity, const QString &AApplicationName) noexcept;
// DBDisconnect of a report library: frees the data module. 1.
int32_t LibraryDisconnect() noexcept;

// The window that owns the library's windows and message boxes; null outside a report call.
QWidget *ApplicationHandle();

// The application-handle rule: the given window (the caller's active window when null) owns the call's windows;
// the handle goes back to null when the scope ends, on every path.
class TApplicationHandleScope
{
public:
    explicit TApplicationHandleScope(void *AAppHandle);
    ~TApplicationHandleScope();
    TApplicationHandleScope(const TApplicationHandleScope &) = delete;
    TApplicationHandleScope &operator=(const TApplicationHandleScope &) = delete;
};

// The message of an error as the user reads it.
QString ErrorMessage(const std::exception &AError);
// The framework's standard error box, owned by the application handle.
void ShowReportError(const QString &AText);

// Runs a report under the application-handle and error rules: an error is shown and gives AErrorResult.
// Nothing is thrown out of it, so no exception crosses the library's boundary.
int32_t RunReportCall(void *AAppHandle, int32_t AErrorResult, const std::function<int32_t()> &AReport) noexcept;
// The same without a window handle: for the exports whose errors belong to the caller, which cannot receive an
// exception across the boundary; the error is shown and the call answers 0.
int32_t RunUnguardedCall(const std::function<int32_t()> &AReport) noexcept;

// Puts the screen's mouse cursor back to the default, however many hourglasses a window left.
void ResetCursor();
// Resets the cursor when the report call ends, on every path.
struct TCursorReset
{
    TCursorReset() = default;
    TCursorReset(const TCursorReset &) = delete;
    TCursorReset &operator=(const TCursorReset &) = delete;
    ~TCursorReset() { ResetCursor(); }
};

// Whether Ctrl is held down right now.
bool CtrlHeld();

// The end of every template report: prints when the template loaded and AEdit is false, else opens the designer
// (only for a user whose design level, the form's, is 2; for others a missing template is reported and nothing
// prints).
void EndTemplateReport(TfmBaseReportForm &AForm, bool AEdit);
