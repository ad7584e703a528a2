#include "TApplication.h"

#include "Guard.h"
#include "LazyIconStyle.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <clocale>

#ifdef Q_OS_LINUX
#include <pthread.h>
#include <sched.h>
#endif

#ifdef VELMORA_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

TFontPreload::TFontPreload()
{
    // The locale the application object sets as it starts, set before the reading begins: it reads numbers in it,
    // and the application object's setting it again then changes nothing under the reading's feet.
    setlocale(LC_ALL, "");
    try {
        FThread = std::thread([this] { Run(); });
    } catch (const std::system_error &) {
        // No thread to spare: the fonts are read when the first text needs them, as without it.
        return;
    }
    StartAwayFromThisCore();
}

// The kernel queues a new thread on its parent's core and moves it only once it has run a while: the two then took
// turns on one core for the first 10 ms of the start while the others stood idle. The thread starts on another of
// the cores the process may use, and may go anywhere after.
void TFontPreload::StartAwayFromThisCore()
{
#ifdef Q_OS_LINUX
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int here = sched_getcpu();
    if (here < 0 || here >= CPU_SETSIZE || sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    if (CPU_COUNT(&allowed) < 2 || !CPU_ISSET(here, &allowed)) return;
    FAllowed = allowed;
    cpu_set_t elsewhere = allowed;
    CPU_CLR(here, &elsewhere);
    if (pthread_setaffinity_np(FThread.native_handle(), sizeof elsewhere, &elsewhere) == 0) FMoved = true;
#endif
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
#ifdef Q_OS_LINUX
    // Set before the application object was ready, and so seen here.
    if (FMoved) pthread_setaffinity_np(pthread_self(), sizeof FAllowed, &FAllowed);
#endif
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
