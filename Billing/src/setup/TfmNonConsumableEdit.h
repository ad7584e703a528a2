#pragma once
// "Non Consumable Item": one other-equipment code (code type 10) with its main room location.

#include "TfmCodeSetEdit.h"

class TfmNonConsumableEdit : public TfmCodeSetEdit
{
    Q_OBJECT
public:
    // ARecordPK -1 (or a key without a row) starts a new item.
    TfmNonConsumableEdit(QWidget *AOwner, int ARecordPK, bool AReadOnly);

    TDBEdit *edCODEID;
    TDBEdit *edSHORTDESC;
    TDBEdit *edLONGDESC;
    TDBEdit *edMAINROOMLOCATION;

    // The saved CODESETPK; -1 when a check failed or the apply was refused or failed.
    int SaveRecord() override;
};
