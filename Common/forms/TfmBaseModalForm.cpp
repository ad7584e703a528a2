#include "TfmBaseModalForm.h"

#include "Dialogs.h"
#include "FormRoutines.h"
#include "PendingEdits.h"

#include <QPushButton>
#include <QShowEvent>

TfmBaseModalForm::TfmBaseModalForm(QWidget *AOwner) : QDialog(AOwner, FixedDialogFlags)
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    const TBoxDialogFrame frame = BuildBoxDialog(this);
    pnClient = frame.Panel;
    gbModal = frame.Box;
    pnBottom = frame.Bottom;
    btnOK = frame.OK;
    btnCancel = frame.Cancel;
    FKeys = frame.Keys;

    connect(btnOK, &QPushButton::clicked, this, &TfmBaseModalForm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmBaseModalForm::btnCancelClick);
}

void TfmBaseModalForm::btnOKClick()
{
    if (!CommitPendingEdits(this)) return;
    RunGuarded([this] {
        if (ValidateAndSave()) done(mrOk);
    });
}

void TfmBaseModalForm::btnCancelClick() { done(mrCancel); }

void TfmBaseModalForm::reject() { btnCancelClick(); }

void TfmBaseModalForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) CentreOnWindow(this, MainWindow());
}
