#pragma once
// The billing program installs its own registration windows behind the shared services; a test that installs them
// holds this scope, so later tests find the services they expect.

#include "RegistrationServices.h"
#include "RegistrationWindows.h"

struct TBillingWindowsScope
{
    decltype(SelectPayer) Payer = SelectPayer;
    decltype(SelectInsuranceCoPlan) Plan = SelectInsuranceCoPlan;
    decltype(SelectBillingProvider) BillingProvider = SelectBillingProvider;
    decltype(ShowInvoiceTypes) InvoiceTypes = ShowInvoiceTypes;
    decltype(SelectReferral) Referral = SelectReferral;
    decltype(AskPresentOnAdmission) POA = AskPresentOnAdmission;
    decltype(AskProcedureDate) ProcedureDate = AskProcedureDate;
    ~TBillingWindowsScope()
    {
        SelectPayer = Payer;
        SelectInsuranceCoPlan = Plan;
        SelectBillingProvider = BillingProvider;
        ShowInvoiceTypes = InvoiceTypes;
        SelectReferral = Referral;
        AskPresentOnAdmission = POA;
        AskProcedureDate = ProcedureDate;
    }
};
