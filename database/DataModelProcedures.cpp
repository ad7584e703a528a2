// The procedures of the data classes of patients, admissions, caregivers, payers, plans, coverage and account
// transactions. Each runs in the one transaction of its call.

#include "Procedures.h"

#include "DbError.h"

namespace {

// A status procedure that changes no row has not done its work: the admission is gone.
void ExecOnAdmission(TProcContext &ctx, const QString &assignments, TParamValues params)
{
    const int admissionPK = ctx.Integer("@AdmissionPK");
    params.push_back({"PK", admissionPK});
    if (ctx.ExecSQL("UPDATE ADMISSION SET " + assignments + " WHERE AdmissionPK = :PK", params) != 1)
        throw EDatabaseError(QString("%1: there is no admission with key %2").arg(ctx.ProcedureName()).arg(admissionPK));
}

void RegisterAdmissionProcedures()
{
    // The earlier form of the class also sends "@CreationDate" (always NULL): the row's creation time is the
    // procedure's, set once when the row is inserted.
    const TUpsertSpec admission{.Table = "ADMISSION",
                                .KeyParam = "@AdmissionPK",
                                .OutputParam = "@NextAdmissionPK",
                                .Renames = {{"@ReferralDate", "RefrerralDate"}},
                                .Skip = {"@CreationDate"}};
    RegisterStoredProcedure("dbo.Demographics_UpdateAdmission", [admission](TProcContext &ctx) {
        const bool isNew = ctx.IsNull("@AdmissionPK") || ctx.Integer("@AdmissionPK") <= 0;
        const int key = UpsertRow(ctx, admission);
        if (isNew)
            ctx.ExecSQL("UPDATE ADMISSION SET CreationDate = :D WHERE AdmissionPK = :PK",
                        {{"D", DateTimeValue(Now())}, {"PK", key}});
    });
    RegisterStoredProcedure("dbo.Demographics_SetAdmBillingStatus", [](TProcContext &ctx) {
        ExecOnAdmission(ctx, "BillingStatus = :S", {{"S", ctx.Value("@BillingStatus")}});
    });
    RegisterStoredProcedure("dbo.Discharge_Patient", [](TProcContext &ctx) {
        ExecOnAdmission(ctx, "DischargeDate = :D, PatientStatus = :S, DischargedBy = :BY",
                        {{"D", ctx.Value("@DischargeDate")}, {"S", ctx.Value("@PatientStatus")},
                         {"BY", ctx.Value("@DischargedBy")}});
    });
    // The notes of the cancellation are added to the admission's notes; nothing written there before is lost.
    RegisterStoredProcedure("dbo.BillingData_CancelAdmission", [](TProcContext &ctx) {
        QString notes = ctx.Scalar("SELECT NOTES FROM ADMISSION WHERE AdmissionPK = :PK",
                                   {{"PK", ctx.Integer("@AdmissionPK")}}).toString();
        if (!ctx.IsNull("@Notes")) notes = notes.isEmpty() ? ctx.Text("@Notes") : notes + "\r\n" + ctx.Text("@Notes");
        ExecOnAdmission(ctx,
                        "Cancelled = 1, CancelledBy = :BY, ReasonCancelled = :R, CancelDate = :D, NOTES = :N",
                        {{"BY", ctx.Value("@CancelledBy")}, {"R", ctx.Value("@ReasonCancelled")},
                         {"D", DateTimeValue(Now())}, {"N", notes.isEmpty() ? NullValue(ftMemo) : MemoValue(notes)}});
    });
    RegisterStoredProcedure("dbo.BillingData_PostponeAdmission",
                            [](TProcContext &ctx) { ExecOnAdmission(ctx, "Postponed = 1", {}); });
    // A set principal procedure date moves with the admission, as the scheduler moves both.
    RegisterStoredProcedure("dbo.BillingData_ChangeAdmissionDate", [](TProcContext &ctx) {
        ExecOnAdmission(ctx,
                        "AdmitDate = :D, PrincipalProcDate = CASE WHEN PrincipalProcDate IS NULL THEN NULL ELSE :D END",
                        {{"D", ctx.Value("@AdmissionDate")}});
    });
    RegisterStoredProcedure("dbo.UpdateAdmissionAlternateID", [](TProcContext &ctx) {
        ExecOnAdmission(ctx, "AlternateID = :ID", {{"ID", ctx.Value("@AlternateID")}});
    });
}

void RegisterPatientProcedures()
{
    // The return value is the number of rows written (0 for a patient that is not there).
    RegisterStoredProcedure("UpdatePatientHeightAndWeight", [](TProcContext &ctx) {
        ctx.SetReturnValue(ctx.ExecSQL("UPDATE PATIENT SET HEIGHT = :H, INITIALWT = :W WHERE PATIENTPK = :PK",
                                       {{"H", ctx.Value("@Height")}, {"W", ctx.Value("@InitialWt")},
                                        {"PK", ctx.Integer("@PatientPK")}}));
    });
    RegisterStoredProcedure("dbo.Demographics_UpdateCaregiver",
                            UpdateProcedure({.Table = "Caregiver", .KeyParam = "@CaregiverPK",
                                             .OutputParam = "@NextCaregiverPK"}));
    RegisterStoredProcedure("dbo.Demographics_DeleteCaregiver", [](TProcContext &ctx) {
        ctx.ExecSQL("DELETE FROM Caregiver WHERE CaregiverPK = :PK", {{"PK", ctx.Integer("@CaregiverPK")}});
    });
    RegisterStoredProcedure("dbo.Demographics_UpdateRelationship",
                            UpdateProcedure({.Table = "RELATIONSHIP", .KeyParam = "@RelationshipPK",
                                             .OutputParam = "@NextRelationshipPK"}));
}

void RegisterCoverageProcedures()
{
    RegisterStoredProcedure("dbo.Demographics_UpdateInsurance",
                            UpdateProcedure({.Table = "INSURANCE", .KeyParam = "@InsurancePK",
                                             .OutputParam = "@NextInsurancePK"}));
    RegisterStoredProcedure("dbo.Demographics_UpdateInsurancePlan",
                            UpdateProcedure({.Table = "INSURANCEPLAN", .KeyParam = "@InsurancePlanPK",
                                             .OutputParam = "@NextInsurancePlanPK"}));
    RegisterStoredProcedure("dbo.Demographics_UpdateInsuranceHistory",
                            UpdateProcedure({.Table = "INSURANCEHISTORY", .KeyParam = "@InsuranceHistoryPK",
                                             .OutputParam = "@NextInsuranceHistoryPK"}));
    RegisterStoredProcedure("dbo.Demographics_DeleteInsuranceHistory", [](TProcContext &ctx) {
        ctx.ExecSQL("DELETE FROM INSURANCEHISTORY WHERE InsuranceHistoryPK = :PK",
                    {{"PK", ctx.Integer("@InsuranceHistoryPK")}});
    });
}

} // namespace

void RegisterDataModelProcedures()
{
    RegisterAdmissionProcedures();
    RegisterPatientProcedures();
    RegisterCoverageProcedures();
    RegisterStoredProcedure("dbo.Demographics_UpdateTX",
                            UpdateProcedure({.Table = "TX", .KeyParam = "@TransactionPK",
                                             .OutputParam = "@NextTransactionPK"}));
}
