// The procedures of the patient data windows: allergy item numbers, the file access log and caregiver types.

#include "Procedures.h"

#include "DbError.h"
#include "Dialect.h"
#include "Keys.h"

void RegisterPatientFormProcedures()
{
    // A patient's allergies are numbered per patient, so the number is the next one of that patient: the
    // "No Known Allergies" rows of the patient data window count on that too. Called without a patient (the
    // key service), it draws from its counter as every key procedure does. Replaces the key procedure of the
    // same name, so it is registered after the key procedures.
    RegisterStoredProcedure("dbo.NEX_ALERGY_ITEMID", [](TProcContext &ctx) {
        if (ctx.IsNull("@PATIENTPK")) {
            ctx.SetReturnValue(DrawCounter(ctx.Connection(), "ALERGY_ITEMID"));
            return;
        }
        ctx.SetReturnValue(ctx.Scalar("SELECT COALESCE(MAX(ItemID), 0) + 1 FROM TBL_ALLERGY WHERE PatientPK = :P",
                                      {{"P", ctx.Integer("@PATIENTPK")}})
                               .toInt());
    });

    // One access log row per opened or deleted patient file; ObjectType 1 marks a file.
    RegisterStoredProcedure("Record_File_Access", [](TProcContext &ctx) {
        const TDialect d(ctx.Connection());
        ctx.ExecSQL("INSERT INTO AccessLog (ObjectType, ObjectName, ObjectKey, UserName, AccessDate, UserAction) "
                    "VALUES (1, :NAME, :KEY, :USERNAME, " + d.Now() + ", :ACTION)",
                    {{"NAME", ctx.Value("@ObjectName")},
                     {"KEY", ctx.Value("@ObjectKey")},
                     {"USERNAME", ctx.Value("@UserName")},
                     {"ACTION", ctx.Value("@UserAction")}});
    });

    RegisterStoredProcedure("dbo.Demographics_UpdateCaregiverType",
                            UpdateProcedure({.Table = "CaregiverType", .KeyParam = "@CaregiverTypePK",
                                             .OutputParam = "@NextCaregiverTypePK"}));
    // A type that contacts still use stays: deleting it would leave them without one.
    RegisterStoredProcedure("dbo.Demographics_DeleteCaregiverType", [](TProcContext &ctx) {
        const int key = ctx.Integer("@CaregiverTypePK");
        if (ctx.Scalar("SELECT COUNT(*) FROM Caregiver WHERE CaregiverTypePK = :K", {{"K", key}}).toInt() > 0)
            throw EDatabaseError("The caregiver type is in use and cannot be deleted.");
        ctx.ExecSQL("DELETE FROM CaregiverType WHERE CaregiverTypePK = :K", {{"K", key}});
    });
}
