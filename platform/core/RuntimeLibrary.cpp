#include "RuntimeLibrary.h"

#include <dlfcn.h>

bool OpenRuntimeLibrary(const char *ASoName, std::initializer_list<std::pair<const char *, void **>> AFunctions,
                        QString &AError)
{
    void *lib = dlopen(ASoName, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        AError = QString::fromLocal8Bit(dlerror());
        return false;
    }
    for (const auto &[name, slot] : AFunctions) {
        *slot = dlsym(lib, name);
        if (!*slot) {
            AError = QString("%1 has no function %2").arg(QString::fromLatin1(ASoName), QString::fromLatin1(name));
            return false;
        }
    }
    return true;
}
