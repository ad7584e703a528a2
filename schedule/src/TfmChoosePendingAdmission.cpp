#include "TfmChoosePendingAdmission.h"

#include "Dialogs.h"
#include "FormRoutines.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfmChoosePendingAdmission::TfmChoosePendingAdmission(QWidget *AOwner, const std::vector<TPendingAdmission> &AAdmissions,
                                                     const QString &AQuestion)
    : QDialog(AOwner), FAdmissions(AAdmissions)
{
    setObjectName("fmChoosePendingAdmission");
    setWindowTitle("Pending Admissions");
    ApplyDesignedFont(this);
    auto *text = new QLabel("The patient has several pending admissions on this day. " + AQuestion
                                + "\nChoose the admission, or No to leave them all as they are.",
                            this);
    text->setWordWrap(true);
    lbAdmissions = new QListWidget(this);
    lbAdmissions->setObjectName("lbAdmissions");
    for (const TPendingAdmission &a : FAdmissions) lbAdmissions->addItem(a.When() + "  " + a.Description());
    btnYes = DialogButton("&Yes", this);
    btnNo = DialogButton("&No", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(lbAdmissions, 1);
    layout->addLayout(ButtonRow({}, {btnYes, btnNo}));
    ConnectGuarded(btnYes, [this] { btnYesClick(); });
    connect(btnNo, &QPushButton::clicked, this, &QDialog::reject);
    connect(lbAdmissions, &QListWidget::itemDoubleClicked, this, [this] { btnYesClick(); });
    resize(560, 260);
}

int TfmChoosePendingAdmission::ChosenAdmissionPK() const
{
    const int row = lbAdmissions->currentRow();
    return row >= 0 && size_t(row) < FAdmissions.size() && lbAdmissions->currentItem()->isSelected()
               ? FAdmissions[size_t(row)].AdmissionPK
               : -1;
}

void TfmChoosePendingAdmission::btnYesClick()
{
    if (ChosenAdmissionPK() < 0) {
        MessageDlg("You must select an admission.", mtError, mbOK, this);
        return;
    }
    done(mrOk);
}
