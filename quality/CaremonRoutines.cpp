#include "CaremonRoutines.h"

#include "DateText.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "FormRoutines.h"
#include "TSecurityControl.h"
#include "TdmMain.h"

#include <QLineEdit>
#include <QTime>

namespace {
const TSecurityControl *Rights() { return dmMain ? &dmMain->MySecurity : nullptr; }
} // namespace

int CaremonICLevel() { return Rights() ? int(Rights()->CaremonIC) : 0; }
int CaremonPhoneSurveyLevel() { return Rights() ? int(Rights()->CaremonPhoneSurvey) : 0; }
int DBMaintainLevel() { return Rights() ? int(Rights()->DBMaintain) : 0; }
int ViewAccessLogLevel() { return Rights() ? int(Rights()->ViewAccessLog) : 0; }

QString SignedInUserName() { return dmMain ? dmMain->UserName() : CurrentUserName; }

void AskMedicalAdminLogin(QString &AUserName, bool &AMedicalAdmin, const TMedicalAdminAction &AAction, QWidget *AOwner)
{
    AMedicalAdmin = AskMedicalAdminPin(AUserName, AAction, AOwner);
    if (!AMedicalAdmin) AUserName.clear();
}

QString ShortDateText(const TField &AField) { return AField.IsNull() ? QString() : FormatShortDate(AField.AsDateTime()); }

QLineEdit *NewTimeEdit(QWidget *AParent)
{
    auto *edit = new QLineEdit(AParent);
    edit->setPlaceholderText("hh:mm");
    edit->setMaximumWidth(90);
    return edit;
}

bool TimeFromEdit(const QLineEdit *AEdit, TDateTime &ATime)
{
    const auto time = ParseTimeText(AEdit->text());
    if (!time) return false;
    ATime = *time;
    return true;
}

void ShowTimeInEdit(QLineEdit *AEdit, TDateTime AValue) { AEdit->setText(ToQTime(TimeOf(AValue)).toString("HH:mm")); }

void ApplyOrDrop(TClientDataSet &ADataSet)
{
    try {
        ApplyOrRaise(ADataSet);
    } catch (...) {
        ADataSet.Cancel();
        ADataSet.CancelUpdates();
        throw;
    }
}
