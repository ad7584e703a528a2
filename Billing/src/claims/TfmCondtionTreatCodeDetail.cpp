#include "TfmCondtionTreatCodeDetail.h"

#include "Dialogs.h"
#include "FormRoutines.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

bool GetConditionTreatCode(QString &ACode)
{
    bool result = false;
    {
        TfmCondtionTreatCodeDetail dlg;
        ShowModal(dlg);
        ACode = dlg.sCode;
        result = dlg.bContinue;
    }
    QApplication::restoreOverrideCursor();
    return result;
}

TfmCondtionTreatCodeDetail::TfmCondtionTreatCodeDetail(QWidget *AOwner) : QDialog(AOwner, FixedDialogFlags)
{
    setObjectName("fmCondtionTreatCodeDetail");
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle("Condtion/Treatment Code");
    const TBoxDialogFrame frame = BuildBoxDialog(this);
    gbDetail = frame.Box;
    gbDetail->setTitle("Detail");
    btnOK = frame.OK;
    btnCancel = frame.Cancel;
    auto *form = new QFormLayout(gbDetail);
    ebCode = new QLineEdit(gbDetail);
    ebCode->setObjectName("ebCode");
    form->addRow("Code", ebCode);
    connect(btnOK, &QPushButton::clicked, this, &TfmCondtionTreatCodeDetail::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmCondtionTreatCodeDetail::btnCancelClick);
}

void TfmCondtionTreatCodeDetail::btnOKClick()
{
    sCode = ebCode->text().trimmed();
    if (sCode.isEmpty()) {
        MessageDlg("You must enter a Code.", mtError, mbOK, this);
        return;
    }
    bContinue = true;
    done(mrOk);
}

void TfmCondtionTreatCodeDetail::btnCancelClick() { done(mrCancel); }
