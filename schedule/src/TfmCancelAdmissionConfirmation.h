#pragma once
// "Update Admission?": after an appointment was cancelled, what happens to the pending admission of its patient
// on its day: "Cancel", "Postpone", "Take no Action" or "Change Date To" a new date and time. The choice is
// remembered per user ("CancelAdmConfirm"/"LastAction": 1 to 4; none stored chooses "Take no Action").
//
//   TfmCancelAdmissionConfirmation dialog(nullptr, admissionPK);
//   ShowModal(dialog);
//
// OK asks "Save changes to Admission?" (not for "Take no Action"); "Change Date To" needs a date and a time.

#include "TfmBaseModalForm.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;

class TfmCancelAdmissionConfirmation : public TfmBaseModalForm
{
    Q_OBJECT
public:
    TfmCancelAdmissionConfirmation(QWidget *AOwner, int AAdmissionPK);

    QLabel *lblProviderName, *lblScheduledProcedure, *lblAdmitDate;
    QRadioButton *rbCancel, *rbPostpone, *rbNoAction, *rbChangeDate;
    QDateEdit *deNewDate;   // empty at start
    QLineEdit *ebNewTime;   // "hh:mm" (a 12-hour time with AM or PM is read too)

    // The chosen action: 1 Cancel, 2 Postpone, 3 Take no Action, 4 Change Date To.
    int ChosenAction() const;
    void ChoiceChanged();

protected:
    bool ValidateAndSave() override;

private:
    int FAdmissionPK;
};
