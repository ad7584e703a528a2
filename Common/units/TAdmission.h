#pragma once
// An admission: one episode of care of a patient (an office visit, a hospital admission or a pending
// admission), one row of ADMISSION with display fields from the patient, the attending provider and the code
// sets. The admission type codes and the account number told here are those of the whole suite.
//
//   auto list = TAdmissionList::GetAllForDateAndTypes(day, {1, 2});   // hospital and pending admissions
//   for (const auto &a : *list) grid.AddRow(a->AccountNumber(), a->PatientName(), a->Physician());
//
// The scheduling and chart programs carry an earlier form of the class: they call SetEarlierForm(true) at
// start, and Save then sends "@CreationDate" (always NULL) and the earlier parameter types.

#include "DataObjects.h"

#include <QString>
#include <memory>
#include <vector>

// Admission type codes (AdmitType).
enum TAdmitType { atOfficeVisit = 0, atHospital = 1, atPending = 2 };
// Billing status codes (BillingStatus).
enum TBillingStatus {
    bsOpen = 0, bsPaidInFull = 1, bsAttorney = 2, bsCollections = 3, bsAppeals = 4, bsWrittenOff = 5, bsVoid = 6
};

class TAdmission
{
public:
    TAdmission() = default;
    TAdmission(const TAdmission &AAdmission);   // every field but PrincipalProcedureNote
    TAdmission &operator=(const TAdmission &) = default;

    // ---- columns of ADMISSION
    int AdmissionPK() const { return FAdmissionPK; }
    void SetAdmissionPK(int Value) { FAdmissionPK = Value; }
    int InsuranceHistoryPK() const { return FInsuranceHistoryPK; }
    void SetInsuranceHistoryPK(int Value) { FInsuranceHistoryPK = Value; }
    int CodesetPK() const { return FCodesetPK; }
    void SetCodesetPK(int Value) { FCodesetPK = Value; }
    QString DiagType() const { return FDiagType; }
    void SetDiagType(const QString &Value) { FDiagType = Value; }
    int PatientPK() const { return FPatientPK; }
    void SetPatientPK(int Value) { FPatientPK = Value; }
    int ReferralPK() const { return FReferralPK; }
    void SetReferralPK(int Value) { FReferralPK = Value; }
    TDateTime AdmissionDate() const { return FAdmissionDate; }
    void SetAdmissionDate(TDateTime Value) { FAdmissionDate = Value; }
    TDateTime DischargeDate() const { return FDischargeDate; }
    void SetDischargeDate(TDateTime Value) { FDischargeDate = Value; }
    int AdmitType() const { return FAdmitType; }
    void SetAdmitType(int Value) { FAdmitType = Value; }
    int HeightFt() const { return FHeightFt; }
    void SetHeightFt(int Value) { FHeightFt = Value; }
    int HeightIn() const { return FHeightIn; }
    void SetHeightIn(int Value) { FHeightIn = Value; }
    int Weight() const { return FWeight; }
    void SetWeight(int Value) { FWeight = Value; }
    int WeightQual() const { return FWeightQual; }
    void SetWeightQual(int Value) { FWeightQual = Value; }
    QString Pregnant() const { return FPregnant; }
    void SetPregnant(const QString &Value) { FPregnant = Value; }
    TDateTime ReferralDate() const { return FReferralDate; }
    void SetReferralDate(TDateTime Value) { FReferralDate = Value; }
    TDateTime DateLastSeen() const { return FDateLastSeen; }
    void SetDateLastSeen(TDateTime Value) { FDateLastSeen = Value; }
    TDateTime DateOnset() const { return FDateOnset; }
    void SetDateOnset(TDateTime Value) { FDateOnset = Value; }
    TDateTime DateAccuteManifest() const { return FDateAccuteManifest; }
    void SetDateAccuteManifest(TDateTime Value) { FDateAccuteManifest = Value; }
    TDateTime DateSimilarOnset() const { return FDateSimilarOnset; }
    void SetDateSimilarOnset(TDateTime Value) { FDateSimilarOnset = Value; }
    TDateTime DateAccident() const { return FDateAccident; }
    void SetDateAccident(TDateTime Value) { FDateAccident = Value; }
    TDateTime DateLastPeriod() const { return FDateLastPeriod; }
    void SetDateLastPeriod(TDateTime Value) { FDateLastPeriod = Value; }
    TDateTime DateLastXRay() const { return FDateLastXRay; }
    void SetDateLastXRay(TDateTime Value) { FDateLastXRay = Value; }
    TDateTime DateEstDOB() const { return FDateEstDOB; }
    void SetDateEstDOB(TDateTime Value) { FDateEstDOB = Value; }
    TDateTime DateHearVidPresc() const { return FDateHearVidPresc; }
    void SetDateHearVidPresc(TDateTime Value) { FDateHearVidPresc = Value; }
    TDateTime DateDisBegin() const { return FDateDisBegin; }
    void SetDateDisBegin(TDateTime Value) { FDateDisBegin = Value; }
    TDateTime DateDisEnd() const { return FDateDisEnd; }
    void SetDateDisEnd(TDateTime Value) { FDateDisEnd = Value; }
    TDateTime DateLastWork() const { return FDateLastWork; }
    void SetDateLastWork(TDateTime Value) { FDateLastWork = Value; }
    TDateTime DateCanWork() const { return FDateCanWork; }
    void SetDateCanWork(TDateTime Value) { FDateCanWork = Value; }
    TDateTime DateAssumedCare() const { return FDateAssumedCare; }
    void SetDateAssumedCare(TDateTime Value) { FDateAssumedCare = Value; }
    TDateTime DateRelinqCare() const { return FDateRelinqCare; }
    void SetDateRelinqCare(TDateTime Value) { FDateRelinqCare = Value; }
    int ProviderPK() const { return FProviderPK; }
    void SetProviderPK(int Value) { FProviderPK = Value; }
    int RenderingProviderPK() const { return FRenderingProviderPK; }
    void SetRenderingProviderPK(int Value) { FRenderingProviderPK = Value; }
    int LocationPK() const { return FLocationPK; }
    void SetLocationPK(int Value) { FLocationPK = Value; }
    int AdmDiagPK() const { return FAdmDiagPK; }
    void SetAdmDiagPK(int Value) { FAdmDiagPK = Value; }
    QString AdmDiagType() const { return FAdmDiagType; }
    void SetAdmDiagType(const QString &Value) { FAdmDiagType = Value; }
    int ECodePK() const { return FECodePK; }
    void SetECodePK(int Value) { FECodePK = Value; }
    QString RecordNumber() const { return FRecordNumber; }
    void SetRecordNumber(const QString &Value) { FRecordNumber = Value; }
    QString AdmissionType() const { return FAdmissionType; }
    void SetAdmissionType(const QString &Value) { FAdmissionType = Value; }
    QString AdmissionSource() const { return FAdmissionSource; }
    void SetAdmissionSource(const QString &Value) { FAdmissionSource = Value; }
    QString PatientStatus() const { return FPatientStatus; }
    void SetPatientStatus(const QString &Value) { FPatientStatus = Value; }
    int PrincipalProcedurePK() const { return FPrincipalProcedurePK; }
    void SetPrincipalProcedurePK(int Value) { FPrincipalProcedurePK = Value; }
    QString ProcType() const { return FProcType; }
    void SetProcType(const QString &Value) { FProcType = Value; }
    TDateTime PrincipalProcDate() const { return FPrincipalProcDate; }
    void SetPrincipalProcDate(TDateTime Value) { FPrincipalProcDate = Value; }
    QString RoomNumber() const { return FRoomNumber; }
    void SetRoomNumber(const QString &Value) { FRoomNumber = Value; }
    QString BloodBankID() const { return FBloodBankID; }
    void SetBloodBankID(const QString &Value) { FBloodBankID = Value; }
    QString CreatedBy() const { return FCreatedBy; }
    void SetCreatedBy(const QString &Value) { FCreatedBy = Value; }
    TDateTime CreationDate() const { return FCreationDate; }
    void SetCreationDate(TDateTime Value) { FCreationDate = Value; }
    bool Postponed() const { return FPostponed; }
    void SetPostponed(bool Value) { FPostponed = Value; }
    bool Cancelled() const { return FCancelled; }
    void SetCancelled(bool Value) { FCancelled = Value; }
    QString CancelledBy() const { return FCancelledBy; }
    void SetCancelledBy(const QString &Value) { FCancelledBy = Value; }
    TDateTime CancelDate() const { return FCancelDate; }
    void SetCancelDate(TDateTime Value) { FCancelDate = Value; }
    QString ReasonCancelled() const { return FReasonCancelled; }
    void SetReasonCancelled(const QString &Value) { FReasonCancelled = Value; }
    bool WB() const { return FWB; }
    void SetWB(bool Value) { FWB = Value; }
    QString ScanDocPath() const { return FScanDocPath; }
    void SetScanDocPath(const QString &Value) { FScanDocPath = Value; }
    QString ConsentDocPath() const { return FConsentDocPath; }
    void SetConsentDocPath(const QString &Value) { FConsentDocPath = Value; }
    QString TestDocPath() const { return FTestDocPath; }
    void SetTestDocPath(const QString &Value) { FTestDocPath = Value; }
    QString PrimaryProcNote() const { return FPrimaryProcNote; }
    void SetPrimaryProcNote(const QString &Value) { FPrimaryProcNote = Value; }
    bool FallRisk() const { return FFallRisk; }
    void SetFallRisk(bool Value) { FFallRisk = Value; }
    int SecInsurancePK() const { return FSecInsurancePK; }
    void SetSecInsurancePK(int Value) { FSecInsurancePK = Value; }
    QString AutoAccident() const { return FAutoAccident; }
    void SetAutoAccident(const QString &Value) { FAutoAccident = Value; }
    int BillingStatus() const { return FBillingStatus; }
    // The field alone; SetBillingStatus below writes the stored status.
    void SetBillingStatusField(int Value) { FBillingStatus = Value; }
    int InvoiceTypePK() const { return FInvoiceTypePK; }
    void SetInvoiceTypePK(int Value) { FInvoiceTypePK = Value; }
    QString HideFromPending() const { return FHideFromPending; }
    void SetHideFromPending(const QString &Value) { FHideFromPending = Value; }
    QString PDPOA() const { return FPDPOA; }
    void SetPDPOA(const QString &Value) { FPDPOA = Value; }
    QString PlanNo() const { return FPlanNO; }
    void SetPlanNo(const QString &Value) { FPlanNO = Value; }
    int Anesthesiologist() const { return FAnesthesiologist; }
    void SetAnesthesiologist(int Value) { FAnesthesiologist = Value; }
    int Assistant() const { return FAssistant; }
    void SetAssistant(int Value) { FAssistant = Value; }
    int AnesthesiaGeneral() const { return FAnesthesiaGeneral; }
    void SetAnesthesiaGeneral(int Value) { FAnesthesiaGeneral = Value; }
    int AnesthesiaLocal() const { return FAnesthesiaLocal; }
    void SetAnesthesiaLocal(int Value) { FAnesthesiaLocal = Value; }
    int AnesthesiaMAC() const { return FAnesthesiaMAC; }
    void SetAnesthesiaMAC(int Value) { FAnesthesiaMAC = Value; }
    int AnesthesiaSpinal() const { return FAnesthesiaSpinal; }
    void SetAnesthesiaSpinal(int Value) { FAnesthesiaSpinal = Value; }
    int AnesthesiaOther() const { return FAnesthesiaOther; }
    void SetAnesthesiaOther(int Value) { FAnesthesiaOther = Value; }
    int AnesthesiaEpidural() const { return FAnesthesiaEpidural; }
    void SetAnesthesiaEpidural(int Value) { FAnesthesiaEpidural = Value; }
    Currency Deductable() const { return FDeductable; }
    void SetDeductable(const Currency &Value) { FDeductable = Value; }
    Currency Copay() const { return FCopay; }
    void SetCopay(const Currency &Value) { FCopay = Value; }
    Currency OutOfPocketMax() const { return FOutOfPocketMax; }
    void SetOutOfPocketMax(const Currency &Value) { FOutOfPocketMax = Value; }
    double CoInsurance() const { return FCoInsurance; }
    void SetCoInsurance(double Value) { FCoInsurance = Value; }
    QString DischargedBy() const { return FDischargedBy; }
    void SetDischargedBy(const QString &Value) { FDischargedBy = Value; }
    bool InPatient() const { return FInPatient; }
    void SetInPatient(bool Value) { FInPatient = Value; }
    bool OutPatient() const { return FOutPatient; }
    void SetOutPatient(bool Value) { FOutPatient = Value; }
    bool Observation23Hour() const { return FObservation23Hour; }
    void SetObservation23Hour(bool Value) { FObservation23Hour = Value; }
    int AltPrimaryProc() const { return FAltPrimaryProc; }
    void SetAltPrimaryProc(int Value) { FAltPrimaryProc = Value; }

    // ---- display fields, never saved
    QString PatientID() const { return FPatientID; }
    void SetPatientID(const QString &Value) { FPatientID = Value; }
    QString PatientLastName() const { return FPatientLastName; }
    void SetPatientLastName(const QString &Value) { FPatientLastName = Value; }
    QString PatientFirstName() const { return FPatientFirstName; }
    void SetPatientFirstName(const QString &Value) { FPatientFirstName = Value; }
    QString PatientPreviousLastName() const { return FPatientPreviousLastName; }
    void SetPatientPreviousLastName(const QString &Value) { FPatientPreviousLastName = Value; }
    QString SSN() const { return FSSN; }
    void SetSSN(const QString &Value) { FSSN = Value; }
    QString EnryptedSSN() const { return FSSN; }   // the same field as SSN
    void SetEnryptedSSN(const QString &Value) { FSSN = Value; }
    TDateTime DOB() const { return FDOB; }
    void SetDOB(TDateTime Value) { FDOB = Value; }
    QString PrincipalProcedure() const { return FPrincipalProcedure; }
    void SetPrincipalProcedure(const QString &Value) { FPrincipalProcedure = Value; }
    QString PrincipalProcedureCode() const { return FPrincipalProcedureCode; }
    void SetPrincipalProcedureCode(const QString &Value) { FPrincipalProcedureCode = Value; }
    QString Physician() const { return FPhysician; }
    void SetPhysician(const QString &Value) { FPhysician = Value; }
    QString PrimaryDiagnosisCode() const { return FPrimaryDiagnosisCode; }
    void SetPrimaryDiagnosisCode(const QString &Value) { FPrimaryDiagnosisCode = Value; }
    QString AdmittingDignosisCode() const { return FAdmittingDignosisCode; }
    void SetAdmittingDignosisCode(const QString &Value) { FAdmittingDignosisCode = Value; }
    QString PrincipalProcedureNote() const { return FPrincipalProcedureNote; }
    void SetPrincipalProcedureNote(const QString &Value) { FPrincipalProcedureNote = Value; }
    QString VisitReasonCode() const { return FVisitReasonCode; }
    void SetVisitReasonCode(const QString &Value) { FVisitReasonCode = Value; }

    // ---- computed
    QString PatientName() const;
    QString PreviousName() const;
    // "<patient>-<first three letters of the first name>-<admission>", the account number of the suite.
    QString AccountNumber() const;
    QString AdmissionTypeDescription() const;   // "Office Visit", "Hospital", "Pending", else "None"
    QString PatientStatusDislay() const;        // the discharge status text; "Unknown/Not Entered" otherwise

    // Writes the admission and takes the key that comes back. Pregnant becomes "F" unless it is "T".
    void Save();
    // These change the row only; the object keeps its fields. (The field setter of the billing status is
    // SetBillingStatusField, and SetAdmissionDate with a key is the class-level re-dating.)
    void SetBillingStatus(int ABillingStatus);
    void DischargePatient(TDateTime ADischargeDate, const QString &APatientStatus, const QString &AUserName);

    static void CancelAdmission(int AAdmissionPK, const QString &ACancelledBy, const QString &AReasonCancelled,
                                const QString &ANotes);
    static void PostponeAdmission(int AAdmissionPK);
    static void SetAlternateID(int AAdmissionPK, const QString &AAlternateID);
    static void SetAdmissionDate(int AAdmissionPK, TDateTime AAdmitDate);

    // The earlier form of the scheduling and chart programs (process-wide, off by default).
    static void SetEarlierForm(bool AEarlier);
    static bool EarlierForm();

private:
    int FAdmissionPK = -1;
    int FInsuranceHistoryPK = -1;
    int FCodesetPK = -1;
    QString FDiagType;
    int FPatientPK = -1;
    int FReferralPK = -1;
    TDateTime FAdmissionDate = UnsetDate;
    TDateTime FDischargeDate = UnsetDate;
    int FAdmitType = -1;
    int FHeightFt = -1;
    int FHeightIn = -1;
    int FWeight = -1;
    int FWeightQual = -1;
    QString FPregnant = "F";
    TDateTime FReferralDate = UnsetDate;
    TDateTime FDateLastSeen = UnsetDate;
    TDateTime FDateOnset = UnsetDate;
    TDateTime FDateAccuteManifest = UnsetDate;
    TDateTime FDateSimilarOnset = UnsetDate;
    TDateTime FDateAccident = UnsetDate;
    TDateTime FDateLastPeriod = UnsetDate;
    TDateTime FDateLastXRay = UnsetDate;
    TDateTime FDateEstDOB = UnsetDate;
    TDateTime FDateHearVidPresc = UnsetDate;
    TDateTime FDateDisBegin = UnsetDate;
    TDateTime FDateDisEnd = UnsetDate;
    TDateTime FDateLastWork = UnsetDate;
    TDateTime FDateCanWork = UnsetDate;
    TDateTime FDateAssumedCare = UnsetDate;
    TDateTime FDateRelinqCare = UnsetDate;
    int FProviderPK = -1;
    int FRenderingProviderPK = -1;
    int FLocationPK = -1;
    int FAdmDiagPK = -1;
    QString FAdmDiagType;
    int FECodePK = -1;
    QString FRecordNumber;
    QString FAdmissionType;
    QString FAdmissionSource;
    QString FPatientStatus;
    int FPrincipalProcedurePK = -1;
    QString FProcType;
    TDateTime FPrincipalProcDate = UnsetDate;
    QString FRoomNumber;
    QString FBloodBankID;
    QString FCreatedBy;
    TDateTime FCreationDate = UnsetDate;
    bool FPostponed = false;
    bool FCancelled = false;
    QString FCancelledBy;
    TDateTime FCancelDate = UnsetDate;
    QString FReasonCancelled;
    bool FWB = false;
    QString FScanDocPath;
    QString FConsentDocPath;
    QString FTestDocPath;
    QString FPrimaryProcNote;
    bool FFallRisk = false;
    int FSecInsurancePK = -1;
    QString FAutoAccident = "F";
    int FBillingStatus = -1;
    int FInvoiceTypePK = -1;
    QString FHideFromPending = "F";
    QString FPDPOA = "T";
    QString FPlanNO;
    int FAnesthesiologist = -1;
    int FAssistant = -1;
    int FAnesthesiaGeneral = -1;
    int FAnesthesiaLocal = -1;
    int FAnesthesiaMAC = -1;
    int FAnesthesiaSpinal = -1;
    int FAnesthesiaOther = -1;
    int FAnesthesiaEpidural = -1;
    Currency FDeductable = Currency(-1);
    Currency FCopay = Currency(-1);
    Currency FOutOfPocketMax = Currency(-1);
    double FCoInsurance = -1.0;
    QString FDischargedBy;
    bool FInPatient = false;
    bool FOutPatient = false;
    bool FObservation23Hour = false;
    int FAltPrimaryProc = -1;

    QString FPatientID;
    QString FPatientLastName;
    QString FPatientFirstName;
    QString FPatientPreviousLastName;
    QString FSSN;
    TDateTime FDOB = UnsetDate;
    QString FPrincipalProcedure;
    QString FPrincipalProcedureCode;
    QString FPhysician;
    QString FPrimaryDiagnosisCode;
    QString FAdmittingDignosisCode;
    QString FPrincipalProcedureNote;
    QString FVisitReasonCode;
};

class TAdmissionList : public TObjectList<TAdmission>
{
public:
    TAdmission *GetLookUpAdmission(int AIndex) const { return Get(AIndex); }
    TAdmission *GetAdmission(int AAdmissionPK) const;   // in memory, first match or null

    // Loaders: only admissions with a patient, an attending provider and a principal diagnosis row; null when
    // no row qualifies. Days are whole days: the time of day of the arguments plays no part.
    // AAdmitType 0: hospital admissions (every type but office visits), 1: office visits, other: all.
    static std::unique_ptr<TAdmissionList> GetAllForType(int AAdmitType);
    // The calendar day of AAdmitDate; an empty ATypes sets no type condition.
    static std::unique_ptr<TAdmissionList> GetAllForDateAndTypes(TDateTime AAdmitDate, const std::vector<int> &ATypes);
    static std::unique_ptr<TAdmissionList> GetAllForDateRangeAndTypes(TDateTime AAdmitDateFrom, TDateTime AAdmitDateTo,
                                                                      const std::vector<int> &ATypes);
    static std::unique_ptr<TAdmissionList> GetAllForPatient(int APatientPK);   // newest admission first
    static std::unique_ptr<TAdmission> GetSingleAdmission(int AAdmissionPK);
};
