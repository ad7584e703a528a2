#include "TfmMasterDetailList.h"

#include "ClientDataSet.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TLookUpSearch.h"
#include "TRadioGroup.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfmMasterDetailList::TfmMasterDetailList(QWidget *AOwner, int AFormMode, const QString &AOrderCaption,
                                         const QStringList &AOrderItems, const QString &ACodeField,
                                         const QString &ANameField)
    : QDialog(AOwner, FixedDialogFlags), FFormMode(AFormMode)
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    cdsMaster = new TClientDataSet(MainConnection, this);
    cdsDetail = new TClientDataSet(MainConnection, this);

    rgOrderBy = new TRadioGroup(AOrderCaption, AOrderItems, this);
    rgOrderBy->SetItemIndex(0);
    gbSearch = new QGroupBox("Enter Search String", this);
    ebCode = new QLineEdit(gbSearch);
    ebName = new QLineEdit(gbSearch);
    ebName->hide();
    SearchRow = new QHBoxLayout(gbSearch);
    SearchRow->addWidget(ebCode, 1);
    SearchRow->addWidget(ebName, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(rgOrderBy);
    top->addWidget(gbSearch, 1);

    gbList = new QGroupBox(this);
    gMaster = new TDBGrid(gbList);
    gMaster->SetAllowSorting(false);
    gDetail = new TDBGrid(gbList);
    gDetail->SetAllowSorting(false);
    lblDetail = new QLabel(gbList);
    auto *grids = new QVBoxLayout(gbList);
    grids->addWidget(gMaster, 3);
    grids->addWidget(lblDetail);
    grids->addWidget(gDetail, 1);
    FLevels = new TGridLevels({gMaster, gDetail}, this);

    btnNew = DialogButton("&New", this);
    btnEdit = DialogButton("&Edit", this);
    btnDelete = DialogButton("&Delete", this);
    btnOK = DialogButton("&OK", this);
    btnClose = DialogButton(AFormMode == 0 ? "&Cancel" : "&Close", this);
    btnClose->setIcon(style()->standardIcon(AFormMode == 0 ? QStyle::SP_DialogCancelButton : QStyle::SP_DialogCloseButton));
    btnOK->setVisible(AFormMode == 0);
    ButtonsRow = ButtonRow({btnNew, btnEdit, btnDelete}, {btnOK, btnClose});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(gbList, 1);
    layout->addLayout(ButtonsRow);
    resize(640, 540);

    connect(btnClose, &QPushButton::clicked, this, &TfmMasterDetailList::btnCloseClick);
    connect(gMaster, &TDBGrid::RecordActivated, this, [this] {
        if (btnOK->isVisibleTo(this)) btnOK->click();
    });
    FKeys = new TFormKeys(this);
    FKeys->Bind(Qt::Key_Return, btnOK, TFormKeys::WhileShown(btnOK));
    FKeys->Bind(Qt::Key_Escape, btnClose);
    FKeys->Bind(Qt::Key_Insert, btnNew, TFormKeys::WhileShown(btnNew));
    FKeys->Bind(Qt::Key_Delete, btnDelete, TFormKeys::WhileShown(btnDelete));
    FKeys->Bind(Qt::Key_F2, btnEdit, TFormKeys::WhileShown(btnEdit));

    Search = new TLookUpSearch(rgOrderBy, ebCode, ebName, cdsMaster, ACodeField, ANameField, this);
}

TfmMasterDetailList::TLevel TfmMasterDetailList::FocusedLevel() const
{
    return FLevels->Level() == lvDetail ? lvDetail : lvMaster;
}

void TfmMasterDetailList::SetFocusedLevel(TLevel ALevel) { FLevels->SetLevel(ALevel); }

bool TfmMasterDetailList::HasMaster() const { return cdsMaster->Active() && !cdsMaster->IsEmpty(); }

bool TfmMasterDetailList::HasDetail() const { return cdsDetail->Active() && !cdsDetail->IsEmpty(); }

void TfmMasterDetailList::btnCloseClick() { done(mrCancel); }

void TfmMasterDetailList::reject() { btnCloseClick(); }
