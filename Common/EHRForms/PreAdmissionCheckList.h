#pragma once
// The pre-admission checklist of an admission (one row of PreAdmissionCheckList): planned anesthesia, tests and
// laboratory work ordered and received, clearances, instructions, advance directives, history and physical and
// the orders on file, comments, and the completion mark with who and when (UTC).

#include "ChartRecordStore.h"

class TPreAdmissionCheckList
{
public:
    static const TChartTable &ChartTable();
    static const TDataColumns<TPreAdmissionCheckList> &Columns();
    // Writes the row; from then on the record carries the row's key. Nothing else of the record changes.
    void Save() { FPreAdmissionCheckListPK = SaveChartRecord(*this); }

    CHART_HEAD_PROPERTIES(PreAdmissionCheckListPK);
    DATA_PROPERTY(TDateTime, LastUpdated, UnsetDate);
    DATA_PROPERTY(QString, LastUpdatedBy);
    DATA_PROPERTY(bool, AnesthesiaLocal);
    DATA_PROPERTY(bool, AnesthesiaIV);
    DATA_PROPERTY(bool, AnesthesiaMAC);
    DATA_PROPERTY(bool, AnesthesiaGeneral);
    DATA_PROPERTY(bool, AnesthesiaSpinal);
    DATA_PROPERTY(bool, TestNA);
    DATA_PROPERTY(bool, TestCXROrdered);
    DATA_PROPERTY(bool, TestCXRReceived);
    DATA_PROPERTY(bool, TestEKGOrdered);
    DATA_PROPERTY(bool, TestEKGReceived);
    DATA_PROPERTY(bool, TestMRIOrdered);
    DATA_PROPERTY(bool, TestMRIReceived);
    DATA_PROPERTY(bool, TestOtherOrdered);
    DATA_PROPERTY(bool, TestOtherReceived);
    DATA_PROPERTY(QString, TestOtherComments);
    DATA_PROPERTY(bool, LabsNA);
    DATA_PROPERTY(bool, LabsCBCOrdered);
    DATA_PROPERTY(bool, LabsCBCReceived);
    DATA_PROPERTY(bool, LabsBMPOrdered);
    DATA_PROPERTY(bool, LabsBMPReceived);
    DATA_PROPERTY(bool, LabsPTINROrdered);
    DATA_PROPERTY(bool, LabsPTINRReceived);
    DATA_PROPERTY(bool, LabsPTTOrdered);
    DATA_PROPERTY(bool, LabsPTTReceived);
    DATA_PROPERTY(bool, LabsA1COrdered);
    DATA_PROPERTY(bool, LabsA1CReceived);
    DATA_PROPERTY(bool, LabsMRSAOrdered);
    DATA_PROPERTY(bool, LabsMRSAReceived);
    DATA_PROPERTY(bool, LabsMRSANegative);
    DATA_PROPERTY(bool, LabsMRSAPositive);
    DATA_PROPERTY(bool, LabsMRSAPending);
    DATA_PROPERTY(bool, LabsUrinalysisOrdered);
    DATA_PROPERTY(bool, LabsUrinalysisReceived);
    DATA_PROPERTY(bool, LabsUrineCultureOrdered);
    DATA_PROPERTY(bool, LabsUrineCultureReceived);
    DATA_PROPERTY(bool, LabsOtherOrdered);
    DATA_PROPERTY(bool, LabsOtherReceived);
    DATA_PROPERTY(QString, LabsOtherComments);
    DATA_PROPERTY(bool, ClearanceNA);
    DATA_PROPERTY(bool, ClearanceCardiac);
    DATA_PROPERTY(bool, ClearancePulmonary);
    DATA_PROPERTY(bool, ClearanceMedical);
    DATA_PROPERTY(QString, ClearanceMedicalText);
    DATA_PROPERTY(bool, ClearanceOther);
    DATA_PROPERTY(QString, ClearanceOtherText);
    DATA_PROPERTY(bool, ClearancePatientInformed);
    DATA_PROPERTY(bool, ClearanceReceived);
    DATA_PROPERTY(bool, ClearanceDocumented);
    DATA_PROPERTY(QString, ClearanceComments);
    DATA_PROPERTY(bool, PatientVerbalizesUnderstanding);
    DATA_PROPERTY(bool, AdvancedDirectivesYes);
    DATA_PROPERTY(bool, AdvancedDirectivesNo);
    DATA_PROPERTY(bool, AdvancedDirectivesPatientCopyDOS);
    DATA_PROPERTY(bool, AdvancedDirectivesPatientNoCopyDOS);
    DATA_PROPERTY(bool, AdvancedDirectivesCopyRefused);
    DATA_PROPERTY(bool, AdvancedDirectivesCopyMailed);
    DATA_PROPERTY(QString, AdvancedDirectivesCopyMailedText);
    DATA_PROPERTY(QString, AdvancedDirectivesComments);
    DATA_PROPERTY(bool, HPYes);
    DATA_PROPERTY(bool, HPNoSurgeonNotified);
    DATA_PROPERTY(bool, HPNoSurgeonToProvideDOS);
    DATA_PROPERTY(bool, HPIntraOpOrders);
    DATA_PROPERTY(bool, HPPhysicianStandingOrders);
    DATA_PROPERTY(bool, HPAdmissionOrders);
    DATA_PROPERTY(bool, HPDischargeOrders);
    DATA_PROPERTY(bool, Completed);
    DATA_PROPERTY(QString, CompletedBy);
    DATA_PROPERTY(TDateTime, CompletedDate, UnsetDate);   // UTC
    DATA_PROPERTY(QString, Comments);
};

class TPreAdmissionCheckListList : public TChartRecordList<TPreAdmissionCheckList, TPreAdmissionCheckListList>
{
public:
    TPreAdmissionCheckList *PreAdmissionCheckList(int AIndex) const { return Get(AIndex); }
};
