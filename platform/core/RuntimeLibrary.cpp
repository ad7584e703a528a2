#include "RuntimeLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <string>

namespace {

bool Resolve(void *ALib, const char *AName, std::initializer_list<std::pair<const char *, void **>> AFunctions,
             QString &AError)
{
    for (const auto &[name, slot] : AFunctions) {
        *slot = dlsym(ALib, name);
        if (!*slot) {
            AError = QString("%1 has no function %2").arg(QString::fromLatin1(AName), QString::fromLatin1(name));
            return false;
        }
    }
    return true;
}

} // namespace

bool OpenRuntimeLibrary(const char *ASoName, std::initializer_list<std::pair<const char *, void **>> AFunctions,
                        QString &AError)
{
    void *lib = dlopen(ASoName, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        AError = QString::fromLocal8Bit(dlerror());
        return false;
    }
    return Resolve(lib, ASoName, AFunctions, AError);
}

bool OpenProgramModule(const char *AFileName, std::initializer_list<std::pair<const char *, void **>> AFunctions,
                       QString &AError)
{
    // Each module is looked for once per process (a missing one too); later calls only look its functions up.
    static std::mutex lock;
    static std::map<std::string, std::pair<void *, QString>> opened;
    void *lib = nullptr;
    {
        const std::lock_guard<std::mutex> guard(lock);
        auto it = opened.find(AFileName);
        if (it == opened.end()) {
            const QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
            const QByteArray beside = QFile::encodeName(QDir(folder).filePath(QString::fromLocal8Bit(AFileName)));
            std::pair<void *, QString> result{dlopen(beside.constData(), RTLD_NOW | RTLD_LOCAL), QString()};
            if (!result.first) {
                result.second = QString::fromLocal8Bit(dlerror());
                result.first = dlopen(AFileName, RTLD_NOW | RTLD_LOCAL);
            }
            it = opened.emplace(AFileName, result).first;
        }
        lib = it->second.first;
        if (!lib) AError = it->second.second;
    }
    return lib && Resolve(lib, AFileName, AFunctions, AError);
}
