#include "TfmInsuranceReceiver.h"

#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TfmReceivers.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QVBoxLayout>

const char *const ApplyChangesFirstText = "You must apply changes to then record set.";
const char *const AlreadyLinkedText = "This receiver is already linked to the payer.";

TfmInsuranceReceiver::TfmInsuranceReceiver(QWidget *AOwner, int AInsuranceCo, int ASecurity)
    : QDialog(AOwner, FixedDialogFlags), FInsuranceCo(AInsuranceCo), FSecurity(ASecurity),
      FLinks(new TClientDataSet(MainConnection, this))
{
    ApplyDesignedFont(this);
    setWindowTitle("Insurance Receivers");
    gbReceivers = new QGroupBox("Receivers", this);
    gbReceivers->setObjectName("gbReceivers");
    tvLinks = new TDBGrid(gbReceivers);
    tvLinks->setObjectName("tvLinks");
    (new QVBoxLayout(gbReceivers))->addWidget(tvLinks);
    btnNew = DialogButton("&New", this);
    btnEdit = DialogButton("&Edit", this);
    btnDelete = DialogButton("&Delete", this);
    btnClose = DialogButton("&Close", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbReceivers, 1);
    layout->addLayout(ButtonRow({btnNew, btnEdit, btnDelete}, {btnClose}));
    connect(btnNew, &QPushButton::clicked, this, &TfmInsuranceReceiver::btnNewClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfmInsuranceReceiver::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfmInsuranceReceiver::btnDeleteClick);
    connect(btnClose, &QPushButton::clicked, this, &TfmInsuranceReceiver::btnCloseClick);
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Escape, btnClose);
    keys->Bind(Qt::Key_Insert, btnNew);
    keys->Bind(Qt::Key_Delete, btnDelete);
    keys->Bind(Qt::Key_F2, btnEdit);

    FLinks->SetCommandText("SELECT INSURANCERECEIVER.INSURANCERECEIVERPK INSURANCERECEIVERPK,\n"
                           "INSURANCERECEIVER.RECEIVERPK RECEIVERPK,\n"
                           "INSURANCERECEIVER.INSURANCEPK,\n"
                           "RECEIVER.RECEIVERNAME RECIEVERNAME\n"
                           "FROM INSURANCERECEIVER, RECEIVER\n"
                           "WHERE INSURANCERECEIVER.RECEIVERPK=RECEIVER.RECEIVERPK\n"
                           "AND INSURANCERECEIVER.INSURANCEPK=:INSURANCEPK");
    FLinks->SetUpdateTableName("INSURANCERECEIVER");
    FLinks->SetKeyFields("INSURANCERECEIVERPK");
    FLinks->ParamByName("INSURANCEPK").SetAsInteger(FInsuranceCo);
    FLinks->Open();
    for (int i = 0; i < FLinks->FieldCount(); ++i) FLinks->Fields(i).Visible = false;
    TField &name = FLinks->FieldByName("RECIEVERNAME");
    name.Visible = true;
    name.DisplayLabel = "Receiver Name";
    name.InUpdate = false;
    tvLinks->SetDataSet(FLinks);
}

bool TfmInsuranceReceiver::CanChange()
{
    if (FSecurity < 2) {
        ShowPermissionDenied(this);
        return false;
    }
    if (FLinks->State() != dsBrowse || FLinks->ChangeCount() > 0) {
        MessageDlg(ApplyChangesFirstText, mtError, mbOK, this);
        return false;
    }
    return true;
}

bool TfmInsuranceReceiver::LinkFocused() const
{
    return !FLinks->IsEmpty() && !FLinks->FieldByName("INSURANCERECEIVERPK").IsNull();
}

int TfmInsuranceReceiver::PickReceiver()
{
    TfmReceivers picker(nullptr, true, FSecurity);
    return ShowModal(picker) == mrOk ? picker.RecordPK() : -1;
}

bool TfmInsuranceReceiver::AlreadyLinked(int AReceiverPK)
{
    const QVariant link = FLinks->Lookup("RECEIVERPK", {TValue(AReceiverPK)}, "INSURANCERECEIVERPK");
    if (!link.isValid()) return false;
    MessageDlg(AlreadyLinkedText, mtError, mbOK, this);
    return true;
}

void TfmInsuranceReceiver::ApplyAndReload()
{
    if (FLinks->ApplyUpdates(-1) > 0) {
        MessageDlg(FLinks->ApplyErrors().front().Message, mtError, mbOK, this);
        FLinks->CancelUpdates();
    }
    FLinks->Refresh();
}

void TfmInsuranceReceiver::btnNewClick()
{
    if (!CanChange()) return;
    const int receiverPK = PickReceiver();
    if (receiverPK <= 0 || AlreadyLinked(receiverPK)) return;
    FLinks->Append();
    FLinks->FieldByName("INSURANCEPK").SetAsInteger(FInsuranceCo);
    FLinks->FieldByName("RECEIVERPK").SetAsInteger(receiverPK);
    FLinks->Post();
    ApplyAndReload();
}

void TfmInsuranceReceiver::btnEditClick()
{
    if (!CanChange() || !LinkFocused()) return;
    const int linkPK = FLinks->FieldByName("INSURANCERECEIVERPK").AsInteger();
    const int receiverPK = PickReceiver();
    if (receiverPK < 1) return;
    FLinks->Locate("INSURANCERECEIVERPK", TValue(linkPK));
    if (receiverPK == FLinks->FieldByName("RECEIVERPK").AsInteger() || AlreadyLinked(receiverPK)) return;
    FLinks->Edit();
    FLinks->FieldByName("RECEIVERPK").SetAsInteger(receiverPK);
    FLinks->Post();
    ApplyAndReload();
}

void TfmInsuranceReceiver::btnDeleteClick()
{
    if (!CanChange() || !LinkFocused()) return;
    ConfirmDeleteRecord(*FLinks);
}

void TfmInsuranceReceiver::done(int r)
{
    TCloseAction action = caFree;
    if (ConfirmCancelChanges(*FLinks, action)) return;
    QDialog::done(r);
}

void ShowInsuranceReceivers(int InsurancePK, int ASecurity)
{
    TfmInsuranceReceiver window(nullptr, InsurancePK, ASecurity);
    ShowModal(window);
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}
