#pragma once
// The billing program's own registration windows behind the services of RegistrationServices.h: payers, the payer
// and plan window, billing providers, invoice types and referrals live in the billing program's folder, so the
// program installs them at start (the shared windows install themselves in Common/forms).

void InstallBillingRegistrationWindows();
