#include "SharedLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <cerrno>
#include <cstring>

TSharedLibrary::TSharedLibrary() = default;

TSharedLibrary::~TSharedLibrary() { Unload(); }

bool TSharedLibrary::Load(const QString &path)
{
    Unload();
    FFileName = path;
    FLoaderMessage.clear();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        FErrorCode = ENOENT;
        FLoaderMessage = SystemErrorMessage(FErrorCode);
        return false;
    }
    auto lib = std::make_unique<QLibrary>(info.absoluteFilePath());
    if (!lib->load()) {
        FErrorCode = ENOEXEC;
        FLoaderMessage = lib->errorString();
        return false;
    }
    FLibrary = std::move(lib);
    FErrorCode = 0;
    return true;
}

void TSharedLibrary::Unload()
{
    if (FLibrary) FLibrary->unload();
    FLibrary.reset();
}

bool TSharedLibrary::IsLoaded() const { return FLibrary != nullptr; }

quintptr TSharedLibrary::Handle() const { return reinterpret_cast<quintptr>(FLibrary.get()); }

void *TSharedLibrary::Resolve(const char *name)
{
    void *fn = FLibrary ? reinterpret_cast<void *>(FLibrary->resolve(name)) : nullptr;
    if (!fn) {
        FErrorCode = ENOSYS;
        FLoaderMessage = FLibrary ? FLibrary->errorString() : SystemErrorMessage(ENOSYS);
    }
    return fn;
}

QString TSharedLibrary::SystemErrorMessage(uint32_t code) { return QString::fromLocal8Bit(std::strerror(int(code))); }

QString TSharedLibrary::SystemDirectory()
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(QDir(qEnvironmentVariable("SystemRoot", "C:\\Windows")).filePath("System32"));
#else
    return "/usr/lib";
#endif
}

QString ProgramLibraryPath(const QString &baseName)
{
    const QDir folder(QCoreApplication::applicationDirPath());
#if defined(Q_OS_WIN)
    return QDir::toNativeSeparators(folder.filePath(baseName + ".dll"));
#elif defined(Q_OS_MACOS)
    return folder.filePath("lib" + baseName + ".dylib");
#else
    return folder.filePath("lib" + baseName + ".so");
#endif
}
