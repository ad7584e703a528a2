#include "TAdmission.h"

#include "CommonRoutines.h"
#include "Dialect.h"
#include "TPatient.h"

#include <functional>

namespace {

bool GEarlierForm = false;

// The main database's two definition names: the earlier form, and a few routines of both forms, name the
// second one.
const char *const MainDefinition = "VELDACORE";
const char *const AltDefinition = "VEILDACORE";

QString SaveDefinition() { return GEarlierForm ? AltDefinition : MainDefinition; }

// One entry of the select list and how the row reader takes it.
struct TSelectColumn
{
    QString Expression;
    std::function<void(TAdmission &, const TField &)> Read;
};

// The select list by position: the ADMISSION columns 0 to 80, the display expressions 81 to 91, then 92.
std::vector<TSelectColumn> BuildSelectColumns(TEngine engine)
{
    const TDialect d(engine);
    std::vector<TSelectColumn> c = {
        {"Admission.AdmissionPK", [](TAdmission &a, const TField &f) { a.SetAdmissionPK(f.AsInteger()); }},
        {"Admission.InsuranceHistoryPK", [](TAdmission &a, const TField &f) { a.SetInsuranceHistoryPK(f.AsInteger()); }},
        {"Admission.CodesetPK", [](TAdmission &a, const TField &f) { a.SetCodesetPK(f.AsInteger()); }},
        {"Admission.DiagType", [](TAdmission &a, const TField &f) { a.SetDiagType(f.AsString()); }},
        {"Admission.PatientPK", [](TAdmission &a, const TField &f) { a.SetPatientPK(f.AsInteger()); }},
        {"Admission.ReferralPK", [](TAdmission &a, const TField &f) { a.SetReferralPK(f.AsInteger()); }},
        {"Admission.AdmitDate", [](TAdmission &a, const TField &f) { a.SetAdmissionDate(f.AsDateTime()); }},
        {"Admission.DischargeDate", [](TAdmission &a, const TField &f) { a.SetDischargeDate(f.AsDateTime()); }},
        {"Admission.HeightFt", [](TAdmission &a, const TField &f) { a.SetHeightFt(f.AsInteger()); }},
        {"Admission.HeightIn", [](TAdmission &a, const TField &f) { a.SetHeightIn(f.AsInteger()); }},
        {"Admission.Weight", [](TAdmission &a, const TField &f) { a.SetWeight(f.AsInteger()); }},
        {"Admission.WeightQual", [](TAdmission &a, const TField &f) { a.SetWeightQual(f.AsInteger()); }},
        {"Admission.Pregnent", [](TAdmission &a, const TField &f) { a.SetPregnant(f.AsString()); }},
        {"Admission.RefrerralDate", [](TAdmission &a, const TField &f) { a.SetReferralDate(f.AsDateTime()); }},
        {"Admission.DateLastSeen", [](TAdmission &a, const TField &f) { a.SetDateLastSeen(f.AsDateTime()); }},
        {"Admission.DateOnset", [](TAdmission &a, const TField &f) { a.SetDateOnset(f.AsDateTime()); }},
        {"Admission.DateAccuteManifest", [](TAdmission &a, const TField &f) { a.SetDateAccuteManifest(f.AsDateTime()); }},
        {"Admission.DateSimilarOnset", [](TAdmission &a, const TField &f) { a.SetDateSimilarOnset(f.AsDateTime()); }},
        {"Admission.DateAccident", [](TAdmission &a, const TField &f) { a.SetDateAccident(f.AsDateTime()); }},
        {"Admission.DateLastperiod", [](TAdmission &a, const TField &f) { a.SetDateLastPeriod(f.AsDateTime()); }},
        {"Admission.DateLastXRay", [](TAdmission &a, const TField &f) { a.SetDateLastXRay(f.AsDateTime()); }},
        {"Admission.DateEstDOB", [](TAdmission &a, const TField &f) { a.SetDateEstDOB(f.AsDateTime()); }},
        {"Admission.DateHearVidPresc", [](TAdmission &a, const TField &f) { a.SetDateHearVidPresc(f.AsDateTime()); }},
        {"Admission.DateDisBegin", [](TAdmission &a, const TField &f) { a.SetDateDisBegin(f.AsDateTime()); }},
        {"Admission.DateDisEnd", [](TAdmission &a, const TField &f) { a.SetDateDisEnd(f.AsDateTime()); }},
        {"Admission.DateLastWork", [](TAdmission &a, const TField &f) { a.SetDateLastWork(f.AsDateTime()); }},
        {"Admission.DateCanWork", [](TAdmission &a, const TField &f) { a.SetDateCanWork(f.AsDateTime()); }},
        {"Admission.DateAssumedCare", [](TAdmission &a, const TField &f) { a.SetDateAssumedCare(f.AsDateTime()); }},
        {"Admission.DateRelinqCare", [](TAdmission &a, const TField &f) { a.SetDateRelinqCare(f.AsDateTime()); }},
        {"Admission.ProviderPK", [](TAdmission &a, const TField &f) { a.SetProviderPK(f.AsInteger()); }},
        {"Admission.AdmDiagType", [](TAdmission &a, const TField &f) { a.SetAdmDiagType(f.AsString()); }},
        {"Admission.ECodePK", [](TAdmission &a, const TField &f) { a.SetECodePK(f.AsInteger()); }},
        {"Admission.RecordNumber", [](TAdmission &a, const TField &f) { a.SetRecordNumber(f.AsString()); }},
        {"Admission.AdmitType", [](TAdmission &a, const TField &f) { a.SetAdmitType(f.AsInteger()); }},
        {"Admission.AdmissionSource", [](TAdmission &a, const TField &f) { a.SetAdmissionSource(f.AsString()); }},
        {"Admission.PatientStatus", [](TAdmission &a, const TField &f) { a.SetPatientStatus(f.AsString()); }},
        {"Admission.PrincipalProcedurePK", [](TAdmission &a, const TField &f) { a.SetPrincipalProcedurePK(f.AsInteger()); }},
        {"Admission.ProcType", [](TAdmission &a, const TField &f) { a.SetProcType(f.AsString()); }},
        {"Admission.PrincipalProcDate", [](TAdmission &a, const TField &f) { a.SetPrincipalProcDate(f.AsDateTime()); }},
        {"Admission.RoomNumber", [](TAdmission &a, const TField &f) { a.SetRoomNumber(f.AsString()); }},
        {"Admission.BloodBankID", [](TAdmission &a, const TField &f) { a.SetBloodBankID(f.AsString()); }},
        {"Admission.CreatedBy", [](TAdmission &a, const TField &f) { a.SetCreatedBy(f.AsString()); }},
        {"Admission.CreationDate", [](TAdmission &a, const TField &f) { a.SetCreationDate(f.AsDateTime()); }},
        {"Admission.Postponed", [](TAdmission &a, const TField &f) { a.SetPostponed(f.AsBoolean()); }},
        {"Admission.Cancelled", [](TAdmission &a, const TField &f) { a.SetCancelled(f.AsBoolean()); }},
        {"Admission.CancelledBy", [](TAdmission &a, const TField &f) { a.SetCancelledBy(f.AsString()); }},
        {"Admission.CancelDate", [](TAdmission &a, const TField &f) { a.SetCancelDate(f.AsDateTime()); }},
        {"Admission.ReasonCancelled", [](TAdmission &a, const TField &f) { a.SetReasonCancelled(f.AsString()); }},
        {"Admission.WB", [](TAdmission &a, const TField &f) { a.SetWB(f.AsBoolean()); }},
        {"Admission.ScanDocPath", [](TAdmission &a, const TField &f) { a.SetScanDocPath(f.AsString()); }},
        {"Admission.ConsentDocPath", [](TAdmission &a, const TField &f) { a.SetConsentDocPath(f.AsString()); }},
        {"Admission.TestDocPath", [](TAdmission &a, const TField &f) { a.SetTestDocPath(f.AsString()); }},
        {"Admission.PrimaryProcNote", [](TAdmission &a, const TField &f) { a.SetPrimaryProcNote(f.AsString()); }},
        {"Admission.FallRisk", [](TAdmission &a, const TField &f) { a.SetFallRisk(f.AsBoolean()); }},
        {"Admission.SecInsurancePK", [](TAdmission &a, const TField &f) { a.SetSecInsurancePK(f.AsInteger()); }},
        {"Admission.AutoAccident", [](TAdmission &a, const TField &f) { a.SetAutoAccident(f.AsString()); }},
        {"Admission.BillingStatus", [](TAdmission &a, const TField &f) { a.SetBillingStatusField(f.AsInteger()); }},
        {"Admission.InvoiceTypePK", [](TAdmission &a, const TField &f) { a.SetInvoiceTypePK(f.AsInteger()); }},
        {"Admission.HideFromPending", [](TAdmission &a, const TField &f) { a.SetHideFromPending(f.AsString()); }},
        {"Admission.PDPOA", [](TAdmission &a, const TField &f) { a.SetPDPOA(f.AsString()); }},
        {"Admission.PlanNO", [](TAdmission &a, const TField &f) { a.SetPlanNo(f.AsString()); }},
        {"Admission.Anesthesiologist", [](TAdmission &a, const TField &f) { a.SetAnesthesiologist(f.AsInteger()); }},
        {"Admission.Assistant", [](TAdmission &a, const TField &f) { a.SetAssistant(f.AsInteger()); }},
        {"Admission.AnesthesiaGeneral", [](TAdmission &a, const TField &f) { a.SetAnesthesiaGeneral(f.AsInteger()); }},
        {"Admission.AnesthesiaLocal", [](TAdmission &a, const TField &f) { a.SetAnesthesiaLocal(f.AsInteger()); }},
        {"Admission.AnesthesiaMAC", [](TAdmission &a, const TField &f) { a.SetAnesthesiaMAC(f.AsInteger()); }},
        {"Admission.AnesthesiaSpinal", [](TAdmission &a, const TField &f) { a.SetAnesthesiaSpinal(f.AsInteger()); }},
        {"Admission.AnesthesiaOther", [](TAdmission &a, const TField &f) { a.SetAnesthesiaOther(f.AsInteger()); }},
        {"Admission.AnesthesiaEpidural", [](TAdmission &a, const TField &f) { a.SetAnesthesiaEpidural(f.AsInteger()); }},
        {"Admission.Deductable", [](TAdmission &a, const TField &f) { a.SetDeductable(f.AsCurrency()); }},
        {"Admission.Copay", [](TAdmission &a, const TField &f) { a.SetCopay(f.AsCurrency()); }},
        {"Admission.OutOfPocketMax", [](TAdmission &a, const TField &f) { a.SetOutOfPocketMax(f.AsCurrency()); }},
        {"Admission.DischargedBy", [](TAdmission &a, const TField &f) { a.SetDischargedBy(f.AsString()); }},
        {"Admission.InPatient", [](TAdmission &a, const TField &f) { a.SetInPatient(f.AsBoolean()); }},
        {"Admission.OutPatient", [](TAdmission &a, const TField &f) { a.SetOutPatient(f.AsBoolean()); }},
        {"Admission.Observation23Hour", [](TAdmission &a, const TField &f) { a.SetObservation23Hour(f.AsBoolean()); }},
        {"Admission.LocationPK", [](TAdmission &a, const TField &f) { a.SetLocationPK(f.AsInteger()); }},
        {"Admission.RenderingProviderPK", [](TAdmission &a, const TField &f) { a.SetRenderingProviderPK(f.AsInteger()); }},
        {"Admission.AdmDiagPK", [](TAdmission &a, const TField &f) { a.SetAdmDiagPK(f.AsInteger()); }},
        {"Admission.AdmissionType", [](TAdmission &a, const TField &f) { a.SetAdmissionType(f.AsString()); }},
        {"Admission.CoInsurance", [](TAdmission &a, const TField &f) { a.SetCoInsurance(f.AsFloat()); }},
    };
    const std::vector<TSelectColumn> display = {
        {"Patient.PatientID", [](TAdmission &a, const TField &f) { a.SetPatientID(f.AsString()); }},
        {"LTRIM(Patient.LName) PatientLast", [](TAdmission &a, const TField &f) { a.SetPatientLastName(f.AsString()); }},
        {"LTRIM(PATIENT.FName) PatientFirst", [](TAdmission &a, const TField &f) { a.SetPatientFirstName(f.AsString()); }},
        {"Patient.PreviousLName", [](TAdmission &a, const TField &f) { a.SetPatientPreviousLastName(f.AsString()); }},
        {"Patient.SSN SSN", [](TAdmission &a, const TField &f) { a.SetSSN(DecryptValue(f.AsString())); }},
        {"Patient.DOB DateOfBirth", [](TAdmission &a, const TField &f) { a.SetDOB(f.AsDateTime()); }},
        {"CASE WHEN ADMISSION.PRINCIPALPROCEDUREPK IS NULL THEN 'Professional Services' ELSE (SELECT "
             + d.Concat({"CODESET.CODEID", "': '", "CODESET.SHORTDESC"})
             + " FROM CODESET WHERE CODESET.CODESETPK = ADMISSION.PRINCIPALPROCEDUREPK) END PrincipalProcedure",
         [](TAdmission &a, const TField &f) { a.SetPrincipalProcedure(f.AsString()); }},
        {"(SELECT CODESET.CODEID FROM CODESET WHERE CODESET.CODESETPK = ADMISSION.PRINCIPALPROCEDUREPK) "
         "PrincipalProcedureCode",
         [](TAdmission &a, const TField &f) { a.SetPrincipalProcedureCode(f.AsString()); }},
        {d.Concat({"Provider.FName", "' '", "Provider.LastOrgName"}) + " Physician",
         [](TAdmission &a, const TField &f) { a.SetPhysician(f.AsString()); }},
        {"Diags.CodeID PrimaryDiagnosisCode", [](TAdmission &a, const TField &f) { a.SetPrimaryDiagnosisCode(f.AsString()); }},
        {"(SELECT Codeset.CodeID FROM Codeset WHERE Codeset.CodesetPK = Admission.AdmDiagPK) AdmDiagCode",
         [](TAdmission &a, const TField &f) { a.SetAdmittingDignosisCode(f.AsString()); }},
        {"Admission.AltPrimaryProc AltPrimaryProc", [](TAdmission &a, const TField &f) { a.SetAltPrimaryProc(f.AsInteger()); }},
    };
    c.insert(c.end(), display.begin(), display.end());
    return c;
}

const std::vector<TSelectColumn> &SelectColumns()
{
    static const auto lite = BuildSelectColumns(TEngine::SQLite);
    static const auto pg = BuildSelectColumns(TEngine::PostgreSQL);
    return ConnectionProfile(dgMain).Engine == TEngine::SQLite ? lite : pg;
}

QStringList SelectText()
{
    QStringList lines;
    const auto &columns = SelectColumns();
    for (size_t i = 0; i < columns.size(); ++i)
        lines << (i == 0 ? "SELECT " : "") + columns[i].Expression + (i + 1 < columns.size() ? ", " : " ");
    lines << "FROM Admission Inner Join Patient On Admission.PatientPK=Patient.PatientPK "
          << "Inner Join Provider On Admission.ProviderPK=Provider.ProviderPK "
          << "Inner Join Codeset Diags On Admission.CodesetPK=Diags.CodesetPK ";
    return lines;
}

std::unique_ptr<TAdmission> ReadAdmission(TSQLQuery &q)
{
    auto a = std::make_unique<TAdmission>();
    const auto &columns = SelectColumns();
    for (size_t i = 0; i < columns.size(); ++i) columns[i].Read(*a, q.Fields(int(i)));
    return a;
}

// " IN (:T0, :T1, ...)" with one bound value per type code; empty for no codes.
QString TypeList(const std::vector<int> &ATypes, TParamValues &AParams)
{
    if (ATypes.empty()) return {};
    QStringList names;
    for (size_t i = 0; i < ATypes.size(); ++i) {
        const QString name = QString("T%1").arg(i);
        names << ":" + name;
        AParams.push_back({name, ATypes[i]});
    }
    return " IN (" + names.join(", ") + ") ";
}

// A date that must not lie before the admission date: NULL when unset or earlier.
TValue DateNotBefore(TDateTime AValue, TDateTime AAdmissionDate)
{
    return AValue < AAdmissionDate ? NullValue(ftDateTime) : DateOrNull(AValue);
}

} // namespace

TAdmission::TAdmission(const TAdmission &AAdmission)
{
    *this = AAdmission;
    FPrincipalProcedureNote.clear();
}

QString TAdmission::PatientName() const { return FormatPatientName(FPatientLastName, FPatientFirstName); }

QString TAdmission::PreviousName() const
{
    return FormatPreviousName(FPatientPreviousLastName, FPatientLastName, FPatientFirstName);
}

QString TAdmission::AccountNumber() const { return MakeRecordNumber(FPatientPK, FPatientFirstName, FAdmissionPK); }

QString TAdmission::AdmissionTypeDescription() const
{
    switch (FAdmitType) {
    case atOfficeVisit: return "Office Visit";
    case atHospital: return "Hospital";
    case atPending: return "Pending";
    default: return "None";
    }
}

QString TAdmission::PatientStatusDislay() const
{
    static const std::pair<const char *, const char *> texts[] = {
        {"01", "Discharged to Home Or Self Care"},
        {"02", "Disch/Trans Short Term General Hosp."},
        {"03", "Disch/Trans To Skilled Nursing Facility"},
        {"04", "Disch/Trans Intermediate Care Facility"},
        {"05", "Disch/Trans Other Institution"},
        {"06", "Disch/Trans To Home Health Service"},
        {"07", "Left Against Medical Advice"},
        {"08", "Disch/Trans Home Care IV Provider"},
        {"09", "Admitted Inpatient This Hospital"},
        {"30", "Still A Patient"},
        {"40", "Expired At Home"},
        {"41", "Expired At Medical Facility"},
        {"42", "Expired - Place Unknown"},
        {"43", "Disch/Trans To Federal Hospital"},
        {"50", "Hospice - Home"},
        {"51", "Hospice - Medical Facility"},
        {"61", "Disch/Trans Within Facility Medicare Swing Bed"},
        {"62", "Disch/Trans To IRF"},
        {"63", "Disch/Trans Medicare LTCH"},
        {"64", "Disch/Trans Medicaid Nursing Facility"},
        {"65", "Disch/Trans Psych. Hospital"},
    };
    for (const auto &[code, text] : texts)
        if (FPatientStatus == code) return text;
    return "Unknown/Not Entered";
}

void TAdmission::Save()
{
    FPregnant = FPregnant.trimmed() == "T" ? "T" : "F";
    TProcedureCall call("dbo.Demographics_UpdateAdmission", SaveDefinition());
    call.Add("@AdmissionPK", FAdmissionPK)
        .Add("@InsuranceHistoryPK", FInsuranceHistoryPK)
        .Add("@CodesetPK", FCodesetPK)
        .Add("@DiagType", FDiagType, 3)
        .Add("@PatientPK", FPatientPK)
        .Add("@ReferralPK", KeyOrNull(FReferralPK))
        .Add("@AdmitDate", DateOrNull(FAdmissionDate))
        .Add("@DischargeDate", DateNotBefore(FDischargeDate, FAdmissionDate))
        .Add("@HeightFt", KeyOrNull(FHeightFt))
        .Add("@HeightIn", KeyOrNull(FHeightIn))
        .Add("@Weight", KeyOrNull(FWeight))
        .Add("@WeightQual", FWeightQual)
        .Add("@Pregnent", FPregnant, 1)
        .Add("@ReferralDate", DateOrNull(FReferralDate))
        .Add("@DateLastseen", DateOrNull(FDateLastSeen))
        .Add("@DateOnset", DateOrNull(FDateOnset))
        .Add("@DateAccuteManifest", DateOrNull(FDateAccuteManifest))
        .Add("@DateSimilarOnset", DateOrNull(FDateSimilarOnset))
        .Add("@DateAccident", DateOrNull(FDateAccident))
        .Add("@DateLastPeriod", DateOrNull(FDateLastPeriod))
        .Add("@DateLastXRay", DateOrNull(FDateLastXRay))
        .Add("@DateEstDOB", DateOrNull(FDateEstDOB))
        .Add("@DateHearVidPresc", DateOrNull(FDateHearVidPresc))
        .Add("@DateDisBegin", DateOrNull(FDateDisBegin))
        .Add("@DateDisEnd", DateOrNull(FDateDisEnd))
        .Add("@DateLastWork", DateOrNull(FDateLastWork))
        .Add("@DateCanWork", DateOrNull(FDateCanWork))
        .Add("@DateAssumedCare", DateOrNull(FDateAssumedCare))
        .Add("@DateRelinqCare", DateOrNull(FDateRelinqCare))
        .Add("@ProviderPK", FProviderPK)
        .Add("@LocationPK", KeyOrNull(FLocationPK))
        .Add("@RenderingProviderPK", KeyOrNull(FRenderingProviderPK))
        .Add("@AdmitType", FAdmitType)
        .Add("@AdmDiagPK", KeyOrNull(FAdmDiagPK))
        .Add("@AdmDiagType", TextOrNull(FAdmDiagType), 3)
        .Add("@ECodePK", KeyOrNull(FECodePK))
        .Add("@RecordNumber", FRecordNumber.isEmpty() ? NullValue(ftString) : TValue(FRecordNumber), 30)
        .Add("@AdmissionType", TextOrNull(FAdmissionType), 1)
        .Add("@AdmissionSource", TextOrNull(FAdmissionSource), 1)
        .Add("@PatientStatus", TextOrNull(FPatientStatus), 2)
        .Add("@PrincipalProcedurePK", KeyOrNull(FPrincipalProcedurePK))
        .Add("@ProcType", TextOrNull(FProcType), 3)
        .Add("@PrincipalProcDate", DateNotBefore(FPrincipalProcDate, FAdmissionDate))
        .Add("@RoomNumber", TextOrNull(FRoomNumber), 50)
        .Add("@BloodBankID", TextOrNull(FBloodBankID), 50)
        .Add("@CreatedBy", TextOrNull(FCreatedBy), 50);
    if (GEarlierForm) call.Add("@CreationDate", NullValue(ftDateTime));
    call.Add("@Postponed", FPostponed)
        .Add("@Cancelled", FCancelled)
        .Add("@CancelledBy", FCancelled ? TValue(FCancelledBy) : NullValue(ftString), 50)
        .Add("@CancelDate", FCancelled ? DateOrNull(FCancelDate) : NullValue(ftDateTime))
        .Add("@ReasonCancelled", FCancelled ? TextOrNull(FReasonCancelled) : NullValue(ftString), 50)
        .Add("@WB", FWB)
        .Add("@ScanDocPath", TextOrNull(FScanDocPath), 255)
        .Add("@ConsentDocPath", TextOrNull(FConsentDocPath), 255)
        .Add("@TestDocPath", TextOrNull(FTestDocPath), 255)
        .Add("@PrimaryProcNote", TextOrNull(FPrimaryProcNote), 255)
        .Add("@FallRisk", FFallRisk)
        .Add("@SecInsurancePK", KeyOrNull(FSecInsurancePK))
        .Add("@AutoAccident", FAutoAccident, 1)
        .Add("@BillingStatus", FBillingStatus)
        .Add("@InvoiceTypePK", KeyOrNull(FInvoiceTypePK))
        .Add("@HideFromPending", FHideFromPending, 1)
        .Add("@PDPOA", FPDPOA, 1)
        .Add("@PlanNo", TextOrNull(FPlanNO), 50)
        .Add("@Anesthesiologist", KeyOrNull(FAnesthesiologist))
        .Add("@Assistant", KeyOrNull(FAssistant))
        .Add("@AnesthesiaGeneral", FAnesthesiaGeneral)
        .Add("@AnesthesiaLocal", FAnesthesiaLocal)
        .Add("@AnesthesiaMAC", FAnesthesiaMAC)
        .Add("@AnesthesiaSpinal", FAnesthesiaSpinal)
        .Add("@AnesthesiaOther", FAnesthesiaOther)
        .Add("@AnesthesiaEpidural", FAnesthesiaEpidural)
        .Add("@Deductable", AmountOrNull(FDeductable))
        .Add("@Copay", AmountOrNull(FCopay))
        .Add("@OutOfPocketMax", AmountOrNull(FOutOfPocketMax));
    // The earlier form declares the co-insurance a double, the later one a decimal like the three amounts.
    if (GEarlierForm) call.Add("@CoInsurance", AmountOrNull(FCoInsurance));
    else call.Add("@CoInsurance", ftCurrency, FCoInsurance > 0.0 ? TValue(Currency::FromDouble(FCoInsurance)) : NullValue());
    call.Add("@DischargedBy", TextOrNull(FDischargedBy), 50)
        .Add("@InPatient", FInPatient)
        .Add("@OutPatient", FOutPatient)
        .Add("@Observation23Hour", FObservation23Hour)
        .Add("@AltPrimaryProc", KeyOrNull(FAltPrimaryProc));
    FAdmissionPK = call.Execute("@NextAdmissionPK");
}

void TAdmission::SetBillingStatus(int ABillingStatus)
{
    TProcedureCall call("dbo.Demographics_SetAdmBillingStatus");
    call.Add("@AdmissionPK", FAdmissionPK).Add("@BillingStatus", ABillingStatus).Execute();
}

void TAdmission::DischargePatient(TDateTime ADischargeDate, const QString &APatientStatus, const QString &AUserName)
{
    TProcedureCall call("dbo.Discharge_Patient", SaveDefinition());
    call.Add("@AdmissionPK", FAdmissionPK)
        .Add("@DischargeDate", DateOrNull(ADischargeDate))
        .Add("@PatientStatus", APatientStatus, 2)
        .Add("@DischargedBy", AUserName, 50)
        .Execute();
}

void TAdmission::CancelAdmission(int AAdmissionPK, const QString &ACancelledBy, const QString &AReasonCancelled,
                                 const QString &ANotes)
{
    TProcedureCall call("dbo.BillingData_CancelAdmission", SaveDefinition());
    call.Add("@AdmissionPK", AAdmissionPK)
        .Add("@CancelledBy", TextOrNull(ACancelledBy.trimmed()), 50)
        .Add("@ReasonCancelled", TextOrNull(AReasonCancelled.trimmed()), 50)
        .Add("@Notes", ftMemo, TextOrNull(ANotes.trimmed()))
        .Execute();
}

void TAdmission::PostponeAdmission(int AAdmissionPK)
{
    TProcedureCall("dbo.BillingData_PostponeAdmission", SaveDefinition()).Add("@AdmissionPK", AAdmissionPK).Execute();
}

void TAdmission::SetAlternateID(int AAdmissionPK, const QString &AAlternateID)
{
    TProcedureCall call("dbo.UpdateAdmissionAlternateID");
    call.Add("@AdmissionPK", AAdmissionPK).Add("@AlternateID", AAlternateID, 25).Execute();
}

void TAdmission::SetAdmissionDate(int AAdmissionPK, TDateTime AAdmitDate)
{
    TProcedureCall call("dbo.BillingData_ChangeAdmissionDate", AltDefinition);
    call.Add("@AdmissionPK", AAdmissionPK).Add("@AdmissionDate", DateOrNull(AAdmitDate)).Execute();
}

void TAdmission::SetEarlierForm(bool AEarlier) { GEarlierForm = AEarlier; }
bool TAdmission::EarlierForm() { return GEarlierForm; }

TAdmission *TAdmissionList::GetAdmission(int AAdmissionPK) const
{
    return FindFirst([&](const TAdmission &a) { return a.AdmissionPK() == AAdmissionPK; });
}

std::unique_ptr<TAdmissionList> TAdmissionList::GetAllForType(int AAdmitType)
{
    QStringList sql = SelectText();
    if (AAdmitType == 0) sql << "And Admission.AdmitType <> 0 ";
    else if (AAdmitType == 1) sql << "And Admission.AdmitType = 0 ";
    return LoadList<TAdmissionList>(sql, {}, &ReadAdmission, AltDefinition);
}

std::unique_ptr<TAdmissionList> TAdmissionList::GetAllForDateAndTypes(TDateTime AAdmitDate, const std::vector<int> &ATypes)
{
    const TDateTime day = DateOf(AAdmitDate);
    TParamValues params = {{"FROMDAY", DateTimeValue(day)}, {"TODAY", DateTimeValue(IncDay(day))}};
    QStringList sql = SelectText() << "And Admission.AdmitDate>=:FROMDAY " << "And Admission.AdmitDate<:TODAY ";
    if (!ATypes.empty()) sql << "And Admission.AdmitType" + TypeList(ATypes, params);
    return LoadList<TAdmissionList>(sql, params, &ReadAdmission);
}

std::unique_ptr<TAdmissionList> TAdmissionList::GetAllForDateRangeAndTypes(TDateTime AAdmitDateFrom, TDateTime AAdmitDateTo,
                                                                           const std::vector<int> &ATypes)
{
    TParamValues params = {{"FROMDAY", DateTimeValue(DateOf(AAdmitDateFrom))},
                           {"TODAY", DateTimeValue(IncDay(DateOf(AAdmitDateTo)))}};
    QStringList sql = SelectText() << "Where ADMISSION.ADMITDATE>=:FROMDAY " << "AND ADMISSION.ADMITDATE<:TODAY ";
    if (!ATypes.empty()) sql << "AND ADMISSION.ADMITTYPE" + TypeList(ATypes, params);
    return LoadList<TAdmissionList>(sql, params, &ReadAdmission);
}

std::unique_ptr<TAdmissionList> TAdmissionList::GetAllForPatient(int APatientPK)
{
    // An admission without a date comes last on both engines, as the original server sorted it.
    return LoadList<TAdmissionList>(SelectText() << "Where Admission.PatientPK=:PK Order By Admission.AdmitDate Desc NULLS LAST ",
                                    {{"PK", APatientPK}}, &ReadAdmission);
}

std::unique_ptr<TAdmission> TAdmissionList::GetSingleAdmission(int AAdmissionPK)
{
    return LoadSingle(SelectText() << "Where Admission.AdmissionPK = :PK", {{"PK", AAdmissionPK}}, &ReadAdmission);
}
