#include "PgClient.h"

#include "DbError.h"
#include "RuntimeLibrary.h"

namespace {

TPgClient Load()
{
    TPgClient api;
    QString error;
    if (!OpenRuntimeLibrary("libpq.so.5", {VELMORA_PQ_FUNCTIONS(VELMORA_RUNTIME_ENTRY)}, error))
        throw EDatabaseError("The PostgreSQL client library cannot be loaded: " + error);
    return api;
}

} // namespace

const TPgClient &Pq()
{
    static const TPgClient client = Load();
    return client;
}
