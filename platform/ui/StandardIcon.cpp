#include "StandardIcon.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <array>
#include <map>
#include <vector>

namespace {

// One image file of an icon, at the size it holds.
struct TIconFile
{
    QString File;
    QSize Size;
    QIcon::State State;
};

// Picks the image the style's own icon would scale from: of the images for the state (or, failing that, any), the
// smallest that covers the size, else the largest. The chosen file is read the first time it is asked for.
class TLazyIconEngine : public QIconEngine
{
public:
    explicit TLazyIconEngine(std::vector<TIconFile> AFiles) : FFiles(std::move(AFiles)) {}

    QIconEngine *clone() const override { return new TLazyIconEngine(FFiles); }
    QString key() const override { return QStringLiteral("TLazyIconEngine"); }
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
        if (loaded.isNull()) loaded.addFile(f->File, f->Size, QIcon::Normal, f->State);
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
                if (!best) { best = &f; continue; }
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

// The images the common style makes these icons of: the name of the off image, the on image if any, and the sizes.
struct TStandardFiles
{
    QStyle::StandardPixmap Icon;
    const char *Off;
    const char *On;
};

constexpr std::array KStandardFiles{
    TStandardFiles{QStyle::SP_FileDialogDetailedView, "viewdetailed", nullptr},
    TStandardFiles{QStyle::SP_FileDialogInfoView, "fileinfo", nullptr},
    TStandardFiles{QStyle::SP_FileDialogListView, "viewlist", nullptr},
    TStandardFiles{QStyle::SP_FileIcon, "file", nullptr},
    TStandardFiles{QStyle::SP_DirIcon, "dirclosed", "diropen"},
    TStandardFiles{QStyle::SP_DialogCloseButton, "standardbutton-close", nullptr},
};

std::vector<TIconFile> FilesOf(const TStandardFiles &AIcon)
{
    std::vector<TIconFile> files;
    for (const auto &[name, state] : {std::pair{AIcon.Off, QIcon::Off}, std::pair{AIcon.On, QIcon::On}}) {
        if (!name) continue;
        for (int size : {16, 32, 128}) {
            const QString file = QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                                     .arg(QLatin1String(name)).arg(size);
            if (!QFile::exists(file)) return {};
            files.push_back({file, QSize(size, size), state});
        }
    }
    return files;
}

} // namespace

QIcon StandardIcon(QStyle::StandardPixmap AIcon)
{
    QStyle *style = QApplication::style();
    // A desktop theme or another style draws its own icons.
    if (!QIcon::themeName().isEmpty() || style->name() != QLatin1String("fusion")) return style->standardIcon(AIcon);
    for (const TStandardFiles &known : KStandardFiles) {
        if (known.Icon != AIcon) continue;
        std::vector<TIconFile> files = FilesOf(known);
        if (files.empty()) break;
        return QIcon(new TLazyIconEngine(std::move(files)));
    }
    return style->standardIcon(AIcon);
}
