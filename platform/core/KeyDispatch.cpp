#include "KeyDispatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

TKeyDispatcher &TKeyDispatcher::Instance()
{
    static TKeyDispatcher *dispatcher = nullptr;
    if (!dispatcher) {
        dispatcher = new TKeyDispatcher;
        if (QCoreApplication *app = QCoreApplication::instance()) {
            dispatcher->setParent(app);
            app->installEventFilter(dispatcher);
            // A test run may create the application again: the next call builds a new dispatcher for it.
            connect(dispatcher, &QObject::destroyed, [] { dispatcher = nullptr; });
        }
    }
    return *dispatcher;
}

void TKeyDispatcher::Add(QObject *AFilter, TStage AStage)
{
    if (!AFilter) return;
    Remove(AFilter);
    TKeyDispatcher &d = Instance();
    // Before the first entry of a later stage; ahead of the earlier ones of its own stage.
    const auto at = std::find_if(d.FEntries.begin(), d.FEntries.end(), [AStage](const TEntry &e) { return e.Stage >= AStage; });
    d.FEntries.insert(at, {AFilter, AStage});
}

void TKeyDispatcher::Remove(QObject *AFilter)
{
    TKeyDispatcher &d = Instance();
    std::erase_if(d.FEntries, [AFilter](const TEntry &e) { return !e.Filter || e.Filter == AFilter; });
}

bool TKeyDispatcher::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    switch (AEvent->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: break;
    default: return false;
    }
    // A filter may add or remove filters (a key that opens or closes a window): ask the ones there were.
    const std::vector<TEntry> entries = FEntries;
    for (const TEntry &e : entries)
        if (e.Filter && e.Filter->eventFilter(AWatched, AEvent)) return true;
    return false;
}
