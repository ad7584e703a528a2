#include "TfmCancelAdmissionConfirmation.h"

#include "CommonRoutines.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "Format.h"
#include "PatientFormRoutines.h"
#include "Preferences.h"
#include "SQLQuery.h"
#include "TAdmission.h"
#include "TDataServices.h"

#include <QDateEdit>
#include <QFormLayout>
#include "DateText.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const char *const Section = "CancelAdmConfirm";

// A time of day as typed; false when it is none.
bool ReadTime(const QString &AText, QTime &ATime)
{
    const auto time = ParseTimeText(AText);
    if (time) ATime = ToQTime(*time);
    return time.has_value();
}

} // namespace

TfmCancelAdmissionConfirmation::TfmCancelAdmissionConfirmation(QWidget *AOwner, int AAdmissionPK)
    : TfmBaseModalForm(AOwner), FAdmissionPK(AAdmissionPK)
{
    setObjectName("fmCancelAdmissionConfirmation");
    setWindowTitle("Update Admission?");
    gbModal->setTitle("Update Admission?");
    lblProviderName = new QLabel(gbModal);
    lblScheduledProcedure = new QLabel(gbModal);
    lblAdmitDate = new QLabel(gbModal);
    rbCancel = new QRadioButton("Cancel", gbModal);
    rbPostpone = new QRadioButton("Postpone", gbModal);
    rbNoAction = new QRadioButton("Take no Action", gbModal);
    rbChangeDate = new QRadioButton("Change Date To", gbModal);
    deNewDate = NewOptionalDateEdit(gbModal);
    ebNewTime = new QLineEdit(gbModal);
    ebNewTime->setPlaceholderText("hh:mm");
    auto *layout = new QVBoxLayout(gbModal);
    layout->addWidget(new QLabel("The following admission is scheduled for the same date:", gbModal));
    auto *form = new QFormLayout;
    form->addRow("Physician:", lblProviderName);
    form->addRow("Procedure:", lblScheduledProcedure);
    form->addRow("Admit Date:", lblAdmitDate);
    layout->addLayout(form);
    layout->addWidget(new QLabel("What action do you wish to take with this admission?", gbModal));
    for (QRadioButton *rb : {rbCancel, rbPostpone, rbNoAction}) layout->addWidget(rb);
    auto *change = new QHBoxLayout;
    change->addWidget(rbChangeDate);
    change->addWidget(deNewDate);
    change->addWidget(ebNewTime);
    layout->addLayout(change);
    for (QRadioButton *rb : {rbCancel, rbPostpone, rbNoAction, rbChangeDate})
        connect(rb, &QRadioButton::toggled, this, &TfmCancelAdmissionConfirmation::ChoiceChanged);

    TSQLConnection &conn = *MainConnection;
    const TDialect d(conn);
    TSQLQuery q(conn);
    q.SetSQL("SELECT ADMISSION.ADMISSIONPK, ADMISSION.ADMITDATE, ADMISSION.CANCELLED, ADMISSION.CANCELDATE, "
             "ADMISSION.POSTPONED, PATIENT.PATIENTPK, PATIENT.LNAME, PATIENT.FNAME, "
             + d.Concat({"PROVIDER.FNAME", "' '", "PROVIDER.LASTORGNAME"})
             + " ProviderName, CODESET.CODEID, CODESET.SHORTDESC FROM ADMISSION "
               "INNER JOIN PATIENT ON PATIENT.PATIENTPK = ADMISSION.PATIENTPK "
               "LEFT JOIN PROVIDER ON PROVIDER.PROVIDERPK = ADMISSION.PROVIDERPK "
               "LEFT JOIN CODESET ON CODESET.CODESETPK = ADMISSION.PRINCIPALPROCEDUREPK "
               "WHERE ADMISSION.ADMISSIONPK = :PK");
    q.ParamByName("PK").SetAsInteger(FAdmissionPK);
    q.Open();
    if (!q.Eof()) {
        lblProviderName->setText(q.FieldByName("ProviderName").AsString());
        lblScheduledProcedure->setText(q.FieldByName("CODEID").IsNull()
                                           ? QString("Office Visit")
                                           : q.FieldByName("CODEID").AsString() + ": " + q.FieldByName("SHORTDESC").AsString());
        lblAdmitDate->setText(FormatDateTime("ddddd hh:nn AM/PM", q.FieldByName("ADMITDATE").AsDateTime(), LocaleFormatSettings()));
    }

    bool ok = false;
    const int last = ReadSetting(Section, "LastAction").trimmed().toInt(&ok);
    QRadioButton *chosen = !ok || last == 0 || last == 3 ? rbNoAction
                           : last == 1                 ? rbCancel
                           : last == 2                 ? rbPostpone
                                                       : rbChangeDate;
    chosen->setChecked(true);
    ChoiceChanged();
}

int TfmCancelAdmissionConfirmation::ChosenAction() const
{
    return rbCancel->isChecked() ? 1 : rbPostpone->isChecked() ? 2 : rbChangeDate->isChecked() ? 4 : 3;
}

void TfmCancelAdmissionConfirmation::ChoiceChanged()
{
    const bool change = rbChangeDate->isChecked();
    deNewDate->setEnabled(change);
    ebNewTime->setEnabled(change);
}

bool TfmCancelAdmissionConfirmation::ValidateAndSave()
{
    const int action = ChosenAction();
    TDateTime newDate = 0;
    QTime newTime;
    if (action == 4 && (!OptionalDate(deNewDate, newDate) || !ReadTime(ebNewTime->text(), newTime))) {
        MessageDlg("You must enter the new date and time.", mtError, mbOK, this);
        return false;
    }
    if (action != 3 && MessageDlg("Save changes to Admission?", mtConfirmation, mbYesNo, this) != mrYes) return false;
    switch (action) {
    case 1: TAdmission::CancelAdmission(FAdmissionPK, CurrentUserName, QString(), QString()); break;
    case 2: TAdmission::PostponeAdmission(FAdmissionPK); break;
    case 4: TAdmission::SetAdmissionDate(FAdmissionPK, DateOf(newDate) + FromQTime(newTime)); break;
    default: break;
    }
    WriteSetting(Section, "LastAction", QString::number(action));
    return true;
}
