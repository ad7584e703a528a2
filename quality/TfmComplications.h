#pragma once
// "Complications": the master list of surgical complications (tblCOMPLICATION) with New (level 2) and Delete
// (level 2); Edit has no action. The sorted column and its order are kept in the preferences ("Complications":
// "SortedColumn", "SortOrder"; at first the hidden key column, descending).

#include "TfmSingleRecordEdit.h"
#include "TfmSingleRecordLookUp.h"

class TfmComplications : public TfmSingleRecordLookUp
{
    Q_OBJECT
public:
    TfmComplications(QWidget *AOwner, int AFormMode, bool AShowNewEditDelete, int ASecurity);
    ~TfmComplications() override;

protected:
    void RestoreViewSettings() override;
    void SaveViewSettings() override;
    void OpenData() override;
    void NewRecord() override;
};

// "Complication Detail": one complication's code (required) and description.
class TfmComplicationDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmComplicationDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly);

protected:
    int SaveRecord() override;
};
