#include "TAdmission.h"

#include "CommonRoutines.h"
#include "Dialect.h"
#include "TPatient.h"

namespace {

bool GEarlierForm = false;

// The main database's two definition names: the earlier form, and a few routines of both forms, name the
// second one.
const char *const MainDefinition = "VELDACORE";
const char *const AltDefinition = "VEILDACORE";

QString SaveDefinition() { return GEarlierForm ? AltDefinition : MainDefinition; }

QStringList SelectText()
{
    return SelectList("Admission", TAdmission::Columns())
           << "FROM Admission Inner Join Patient On Admission.PatientPK=Patient.PatientPK "
           << "Inner Join Provider On Admission.ProviderPK=Provider.ProviderPK "
           << "Inner Join Codeset Diags On Admission.CodesetPK=Diags.CodesetPK ";
}

// A date that must not lie before the admission date: NULL when unset or earlier.
TValue DateNotBefore(TDateTime AValue, TDateTime AAdmissionDate)
{
    return AValue < AAdmissionDate ? NullValue(ftDateTime) : DateOrNull(AValue);
}

} // namespace

const TDataColumns<TAdmission> &TAdmission::Columns()
{
    using A = TAdmission;
    // A date that must not lie before the admission date goes NULL when unset or earlier; the cancellation's
    // values only with the cancelled flag. CreationDate and CoInsurance are sent by Save, by form.
    auto build = [](TEngine engine) {
        const TDialect d(engine);
        return TDataColumns<A>{
            {"AdmissionPK", ftInteger, &A::FAdmissionPK},
            {"RowVersion", ftInteger, &A::FRowVersion, TSendRule::KeyOrNull},
            {"InsuranceHistoryPK", ftInteger, &A::FInsuranceHistoryPK},
            {"CodesetPK", ftInteger, &A::FCodesetPK},
            {"DiagType", ftString, &A::FDiagType, TSendRule::Value, 3},
            {"PatientPK", ftInteger, &A::FPatientPK},
            {"ReferralPK", ftInteger, &A::FReferralPK, TSendRule::KeyOrNull},
            {"AdmitDate", ftDateTime, &A::FAdmissionDate, TSendRule::DateOrNull},
            {.Name = "DischargeDate", .Type = ftDateTime, .Field = &A::FDischargeDate,
             .Send = [](const A &a) { return DateNotBefore(a.FDischargeDate, a.FAdmissionDate); }},
            {"HeightFt", ftInteger, &A::FHeightFt, TSendRule::KeyOrNull},
            {"HeightIn", ftInteger, &A::FHeightIn, TSendRule::KeyOrNull},
            {"Weight", ftInteger, &A::FWeight, TSendRule::KeyOrNull},
            {"WeightQual", ftInteger, &A::FWeightQual},
            {"Pregnent", ftString, &A::FPregnant, TSendRule::Value, 1},
            {"RefrerralDate", ftDateTime, &A::FReferralDate, TSendRule::DateOrNull, 0, "@ReferralDate"},
            {"DateLastSeen", ftDateTime, &A::FDateLastSeen, TSendRule::DateOrNull},
            {"DateOnset", ftDateTime, &A::FDateOnset, TSendRule::DateOrNull},
            {"DateAccuteManifest", ftDateTime, &A::FDateAccuteManifest, TSendRule::DateOrNull},
            {"DateSimilarOnset", ftDateTime, &A::FDateSimilarOnset, TSendRule::DateOrNull},
            {"DateAccident", ftDateTime, &A::FDateAccident, TSendRule::DateOrNull},
            {"DateLastperiod", ftDateTime, &A::FDateLastPeriod, TSendRule::DateOrNull},
            {"DateLastXRay", ftDateTime, &A::FDateLastXRay, TSendRule::DateOrNull},
            {"DateEstDOB", ftDateTime, &A::FDateEstDOB, TSendRule::DateOrNull},
            {"DateHearVidPresc", ftDateTime, &A::FDateHearVidPresc, TSendRule::DateOrNull},
            {"DateDisBegin", ftDateTime, &A::FDateDisBegin, TSendRule::DateOrNull},
            {"DateDisEnd", ftDateTime, &A::FDateDisEnd, TSendRule::DateOrNull},
            {"DateLastWork", ftDateTime, &A::FDateLastWork, TSendRule::DateOrNull},
            {"DateCanWork", ftDateTime, &A::FDateCanWork, TSendRule::DateOrNull},
            {"DateAssumedCare", ftDateTime, &A::FDateAssumedCare, TSendRule::DateOrNull},
            {"DateRelinqCare", ftDateTime, &A::FDateRelinqCare, TSendRule::DateOrNull},
            {"ProviderPK", ftInteger, &A::FProviderPK},
            {"AdmDiagType", ftString, &A::FAdmDiagType, TSendRule::TextOrNull, 3},
            {"ECodePK", ftInteger, &A::FECodePK, TSendRule::KeyOrNull},
            {.Name = "RecordNumber", .Type = ftString, .Field = &A::FRecordNumber, .Width = 30,
             .Send = [](const A &a) { return a.FRecordNumber.isEmpty() ? NullValue(ftString) : TValue(a.FRecordNumber); }},
            {"AdmitType", ftInteger, &A::FAdmitType},
            {"AdmissionSource", ftString, &A::FAdmissionSource, TSendRule::TextOrNull, 1},
            {"PatientStatus", ftString, &A::FPatientStatus, TSendRule::TextOrNull, 2},
            {"PrincipalProcedurePK", ftInteger, &A::FPrincipalProcedurePK, TSendRule::KeyOrNull},
            {"ProcType", ftString, &A::FProcType, TSendRule::TextOrNull, 3},
            {.Name = "PrincipalProcDate", .Type = ftDateTime, .Field = &A::FPrincipalProcDate,
             .Send = [](const A &a) { return DateNotBefore(a.FPrincipalProcDate, a.FAdmissionDate); }},
            {"RoomNumber", ftString, &A::FRoomNumber, TSendRule::TextOrNull, 50},
            {"BloodBankID", ftString, &A::FBloodBankID, TSendRule::TextOrNull, 50},
            {"CreatedBy", ftString, &A::FCreatedBy, TSendRule::TextOrNull, 50},
            {"CreationDate", ftDateTime, &A::FCreationDate, TSendRule::NotSent},
            {"Postponed", ftBoolean, &A::FPostponed},
            {"Cancelled", ftBoolean, &A::FCancelled},
            {.Name = "CancelledBy", .Type = ftString, .Field = &A::FCancelledBy, .Width = 50,
             .Send = [](const A &a) { return a.FCancelled ? TValue(a.FCancelledBy) : NullValue(ftString); }},
            {.Name = "CancelDate", .Type = ftDateTime, .Field = &A::FCancelDate,
             .Send = [](const A &a) { return a.FCancelled ? DateOrNull(a.FCancelDate) : NullValue(ftDateTime); }},
            {.Name = "ReasonCancelled", .Type = ftString, .Field = &A::FReasonCancelled, .Width = 50,
             .Send = [](const A &a) { return a.FCancelled ? TextOrNull(a.FReasonCancelled) : NullValue(ftString); }},
            {"WB", ftBoolean, &A::FWB},
            {"ScanDocPath", ftString, &A::FScanDocPath, TSendRule::TextOrNull, 255},
            {"ConsentDocPath", ftString, &A::FConsentDocPath, TSendRule::TextOrNull, 255},
            {"TestDocPath", ftString, &A::FTestDocPath, TSendRule::TextOrNull, 255},
            {"PrimaryProcNote", ftString, &A::FPrimaryProcNote, TSendRule::TextOrNull, 255},
            {"FallRisk", ftBoolean, &A::FFallRisk},
            {"SecInsurancePK", ftInteger, &A::FSecInsurancePK, TSendRule::KeyOrNull},
            {"AutoAccident", ftString, &A::FAutoAccident, TSendRule::Value, 1},
            {"BillingStatus", ftInteger, &A::FBillingStatus},
            {"InvoiceTypePK", ftInteger, &A::FInvoiceTypePK, TSendRule::KeyOrNull},
            {"HideFromPending", ftString, &A::FHideFromPending, TSendRule::Value, 1},
            {"PDPOA", ftString, &A::FPDPOA, TSendRule::Value, 1},
            {"PlanNO", ftString, &A::FPlanNo, TSendRule::TextOrNull, 50},
            {"Anesthesiologist", ftInteger, &A::FAnesthesiologist, TSendRule::KeyOrNull},
            {"Assistant", ftInteger, &A::FAssistant, TSendRule::KeyOrNull},
            {"AnesthesiaGeneral", ftInteger, &A::FAnesthesiaGeneral},
            {"AnesthesiaLocal", ftInteger, &A::FAnesthesiaLocal},
            {"AnesthesiaMAC", ftInteger, &A::FAnesthesiaMAC},
            {"AnesthesiaSpinal", ftInteger, &A::FAnesthesiaSpinal},
            {"AnesthesiaOther", ftInteger, &A::FAnesthesiaOther},
            {"AnesthesiaEpidural", ftInteger, &A::FAnesthesiaEpidural},
            {"Deductable", ftCurrency, &A::FDeductable, TSendRule::AmountOrNull},
            {"Copay", ftCurrency, &A::FCopay, TSendRule::AmountOrNull},
            {"OutOfPocketMax", ftCurrency, &A::FOutOfPocketMax, TSendRule::AmountOrNull},
            {"DischargedBy", ftString, &A::FDischargedBy, TSendRule::TextOrNull, 50},
            {"InPatient", ftBoolean, &A::FInPatient},
            {"OutPatient", ftBoolean, &A::FOutPatient},
            {"Observation23Hour", ftBoolean, &A::FObservation23Hour},
            {"LocationPK", ftInteger, &A::FLocationPK, TSendRule::KeyOrNull},
            {"RenderingProviderPK", ftInteger, &A::FRenderingProviderPK, TSendRule::KeyOrNull},
            {"AdmDiagPK", ftInteger, &A::FAdmDiagPK, TSendRule::KeyOrNull},
            {"AdmissionType", ftString, &A::FAdmissionType, TSendRule::TextOrNull, 1},
            {"CoInsurance", ftFloat, &A::FCoInsurance, TSendRule::NotSent},
            // display values
            JoinedColumn("Patient.PatientID", "PatientID", &A::FPatientID, ftString),
            JoinedColumn("LTRIM(Patient.LName)", "PatientLast", &A::FPatientLastName, ftString),
            JoinedColumn("LTRIM(PATIENT.FName)", "PatientFirst", &A::FPatientFirstName, ftString),
            JoinedColumn("Patient.PreviousLName", "PreviousLName", &A::FPatientPreviousLastName, ftString),
            JoinedColumn("Patient.SSN", "SSN", &A::FSSN, ftString),
            JoinedColumn("Patient.DOB", "DateOfBirth", &A::FDOB, ftDateTime),
            JoinedColumn("CASE WHEN ADMISSION.PRINCIPALPROCEDUREPK IS NULL THEN 'Professional Services' ELSE (SELECT "
                             + d.Concat({"CODESET.CODEID", "': '", "CODESET.SHORTDESC"})
                             + " FROM CODESET WHERE CODESET.CODESETPK = ADMISSION.PRINCIPALPROCEDUREPK) END",
                         "PrincipalProcedure", &A::FPrincipalProcedure, ftString),
            JoinedColumn("(SELECT CODESET.CODEID FROM CODESET WHERE CODESET.CODESETPK = ADMISSION.PRINCIPALPROCEDUREPK)",
                         "PrincipalProcedureCode", &A::FPrincipalProcedureCode, ftString),
            JoinedColumn(d.Concat({"Provider.FName", "' '", "Provider.LastOrgName"}), "Physician", &A::FPhysician,
                         ftString),
            JoinedColumn("Diags.CodeID", "PrimaryDiagnosisCode", &A::FPrimaryDiagnosisCode, ftString),
            JoinedColumn("(SELECT Codeset.CodeID FROM Codeset WHERE Codeset.CodesetPK = Admission.AdmDiagPK)",
                         "AdmDiagCode", &A::FAdmittingDignosisCode, ftString),
            {"AltPrimaryProc", ftInteger, &A::FAltPrimaryProc, TSendRule::KeyOrNull},
        };
    };
    static const TDataColumns<A> lite = build(TEngine::SQLite);
    static const TDataColumns<A> pg = build(TEngine::PostgreSQL);
    return ConnectionProfile(dgMain).Engine == TEngine::SQLite ? lite : pg;
}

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

const std::vector<std::pair<const char *, const char *>> &TAdmission::PatientStatusTexts()
{
    static const std::vector<std::pair<const char *, const char *>> texts = {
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
    return texts;
}

QString TAdmission::PatientStatusDislay() const
{
    for (const auto &[code, text] : PatientStatusTexts())
        if (FPatientStatus == code) return text;
    return "Unknown/Not Entered";
}

void TAdmission::Save()
{
    FPregnant = FPregnant.trimmed() == "T" ? "T" : "F";
    TProcedureCall call("dbo.Demographics_UpdateAdmission", SaveDefinition());
    AddColumnParams(call, *this, Columns());
    // The earlier form also sends "@CreationDate" (always NULL) and declares the co-insurance a double; the later
    // one a decimal like the three amounts.
    if (GEarlierForm) call.Add("@CreationDate", NullValue(ftDateTime)).Add("@CoInsurance", AmountOrNull(FCoInsurance));
    else call.Add("@CoInsurance", ftCurrency, FCoInsurance > 0.0 ? TValue(Currency::FromDouble(FCoInsurance)) : NullValue());
    FAdmissionPK = call.Execute("@NextAdmissionPK");
    FRowVersion = NextRowVersion(FRowVersion);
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
    return LoadList<TAdmissionList>(sql, {}, &ReadObject<TAdmission>, AltDefinition);
}

std::unique_ptr<TAdmissionList> TAdmissionList::GetAllForDateAndTypes(TDateTime AAdmitDate, const std::vector<int> &ATypes)
{
    const TDateTime day = DateOf(AAdmitDate);
    TParamValues params = {{"FROMDAY", DateTimeValue(day)}, {"TODAY", DateTimeValue(IncDay(day))}};
    QStringList sql = SelectText() << "And Admission.AdmitDate>=:FROMDAY " << "And Admission.AdmitDate<:TODAY ";
    if (!ATypes.empty()) sql << "And Admission.AdmitType In " + KeyListParams("T", ATypes, params);
    return LoadList<TAdmissionList>(sql, params, &ReadObject<TAdmission>);
}

std::unique_ptr<TAdmissionList> TAdmissionList::GetAllForDateRangeAndTypes(TDateTime AAdmitDateFrom, TDateTime AAdmitDateTo,
                                                                           const std::vector<int> &ATypes)
{
    TParamValues params;
    QStringList sql = SelectText() << DayRangeCondition("ADMISSION.ADMITDATE", AAdmitDateFrom, AAdmitDateTo, params);
    if (!ATypes.empty()) sql << "AND ADMISSION.ADMITTYPE In " + KeyListParams("T", ATypes, params);
    return LoadList<TAdmissionList>(sql, params, &ReadObject<TAdmission>);
}

std::unique_ptr<TAdmissionList> TAdmissionList::GetAllForPatient(int APatientPK)
{
    // An admission without a date comes last on both engines, as the original server sorted it.
    return LoadList<TAdmissionList>(SelectText() << "Where Admission.PatientPK=:PK Order By Admission.AdmitDate Desc NULLS LAST ",
                                    {{"PK", APatientPK}}, &ReadObject<TAdmission>);
}

std::unique_ptr<TAdmission> TAdmissionList::GetSingleAdmission(int AAdmissionPK)
{
    return LoadSingle(SelectText() << "Where Admission.AdmissionPK = :PK", {{"PK", AAdmissionPK}}, &ReadObject<TAdmission>);
}
