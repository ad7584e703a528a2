#pragma once
// The windows of other units that the patient account workspace (TfmFilteredTransactions) opens for claims,
// admissions, balances and itemized bills, one replaceable function per window (the transaction dialogs are in
// TransactionDialogs.h, the registration windows in RegistrationServices.h).
//
// Each creates its window without an owner, shows it modally and frees it. Until a window exists its function
// does nothing and reports nothing chosen (false, or a null form), so the workspace's command stays inert. The
// unit that builds a window installs it in AccountServices.cpp (one line each); tests assign their own answers
// (restore the old value at the end of the test).

#include "TDateTime.h"
#include "TfmClaimTypes.h"   // TClaimTemplateChoice

#include <QString>
#include <functional>
#include <memory>

class TfmBaseReportForm;

namespace AccountServices {

// ---- claims
// TfmPClaimHeader (professional) and TfmIClaimHeader (institutional): APClaimPK -1 creates the invoice's claim.
// True when closed with OK.
using TClaimEditor = std::function<bool(int APClaimPK, const QString &AInvoiceNo, bool AICD10)>;
extern TClaimEditor EditProfessionalClaim;
extern TClaimEditor EditInstitutionalClaim;
// The 5010 claim editors TfmHealthcareClaimProfessional and TfmHealthcareClaimInstitutional (AClaimPK -1: a new
// claim of the invoice header ATransactionPK). True when closed with OK.
using THealthcareClaimEditor = std::function<bool(int AClaimPK, int ATransactionPK)>;
extern THealthcareClaimEditor EditHealthcareClaimProfessional;
extern THealthcareClaimEditor EditHealthcareClaimInstitutional;
// TfmClaimRemittence of one claim; true when closed with OK.
extern std::function<bool(int APClaimPK)> RemitClaim;
// The transmission history of one claim.
extern std::function<void(int APClaimPK)> ViewClaimTransmissionHistory;

// TfmClaimTypes for the claim's X12TYPE; true when closed with OK. May throw.
extern std::function<bool(int AX12Type, TClaimTemplateChoice &AChoice)> SelectClaimTemplate;
// The claim print forms: TfmHCFA1500 (CMS-1500) and TfmHospitalClaim (UB-04), each for the report key (-1 new),
// report name, claim, create-new flag, the template to copy from (-1 none) and the user's BillingReports level
// (the designer's right). Null while not built.
using TClaimPrintForm = std::function<std::unique_ptr<TfmBaseReportForm>(
    int AReportPK, const QString &AReportName, int APClaimPK, bool ACreateNew, int ACopyFromPK, int ADesignLevel)>;
extern TClaimPrintForm CreateHCFA1500;
extern TClaimPrintForm CreateHospitalClaim;

// ---- itemized bills
// TfmItemizedBilllType: true on OK, with its two choices.
extern std::function<bool(bool &AShowInsurancePaid, bool &AUseSecondary)> SelectItemizedBillType;
// TfmItemizedBillRcpt (AShowInsurancePaid) or TfmItemizedBill of the invoice, with the user's BillingReports
// level. Null while not built.
extern std::function<std::unique_ptr<TfmBaseReportForm>(bool AShowInsurancePaid, bool AUseSecondary,
                                                        const QString &AInvoiceNo, int ADesignLevel)>
    CreateItemizedBill;

// ---- admissions and balances
// TfmAdmissionStatuses, the row colours; true when closed with OK.
extern std::function<bool()> EditAdmissionStatuses;
// TfmCostAnalysis of one admission.
extern std::function<void(int AAdmissionPK)> ShowCostAnalysis;
// TfmMergeTo: the admission of the patient that takes over the notes and documents of AAdmissionPK; true on OK
// with AMergeToAdmissionPK set.
extern std::function<bool(int APatientPK, int AAdmissionPK, int &AMergeToAdmissionPK)> SelectMergeTarget;
// TfmEditPatientBalances; true when closed with OK.
extern std::function<bool(int APatientPK, int ABillingProviderPK, TDateTime APeriodStart, bool AReadOnly)>
    EditPatientBalances;

} // namespace AccountServices
