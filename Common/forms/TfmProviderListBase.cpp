#include "TfmProviderListBase.h"

#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDBGrid.h"
#include "TfmInsuranceRefDetail.h"

#include <QLabel>
#include <QPushButton>

TfmProviderListBase::TfmProviderListBase(QWidget *AOwner, int AFormMode, const QString &AOrderCode,
                                         const QString &AOrderName, const QString &ANameField)
    : TfmMasterDetailList(AOwner, AFormMode, "Order By", {AOrderCode, AOrderName}, "PROVIDERID", ANameField),
      gProviders(gMaster), gRefIds(gDetail), gbProviders(gbList), cdsProviders(cdsMaster), cdsRefIds(cdsDetail)
{
    lblDetail->setText("Payer Reference IDs");
    gRefIds->SetEmptyText("No payer reference ids");
    connect(btnNew, &QPushButton::clicked, this, &TfmProviderListBase::btnNewClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfmProviderListBase::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfmProviderListBase::btnDeleteClick);
}

int TfmProviderListBase::CurrentProviderPK() const
{
    return HasProvider() ? cdsProviders->FieldByName("PROVIDERPK").AsInteger() : -1;
}

void TfmProviderListBase::btnNewClick()
{
    RunGuarded([this] {
        if (FocusedLevel() == lvMaster) NewProvider();
        else if (HasProvider()) RefIdDialog(-1);   // an id always belongs to a provider
    });
}

void TfmProviderListBase::btnEditClick()
{
    RunGuarded([this] {
        if (!HasProvider()) return;
        if (FocusedLevel() == lvMaster) EditProvider();
        else if (HasDetail()) RefIdDialog(cdsRefIds->FieldByName("INSURANCEPROVIDERREFPK").AsInteger());
    });
}

void TfmProviderListBase::btnDeleteClick()
{
    RunGuarded([this] {
        if (!HasProvider()) return;
        if (FocusedLevel() == lvMaster) ConfirmDeleteRecord(*cdsProviders);
        else if (HasDetail() && ConfirmDeleteRecord(*cdsRefIds)) ReadBothLevels();
    });
}

void TfmProviderListBase::RefIdDialog(int AInsuranceProviderRefPK)
{
    TfmInsuranceProviderRefDetail dialog(this, AInsuranceProviderRefPK, CurrentProviderPK());
    ShowModal(dialog);
    ReadBothLevels();
}

void TfmProviderListBase::PrepareRefIds(const QString &ACondition)
{
    cdsRefIds->SetCommandText(
        "SELECT INSURANCEPROVIDERREF.INSURANCEPROVIDERREFPK INSURANCEPROVIDERREFPK, INSURANCEPROVIDERREF.PROVIDERPK "
        "PROVIDERPK, INSURANCEPROVIDERREF.INSURANCEPK INSURANCEPK, INSURANCEPROVIDERREF.X12REF X12REF, "
        "INSURANCE.INSURANCEID INSURANCEID, INSURANCE.DESCRIPT DESCRIPT FROM INSURANCEPROVIDERREF, INSURANCE WHERE "
        "INSURANCEPROVIDERREF.INSURANCEPK=INSURANCE.INSURANCEPK" + ACondition);
    cdsRefIds->SetUpdateTableName("INSURANCEPROVIDERREF");
    cdsRefIds->SetKeyFields("INSURANCEPROVIDERREFPK");
}

void TfmProviderListBase::ReadBothLevels()
{
    cdsProviders->Refresh();
    ReadRefIds();
}
