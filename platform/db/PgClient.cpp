#include "PgClient.h"

#include "DbError.h"
#include "RuntimeLibrary.h"

namespace {

TPgClient Load()
{
    TPgClient client;
    QString error;
#define VELMORA_PQ_ENTRY(f) {#f, reinterpret_cast<void **>(&client.f)},
    if (!OpenRuntimeLibrary("libpq.so.5", {VELMORA_PQ_FUNCTIONS(VELMORA_PQ_ENTRY)}, error))
        throw EDatabaseError("The PostgreSQL client library cannot be loaded: " + error);
#undef VELMORA_PQ_ENTRY
    return client;
}

} // namespace

const TPgClient &Pq()
{
    static const TPgClient client = Load();
    return client;
}
