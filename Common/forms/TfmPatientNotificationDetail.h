#pragma once
// "Patient Notification Detail": the note of one PATNOTIFY row. A new notification belongs to the patient, is
// shown (not dismissed), and records its author; its key comes from the key service and its date is today.

#include "TfmSingleRecordEdit.h"

class TDBMemo;

class TfmPatientNotificationDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmPatientNotificationDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly, int APAtientPK);

    TDBMemo *mmNote;

    int SaveRecord() override;
};
