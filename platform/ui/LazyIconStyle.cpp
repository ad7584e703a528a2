#include "LazyIconStyle.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

// One image file of an icon, at the size it holds; or an image the base style has already made (no file).
struct TIconFile
{
    QString File;
    QSize Size;
    QIcon::State State;
    QPixmap Made = {};
};

// The images are PNG files: naming the format, and not letting the reader guess it, keeps the image-format
// plugins unloaded.
void ReadAsPng(QImageReader &AReader)
{
    AReader.setFormat("png");
    AReader.setAutoDetectImageFormat(false);
}

} // namespace

// The key the pixmap cache holds a file's pixmap under once QPixmap has read it by its name: its path, then its
// time, size and pixmap kind (0, a pixmap) each as the bytes' nibbles, low first.
QString PixmapFileKey(const QString &AFile)
{
    const QFileInfo info(AFile);
    QString key = QStringLiteral("qt_pixmap") + info.absoluteFilePath();
    const auto hex = [&key](auto AValue) {
        const auto *bytes = reinterpret_cast<const uchar *>(&AValue);
        for (size_t i = 0; i < sizeof(AValue); ++i) {
            key += QLatin1Char("0123456789abcdef"[bytes[i] & 0xf]);
            key += QLatin1Char("0123456789abcdef"[bytes[i] >> 4]);
        }
    };
    hex(uint(info.lastModified().toSecsSinceEpoch()));
    hex(quint64(info.size()));
    hex(uint(0));
    return key;
}

namespace {

// Picks the image the base style's icon would scale from: of the images for the state (or, failing that, any),
// the smallest that covers the size, else the largest. The chosen file is read the first time it is asked for.
class TLazyIconEngine : public QIconEngine
{
public:
    explicit TLazyIconEngine(std::vector<TIconFile> AFiles) : FFiles(std::move(AFiles)) {}

    QIconEngine *clone() const override { return new TLazyIconEngine(FFiles); }
    QString key() const override { return QStringLiteral("TLazyIconEngine"); }
    // The base style's image the icon reads, by its file ("dirclosed-16.png" and its sizes: "dirclosed").
    QString iconName() override
    {
        const auto file = std::find_if(FFiles.begin(), FFiles.end(), [](const TIconFile &f) { return !f.File.isEmpty(); });
        return file == FFiles.end() ? QString() : QFileInfo(file->File).baseName().section('-', 0, -2);
    }
    bool isNull() override { return FFiles.empty(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State AState) override
    {
        QList<QSize> sizes;
        for (const TIconFile &f : FFiles)
            if (f.State == AState) sizes << f.Size;
        return sizes;
    }

    QSize actualSize(const QSize &ASize, QIcon::Mode, QIcon::State AState) override
    {
        const TIconFile *f = Best(ASize, AState);
        if (!f) return {};
        QSize actual = f->Size;
        if (actual.width() > ASize.width() || actual.height() > ASize.height()) actual.scale(ASize, Qt::KeepAspectRatio);
        return actual;
    }

    QPixmap pixmap(const QSize &ASize, QIcon::Mode AMode, QIcon::State AState) override
    {
        return scaledPixmap(ASize, AMode, AState, 1.0);
    }

    QPixmap scaledPixmap(const QSize &ASize, QIcon::Mode AMode, QIcon::State AState, qreal) override
    {
        const TIconFile *f = Best(ASize, AState);
        if (!f) return {};
        QIcon &loaded = f->File.isEmpty() ? FLoaded[QString()] : Shared(*f);
        if (loaded.isNull() && !f->Made.isNull()) loaded.addPixmap(f->Made, QIcon::Normal, f->State);
        if (loaded.isNull()) {
            QImageReader reader(f->File);
            ReadAsPng(reader);
            const QImage image = reader.read();
            if (image.isNull()) return {};
            loaded.addPixmap(QPixmap::fromImage(image), QIcon::Normal, f->State);
        }
        return loaded.pixmap(ASize, 1.0, AMode, f->State);
    }

    void paint(QPainter *APainter, const QRect &ARect, QIcon::Mode AMode, QIcon::State AState) override
    {
        const qreal dpr = APainter->device() ? APainter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        APainter->drawPixmap(ARect, scaledPixmap(ARect.size() * dpr, AMode, AState, dpr));
    }

private:
    // A file's image, read once for the process: every tree item and action holds an icon of its own. Never freed,
    // so no image outlives the application's window system.
    static QIcon &Shared(const TIconFile &AFile)
    {
        static auto *read = new std::map<std::pair<QString, int>, QIcon>;
        return (*read)[{AFile.File, int(AFile.State)}];
    }

    const TIconFile *Best(const QSize &ASize, QIcon::State AState) const
    {
        const auto area = [](const QSize &s) { return s.width() * s.height(); };
        const TIconFile *best = nullptr;
        for (bool anyState : {false, true}) {
            for (const TIconFile &f : FFiles) {
                if (!anyState && f.State != AState) continue;
                if (!best) {
                    best = &f;
                    continue;
                }
                const int want = area(ASize), a = area(best->Size), b = area(f.Size);
                if (std::min(a, b) >= want ? b < a : b > a) best = &f;
            }
            if (best) break;
        }
        return best;
    }

    std::vector<TIconFile> FFiles;
    std::map<QString, QIcon> FLoaded;
};

// The images the base style makes these icons of: the off image's name, the on image's if any, and the sizes the
// images hold; a file is named by its width.
struct TStandardFiles
{
    QStyle::StandardPixmap Icon;
    const char *Off;
    const char *On;
    std::array<QSize, 3> Sizes;
    // The desktop theme's icons the base style takes instead, when the theme has one of them; none for the icons it
    // always draws from its own images (asking the theme would load its index at start for nothing).
    std::array<const char *, 3> ThemeNames;
};

constexpr std::array<QSize, 3> KSquare{QSize(16, 16), QSize(32, 32), QSize(128, 128)};

constexpr std::array KStandardFiles{
    TStandardFiles{QStyle::SP_FileDialogDetailedView, "viewdetailed", nullptr, KSquare, {"view-list-details"}},
    TStandardFiles{QStyle::SP_FileDialogInfoView, "fileinfo", nullptr, KSquare, {}},
    TStandardFiles{QStyle::SP_FileDialogListView, "viewlist", nullptr, KSquare, {"view-list-icons"}},
    TStandardFiles{QStyle::SP_FileIcon, "file", nullptr, KSquare, {"text-x-generic"}},
    TStandardFiles{QStyle::SP_DirIcon, "dirclosed", "diropen", KSquare, {"folder", "folder-open"}},
    TStandardFiles{QStyle::SP_DirClosedIcon, "dirclosed", nullptr, {QSize(16, 16), QSize(), QSize()}, {"folder"}},
    TStandardFiles{QStyle::SP_DialogCloseButton, "standardbutton-close", nullptr, KSquare, {"window-close"}},
    TStandardFiles{QStyle::SP_DriveNetIcon, "networkdrive", nullptr, {QSize(16, 16), QSize(), QSize()}, {}},
    TStandardFiles{QStyle::SP_FileDialogNewFolder, "newdirectory", nullptr, KSquare, {"folder-new"}},
    TStandardFiles{QStyle::SP_DialogOpenButton, "standardbutton-open", nullptr, KSquare, {"folder-open"}},
    TStandardFiles{QStyle::SP_FileDialogContentsView, "filecontents", nullptr, KSquare, {}},
    TStandardFiles{QStyle::SP_TrashIcon, "trash", nullptr, KSquare, {"user-trash"}},
    TStandardFiles{QStyle::SP_FileDialogToParent, "up", nullptr, KSquare, {"go-up"}},
    TStandardFiles{QStyle::SP_TitleBarMaxButton, "titlebar-max", nullptr, {QSize(16, 16), QSize(32, 32), QSize(48, 48)}, {}},
    TStandardFiles{QStyle::SP_DirOpenIcon, "diropen", nullptr, {QSize(16, 16), QSize(), QSize()}, {"folder-open"}},
    TStandardFiles{QStyle::SP_ToolBarHorizontalExtensionButton, "toolbar-ext-h", nullptr,
                   {QSize(8, 5), QSize(16, 10), QSize(32, 20)}, {}},
    TStandardFiles{QStyle::SP_ToolBarVerticalExtensionButton, "toolbar-ext-v", nullptr,
                   {QSize(5, 8), QSize(10, 16), QSize(20, 32)}, {}},
};

// Whether the theme has the icon under the name or under one of its shorter forms ("folder-new", "folder"): a
// theme icon missing under its full name is looked up under those.
bool ThemeHas(QString AName)
{
    for (;;) {
        if (QIcon::hasThemeIcon(AName)) return true;
        const qsizetype dash = AName.lastIndexOf('-');
        if (dash <= 0) return false;
        AName.truncate(dash);
    }
}

// A theme folder's cache of the icon names it holds, in the format GTK's cache tool writes, taken as valid where the
// icon loader takes it so: not older than the folder or than any folder it lists.
class TIconCache
{
public:
    explicit TIconCache(const QString &ADir) : FFile(ADir + QStringLiteral("/icon-theme.cache"))
    {
        const QFileInfo info(FFile.fileName());
        if (!info.exists() || info.lastModified() < QFileInfo(ADir).lastModified() || !FFile.open(QIODevice::ReadOnly))
            return;
        FSize = quint32(std::min<qint64>(FFile.size(), 0x7fffffff));
        FData = FFile.map(0, FSize);
        if (!FData || Read16(0) != 1) return;
        FValid = true;
        const QDateTime made = info.lastModified();
        const quint32 dirs = Read32(8), count = Read32(dirs);
        for (quint32 i = 0; FValid && i < count; ++i) {
            const quint32 name = Read32(dirs + 4 + 4 * i);
            if (!FValid || name >= FSize || !memchr(FData + name, 0, FSize - name)) FValid = false;
            else if (made < QFileInfo(ADir + '/' + QString::fromUtf8(reinterpret_cast<const char *>(FData + name))).lastModified())
                FValid = false;
        }
    }

    bool Valid() const { return FValid; }

    // Whether the cache names the icon in any of its folders; a cache found broken on the way is no longer valid.
    bool Names(const QByteArray &AName) const
    {
        if (!FValid || AName.isEmpty()) return false;
        quint32 hash = quint32(static_cast<signed char>(AName[0]));
        for (qsizetype i = 1; i < AName.size(); ++i) hash = (hash << 5) - hash + quint32(static_cast<signed char>(AName[i]));
        const quint32 table = Read32(4), buckets = Read32(table);
        if (buckets == 0) const_cast<TIconCache *>(this)->FValid = false;   // the loader then looks everywhere
        if (!FValid) return false;
        quint32 steps = FSize / 12;   // a chain that loops is cut short
        // A chain ends at 0 or at an offset past the file (the tool writes all ones).
        for (quint32 at = Read32(table + 4 + (hash % buckets) * 4); FValid && at > 0 && quint64(at) + 12 <= FSize && steps-- > 0;
             at = Read32(at)) {
            const quint32 name = Read32(at + 4);
            if (name < FSize && qstrncmp(reinterpret_cast<const char *>(FData + name), AName.constData(), FSize - name) == 0
                && memchr(FData + name, 0, FSize - name))
                return true;
        }
        return false;
    }

private:
    quint32 Read16(quint32 AAt) const
    {
        if (quint64(AAt) + 2 > FSize) return 0;
        return quint32(FData[AAt]) << 8 | FData[AAt + 1];
    }
    quint32 Read32(quint32 AAt) const
    {
        if (quint64(AAt) + 4 > FSize) {
            const_cast<TIconCache *>(this)->FValid = false;
            return 0;
        }
        return quint32(FData[AAt]) << 24 | quint32(FData[AAt + 1]) << 16 | quint32(FData[AAt + 2]) << 8 | FData[AAt + 3];
    }

    QFile FFile;
    const uchar *FData = nullptr;
    quint32 FSize = 0;
    bool FValid = false;
};

// The themes a theme's index names as its parents ("Inherits"); false where the line is not a plain list.
bool ThemeParents(const QString &AIndex, QStringList &AParents)
{
    QFile index(AIndex);
    if (!index.open(QIODevice::ReadOnly)) return false;
    bool inGroup = false;
    while (!index.atEnd()) {
        const QByteArray line = index.readLine().trimmed();
        if (line.startsWith('[')) {
            if (inGroup) break;
            inGroup = line == "[Icon Theme]";
        } else if (inGroup && line.startsWith("Inherits")) {
            const qsizetype equals = line.indexOf('=');
            if (equals < 0 || line.left(equals).trimmed() != "Inherits") continue;
            const QByteArray value = line.mid(equals + 1);
            for (char c : {'"', '\\', ';', '#', '%', '@'})
                if (value.contains(c)) return false;
            for (const QByteArray &parent : value.split(','))
                if (!parent.trimmed().isEmpty()) AParents << QString::fromUtf8(parent.trimmed());
        }
    }
    return true;
}

// The caches of the desktop theme and of every theme it falls back on, read once for each theme and set of places;
// not usable where one of those themes cannot answer from its caches.
struct TThemeCaches
{
    bool Usable = false;
    std::vector<std::unique_ptr<TIconCache>> Caches;
};

const TThemeCaches &CachesOfTheTheme()
{
    static std::map<QString, TThemeCaches> known;
    const QString key = QIcon::themeName() + '\n' + QIcon::themeSearchPaths().join('\n') + '\n' + QIcon::fallbackThemeName();
    if (const auto found = known.find(key); found != known.end()) return found->second;
    TThemeCaches &made = known[key];
    QStringList pending{QIcon::themeName()}, seen;
    while (!pending.isEmpty()) {
        const QString theme = pending.takeFirst().trimmed();
        if (theme.isEmpty() || seen.contains(theme)) continue;
        seen << theme;
        QString index;
        for (const QString &path : QIcon::themeSearchPaths()) {
            const QString dir = QDir(path).path() + '/' + theme;
            if (QFileInfo(dir).isDir()) {
                made.Caches.push_back(std::make_unique<TIconCache>(dir));
                if (!made.Caches.back()->Valid()) return made;
            }
            if (index.isEmpty() && QFileInfo::exists(dir + QStringLiteral("/index.theme"))) index = dir + QStringLiteral("/index.theme");
        }
        QStringList parents;
        if (index.isEmpty() || !ThemeParents(index, parents)) return made;   // the loader would take another theme
        if (parents.isEmpty() && !QIcon::fallbackThemeName().isEmpty()) parents << QIcon::fallbackThemeName();
        pending << parents << QStringLiteral("hicolor");
    }
    made.Usable = true;
    return made;
}

// Whether the desktop theme surely has none of the icons, found without reading the theme's whole index (which the
// icon loader parses at its first look-up, a few milliseconds at start): the theme and every theme it falls back
// on hold an up-to-date icon cache in each of their folders that names none of the icons or their shorter forms,
// and no loose image of theirs lies in the fallback folders. Anything less certain (a folder without a cache, a
// stale cache, an index that is not plain, a desktop whose platform theme draws icons its own way) says false, and
// the theme itself is asked.
bool ThemeSurelyLacksNow(const std::array<const char *, 3> &ANames)
{
    const QString desktop = (qEnvironmentVariable("XDG_CURRENT_DESKTOP") + ':' + qEnvironmentVariable("DESKTOP_SESSION")).toLower();
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME") || !qEnvironmentVariableIsEmpty("KDE_FULL_SESSION")
        || desktop.contains(QLatin1String("kde")) || desktop.contains(QLatin1String("plasma")))
        return false;
    std::vector<QByteArray> forms;
    for (const char *name : ANames) {
        if (!name) continue;
        for (QByteArray form(name); !form.isEmpty();) {
            forms.push_back(form);
            const qsizetype dash = form.lastIndexOf('-');
            form.truncate(dash > 0 ? dash : 0);
        }
    }
    const TThemeCaches &themes = CachesOfTheTheme();
    if (!themes.Usable) return false;
    for (const auto &cache : themes.Caches)
        for (const QByteArray &form : forms)
            if (cache->Names(form) || !cache->Valid()) return false;
    for (const QString &path : QIcon::fallbackSearchPaths() + QStringList{QStringLiteral("/usr/share/pixmaps")})
        for (const QByteArray &form : forms)
            for (const char *suffix : {".png", ".svg", ".xpm"})
                if (QFileInfo::exists(QDir(path).filePath(QString::fromUtf8(form) + QLatin1String(suffix)))) return false;
    return true;
}

// The same, found once for each theme and set of places: every tree item and action asks again.
bool ThemeSurelyLacks(const std::array<const char *, 3> &ANames)
{
    static std::map<QString, bool> known;
    QString key = QIcon::themeName() + '\n' + QIcon::themeSearchPaths().join('\n') + '\n' + QIcon::fallbackThemeName() + '\n'
                  + QIcon::fallbackSearchPaths().join('\n');
    for (const char *name : ANames) key += '\n' + QLatin1String(name ? name : "");
    const auto found = known.find(key);
    return found != known.end() ? found->second : known.emplace(key, ThemeSurelyLacksNow(ANames)).first->second;
}

// Whether the base style draws the icon from its own images: no desktop theme, or one without the icon.
bool BaseStyleDrawsItsOwn(const TStandardFiles &AIcon)
{
    if (!AIcon.ThemeNames.front() || QIcon::themeName().isEmpty() || ThemeSurelyLacks(AIcon.ThemeNames)) return true;
    return std::none_of(AIcon.ThemeNames.begin(), AIcon.ThemeNames.end(),
                        [](const char *name) { return name && ThemeHas(QLatin1String(name)); });
}

// The icon's files; none when one is missing.
std::vector<TIconFile> FindFilesOf(const TStandardFiles &AIcon, bool ARightToLeft)
{
    std::vector<TIconFile> files;
    for (const auto &[name, state] : {std::pair{AIcon.Off, QIcon::Off}, std::pair{AIcon.On, QIcon::On}}) {
        if (!name) continue;
        for (const QSize &size : AIcon.Sizes) {
            if (size.isEmpty()) continue;
            const QString file = QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1%2-%3.png")
                                     .arg(QLatin1String(name), QLatin1String(ARightToLeft ? "-rtl" : ""))
                                     .arg(size.width());
            if (!QFile::exists(file)) return {};
            files.push_back({file, size, state});
        }
    }
    return files;
}

// The same, looked up once for each icon and direction (the images are the library's own and never change).
const std::vector<TIconFile> &FilesOf(const TStandardFiles &AIcon, bool ARightToLeft)
{
    static std::map<std::pair<int, bool>, std::vector<TIconFile>> known;
    const std::pair<int, bool> key{int(AIcon.Icon), ARightToLeft};
    const auto found = known.find(key);
    return found != known.end() ? found->second : known.emplace(key, FindFilesOf(AIcon, ARightToLeft)).first->second;
}

} // namespace

TLazyIconStyle::TLazyIconStyle() = default;

QIcon TLazyIconStyle::standardIcon(StandardPixmap AIcon, const QStyleOption *AOption, const QWidget *AWidget) const
{
    // A desktop theme or another style draws its own icons.
    if (baseStyle()->name() == QLatin1String("fusion")) {
        // A maximised child window's menu button: the base style's small image and its 64-pixel logo, which the
        // base style would open at once (and with it every image-format plugin).
        if (AIcon == SP_TitleBarMenuButton) {
            const QPixmap small = baseStyle()->standardPixmap(AIcon, AOption, AWidget);
            const QString logo = QStringLiteral(":/qt-project.org/qmessagebox/images/qtlogo-64.png");
            if (!small.isNull() && QFile::exists(logo))
                return QIcon(new TLazyIconEngine({{QString(), small.size(), QIcon::Off, small}, {logo, QSize(64, 64), QIcon::Off}}));
        }
        for (const TStandardFiles &known : KStandardFiles) {
            if (known.Icon != AIcon || !BaseStyleDrawsItsOwn(known)) continue;
            const bool rtl = AIcon == SP_ToolBarHorizontalExtensionButton
                             && (AWidget ? AWidget->isRightToLeft() : QGuiApplication::isRightToLeft());
            std::vector<TIconFile> files = FilesOf(known, rtl);
            if (!files.empty()) return QIcon(new TLazyIconEngine(std::move(files)));
        }
    }
    return QProxyStyle::standardIcon(AIcon, AOption, AWidget);
}

void TLazyIconStyle::drawControl(ControlElement AElement, const QStyleOption *AOption, QPainter *APainter,
                                 const QWidget *AWidget) const
{
    // A main window's toolbar draws its edge lines across its whole length, a span per pixel, and the raster engine
    // hands a fill of about a hundred spans or more to a pool of threads it starts for the purpose (at the first
    // paint, and again whenever they have gone idle). Drawn in pieces clipped to a few dozen pixels along the
    // toolbar, every fill stays on this thread; each pixel is still painted once, so the pixels are the same.
    constexpr int Piece = 64;
    const QRect all = AOption ? AOption->rect : QRect();
    const bool across = all.width() >= all.height();
    const int length = across ? all.width() : all.height();
    if (AElement != CE_ToolBar || !APainter || length <= Piece) {
        QProxyStyle::drawControl(AElement, AOption, APainter, AWidget);
        return;
    }
    for (int from = 0; from < length; from += Piece) {
        const int size = std::min(Piece, length - from);
        const QRect piece = across ? QRect(all.left() + from, all.top(), size, all.height())
                                   : QRect(all.left(), all.top() + from, all.width(), size);
        APainter->save();
        APainter->setClipRect(piece, Qt::IntersectClip);
        QProxyStyle::drawControl(AElement, AOption, APainter, AWidget);
        APainter->restore();
    }
}

void TLazyIconStyle::drawPrimitive(PrimitiveElement AElement, const QStyleOption *AOption, QPainter *APainter,
                                   const QWidget *AWidget) const
{
    // The base style reads a group box's frame from this image by its name alone, and a read that has to guess the
    // format loads every image-format plugin. Read as PNG first, the same image waits in the pixmap cache under the
    // key the base style looks it up by.
    if (AElement == PE_FrameGroupBox && baseStyle()->name() == QLatin1String("fusion")) {
        const QString file = QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
        const QString key = PixmapFileKey(file);
        QPixmap cached;
        if (!QPixmapCache::find(key, &cached)) {
            QImageReader reader(file);
            ReadAsPng(reader);
            const QImage image = reader.read();
            if (!image.isNull()) QPixmapCache::insert(key, QPixmap::fromImage(image));
        }
    }
    QProxyStyle::drawPrimitive(AElement, AOption, APainter, AWidget);
}
