#include "AccountServices.h"

#include "TfmBaseReportForm.h"
#include "TfmClaimRemittence.h"
#include "TfmEditPatientBalances.h"
#include "TfmItemizedBill.h"
#include "TfmPClaimTransmissionHistory.h"
#include "TfmPClaimHeader.h"

// Until a window exists its function opens nothing and chooses nothing.
namespace AccountServices {

TClaimEditor EditProfessionalClaim = ::EditProfessionalClaim;
TClaimEditor EditInstitutionalClaim = [](int, const QString &, bool) { return false; };
THealthcareClaimEditor EditHealthcareClaimProfessional = [](int, int) { return false; };
THealthcareClaimEditor EditHealthcareClaimInstitutional = [](int, int) { return false; };
std::function<bool(int)> RemitClaim = ::RemitClaim;
std::function<void(int)> ViewClaimTransmissionHistory = ::ViewClaimTransmissionHistory;
std::function<bool(int, TClaimTemplateChoice &)> SelectClaimTemplate = [](int, TClaimTemplateChoice &) { return false; };
TClaimPrintForm CreateHCFA1500 = [](int, const QString &, int, bool, int, int) {
    return std::unique_ptr<TfmBaseReportForm>();
};
TClaimPrintForm CreateHospitalClaim = [](int, const QString &, int, bool, int, int) {
    return std::unique_ptr<TfmBaseReportForm>();
};

std::function<bool(bool &, bool &)> SelectItemizedBillType = ::SelectItemizedBillType;
std::function<std::unique_ptr<TfmBaseReportForm>(bool, bool, const QString &, int)> CreateItemizedBill =
    ::CreateItemizedBill;

std::function<bool()> EditAdmissionStatuses = [] { return false; };
std::function<void(int)> ShowCostAnalysis = [](int) {};
std::function<bool(int, int, int &)> SelectMergeTarget = [](int, int, int &) { return false; };
std::function<bool(int, int, TDateTime, bool)> EditPatientBalances = ::EditPatientBalances;

} // namespace AccountServices
