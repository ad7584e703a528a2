#include "TfmShrinkingListSearch.h"

#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

TfmShrinkingListSearch::TfmShrinkingListSearch(QWidget *AOwner, int AFormMode, bool AReadOnly)
    : QDialog(AOwner, FixedDialogFlags), FReadOnly(AReadOnly), FFormMode(AFormMode)
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    cdsGrid = new TClientDataSet(MainConnection, this);

    auto *gbSearch = new QGroupBox("Search", this);
    ebSearch = new QLineEdit(gbSearch);
    ebSearch->setObjectName("ebSearch");
    rbDescription = new QRadioButton("Description (Contains)", gbSearch);
    rbCode = new QRadioButton("Code (Starts With)", gbSearch);
    rbDescription->setChecked(true);
    auto *search = new QVBoxLayout(gbSearch);
    search->addWidget(ebSearch);
    auto *modes = new QHBoxLayout;
    modes->addWidget(rbDescription);
    modes->addWidget(rbCode);
    modes->addStretch(1);
    search->addLayout(modes);

    tvGrid = new TDBGrid(this);
    tvGrid->SetDataSet(cdsGrid);

    pnButtons = new QWidget(this);
    auto *panel = new QHBoxLayout(pnButtons);
    panel->setContentsMargins(0, 0, 0, 0);
    btnNew = DialogButton("&New", pnButtons);
    btnEdit = DialogButton("&Edit", pnButtons);
    btnDelete = DialogButton("&Delete", pnButtons);
    for (QPushButton *b : {btnNew, btnEdit, btnDelete}) panel->addWidget(b);
    pnButtons->setVisible(!FReadOnly);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton(FFormMode == 0 ? "&Cancel" : "&Close", this);
    btnCancel->setIcon(style()->standardIcon(FFormMode == 0 ? QStyle::SP_DialogCancelButton : QStyle::SP_DialogCloseButton));
    btnOK->setVisible(FFormMode == 0);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbSearch);
    layout->addWidget(tvGrid, 1);
    layout->addLayout(ButtonRow({pnButtons}, {btnOK, btnCancel}));
    resize(720, 520);

    connect(ebSearch, &QLineEdit::textChanged, this, &TfmShrinkingListSearch::ebSearchChange);
    connect(rbDescription, &QRadioButton::clicked, this, &TfmShrinkingListSearch::ebSearchChange);
    connect(rbCode, &QRadioButton::clicked, this, &TfmShrinkingListSearch::ebSearchChange);
    MoveGridWithArrowKeys(ebSearch, tvGrid);
    connect(btnOK, &QPushButton::clicked, this, &TfmShrinkingListSearch::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmShrinkingListSearch::btnCancelClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfmShrinkingListSearch::btnDeleteClick);
    connect(tvGrid, &TDBGrid::RecordActivated, this, [this] {
        if (btnOK->isVisibleTo(this)) btnOK->click();
    });
    FKeys = new TFormKeys(this);
    FKeys->Bind(Qt::Key_Return, btnOK);
    FKeys->Bind(Qt::Key_Escape, btnCancel);
    FKeys->Bind(Qt::Key_Insert, btnNew, TFormKeys::WhileShown(pnButtons));
    FKeys->Bind(Qt::Key_F2, btnEdit, TFormKeys::WhileShown(pnButtons));
}

TfmShrinkingListSearch::~TfmShrinkingListSearch()
{
    WriteSetting(windowTitle(), "SearchBy", rbCode->isChecked() ? "1" : "0");
}

void TfmShrinkingListSearch::FinishCreate()
{
    const bool byCode = ReadSetting(windowTitle(), "SearchBy").trimmed() == "1";
    rbCode->setChecked(byCode);
    rbDescription->setChecked(!byCode);
    RunSearch(QString());
}

void TfmShrinkingListSearch::ebSearchChange()
{
    RunGuarded([this] { RunSearch(ebSearch->text()); });
}

void TfmShrinkingListSearch::btnOKClick()
{
    RunGuarded([this] {
        if (AcceptRecord()) done(mrOk);
    });
}

void TfmShrinkingListSearch::btnCancelClick() { done(mrCancel); }

void TfmShrinkingListSearch::btnDeleteClick()
{
    RunGuarded([this] { ConfirmDeleteRecord(*cdsGrid); });
}

void TfmShrinkingListSearch::reject() { btnCancelClick(); }

void TfmShrinkingListSearch::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    if (!AEvent->spontaneous()) CentreOnWindow(this, MainWindow());
}
