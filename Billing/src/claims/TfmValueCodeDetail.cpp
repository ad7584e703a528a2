#include "TfmValueCodeDetail.h"

#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

bool GetValueCode(QString &ACode, double &AAmount)
{
    bool result = false;
    {
        TfmValueCodeDetail dlg;
        ShowModal(dlg);
        ACode = dlg.sCode;
        AAmount = dlg.dAmount;
        result = dlg.bContinue;
    }
    QApplication::restoreOverrideCursor();
    return result;
}

TfmValueCodeDetail::TfmValueCodeDetail(QWidget *AOwner) : QDialog(AOwner, FixedDialogFlags)
{
    setObjectName("fmValueCodeDetail");
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle("Value Code Detail");
    const TBoxDialogFrame frame = BuildBoxDialog(this);
    gbDetail = frame.Box;
    gbDetail->setTitle("Detail");
    btnOK = frame.OK;
    btnCancel = frame.Cancel;
    auto *form = new QFormLayout(gbDetail);
    ebCode = new QLineEdit(gbDetail);
    ebCode->setObjectName("ebCode");
    form->addRow("Code", ebCode);
    ebAmount = new QLineEdit(gbDetail);
    ebAmount->setObjectName("ebAmount");
    form->addRow("Amount", ebAmount);
    connect(btnOK, &QPushButton::clicked, this, &TfmValueCodeDetail::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmValueCodeDetail::btnCancelClick);
}

void TfmValueCodeDetail::btnOKClick()
{
    if (!TryStrToFloat(ebAmount->text().trimmed(), dAmount)) dAmount = -1;
    sCode = ebCode->text().trimmed();
    if (sCode.length() != 2) {
        MessageDlg("Code invalid.", mtError, mbOK, this);
        return;
    }
    if (dAmount < 0) {
        MessageDlg("Amount invalid.", mtError, mbOK, this);
        return;
    }
    bContinue = true;
    done(mrOk);
}

void TfmValueCodeDetail::btnCancelClick() { done(mrCancel); }
