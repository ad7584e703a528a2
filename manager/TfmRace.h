#pragma once
// "Race Codes": the RACE table by race code or description, and its detail dialog "Race Code Detail".

#include "TfmCodeTableLookup.h"
#include "TfmListRowDetail.h"

class TDBEdit;

class TfmRace : public TfmCodeTableLookup
{
    Q_OBJECT
public:
    TfmRace(QWidget *AOwner, int AFormMode, int ASecurity);

protected:
    bool ExecuteDetail(bool ANewRecord) override;
};

class TfmRaceDetail : public TfmListRowDetail
{
    Q_OBJECT
public:
    TfmRaceDetail(QWidget *AOwner, TClientDataSet &AList, bool ANewRecord);
    TDBEdit *edRACEID;
    TDBEdit *edDESCRIPT;

protected:
    bool Validate() override;
};

// The list opener: mode 1 keeps the table, 0 picks; the picked RACEPK or -1.
int ShowRaceCodes(int AFormMode, int ASecurity);
