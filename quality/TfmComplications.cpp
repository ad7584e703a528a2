#include "TfmComplications.h"

#include "ClientDataSet.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TNextPK.h"

#include <QFormLayout>
#include <QGroupBox>

namespace {
const char *const Section = "Complications";
}

TfmComplications::TfmComplications(QWidget *AOwner, int AFormMode, bool AShowNewEditDelete, int ASecurity)
    : TfmSingleRecordLookUp(AOwner, AFormMode, AShowNewEditDelete, ASecurity)
{
    setWindowTitle("Complications");
    gbGrid->setTitle("Complications");
    cdsLookUp->SetCommandText("SELECT COMPLICATIONPK, CODE, DESCRIPT FROM tblCOMPLICATION");
    Initialize();
}

TfmComplications::~TfmComplications() { SaveViewSettings(); }

void TfmComplications::OpenData()
{
    cdsLookUp->Close();
    cdsLookUp->Open();
    cdsLookUp->FieldByName("CODE").DisplayLabel = "Code";
    cdsLookUp->FieldByName("DESCRIPT").DisplayLabel = "Description";
}

void TfmComplications::RestoreViewSettings()
{
    // The key stays a column of the grid (it may be the sorted one) but is not shown.
    gLookUp->setColumnHidden(0, true);
    bool ok = false;
    int column = ReadSetting(Section, "SortedColumn").trimmed().toInt(&ok);
    if (!ok || column < 0 || column >= gLookUp->ColumnCount()) column = 0;
    int order = ReadSetting(Section, "SortOrder").trimmed().toInt(&ok);
    if (!ok) order = 2;
    gLookUp->ClearSort();
    if (order == 1 || order == 2) gLookUp->SetColumnSortOrder(column, order == 1 ? soAscending : soDescending);
}

void TfmComplications::SaveViewSettings()
{
    const int column = FirstSortedColumn();
    if (column < 0) return;
    WriteSetting(Section, "SortedColumn", QString::number(column));
    WriteSetting(Section, "SortOrder", gLookUp->ColumnSortOrder(column) == soAscending ? "1" : "2");
}

void TfmComplications::NewRecord()
{
    TfmComplicationDetail detail(this, -1, false);
    if (ShowModal(detail) != mrOk) return;
    cdsLookUp->Refresh();
    cdsLookUp->Locate("COMPLICATIONPK", TValue(detail.NewRecordPK()));
}

TfmComplicationDetail::TfmComplicationDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly)
{
    setWindowTitle("Complication Detail");
    gbDetail->setTitle("Complication");
    cdsRecord->SetCommandText("SELECT COMPLICATIONPK, CODE, DESCRIPT FROM tblCOMPLICATION WHERE COMPLICATIONPK=:PK");
    cdsRecord->SetUpdateTableName("tblCOMPLICATION");
    cdsRecord->SetKeyFields("COMPLICATIONPK");
    auto *form = new QFormLayout(gbDetail);
    AddFieldEdit(form, "Code", cdsRecord, "CODE", true);
    AddFieldEdit(form, "Description", cdsRecord, "DESCRIPT");
    OpenRecordForEdit(*cdsRecord, ARecordPK, [] {});
}

int TfmComplicationDetail::SaveRecord()
{
    if (!CheckRequiredFields(*cdsRecord, {{"CODE", "You must enter a Code"}})) return -1;
    return ApplyRecordWithNewKey(*cdsRecord, "COMPLICATIONPK", [] { return TNextPK::GetNextComplicationPK(); });
}
