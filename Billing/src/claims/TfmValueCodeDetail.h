#pragma once
// "Value Code Detail": one value code (two characters) with its amount, for the institutional claim window.
//
//   QString code; double amount;
//   if (GetValueCode(code, amount)) addRow(code, amount);

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

// Shows the dialog; true after OK. The code and amount are copied out whatever the answer.
bool GetValueCode(QString &ACode, double &AAmount);

class TfmValueCodeDetail : public QDialog
{
    Q_OBJECT
public:
    explicit TfmValueCodeDetail(QWidget *AOwner = nullptr);

    bool bContinue = false;
    QString sCode;
    double dAmount = 0;

    QGroupBox *gbDetail;
    QLineEdit *ebCode;
    QLineEdit *ebAmount;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    // Checks code, then amount; closes only when both are valid.
    void btnOKClick();
    void btnCancelClick();
};
