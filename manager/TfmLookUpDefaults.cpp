/*
 * Two lists of diagnosis codes that differ in their table, their key and the extra text column
 * they show; the base list does the rest from the definition passed to it. For New and Edit each
 * list lends its own dataset to a detail dialog, which edits the row in place. The openers run a
 * list through ExecuteLookUp and pass its result on.
 */
#include "TfmLookUpDefaults.h"

#include "ClientDataSet.h"
#include "TfmLookUpDetail.h"

TfmLookUpConditions::TfmLookUpConditions(QWidget *AOwner, int AFormMode, int ASecurity)
    : TfmCodeTableLookup(AOwner, AFormMode, ASecurity,
                         {"Default Conditions", "SELECT * FROM TBL_LOOKUPCONDITIONS", "TBL_LOOKUPCONDITIONS",
                          "LOOKUPCONDITIONPK", "CODEID", "SHORTDESC", "DefaultCondition", {"Code", "Description"}})
{
    ShowColumns({{"CODEID", "Code"}, {"SHORTDESC", "Description"}, {"COMORBIDITYDESC", "Comorbidity Description"}});
}

bool TfmLookUpConditions::ExecuteDetail(bool ANewRecord)
{
    // The dialog gets cdsLookUp by reference, so the list must outlive it; as a local running
    // modally it does.
    TfmDefaultConditionDetail detail(this, *cdsLookUp, ANewRecord);
    return ExecuteDetailDialog(detail);
}

TfmSymptomDefaults::TfmSymptomDefaults(QWidget *AOwner, int AFormMode, int ASecurity)
    : TfmCodeTableLookup(AOwner, AFormMode, ASecurity,
                         {"Default Symptoms", "SELECT * FROM TBL_LOOKUPSYMPTOMS", "TBL_LOOKUPSYMPTOMS",
                          "LOOKUPSYMPTOMPK", "CODEID", "SHORTDESC", "DefaultSymptom", {"Code", "Description"}})
{
    ShowColumns({{"CODEID", "Code"}, {"SHORTDESC", "Description"}, {"SYMPTOMDESC", "Symptom Description"}});
}

bool TfmSymptomDefaults::ExecuteDetail(bool ANewRecord)
{
    TfmDefaultSymptomDetail detail(this, *cdsLookUp, ANewRecord);
    return ExecuteDetailDialog(detail);
}

int ShowDefaultConditions(int AFormMode, int ASecurity)
{
    return ExecuteLookUp<TfmLookUpConditions>(AFormMode, ASecurity);
}

int ShowDefaultSymptoms(int AFormMode, int ASecurity)
{
    return ExecuteLookUp<TfmSymptomDefaults>(AFormMode, ASecurity);
}
