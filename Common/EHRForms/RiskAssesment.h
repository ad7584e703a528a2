#pragma once
// The perioperative risk assessment of an admission: the tourniquet (thrombosis) risk record with 24 weighted
// factors and the cardiac risk record with 13 (one row each per admission). A factor field holds the factor's
// points when present and 0 when absent; the total is the plain sum of the fields.

#include "ChartRecordStore.h"

#include <vector>

struct TRiskFactor
{
    QString Field;     // the record's column
    int Points;        // what the field holds when the factor is present
    QString Caption;   // the factor's label
    QString Heading;   // a heading above the factor, where a group of factors starts
};

template <class T> int SumOfFactors(const T &ARecord)
{
    int total = 0;
    for (const auto &f : T::Factors()) total += ChartValue(ARecord, f.Field).toInt();
    return total;
}

class TTourniquetRiskAssesment
{
public:
    static const TChartTable &ChartTable();
    static const TDataColumns<TTourniquetRiskAssesment> &Columns();
    // The factors in field order, with their points.
    static const std::vector<TRiskFactor> &Factors();
    // Writes the row; from then on the record carries the row's key.
    void Save() { FTourniquetRiskAssesmentPK = SaveChartRecord(*this); }
    // The sum of the factor fields as stored (the fields hold points already).
    int TotalRiskFactorScore() const { return SumOfFactors(*this); }

    CHART_HEAD_PROPERTIES(TourniquetRiskAssesmentPK);
    DATA_PROPERTY(TDateTime, LastUpdated, UnsetDate);
    DATA_PROPERTY(QString, LastUpdatedBy);
    DATA_PROPERTY(bool, NA);
    DATA_PROPERTY(int, Age4060);
    DATA_PROPERTY(int, LegSwelling);
    DATA_PROPERTY(int, PregancyPostPartum);
    DATA_PROPERTY(int, EstrogenThrapy);
    DATA_PROPERTY(int, StillBirth);
    DATA_PROPERTY(int, InflamatoryBowelDisease);
    DATA_PROPERTY(int, BMI);
    DATA_PROPERTY(int, BedRest);
    DATA_PROPERTY(int, SurgeryAnesthesiaUnder45);
    DATA_PROPERTY(int, SurgeryAnesthesiaOver45);
    DATA_PROPERTY(int, ConfinedBed72Hours);
    DATA_PROPERTY(int, CentralVenousCatheter);
    DATA_PROPERTY(int, AgeOver60);
    DATA_PROPERTY(int, RespitoryCOPD);
    DATA_PROPERTY(int, MalignancyChemo);
    DATA_PROPERTY(int, CHFOrMI);
    DATA_PROPERTY(int, Thrombophilias);
    DATA_PROPERTY(int, DVTOrPE);
    DATA_PROPERTY(int, Sepsis);
    DATA_PROPERTY(int, FamilyHistoryOrThrombosis);
    DATA_PROPERTY(int, Stroke);
    DATA_PROPERTY(int, ElectiveKneeHipArthroplasty);
    DATA_PROPERTY(int, HipPelvisLegFracture);
    DATA_PROPERTY(int, MultipleTraumaSpinalCordInjury);
};

class TTourniquetRiskAssesmentList : public TChartRecordList<TTourniquetRiskAssesment, TTourniquetRiskAssesmentList>
{
public:
    TTourniquetRiskAssesment *GetTourniquetRiskAssesment(int AIndex) const { return Get(AIndex); }
};

class TCardiacRiskAssesment
{
public:
    static const TChartTable &ChartTable();
    static const TDataColumns<TCardiacRiskAssesment> &Columns();
    // The factors in field order, with their points.
    static const std::vector<TRiskFactor> &Factors();
    // Writes the row; from then on the record carries the row's key.
    void Save() { FCardiacRiskAssesmentPK = SaveChartRecord(*this); }
    // The sum of the factor fields as stored (the fields hold points already).
    int TotalScore() const { return SumOfFactors(*this); }

    CHART_HEAD_PROPERTIES(CardiacRiskAssesmentPK);
    DATA_PROPERTY(TDateTime, LastUpdated, UnsetDate);
    DATA_PROPERTY(QString, LastUpdatedBy);
    DATA_PROPERTY(bool, NA);
    DATA_PROPERTY(int, AgeOver70);
    DATA_PROPERTY(int, MILess6Months);
    DATA_PROPERTY(int, MIMore6Months);
    DATA_PROPERTY(int, CanadianCardioAnginaClassificationClassIII);
    DATA_PROPERTY(int, CanadianCardioAnginaClassificationClassIV);
    DATA_PROPERTY(int, UnstableAngina6Months);
    DATA_PROPERTY(int, AlveolarPulmonaryEdema1Week);
    DATA_PROPERTY(int, AlveolarPulmonaryEdemaEver);
    DATA_PROPERTY(int, SuspectCriticalAorticStenosis);
    DATA_PROPERTY(int, ArhythmiaMoreThan5);
    DATA_PROPERTY(int, ArhythmiaAtrial);
    DATA_PROPERTY(int, EmergencyOperation);
    DATA_PROPERTY(int, PoorGeneralMedicalStatus);
};

class TCardiacRiskAssesmentList : public TChartRecordList<TCardiacRiskAssesment, TCardiacRiskAssesmentList>
{
public:
    TCardiacRiskAssesment *GetCardiacRiskAssesment(int AIndex) const { return Get(AIndex); }
};
