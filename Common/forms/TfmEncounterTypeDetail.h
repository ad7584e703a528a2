#pragma once
// "Encounter Type Detail": one ENCOUNTERTYPE row, its code and description. A key without a row starts a new
// type once the user types.

#include "TfmSingleRecordEdit.h"

class TDBEdit;

class TfmEncounterTypeDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmEncounterTypeDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly);

    TDBEdit *ebCode;
    TDBEdit *ebDescription;

    int SaveRecord() override;
};
