#pragma once
// The guard of every event handler: no exception ever leaves a slot, timer, event filter or other event handler
// of a window. What a handler throws is shown in an error box (ShowException, the general error display) and the
// program goes on.
//
// Two layers:
// - At the handler: connect through Guarded, or run the body under RunGuarded. The error is caught before it
//   would unwind through Qt's own code, which is not built to be unwound (it would leak or leave a signal
//   half-sent). Every new handler is written so:
//       connect(btnSave, &QPushButton::clicked, this, Guarded([this] { Save(); }));
//       connect(&FTimer, &QTimer::timeout, this, Guarded([this] { Refresh(); }));
//       RunGuarded([&] { Save(); });   // in place: an event filter, an overridden event handler
//   A handler that runs on every keystroke (a search as the user types) uses a TRepeatGuard, which shows one
//   failure once instead of once per key.
// - TApplication (TApplication.h), the application object of every program and test program, catches whatever
//   a handler let through all the same, so no forgotten handler ends the program.

#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// The text an error box shows for an exception: a database error's own message, else what() (UTF-8).
QString ExceptionText(const std::exception &AError);
// The general error display: an error box with the exception's text.
void ShowException(const std::exception &AError);
// A program's hook that sees every exception the guards show, before its box (a log of the errors users met);
// an empty hook removes it.
void SetExceptionHook(std::function<void(const std::exception &)> AHook);
// The same for the exception being handled, whatever its type; called inside a catch block.
void ShowCurrentException() noexcept;

// Runs a handler; an exception it raises is shown (ShowException) and goes no further (a save that fails leaves
// the window open). True when the handler ended normally.
bool RunGuarded(const std::function<void()> &AHandler);

// A handler for QObject::connect that runs guarded. It takes the signal's arguments when it can, else none.
template <class F> auto Guarded(F AHandler)
{
    return [h = std::move(AHandler)](auto &&...AArgs) mutable {
        RunGuarded([&] {
            if constexpr (std::is_invocable_v<F &, decltype(AArgs)...>) h(std::forward<decltype(AArgs)>(AArgs)...);
            else h();
        });
    };
}

// Runs a repeated handler guarded and shows a failure only when its text differs from the failure shown last;
// a run that succeeds forgets it. A search as the user types fails once per outage, not once per key.
class TRepeatGuard
{
public:
    // True when the handler ended normally.
    bool Run(const std::function<void()> &AHandler);
    // The text of the failure shown last; empty after a success.
    QString LastError() const { return FLastError; }

private:
    QString FLastError;
};
