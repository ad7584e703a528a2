#include "TfmInsuranceContactDetail.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "DetailControls.h"
#include "Dialogs.h"
#include "TDataServices.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

TfmInsuranceContactDetail::TfmInsuranceContactDetail(QWidget *AOwner, int AContactPK, int AInsurancePK)
    : TfmBaseDetailForm(AOwner, AContactPK), iContactPK(AContactPK), iInsurancePK(AInsurancePK)
{
    setWindowTitle("Insurance Contact Detail");
    gbDetail->setTitle("Detail");
    TClientDataSet *r = cdsRecord;
    cdsContactType = new TClientDataSet(MainConnection, this);
    cdsContactType->SetCommandText("SELECT * FROM CONTACTTYPE ORDER BY DESCRIPT");
    cdsContactType->Open();

    auto *form = new QFormLayout(gbDetail);
    AddDBEdit(form, "Contact Phone", r, "PHONE", true);
    auto *lcbType = new TDBLookupComboBox(gbDetail);
    lcbType->SetListSource(cdsContactType, "CONTACTTYPEPK", "DESCRIPT");
    lcbType->Bind(r, "CONTACTTYPEPK");
    form->addRow(FieldLabel("Contact Type", true, gbDetail), lcbType);
    AddDBEdit(form, "Contact Person", r, "CONTACTPERSON");
    AddDBEdit(form, "Address", r, "ADD1");
    AddDBEdit(form, QString(), r, "ADD2");
    AddDBEdit(form, "City", r, "CITY");
    AddDBEdit(form, "State", r, "STATE");
    AddDBEdit(form, "Zip/Postal Code", r, "POSTCODE");

    r->SetCommandText("SELECT * FROM INSURANCECONTACT WHERE INSURANCECONTACTPK=:INSURANCECONTACTPK");
    r->SetUpdateTableName("INSURANCECONTACT");
    r->ParamByName("INSURANCECONTACTPK").SetAsInteger(iContactPK);
    r->Open();
    if (r->IsEmpty()) {
        r->Append();
        r->FieldByName("INSURANCEPK").SetAsInteger(iInsurancePK);
    } else {
        r->Edit();
    }
}

int TfmInsuranceContactDetail::SaveRecord()
{
    TClientDataSet &r = *cdsRecord;
    if (r.State() == dsBrowse) r.Edit();
    if (!RequireFields(r, {{"PHONE", "You must enter a Phone Number."}, {"CONTACTTYPEPK", "You must select a Contact Type."}},
                       this))
        return -1;
    if (!ConfirmApplyUpdates(r)) return -1;
    bContinue = true;
    iContactPK = r.FieldByName("INSURANCECONTACTPK").AsInteger();
    return iContactPK;
}

bool EditInsuranceContact(int AContactPK, int AInsurancePK)
{
    TfmInsuranceContactDetail dialog(nullptr, AContactPK, AInsurancePK);
    return ShowModal(dialog) == mrOk && dialog.bContinue;
}
