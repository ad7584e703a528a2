#include "TfmListRowDetail.h"

#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QShowEvent>

TfmListRowDetail::TfmListRowDetail(QWidget *AOwner, TClientDataSet &AList, bool ANewRecord, const QString &ACaption)
    : QDialog(AOwner, FixedDialogFlags), FList(AList), bNewRecord(ANewRecord)
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle(ACaption);
    const TBoxDialogFrame frame = BuildBoxDialog(this);
    gbDetail = frame.Box;
    gbDetail->setTitle("Detail");
    flDetail = new QFormLayout(gbDetail);
    btnOK = frame.OK;
    btnCancel = frame.Cancel;
    connect(btnOK, &QPushButton::clicked, this, &TfmListRowDetail::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

    if (bNewRecord) FList.Append();
    else FList.Edit();
}

void TfmListRowDetail::btnOKClick()
{
    RunGuarded([this] {
        if (!Validate()) return;
        if (!ConfirmApplyUpdates(FList)) return;
        bContinue = true;
        done(mrOk);
    });
}

bool TfmListRowDetail::CheckNotNull(const QString &AField, const QString &AMessage)
{
    if (!FList.FieldByName(AField).IsNull()) return true;
    MessageDlg(AMessage, mtError, mbOK, this);
    return false;
}

void TfmListRowDetail::done(int AResult)
{
    if (AResult != mrOk && KeepOpenForChanges(FList)) return;
    QDialog::done(AResult == QDialog::Rejected ? int(mrCancel) : AResult);
}

void TfmListRowDetail::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    if (!AEvent->spontaneous()) CentreOnWindow(this, parentWidget());
}

bool ExecuteDetailDialog(TfmListRowDetail &ADetail)
{
    ShowModal(ADetail);
    return ADetail.Continue();
}
