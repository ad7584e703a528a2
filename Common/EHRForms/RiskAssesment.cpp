#include "RiskAssesment.h"

namespace {
template <class T> TValue UtcNowSent(const T &) { return UtcNowValue(); }
} // namespace

// Key (NULL for a new record), Created (never sent), the creator and the last update sent as the signed-in user
// and the moment of the save, then N/A.
#define RISK_HEAD(T, Key)                                                                                         \
    CHART_KEY_OR_NULL(T, Key), CHART_STAMP(T, Created), CHART_USER(T, CreatedBy), CHART_INT(T, PatientPK),       \
        CHART_INT(T, AdmissionPK), CHART_TEXT(T, AccNo, 50),                                                     \
        TDataColumn<T>{"LastUpdated", ftDateTime, &T::FLastUpdated, TSendRule::Value, 0, {}, {}, {}, &UtcNowSent<T>}, \
        CHART_USER(T, LastUpdatedBy), CHART_BIT(T, NA)

const TChartTable &TTourniquetRiskAssesment::ChartTable()
{
    static const TChartTable t{"TourniquetRiskAssesment", "Tourniquet Risk Assesment", "PatientData_UpdateTourniquetRiskAssesment", "@NextTourniquetRiskAssesmentPK"};
    return t;
}

const std::vector<TRiskFactor> &TTourniquetRiskAssesment::Factors()
{
    static const std::vector<TRiskFactor> f = {
        {"Age4060", 1, "Age 40-60"},
        {"LegSwelling", 1, "Leg Swelling, Ulcer, Varicose Vein"},
        {"PregancyPostPartum", 1, "Pregancy Or Post Partum (< 1 Month)"},
        {"EstrogenThrapy", 1, "Estrogen Therapy"},
        {"StillBirth", 1, "History of Unexplained Stillbirth, Recurrent SAB (>=3), Premature Birth With Preeclampsia or IUGR Infant"},
        {"InflamatoryBowelDisease", 1, "Inflamatory Bowel Disease"},
        {"BMI", 1, "Body Mass Index (BMI) > 25 "},
        {"BedRest", 1, "Currently At Bedrest"},
        {"SurgeryAnesthesiaUnder45", 1, "Surgery/Anesthesia < 45 min."},
        {"SurgeryAnesthesiaOver45", 2, "Surgery/Anesthesia > 45 min."},
        {"ConfinedBed72Hours", 2, "Patient Confined Bed More Than 72 hrs"},
        {"CentralVenousCatheter", 2, "Central Venous Catheter"},
        {"AgeOver60", 2, "Age Over 60"},
        {"RespitoryCOPD", 2, "Respitory Failure Or COPD"},
        {"MalignancyChemo", 2, "Malignancy And/Or Chemotherapy"},
        {"CHFOrMI", 3, "CHF or MI"},
        {"Thrombophilias", 3, "Thromophilias, Myeloproflierative, Or Hyperviscosity Syndrome"},
        {"DVTOrPE", 3, "Documented History Of DVT Or PE"},
        {"Sepsis", 3, "Sepsis"},
        {"FamilyHistoryOrThrombosis", 3, "Family History Or Thrombosis"},
        {"Stroke", 5, "Stroke"},
        {"ElectiveKneeHipArthroplasty", 5, "Elective Knee Or Hip Arthroplasty"},
        {"HipPelvisLegFracture", 5, "Hip, Pelvis Or Leg Fracture"},
        {"MultipleTraumaSpinalCordInjury", 5, "Multiple Trauma Or Spinal Cord Injury"}};
    return f;
}

const TDataColumns<TTourniquetRiskAssesment> &TTourniquetRiskAssesment::Columns()
{
    using T = TTourniquetRiskAssesment;
    static const TDataColumns<T> c = {
        RISK_HEAD(T, TourniquetRiskAssesmentPK),
        CHART_VERSION(T),
        CHART_INT(T, Age4060),
        CHART_INT(T, LegSwelling),
        CHART_INT(T, PregancyPostPartum),
        CHART_INT(T, EstrogenThrapy),
        CHART_INT(T, StillBirth),
        CHART_INT(T, InflamatoryBowelDisease),
        CHART_INT(T, BMI),
        CHART_INT(T, BedRest),
        CHART_INT(T, SurgeryAnesthesiaUnder45),
        CHART_INT(T, SurgeryAnesthesiaOver45),
        CHART_INT(T, ConfinedBed72Hours),
        CHART_INT(T, CentralVenousCatheter),
        CHART_INT(T, AgeOver60),
        CHART_INT(T, RespitoryCOPD),
        CHART_INT(T, MalignancyChemo),
        CHART_INT(T, CHFOrMI),
        CHART_INT(T, Thrombophilias),
        CHART_INT(T, DVTOrPE),
        CHART_INT(T, Sepsis),
        CHART_INT(T, FamilyHistoryOrThrombosis),
        CHART_INT(T, Stroke),
        CHART_INT(T, ElectiveKneeHipArthroplasty),
        CHART_INT(T, HipPelvisLegFracture),
        CHART_INT(T, MultipleTraumaSpinalCordInjury)};
    return c;
}

const TChartTable &TCardiacRiskAssesment::ChartTable()
{
    static const TChartTable t{"CardiacRiskAssesment", "Cardiac Risk Assesment", "PatientData_UpdateCardiacRiskAssesment", "@NextCardiacRiskAssesmentPK"};
    return t;
}

const std::vector<TRiskFactor> &TCardiacRiskAssesment::Factors()
{
    static const std::vector<TRiskFactor> f = {
        {"AgeOver70", 5, "Age Over 70"},
        {"MILess6Months", 10, "MI Within 6 Mths."},
        {"MIMore6Months", 5, "MI More Than 6 Mths."},
        {"CanadianCardioAnginaClassificationClassIII", 10, "Class III", "Canadian Cardivascular Angina Classification"},
        {"CanadianCardioAnginaClassificationClassIV", 20, "Class IV"},
        {"UnstableAngina6Months", 10, "Unstable Angina Witin 6 Mths."},
        {"AlveolarPulmonaryEdema1Week", 10, "Within One Week", "Alveolar Pulmonary Edema"},
        {"AlveolarPulmonaryEdemaEver", 5, "Ever"},
        {"SuspectCriticalAorticStenosis", 20, "Suspected Critical Aortic Stenosis"},
        {"ArhythmiaMoreThan5", 5, "More Than 5 Premature Ventricular Beats", "Arhythmia"},
        {"ArhythmiaAtrial", 5, "Rhythm Other Than Sinus Or Sinus + Atrial Premature Beats"},
        {"EmergencyOperation", 10, "Emergency Operation"},
        {"PoorGeneralMedicalStatus", 5, "Poor General Medical Status"}};
    return f;
}

const TDataColumns<TCardiacRiskAssesment> &TCardiacRiskAssesment::Columns()
{
    using T = TCardiacRiskAssesment;
    static const TDataColumns<T> c = {
        RISK_HEAD(T, CardiacRiskAssesmentPK),
        CHART_VERSION(T),
        CHART_INT(T, AgeOver70),
        CHART_INT(T, MILess6Months),
        CHART_INT(T, MIMore6Months),
        CHART_INT(T, CanadianCardioAnginaClassificationClassIII),
        CHART_INT(T, CanadianCardioAnginaClassificationClassIV),
        CHART_INT(T, UnstableAngina6Months),
        CHART_INT(T, AlveolarPulmonaryEdema1Week),
        CHART_INT(T, AlveolarPulmonaryEdemaEver),
        CHART_INT(T, SuspectCriticalAorticStenosis),
        CHART_INT(T, ArhythmiaMoreThan5),
        CHART_INT(T, ArhythmiaAtrial),
        CHART_INT(T, EmergencyOperation),
        CHART_INT(T, PoorGeneralMedicalStatus)};
    return c;
}
