// The procedures the patient account workspace runs on an admission: its deletion, with its notes and documents
// moved to the admission that takes them over, and the pricing of its charges for a payer.

#include "Procedures.h"

#include "DbError.h"

namespace {

void DeleteAdmission(TProcContext &ctx)
{
    const int admission = ctx.Integer("@AdmissionPK");
    const int target = ctx.IsNull("@AdmissionTo") ? 0 : ctx.Integer("@AdmissionTo");
    const TParamValues key{{"A", admission}};
    // Account rows keep their admission: an admission with any of them stays.
    if (ctx.Scalar("SELECT COUNT(*) FROM TX WHERE ADMISSIONPK = :A", key).toInt() > 0)
        throw EDatabaseError(QString("DeleteAdmission: admission %1 has transactions").arg(admission));
    if (target > 0) {
        if (target == admission || ctx.Scalar("SELECT COUNT(*) FROM ADMISSION WHERE ADMISSIONPK = :T", {{"T", target}}).toInt() != 1)
            throw EDatabaseError(QString("DeleteAdmission: there is no admission %1 to take the notes").arg(target));
        ctx.ExecSQL("UPDATE BILLINGNOTE SET ADMISSIONPK = :T WHERE ADMISSIONPK = :A", {{"T", target}, {"A", admission}});
        ctx.ExecSQL("UPDATE PATIENTDOCUMENT SET ADMISSIONPK = :T WHERE ADMISSIONPK = :A", {{"T", target}, {"A", admission}});
    } else if (ctx.Scalar("SELECT COUNT(*) FROM BILLINGNOTE WHERE ADMISSIONPK = :A", key).toInt()
                   + ctx.Scalar("SELECT COUNT(*) FROM PATIENTDOCUMENT WHERE ADMISSIONPK = :A", key).toInt()
               > 0) {
        // Notes and documents are never deleted with their admission.
        throw EDatabaseError(QString("DeleteAdmission: admission %1 has notes or documents and no admission to take them").arg(admission));
    }
    ctx.ExecSQL("DELETE FROM SERVICEEVENT WHERE ADMISSIONPK = :A", key);
    if (ctx.ExecSQL("DELETE FROM ADMISSION WHERE ADMISSIONPK = :A", key) != 1)
        throw EDatabaseError(QString("DeleteAdmission: there is no admission with key %1").arg(admission));
}

// Each charge of the admission takes the customary price of its item under the payer's plan: the plan of the
// admission's coverage when it is the payer's, else the payer's first plan that prices items. Charges whose item
// has no price there keep theirs.
void RepriceAdmission(TProcContext &ctx)
{
    const int admission = ctx.Integer("@AdmissionPK");
    const int payer = ctx.Integer("@InsurancePK");
    QVariant plan = ctx.Scalar("SELECT INSURANCEPLAN.INSURANCEPLANPK FROM ADMISSION, INSURANCEHISTORY, INSURANCEPLAN\n"
                               "WHERE ADMISSION.ADMISSIONPK = :A\n"
                               "AND INSURANCEHISTORY.INSURANCEHISTORYPK = ADMISSION.INSURANCEHISTORYPK\n"
                               "AND INSURANCEPLAN.INSURANCEPLANPK = INSURANCEHISTORY.INSURANCEPLANPK\n"
                               "AND INSURANCEPLAN.INSURANCEPK = :P",
                               {{"A", admission}, {"P", payer}});
    if (!plan.isValid() || plan.isNull())
        plan = ctx.Scalar("SELECT MIN(INSURANCEPLAN.INSURANCEPLANPK) FROM INSURANCEPLAN, INSURANCEITEM\n"
                          "WHERE INSURANCEPLAN.INSURANCEPK = :P AND INSURANCEITEM.INSURANCEPLANPK = INSURANCEPLAN.INSURANCEPLANPK",
                          {{"P", payer}});
    if (!plan.isValid() || plan.isNull()) return;
    const QString priced = " FROM ITEM, INSURANCEITEM\n"
                           "  WHERE ITEM.CODESETPK = SERVICEEVENT.CODESETPK AND INSURANCEITEM.ITEMPK = ITEM.ITEMPK\n"
                           "  AND INSURANCEITEM.INSURANCEPLANPK = :PLAN AND INSURANCEITEM.CUSTOMARY IS NOT NULL";
    ctx.ExecSQL("UPDATE SERVICEEVENT SET COSTPERUNIT = (SELECT MIN(INSURANCEITEM.CUSTOMARY)" + priced
                    + ")\nWHERE ADMISSIONPK = :A AND EXISTS (SELECT 1" + priced + ")",
                {{"A", admission}, {"PLAN", plan.toInt()}});
}

} // namespace

void RegisterAccountProcedures()
{
    RegisterStoredProcedure("DeleteAdmission", DeleteAdmission);
    RegisterStoredProcedure("Billing_Reprice_Admission", RepriceAdmission);
}
