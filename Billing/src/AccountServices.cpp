#include "AccountServices.h"

#include "TfmAdmissionStatuses.h"
#include "TfmBaseReportForm.h"
#include "TfmCostAnalysis.h"
#include "TfmMergeTo.h"
#include "TfmIClaimHeader.h"
#include "TfmPClaimHeader.h"
#include "TfmClaimTypes.h"
#include "TfmHCFA1500.h"
#include "TfmHospitalClaim.h"

// Until a window exists its function opens nothing and chooses nothing.
namespace AccountServices {

TClaimEditor EditProfessionalClaim = ::EditProfessionalClaim;
TClaimEditor EditInstitutionalClaim = ::EditInstitutionalClaim;
THealthcareClaimEditor EditHealthcareClaimProfessional = [](int, int) { return false; };
THealthcareClaimEditor EditHealthcareClaimInstitutional = [](int, int) { return false; };
std::function<bool(int)> RemitClaim = [](int) { return false; };
std::function<void(int)> ViewClaimTransmissionHistory = [](int) {};
std::function<bool(int, TClaimTemplateChoice &)> SelectClaimTemplate = ::SelectClaimTemplate;
TClaimPrintForm CreateHCFA1500 = CreateClaimPrintForm<TfmHCFA1500>;
TClaimPrintForm CreateHospitalClaim = CreateClaimPrintForm<TfmHospitalClaim>;

std::function<bool(bool &, bool &)> SelectItemizedBillType = [](bool &, bool &) { return false; };
std::function<std::unique_ptr<TfmBaseReportForm>(bool, bool, const QString &, int)> CreateItemizedBill =
    [](bool, bool, const QString &, int) { return std::unique_ptr<TfmBaseReportForm>(); };

std::function<bool()> EditAdmissionStatuses = ::EditAdmissionStatuses;
std::function<void(int)> ShowCostAnalysis = ::ShowCostAnalysis;
std::function<bool(int, int, int &)> SelectMergeTarget = ::SelectMergeTarget;
std::function<bool(int, int, TDateTime, bool)> EditPatientBalances = [](int, int, TDateTime, bool) { return false; };

} // namespace AccountServices
