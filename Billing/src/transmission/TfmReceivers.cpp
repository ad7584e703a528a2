#include "TfmReceivers.h"

#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TfmReceiverDetail.h"
#include "TfmReceiverUnitDetail.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const char *const SelectReceiverText = "You must select a Receiver";

void Show(TClientDataSet &ds, const char *field, const char *caption)
{
    TField &f = ds.FieldByName(field);
    f.Visible = true;
    f.DisplayLabel = caption;
}

void HideAll(TClientDataSet &ds)
{
    for (int i = 0; i < ds.FieldCount(); ++i) ds.Fields(i).Visible = false;
}

} // namespace

TfmReceivers::TfmReceivers(QWidget *AOwner, bool AEditing, int ASecurity)
    : TfmSingleRecordSelect(AOwner, AEditing, ASecurity), FUnits(new TClientDataSet(MainConnection, this))
{
    setWindowTitle("Claim Transmission Receivers");
    gbRecords->setTitle("Receivers");
    tvUnits = new TDBGrid(gbRecords);
    tvUnits->setObjectName("tvUnits");
    auto *grids = static_cast<QVBoxLayout *>(gbRecords->layout());
    grids->setStretchFactor(gRecords, 2);
    grids->addWidget(new QLabel("Units", gbRecords));
    grids->addWidget(tvUnits, 1);
    // The focus decides the level the commands act on.
    tvRecords->installEventFilter(this);
    tvUnits->installEventFilter(this);

    FUnits->SetCommandText("SELECT RECEIVERUNITPK, RECEIVERPK, FIDCODE, SENDERUNITCODE,\n"
                           "RECEIVERUNITCODE, VERSIONCODE\n"
                           "FROM RECEIVERUNIT");
    FUnits->SetUpdateTableName("RECEIVERUNIT");
    // declared before it opens, so that the grid shows the version name last
    FUnits->AddField("RECEIVERUNITPK", ftInteger);
    FUnits->AddField("RECEIVERPK", ftInteger);
    FUnits->AddField("FIDCODE", ftString, 2);
    FUnits->AddField("SENDERUNITCODE", ftString, 15);
    FUnits->AddField("RECEIVERUNITCODE", ftString, 15);
    FUnits->AddField("VERSIONCODE", ftString, 12);
    FUnits->AddCalcField("StandardsVersion", ftString, 50);
    FUnits->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("StandardsVersion").SetAsString(StandardsVersionName(ds.FieldByName("VERSIONCODE").AsString()));
    };
    FUnits->SetMasterSource(cdsRecords, "RECEIVERPK");
    FUnits->Open();
    cdsRecords->SetCommandText("SELECT RECEIVERPK, IDCODE, RECEIVERNAME\nFROM RECEIVER");
    cdsRecords->SetUpdateTableName("RECEIVER");
    cdsRecords->Open();

    HideAll(*cdsRecords);
    Show(*cdsRecords, "IDCODE", "ID");
    Show(*cdsRecords, "RECEIVERNAME", "Name");
    HideAll(*FUnits);
    Show(*FUnits, "FIDCODE", "ID Code");
    Show(*FUnits, "SENDERUNITCODE", "Sender Code");
    Show(*FUnits, "RECEIVERUNITCODE", "Receiver Code");
    Show(*FUnits, "StandardsVersion", "Version Code");
    // Bound again: a grid takes the fields that are visible when it is bound.
    gRecords->SetDataSet(cdsRecords);
    tvUnits->SetDataSet(FUnits);
}

bool TfmReceivers::HasReceiver() const { return !cdsRecords->IsEmpty() && cdsRecords->RecNo() > 0; }

int TfmReceivers::CurrentReceiverPK() const
{
    return HasReceiver() ? cdsRecords->FieldByName("RECEIVERPK").AsInteger() : -1;
}

void TfmReceivers::NewRecord()
{
    if (FLevel == lvUnits) NewReceiverUnit(CurrentReceiverPK());
    else NewReceiver();
}

void TfmReceivers::EditRecord()
{
    if (FLevel == lvUnits) EditReceiverUnit(CurrentReceiverPK());
    else EditReceiver();
}

void TfmReceivers::DeleteRecord()
{
    TClientDataSet &list = FLevel == lvUnits ? *FUnits : *cdsRecords;
    if (ConfirmDeleteRecord(list)) list.Refresh();
}

bool TfmReceivers::AcceptRecord()
{
    if (!HasReceiver()) {
        MessageDlg("You must select a Receiver.", mtError, mbOK, this);
        return false;
    }
    FPK = CurrentReceiverPK();
    return true;
}

void TfmReceivers::NewReceiver()
{
    TfmReceiverDetail dialog(nullptr, -1, false);
    if (ShowModal(dialog) == mrOk) cdsRecords->Refresh();
}

void TfmReceivers::EditReceiver()
{
    if (!HasReceiver()) {
        MessageDlg(SelectReceiverText, mtError, mbOK, this);
        return;
    }
    // below the editing level the receiver is shown, not changed
    TfmReceiverDetail dialog(nullptr, CurrentReceiverPK(), FSecurity < 2);
    if (ShowModal(dialog) == mrOk) cdsRecords->Refresh();
}

void TfmReceivers::NewReceiverUnit(int AReceiverPK)
{
    // a unit always belongs to a receiver
    if (AReceiverPK <= 0) {
        MessageDlg(SelectReceiverText, mtError, mbOK, this);
        return;
    }
    TfmReceiverUnitDetail dialog(nullptr, -1, false, AReceiverPK);
    if (ShowModal(dialog) == mrOk) FUnits->Refresh();
}

void TfmReceivers::EditReceiverUnit(int AReceiverPK)
{
    if (AReceiverPK <= 0) {
        MessageDlg(SelectReceiverText, mtError, mbOK, this);
        return;
    }
    if (FUnits->IsEmpty()) return;
    TfmReceiverUnitDetail dialog(nullptr, FUnits->FieldByName("RECEIVERUNITPK").AsInteger(), FSecurity < 2, AReceiverPK);
    if (ShowModal(dialog) == mrOk) FUnits->Refresh();
}

bool TfmReceivers::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) FLevel = watched == tvUnits ? lvUnits : lvReceivers;
    return TfmSingleRecordSelect::eventFilter(watched, event);
}
