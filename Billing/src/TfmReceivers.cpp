#include "TfmReceivers.h"

#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "TRecordEditDialog.h"
#include "TfmReceiverDetail.h"
#include "TfmReceiverUnitDetail.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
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
    : TListWindow(AOwner), FSecurity(ASecurity), FReceivers(std::make_unique<TClientDataSet>(&ScreenConnection())),
      FUnits(std::make_unique<TClientDataSet>(&ScreenConnection()))
{
    setWindowTitle("Claim Transmission Receivers");
    auto *layout = new QVBoxLayout(this);
    gbRecords = new QGroupBox("Receivers", this);
    gbRecords->setObjectName("gbRecords");
    auto *grids = new QVBoxLayout(gbRecords);
    tvRecords = AddGrid("tvRecords", gbRecords);
    tvUnits = AddGrid("tvUnits", gbRecords);
    grids->addWidget(tvRecords, 2);
    grids->addWidget(new QLabel("Units", gbRecords));
    grids->addWidget(tvUnits, 1);
    layout->addWidget(gbRecords);

    auto *buttons = new QHBoxLayout;
    btnNew = AddButton(buttons, "btnNew", "&New");
    btnEdit = AddButton(buttons, "btnEdit", "&Edit");
    btnDelete = AddButton(buttons, "btnDelete", "&Delete");
    buttons->addStretch();
    btnOK = AddButton(buttons, "btnOK", "&OK");
    btnCancel = AddButton(buttons, "btnCancel", "&Cancel");
    btnOK->setDefault(true);
    for (QPushButton *b : {btnNew, btnEdit, btnDelete}) b->setVisible(AEditing);
    layout->addLayout(buttons);
    connect(btnNew, &QPushButton::clicked, this, &TfmReceivers::btnNewClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfmReceivers::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfmReceivers::btnDeleteClick);
    connect(btnOK, &QPushButton::clicked, this, &TfmReceivers::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmReceivers::btnCancelClick);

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
    FUnits->SetMasterSource(FReceivers.get(), "RECEIVERPK");
    FUnits->Open();
    FReceivers->SetCommandText("SELECT RECEIVERPK, IDCODE, RECEIVERNAME\nFROM RECEIVER");
    FReceivers->SetUpdateTableName("RECEIVER");
    FReceivers->Open();

    HideAll(*FReceivers);
    Show(*FReceivers, "IDCODE", "ID");
    Show(*FReceivers, "RECEIVERNAME", "Name");
    HideAll(*FUnits);
    Show(*FUnits, "FIDCODE", "ID Code");
    Show(*FUnits, "SENDERUNITCODE", "Sender Code");
    Show(*FUnits, "RECEIVERUNITCODE", "Receiver Code");
    Show(*FUnits, "StandardsVersion", "Version Code");
    FReceiverModel = std::make_unique<TDataSetModel>(FReceivers.get());
    FUnitModel = std::make_unique<TDataSetModel>(FUnits.get());
    Attach(tvRecords, FReceiverModel.get());
    Attach(tvUnits, FUnitModel.get());
}

TfmReceivers::~TfmReceivers()
{
    // the views let go of the models before the models and datasets go
    tvRecords->setModel(nullptr);
    tvUnits->setModel(nullptr);
}

bool TfmReceivers::HasReceiver() const { return !FReceivers->IsEmpty() && FReceivers->RecNo() > 0; }

int TfmReceivers::CurrentReceiverPK() const
{
    return HasReceiver() ? FReceivers->FieldByName("RECEIVERPK").AsInteger() : -1;
}

bool TfmReceivers::CanChange()
{
    if (FSecurity >= 2) return true;
    ShowPermissionDenied(this);
    return false;
}

void TfmReceivers::btnNewClick()
{
    if (!CanChange()) return;
    if (FLevel == lvUnits) NewReceiverUnit(CurrentReceiverPK());
    else NewReceiver();
}

void TfmReceivers::btnEditClick()
{
    if (FLevel == lvUnits) EditReceiverUnit(CurrentReceiverPK());
    else EditReceiver();
}

void TfmReceivers::btnDeleteClick()
{
    if (!CanChange()) return;
    TClientDataSet &list = FLevel == lvUnits ? *FUnits : *FReceivers;
    if (ConfirmDeleteRecord(list)) list.Refresh();
}

void TfmReceivers::btnOKClick()
{
    if (!HasReceiver()) {
        MessageDlg("You must select a Receiver.", mtError, mbOK, this);
        return;
    }
    FRecordPK = CurrentReceiverPK();
    accept();
}

void TfmReceivers::NewReceiver()
{
    TfmReceiverDetail dialog(nullptr, -1, false);
    if (ShowModal(dialog) == mrOk) FReceivers->Refresh();
}

void TfmReceivers::EditReceiver()
{
    if (!HasReceiver()) {
        MessageDlg(SelectReceiverText, mtError, mbOK, this);
        return;
    }
    // below the editing level the receiver is shown, not changed
    TfmReceiverDetail dialog(nullptr, CurrentReceiverPK(), FSecurity < 2);
    if (ShowModal(dialog) == mrOk) FReceivers->Refresh();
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

bool TfmReceivers::FormKeyDown(int AKey)
{
    const bool editing = btnNew->isVisibleTo(this);
    switch (AKey) {
    case Qt::Key_Insert:
        if (editing) btnNewClick();
        return true;
    case Qt::Key_Delete:
        if (editing) btnDeleteClick();
        return true;
    case Qt::Key_F2:
        if (editing) btnEditClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        btnOKClick();
        return true;
    case Qt::Key_Escape:
        btnCancelClick();
        return true;
    default:
        return false;
    }
}

bool TfmReceivers::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) FLevel = watched == tvUnits ? lvUnits : lvReceivers;
    return TListWindow::eventFilter(watched, event);
}
