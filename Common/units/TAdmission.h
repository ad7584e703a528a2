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
    DATA_PROPERTY(int, AdmissionPK, -1);
    DATA_PROPERTY(int, RowVersion);
    DATA_PROPERTY(int, InsuranceHistoryPK, -1);
    DATA_PROPERTY(int, CodesetPK, -1);
    DATA_PROPERTY(QString, DiagType);
    DATA_PROPERTY(int, PatientPK, -1);
    DATA_PROPERTY(int, ReferralPK, -1);
    DATA_PROPERTY(TDateTime, AdmissionDate, UnsetDate);
    DATA_PROPERTY(TDateTime, DischargeDate, UnsetDate);
    DATA_PROPERTY(int, AdmitType, -1);
    DATA_PROPERTY(int, HeightFt, -1);
    DATA_PROPERTY(int, HeightIn, -1);
    DATA_PROPERTY(int, Weight, -1);
    DATA_PROPERTY(int, WeightQual, -1);
    DATA_PROPERTY(QString, Pregnant, "F");
    DATA_PROPERTY(TDateTime, ReferralDate, UnsetDate);
    DATA_PROPERTY(TDateTime, DateLastSeen, UnsetDate);
    DATA_PROPERTY(TDateTime, DateOnset, UnsetDate);
    DATA_PROPERTY(TDateTime, DateAccuteManifest, UnsetDate);
    DATA_PROPERTY(TDateTime, DateSimilarOnset, UnsetDate);
    DATA_PROPERTY(TDateTime, DateAccident, UnsetDate);
    DATA_PROPERTY(TDateTime, DateLastPeriod, UnsetDate);
    DATA_PROPERTY(TDateTime, DateLastXRay, UnsetDate);
    DATA_PROPERTY(TDateTime, DateEstDOB, UnsetDate);
    DATA_PROPERTY(TDateTime, DateHearVidPresc, UnsetDate);
    DATA_PROPERTY(TDateTime, DateDisBegin, UnsetDate);
    DATA_PROPERTY(TDateTime, DateDisEnd, UnsetDate);
    DATA_PROPERTY(TDateTime, DateLastWork, UnsetDate);
    DATA_PROPERTY(TDateTime, DateCanWork, UnsetDate);
    DATA_PROPERTY(TDateTime, DateAssumedCare, UnsetDate);
    DATA_PROPERTY(TDateTime, DateRelinqCare, UnsetDate);
    DATA_PROPERTY(int, ProviderPK, -1);
    DATA_PROPERTY(int, RenderingProviderPK, -1);
    DATA_PROPERTY(int, LocationPK, -1);
    DATA_PROPERTY(int, AdmDiagPK, -1);
    DATA_PROPERTY(QString, AdmDiagType);
    DATA_PROPERTY(int, ECodePK, -1);
    DATA_PROPERTY(QString, RecordNumber);
    DATA_PROPERTY(QString, AdmissionType);
    DATA_PROPERTY(QString, AdmissionSource);
    DATA_PROPERTY(QString, PatientStatus);
    DATA_PROPERTY(int, PrincipalProcedurePK, -1);
    DATA_PROPERTY(QString, ProcType);
    DATA_PROPERTY(TDateTime, PrincipalProcDate, UnsetDate);
    DATA_PROPERTY(QString, RoomNumber);
    DATA_PROPERTY(QString, BloodBankID);
    DATA_PROPERTY(QString, CreatedBy);
    DATA_PROPERTY(TDateTime, CreationDate, UnsetDate);
    DATA_PROPERTY(bool, Postponed);
    DATA_PROPERTY(bool, Cancelled);
    DATA_PROPERTY(QString, CancelledBy);
    DATA_PROPERTY(TDateTime, CancelDate, UnsetDate);
    DATA_PROPERTY(QString, ReasonCancelled);
    DATA_PROPERTY(bool, WB);
    DATA_PROPERTY(QString, ScanDocPath);
    DATA_PROPERTY(QString, ConsentDocPath);
    DATA_PROPERTY(QString, TestDocPath);
    DATA_PROPERTY(QString, PrimaryProcNote);
    DATA_PROPERTY(bool, FallRisk);
    DATA_PROPERTY(int, SecInsurancePK, -1);
    DATA_PROPERTY(QString, AutoAccident, "F");
    DATA_PROPERTY(int, InvoiceTypePK, -1);
    DATA_PROPERTY(QString, HideFromPending, "F");
    DATA_PROPERTY(QString, PDPOA, "T");
    DATA_PROPERTY(QString, PlanNo);
    DATA_PROPERTY(int, Anesthesiologist, -1);
    DATA_PROPERTY(int, Assistant, -1);
    DATA_PROPERTY(int, AnesthesiaGeneral, -1);
    DATA_PROPERTY(int, AnesthesiaLocal, -1);
    DATA_PROPERTY(int, AnesthesiaMAC, -1);
    DATA_PROPERTY(int, AnesthesiaSpinal, -1);
    DATA_PROPERTY(int, AnesthesiaOther, -1);
    DATA_PROPERTY(int, AnesthesiaEpidural, -1);
    DATA_PROPERTY(Currency, Deductable, Currency(-1));
    DATA_PROPERTY(Currency, Copay, Currency(-1));
    DATA_PROPERTY(Currency, OutOfPocketMax, Currency(-1));
    DATA_PROPERTY(double, CoInsurance, -1.0);
    DATA_PROPERTY(QString, DischargedBy);
    DATA_PROPERTY(bool, InPatient);
    DATA_PROPERTY(bool, OutPatient);
    DATA_PROPERTY(bool, Observation23Hour);
    DATA_PROPERTY(int, AltPrimaryProc, -1);

    // ---- display fields, never saved
    DATA_PROPERTY(QString, PatientID);
    DATA_PROPERTY(QString, PatientLastName);
    DATA_PROPERTY(QString, PatientFirstName);
    DATA_PROPERTY(QString, PatientPreviousLastName);
    DATA_PROPERTY(TDateTime, DOB, UnsetDate);
    DATA_PROPERTY(QString, PrincipalProcedure);
    DATA_PROPERTY(QString, PrincipalProcedureCode);
    DATA_PROPERTY(QString, Physician);
    DATA_PROPERTY(QString, PrimaryDiagnosisCode);
    DATA_PROPERTY(QString, AdmittingDignosisCode);
    DATA_PROPERTY(QString, PrincipalProcedureNote);
    DATA_PROPERTY(QString, VisitReasonCode);

public:
    int BillingStatus() const { return FBillingStatus; }
    // The field alone; SetBillingStatus below writes the stored status.
    void SetBillingStatusField(int Value) { FBillingStatus = Value; }
    // The patient's SSN, plain (an unreadable one reads blank); EnryptedSSN is the same field.
    QString SSN() const { return FSSN.Plain(); }
    void SetSSN(const QString &Value) { FSSN.SetPlain(Value); }
    QString EnryptedSSN() const { return FSSN.Plain(); }
    void SetEnryptedSSN(const QString &Value) { FSSN.SetPlain(Value); }

    // ---- computed
    QString PatientName() const;
    QString PreviousName() const;
    // "<patient>-<first three letters of the first name>-<admission>", the account number of the suite.
    QString AccountNumber() const;
    QString AdmissionTypeDescription() const;   // "Office Visit", "Hospital", "Pending", else "None"
    QString PatientStatusDislay() const;        // the discharge status text; "Unknown/Not Entered" otherwise
    // The patient discharge status codes of the institutional claim and their texts, in code order.
    static const std::vector<std::pair<const char *, const char *>> &PatientStatusTexts();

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

    // The select list by position (the columns of ADMISSION, then the display values), the row reader and the
    // save parameters, in one order; the display expressions follow the main database's engine.
    static const TDataColumns<TAdmission> &Columns();

private:
    int FBillingStatus = -1;
    TEncryptedSSN FSSN;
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
