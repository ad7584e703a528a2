#include "TfmSingleRecordLookupUnbound.h"

#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDBGrid.h"
#include "TFormKeys.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

const char *const MustSelectRecordText = "You must select a record.";

TfmSingleRecordLookupUnbound::TfmSingleRecordLookupUnbound(QWidget *AOwner, int AFormMode, bool AShowNewEditDelete,
                                                           int /*ASecurity: the descendants' own*/)
    : QDialog(AOwner)
{
    ApplyDesignedFont(this);

    gbSearchString = new QGroupBox("Enter Search String", this);
    ebSearchString = new QLineEdit(gbSearchString);
    auto *search = new QVBoxLayout(gbSearchString);
    search->addWidget(ebSearchString);   // as wide as the group box

    gbGrid = new QGroupBox(this);
    gLookUp = tvData = new TDBGrid(gbGrid);
    MoveGridWithArrowKeys(ebSearchString, tvData);
    auto *grid = new QVBoxLayout(gbGrid);
    grid->addWidget(gLookUp);

    pnNewEditDelete = new QWidget(this);
    auto *ned = new QHBoxLayout(pnNewEditDelete);
    ned->setContentsMargins(0, 0, 0, 0);
    btnNew = DialogButton("&New", pnNewEditDelete);
    btnEdit = DialogButton("&Edit", pnNewEditDelete);
    btnDelete = DialogButton("&Delete", pnNewEditDelete);
    for (QPushButton *b : {btnNew, btnEdit, btnDelete}) ned->addWidget(b);
    pnNewEditDelete->setVisible(AShowNewEditDelete);

    btnOK = DialogButton("&OK", this);
    btnClose = DialogButton(AFormMode == 0 ? "&Cancel" : "&Close", this);
    btnClose->setIcon(style()->standardIcon(AFormMode == 0 ? QStyle::SP_DialogCancelButton : QStyle::SP_DialogCloseButton));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbSearchString);
    layout->addWidget(gbGrid, 1);
    layout->addLayout(ButtonRow({pnNewEditDelete}, {btnOK, btnClose}));
    resize(600, 480);

    connect(btnOK, &QPushButton::clicked, this, &TfmSingleRecordLookupUnbound::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, &TfmSingleRecordLookupUnbound::btnCloseClick);
    connect(ebSearchString, &QLineEdit::textChanged, this, &TfmSingleRecordLookupUnbound::ebSearchStringChange);
    FKeys = new TFormKeys(this);
    FKeys->Bind(Qt::Key_Return, btnOK);
    FKeys->Bind(Qt::Key_Escape, btnClose);
    FKeys->Bind(Qt::Key_Insert, btnNew, TFormKeys::WhileShown(pnNewEditDelete));
    FKeys->Bind(Qt::Key_Delete, btnDelete, TFormKeys::WhileShown(pnNewEditDelete));
    FKeys->Bind(Qt::Key_F2, btnEdit, TFormKeys::WhileShown(pnNewEditDelete));
}

void TfmSingleRecordLookupUnbound::btnOKClick()
{
    RunGuarded([this] {
        FPrimaryKey = GetSelectedPK();
        if (FPrimaryKey >= 0) done(mrOk);
    });
}

void TfmSingleRecordLookupUnbound::btnCloseClick() { done(mrCancel); }

void TfmSingleRecordLookupUnbound::reject() { btnCloseClick(); }

void TfmSingleRecordLookupUnbound::ebSearchStringChange()
{
    const QString text = ebSearchString->text();
    if (!tvData->SortColumns().isEmpty()) {
        tvData->IncrementalSearch(text);
        return;
    }
    // No heading clicked yet: the first column shown is searched, so typing finds a row from the start.
    for (int c = 0; c < tvData->ColumnCount(); ++c)
        if (!tvData->isColumnHidden(c)) {
            tvData->SetFocusedRecord(tvData->FindRecord(c, text));
            return;
        }
}

void TfmSingleRecordLookupUnbound::RestoreGridSort(TDBGrid *view, const QString &section) { ::RestoreGridSort(*view, section); }

void TfmSingleRecordLookupUnbound::SaveGridSort(TDBGrid *view, const QString &section) { ::SaveGridSort(*view, section); }

void TfmSingleRecordLookupUnbound::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) CentreOnWindow(this, parentWidget());
}
