// The procedures of the registration and master-data windows.

#include "Procedures.h"

#include "DbError.h"

namespace {

// SHIFTPLAN (old payer, new payer, plan), called by position: moves the plan to the new payer. The plan must
// still belong to the old payer and the new payer must exist; otherwise nothing changes and the caller is told.
void ShiftPlan(TProcContext &ctx)
{
    std::vector<int> args;
    for (const auto &p : ctx.Params())
        if (p->ParamType() == ptInput || p->ParamType() == ptInputOutput) args.push_back(p->IsNull() ? 0 : p->AsInteger());
    if (args.size() < 3) throw EDatabaseError("SHIFTPLAN: expects the old payer, the new payer and the plan");
    const int oldPayer = args[0], newPayer = args[1], plan = args[2];
    if (ctx.Scalar("SELECT COUNT(*) FROM INSURANCE WHERE INSURANCEPK = :P", {{"P", newPayer}}).toInt() != 1)
        throw EDatabaseError(QString("SHIFTPLAN: there is no payer with key %1").arg(newPayer));
    if (ctx.ExecSQL("UPDATE INSURANCEPLAN SET INSURANCEPK = :NEW WHERE INSURANCEPLANPK = :PLAN AND INSURANCEPK = :OLD",
                    {{"NEW", newPayer}, {"PLAN", plan}, {"OLD", oldPayer}})
        != 1)
        throw EDatabaseError(QString("SHIFTPLAN: plan %1 does not belong to payer %2").arg(plan).arg(oldPayer));
}

} // namespace

void RegisterRegistrationProcedures() { RegisterStoredProcedure("SHIFTPLAN", ShiftPlan); }
