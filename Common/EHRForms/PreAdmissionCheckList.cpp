#include "PreAdmissionCheckList.h"

namespace {
TValue UtcNowSent(const TPreAdmissionCheckList &) { return UtcNowValue(); }
// The completer only on a completed checklist: the record's, else the signed-in user.
TValue CompletedByOrNull(const TPreAdmissionCheckList &c)
{
    if (!c.Completed()) return NullValue(ftString);
    return TValue(c.CompletedBy().trimmed().isEmpty() ? CurrentUserName : c.CompletedBy());
}
} // namespace

const TChartTable &TPreAdmissionCheckList::ChartTable()
{
    static const TChartTable t{"PreAdmissionCheckList", "Pre-Admission Checklist", "PatientData_UpdatePreAdmissionCheckList",
                               "@NextPreAdmissionCheckListPK"};
    return t;
}

const TDataColumns<TPreAdmissionCheckList> &TPreAdmissionCheckList::Columns()
{
    using T = TPreAdmissionCheckList;
    static const TDataColumns<T> c = {
        CHART_SHEET_HEAD(T, PreAdmissionCheckListPK),
        TDataColumn<T>{"LastUpdated", ftDateTime, &T::FLastUpdated, TSendRule::Value, 0, {}, {}, {}, &UtcNowSent},
        CHART_USER(T, LastUpdatedBy),
        CHART_BIT(T, AnesthesiaLocal),
        CHART_BIT(T, AnesthesiaIV),
        CHART_BIT(T, AnesthesiaMAC),
        CHART_BIT(T, AnesthesiaGeneral),
        CHART_BIT(T, AnesthesiaSpinal),
        CHART_BIT(T, TestNA),
        CHART_BIT(T, TestCXROrdered),
        CHART_BIT(T, TestCXRReceived),
        CHART_BIT(T, TestEKGOrdered),
        CHART_BIT(T, TestEKGReceived),
        CHART_BIT(T, TestMRIOrdered),
        CHART_BIT(T, TestMRIReceived),
        CHART_BIT(T, TestOtherOrdered),
        CHART_BIT(T, TestOtherReceived),
        CHART_MEMO(T, TestOtherComments),
        CHART_BIT(T, LabsNA),
        CHART_BIT(T, LabsCBCOrdered),
        CHART_BIT(T, LabsCBCReceived),
        CHART_BIT(T, LabsBMPOrdered),
        CHART_BIT(T, LabsBMPReceived),
        CHART_BIT(T, LabsPTINROrdered),
        CHART_BIT(T, LabsPTINRReceived),
        CHART_BIT(T, LabsPTTOrdered),
        CHART_BIT(T, LabsPTTReceived),
        CHART_BIT(T, LabsA1COrdered),
        CHART_BIT(T, LabsA1CReceived),
        CHART_BIT(T, LabsMRSAOrdered),
        CHART_BIT(T, LabsMRSAReceived),
        CHART_BIT(T, LabsMRSANegative),
        CHART_BIT(T, LabsMRSAPositive),
        CHART_BIT(T, LabsMRSAPending),
        CHART_BIT(T, LabsUrinalysisOrdered),
        CHART_BIT(T, LabsUrinalysisReceived),
        CHART_BIT(T, LabsUrineCultureOrdered),
        CHART_BIT(T, LabsUrineCultureReceived),
        CHART_BIT(T, LabsOtherOrdered),
        CHART_BIT(T, LabsOtherReceived),
        CHART_MEMO(T, LabsOtherComments),
        CHART_BIT(T, ClearanceNA),
        CHART_BIT(T, ClearanceCardiac),
        CHART_BIT(T, ClearancePulmonary),
        CHART_BIT(T, ClearanceMedical),
        CHART_TEXT(T, ClearanceMedicalText, 255),
        CHART_BIT(T, ClearanceOther),
        CHART_TEXT(T, ClearanceOtherText, 255),
        CHART_BIT(T, ClearancePatientInformed),
        CHART_BIT(T, ClearanceReceived),
        CHART_BIT(T, ClearanceDocumented),
        CHART_MEMO(T, ClearanceComments),
        CHART_BIT(T, PatientVerbalizesUnderstanding),
        CHART_BIT(T, AdvancedDirectivesYes),
        CHART_BIT(T, AdvancedDirectivesNo),
        CHART_BIT(T, AdvancedDirectivesPatientCopyDOS),
        CHART_BIT(T, AdvancedDirectivesPatientNoCopyDOS),
        CHART_BIT(T, AdvancedDirectivesCopyRefused),
        CHART_BIT(T, AdvancedDirectivesCopyMailed),
        CHART_TEXT(T, AdvancedDirectivesCopyMailedText, 255),
        CHART_MEMO(T, AdvancedDirectivesComments),
        CHART_BIT(T, HPYes),
        CHART_BIT(T, HPNoSurgeonNotified),
        CHART_BIT(T, HPNoSurgeonToProvideDOS),
        CHART_BIT(T, HPIntraOpOrders),
        CHART_BIT(T, HPPhysicianStandingOrders),
        CHART_BIT(T, HPAdmissionOrders),
        CHART_BIT(T, HPDischargeOrders),
        CHART_BIT(T, Completed),
        TDataColumn<T>{"CompletedBy", ftString, &T::FCompletedBy, TSendRule::Value, 50, {}, {}, {}, &CompletedByOrNull},
        CHART_DATE(T, CompletedDate),
        CHART_MEMO(T, Comments)};
    return c;
}
