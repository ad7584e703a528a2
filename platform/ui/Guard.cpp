#include "Guard.h"

#include "DbError.h"
#include "Dialogs.h"

#include <QStringList>
#include <QtGlobal>

namespace {
// Texts whose error box is open right now: a handler that fails again while its box is up (a paint event, a
// timer) adds no second box of the same error.
QStringList &OnScreen()
{
    static QStringList texts;
    return texts;
}

const char *const UnexpectedErrorText = "An unexpected error occurred; the last action was not completed.";
} // namespace

QString ExceptionText(const std::exception &AError)
{
    if (const auto *db = dynamic_cast<const EDatabaseError *>(&AError)) return db->Message();
    return QString::fromUtf8(AError.what());
}

namespace {
void ShowErrorText(const QString &AText)
{
    if (OnScreen().contains(AText)) {
        qWarning("%s", qUtf8Printable(AText));
        return;
    }
    OnScreen().append(AText);
    try {
        MessageDlg(AText, mtError, mbOK);
    } catch (...) {
        qWarning("%s", qUtf8Printable(AText));
    }
    OnScreen().removeOne(AText);
}
} // namespace

namespace {
std::function<void(const std::exception &)> &ExceptionHook()
{
    static std::function<void(const std::exception &)> hook;
    return hook;
}

// The program's hook for an exception; a hook that fails is not allowed to hide the error.
void CallExceptionHook(const std::exception &AError) noexcept
{
    if (!ExceptionHook()) return;
    try {
        ExceptionHook()(AError);
    } catch (...) {
    }
}

// The same for the exception being handled; called inside a catch block.
void CallExceptionHook() noexcept
{
    try {
        throw;
    } catch (const std::exception &e) {
        CallExceptionHook(e);
    } catch (...) {
    }
}
} // namespace

void SetExceptionHook(std::function<void(const std::exception &)> AHook) { ExceptionHook() = std::move(AHook); }

void ShowException(const std::exception &AError)
{
    CallExceptionHook(AError);
    ShowErrorText(ExceptionText(AError));
}

namespace {
// The text of the exception being handled; called inside a catch block.
QString CurrentExceptionText()
{
    try {
        throw;
    } catch (const std::exception &e) {
        return ExceptionText(e);
    } catch (...) {
        return UnexpectedErrorText;
    }
}
} // namespace

void ShowCurrentException() noexcept
{
    CallExceptionHook();
    ShowErrorText(CurrentExceptionText());
}

bool RunGuarded(const std::function<void()> &AHandler)
{
    try {
        AHandler();
        return true;
    } catch (...) {
        ShowCurrentException();
    }
    return false;
}

bool TRepeatGuard::Run(const std::function<void()> &AHandler)
{
    try {
        AHandler();
        FLastError.clear();
        return true;
    } catch (...) {
        const QString text = CurrentExceptionText();
        if (text != FLastError) {
            FLastError = text;
            CallExceptionHook();
            ShowErrorText(text);
        }
    }
    return false;
}
