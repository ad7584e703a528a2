#pragma once
// The pre-operative nursing care plan of an admission (one row of NursingCarePlanPreOp): learning
// preferences, support and barriers, and the anxiety, DVT and procedure-knowledge diagnoses.

#include "ChartRecordStore.h"

class TNursingCarePlanPreOp
{
public:
    static const TChartTable &ChartTable();
    static const TDataColumns<TNursingCarePlanPreOp> &Columns();
    // Writes the row; from then on the record carries the row's key.
    void Save() { FNursingCarePlanPreOpPK = SaveChartRecord(*this); }

    CHART_HEAD_PROPERTIES(NursingCarePlanPreOpPK);
    DATA_PROPERTY(bool, LearnPrefAudio);
    DATA_PROPERTY(bool, LearnPrefVerbal);
    DATA_PROPERTY(bool, LearnPrefHandout);
    DATA_PROPERTY(bool, LearnPrefDemonstration);
    DATA_PROPERTY(bool, LearnPrefOther);
    DATA_PROPERTY(QString, LearnPrefOtherText);
    DATA_PROPERTY(bool, LearnSupportSpouse);
    DATA_PROPERTY(bool, LearnSupportFamilyMember);
    DATA_PROPERTY(bool, LearnSupportFriend);
    DATA_PROPERTY(bool, LearnSupportNone);
    DATA_PROPERTY(bool, LearnSupportOther);
    DATA_PROPERTY(QString, LearnSupportOtherText);
    DATA_PROPERTY(bool, LearnBarrierNone);
    DATA_PROPERTY(bool, LearnBarrierEmotional);
    DATA_PROPERTY(bool, LearnBarrierCognitive);
    DATA_PROPERTY(bool, LearnBarrierLanguage);
    DATA_PROPERTY(bool, LearnBarrierPhysical);
    DATA_PROPERTY(bool, LearnBarrierAge);
    DATA_PROPERTY(bool, LearnBarrierReligion);
    DATA_PROPERTY(bool, LearnBarrierReading);
    DATA_PROPERTY(bool, LearnBarrierFinancial);
    DATA_PROPERTY(bool, LearnBarrierCultural);
    DATA_PROPERTY(bool, LearnBarrierSensory);
    DATA_PROPERTY(bool, LearnBarrierOther);
    DATA_PROPERTY(QString, LearnBarrierOtherText);
    DATA_PROPERTY(bool, PreOpAnxietyOutcomeMet);
    DATA_PROPERTY(bool, PreOpAnxietyOutcomeNotMet);
    DATA_PROPERTY(bool, PreOpAnxietyMassage);
    DATA_PROPERTY(bool, PreOpAnxietyHeadSets);
    DATA_PROPERTY(bool, PreOpAnxietyWarmBlankets);
    DATA_PROPERTY(bool, PreOpAnxietyTV);
    DATA_PROPERTY(bool, PreOpAnxietySupportPerson);
    DATA_PROPERTY(bool, PreOpAnxietyOther);
    DATA_PROPERTY(QString, PreOpAnxietyOtherText);
    DATA_PROPERTY(bool, PreOpDVTOutcomeMet);
    DATA_PROPERTY(bool, PreOpDVTOutcomeNotMet);
    DATA_PROPERTY(bool, PreOpDVTRationaleTED);
    DATA_PROPERTY(bool, PreOpDVTRecognizeDVT);
    DATA_PROPERTY(bool, PreOpDVTRationaleBloodThinners);
    DATA_PROPERTY(bool, PreOpDVTOther);
    DATA_PROPERTY(QString, PreOpDVTOtherText);
    DATA_PROPERTY(bool, PreOpProcedureKnowledgeOutcomeMet);
    DATA_PROPERTY(bool, PreOpProcedureKnowledgeOutcomeNotMet);
    DATA_PROPERTY(bool, PreOpProcedureKnowledgeAssesReadyToLearn);
    DATA_PROPERTY(bool, PreOpProcedureKnowledgeEncouragePatientVerbalize);
    DATA_PROPERTY(bool, PreOpProcedureKnowledgeOrientPatientToEnvironment);
    DATA_PROPERTY(bool, PreOpProcedureKnowledgeOther);
    DATA_PROPERTY(QString, PreOpProcedureKnowledgeOtherText);
};

class TNursingCarePlanPreOpList : public TChartRecordList<TNursingCarePlanPreOp, TNursingCarePlanPreOpList>
{
public:
    TNursingCarePlanPreOp *GetNursingCarePlanPreOp(int AIndex) const { return Get(AIndex); }
};
