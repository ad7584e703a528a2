#include "PreAdmissionCheckListRules.h"

namespace {
const QStringList Anesthesia{"AnesthesiaLocal", "AnesthesiaIV", "AnesthesiaMAC", "AnesthesiaGeneral", "AnesthesiaSpinal"};

QStringList Pairs(const QString &APrefix, const QStringList &ATests)
{
    QStringList boxes;
    for (const QString &t : ATests) boxes << APrefix + t + "Ordered" << APrefix + t + "Received";
    return boxes;
}

const QStringList TestBoxes = Pairs("Test", {"CXR", "EKG", "MRI", "Other"});
const QStringList LabBoxes = Pairs("Labs", {"CBC", "BMP", "PTINR", "PTT", "A1C", "MRSA"})
                             << "LabsMRSANegative" << "LabsMRSAPositive" << "LabsMRSAPending"
                             << Pairs("Labs", {"Urinalysis", "UrineCulture", "Other"});
const QStringList ClearanceBoxes{"ClearanceCardiac", "ClearancePulmonary", "ClearanceMedical", "ClearanceOther",
                                 "ClearancePatientInformed", "ClearanceReceived", "ClearanceDocumented"};
const QStringList ClearanceTexts{"ClearanceMedicalText", "ClearanceOtherText", "ClearanceComments"};

// "N/A": its controls enabled exactly when it is unchecked; checking it clears its boxes and texts.
void AddNotApplicable(TChartFormState &AState, const QString &ABox, const QStringList &ALabels,
                      const QStringList &ABoxes, const QStringList &ATexts = {})
{
    AState.AddRule(ABox, [=](TChartFormState &s, bool checked) {
        for (const QStringList *names : {&ALabels, &ABoxes, &ATexts})
            for (const QString &name : *names) s.SetEnabled(name, !checked);
        if (!checked) return;
        for (const QString &b : ABoxes) s.SetChecked(b, false);
        for (const QString &t : ATexts) s.SetText(t, {});
    });
}
} // namespace

void ConfigureCheckListRules(TChartFormState &AState)
{
    for (const QString &a : Anesthesia)
        for (const QString &b : Anesthesia)
            if (a < b) AState.AddExclusivePair(a, b);
    AddNotApplicable(AState, "TestNA", {"lbTestOrdered", "lbTestReceived"}, TestBoxes);
    AddNotApplicable(AState, "LabsNA", {"lbLabsOrdered", "lbLabsReceived", "lbLabsOrdered2", "lbLabsReceived2"}, LabBoxes);
    AddNotApplicable(AState, "ClearanceNA", {}, ClearanceBoxes, ClearanceTexts);
    AState.AddOtherText("TestOtherOrdered", "TestOtherComments");
    AState.AddOtherText("LabsOtherOrdered", "LabsOtherComments");
    for (const char *other : {"TestOtherOrdered", "LabsOtherOrdered"}) {
        const QString label = QString("lb%1Comments").arg(QString(other).chopped(7));
        AState.SetEnabled(label, false);
        AState.AddRule(other, [label](TChartFormState &s, bool checked) { s.SetEnabled(label, checked); });
    }
}

void RerunCheckListRules(TChartFormState &AState)
{
    // The kinds from the last: a row with two shows the later one, as setting them in order does.
    for (auto kind = Anesthesia.crbegin(); kind != Anesthesia.crend(); ++kind) AState.RunRules(*kind);
    for (const char *box : {"TestNA", "TestOtherOrdered", "LabsNA", "LabsOtherOrdered", "ClearanceNA", "ClearanceMedical",
                            "ClearanceOther", "AdvancedDirectivesCopyMailed"})
        AState.RunRules(box);
}

TCheckListLook CheckListLook(const TPreAdmissionCheckList &ARecord)
{
    return ARecord.Completed() ? TCheckListLook{false, false, true} : TCheckListLook{true, true, false};
}

std::unique_ptr<TPreAdmissionCheckList> CompletedCopy(const TPreAdmissionCheckList &ARecord, const QString &AUser,
                                                      TDateTime AUtcNow)
{
    auto copy = std::make_unique<TPreAdmissionCheckList>(ARecord);
    copy->SetCompleted(true);
    copy->SetCompletedBy(AUser);
    copy->SetCompletedDate(AUtcNow);
    return copy;
}
