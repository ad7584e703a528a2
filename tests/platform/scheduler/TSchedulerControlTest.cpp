/*
 * Drives a real, shown scheduler control with mouse and key input, then reads back the storage,
 * the selection and what the callbacks were given. The fixture binds one storage to the control,
 * and the two share state: a change made in the storage must show in the control, and a drag the
 * program does not handle is written to the storage. Input points mostly come from EventRect and
 * SlotPoint, so they follow the layout in force. The last tests cover the details print, its
 * preview and the colours.
 */
#include "SchedulerPrint.h"
#include "TDateNavigator.h"
#include "TSchedulerControl.h"
#include "TestSupport.h"

#include <QListWidget>
#include <QSplitter>
#include <QMenu>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QDate Monday(2026, 3, 2);

// Starts every test with a one-day view of Monday, two visible resources and a single event, ID
// 10, from 9:00 to 10:00 in "OR 1".
class SchedulerControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        storage.SetResources({{1, "OR 1", clDefault, true}, {2, "OR 2", clDefault, true}});
        TSchedulerEvent e;
        e.ID = 10;
        e.ResourceID = 1;
        e.Caption = "Knee arthroscopy";
        e.Start = QDateTime(Monday, QTime(9, 0));
        e.Finish = QDateTime(Monday, QTime(10, 0));
        storage.SetEvents({e});
        control.resize(1000, 700);
        control.SetStorage(&storage);
        control.SetViewType(TSchedulerViewType::Day, Monday);
        // Records the menu instead of running it, as a menu waiting for a user would hold up the
        // test.
        control.PopupHandler = [this](QMenu *m, const QPoint &) { shown = m; };
        control.show();
        // Input is sent after the window is on the screen; a failure here ends the test before its
        // body runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    }
    QWidget *Area() { return control.ViewArea(); }
    // Presses, moves once and releases, all in the view area's coordinates. The move event is
    // built by hand so that it reports the left button as held while no button changes, and
    // sendEvent delivers it before the release follows.
    void Drag(const QPoint &from, const QPoint &to)
    {
        QTest::mousePress(Area(), Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, Area()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(Area(), &move);
        QTest::mouseRelease(Area(), Qt::LeftButton, {}, to);
    }

    // Declared before the control, which is given its address, so that it is destroyed after the
    // control.
    TSchedulerStorage storage;
    TSchedulerControl control;
    QMenu *shown = nullptr;
};

} // namespace

TEST_F(SchedulerControlTest, AMoveIsAskedForAndHandedToTheProgramBeforeAnythingChanges)
{
    int asked = 0;
    control.OnBeforeDrag = [&](const TSchedulerEvent &e) {
        ++asked;
        EXPECT_EQ(e.ID.toInt(), 10);
        return false;
    };
    // The middle of the event is a grip for moving; the bottom edge would start a resize.
    const QPoint body = control.EventRect(10).center();
    // The last argument is the resource's index, so 1 means the column of the resource with key 2.
    Drag(body, control.SlotPoint(Monday, QTime(11, 0), 1));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(storage.FindEvent(10)->Start, QDateTime(Monday, QTime(9, 0)));   // refused: untouched

    TSchedulerEvent handed;
    control.OnBeforeDrag = [](const TSchedulerEvent &) { return true; };
    control.OnEventModified = [&](const TSchedulerEvent &e, bool &handled) {
        // Setting handled tells the control to leave the storage alone, and the copy in handed is
        // then the one place the new time and room can be read.
        handled = true;
        handed = e;
    };
    Drag(control.EventRect(10).center(), control.SlotPoint(Monday, QTime(11, 0), 1));
    EXPECT_EQ(handed.ResourceID.toInt(), 2);   // to the other room, one slot down from the grip
    EXPECT_EQ(handed.Start.secsTo(handed.Finish), 3600);
    EXPECT_EQ(storage.FindEvent(10)->ResourceID.toInt(), 1);   // handled: the storage still has the old place

    control.OnEventModified = nullptr;   // unhandled: the storage takes the change itself
    const QDateTime before = storage.FindEvent(10)->Start;
    Drag(control.EventRect(10).center(), control.EventRect(10).center() + QPoint(0, 80));
    // The 80 pixels are not tied to a number of slots here, so the check asks for a later start
    // and not for an exact time.
    EXPECT_GT(storage.FindEvent(10)->Start, before);
}

// The data binding gives stored wall times a fixed offset from UTC; a move over a change of the clocks still keeps
// the wall time the user dropped it at.
TEST_F(SchedulerControlTest, AMoveOverAChangeOfTheClocksKeepsTheWallTime)
{
    testsupport::TScopedTimeZone zone("America/New_York");
    const QDate saturday(2026, 3, 7), monday(2026, 3, 9);   // the clocks go forward on Sunday 8 March
    TSchedulerEvent e = storage.Events().front();
    // New York is five hours behind UTC on Saturday but four on Monday. Adding 48 hours to this
    // start would give 11:00 on Monday's clock, not the 10:00 where it was dropped.
    e.Start = QDateTime(saturday, QTime(10, 0), Qt::OffsetFromUTC, -5 * 3600);
    e.Finish = QDateTime(saturday, QTime(12, 0), Qt::OffsetFromUTC, -5 * 3600);
    storage.SetEvents({e});
    // Three days bring both Saturday and Monday into view, so that one drag can join them.
    control.ShowDays(saturday, 3);
    TSchedulerEvent handed;
    control.OnEventModified = [&](const TSchedulerEvent &AModified, bool &handled) {
        handled = true;
        handed = AModified;
    };
    // Gripped half an hour below its start and dropped at 10:30, the event must start at 10:00:
    // the distance from the grip to the start is kept.
    Drag(control.SlotPoint(saturday, QTime(10, 30)), control.SlotPoint(monday, QTime(10, 30)));
    EXPECT_EQ(handed.Start, QDateTime(monday, QTime(10, 0)));
    EXPECT_EQ(handed.Finish, QDateTime(monday, QTime(12, 0)));
    // Comparing two QDateTime values compares instants; this looks at the clock time the value
    // itself carries.
    EXPECT_EQ(handed.Start.time(), QTime(10, 0));
}

TEST_F(SchedulerControlTest, ResizingByTheBottomEdgeAsksItsOwnQuestion)
{
    int dragAsked = 0, resizeAsked = 0;
    // Counts the question and then answers yes through the comma operator.
    control.OnBeforeDrag = [&](const TSchedulerEvent &) { return ++dragAsked, true; };
    control.OnBeforeResize = [&](const TSchedulerEvent &) { return ++resizeAsked, true; };
    const QRect r = control.EventRect(10);
    // QRect::bottom() is the last row inside the rectangle, so the press lands within the event,
    // close to its edge. Moving straight down keeps it in its column.
    Drag(QPoint(r.center().x(), r.bottom() - 1), QPoint(r.center().x(), r.bottom() + 60));
    EXPECT_EQ(resizeAsked, 1);
    EXPECT_EQ(dragAsked, 0);
    EXPECT_EQ(storage.FindEvent(10)->Start, QDateTime(Monday, QTime(9, 0)));
    EXPECT_GT(storage.FindEvent(10)->Finish, QDateTime(Monday, QTime(10, 0)));
}

TEST_F(SchedulerControlTest, ARightClickSelectsWhatItIsOnAndShowsItsMenu)
{
    QMenu eventMenu, timeMenu;
    control.SetPopupMenus(&eventMenu, &timeMenu);
    std::vector<TSchedulerHit> hits;
    // Notes what each click was on, to be compared in order at the end.
    control.OnPopupMenu = [&](TSchedulerHit h, QMenu *) { hits.push_back(h); };
    QTest::mouseClick(Area(), Qt::RightButton, {}, control.EventRect(10).center());
    EXPECT_EQ(shown, &eventMenu);
    EXPECT_EQ(control.SelectedEventID().toInt(), 10);

    // A click on free time has to drop the event selected by the first click and select the slot
    // and its resource instead.
    QTest::mouseClick(Area(), Qt::RightButton, {}, control.SlotPoint(Monday, QTime(14, 0), 1));
    EXPECT_EQ(shown, &timeMenu);
    EXPECT_FALSE(control.SelectedEventID().isValid());
    EXPECT_EQ(control.SelectionStart(), QDateTime(Monday, QTime(14, 0)));
    EXPECT_EQ(control.SelectionResourceID().toInt(), 2);
    EXPECT_EQ(hits, (std::vector<TSchedulerHit>{TSchedulerHit::Event, TSchedulerHit::FreeTime}));
}

TEST_F(SchedulerControlTest, DoubleClickEnterAndDeleteAreHandedToTheProgramWithWhatTheyAreOn)
{
    int activated = 0, deletes = 0;
    QObject::connect(&control, &TSchedulerControl::Activated, [&] { ++activated; });
    QObject::connect(&control, &TSchedulerControl::DeletePressed, [&] { ++deletes; });
    QTest::mouseDClick(Area(), Qt::LeftButton, {}, control.EventRect(10).center());
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(control.SelectedEventID().toInt(), 10);
    // Keys go to the parent of the view area, while the mouse events go to the area itself.
    QTest::keyClick(Area()->parentWidget(), Qt::Key_Delete);
    EXPECT_EQ(deletes, 1);

    // An empty slot: the slot and its column are the selection the program reads.
    QTest::mouseDClick(Area(), Qt::LeftButton, {}, control.SlotPoint(Monday, QTime(15, 0), 1));
    EXPECT_EQ(activated, 2);
    EXPECT_FALSE(control.SelectedEventID().isValid());
    EXPECT_EQ(control.SelectionStart(), QDateTime(Monday, QTime(15, 0)));
    EXPECT_EQ(control.SelectionResourceID().toInt(), 2);
    // The empty slot is still selected, so Enter activates once more without an event.
    QTest::keyClick(Area()->parentWidget(), Qt::Key_Return);
    EXPECT_EQ(activated, 3);
}

TEST_F(SchedulerControlTest, AResourceHeaderTooNarrowForItsNameShowsItAllInItsTooltip)
{
    const QString name = "Operating Room 2 (North Campus, Second Floor)";
    storage.SetResources({{1, "OR 1", clDefault, true}, {2, name, clDefault, true}});
    control.resize(400, 700);
    // Lets the pending resize work finish before SlotPoint is asked for positions in the narrower
    // columns.
    QApplication::processEvents();
    // Takes its x from a slot of the second column and its y from the header above, 32 pixels
    // down.
    const QPoint header(control.SlotPoint(Monday, QTime(9, 0), 1).x(), 22 + 10);
    EXPECT_EQ(control.ToolTipAt(header), name);
    EXPECT_EQ(control.ToolTipAt(control.EventRect(10).center()), "Knee arthroscopy");
}

TEST_F(SchedulerControlTest, TheCheckListShowsAndHidesResourcesAndTheNavigatorFollowsTheView)
{
    control.FillResourceChecks();
    ASSERT_EQ(control.ResourceList()->count(), 2);
    std::vector<std::pair<int, bool>> changes;
    // The signal carries the resource's index and its new visibility.
    QObject::connect(&control, &TSchedulerControl::ResourceCheckChanged,
                     [&](int i, bool v) { changes.emplace_back(i, v); });
    // Changing the item stands in for the user's click. Row 0 of the list is resource 0, the one
    // that holds event 10.
    control.ResourceList()->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(storage.Resource(0).Visible);
    EXPECT_TRUE(control.EventRect(10).isEmpty());   // its resource is hidden
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, false}}));

    control.SetViewType(TSchedulerViewType::Month, QDate(2027, 1, 20));
    EXPECT_EQ(control.DateNavigator()->FirstDate(), QDate(2026, 12, 1));   // the first shown day's month
    // The selection spans the whole range on view, 42 days from 27 December to 6 February, and not
    // just January.
    EXPECT_EQ(control.DateNavigator()->SelectionStart(), QDate(2026, 12, 27));
    EXPECT_EQ(control.DateNavigator()->SelectionFinish(), QDate(2027, 2, 6));
    // A day picked in the navigator shows that day, also from the week view.
    control.SetViewType(TSchedulerViewType::Week, Monday);
    // Picks Wednesday 4 March, after which the week view gives way to that single day.
    QTest::mouseClick(control.DateNavigator(), Qt::LeftButton, {},
                      control.DateNavigator()->DayRect(Monday.addDays(2)).center());
    EXPECT_EQ(control.VisibleDays(), QList<QDate>{Monday.addDays(2)});
}

TEST_F(SchedulerControlTest, DetailsPrintListsEachDaysEventsInOrderAndThePreviewGoesThroughTheSeam)
{
    TSchedulerEvent late;
    late.ID = 11;
    late.ResourceID = 2;
    late.Caption = "Cataract extraction";
    late.Location = "OR 2";
    late.Start = QDateTime(Monday, QTime(7, 30));
    late.Finish = QDateTime(Monday, QTime(8, 0));
    std::vector<TSchedulerEvent> events = storage.Events();
    events.push_back(late);
    storage.SetEvents(events);
    // The new event is last in the storage but starts at 7:30, so it must come before the one at
    // 9:00. The four lines are Monday's heading, its two events and a heading for Tuesday, which
    // is listed though it has no events.
    const std::vector<TDetailsLine> lines = DetailsLines(storage, {Monday, Monday.addDays(1)});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].DayLine);
    EXPECT_TRUE(lines[1].Time.contains("7:30")) << lines[1].Time.toStdString();
    EXPECT_FALSE(lines[1].Time.contains("30:00")) << lines[1].Time.toStdString();   // no seconds
    EXPECT_EQ(lines[1].Text, "Cataract extraction, OR 2");
    EXPECT_EQ(lines[1].Resource, "OR 2");
    // Without a location the text is the caption alone, with no trailing comma.
    EXPECT_EQ(lines[2].Text, "Knee arthroscopy");
    EXPECT_TRUE(lines[3].DayLine);

    // A PDF writer is a paged paint device that needs no printer.
    QPdfWriter pdf(testsupport::TempDir() + "/schedule.pdf");
    EXPECT_EQ(PaintDetails(pdf, "Day", lines), 1);

    // Has to be set up before PrintPreview is called, because the checks run while the dialog is
    // open. The returned value closes it as cancelled.
    testsupport::OnModal([](QDialog &d) {
        EXPECT_NE(dynamic_cast<QPrintPreviewDialog *>(&d), nullptr);
        EXPECT_EQ(d.windowTitle(), "Print Preview");
        // Opened at the page's width in a window of most of the screen.
        const auto *pages = d.findChild<QPrintPreviewWidget *>();
        EXPECT_TRUE(pages && pages->zoomMode() == QPrintPreviewWidget::FitToWidth);
        EXPECT_GE(d.width(), 600);
        EXPECT_GE(d.height(), 500);
        return int(mrCancel);
    });
    control.PrintPreview("Day");
}

TEST_F(SchedulerControlTest, TheStoredBackgroundSystemColourPaintsALightCalendar)
{
    // System colour 9 (caption text) is the views' stored background: light, as on a title bar.
    control.SetStyleColor(TSchedulerStyle::Background, clSystemColor | 9u);
    // Lightness runs from 0 to 255, so above 200 is close to white.
    EXPECT_GT(control.PaintColor(TSchedulerStyle::Background).lightness(), 200);
    // A view whose resources are all hidden shows only its background.
    storage.SetEvents({});
    storage.SetResources({{1, "OR 1", clDefault, false}});
    const QImage shot = Area()->grab().toImage();
    // Samples the middle of the picture near its bottom edge. The position comes from the image's
    // own size, so it also holds where the screen is scaled.
    EXPECT_GT(QColor(shot.pixel(shot.width() / 2, shot.height() - 5)).lightness(), 200);
}

// The colours of a view's start: all styles in one update, the splitters' handles re-polished once.
TEST_F(SchedulerControlTest, AllColoursAreAppliedInOneStyleUpdate)
{
    std::array<TColorValue, SchedulerStyleCount> colours;
    // Gives every style a different colour, so that two styles mixed up would show in the final
    // comparison.
    for (int i = 0; i < SchedulerStyleCount; ++i) colours[size_t(i)] = TColorValue(0x102030u + unsigned(i));
    int polished = 0;
    // Counts the style changes that reach the widgets it watches. Returning false lets each event
    // go on to its widget.
    struct TCount : QObject
    {
        int &Count;
        explicit TCount(int &ACount) : Count(ACount) {}
        bool eventFilter(QObject *, QEvent *AEvent) override
        {
            if (AEvent->type() == QEvent::StyleChange) ++Count;
            return false;
        }
    } counter(polished);
    const QList<QSplitter *> splitters = control.findChildren<QSplitter *>();
    ASSERT_EQ(splitters.size(), 2);
    for (QSplitter *s : splitters) s->installEventFilter(&counter);
    // Measures what one handle's update costs instead of assuming a number; the assertion after it
    // makes sure that the filter sees anything at all.
    control.SetStyleColor(TSchedulerStyle::VerticalSplitter, 0x405060u);   // one handle's colour: its update
    const int once = polished;
    ASSERT_GT(once, 0);
    // Starts again from zero so that the measured update is not counted twice.
    polished = 0;
    control.SetStyleColors(colours);
    // If one update counts 1, the limit is 2, however many styles are set. Updating the handles
    // again for each style would soon pass it.
    EXPECT_LE(polished, 2 * once);   // both handles, once each at the most
    for (int i = 0; i < SchedulerStyleCount; ++i) EXPECT_EQ(control.StyleColor(TSchedulerStyle(i)), colours[size_t(i)]);
    // Either splitter may come first in the list, so the colour is looked for in both style
    // sheets.
    EXPECT_TRUE(splitters[0]->styleSheet().contains(control.PaintColor(TSchedulerStyle::VerticalSplitter).name())
                || splitters[1]->styleSheet().contains(control.PaintColor(TSchedulerStyle::VerticalSplitter).name()));
}
