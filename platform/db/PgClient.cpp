#include "PgClient.h"

#include "DbError.h"

#include <dlfcn.h>

namespace {

TPgClient Load()
{
    void *lib = dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        throw EDatabaseError("The PostgreSQL client library cannot be loaded: " + QString::fromLocal8Bit(dlerror()));
    TPgClient client;
#define VELMORA_PQ_RESOLVE(f)                                                                                        \
    client.f = reinterpret_cast<decltype(&::f)>(dlsym(lib, #f));                                                     \
    if (!client.f) throw EDatabaseError("The PostgreSQL client library has no " #f);
    VELMORA_PQ_FUNCTIONS(VELMORA_PQ_RESOLVE)
#undef VELMORA_PQ_RESOLVE
    return client;   // the library stays loaded for the life of the process
}

} // namespace

const TPgClient &Pq()
{
    static const TPgClient client = Load();
    return client;
}
