#pragma once
// "Choose Procedure Date": the date of one procedure, proposed by the caller. Used by the institutional claim
// window and, through AskProcedureDate, by the institutional admission window.
//
//   TDateTime date = admitDate;
//   if (ChooseProcedureDate("0DTJ4ZZ: Resection of appendix", date)) use(date);   // date part only

#include "TDateTime.h"

#include <QDialog>

class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;

// True after OK, with ADate the date part of the chosen date; on Cancel ADate is left as it was.
bool ChooseProcedureDate(const QString &ACaption, TDateTime &ADate);

class TfmProcDate : public QDialog
{
    Q_OBJECT
public:
    explicit TfmProcDate(QWidget *AOwner = nullptr);

    bool bContinue = false;

    QGroupBox *gbProcedureDate;
    QLabel *lbProcedure;
    QDateEdit *dtProcDate;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};
