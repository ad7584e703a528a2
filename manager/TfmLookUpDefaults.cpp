#include "TfmLookUpDefaults.h"

#include "ClientDataSet.h"
#include "TfmLookUpDetail.h"

namespace {

// The columns both tables share; the text column is the member's own.
void LabelDefaultColumns(TClientDataSet &AList, const QString &AKeyField, const QString &ATextField,
                         const QString &ATextCaption)
{
    AList.FieldByName(AKeyField).Visible = false;
    AList.FieldByName("CODESETPK").Visible = false;
    AList.FieldByName("LONGDESC").Visible = false;
    AList.FieldByName("CODEID").DisplayLabel = "Code";
    AList.FieldByName("SHORTDESC").DisplayLabel = "Description";
    AList.FieldByName(ATextField).DisplayLabel = ATextCaption;
}

} // namespace

TfmLookUpConditions::TfmLookUpConditions(QWidget *AOwner, int AFormMode, int ASecurity)
    : TfmCodeTableLookup(AOwner, AFormMode, ASecurity,
                         {"Default Conditions", "SELECT * FROM TBL_LOOKUPCONDITIONS", "TBL_LOOKUPCONDITIONS",
                          "LOOKUPCONDITIONPK", "CODEID", "SHORTDESC", "DefaultCondition", {"Code", "Description"}})
{
    LabelDefaultColumns(*cdsLookUp, "LOOKUPCONDITIONPK", "COMORBIDITYDESC", "Comorbidity Description");
}

bool TfmLookUpConditions::ExecuteDetail(bool ANewRecord)
{
    TfmDefaultConditionDetail detail(this, *cdsLookUp, ANewRecord);
    return ExecuteDetailDialog(detail);
}

TfmSymptomDefaults::TfmSymptomDefaults(QWidget *AOwner, int AFormMode, int ASecurity)
    : TfmCodeTableLookup(AOwner, AFormMode, ASecurity,
                         {"Default Symptoms", "SELECT * FROM TBL_LOOKUPSYMPTOMS", "TBL_LOOKUPSYMPTOMS",
                          "LOOKUPSYMPTOMPK", "CODEID", "SHORTDESC", "DefaultSymptom", {"Code", "Description"}})
{
    LabelDefaultColumns(*cdsLookUp, "LOOKUPSYMPTOMPK", "SYMPTOMDESC", "Symptom Description");
}

bool TfmSymptomDefaults::ExecuteDetail(bool ANewRecord)
{
    TfmDefaultSymptomDetail detail(this, *cdsLookUp, ANewRecord);
    return ExecuteDetailDialog(detail);
}

int ShowDefaultConditions(int AFormMode, int ASecurity)
{
    TfmLookUpConditions list(nullptr, AFormMode, ASecurity);
    return ExecuteLookUp(list);
}

int ShowDefaultSymptoms(int AFormMode, int ASecurity)
{
    TfmSymptomDefaults list(nullptr, AFormMode, ASecurity);
    return ExecuteLookUp(list);
}
