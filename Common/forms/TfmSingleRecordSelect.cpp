#include "TfmSingleRecordSelect.h"

#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"

#include <QGroupBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfmSingleRecordSelect::TfmSingleRecordSelect(QWidget *AOwner, bool AEditing, int ASecurity)
    : QDialog(AOwner, FixedDialogFlags), FSecurity(ASecurity)
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    TDBGrid::SetDefaultEmptyText(QString());
    cdsRecords = new TClientDataSet(MainConnection, this);

    gbRecords = new QGroupBox(this);
    gRecords = tvRecords = new TDBGrid(gbRecords);
    gRecords->SetDataSet(cdsRecords);
    auto *records = new QVBoxLayout(gbRecords);
    records->addWidget(gRecords);

    btnNew = DialogButton("&New", this);
    btnEdit = DialogButton("&Edit", this);
    btnDelete = DialogButton("&Delete", this);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    for (QPushButton *b : {btnNew, btnEdit, btnDelete}) b->setVisible(AEditing);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbRecords, 1);
    layout->addLayout(ButtonRow({btnNew, btnEdit, btnDelete}, {btnOK, btnCancel}));
    resize(560, 440);

    connect(btnNew, &QPushButton::clicked, this, &TfmSingleRecordSelect::btnNewClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfmSingleRecordSelect::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfmSingleRecordSelect::btnDeleteClick);
    connect(btnOK, &QPushButton::clicked, this, &TfmSingleRecordSelect::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmSingleRecordSelect::btnCancelClick);
    FKeys = new TFormKeys(this);
    FKeys->Bind(Qt::Key_Return, btnOK);
    FKeys->Bind(Qt::Key_Escape, btnCancel);
    FKeys->Bind(Qt::Key_Insert, btnNew, TFormKeys::WhileShown(btnNew));
    FKeys->Bind(Qt::Key_Delete, btnDelete, TFormKeys::WhileShown(btnDelete));
    FKeys->Bind(Qt::Key_F2, btnEdit, TFormKeys::WhileShown(btnEdit));
}

void TfmSingleRecordSelect::btnNewClick()
{
    if (!CanModify()) {
        ShowPermissionDenied(this);
        return;
    }
    RunGuarded([this] { NewRecord(); });
}

void TfmSingleRecordSelect::btnEditClick()
{
    RunGuarded([this] { EditRecord(); });
}

void TfmSingleRecordSelect::btnDeleteClick()
{
    if (!CanModify()) {
        ShowPermissionDenied(this);
        return;
    }
    RunGuarded([this] { DeleteRecord(); });
}

void TfmSingleRecordSelect::DeleteRecord()
{
    if (ConfirmDeleteRecord(*cdsRecords)) cdsRecords->Refresh();
}

void TfmSingleRecordSelect::btnOKClick()
{
    RunGuarded([this] {
        if (AcceptRecord()) done(mrOk);
    });
}

void TfmSingleRecordSelect::btnCancelClick() { done(mrCancel); }

void TfmSingleRecordSelect::reject() { btnCancelClick(); }

void TfmSingleRecordSelect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) CentreOnWindow(this, parentWidget());
}
