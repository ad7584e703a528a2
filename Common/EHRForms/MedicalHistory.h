#pragma once
// The medical history of an admission (one row of MedicalHistory): heart and lungs, other illnesses, pregnancy,
// habits, the physicians and pharmacy. The allergy and previous-surgery columns are read but never written: the
// window keeps those per patient (PatientAllergy, PatientHospitalization). The five clinical dates are UTC.

#include "ChartRecordStore.h"

class TMedicalHistory
{
public:
    static const TChartTable &ChartTable();
    static const TDataColumns<TMedicalHistory> &Columns();
    // Writes the row; from then on the record carries the row's key.
    void Save() { FMedicalHistoryPK = SaveChartRecord(*this); }

    CHART_HEAD_PROPERTIES(MedicalHistoryPK);
    DATA_PROPERTY(TDateTime, LastUpdated, UnsetDate);
    DATA_PROPERTY(QString, LastUpdatedBy);
    DATA_PROPERTY(bool, LatexAllergy);
    DATA_PROPERTY(bool, NoKnownAllergies);
    DATA_PROPERTY(bool, NoKnownDrugAllergies);
    DATA_PROPERTY(bool, FoodAllergies);
    DATA_PROPERTY(QString, FoodAllergiesText);
    DATA_PROPERTY(bool, OtherAllergies);
    DATA_PROPERTY(QString, OtherAllergiesText);
    DATA_PROPERTY(bool, Cardiologist);
    DATA_PROPERTY(QString, CardiologistNamePhone);
    DATA_PROPERTY(TDateTime, CardiologistLastVisit, UnsetDate);
    DATA_PROPERTY(bool, HeartAttack);
    DATA_PROPERTY(bool, ChestPain);
    DATA_PROPERTY(bool, HeartFailure);
    DATA_PROPERTY(bool, IrregularHeartbeat);
    DATA_PROPERTY(bool, InternalDefibrilator);
    DATA_PROPERTY(bool, RheumaticFever);
    DATA_PROPERTY(bool, MitralValveProlapse);
    DATA_PROPERTY(bool, Pacemaker);
    DATA_PROPERTY(bool, EKG);
    DATA_PROPERTY(QString, HeartComment);
    DATA_PROPERTY(bool, Pulmonologist);
    DATA_PROPERTY(QString, PulmonologistNamePhone);
    DATA_PROPERTY(TDateTime, PulmonologistLastVist, UnsetDate);
    DATA_PROPERTY(bool, Asthma);
    DATA_PROPERTY(bool, Emphysema);
    DATA_PROPERTY(bool, TB);
    DATA_PROPERTY(bool, ChronicLungDisease);
    DATA_PROPERTY(bool, ShortnessOfBreath);
    DATA_PROPERTY(bool, SleepApnea);
    DATA_PROPERTY(bool, CPAP);
    DATA_PROPERTY(bool, Pneumonia);
    DATA_PROPERTY(QString, LungProblemsComments);
    DATA_PROPERTY(bool, Diabetes);
    DATA_PROPERTY(bool, Stroke);
    DATA_PROPERTY(bool, HighBloodPressure);
    DATA_PROPERTY(bool, Cancer);
    DATA_PROPERTY(bool, Chemotherapy);
    DATA_PROPERTY(bool, RadiationTherapy);
    DATA_PROPERTY(bool, CirculationProblems);
    DATA_PROPERTY(bool, BleedingProblems);
    DATA_PROPERTY(bool, StomachProblems);
    DATA_PROPERTY(bool, BowelProblems);
    DATA_PROPERTY(bool, Hepatitis);
    DATA_PROPERTY(bool, HIV);
    DATA_PROPERTY(bool, ChickenPox);
    DATA_PROPERTY(bool, Depression);
    DATA_PROPERTY(bool, EmotionalProblems);
    DATA_PROPERTY(bool, ThyroidProblems);
    DATA_PROPERTY(bool, KidneyBladderProblems);
    DATA_PROPERTY(QString, OtherProblems);
    DATA_PROPERTY(QString, OtherProblemsComments);
    DATA_PROPERTY(bool, MRSA_VRE_MDRO);
    DATA_PROPERTY(QString, MRSA_VRE_MDRO_Comments);
    DATA_PROPERTY(TDateTime, LastMenstrualPeriod, UnsetDate);
    DATA_PROPERTY(TDateTime, Pregnancy, UnsetDate);
    DATA_PROPERTY(TDateTime, ChildBirth, UnsetDate);
    DATA_PROPERTY(QString, PreviousSurgeries);
    DATA_PROPERTY(bool, AnesthesiaComplications);
    DATA_PROPERTY(QString, AnesthesiaComplicationsExplain);
    DATA_PROPERTY(QString, OtherHospitalizations);
    DATA_PROPERTY(bool, FamilyHealthHighBloodPressure);
    DATA_PROPERTY(bool, FamilyHealthStroke);
    DATA_PROPERTY(bool, FamilyHealthDiabetes);
    DATA_PROPERTY(bool, FamilyHealthHeartDisease);
    DATA_PROPERTY(bool, FamilyHealthCancer);
    DATA_PROPERTY(QString, FamilyHealthCancerSite);
    DATA_PROPERTY(bool, FamilyHealthOther);
    DATA_PROPERTY(QString, FamilyHealthOtherText);
    DATA_PROPERTY(bool, TobaccoYes);
    DATA_PROPERTY(bool, TobaccoNo);
    DATA_PROPERTY(bool, TobaccoStopped);
    DATA_PROPERTY(QString, TobaccoLengthOfTime);
    DATA_PROPERTY(bool, Alchohol);
    DATA_PROPERTY(QString, AlchoholFrequency);
    DATA_PROPERTY(bool, Addiction);
    DATA_PROPERTY(QString, AddictionText);
    DATA_PROPERTY(bool, FeelSafeAtHomeYes);
    DATA_PROPERTY(bool, FeelSafeAtHomeNo);
    DATA_PROPERTY(QString, FeelSafeAtHomeText);
    DATA_PROPERTY(QString, PCP);
    DATA_PROPERTY(QString, PCPPhone);
    DATA_PROPERTY(QString, PCPFax);
    DATA_PROPERTY(bool, ContactPCP);
    DATA_PROPERTY(bool, FaxDischargeToPCP);
    DATA_PROPERTY(QString, Specaialists);
    DATA_PROPERTY(QString, Pharmacy);
    DATA_PROPERTY(QString, PharmacyPhone);
    DATA_PROPERTY(bool, Clearence);
    DATA_PROPERTY(QString, ClearenceRegarding);
};

class TMedicalHistoryList : public TChartRecordList<TMedicalHistory, TMedicalHistoryList>
{
public:
    TMedicalHistory *GetMedicalHistory(int AIndex) const { return Get(AIndex); }
};
