#pragma once
// "Condtion/Treatment Code": one condition or treatment code for the institutional claim window.
//
//   QString code;
//   if (GetConditionTreatCode(code)) list->addItem(code);

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

// Shows the dialog; true after OK. The code is copied out whatever the answer.
bool GetConditionTreatCode(QString &ACode);

class TfmCondtionTreatCodeDetail : public QDialog
{
    Q_OBJECT
public:
    explicit TfmCondtionTreatCodeDetail(QWidget *AOwner = nullptr);

    bool bContinue = false;
    QString sCode;

    QGroupBox *gbDetail;
    QLineEdit *ebCode;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    void btnOKClick();
    void btnCancelClick();
};
