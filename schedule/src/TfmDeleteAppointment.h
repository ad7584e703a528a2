#pragma once
// "Cancel Appintment?": who cancels an appointment or a group member ("Patient", "Office", "Hospital",
// "Physician", "Insurance"). "&Yes" needs a reason ("You must select a cancellation reason.") and closes with 1;
// "&No" closes with 2.
//
//   TfmDeleteAppointment dialog(nullptr);
//   if (ShowModal(dialog) == mrOk) cancel(dialog.GetCancelReason());

#include <QDialog>

class QComboBox;
class QPushButton;

class TfmDeleteAppointment : public QDialog
{
    Q_OBJECT
public:
    explicit TfmDeleteAppointment(QWidget *AOwner = nullptr);

    QComboBox *cbCanceledBy;
    QPushButton *btnYes, *btnNo;

    QString GetCancelReason() const;   // empty when nothing is chosen
    void btnYesClick();

protected:
    void reject() override;
};
