#pragma once
// "Present On Admission": the present-on-admission indicator of one diagnosis (Y, N, U, W or 1), "Yes" chosen
// when it opens.
//
//   TfmPOA dlg;
//   if (ShowModal(dlg) == mrOk) row->setText(1, dlg.POA());

#include "TfmBaseModalForm.h"

class QComboBox;

class TfmPOA : public TfmBaseModalForm
{
    Q_OBJECT
public:
    explicit TfmPOA(QWidget *AOwner = nullptr);

    QString POA() const { return FPOA; }
    QComboBox *cbPOA;

    // The dialog as the admission windows ask it (AskPresentOnAdmission): true after OK, with the indicator.
    static bool AskPresentOnAdmission(QString &APOA);

protected:
    bool ValidateAndSave() override;

private:
    QString FPOA;
};
