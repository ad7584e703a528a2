#include "PatientFormRoutines.h"
#include "DateEdits.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DbError.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "GridColumns.h"
#include "TSecurityControl.h"
#include "TdmMain.h"
#include "TfmUserLogin.h"

#include <QApplication>
#include <QDateEdit>
#include <QTextDocument>

TDateTime NowToMinute()
{
    const TDateTime now = Now();
    return DateOnly(now) + TimeToMinute(now);
}

bool ConfirmMedicalAdmin(QString &AUserName, QWidget *AParent)
{
    TfmUserLogin login(AParent, false);
    if (ShowModal(login) == mrOk && login.MedicalAdmin()) {
        AUserName = login.UserName();
        return true;
    }
    ShowPermissionDenied(AParent);
    return false;
}

void ApplyChanges(TClientDataSet &ADataSet)
{
    ADataSet.CheckBrowseMode();
    if (ADataSet.ApplyUpdates(0) == 0) return;
    const QString message = ADataSet.ApplyErrors().empty() ? QString("The changes could not be saved.")
                                                           : ADataSet.ApplyErrors().front().Message;
    ADataSet.CancelUpdates();
    throw EDatabaseError(message);
}

void OpenWith(TClientDataSet &ADataSet, const QString &ASQL, const TParamValues &AParams)
{
    ADataSet.Close();
    ADataSet.SetCommandText(ASQL);
    for (const auto &[name, value] : AParams) ADataSet.ParamByName(name).SetValue(value);
    ADataSet.Open();
}

void OpenPhysiciansOfPatient(TClientDataSet &ADataSet, int APatientPK)
{
    const TDialect d(*ADataSet.Connection());
    ADataSet.Close();
    if (!ADataSet.FindField("AdmitDate")) ADataSet.AddField("AdmitDate", ftDateTime);
    OpenWith(ADataSet,
             "SELECT PROVIDER.PROVIDERPK, " + d.Concat({"PROVIDER.FNAME", "' '", "PROVIDER.LASTORGNAME"}) + " AS ProviderName, "
             "(SELECT MAX(ADMISSION.ADMITDATE) FROM ADMISSION WHERE ADMISSION.PATIENTPK = :PATIENTPK "
             "AND ADMISSION.PROVIDERPK = PROVIDER.PROVIDERPK) AS AdmitDate, PROVIDER.LASTORGNAME, PROVIDER.FNAME "
             "FROM PROVIDER WHERE PROVIDER.INTERNAL = 'T'",
             {{"PATIENTPK", APatientPK}});
    // Sorted here: physicians never admitted with the patient (no date) come after the others on both engines.
    ADataSet.SetIndexFieldNames("AdmitDate DESC;LASTORGNAME;FNAME");
    ADataSet.First();
}

void OpenPatientEncounters(TClientDataSet &ADataSet, int APatientPK)
{
    ADataSet.SetUpdateTableName("PATIENTENCOUNTER");
    const TDialect d(*ADataSet.Connection());
    OpenWith(ADataSet,
             "SELECT PATIENTENCOUNTER.ENCOUNTERDATE, ENCOUNTERTYPE.DESCRIPT, PATIENTENCOUNTER.ENCOUNTERNOTE, "
             "PATIENTENCOUNTER.ADDEDBY, " + d.Concat({"PROVIDER.FNAME", "' '", "PROVIDER.LASTORGNAME"}) + " AS ProviderName, "
             "PATIENTENCOUNTER.PATIENTENCOUNTERPK, PATIENTENCOUNTER.PATIENTPK, PATIENTENCOUNTER.ENCOUNTERTYPEPK, "
             "PATIENTENCOUNTER.CONTACTMETHOD, PATIENTENCOUNTER.PROVIDERPK "
             "FROM PATIENTENCOUNTER "
             "INNER JOIN ENCOUNTERTYPE ON ENCOUNTERTYPE.ENCOUNTERTYPEPK = PATIENTENCOUNTER.ENCOUNTERTYPEPK "
             "LEFT JOIN PROVIDER ON PROVIDER.PROVIDERPK = PATIENTENCOUNTER.PROVIDERPK "
             "WHERE PATIENTENCOUNTER.PATIENTPK=:PK ORDER BY PATIENTENCOUNTER.ENCOUNTERDATE DESC",
             {{"PK", APatientPK}});
    ShowColumns(ADataSet, {{"ENCOUNTERDATE", "Date"}, {"DESCRIPT", "Type"}, {"ENCOUNTERNOTE", "Note"},
                           {"ADDEDBY", "Added By"}, {"ProviderName", "Physician"}});
    ADataSet.FieldByName("ENCOUNTERDATE").DisplayFormat = "ddddd";
    ADataSet.FieldByName("ENCOUNTERNOTE").OnGetText = [](const TField &f) {
        return NoteText(f.AsBytes()).split('\n').mid(0, 3).join(' ');
    };
}

void FilterEncountersByPhysician(TClientDataSet &ADataSet, int APhysicianPK)
{
    if (!ADataSet.Active()) return;
    if (APhysicianPK < 0) {
        ADataSet.SetFiltered(false);
        ADataSet.OnFilterRecord = nullptr;
        return;
    }
    ADataSet.OnFilterRecord = [APhysicianPK](TClientDataSet &ds) {
        return !ds.FieldByName("PROVIDERPK").IsNull() && ds.FieldByName("PROVIDERPK").AsInteger() == APhysicianPK;
    };
    ADataSet.SetFiltered(false);
    ADataSet.SetFiltered(true);
}

QDateEdit *NewOptionalDateEdit(QWidget *AParent)
{
    auto *edit = new TDateEdit(AParent);
    edit->setCalendarPopup(true);
    edit->setMinimumDate(QDate(1900, 1, 1));
    edit->setSpecialValueText(" ");
    edit->setDate(edit->minimumDate());
    return edit;
}

bool OptionalDate(const QDateEdit *AEdit, TDateTime &ADate)
{
    if (AEdit->date() == AEdit->minimumDate()) return false;
    ADate = FromQDate(AEdit->date());
    return true;
}

void SetOptionalDate(QDateEdit *AEdit, TDateTime ADate)
{
    AEdit->setDate(ADate > 2.0 ? ToQDate(ADate) : AEdit->minimumDate());
}

QString NoteText(const QByteArray &ANote)
{
    const QString text = QString::fromUtf8(ANote);
    if (!Qt::mightBeRichText(text)) return text;
    QTextDocument doc;
    doc.setHtml(text);
    return doc.toPlainText();
}
