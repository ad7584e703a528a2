#include "TApplication.h"

#include "Guard.h"
#include "LazyIconStyle.h"

#include <QFontDatabase>
#include <QFontMetrics>

#ifdef VELMORA_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

TFontPreload::TFontPreload()
{
    try {
        FThread = std::thread([this] { Run(); });
    } catch (const std::system_error &) {
        // No thread to spare: the fonts are read when the first text needs them, as without it.
    }
}

TFontPreload::~TFontPreload() { Finish(); }

void TFontPreload::Run()
{
#ifdef __SANITIZE_ADDRESS__
    // Font configuration keeps what it reads for the life of the process; the leak checker need not match that
    // against its suppressions, which costs a test program more than most of its tests.
    __lsan::ScopedDisabler fontFiles;
#endif
#ifdef VELMORA_HAVE_FONTCONFIG
    // Needs no application object: the configuration files and the font cache.
    FcInit();
#endif
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [this] { return FReady || FCancelled; });
    if (FCancelled) return;
    lock.unlock();
    QFontDatabase::families();
    // The fonts that stand in for the application font's missing characters are kept for every thread; the first
    // text in it, on any window, would otherwise look them up.
    QFontMetrics(QGuiApplication::font()).height();
}

void TFontPreload::ApplicationReady()
{
    {
        std::lock_guard lock(FLock);
        FReady = true;
    }
    FChanged.notify_all();
}

void TFontPreload::Finish()
{
    if (!FThread.joinable()) return;
    {
        std::lock_guard lock(FLock);
        FCancelled = !FReady;
    }
    FChanged.notify_all();
    FThread.join();
}

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    ApplicationReady();
    setStyle(new TLazyIconStyle);
}

TApplication::~TApplication() { Finish(); }

bool TApplication::notify(QObject *AReceiver, QEvent *AEvent)
{
    try {
        return QApplication::notify(AReceiver, AEvent);
    } catch (...) {
        ShowCurrentException();
    }
    return false;
}
