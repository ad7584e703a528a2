#include "TfmRace.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "Dialogs.h"
#include "FormRoutines.h"

TfmRace::TfmRace(QWidget *AOwner, int AFormMode, int ASecurity)
    : TfmCodeTableLookup(AOwner, AFormMode, ASecurity,
                         {"Race Codes", "SELECT * FROM RACE", "RACE", "RACEPK", "RACEID", "DESCRIPT", "Race",
                          {"ID", "Description"}})
{
    ShowColumns({{"RACEID", "Race Code"}, {"DESCRIPT", "Description"}});
}

bool TfmRace::ExecuteDetail(bool ANewRecord)
{
    TfmRaceDetail detail(this, *cdsLookUp, ANewRecord);
    return ExecuteDetailDialog(detail);
}

TfmRaceDetail::TfmRaceDetail(QWidget *AOwner, TClientDataSet &AList, bool ANewRecord)
    : TfmListRowDetail(AOwner, AList, ANewRecord, "Race Code Detail")
{
    edRACEID = AddFieldEdit(flDetail, "Race Code", &AList, "RACEID", true);
    edDESCRIPT = AddFieldEdit(flDetail, "Description", &AList, "DESCRIPT");
}

bool TfmRaceDetail::Validate() { return CheckNotNull("RACEID", "You must enter a Race ID"); }

int ShowRaceCodes(int AFormMode, int ASecurity) { return ExecuteLookUp<TfmRace>(AFormMode, ASecurity); }
