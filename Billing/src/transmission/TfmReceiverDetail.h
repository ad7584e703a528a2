#pragma once
// The receiver dialog: one RECEIVER row, what the interchange header and the submitter and receiver loops of an
// 837 need. The ISA04 security information is stored encrypted: the dialog never shows it, a value typed in
// replaces it, an empty box keeps it, and the qualifier "00" (no information) clears it.

#include "FormRoutines.h"
#include "TfmSingleRecordEdit.h"

#include <vector>

class QLineEdit;
class QTabWidget;

class TfmReceiverDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmReceiverDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly);

    // The key handed in (-1: a new receiver).
    int RecordPK() const { return FRecordPK; }

    // 1 when the row was saved, -1 otherwise (the user was told why).
    int SaveRecord() override;

    QTabWidget *pcDetail;
    QLineEdit *edSecurityInfo;   // masked; not bound to the stored (encrypted) value

    // The drop-down entries (shown, stored) of the qualifier and separator lists.
    static const std::vector<TComboEntry> &InterchangeIDQualifiers();
    static const std::vector<TComboEntry> &ContactNumberTypes();

private:
    void LoadRecord();
    bool CheckComponentSeparator();
    void StoreSecurityInfo();

    int FRecordPK;
};

extern const char *const ComponentSeparatorText;   // the component separator check's message
