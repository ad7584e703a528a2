#include "RegistrationServices.h"

#include "TfmPatientData.h"
#include "TfmPatientLookUp.h"
#include "TfmPatientNotifications.h"
#include "TfmPhysician.h"
#include "TfmPhysicianGroups.h"
#include "TfmProvider.h"
#include "TfmSpecialty.h"

// Until a window exists its service does nothing and chooses nothing.
std::function<int(int, int &)> SelectProvider = &TfmProvider::SelectProvider;
TPickByMode SelectServiceFacility = &TfmProvider::SelectServiceFacility;
std::function<int(int, bool)> SelectPhysician = &TfmPhysician::SelectPhysician;
std::function<bool(int, int, int, bool)> EditBillingNote = [](int, int, int, bool) { return false; };
std::function<int(int, int)> EditHospitalAdmission = [](int AAdmissionPK, int) { return AAdmissionPK; };
std::function<int(int, int)> EditOfficeVisit = [](int AAdmissionPK, int) { return AAdmissionPK; };
std::function<int(int, int, bool &, bool &, bool &, bool)> LookUpPatient = &TfmPatientLookUp::Execute;
TPickByMode SelectInsuranceCoPlan = [](int) { return -1; };
std::function<int(int, int)> SelectPatientInsurance = [](int, int) { return -1; };
std::function<int(int, bool)> SelectPayer = [](int, bool) { return -1; };
TEditChargeLine EditHospitalItem = [](int &, int, int) { return false; };
TEditChargeLine EditDrugItem = [](int &, int, int) { return false; };
TEditChargeLine EditServiceItem = [](int &, int, int) { return false; };

TPickByMode SelectBillingProvider = [](int) { return -1; };
std::function<void(int)> ShowInvoiceTypes = [](int) {};
std::function<void(int)> ShowSpecialties = ShowSpecialtyList;
std::function<void()> ShowPendingAdmissions = [] {};
std::function<void(int, int)> ShowPatientData = &TfmPatientData::Execute;
std::function<void(bool, int, int)> ShowPatientNotifications = &TfmPatientNotifications::Execute;
std::function<int(int)> UncompletedNotificationCount = &TfmPatientNotifications::Uncompleted;
std::function<void(int)> ShowPhysicianGroups = ShowPhysicianGroupsOf;
std::function<int(bool, int, int)> SelectReferral = [](bool, int, int) { return -1; };
