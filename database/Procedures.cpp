#include "Procedures.h"

#include "Schema.h"

#include <mutex>

void RegisterDatabaseProcedures()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterSchemaSpellings();
        RegisterKeyProcedures();
        RegisterClaimDataProcedures();
        RegisterCodeSetProcedures();
        RegisterClaimProcedures();
        RegisterDataModelProcedures();
        RegisterAdministrationProcedures();
    });
}
