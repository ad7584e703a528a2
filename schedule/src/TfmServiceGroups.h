#pragma once
// The scheduler's appointment types (SERVICEGROUP): "Appoointment Type", the list by code or description, and
// its one-record editor "Edit Service Group Record" (code and description required, maximum number, cash).
//
//   ShowServiceGroups(1);   // browse mode from the File menu

#include "TfmSingleRecordEdit.h"
#include "TfmSingleTableLookup.h"

class TfmServiceGroups : public TfmSingleTableLookup
{
    Q_OBJECT
public:
    TfmServiceGroups(QWidget *AOwner, int AFormMode);
    ~TfmServiceGroups() override;   // remembers the order ("ServiceGroup"/"OrderBy")

protected:
    void NewRecord() override;
    void EditRecord() override;
    void DeleteRecord() override;
};

class TfmServiceGroupDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmServiceGroupDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly);

protected:
    int SaveRecord() override;
};

// The editor for a key (-1: a new type); true after OK.
bool EditServiceGroup(int ARecordPK);
void ShowServiceGroups(int AFormMode);
