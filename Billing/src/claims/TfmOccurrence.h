#pragma once
// The occurrence dialog of the institutional claim window, in two modes: an occurrence code with its date
// ("Occurrence Date") or an occurrence span code with a from and a to date ("Occurrence Span").
//
//   QString code; TDateTime from, to;
//   if (GetOccurrenceSpan(code, from, to)) addSpan(code, from, to);

#include "TDateTime.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;

// Each shows the dialog in its mode; true after OK. The values are copied out whatever the answer.
bool GetOccurrenceDate(QString &ACode, TDateTime &ADate);
bool GetOccurrenceSpan(QString &ACode, TDateTime &AFrom, TDateTime &ATo);

class TfmOccurrence : public QDialog
{
    Q_OBJECT
public:
    explicit TfmOccurrence(QWidget *AOwner = nullptr);

    bool bContinue = false;
    QStringList slCodes;   // the code of each combo item, same index
    QString sCode;
    TDateTime dtFrom = 0;
    TDateTime dtTo = 0;
    bool bCheckTo = false;   // span mode

    // The 14 span codes and the 60 date codes, each replacing the list.
    void LoadSpanCodes();
    void LoadDateCodes();

    QGroupBox *gbDetail;
    QComboBox *cbCodes;
    QLabel *lbDate;
    QDateEdit *dtDateFrom;
    QLabel *lbDateTo;
    QDateEdit *dtDateTo;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    void btnOKClick();
    void btnCancelClick();

private:
    void LoadCodes(const std::initializer_list<std::pair<const char *, const char *>> &ACodes);
};
