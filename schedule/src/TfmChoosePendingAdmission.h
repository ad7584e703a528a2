#pragma once
// "Pending Admissions": the patient's pending admissions of a day, one line each (when, patient - procedure,
// surgeon), for the user to pick the one that goes along with an appointment. "&Yes" needs a line and closes with
// OK; "&No" closes with Cancel.
//
//   TfmChoosePendingAdmission list(parent, admissions, "Update Admission with new date?");
//   if (ShowModal(list) == mrOk) move(list.ChosenAdmissionPK());

#include "TdmSchedule.h"

#include <QDialog>

class QListWidget;
class QPushButton;

class TfmChoosePendingAdmission : public QDialog
{
    Q_OBJECT
public:
    TfmChoosePendingAdmission(QWidget *AOwner, const std::vector<TPendingAdmission> &AAdmissions,
                              const QString &AQuestion);

    QListWidget *lbAdmissions;
    QPushButton *btnYes, *btnNo;

    // The key of the chosen line; -1 when none.
    int ChosenAdmissionPK() const;
    void btnYesClick();

private:
    std::vector<TPendingAdmission> FAdmissions;
};
