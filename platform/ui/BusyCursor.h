#pragma once
// The hour-glass while a command works, put back on every path out of the scope (an exception included).

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

class TBusyCursor
{
public:
    // AFrozen, when given, does not repaint until the scope ends: a grid being rebound shows no half state.
    explicit TBusyCursor(QWidget *AFrozen = nullptr) : FFrozen(AFrozen), FShown(AnyWindowOnScreen())
    {
        if (FShown) QApplication::setOverrideCursor(Qt::WaitCursor);
        if (FFrozen) FFrozen->setUpdatesEnabled(false);
    }
    ~TBusyCursor()
    {
        if (FFrozen) FFrozen->setUpdatesEnabled(true);
        if (FShown) QApplication::restoreOverrideCursor();
    }
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;

private:
    // With none of the program's windows on the screen yet (a window still being built at start) there is nothing
    // to show the hour-glass on, and making the cursor costs the display a round of cursor-theme look-ups.
    static bool AnyWindowOnScreen()
    {
        const QList<QWindow *> windows = QGuiApplication::topLevelWindows();
        return std::any_of(windows.begin(), windows.end(), [](const QWindow *w) { return w->isExposed(); });
    }

    QPointer<QWidget> FFrozen;
    bool FShown;
};
