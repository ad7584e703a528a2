#include "TfmPatientDischarge.h"
#include "DateEdits.h"

#include "CommonRoutines.h"
#include "Dialogs.h"
#include "Format.h"
#include "TAdmission.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>

TfmPatientDischarge::TfmPatientDischarge(QWidget *AOwner, int AAdmissionPK)
    : TfmBaseModalForm(AOwner), FAdmissionPK(AAdmissionPK), FAdmission(TAdmissionList::GetSingleAdmission(AAdmissionPK))
{
    setObjectName("fmPatientDischarge");
    setWindowTitle("Patient Discharge");
    gbModal->setTitle("Details");
    lblPatient = new QLabel(gbModal);
    lblAdmitted = new QLabel(gbModal);
    lblPhysician = new QLabel(gbModal);
    lblProcedure = new QLabel(gbModal);
    deDischargeDate = new TDateEdit(gbModal);
    deDischargeDate->setCalendarPopup(true);
    teDischargeTime = new TTimeEdit(gbModal);
    teDischargeTime->setDisplayFormat("hh:mm AP");
    cbDischargeStatus = new QComboBox(gbModal);
    // The claim's status codes; the dialog's own caption for 40.
    for (const auto &[code, text] : TAdmission::PatientStatusTexts())
        cbDischargeStatus->addItem(QString(code) == "40" ? QString("Expired At home") : QString(text), QString(code));
    lblStatus = new QLabel(gbModal);
    lblDischargedByCaption = new QLabel("Discharged By: ", gbModal);
    lblDischargedBy = new QLabel(gbModal);
    auto *form = new QFormLayout(gbModal);
    form->addRow("Patient: ", lblPatient);
    form->addRow("Admitted:", lblAdmitted);
    form->addRow("Physician:", lblPhysician);
    form->addRow("Procedure:", lblProcedure);
    form->addRow("Discharge Date", deDischargeDate);
    form->addRow("DischargeTime", teDischargeTime);
    form->addRow("Discharge Status", cbDischargeStatus);
    form->addRow(lblStatus);
    form->addRow(lblDischargedByCaption, lblDischargedBy);

    if (!FAdmission) {
        lblStatus->setText("The admission could not be found.");
        for (QWidget *w : std::initializer_list<QWidget *>{deDischargeDate, teDischargeTime, cbDischargeStatus, btnOK})
            w->setEnabled(false);
        return;
    }
    const TAdmission &a = *FAdmission;
    lblPatient->setText(a.PatientName());
    lblAdmitted->setText(FormatDateTime("ddddd", a.AdmissionDate(), LocaleFormatSettings()));
    lblPhysician->setText(a.Physician());
    lblProcedure->setText(a.PrincipalProcedure());
    if (a.DischargeDate() > 1.0) {
        deDischargeDate->setDate(ToQDate(a.DischargeDate()));
        teDischargeTime->setTime(ToQTime(a.DischargeDate()));
        cbDischargeStatus->setCurrentIndex(cbDischargeStatus->findData(a.PatientStatus().trimmed()));
        for (QWidget *w : std::initializer_list<QWidget *>{deDischargeDate, teDischargeTime, cbDischargeStatus, btnOK})
            w->setEnabled(false);
        lblStatus->setText("Patient Status: Discharged");
        lblDischargedBy->setText(a.DischargedBy());
    } else {
        deDischargeDate->setDate(QDate::currentDate());
        teDischargeTime->setTime(QTime::currentTime());
        cbDischargeStatus->setCurrentIndex(0);
        lblStatus->setText("Patient Status: Admitted");
        lblDischargedByCaption->hide();
        lblDischargedBy->hide();
    }
}

TfmPatientDischarge::~TfmPatientDischarge() = default;

bool TfmPatientDischarge::ValidateAndSave()
{
    if (!FAdmission || !btnOK->isEnabled()) return false;
    if (MessageDlg("Discharge Patient?", mtConfirmation, mbYesNo, this) != mrYes) return false;
    const QTime t = teDischargeTime->time();
    FAdmission->DischargePatient(FromQDate(deDischargeDate->date()) + EncodeTime(t.hour(), t.minute(), 0, 0),
                                 cbDischargeStatus->currentData().toString(), CurrentUserName.left(50));
    return true;
}
