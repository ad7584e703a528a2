/*
 * Exercises the MDI helpers on a QMdiArea inside a QMainWindow. One test shows two children of
 * different classes, finds them by type, activates one, reads the window menu and closes them all
 * after a first refusal. The other checks a maximized window's state and flags.
 */
#include "MDIFrame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <gtest/gtest.h>

namespace {
class TfmList : public QWidget
{
public:
    bool Refuse = false;
    // An ignored close event keeps the window open, so Refuse lets a test veto the closing.
    void closeEvent(QCloseEvent *e) override { Refuse ? e->ignore() : e->accept(); }
};
class TfmChart : public QWidget {};
} // namespace

TEST(MDIFrame, ChildWindowsAreFoundActivatedAndClosed)
{
    QMainWindow main;
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    auto *list = new TfmList;
    list->setWindowTitle("Patients");
    auto *chart = new TfmChart;
    chart->setWindowTitle("Chart");
    ShowMDIChild(area, list);
    ShowMDIChild(area, chart, msMaximized);
    EXPECT_EQ(FindMDIChild<TfmList>(area), list);
    EXPECT_EQ(FindMDIChild<TfmChart>(area), chart);
    EXPECT_EQ(MDISubWindowOf(list)->windowTitle(), "Patients");
    ActivateMDIChild(list);
    EXPECT_EQ(ActiveMDIChild(area), list);

    QMenu *menu = CreateWindowMenu(area, &main);
    // The menu is never popped up here, so its signal is sent by hand before the actions are read.
    emit menu->aboutToShow();
    QStringList texts;
    for (QAction *a : menu->actions())
        if (a->isCheckable()) texts << a->text() + (a->isChecked() ? "*" : "");
    EXPECT_EQ(texts, (QStringList{"&1 Patients*", "&2 Chart"}));

    list->Refuse = true;   // unsaved edits kept
    EXPECT_FALSE(CloseAllMDIChildren(area));
    EXPECT_EQ(FindMDIChild<TfmList>(area), list);
    list->Refuse = false;
    EXPECT_TRUE(CloseAllMDIChildren(area));
    // deleteLater() waits for an event loop and none runs here, so pending deletions are delivered
    // by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

// A window shown maximized without buttons of its own keeps both once the area has laid it out.
TEST(MDIFrame, ABareMaximizedWindowKeepsItsFlags)
{
    QMainWindow main;
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.show();
    QMdiSubWindow *w = ShowMDIChild(area, new TfmChart, msMaximizedBare);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->isMaximized());
    EXPECT_TRUE(w->isVisible());
    // Compared whole, so an added button hint fails as well as a lost flag.
    EXPECT_EQ(w->windowFlags(), Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}
