#pragma once
// The receiver unit dialog: one RECEIVERUNIT row, the group sender and receiver codes of one 837 version of a
// receiver.

#include "TfmSingleRecordEdit.h"

#include <QString>

// The six 837 versions: the stored GS08 code, the unit dialog's entry and the receivers list's display name.
struct TVersionCode
{
    const char *Code;
    const char *Entry;
    const char *DisplayName;
};
extern const TVersionCode VersionCodes[6];
// The receivers list's name of a version code; empty for any other code.
QString StandardsVersionName(const QString &AVersionCode);

class TfmReceiverUnitDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    // A new unit (ARecordPK -1, or a key without a row) belongs to AReceiverPK.
    TfmReceiverUnitDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly, int AReceiverPK);

    // The key handed in (-1: a new unit).
    int RecordPK() const { return FRecordPK; }

    // 1 when the row was saved, -1 otherwise (the user was told why).
    int SaveRecord() override;

private:
    void LoadRecord();

    int FRecordPK;
    int FReceiverPK;
};
