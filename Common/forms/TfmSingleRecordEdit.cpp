#include "TfmSingleRecordEdit.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDataServices.h"
#include "PendingEdits.h"

#include <QPushButton>
#include <QShowEvent>

TfmSingleRecordEdit::TfmSingleRecordEdit(QWidget *AOwner, int ARecordPK, bool AReadOnly)
    : TfmSingleRecordEdit(AOwner, ARecordPK, AReadOnly, true)
{
}

TfmSingleRecordEdit::TfmSingleRecordEdit(QWidget *AOwner, int ARecordPK) : TfmSingleRecordEdit(AOwner, ARecordPK, false, false) {}

TfmSingleRecordEdit::TfmSingleRecordEdit(QWidget *AOwner, int ARecordPK, bool AReadOnly, bool AFontSizeRule)
    : QDialog(AOwner, FixedDialogFlags), FPK(ARecordPK), FReadOnly(AReadOnly)
{
    ApplyDesignedFont(this);
    if (AFontSizeRule) ApplyFontSizeSetting(this);
    cdsRecord = new TClientDataSet(MainConnection, this);
    const TBoxDialogFrame frame = BuildBoxDialog(this);
    pnDetail = frame.Panel;
    gbDetail = frame.Box;
    pnBottom = frame.Bottom;
    btnOK = frame.OK;
    btnCancel = frame.Cancel;
    FKeys = frame.Keys;
    btnOK->setEnabled(!FReadOnly);

    connect(btnOK, &QPushButton::clicked, this, &TfmSingleRecordEdit::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmSingleRecordEdit::btnCancelClick);
}

void TfmSingleRecordEdit::btnOKClick()
{
    if (!CommitPendingEdits(this)) return;
    if (FReadOnly) {
        done(mrOk);
        return;
    }
    RunGuarded([this] {
        const int saved = SaveRecord();
        // A failed save keeps the key handed in, so another try saves the same row.
        if (saved <= 0) return;
        FPK = saved;
        done(mrOk);
    });
}

void TfmSingleRecordEdit::btnCancelClick() { done(mrCancel); }

void TfmSingleRecordEdit::done(int result)
{
    if (result != mrOk && KeepOpenForChanges(*cdsRecord)) return;
    QDialog::done(result == QDialog::Rejected ? int(mrCancel) : result);
}

void TfmSingleRecordEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    if (FReadOnly) ShowReadOnly(this);
    CentreOnWindow(this, MainWindow());
}
