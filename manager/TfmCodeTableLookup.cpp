#include "TfmCodeTableLookup.h"

#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "Format.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TRadioGroup.h"
#include "TSecurityControl.h"

#include <QPushButton>

TfmCodeTableLookup::TfmCodeTableLookup(QWidget *AOwner, int AFormMode, int ASecurity, const TTable &ATable)
    : TfmSingleTableLookup(AOwner, AFormMode), FTable(ATable), FSecurity(ASecurity)
{
    setWindowTitle(FTable.Caption);
    FCodeField = FTable.CodeField;
    FDescriptField = FTable.DescriptField;
    rgSearch->SetItems(FTable.OrderItems);
    cdsLookUp->SetCommandText(FTable.SQL);
    cdsLookUp->SetUpdateTableName(FTable.UpdateTable);
    cdsLookUp->SetKeyFields(FTable.KeyField);
    if (FTable.BeforeOpen) FTable.BeforeOpen(*cdsLookUp);
    cdsLookUp->Open();
    rgSearch->SetItemIndex(StrToIntDef(ReadSetting(FTable.OrderSection, "OrderBy"), 0) == 1 ? 1 : 0);
    rgSearchClick();
    connect(btnOK, &QPushButton::clicked, this, &TfmCodeTableLookup::btnOKClick);
}

TfmCodeTableLookup::~TfmCodeTableLookup()
{
    WriteSetting(FTable.OrderSection, "OrderBy", QString::number(rgSearch->ItemIndex() == 1 ? 1 : 0));
}

bool TfmCodeTableLookup::HasCurrentRow() const { return cdsLookUp->Active() && !cdsLookUp->IsEmpty(); }

void TfmCodeTableLookup::ShowColumns(const std::vector<std::pair<QString, QString>> &AColumns)
{
    ShowOnlyFields(*cdsLookUp, AColumns);
    gLookUp->SetDataSet(nullptr);   // the grid takes its columns when it is bound
    gLookUp->SetDataSet(cdsLookUp);
}

void TfmCodeTableLookup::btnOKClick()
{
    if (HasCurrentRow()) {
        FPickedKey = cdsLookUp->FieldByName(FTable.KeyField).AsInteger();
    } else if (!FTable.NoRowMessage.isEmpty()) {
        MessageDlg(FTable.NoRowMessage, mtError, mbOK, this);
        return;
    }
    done(mrOk);
}

bool TfmCodeTableLookup::ExecuteDetail(bool) { return false; }

void TfmCodeTableLookup::RefreshRows() { cdsLookUp->Refresh(); }

void TfmCodeTableLookup::NewRecord()
{
    if (!CheckAccess(FSecurity, anEdit, this)) return;
    FSavedKey = -1;
    if (!ExecuteDetail(true)) return;
    RefreshRows();
    if (FSavedKey > 0) cdsLookUp->Locate(FTable.KeyField, TValue(FSavedKey));
}

void TfmCodeTableLookup::EditRecord()
{
    if (!HasCurrentRow() || !CheckAccess(FSecurity, anEdit, this)) return;
    if (ExecuteDetail(false)) RefreshRows();
}

void TfmCodeTableLookup::DeleteRecord()
{
    if (!HasCurrentRow() || !CheckAccess(FSecurity, anEdit, this)) return;
    ConfirmDeleteRecord(*cdsLookUp);
}

int ExecuteLookUp(TfmCodeTableLookup &AList)
{
    ShowModal(AList);
    return AList.PickedKey();
}
