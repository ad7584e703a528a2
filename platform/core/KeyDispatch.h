#pragma once
// The one application-level filter every key passes: the barcode scanner's first, then the windows' own key
// handling, whatever was installed later. Qt runs application filters newest first, so a dialog opened after the
// scanner started would otherwise see a scan's keys (and press its OK on the scan's Enter) before the scanner.
//
//   TKeyDispatcher::Add(this, TKeyDispatcher::ksScanner);   // this->eventFilter gets every key event first
//   TKeyDispatcher::Add(formKeys, TKeyDispatcher::ksWindow);
//   TKeyDispatcher::Remove(this);                           // a destroyed filter is removed by itself
//
// Within a stage the filter added last is asked first (as Qt would); a filter that returns true ends the key.

#include <QObject>
#include <QPointer>
#include <vector>

class TKeyDispatcher : public QObject
{
    // No signals or slots, so no Q_OBJECT.
public:
    enum TStage { ksScanner = 0, ksWindow = 1 };

    static void Add(QObject *AFilter, TStage AStage);
    static void Remove(QObject *AFilter);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    TKeyDispatcher() = default;
    static TKeyDispatcher &Instance();

    struct TEntry
    {
        QPointer<QObject> Filter;
        TStage Stage;
    };
    std::vector<TEntry> FEntries;   // in the order they are asked
};
