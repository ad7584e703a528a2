#include "MDIFrame.h"
#include "WindowPlacement.h"

#include <QDialog>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Two kinds of main window, told apart by their names.
class TfmSmallMain : public QMainWindow
{
public:
    TfmSmallMain() { setObjectName("fmSmallMain"); }
};
class TfmLargeMain : public QMainWindow
{
public:
    TfmLargeMain() { setObjectName("fmLargeMain"); }
};
} // namespace

TEST(WindowPlacement, MainWindowsOpenAtTheirSizeOrMaximisedAndComeBackWhereTheyWere)
{
    const QRect area = WorkArea();
    ASSERT_FALSE(area.isEmpty());
    const QSize fits = area.size() - QSize(100, 100);
    {
        // Larger than the screen: maximised.
        TfmLargeMain large;
        PlaceMainWindow(&large, area.size() + QSize(200, 0));
        EXPECT_TRUE(large.windowState() & Qt::WindowMaximized);
        // Fits: its designed size, centred.
        TfmSmallMain small;
        PlaceMainWindow(&small, fits);
        EXPECT_FALSE(small.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(small.size(), fits);
        // Centred with the title bar above it.
        EXPECT_NEAR(small.geometry().center().x(), area.center().x(), 1);
        EXPECT_NEAR(small.geometry().center().y() + 16, area.center().y(), 1);
        small.show();
        small.resize(fits - QSize(50, 40));
        small.close();
    }
    // The next time, where the user left it; another kind of window keeps its own.
    TfmSmallMain again;
    PlaceMainWindow(&again, fits);
    EXPECT_EQ(again.size(), fits - QSize(50, 40));
    TfmLargeMain large;
    PlaceMainWindow(&large, area.size() + QSize(200, 0));
    EXPECT_TRUE(large.windowState() & Qt::WindowMaximized);
}

TEST(WindowPlacement, AMainWindowThatFitsOnlyWithoutItsTitleBarIsMaximised)
{
    const QRect area = WorkArea();
    ASSERT_FALSE(area.isEmpty());
    QMainWindow tall;
    tall.setObjectName("fmTallMain");
    PlaceMainWindow(&tall, area.size() - QSize(0, 10));
    EXPECT_TRUE(tall.windowState() & Qt::WindowMaximized);
    EXPECT_GE(tall.pos().y(), area.top());
}

TEST(WindowPlacement, ADialogLargerThanTheScreenIsShrunkToIt)
{
    const QRect area = WorkArea();
    QDialog dialog;
    dialog.resize(area.width() + 300, area.height() + 300);
    FitToWorkArea(&dialog);
    EXPECT_TRUE(FitsWorkArea(dialog.size()));
    QDialog small;
    small.resize(200, 100);
    FitToWorkArea(&small);
    EXPECT_EQ(small.size(), QSize(200, 100));
}

TEST(WindowPlacement, ADialogTooLargeForTheScreenScrollsItsBody)
{
    const QSize room(1280, 768);
    QDialog tall;
    auto *layout = new QVBoxLayout(&tall);
    auto *edit = new QLineEdit(&tall);
    edit->setObjectName("edName");
    edit->setMinimumSize(600, 1000);
    layout->addWidget(edit);
    EXPECT_TRUE(ScrollBodyToFit(&tall, room));
    // Everything is still there, inside a scroll area; the dialog fits the room and shows all the body's width.
    EXPECT_EQ(tall.findChild<QLineEdit *>("edName"), edit);
    auto *scroll = tall.findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->widget()->isAncestorOf(edit));
    EXPECT_LE(tall.minimumSizeHint().height(), room.height());
    EXPECT_EQ(tall.height(), room.height());
    EXPECT_GT(tall.width(), 600);
    EXPECT_FALSE(ScrollBodyToFit(&tall, room));   // once

    QDialog small;
    auto *smallLayout = new QVBoxLayout(&small);
    smallLayout->addWidget(new QLineEdit(&small));
    EXPECT_FALSE(ScrollBodyToFit(&small, room));
    EXPECT_EQ(small.findChild<QScrollArea *>(), nullptr);
}

TEST(WindowPlacement, AWorkspaceWindowLargerThanTheWorkspaceScrollsItsBody)
{
    QMainWindow main;
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(700, 500);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    auto *large = new QWidget;
    auto *edit = new QLineEdit(large);
    edit->setMinimumSize(1500, 900);
    (new QVBoxLayout(large))->addWidget(edit);
    auto *small = new QWidget;
    (new QVBoxLayout(small))->addWidget(new QLineEdit(small));
    for (TMDIShow show : {msMaximized, msNormal}) {
        QMdiSubWindow *w = ShowMDIChild(area, show == msMaximized ? large : small, show);
        EXPECT_LE(w->minimumSizeHint().width(), area->viewport()->width());
        EXPECT_LE(w->minimumSizeHint().height(), area->viewport()->height());
    }
    const auto *scroll = large->findChild<QScrollArea *>("sbBody");
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->widget()->isAncestorOf(edit));
    EXPECT_EQ(small->findChild<QScrollArea *>(), nullptr);   // what fits keeps its layout
}
