#pragma once
// What both programs of the start-up bench do: once the first main window has been painted, they say so on
// standard output with who is signed in and the window's size ("painted ADMIN 1280x1000") and end at once (no
// shutdown is timed).

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace bench {

class TFirstPaint : public QObject
{
public:
    // ASignedIn names who is signed in when the window is painted; AWithin ends a program that never paints.
    explicit TFirstPaint(std::function<QString()> ASignedIn, int AWithinMs = 60000) : FSignedIn(std::move(ASignedIn))
    {
        QApplication::instance()->installEventFilter(this);
        QTimer::singleShot(AWithinMs, [] {
            std::puts("not painted");
            std::fflush(stdout);
            std::_Exit(3);
        });
    }

protected:
    bool eventFilter(QObject *AObject, QEvent *AEvent) override
    {
        // The first paint event inside the main window (its own, or a child's where children cover all of it);
        // the rest is painted in the same pass, so the zero timer runs once the whole window is on its backing store.
        const auto *widget = qobject_cast<QWidget *>(AObject);
        if (AEvent->type() == QEvent::Paint && widget && qobject_cast<QMainWindow *>(widget->window()) && !FPainted) {
            FPainted = true;
            const QSize size = widget->window()->size();
            QTimer::singleShot(0, [this, size] {
                std::printf("painted %s %dx%d\n", qPrintable(FSignedIn()), size.width(), size.height());
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    std::function<QString()> FSignedIn;
    bool FPainted = false;
};

} // namespace bench
