#pragma once
// The calendar control: a storage's events on a day (one or more days), work-week, week, month or time-grid
// view, split into resource columns in the time views; beside it the control box with the month date navigator
// and the resource check list. Events are moved by dragging and resized by their top or bottom edge; the
// control asks before either starts and hands the changed event to the program before it changes anything. It
// has no event dialog, no in-place editor and never creates or deletes an event itself: what the program does
// with a click, a double-click, Enter, Delete, a right click or a moved event is the program's. A click in the
// date navigator shows that one day.
//
//   TSchedulerControl control;
//   control.SetStorage(&storage);
//   control.SetViewType(TSchedulerViewType::Day, QDate::currentDate());
//   control.OnBeforeDrag = [](const TSchedulerEvent &) { return userMayEdit; };   // false cancels silently
//   control.OnEventModified = [&](const TSchedulerEvent &moved, bool &handled) {
//       write(moved); reload(); handled = true;                                   // else the storage takes it
//   };
//   control.SetPopupMenus(&eventMenu, &freeTimeMenu);   // a right click selects what it is on, then shows one

#include "SchedulerLayout.h"
#include "SchedulerModel.h"

#include <QDateTime>
#include <QWidget>
#include <array>
#include <functional>

class QListWidget;
class QMenu;
class QPagedPaintDevice;
class QSplitter;
class TDateNavigator;
class TSchedulerViewArea;

// The nine colour styles of the control, in the order of its colour menu.
enum class TSchedulerStyle {
    Background, Content, DayHeader, Event, GroupSeparator, HorizontalSplitter, ResourceHeader, Selection,
    VerticalSplitter
};
constexpr int SchedulerStyleCount = 9;

// What a right click was on.
enum class TSchedulerHit { FreeTime, Event };

class TSchedulerControl : public QWidget
{
    Q_OBJECT
public:
    explicit TSchedulerControl(QWidget *AParent = nullptr);
    ~TSchedulerControl() override;

    // ---- parts
    void SetStorage(TSchedulerStorage *AStorage);   // not owned; the control's own empty storage until set
    TSchedulerStorage *Storage() const { return FStorage; }
    TDateNavigator *DateNavigator() const { return FNavigator; }
    QListWidget *ResourceList() const { return FResourceList; }
    QWidget *ControlBox() const { return FControlBox; }
    QWidget *ViewArea() const;

    // ---- calendar and view
    void SetCalendar(const TSchedulerCalendar &ACalendar);
    const TSchedulerCalendar &Calendar() const { return FCalendar; }
    // Shows the view on the date (its anchor; the day view shows that one day). An invalid date keeps the anchor.
    void SetViewType(TSchedulerViewType AView, const QDate &ADate = QDate());
    TSchedulerViewType ViewType() const { return FView; }
    QDate AnchorDate() const { return FAnchor; }
    // The day view over several days (the navigator's selection of up to 14 days).
    void ShowDays(const QDate &AFirst, int ACount);
    QList<QDate> VisibleDays() const;
    QDate FirstVisibleDate() const;
    QDate LastVisibleDate() const;
    // Minutes per row of the day and work-week views: 15 or 30 (other values are taken as 30); the time grid
    // always steps by 15 minutes over the work hours.
    void SetTimeScale(int AMinutes);
    int TimeScale() const { return FTimeScale; }
    // The week and month views show times as clock faces instead of text.
    void SetTimeAsClock(bool AValue);
    bool TimeAsClock() const { return FTimeAsClock; }

    // ---- colours (stored colour values; clDefault gives the control's own)
    void SetStyleColor(TSchedulerStyle AStyle, TColorValue AValue);
    // Every style's colour at once: one style update for all of them.
    void SetStyleColors(const std::array<TColorValue, SchedulerStyleCount> &AValues);
    TColorValue StyleColor(TSchedulerStyle AStyle) const { return FStyles[size_t(AStyle)]; }
    // The colour a style paints with now.
    QColor PaintColor(TSchedulerStyle AStyle) const;

    // ---- selection: the selected events (the first is "the" selected one) and the selected free time
    QVariantList SelectedEventIDs() const { return FSelectedEvents; }
    QVariant SelectedEventID() const { return FSelectedEvents.isEmpty() ? QVariant() : FSelectedEvents.first(); }
    void SelectEvent(const QVariant &AID);   // invalid: none
    QDateTime SelectionStart() const { return FSelStart; }
    QDateTime SelectionFinish() const { return FSelFinish; }
    QVariant SelectionResourceID() const { return FSelResource; }
    // A view switch clears the free time chosen.
    void SetTimeSelection(const QDateTime &AStart, const QDateTime &AFinish, const QVariant &AResourceID = QVariant());

    // ---- right-click menus; OnPopupMenu may change a menu (hide entries) before it shows
    void SetPopupMenus(QMenu *AEventMenu, QMenu *AFreeTimeMenu);
    std::function<void(TSchedulerHit, QMenu *)> OnPopupMenu;
    // Shows a menu at a global position; tests replace it (the default pops the menu up without waiting).
    std::function<void(QMenu *, const QPoint &)> PopupHandler;

    // ---- moving and sizing
    std::function<bool(const TSchedulerEvent &)> OnBeforeDrag;     // false: the drag does not start
    std::function<bool(const TSchedulerEvent &)> OnBeforeResize;   // false: the resize does not start
    // The event as the user left it. Unless the handler sets AHandled, the storage takes the change itself.
    std::function<void(const TSchedulerEvent &AModified, bool &AHandled)> OnEventModified;

    // ---- resource check list: one checkable entry per storage resource, in storage order
    void FillResourceChecks();

    // ---- geometry of the shown view, in ViewArea() coordinates (tests drive the mouse with these)
    QRect EventRect(const QVariant &AID) const;   // its first piece; empty when not shown
    // The point in the middle of the slot of a day, time and column (time views), or of a day's cell.
    QPoint SlotPoint(const QDate &ADay, const QTime &ATime, int AColumn = 0) const;
    const TTimeLayout &TimeLayout() const { return FTimeLayout; }
    // What the view's tooltip says at a point: a resource header's full name, an event's caption.
    QString ToolTipAt(const QPoint &APoint) const;
    const TDayCellLayout &DayCellLayout() const { return FDayLayout; }

    // ---- printing: the "Details" style (per day, its events in order with time, resource, caption, location)
    // on letter pages with half-inch margins; the preview goes through the modal seam.
    void Print(QPagedPaintDevice &ADevice, const QString &ATitle) const;
    void PrintPreview(const QString &ATitle);

signals:
    void ViewChanged();                                     // view type or days shown
    void SelectedDaysChanged(const QDate &AFirst, const QDate &ALast);   // the navigator's selection
    void PeriodChanged(const QDate &AFirst, const QDate &ALast);         // the navigator shows other days
    void ResourceCheckChanged(int AIndex, bool AVisible);
    void SelectionChanged();
    // Double-click or Enter on the view: the event or free time under it is selected first.
    void Activated();
    void DeletePressed();   // the Delete key on the view

private:
    friend class TSchedulerViewArea;
    void Relayout();
    void SyncNavigator();
    void NavigatorSelected(const QDate &AStart, const QDate &AFinish);
    void ApplyColours();
    void ShowPopup(TSchedulerHit AHit, const QPoint &AGlobal);
    void FinishChange(const TSchedulerEvent &AModified);
    void ClearTimeSelection();

    TSchedulerStorage FOwnStorage;
    TSchedulerStorage *FStorage = &FOwnStorage;
    TSchedulerCalendar FCalendar;
    TSchedulerViewType FView = TSchedulerViewType::Day;
    QDate FAnchor;
    int FDayCount = 1;
    int FTimeScale = 30;
    bool FTimeAsClock = false;
    std::array<TColorValue, SchedulerStyleCount> FStyles;
    QVariantList FSelectedEvents;
    QDateTime FSelStart, FSelFinish;
    QVariant FSelResource;
    QMenu *FEventMenu = nullptr, *FFreeTimeMenu = nullptr;
    TTimeLayout FTimeLayout;
    TDayCellLayout FDayLayout;

    TSchedulerViewArea *FArea = nullptr;
    QSplitter *FSplitter = nullptr, *FBoxSplitter = nullptr;
    QWidget *FControlBox = nullptr;
    TDateNavigator *FNavigator = nullptr;
    QListWidget *FResourceList = nullptr;
    bool FFilling = false;
};
