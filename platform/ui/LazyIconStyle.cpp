#include "LazyIconStyle.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>
#include <array>
#include <map>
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
        QIcon &loaded = FLoaded[f->File];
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

// Whether the base style draws the icon from its own images: no desktop theme, or one without the icon.
bool BaseStyleDrawsItsOwn(const TStandardFiles &AIcon)
{
    if (!AIcon.ThemeNames.front() || QIcon::themeName().isEmpty()) return true;
    return std::none_of(AIcon.ThemeNames.begin(), AIcon.ThemeNames.end(),
                        [](const char *name) { return name && ThemeHas(QLatin1String(name)); });
}

// The icon's files; none when one is missing.
std::vector<TIconFile> FilesOf(const TStandardFiles &AIcon, bool ARightToLeft)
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
