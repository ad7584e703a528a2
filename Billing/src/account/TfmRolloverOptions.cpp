#include "TfmRolloverOptions.h"

#include "Dialogs.h"
#include "FormRoutines.h"
#include "RegistrationServices.h"
#include "SQLQuery.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TdmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TfmRolloverOptions::TfmRolloverOptions(QWidget *AOwner) : QDialog(AOwner, FixedDialogFlags)
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle("Rollover Options");
    cbBillingProvider = new QComboBox(this);
    cbBillingProvider->setObjectName("cbBillingProvider");
    btnebPatient = new QLineEdit(this);
    btnebPatient->setObjectName("btnebPatient");
    btnebPatient->setReadOnly(true);
    btnFindPatient = new QToolButton(this);
    btnFindPatient->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    auto *patient = new QHBoxLayout;
    patient->addWidget(btnebPatient, 1);
    patient->addWidget(btnFindPatient);
    ckbResetTo = new QCheckBox("Reset To: ", this);
    ckbResetTo->setObjectName("ckbResetTo");
    cbMonth = new QComboBox(this);
    cbMonth->setObjectName("cbMonth");
    cbMonth->addItems({"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
                       "November", "December"});
    cbMonth->setCurrentIndex(-1);
    spYear = new QSpinBox(this);
    spYear->setObjectName("spYear");
    spYear->setRange(1, 10000);
    spYear->setSpecialValueText(" ");   // no year until the box is checked
    cbMonth->setEnabled(false);
    spYear->setEnabled(false);
    auto *reset = new QHBoxLayout;
    reset->addWidget(ckbResetTo);
    reset->addWidget(cbMonth, 1);
    reset->addWidget(spYear);
    auto *form = new QFormLayout;
    form->addRow("Billing Provider", cbBillingProvider);
    form->addRow("Patient", patient);
    form->addRow(reset);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    setMinimumWidth(420);

    connect(btnFindPatient, &QToolButton::clicked, this, [this] { RunGuarded([this] { btnFindPatientClick(); }); });
    connect(ckbResetTo, &QCheckBox::clicked, this, [this] { RunGuarded([this] { ckbResetToClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, btnOK);
    keys->Bind(Qt::Key_Escape, btnCancel);

    cbBillingProvider->addItem("[All]");
    FBillingProvider << "-1";
    TSQLQuery q(*MainConnection);
    q.SetSQL("SELECT BILLINGPROVIDERPK, BILLINGPROVIDERID, LASTORGNAME FROM BILLINGPROVIDER ORDER BY LASTORGNAME");
    for (q.Open(); !q.Eof(); q.Next()) {
        cbBillingProvider->addItem(q.FieldByName("LASTORGNAME").AsString());
        FBillingProvider << QString::number(q.FieldByName("BILLINGPROVIDERPK").AsInteger());
    }
    cbBillingProvider->setCurrentIndex(0);
}

void TfmRolloverOptions::btnFindPatientClick()
{
    bool restricted = false, collections = false, lawsuit = false;
    const int chosen = LookUpPatient(0, dmMain->MySecurity.UserID, restricted, collections, lawsuit, false);
    FPatientPK = chosen > 0 ? chosen : -1;
    FResetFrom = -1.0;
    btnebPatient->clear();
    if (FPatientPK <= 0) return;
    TSQLQuery q(*MainConnection);
    q.SetSQL("SELECT PATIENT.LNAME LNAME, PATIENT.FNAME FNAME, (SELECT MIN(TRANSACTIONDATE) FROM TX "
             "WHERE TX.PATIENTPK=PATIENT.PATIENTPK) MinDate FROM PATIENT WHERE PATIENTPK=:PK");
    q.ParamByName("PK").SetAsInteger(FPatientPK);
    q.Open();
    if (q.Eof()) return;
    btnebPatient->setText(q.FieldByName("LNAME").AsString() + ", " + q.FieldByName("FNAME").AsString());
    // A patient without transactions has no date to reset from: the rollover then takes the earliest of all.
    if (!q.FieldByName("MinDate").IsNull()) FResetFrom = q.FieldByName("MinDate").AsDateTime();
}

void TfmRolloverOptions::ckbResetToClick()
{
    const bool on = ckbResetTo->isChecked();
    cbMonth->setEnabled(on);
    spYear->setEnabled(on);
    if (!on) {
        cbMonth->setCurrentIndex(-1);
        return;
    }
    const TDateTime last = dmMain->LastPeriodStart();
    int year, month, day;
    DecodeDate(last < 0 ? Now() : last, year, month, day);
    cbMonth->setCurrentIndex(month - 1);
    spYear->setValue(year);
}

void TfmRolloverOptions::btnOKClick()
{
    FBillingProviderPK = FBillingProvider.value(cbBillingProvider->currentIndex(), "-1").toInt();
    FReset = ckbResetTo->isChecked();
    FResetTo = FReset && cbMonth->currentIndex() >= 0 ? EncodeDate(spYear->value(), cbMonth->currentIndex() + 1, 1) : -1.0;
    done(mrOk);
}
