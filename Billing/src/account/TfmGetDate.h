#pragma once
// The date prompt: one date in a captioned box, starting at today.
//
//   TfmGetDate dlg(nullptr, "Submit Claim?", "Show Claim as submitted on", false, true);
//   if (ShowModal(dlg) == mrOk) submitted = dlg.SelectedDate();
//
// Without cancelling, OK stands where Cancel would, Cancel is hidden, and every other way of closing the
// window (its close box, Esc) counts as OK with the date shown.

#include "TDateTime.h"

#include <QDialog>

class QDateEdit;
class QGroupBox;
class QPushButton;

class TfmGetDate : public QDialog
{
    Q_OBJECT
public:
    TfmGetDate(QWidget *AOwner, const QString &AFormCaption, const QString &ABoxCaption, bool AAllowCancel,
               bool AReadOnlyDate);

    TDateTime SelectedDate() const { return FDate; }
    bool AllowCancel() const { return FAllowCancel; }

    QGroupBox *gbDate;
    QDateEdit *dtDate;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    void btnOKClick();
    void btnCancelClick();
    // Esc and the close box.
    void reject() override;

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    TDateTime FDate = 0;
    bool FAllowCancel;
};
