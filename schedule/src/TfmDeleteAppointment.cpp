#include "TfmDeleteAppointment.h"

#include "Dialogs.h"
#include "FormRoutines.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfmDeleteAppointment::TfmDeleteAppointment(QWidget *AOwner) : QDialog(AOwner)
{
    setObjectName("fmDeleteAppointment");
    setWindowTitle("Cancel Appintment?");
    ApplyDesignedFont(this);
    cbCanceledBy = new QComboBox(this);
    cbCanceledBy->setObjectName("cbCanceledBy");
    cbCanceledBy->addItems({"Patient", "Office", "Hospital", "Physician", "Insurance"});
    cbCanceledBy->setCurrentIndex(-1);
    btnYes = DialogButton("&Yes", this);
    btnNo = DialogButton("&No", this);
    auto *form = new QFormLayout;
    form->addRow("Canceled By", cbCanceledBy);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow({}, {btnYes, btnNo}));
    ConnectGuarded(btnYes, [this] { btnYesClick(); });
    connect(btnNo, &QPushButton::clicked, this, &TfmDeleteAppointment::reject);
}

QString TfmDeleteAppointment::GetCancelReason() const
{
    return cbCanceledBy->currentIndex() < 0 ? QString() : cbCanceledBy->currentText();
}

void TfmDeleteAppointment::btnYesClick()
{
    if (GetCancelReason().isEmpty()) {
        MessageDlg("You must select a cancellation reason.", mtError, mbOK, this);
        return;
    }
    done(mrOk);
}

void TfmDeleteAppointment::reject() { done(mrCancel); }
