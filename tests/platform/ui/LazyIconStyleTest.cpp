// The standard icons read on first paint show the same pixels as the base style's own icons, at every size, mode
// and state a widget asks for; toolbars show the base style's pixels too.

#include "LazyIconStyle.h"
#include "TestSupport.h"

#include <QGuiApplication>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QGroupBox>
#include <QPixmapCache>
#include <QProcess>
#include <QStandardPaths>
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
          QStyle::SP_FileDialogContentsView, QStyle::SP_TrashIcon, QStyle::SP_TitleBarMenuButton,
          QStyle::SP_FileDialogToParent, QStyle::SP_DirOpenIcon, QStyle::SP_TitleBarMaxButton}) {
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
                            "document-open", "document-preview", "user-trash", "go-up", "window-maximize", "go-next", "go-previous", "go-down",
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
              QStyle::SP_FileDialogContentsView, QStyle::SP_TrashIcon, QStyle::SP_TitleBarMenuButton,
              QStyle::SP_FileDialogToParent, QStyle::SP_DirOpenIcon, QStyle::SP_TitleBarMaxButton})
            for (QIcon::State state : {QIcon::Off, QIcon::On})
                EXPECT_EQ(lazy.standardIcon(sp).pixmap(QSize(16, 16), QIcon::Normal, state).toImage(),
                          lazy.baseStyle()->standardIcon(sp).pixmap(QSize(16, 16), QIcon::Normal, state).toImage())
                    << "theme holding " << qPrintable(name) << ", icon " << sp << ", state " << state;
    }
    QIcon::setThemeName(theme);
    QIcon::setThemeSearchPaths(paths);
}

namespace {

// An icon cache in the format GTK's cache tool writes: each icon name with the folders (by index) that hold it.
QByteArray IconCache(const QList<QByteArray> &ADirs, const std::vector<std::pair<QByteArray, int>> &AIcons)
{
    QByteArray out;
    const auto put = [&](quint32 AValue, int ABytes) {
        for (int shift = 8 * (ABytes - 1); shift >= 0; shift -= 8) out.append(char(AValue >> shift & 0xff));
    };
    const auto patch = [&](qsizetype AAt, quint32 AValue) {
        for (int i = 0; i < 4; ++i) out[AAt + i] = char(AValue >> (24 - 8 * i) & 0xff);
    };
    constexpr quint32 buckets = 7;
    put(1, 2), put(0, 2), put(0, 4), put(0, 4);
    patch(8, quint32(out.size()));   // the folders
    put(quint32(ADirs.size()), 4);
    const qsizetype dirNames = out.size();
    for (qsizetype i = 0; i < ADirs.size(); ++i) put(0, 4);
    patch(4, quint32(out.size()));   // the hash table
    put(buckets, 4);
    const qsizetype table = out.size();
    for (quint32 i = 0; i < buckets; ++i) put(0, 4);
    std::vector<qsizetype> names;
    for (const auto &[name, dir] : AIcons) {
        quint32 hash = quint32(static_cast<signed char>(name[0]));
        for (qsizetype i = 1; i < name.size(); ++i) hash = (hash << 5) - hash + quint32(static_cast<signed char>(name[i]));
        const qsizetype bucket = table + 4 * qsizetype(hash % buckets);
        const qsizetype icon = out.size();
        put(quint32(uchar(out[bucket])) << 24 | quint32(uchar(out[bucket + 1])) << 16 | quint32(uchar(out[bucket + 2])) << 8
                | uchar(out[bucket + 3]), 4);   // the chain: the bucket's earlier icon
        patch(bucket, quint32(icon));
        names.push_back(out.size());
        put(0, 4);
        put(quint32(out.size() + 4), 4);   // its images, next
        put(1, 4), put(quint32(dir), 2), put(0, 2), put(0, 4);
    }
    for (size_t i = 0; i < AIcons.size(); ++i) {
        patch(names[i], quint32(out.size()));
        out += AIcons[i].first + '\0';
    }
    for (qsizetype i = 0; i < ADirs.size(); ++i) {
        patch(dirNames + 4 * i, quint32(out.size()));
        out += ADirs[i] + '\0';
    }
    return out;
}

} // namespace

// A theme whose folders hold up-to-date icon caches is answered from them without its index; whatever the caches,
// loose images and parents say, each icon shows what the base style shows with that theme.
TEST(LazyIconStyleTest, AThemesIconCachesAnswerAsTheThemeWould)
{
    const QString theme = QIcon::themeName();
    const QStringList paths = QIcon::themeSearchPaths(), fallbacks = QIcon::fallbackSearchPaths();
    QTemporaryDir dir;
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const auto make = [&](const QString &AName, const char *AInherits, bool AFolder, bool ACacheNamesFolder, bool AStale) {
        const QString root = dir.path() + "/" + AName;
        ASSERT_TRUE(QDir().mkpath(root + "/16x16/places"));
        QFile index(root + "/index.theme");
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write(QByteArray("[Icon Theme]\nName=T\n") + (AInherits ? QByteArray("Inherits=") + AInherits + "\n" : "")
                    + "Directories=16x16/places\n\n[16x16/places]\nSize=16\nType=Fixed\n");
        index.close();
        if (AFolder) ASSERT_TRUE(red.save(root + "/16x16/places/folder.png"));
        std::vector<std::pair<QByteArray, int>> icons{{"computer", 0}};
        if (ACacheNamesFolder) icons.push_back({"folder", 0});
        QFile cache(root + "/icon-theme.cache");
        ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
        cache.write(IconCache({"16x16/places"}, icons));
        ASSERT_TRUE(cache.flush());
        // Made before the folder last changed: the loader does not trust it.
        const QDateTime when = QDateTime::currentDateTime().addSecs(AStale ? -3600 : 3600);
        ASSERT_TRUE(cache.setFileTime(when, QFileDevice::FileModificationTime));
    };
    make("hicolor", nullptr, false, false, false);
    make("lacking", nullptr, false, false, false);
    make("holding", nullptr, true, true, false);
    make("stale", nullptr, true, false, true);
    make("unlisted", nullptr, true, false, false);   // an image the fresh cache does not name is not looked at
    make("child", "holding", false, false, false);
    make("orphan", "missing", false, false, false);
    make("broken", nullptr, true, true, false);
    {
        QFile cut(dir.path() + "/broken/icon-theme.cache");   // cut short in the middle of its hash table
        ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
        ASSERT_TRUE(cut.resize(30));
        ASSERT_TRUE(cut.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    }
    QDir().mkpath(dir.path() + "/loose");
    ASSERT_TRUE(red.save(dir.path() + "/loose/folder.png"));
    QIcon::setThemeSearchPaths({dir.path()});
    TLazyIconStyle lazy;
    const struct
    {
        const char *Theme;
        bool Loose;    // a loose image of the icon in the fallback folder
        bool Themed;   // the base style shows the theme's image
    } cases[] = {{"lacking", false, false}, {"holding", false, true}, {"stale", false, true}, {"unlisted", false, false},
                 {"child", false, true},    {"orphan", false, false}, {"lacking", true, true},    {"broken", false, true}};
    for (const auto &c : cases) {
        QIcon::setThemeName(c.Theme);
        QIcon::setFallbackSearchPaths(c.Loose ? QStringList{dir.path() + "/loose"} : QStringList{});
        for (QStyle::StandardPixmap sp : {QStyle::SP_DirClosedIcon, QStyle::SP_DirIcon, QStyle::SP_FileIcon}) {
            const QImage base = lazy.baseStyle()->standardIcon(sp).pixmap(16).toImage();
            EXPECT_EQ(lazy.standardIcon(sp).pixmap(16).toImage(), base) << c.Theme << " loose " << c.Loose << " icon " << sp;
            if (sp == QStyle::SP_DirClosedIcon) EXPECT_EQ(base.pixelColor(8, 8) == QColor(Qt::red), c.Themed) << c.Theme;
        }
    }
    // The cache tool's own file, where it is installed.
    const QString tool = QStandardPaths::findExecutable("gtk-update-icon-cache");
    if (!tool.isEmpty()) {
        for (const char *name : {"toolmade", "toolmade-lacking"}) {
            const QString root = dir.path() + "/" + name;
            ASSERT_TRUE(QDir().mkpath(root + "/16x16/places"));
            QFile index(root + "/index.theme");
            ASSERT_TRUE(index.open(QIODevice::WriteOnly));
            index.write("[Icon Theme]\nName=T\nDirectories=16x16/places\n\n[16x16/places]\nSize=16\nType=Fixed\n");
            index.close();
            ASSERT_TRUE(red.save(root + "/16x16/places/" + (QByteArray(name) == "toolmade" ? "folder" : "computer") + ".png"));
            ASSERT_EQ(QProcess::execute(tool, {"-q", "-f", "-t", root}), 0);
            QIcon::setThemeName(name);
            QIcon::setFallbackSearchPaths({});
            const QImage base = lazy.baseStyle()->standardIcon(QStyle::SP_DirClosedIcon).pixmap(16).toImage();
            EXPECT_EQ(base.pixelColor(8, 8) == QColor(Qt::red), QByteArray(name) == "toolmade");
            EXPECT_EQ(lazy.standardIcon(QStyle::SP_DirClosedIcon).pixmap(16).toImage(), base) << name;
        }
    }
    QIcon::setThemeName(theme);
    QIcon::setThemeSearchPaths(paths);
    QIcon::setFallbackSearchPaths(fallbacks);
}

// A group box's frame image, read by the style as PNG into the pixmap cache, is the one the base style reads by its
// name: under the same key, with the same pixels.
TEST(LazyIconStyleTest, AGroupBoxFrameIsTheBaseStylesOwn)
{
    TLazyIconStyle lazy;
    QStyle *base = lazy.baseStyle();
    const QString file = ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";
    QGroupBox box("Admissions");
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.rect = QRect(2, 3, 300, 200);
    const auto paint = [&](QStyle &AStyle) {
        QImage image(310, 210, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        AStyle.drawPrimitive(QStyle::PE_FrameGroupBox, &option, &painter, &box);
        return image;
    };
    QPixmapCache::clear();
    const QImage theirs = paint(*base);   // the base style's own read
    QPixmap read;
    ASSERT_TRUE(QPixmapCache::find(PixmapFileKey(file), &read));
    QPixmapCache::clear();
    const QImage ours = paint(lazy);
    EXPECT_EQ(ours, theirs);
    QPixmap cached;
    ASSERT_TRUE(QPixmapCache::find(PixmapFileKey(file), &cached));
    EXPECT_EQ(cached.toImage(), read.toImage());
    EXPECT_EQ(QPixmap(file).cacheKey(), cached.cacheKey());   // the base style's next read finds ours
}
