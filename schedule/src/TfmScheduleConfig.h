#pragma once
// "Application Configuration": the single SCHEDULECONFIG row (key 1) with the defaults a new patient encounter
// takes, its encounter type and contact method. Without the row, OK creates it.
//
//   TfmScheduleConfig config(nullptr, -1, false);
//   ShowModal(config);

#include "TfmSingleRecordEdit.h"

class TDBLookupComboBox;

class TfmScheduleConfig : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmScheduleConfig(QWidget *AOwner, int ARecordPK, bool AReadOnly);
    ~TfmScheduleConfig() override;

    TClientDataSet *cdsEncounterTypes;
    TDBLookupComboBox *cbDefaultEncounterType;
    TDBLookupComboBox *cbDefaultContactMethod;   // "Telephone" 0, "Fax" 1, "Email" 2, "Mail" 4

protected:
    int SaveRecord() override;
};
