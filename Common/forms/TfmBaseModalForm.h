#pragma once
// The base of modal dialogs that check and save their input: the descendant fills gbModal and writes
// ValidateAndSave; OK closes only when it returns true.
//
//   class TfmPriceChange : public TfmBaseModalForm {
//       bool ValidateAndSave() override { if (bad) { MessageDlg(...); return false; } save...; return true; }
//   };
//   TfmPriceChange dlg(this);
//   if (ShowModal(dlg) == mrOk) ...
//
// Keys, whatever control has the focus: Enter clicks OK, Esc clicks Cancel (TFormKeys). The font follows the
// preference "AllForms"/"FontSize". An error raised by ValidateAndSave is shown and the dialog stays open.

#include <QDialog>

class QGroupBox;
class QPushButton;
class TFormKeys;

class TfmBaseModalForm : public QDialog
{
    Q_OBJECT
public:
    explicit TfmBaseModalForm(QWidget *AOwner = nullptr);

    QWidget *pnClient;
    QGroupBox *gbModal;
    QWidget *pnBottom;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    void btnOKClick();
    void btnCancelClick();

protected:
    // Checks the input and saves it; true when the dialog may close.
    virtual bool ValidateAndSave() = 0;
    void reject() override;
    void showEvent(QShowEvent *event) override;
    TFormKeys *FKeys;
};
