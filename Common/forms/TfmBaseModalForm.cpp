#include "TfmBaseModalForm.h"

#include "Dialogs.h"
#include "FormRoutines.h"
#include "TFormKeys.h"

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

    connect(btnOK, &QPushButton::clicked, this, &TfmBaseModalForm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmBaseModalForm::btnCancelClick);
    FKeys = new TFormKeys(this);
    FKeys->Bind(Qt::Key_Return, btnOK);
    FKeys->Bind(Qt::Key_Escape, btnCancel);
}

void TfmBaseModalForm::btnOKClick()
{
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
