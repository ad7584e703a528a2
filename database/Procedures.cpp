#include "Procedures.h"

#include "Schema.h"

#include <mutex>

void RegisterDatabaseProcedures()
{
    static std::once_flag once;
    std::call_once(once, [] {
        SetColumnSpellingSource(RegisterSchemaSpellings);   // scanned when a statement first needs a spelling
        RegisterKeyProcedures();
        RegisterClaimDataProcedures();
        RegisterCodeSetProcedures();
        RegisterClaimProcedures();
        RegisterDataModelProcedures();
        RegisterAccountProcedures();
        RegisterRegistrationProcedures();
        RegisterAdmissionFormProcedures();
        RegisterPatientFormProcedures();   // after the key procedures: it replaces NEX_ALERGY_ITEMID
        RegisterAdministrationProcedures();
        RegisterChargeSheetProcedures();
        RegisterQualityProcedures();
        RegisterPatientDataProcedures();
    });
}
