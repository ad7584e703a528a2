#include "MedReconcileRules.h"

#include "ChartTime.h"

namespace {
QString ContinueText(bool AContinue, bool ADiscontinue)
{
    return AContinue ? "Continue" : ADiscontinue ? "Discontinue" : QString();
}

// "Continue", "Discontinue", or neither for an emptied cell.
void StoreContinue(const QString &AText, bool &AContinue, bool &ADiscontinue)
{
    AContinue = AText == "Continue";
    ADiscontinue = AText == "Discontinue";
}

std::optional<TDateTime> LocalLastDose(const TMedReconcile &AMed, const QTimeZone &AZone)
{
    if (AMed.LastDose() <= 2) return std::nullopt;
    return UtcToLocal(AMed.LastDose(), AZone);
}
} // namespace

QStringList MedColumnCaptions()
{
    return {"MedReconcilePK", "Medication Name", "Dose (mg, mcg)", "Route", "Frequency", "Last Dose", "",
            "Indications/Reasons", "Admission", "Discharge", "Refer PCP"};
}

std::unique_ptr<TMedReconcileList> PaddedMedList(std::unique_ptr<TMedReconcileList> AList, int AAdmissionPK,
                                                 int APatientPK, const QString &AAccNo)
{
    if (!AList) AList = std::make_unique<TMedReconcileList>();
    while (AList->Count() < MedGridRows) {
        auto m = std::make_unique<TMedReconcile>();
        m->SetAdmissionPK(AAdmissionPK);
        m->SetPatientPK(APatientPK);
        m->SetAccNo(AAccNo);
        AList->Add(std::move(m));
    }
    return AList;
}

QVariant MedCell(const TMedReconcile &AMed, int AColumn, const QTimeZone &AZone)
{
    switch (AColumn) {
    case mcPK: return AMed.MedReconcilePK();
    case mcTradename: return AMed.DrugName();
    case mcDose: return AMed.Dosage();
    case mcRoute: return AMed.Route();
    case mcFrequency: return AMed.Frequency();
    case mcIndications: return AMed.Indications();
    case mcLastDoseDate:
    case mcLastDoseTime: {
        const auto local = LocalLastDose(AMed, AZone);
        if (!local) return {};
        return AColumn == mcLastDoseDate ? DateText(*local) : LongTimeText(*local);
    }
    case mcAdmission: return ContinueText(AMed.AdmissionContinue(), AMed.AdmissionDiscontinue());
    case mcDischarge: return ContinueText(AMed.DischargeContinue(), AMed.DischargeDiscontinue());
    case mcReferPCP: return AMed.ReferPCP();
    default: return {};
    }
}

bool StoreMedCell(TMedReconcile &AMed, int AColumn, const QVariant &AValue, const QTimeZone &AZone)
{
    const QString text = AValue.isNull() ? QString() : AValue.toString();
    switch (AColumn) {
    case mcTradename: AMed.SetDrugName(text); return true;
    case mcDose: AMed.SetDosage(text); return true;
    case mcRoute: AMed.SetRoute(text); return true;
    case mcFrequency: AMed.SetFrequency(text); return true;
    case mcIndications: AMed.SetIndications(text); return true;
    case mcLastDoseDate: {
        if (text.trimmed().isEmpty()) {
            AMed.SetLastDose(UnsetDate);
            return true;
        }
        const auto day = ParseDateText(text);
        if (!day) return false;   // refused: the cell keeps the stored last dose
        const auto local = LocalLastDose(AMed, AZone);
        const TDateTime time = local ? TimeOf(*local) : 0.0;
        AMed.SetLastDose(LocalToUtc(*day + time, AZone).value_or(UnsetDate));
        return true;
    }
    case mcLastDoseTime: {
        const auto local = LocalLastDose(AMed, AZone);
        if (!local) return true;   // a time without a date gives no last dose
        const auto typed = ParseTimeText(text);
        if (!typed && !text.trimmed().isEmpty()) return false;
        const TDateTime time = typed.value_or(0.0);
        if (const auto utc = LocalToUtc(DateOf(*local) + time, AZone)) AMed.SetLastDose(*utc);
        return true;
    }
    case mcAdmission: {
        bool c = false, d = false;
        StoreContinue(text, c, d);
        AMed.SetAdmissionContinue(c);
        AMed.SetAdmissionDiscontinue(d);
        return true;
    }
    case mcDischarge: {
        bool c = false, d = false;
        StoreContinue(text, c, d);
        AMed.SetDischargeContinue(c);
        AMed.SetDischargeDiscontinue(d);
        return true;
    }
    case mcReferPCP:
        AMed.SetReferPCP(AValue.typeId() == QMetaType::Bool ? AValue.toBool() : text == "True");
        return true;
    default: return false;
    }
}

TMedSummary SummaryOfStoredRows(const TMedReconcileList &AList)
{
    bool list = true, recall = true, other = true;
    TMedSummary s;
    bool stored = false;
    bool reviewed = true, copy = true;
    for (const auto &m : AList) {
        if (m->MedReconcilePK() < 1) continue;
        stored = true;
        list = list && m->PatientMedicationList();
        recall = recall && m->PatientOrFamilyRecall();
        other = other && m->Other();
        s.OtherText = m->OtherText();
        reviewed = reviewed && m->Reviewed();
        copy = copy && m->CopyToPatient();
    }
    s.PatientMedicationList = list;
    s.PatientOrFamilyRecall = !list && recall;
    s.Other = !list && !recall && other;
    if (!s.Other) s.OtherText.clear();
    s.Reviewed = stored && reviewed;
    s.CopyToPatient = stored && copy;
    return s;
}

void ApplySummary(TMedReconcileList &AList, const TMedSummary &ASummary)
{
    for (const auto &m : AList) {
        m->SetPatientMedicationList(ASummary.PatientMedicationList);
        m->SetPatientOrFamilyRecall(ASummary.PatientOrFamilyRecall);
        m->SetOther(ASummary.Other);
        m->SetOtherText(ASummary.OtherText);
        m->SetReviewed(ASummary.Reviewed);
        m->SetCopyToPatient(ASummary.CopyToPatient);
    }
}

void ConfigureMedSourceRules(TChartFormState &AState)
{
    AState.AddExclusivePair("PatientMedicationList", "PatientOrFamilyRecall");
    AState.AddExclusivePair("PatientMedicationList", "Other");
    AState.AddExclusivePair("PatientOrFamilyRecall", "Other");
    AState.AddOtherText("Other", "OtherText");
}

QString ValidateMeds(const TMedReconcileList &AList)
{
    for (const auto &m : AList) {
        if (m->DrugName().trimmed().isEmpty()) continue;
        if (m->Dosage().trimmed().isEmpty()) return "You must enter dosages for all records.";
        if (m->Route().trimmed().isEmpty()) return "You must enter a route for all records.";
        if (m->Frequency().trimmed().isEmpty()) return "You must enter a frequency for all records.";
    }
    return {};
}

void MarkMedsVerified(TMedReconcileList &AList, const QString &AUser, TDateTime AUtcNow)
{
    for (const auto &m : AList) {
        m->SetVerified(AUtcNow);
        m->SetVerifiedBy(AUser);
    }
}
