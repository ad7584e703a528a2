#include "TfmSingleTableLookup.h"

#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TRadioGroup.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

TfmSingleTableLookup::TfmSingleTableLookup(QWidget *AOwner, int AFormMode, const QString &ALookUpSQL)
    : QDialog(AOwner, FixedDialogFlags), FFormMode(AFormMode)
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    cdsLookUp = new TClientDataSet(MainConnection, this);

    rgSearch = new TRadioGroup("Order By", {"Code", "Description"}, this);
    rgSearch->SetItemIndex(0);
    gbSearch = new QGroupBox("Enter Search String", this);
    ebID = new QLineEdit(gbSearch);
    ebDescription = new QLineEdit(gbSearch);
    ebDescription->hide();
    auto *search = new QVBoxLayout(gbSearch);
    search->addWidget(ebID, 0, Qt::AlignVCenter);
    search->addWidget(ebDescription, 0, Qt::AlignVCenter);
    auto *top = new QHBoxLayout;
    top->addWidget(rgSearch);
    top->addWidget(gbSearch, 1);

    gbLookUp = new QGroupBox("Look Up", this);
    gLookUp = tvLookUp = new TDBGrid(gbLookUp);
    gLookUp->SetAllowSorting(false);
    gLookUp->setToolTip("Items (Right Click To Add/Edit)");
    gLookUp->SetDataSet(cdsLookUp);
    auto *grid = new QVBoxLayout(gbLookUp);
    grid->addWidget(gLookUp);

    ppmSingleTable = new QMenu(this);
    ppmiNew = ppmSingleTable->addAction("New");
    ppmiEdit = ppmSingleTable->addAction("Edit");
    miDelete = ppmSingleTable->addAction("Delete");
    gLookUp->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gLookUp, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ppmSingleTable->popup(gLookUp->viewport()->mapToGlobal(pos)); });

    btnNew = DialogButton("&New", this);
    btnEdit = DialogButton("&Edit", this);
    btnDelete = DialogButton("&Delete", this);
    btnOK = DialogButton("&OK", this);
    btnClose = DialogButton(FFormMode == 0 ? "&Cancel" : "&Close", this);
    btnClose->setIcon(style()->standardIcon(FFormMode == 0 ? QStyle::SP_DialogCancelButton : QStyle::SP_DialogCloseButton));
    btnOK->setVisible(FFormMode == 0);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(gbLookUp, 1);
    layout->addLayout(ButtonRow({btnNew, btnEdit, btnDelete}, {btnOK, btnClose}));
    resize(600, 500);

    connect(btnNew, &QPushButton::clicked, this, &TfmSingleTableLookup::btnNewClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfmSingleTableLookup::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfmSingleTableLookup::btnDeleteClick);
    connect(btnClose, &QPushButton::clicked, this, &TfmSingleTableLookup::btnCloseClick);
    connect(ppmiNew, &QAction::triggered, btnNew, &QPushButton::click);
    connect(ppmiEdit, &QAction::triggered, btnEdit, &QPushButton::click);
    connect(miDelete, &QAction::triggered, btnDelete, &QPushButton::click);
    connect(gLookUp, &TDBGrid::RecordActivated, this, [this] {
        if (btnOK->isVisibleTo(this)) btnOK->click();
    });
    connect(ebID, &QLineEdit::textChanged, this, &TfmSingleTableLookup::ebIDChange);
    connect(ebDescription, &QLineEdit::textChanged, this, &TfmSingleTableLookup::ebDescriptionChange);
    connect(rgSearch, &TRadioGroup::Clicked, this, &TfmSingleTableLookup::rgSearchClick);
    MoveGridWithArrowKeys(ebID, gLookUp);
    MoveGridWithArrowKeys(ebDescription, gLookUp);

    FKeys = new TFormKeys(this);
    FKeys->Bind(Qt::Key_Return, btnOK, TFormKeys::WhileShown(btnOK));
    FKeys->Bind(Qt::Key_Escape, btnClose);
    FKeys->Bind(Qt::Key_Insert, btnNew);
    FKeys->Bind(Qt::Key_Delete, btnDelete);
    FKeys->Bind(Qt::Key_F2, btnEdit);

    if (!ALookUpSQL.isEmpty()) {
        cdsLookUp->SetCommandText(ALookUpSQL);
        cdsLookUp->Open();
    }
}

TfmSingleTableLookup::~TfmSingleTableLookup() { cdsLookUp->Close(); }

void TfmSingleTableLookup::btnNewClick()
{
    RunGuarded([this] { NewRecord(); });
}

void TfmSingleTableLookup::btnEditClick()
{
    RunGuarded([this] { EditRecord(); });
}

void TfmSingleTableLookup::btnDeleteClick()
{
    RunGuarded([this] { DeleteRecord(); });
}

void TfmSingleTableLookup::btnCloseClick() { done(mrCancel); }

void TfmSingleTableLookup::reject() { btnCloseClick(); }

void TfmSingleTableLookup::ebIDChange()
{
    RunGuarded([this] {
        if (cdsLookUp->Active() && !FCodeField.isEmpty()) IncrementalLocate(FCodeField, ebID->text(), *cdsLookUp);
    });
}

void TfmSingleTableLookup::ebDescriptionChange()
{
    RunGuarded([this] {
        if (cdsLookUp->Active() && !FDescriptField.isEmpty())
            IncrementalLocate(FDescriptField, ebDescription->text(), *cdsLookUp);
    });
}

void TfmSingleTableLookup::rgSearchClick()
{
    const int item = rgSearch->ItemIndex();
    if (item != 0 && item != 1) return;
    const bool byCode = item == 0;
    ebID->setVisible(byCode);
    ebDescription->setVisible(!byCode);
    RunGuarded([&] {
        cdsLookUp->SetIndexFieldNames(byCode ? FCodeField : FDescriptField);
        if (!cdsLookUp->Active()) return;
        cdsLookUp->First();
        if (byCode) ebIDChange();
        else ebDescriptionChange();
    });
}

void TfmSingleTableLookup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) CentreOnWindow(this, MainWindow());
}
