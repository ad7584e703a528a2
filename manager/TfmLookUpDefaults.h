#pragma once
// "Default Conditions" (TBL_LOOKUPCONDITIONS) and "Default Symptoms" (TBL_LOOKUPSYMPTOMS): diagnosis codes with
// the comorbidity or symptom text the chart offers for them, ordered and searched by code or description.

#include "TfmCodeTableLookup.h"

class TfmLookUpConditions : public TfmCodeTableLookup
{
    Q_OBJECT
public:
    TfmLookUpConditions(QWidget *AOwner, int AFormMode, int ASecurity);

protected:
    bool ExecuteDetail(bool ANewRecord) override;
};

class TfmSymptomDefaults : public TfmCodeTableLookup
{
    Q_OBJECT
public:
    TfmSymptomDefaults(QWidget *AOwner, int AFormMode, int ASecurity);

protected:
    bool ExecuteDetail(bool ANewRecord) override;
};

// The list openers: the picked key or -1.
int ShowDefaultConditions(int AFormMode, int ASecurity);
int ShowDefaultSymptoms(int AFormMode, int ASecurity);
