#include "RegistrationWindows.h"

#include "RegistrationServices.h"
#include "TfmBillingProviders.h"
#include "TfmInsuranceCo.h"
#include "TfmInvoiceType.h"
#include "TfmPOA.h"
#include "TfmProcDate.h"
#include "TfmPayers.h"
#include "TfmReferrals.h"

void InstallBillingRegistrationWindows()
{
    SelectPayer = &TfmPayers::SelectPayer;
    SelectInsuranceCoPlan = &TfmInsuranceCo::SelectInsuranceCoPlan;
    SelectBillingProvider = &TfmBillingProviders::SelectBillingProvider;
    ShowInvoiceTypes = ShowInvoiceTypeList;
    SelectReferral = &TfmReferrals::SelectReferral;
    AskPresentOnAdmission = &TfmPOA::AskPresentOnAdmission;
    AskProcedureDate = ChooseProcedureDate;
}
