#include "AccountServices.h"

#include "TfmAdmissionStatuses.h"
#include "TfmBaseReportForm.h"
#include "TfmCostAnalysis.h"
#include "TfmMergeTo.h"
#include "TfmIClaimHeader.h"
#include "TfmClaimRemittence.h"
#include "TfmEditPatientBalances.h"
#include "TfmItemizedBill.h"
#include "TfmPClaimTransmissionHistory.h"
#include "TfmPClaimHeader.h"
#include "TfmClaimTypes.h"
#include "TfmHCFA1500.h"
#include "TfmHealthcareClaim.h"
#include "TfmHospitalClaim.h"

// Until a window exists its function opens nothing and chooses nothing.
namespace AccountServices {

TClaimEditor EditProfessionalClaim = ::EditProfessionalClaim;
TClaimEditor EditInstitutionalClaim = ::EditInstitutionalClaim;
THealthcareClaimEditor EditHealthcareClaimProfessional = ::EditHealthcareClaimProfessional;
THealthcareClaimEditor EditHealthcareClaimInstitutional = ::EditHealthcareClaimInstitutional;
std::function<bool(int)> RemitClaim = ::RemitClaim;
std::function<void(int)> ViewClaimTransmissionHistory = ::ViewClaimTransmissionHistory;
std::function<bool(int, TClaimTemplateChoice &)> SelectClaimTemplate = ::SelectClaimTemplate;
TClaimPrintForm CreateHCFA1500 = CreateClaimPrintForm<TfmHCFA1500>;
TClaimPrintForm CreateHospitalClaim = CreateClaimPrintForm<TfmHospitalClaim>;

std::function<bool(bool &, bool &)> SelectItemizedBillType = ::SelectItemizedBillType;
std::function<std::unique_ptr<TfmBaseReportForm>(bool, bool, const QString &, int)> CreateItemizedBill =
    ::CreateItemizedBill;

std::function<bool()> EditAdmissionStatuses = ::EditAdmissionStatuses;
std::function<void(int)> ShowCostAnalysis = ::ShowCostAnalysis;
std::function<bool(int, int, int &)> SelectMergeTarget = ::SelectMergeTarget;
std::function<bool(int, int, TDateTime, bool)> EditPatientBalances = ::EditPatientBalances;

} // namespace AccountServices
