#pragma once
// "Translate RPT Code": turns a report's print code typed from paper back into the user who printed it and when.
//
//   TfmRPTCode translator(nullptr);
//   ShowModal(translator);
//
// A code that is not 17 characters long (after trimming) is refused and clears both labels; a code whose date or
// time does not exist (month 13) shows the user and clears "Printed On".

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfmRPTCode : public QDialog
{
    Q_OBJECT
public:
    explicit TfmRPTCode(QWidget *AOwner);

    QGroupBox *gbCode;
    QLineEdit *ebCode;
    QPushButton *btnTranslate;
    QLabel *lbPrintedBy;
    QLabel *lbPrintedOn;
    QPushButton *btnClose;

    void btnTranslateClick();
};

void ShowRPTCodeTranslator();
