#pragma once
// "Rollover Options": narrows a rollover to one billing provider and one patient, and sets a reset (a re-roll
// from the patient's first transaction up to a chosen month). Shown only to users whose ReRoll right is 2.

#include "TDateTime.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

class TfmRolloverOptions : public QDialog
{
    Q_OBJECT
public:
    explicit TfmRolloverOptions(QWidget *AOwner = nullptr);

    QComboBox *cbBillingProvider;   // "[All]" and the billing providers by name
    QLineEdit *btnebPatient;
    QToolButton *btnFindPatient;    // the edit's find button
    QCheckBox *ckbResetTo;          // "Reset To: "
    QComboBox *cbMonth;             // "January" ... "December"
    QSpinBox *spYear;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    // The choice after OK.
    int FPatientPK = -1;
    int FBillingProviderPK = -1;
    QStringList FBillingProvider;   // the keys of cbBillingProvider's items, "-1" for "[All]"
    bool FReset = false;
    TDateTime FResetFrom = -1.0;    // the chosen patient's first transaction; -1.0 without one
    TDateTime FResetTo = -1.0;

    void btnFindPatientClick();
    void ckbResetToClick();
    void btnOKClick();
};
