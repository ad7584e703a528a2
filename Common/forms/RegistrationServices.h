#pragma once
// The pickers and windows of the registration and master-data forms that other parts of the suite open
// (patients, admissions, charge lines, providers, physicians, payers, plans, billing providers, notes ...).
//
// Each is a replaceable function: the registration units install their own windows here (in
// RegistrationServices.cpp); a service whose window does not exist yet does nothing and returns "nothing chosen"
// (-1 or false), which keeps its callers' commands inert. Tests may install their own answers.

#include "TDateTime.h"

#include <QString>
#include <functional>

// Form modes of the pickers: 0 picks (OK shown, close button "&Cancel"), 1 browses (close button "&Close").
using TPickByMode = std::function<int(int AFormMode)>;
using TEditChargeLine = std::function<bool(int &AServiceEventPK, int AAdmissionPK, int ACodeSetPK)>;

// PROVIDERPK of the providers window (individuals and organisations); the Show filter index in and out.
extern std::function<int(int AFormMode, int &AFilterIndex)> SelectProvider;
// PROVIDERPK of the providers window in service-facility mode.
extern TPickByMode SelectServiceFacility;
// PROVIDERPK of the physician list; AReadOnly hides New, Edit and Delete.
extern std::function<int(int AFormMode, bool AReadOnly)> SelectPhysician;
// The "Billing Note" window; true when closed with OK.
extern std::function<bool(int AAdmissionPK, int ATransactionPK, int ABillingNotePK, bool AReadOnly)> EditBillingNote;
// The "Hospital Admission" and "Office Visit" windows (admission key -1 = a new admission); the admission key.
extern std::function<int(int AAdmissionPK, int APatientPK)> EditHospitalAdmission;
extern std::function<int(int AAdmissionPK, int APatientPK)> EditOfficeVisit;
// The patient look-up: PATIENTPK chosen, -1 none, 0 "&New"; the patient's three flags.
extern std::function<int(int AFormMode, int AUserID, bool &ARestricted, bool &ACollections, bool &ALawsuit,
                         bool AReturnNew)>
    LookUpPatient;
// INSURANCEPLANPK of the "Insurance Co / Plan" window.
extern TPickByMode SelectInsuranceCoPlan;
// INSURANCEHISTORYPK chosen in the patient's insurance window.
extern std::function<int(int APatientPK, int AFormMode)> SelectPatientInsurance;
// INSURANCEPK of the payers list; AShowButtons shows New, Edit and Delete.
extern std::function<int(int AFormMode, bool AShowButtons)> SelectPayer;
// The charge-line dialogs (line types 1 item, 2 drug, 0 service); the key in and out (-1 = a new line).
extern TEditChargeLine EditHospitalItem;
extern TEditChargeLine EditDrugItem;
extern TEditChargeLine EditServiceItem;

// Windows their callers create and show modally.
extern TPickByMode SelectBillingProvider;   // TfmBillingProviders: FBillingProviderPK after OK, else -1
extern std::function<void(int AFormMode)> ShowInvoiceTypes;             // TfmInvoiceType
extern std::function<void(int AFormMode)> ShowSpecialties;              // TfmSpecialty
extern std::function<void()> ShowPendingAdmissions;                     // TfmPending
extern std::function<void(int APatientPK, int AAdmissionPK)> ShowPatientData;   // TfmPatientData
extern std::function<void(bool AEditing, int ASecurity, int APatientPK)> ShowPatientNotifications;
extern std::function<int(int APatientPK)> UncompletedNotificationCount;  // TfmPatientNotifications.UncompletedCount
extern std::function<void(int APhysicianPK)> ShowPhysicianGroups;        // TfmPhysicianGroups
// TfmReferrals: the chosen REFERRALPK after OK, else -1.
extern std::function<int(bool AEditing, int ASecurity, int APatientPK)> SelectReferral;

// Code pickers and small dialogs of other parts of the suite that the admission windows open; until their
// windows are part of the program they choose nothing.
struct TCodeChoice
{
    int CodeSetPK = -1;
    QString Code;            // as stored
    QString FormattedCode;   // as shown (a diagnosis with its ".")
    QString Description;
};
// The shared ICD-10-CM diagnosis look-up and the shared ICD-10-PCS look-up: true with the chosen code after OK.
extern std::function<bool(TCodeChoice &AChoice)> PickICD10Diagnosis;
extern std::function<bool(TCodeChoice &AChoice)> PickICD10Procedure;
// "Present On Admission": true after OK with the indicator (Y, N, U, W or 1).
extern std::function<bool(QString &APOA)> AskPresentOnAdmission;
// "Choose Procedure Date": the caption text and the date in and out (its date part); true after OK.
extern std::function<bool(const QString &ACaption, TDateTime &ADate)> AskProcedureDate;
