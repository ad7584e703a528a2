#include "PatientMedicalHistory.h"

#include "ChartTime.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "PatientListDialogs.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace {
const QString AllergiesSummary = "AllergiesSummary", SurgeriesSummary = "SurgeriesSummary";
const QStringList Dates{"CardiologistLastVisit", "PulmonologistLastVist", "LastMenstrualPeriod", "Pregnancy", "ChildBirth"};

TChartItem DateEdit(const QString &AColumn)
{
    return Edit(AColumn, "dt" + AColumn);
}

// A summary: read-only, with a button that opens its dialog.
QAction *SummaryButton(QLineEdit *AEdit)
{
    AEdit->setReadOnly(true);
    QAction *button = AEdit->addAction(AEdit->style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                       QLineEdit::TrailingPosition);
    button->setObjectName(AEdit->objectName() + "Button");
    return button;
}
} // namespace

TfmPatientMedicalHistory::TfmPatientMedicalHistory(QWidget *AOwner, const TAdmission &AAdmission)
    : TfmChartRecordForm(AOwner, AAdmission, Sheet(), "Medical History Saved", "Error Saving Medical History for %s: %s")
{
    setWindowTitle("Patient Medical History");
    for (auto *edit : findChildren<QLineEdit *>()) edit->setMinimumWidth(120);
    ebAllergies = TextEdit(AllergiesSummary);
    ebSurgeries = TextEdit(SurgeriesSummary);
    ebAllergiesButton = SummaryButton(ebAllergies);
    ebSurgeriesButton = SummaryButton(ebSurgeries);
    for (const QString &d : Dates) {
        TextEdit(d)->setMinimumWidth(100);
        TextEdit(d)->setMaximumWidth(140);
    }
    connect(ebAllergiesButton, &QAction::triggered, this, [this] { RunGuarded([this] { ebAllergiesButtonClick(); }); });
    connect(ebSurgeriesButton, &QAction::triggered, this, [this] { RunGuarded([this] { ebSurgeriesButtonClick(); }); });
    gbPregnancy = findChild<QGroupBox *>("gbPregnancy");
    if (FPatient->Gender() == "M") gbPregnancy->setEnabled(false);

    // The stored flags as they are (latex and "NKA" may both be set); the rule between them from now on.
    const int patient = FPatient->PatientPK();
    FState.SetChecked(LatexFlag, TPatientAllergyList::GetPatientHasLatexAllergy(patient));
    FState.SetChecked(NoDrugAllergiesFlag, TPatientAllergyList::GetPatientHasNoDrugAllergies(patient));
    FState.SetChecked(NoAllergiesFlag, TPatientAllergyList::GetPatientHasNoAllergies(patient));
    AddAllergyFlagRule(FState);
    ShowSummary(AllergiesSummary, GetAllergiesText());
    ShowSummary(SurgeriesSummary, GetSurgeriesText());
    ConfigureMedicalHistoryRules(FState);
    LoadFromRecord();
}

const TChartSheet &TfmPatientMedicalHistory::Sheet()
{
    static const TChartSheet sheet = WithGroupsBeside({
        "Patient Medical History",
        {{"gbAllergies", "Allergies",
          {{Check(LatexFlag, "Latex", "ckbLatexAllergy"), Check(NoDrugAllergiesFlag, "NKDA", "ckbNKDA"),
            Check(NoAllergiesFlag, "NKA", "ckbNKA")},
           {Label("Allergies"), Edit(AllergiesSummary, "ebAllergies")}}},
         {"gbHeart", "Heart/Lung",
          {{Check("Cardiologist", "Cardiologist"), Label("Name/Phone#", "lbCardiologistNamePhone"), Edit("CardiologistNamePhone"),
            Label("Last Visit", "lbCardiologistLastVisit"), DateEdit("CardiologistLastVisit")},
           {Check("HeartAttack", "Heart Attack"), Check("ChestPain", "Chest Pain"), Check("HeartFailure", "Heart Failure"),
            Check("IrregularHeartbeat", "Irregular Heartbeat"), Check("InternalDefibrilator", "Internal Defibrilator")},
           {Check("RheumaticFever", "Rheumatic Fever"), Check("MitralValveProlapse", "Mitral Valve Prolapse"),
            Check("Pacemaker", "Pacemaker"), Check("EKG", "EKG")},
           {Label("Comments"), Edit("HeartComment")},
           {Check("Pulmonologist", "Pulmonologist"), Label("Name/Phone#", "lbPulmonologistNamePhone"),
            Edit("PulmonologistNamePhone"), Label("Last Visit", "lbPulmonologistLastVist"),
            DateEdit("PulmonologistLastVist")},
           {Check("Asthma", "Asthma"), Check("Emphysema", "Emphysema"), Check("TB", "TB"),
            Check("ChronicLungDisease", "Chronic Lung Disease"), Check("ShortnessOfBreath", "Shortness Of Breath")},
           {Check("SleepApnea", "Sleep Apnea"), Check("CPAP", "CPAP"), Check("Pneumonia", "Pneumonia")},
           {Label("Comments"), Edit("LungProblemsComments")}}},
         {"gbOtherIssues", "Other Issues",
          {{Check("Diabetes", "Diabetes"), Check("Stroke", "Stroke"), Check("HighBloodPressure", "High Blood Pressure"),
            Check("Cancer", "Cancer"), Check("Chemotherapy", "Chemotherapy"), Check("RadiationTherapy", "Radiation Therapy")},
           {Check("CirculationProblems", "Circulation Problems"), Check("BleedingProblems", "Bleeding Problems"),
            Check("StomachProblems", "Stomach Problems"), Check("BowelProblems", "Bowel Problems"),
            Check("Hepatitis", "Hepatitis"), Check("HIV", "HIV")},
           {Check("ChickenPox", "Chicken Pox"), Check("KidneyBladderProblems", "Kidney/Bladder Problems"),
            Check("ThyroidProblems", "Thyroid Problems"), Check("EmotionalProblems", "Emotional Problems"),
            Check("Depression", "Depression")},
           {Check("OtherProblemsBox", "Other", "ckbOtherProblems"), Edit("OtherProblems")},
           {Label("Comments"), Edit("OtherProblemsComments")}}},
         {"gbMSRA", "",
          {{Label("Diagnosed /treated for methicillin-resistant")},
           {Label("Staphylococcus aureus (MRSA), Vancomycin-resistant")},
           {Label("enterococci (VRE) or any other multi-drug resistant")},
           {Label("organism (MDRO)?")},
           {Check("MRSA_VRE_MDRO", "Yes"), Label("Comments"), Edit("MRSA_VRE_MDRO_Comments")}}},
         {"gbPregnancy", "",
          {{Label("Last Menstrual Period"), DateEdit("LastMenstrualPeriod")},
           {Label("Pregnancy"), DateEdit("Pregnancy")},
           {Label("Childbirth"), Edit("ChildBirth", "dtChildbirth")}}},
         {"gbPreviousSurgeries", "Previous Surgeries/Hospitalizations",
          {{Edit(SurgeriesSummary, "ebSurgeries")},
           {Check("AnesthesiaComplications", "Complications With Anesthesia"), Edit("AnesthesiaComplicationsExplain")}}},
         {"gbTobacco", "Tobacco",
          {{Check("TobaccoYes", "Yes"), Check("TobaccoNo", "No"), Check("TobaccoStopped", "Stopped"),
            Label("How Long Used"), Edit("TobaccoLengthOfTime")}}},
         {"gbAlcohol", "Alcohol", {{Check("Alchohol", "Yes", "ckbAlcohol"), Label("Frequency"), Edit("AlchoholFrequency")}}},
         {"gbAddiction", "History Of Addiction", {{Check("Addiction", "Yes"), Label("Explain"), Edit("AddictionText")}}},
         {"gbFeelSafe", "Do You Feel Safe At Home?",
          {{Check("FeelSafeAtHomeYes", "Yes"), Check("FeelSafeAtHomeNo", "No"), Edit("FeelSafeAtHomeText")}}},
         {"gbPCP", "Primary Care Physician",
          {{Edit("PCP"), Label("Phone#"), Edit("PCPPhone"), Label("Fax#"), Edit("PCPFax")},
           {Check("ContactPCP", "Contact PCP"), Check("FaxDischargeToPCP", "Fax Discharge To PCP")}}},
         {"gbSpecialists", "Specialists", {{Memo("Specaialists", "memSpecialists")}}},
         {"gbPharmacy", "Pharmacy", {{Edit("Pharmacy"), Label("Phone#"), Edit("PharmacyPhone")}}},
         {"pnClearance", "", {{Check("Clearence", "Clearance", "ckbClearance"), Label("Regarding"), Edit("ClearenceRegarding")}}}}},
        {"gbMSRA", "gbPregnancy", "gbAlcohol", "gbAddiction", "gbFeelSafe", "gbSpecialists", "gbPharmacy"});
    return sheet;
}

void TfmPatientMedicalHistory::LoadFromRecord()
{
    if (!ebAllergies) return;   // the base's first showing, before this window's rules exist
    QStringList columns = FColumns;
    for (const QString &d : Dates) columns.removeAll(d);
    LoadStateFromRecord(FState, *FRecord, columns);
    FState.SetChecked("OtherProblemsBox", !FRecord->OtherProblems().trimmed().isEmpty());
    for (const QString &d : Dates) {
        const TDateTime stored = ChartValue(*FRecord, d).toDouble();
        FState.SetText(d, IsDateSet(stored) ? DateText(UtcToLocal(stored)) : QString());
    }
    RerunMedicalHistoryRules(FState);
    RefreshAll();
    FState.SetModified(false);
}

TDateTime TfmPatientMedicalHistory::TypedDate(const QString &AColumn) const
{
    const QString text = FState.Text(AColumn).trimmed();
    if (text.isEmpty()) return UnsetDate;
    const auto day = ParseDateText(text);
    if (!day) throw EChartError(QString("'%1' is not a valid date.").arg(text));
    // A zone whose clocks skip midnight: the moment an hour later is that day's first.
    auto utc = LocalToUtc(*day);
    if (!utc) utc = LocalToUtc(*day + 1.0 / 24);
    return utc.value_or(*day);
}

void TfmPatientMedicalHistory::BeforeSave()
{
    for (const QString &d : Dates) TypedDate(d);   // a date that is none stops the save before anything is written
    const int patient = FPatient->PatientPK();
    TPatientAllergyList::SetPatientHasLatexAllergy(patient, FState.Checked(LatexFlag));
    TPatientAllergyList::SetPatientHasNoDrugAllergies(patient, FState.Checked(NoDrugAllergiesFlag));
    TPatientAllergyList::SetPatientHasNoAllergies(patient, FState.Checked(NoAllergiesFlag));
}

void TfmPatientMedicalHistory::SaveToRecord()
{
    QStringList columns = FColumns;
    for (const QString &d : Dates) columns.removeAll(d);
    SaveStateToRecord(FState, *FRecord, columns);
    for (const QString &d : Dates) {
        const TDateTime day = TypedDate(d);
        SetChartValue(*FRecord, d, day);
        // Shown as it is stored, with its four-digit year, whatever was typed.
        if (IsDateSet(day)) FState.SetText(d, DateText(UtcToLocal(day)));
    }
}

QString TfmPatientMedicalHistory::GetAllergiesText() const
{
    return AllergiesText(TPatientAllergyList::GetAllForPatient(FPatient->PatientPK()).get());
}

QString TfmPatientMedicalHistory::GetSurgeriesText() const
{
    return SurgeriesText(TPatientHospitalizationList::GetAllForPatient(FPatient->PatientPK()).get());
}

void TfmPatientMedicalHistory::ebAllergiesButtonClick()
{
    {
        TfmPatientAllergies dialog(nullptr, *FPatient);
        ShowModal(dialog);
    }
    ShowSummary(AllergiesSummary, GetAllergiesText());
}

void TfmPatientMedicalHistory::ebSurgeriesButtonClick()
{
    {
        TfmPatientHospitalizations dialog(nullptr, *FPatient);
        ShowModal(dialog);
    }
    ShowSummary(SurgeriesSummary, GetSurgeriesText());
}

void TfmPatientMedicalHistory::ShowSummary(const QString &AName, const QString &AText)
{
    const bool modified = FState.Modified();   // a summary is not an edit of the record
    FState.SetText(AName, AText);
    FState.SetModified(modified);
}
