// The standard icons read on first paint show the same pixels as the base style's own icons, at every size, mode
// and state a widget asks for; toolbars show the base style's pixels too.

#include "LazyIconStyle.h"
#include "TestSupport.h"

#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QMainWindow>
#include <QPainter>
#include <QStyleOptionToolBar>
#include <QToolBar>
#include <gtest/gtest.h>

TEST(LazyIconStyleTest, PaintsWhatTheBaseStylePaints)
{
    TLazyIconStyle lazy;
    QStyle *base = lazy.baseStyle();
    ASSERT_EQ(base->name(), "fusion");
    for (QStyle::StandardPixmap sp :
         {QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogInfoView, QStyle::SP_FileDialogListView,
          QStyle::SP_FileIcon, QStyle::SP_DirIcon, QStyle::SP_DialogCloseButton, QStyle::SP_DriveNetIcon,
          QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_DirClosedIcon, QStyle::SP_FileDialogNewFolder, QStyle::SP_DialogOpenButton,
          QStyle::SP_FileDialogContentsView, QStyle::SP_TrashIcon, QStyle::SP_TitleBarMenuButton}) {
        const QIcon ours = lazy.standardIcon(sp), theirs = base->standardIcon(sp);
        EXPECT_FALSE(ours.name().isEmpty()) << sp;   // read on first paint
        for (QIcon::State state : {QIcon::Off, QIcon::On}) {
            EXPECT_EQ(ours.availableSizes(QIcon::Normal, state), theirs.availableSizes(QIcon::Normal, state)) << sp;
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                for (int size : {8, 16, 20, 24, 32, 48, 100, 128, 256}) {
                    const QSize s(size, size);
                    SCOPED_TRACE(testing::Message() << "icon " << sp << " state " << state << " mode " << mode
                                                    << " size " << size);
                    EXPECT_EQ(ours.actualSize(s, mode, state), theirs.actualSize(s, mode, state));
                    EXPECT_EQ(ours.pixmap(s, mode, state).toImage(), theirs.pixmap(s, mode, state).toImage());
                    EXPECT_EQ(ours.pixmap(s, 2.0, mode, state).toImage(), theirs.pixmap(s, 2.0, mode, state).toImage());
                }
            }
            // Painted into a rectangle, as a tool button does.
            QImage a(40, 30, QImage::Format_ARGB32_Premultiplied), b = a;
            a.fill(Qt::white);
            b.fill(Qt::white);
            {
                QPainter pa(&a), pb(&b);
                ours.paint(&pa, QRect(2, 3, 24, 24), Qt::AlignCenter, QIcon::Normal, state);
                theirs.paint(&pb, QRect(2, 3, 24, 24), Qt::AlignCenter, QIcon::Normal, state);
            }
            EXPECT_EQ(a, b) << sp;
        }
    }
}

TEST(LazyIconStyleTest, ExtensionArrowFollowsTheLayoutDirection)
{
    TLazyIconStyle lazy;
    for (Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        QGuiApplication::setLayoutDirection(direction);
        const QIcon ours = lazy.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton),
                    theirs = lazy.baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        for (int size : {8, 16, 24})
            EXPECT_EQ(ours.pixmap(size).toImage(), theirs.pixmap(size).toImage()) << direction << " " << size;
    }
}

// A main window's toolbar is painted in pieces along its length; every pixel is the base style's.
TEST(LazyIconStyleTest, ToolBarsPaintWhatTheBaseStylePaints)
{
    TLazyIconStyle lazy;
    QStyle *base = lazy.baseStyle();
    QMainWindow window;
    QToolBar *bar = new QToolBar(&window);
    window.addToolBar(bar);
    for (Qt::ToolBarArea area : {Qt::TopToolBarArea, Qt::BottomToolBarArea, Qt::LeftToolBarArea, Qt::RightToolBarArea}) {
        const bool across = area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
        for (auto position : {QStyleOptionToolBar::Beginning, QStyleOptionToolBar::Middle, QStyleOptionToolBar::End,
                              QStyleOptionToolBar::OnlyOne}) {
            for (int length : {40, 64, 65, 200, 1601}) {
                QStyleOptionToolBar option;
                option.initFrom(bar);
                option.toolBarArea = area;
                option.positionOfLine = position;
                option.state = across ? QStyle::State_Horizontal : QStyle::State_None;
                option.rect = across ? QRect(3, 2, length, 38) : QRect(2, 3, 38, length);
                QImage ours(length + 8, length + 8, QImage::Format_ARGB32_Premultiplied), theirs = ours;
                ours.fill(Qt::white);
                theirs.fill(Qt::white);
                {
                    QPainter po(&ours), pt(&theirs);
                    lazy.drawControl(QStyle::CE_ToolBar, &option, &po, bar);
                    base->drawControl(QStyle::CE_ToolBar, &option, &pt, bar);
                }
                EXPECT_EQ(ours, theirs) << "area " << area << " position " << position << " length " << length;
            }
        }
    }
}

// A desktop theme without the icons leaves them to the base style's own images, read on first paint; a theme with
// one gives that icon, as the base style does.
TEST(LazyIconStyleTest, TheFastPathFollowsWhatTheThemeHolds)
{
    const QString theme = QIcon::themeName();
    const QStringList paths = QIcon::themeSearchPaths();
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("bare/16x16/places");
    QDir(dir.path()).mkpath("full/16x16/places");
    for (const char *name : {"bare", "full"}) {
        QFile index(dir.path() + "/" + name + "/index.theme");
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=T\nDirectories=16x16/places\n\n[16x16/places]\nSize=16\nType=Fixed\n");
    }
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.path() + "/full/16x16/places/folder.png"));
    QIcon::setThemeSearchPaths({dir.path()});
    TLazyIconStyle lazy;
    QIcon::setThemeName("bare");
    const QIcon bare = lazy.standardIcon(QStyle::SP_DirClosedIcon);
    EXPECT_EQ(bare.name(), "dirclosed");
    EXPECT_EQ(bare.pixmap(16).toImage(), lazy.baseStyle()->standardIcon(QStyle::SP_DirClosedIcon).pixmap(16).toImage());
    QIcon::setThemeName("full");
    EXPECT_EQ(lazy.standardIcon(QStyle::SP_DirClosedIcon).pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));
    QIcon::setThemeName(theme);
    QIcon::setThemeSearchPaths(paths);
}

// Whichever single icon a desktop theme holds, each standard icon shows what the base style shows with that theme:
// the theme's image where the base style takes it, its own images where the base style ignores the theme.
TEST(LazyIconStyleTest, EachThemeIconIsTakenWhereTheBaseStyleTakesIt)
{
    const QString theme = QIcon::themeName();
    const QStringList paths = QIcon::themeSearchPaths();
    QTemporaryDir dir;
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QStringList names{"view-list-details", "dialog-information", "document-properties", "view-list-text",
                            "view-list-icons", "text-x-generic", "document-new", "folder", "folder-open",
                            "window-close", "dialog-close", "folder-remote", "network-workgroup", "folder-new",
                            "document-open", "document-preview", "user-trash", "go-next", "go-previous", "go-down",
                            "view", "text", "window", "user", "go"};
    for (const QString &name : names) {
        QDir(dir.path()).mkpath(name + "/16x16/any");
        QFile index(dir.path() + "/" + name + "/index.theme");
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=T\nDirectories=16x16/any\n\n[16x16/any]\nSize=16\nType=Fixed\n");
        index.close();
        ASSERT_TRUE(red.save(dir.path() + "/" + name + "/16x16/any/" + name + ".png"));
    }
    QIcon::setThemeSearchPaths({dir.path()});
    TLazyIconStyle lazy;
    for (const QString &name : names) {
        QIcon::setThemeName(name);
        for (QStyle::StandardPixmap sp :
             {QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogInfoView, QStyle::SP_FileDialogListView,
              QStyle::SP_FileIcon, QStyle::SP_DirIcon, QStyle::SP_DialogCloseButton, QStyle::SP_DriveNetIcon,
              QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
              QStyle::SP_DirClosedIcon, QStyle::SP_FileDialogNewFolder, QStyle::SP_DialogOpenButton,
              QStyle::SP_FileDialogContentsView, QStyle::SP_TrashIcon, QStyle::SP_TitleBarMenuButton})
            for (QIcon::State state : {QIcon::Off, QIcon::On})
                EXPECT_EQ(lazy.standardIcon(sp).pixmap(QSize(16, 16), QIcon::Normal, state).toImage(),
                          lazy.baseStyle()->standardIcon(sp).pixmap(QSize(16, 16), QIcon::Normal, state).toImage())
                    << "theme holding " << qPrintable(name) << ", icon " << sp << ", state " << state;
    }
    QIcon::setThemeName(theme);
    QIcon::setThemeSearchPaths(paths);
}
