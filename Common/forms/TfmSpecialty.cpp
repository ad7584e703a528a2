#include "TfmSpecialty.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "DetailControls.h"
#include "Dialogs.h"
#include "Format.h"
#include "GridColumns.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TNextPK.h"
#include "TRadioGroup.h"
#include "UserRights.h"

#include <QFormLayout>
#include <QPushButton>

namespace {
const char *const OrderSection = "Specialty";
}

TfmSpecialty::TfmSpecialty(QWidget *AOwner, int AFormMode) : TfmSingleTableLookup(AOwner, AFormMode, "SELECT * FROM SPECIALTY")
{
    setWindowTitle("Specialty");
    gbLookUp->setTitle("Specialty");
    FCodeField = "SPECIALTYID";
    FDescriptField = "DESCRIPT";
    ShowColumns(*cdsLookUp, {{"SPECIALTYID", "Code"}, {"DESCRIPT", "Description"}, {"ISASURGEON", "Surgeon"}});
    gLookUp->SetDataSet(cdsLookUp);
    gLookUp->SetCheckColumn(gLookUp->ColumnOf("ISASURGEON"), "T", "F");
    connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    rgSearch->SetItemIndex(StrToIntDef(ReadSetting(OrderSection, "OrderBy"), 0));
    rgSearchClick();
}

TfmSpecialty::~TfmSpecialty() { WriteSetting(OrderSection, "OrderBy", QString::number(rgSearch->ItemIndex())); }

void TfmSpecialty::NewRecord()
{
    if (!CheckAccess(UserRights().DBMaintain, anEdit, this)) return;
    TfmSpecialtyDetail dialog(this, -1, false);
    if (ShowModal(dialog) != mrOk) return;
    cdsLookUp->Refresh();
    cdsLookUp->Locate("SPECIALTYPK", TValue(dialog.NewRecordPK()));
}

void TfmSpecialty::EditRecord()
{
    if (cdsLookUp->IsEmpty()) return;
    TfmSpecialtyDetail dialog(this, cdsLookUp->FieldByName("SPECIALTYPK").AsInteger(), !CanEdit(UserRights().DBMaintain));
    if (ShowModal(dialog) == mrOk) cdsLookUp->Refresh();
}

void TfmSpecialty::DeleteRecord()
{
    if (cdsLookUp->IsEmpty()) return;
    if (CheckAccess(UserRights().DBMaintain, anEdit, this)) ConfirmDeleteRecord(*cdsLookUp);
}

TfmSpecialtyDetail::TfmSpecialtyDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly)
{
    setWindowTitle("Specialty Detail");
    auto *form = new QFormLayout(gbDetail);
    AddDBEdit(form, "Code", cdsRecord, "SPECIALTYID", true);
    AddDBEdit(form, "Description", cdsRecord, "DESCRIPT");
    AddDBEdit(form, "Taxonamy Code", cdsRecord, "REFERENCEID", true);
    AddDBCheck(form, "Surgeon", cdsRecord, "ISASURGEON");
    cdsRecord->SetCommandText("SELECT * FROM SPECIALTY WHERE SPECIALTYPK=:PK");
    cdsRecord->SetUpdateTableName("SPECIALTY");
    cdsRecord->ParamByName("PK").SetAsInteger(ARecordPK);
    cdsRecord->Open();
    if (cdsRecord->IsEmpty()) {
        cdsRecord->Append();
        cdsRecord->FieldByName("REFERENCEIDQUALIFIER").SetAsString("ZZ");
        cdsRecord->FieldByName("ISASURGEON").SetAsString("F");
    } else {
        cdsRecord->Edit();
    }
}

int TfmSpecialtyDetail::SaveRecord()
{
    TClientDataSet &r = *cdsRecord;
    if (r.State() == dsBrowse) r.Edit();
    if (!RequireFields(r, {{"SPECIALTYID", "You must enter a Code."}, {"REFERENCEID", "You must enter a Taxonamy Code."}},
                       this))
        return -1;
    TField &key = r.FieldByName("SPECIALTYPK");
    if (key.IsNull()) key.SetAsInteger(TNextPK::GetNextSpecialtyPK());
    return ConfirmApplyUpdates(r) ? key.AsInteger() : -1;
}

void ShowSpecialtyList(int AFormMode)
{
    TfmSpecialty specialties(nullptr, AFormMode);
    ShowModal(specialties);
}
