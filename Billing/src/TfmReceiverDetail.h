#pragma once
// The receiver dialog: one RECEIVER row, what the interchange header and the submitter and receiver loops of an
// 837 need. The ISA04 security information is stored encrypted: the dialog never shows it, a value typed in
// replaces it, an empty box keeps it, and the qualifier "00" (no information) clears it.

#include "TRecordEditDialog.h"

class QLineEdit;
class QTabWidget;

class TfmReceiverDetail : public TRecordEditDialog
{
    Q_OBJECT
public:
    TfmReceiverDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly);

    int SaveRecord() override;

    QTabWidget *pcDetail;
    QLineEdit *edSecurityInfo;   // masked; not bound to the stored (encrypted) value

    // The drop-down entries (shown, stored) of the qualifier and separator lists.
    static const std::vector<TComboEntry> &InterchangeIDQualifiers();
    static const std::vector<TComboEntry> &ContactNumberTypes();

protected:
    void NewRecordDefaults() override;

private:
    bool CheckComponentSeparator();
    void StoreSecurityInfo();
};

extern const char *const ComponentSeparatorText;   // the component separator check's message
