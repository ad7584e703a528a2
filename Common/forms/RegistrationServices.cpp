#include "RegistrationServices.h"

#include "TfmBillingNote.h"
#include "TfmICD10LookUp.h"
#include "TfmInstitutionalAdmission.h"
#include "TfmLineitem.h"
#include "TfmOfficeAdmission.h"
#include "TfmPatientData.h"
#include "TfmPatientInsurance.h"
#include "TfmPatientLookUp.h"
#include "TfmPatientNotifications.h"
#include "TfmPending.h"
#include "TfmPhysician.h"
#include "TfmPhysicianGroups.h"
#include "TfmProvider.h"
#include "TfmSpecialty.h"

// Until a window exists its service does nothing and chooses nothing.
std::function<int(int, int &)> SelectProvider = &TfmProvider::SelectProvider;
TPickByMode SelectServiceFacility = &TfmProvider::SelectServiceFacility;
std::function<int(int, bool)> SelectPhysician = &TfmPhysician::SelectPhysician;
std::function<bool(int, int, int, bool)> EditBillingNote = EditBillingNoteWindow;
std::function<int(int, int)> EditHospitalAdmission = EditHospitalAdmissionWindow;
std::function<int(int, int)> EditOfficeVisit = EditOfficeVisitWindow;
std::function<int(int, int, bool &, bool &, bool &, bool)> LookUpPatient = &TfmPatientLookUp::Execute;
TPickByMode SelectInsuranceCoPlan = [](int) { return -1; };
std::function<int(int, int)> SelectPatientInsurance = SelectPatientInsuranceWindow;
std::function<int(int, bool)> SelectPayer = [](int, bool) { return -1; };
TEditChargeLine EditHospitalItem = [](int &k, int a, int c) { return ShowChargeLine(ltItem, k, a, c); };
TEditChargeLine EditDrugItem = [](int &k, int a, int c) { return ShowChargeLine(ltDrug, k, a, c); };
TEditChargeLine EditServiceItem = [](int &k, int a, int c) { return ShowChargeLine(ltService, k, a, c); };

TPickByMode SelectBillingProvider = [](int) { return -1; };
std::function<void(int)> ShowInvoiceTypes = [](int) {};
std::function<void(int)> ShowSpecialties = ShowSpecialtyList;
std::function<void()> ShowPendingAdmissions = ShowPendingAdmissionsWindow;
std::function<void(int, int)> ShowPatientData = &TfmPatientData::Execute;
std::function<void(bool, int, int)> ShowPatientNotifications = &TfmPatientNotifications::Execute;
std::function<int(int)> UncompletedNotificationCount = &TfmPatientNotifications::Uncompleted;
std::function<void(int)> ShowPhysicianGroups = ShowPhysicianGroupsOf;
std::function<int(bool, int, int)> SelectReferral = [](bool, int, int) { return -1; };

std::function<bool(TCodeChoice &)> PickICD10Diagnosis = PickICD10DiagnosisWindow;
std::function<bool(TCodeChoice &)> PickICD10Procedure = PickICD10ProcedureWindow;
std::function<bool(QString &)> AskPresentOnAdmission = [](QString &) { return false; };
std::function<bool(const QString &, TDateTime &)> AskProcedureDate = [](const QString &, TDateTime &) { return false; };
