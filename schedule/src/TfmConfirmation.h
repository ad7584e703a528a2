#pragma once
// "Letter": how and when each patient of an appointment was reached to confirm it (APPOINTMENTGROUP rows that
// are not cancelled), with the patients' telephones; the work telephone is struck out for a patient who must
// not be called at work. OK asks "Apply Updates to Data?" before writing; Cancel drops the changes.
//
//   TfmConfirmation confirmation(nullptr, appointmentPK);
//   ShowModal(confirmation);

#include <QDialog>

class QPushButton;
class TClientDataSet;
class TDBGrid;

class TfmConfirmation : public QDialog
{
    Q_OBJECT
public:
    TfmConfirmation(QWidget *AOwner, int AAppointmentPK);
    ~TfmConfirmation() override;

    TClientDataSet *cdsPatients;
    TDBGrid *grdPatients;
    QPushButton *btnOK, *btnCancel;

    void btnOKClick();
    void btnCancelClick();
};
