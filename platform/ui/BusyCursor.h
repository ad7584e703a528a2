#pragma once
// The hour-glass while a command works, put back on every path out of the scope (an exception included).

#include <QApplication>
#include <QPointer>
#include <QWidget>

class TBusyCursor
{
public:
    // AFrozen, when given, does not repaint until the scope ends: a grid being rebound shows no half state.
    explicit TBusyCursor(QWidget *AFrozen = nullptr) : FFrozen(AFrozen)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (FFrozen) FFrozen->setUpdatesEnabled(false);
    }
    ~TBusyCursor()
    {
        if (FFrozen) FFrozen->setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;

private:
    QPointer<QWidget> FFrozen;
};
