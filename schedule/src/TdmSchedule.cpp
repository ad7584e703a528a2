#include "TdmSchedule.h"

#include "CommonRoutines.h"
#include "DbError.h"
#include "Format.h"
#include "SQLQuery.h"
#include "TdmMain.h"

#include <stdexcept>

TdmSchedule *dmSchedule = nullptr;

TdmSchedule::TdmSchedule(TdmMain &AMain, QObject *AOwner) : QObject(AOwner), FMain(AMain)
{
    for (TClientDataSet *ds : {&cdsAdmissions, &cdsAppointmentTime, &cdsConfig, &cdsEncounter})
        ds->SetConnection(FMain.dbMain());
    cdsAdmissions.SetCommandText("SELECT ADMISSIONPK, ADMITDATE FROM ADMISSION WHERE PATIENTPK=:PK AND "
                                 "ADMITDATE>=:FROM AND ADMITDATE<:TO AND ADMITTYPE=:ADMTYPE AND CANCELLED=0");
    cdsAppointmentTime.SetCommandText("SELECT APPOINTMENTTIME FROM APPOINTMENT WHERE APPOINTMENTPK=:PK");
    cdsConfig.SetCommandText(
        "SELECT DEFAULTENCOUNTERTYPE, DEFAULTCONTACTMETHOD FROM SCHEDULECONFIG WHERE SCHEDULECONFIGPK=1");
    cdsEncounter.SetCommandText("SELECT PATIENTENCOUNTERPK, PATIENTPK, ENCOUNTERTYPEPK, ENCOUNTERDATE, "
                                "CONTACTMETHOD, ENCOUNTERNOTE, ADDEDBY, APPOINTMENTPK FROM PATIENTENCOUNTER WHERE "
                                "APPOINTMENTPK=:APPPK AND PATIENTPK=:PK");
    cdsEncounter.SetUpdateTableName("PATIENTENCOUNTER");
    if (!dmSchedule) dmSchedule = this;
    DataModuleCreate();
}

TdmSchedule::~TdmSchedule()
{
    if (dmSchedule == this) dmSchedule = nullptr;
}

void TdmSchedule::DataModuleCreate()
{
    FMain.SignInWithGateRight([](const TSecurityControl &s) { return int(s.Scheduler); });
}

int TdmSchedule::AdmissionsOfDay(int AType, int APatientPK, TDateTime AAppointmentDate, int &AAdmissionPK,
                                 TDateTime &AAdmitDate)
{
    AAdmissionPK = -1;
    cdsAdmissions.Close();
    const TDateTime from = DateOf(AAppointmentDate);
    cdsAdmissions.ParamByName("PK").SetAsInteger(APatientPK);
    cdsAdmissions.ParamByName("FROM").SetAsDateTime(from);
    cdsAdmissions.ParamByName("TO").SetAsDateTime(from + 1.0);
    cdsAdmissions.ParamByName("ADMTYPE").SetAsInteger(AType);
    cdsAdmissions.Open();
    const int count = cdsAdmissions.RecordCount();
    cdsAdmissions.First();
    if (count > 0) {
        AAdmissionPK = cdsAdmissions.FieldByName("ADMISSIONPK").AsInteger();
        AAdmitDate = cdsAdmissions.FieldByName("ADMITDATE").AsDateTime();
    }
    return count;
}

int TdmSchedule::HasPendingAdmissions(int APatientPK, TDateTime AAppointmentDate, int &AAdmissionPK,
                                      TDateTime &AAdmitDate)
{
    return AdmissionsOfDay(2, APatientPK, AAppointmentDate, AAdmissionPK, AAdmitDate);
}

int TdmSchedule::HasAdmissions(int APatientPK, TDateTime AAppointmentDate, int &AAdmissionPK, TDateTime &AAdmitDate)
{
    return AdmissionsOfDay(1, APatientPK, AAppointmentDate, AAdmissionPK, AAdmitDate);
}

int TdmSchedule::HasOfficeAdmissions(int APatientPK, TDateTime AAppointmentDate, int &AAdmissionPK,
                                     TDateTime &AAdmitDate)
{
    return AdmissionsOfDay(0, APatientPK, AAppointmentDate, AAdmissionPK, AAdmitDate);
}

void TdmSchedule::UpdateAdmission(int AAdmissionPK, TDateTime ANewAdmitDate)
{
    FMain.dbMain()->ExecSQL("UPDATE ADMISSION SET ADMITDATE = :D, PRINCIPALPROCDATE = :D WHERE ADMISSIONPK = :PK",
                            {{"D", DateTimeValue(ANewAdmitDate)}, {"PK", AAdmissionPK}});
}

QString TPendingAdmission::Description() const
{
    QString text = Patient;
    if (!Procedure.trimmed().isEmpty()) text += " - " + Procedure.trimmed();
    if (!Surgeon.trimmed().isEmpty()) text += ", " + Surgeon.trimmed();
    return text;
}

QString TPendingAdmission::When() const { return FormatDateTime("ddddd hh:nn AM/PM", AdmitDate, LocaleFormatSettings()); }

std::vector<TPendingAdmission> TdmSchedule::ReadPendingAdmissions(const QString &AWhere, const TParamValues &AParams)
{
    TSQLQuery q(*FMain.dbMain());
    q.SetSQL("SELECT ADMISSION.ADMISSIONPK ADMISSIONPK, ADMISSION.ADMITDATE ADMITDATE, PATIENT.LNAME PATIENTLAST, "
             "PATIENT.FNAME PATIENTFIRST, PROVIDER.LASTORGNAME PROVIDERLAST, PROVIDER.FNAME PROVIDERFIRST, "
             "CODESET.SHORTDESC PROCDESC FROM ADMISSION INNER JOIN PATIENT ON PATIENT.PATIENTPK = ADMISSION.PATIENTPK "
             "LEFT JOIN PROVIDER ON PROVIDER.PROVIDERPK = ADMISSION.PROVIDERPK "
             "LEFT JOIN CODESET ON CODESET.CODESETPK = ADMISSION.PRINCIPALPROCEDUREPK "
             "WHERE ADMISSION.ADMITTYPE = 2 AND ADMISSION.CANCELLED = 0 AND "
             + AWhere + " ORDER BY ADMISSION.ADMITDATE, ADMISSION.ADMISSIONPK");
    for (const auto &[name, value] : AParams) q.ParamByName(name).SetValue(value);
    q.Open();
    std::vector<TPendingAdmission> rows;
    for (; !q.Eof(); q.Next()) {
        TPendingAdmission a;
        a.AdmissionPK = q.FieldByName("ADMISSIONPK").AsInteger();
        a.AdmitDate = q.FieldByName("ADMITDATE").AsDateTime();
        a.Patient = FormatPersonName(q.FieldByName("PATIENTLAST").AsString().trimmed(),
                                     q.FieldByName("PATIENTFIRST").AsString().trimmed(), QString());
        if (!q.FieldByName("PROVIDERLAST").IsNull())
            a.Surgeon = FormatPersonName(q.FieldByName("PROVIDERLAST").AsString().trimmed(),
                                         q.FieldByName("PROVIDERFIRST").AsString().trimmed(), QString());
        a.Procedure = q.FieldByName("PROCDESC").AsString();
        rows.push_back(a);
    }
    return rows;
}

int TdmSchedule::TiedAdmission(int AAppointmentPK)
{
    TSQLQuery q(*FMain.dbMain());
    q.SetSQL("SELECT ADMISSIONPK FROM APPOINTMENTGROUP WHERE APPOINTMENTPK = :PK AND ADMISSIONPK IS NOT NULL "
             "ORDER BY APPOINTMENTGROUPPK");
    q.ParamByName("PK").SetAsInteger(AAppointmentPK);
    q.Open();
    return q.Eof() ? -1 : q.FieldByName("ADMISSIONPK").AsInteger();
}

std::optional<TPendingAdmission> TdmSchedule::PendingAdmission(int AAdmissionPK)
{
    const auto rows = ReadPendingAdmissions("ADMISSION.ADMISSIONPK = :PK", {{"PK", AAdmissionPK}});
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::vector<TPendingAdmission> TdmSchedule::UntiedPendingAdmissions(int APatientPK, TDateTime ADay, int AAppointmentPK)
{
    const TDateTime from = DateOf(ADay);
    return ReadPendingAdmissions(
        "ADMISSION.PATIENTPK = :PK AND ADMISSION.ADMITDATE >= :FROM AND ADMISSION.ADMITDATE < :TO AND NOT EXISTS "
        "(SELECT 1 FROM APPOINTMENTGROUP INNER JOIN APPOINTMENT ON APPOINTMENT.APPOINTMENTPK = "
        "APPOINTMENTGROUP.APPOINTMENTPK WHERE APPOINTMENTGROUP.ADMISSIONPK = ADMISSION.ADMISSIONPK AND "
        "APPOINTMENT.APPOINTMENTPK <> :APPOINTMENT AND APPOINTMENT.GRP = 'F' AND APPOINTMENT.CANCELED IS NULL)",
        {{"PK", APatientPK}, {"FROM", DateTimeValue(from)}, {"TO", DateTimeValue(from + 1.0)},
         {"APPOINTMENT", AAppointmentPK}});
}

std::vector<TPendingAdmission> TdmSchedule::AdmissionsOfAppointment(int AAppointmentPK, int APatientPK, TDateTime ADay,
                                                                    bool &ATied)
{
    const int tied = AAppointmentPK > 0 ? TiedAdmission(AAppointmentPK) : -1;
    ATied = tied > 0;
    if (ATied) {
        const auto admission = PendingAdmission(tied);
        if (!admission) return {};
        return {*admission};
    }
    if (APatientPK <= 0) return {};
    return UntiedPendingAdmissions(APatientPK, ADay, AAppointmentPK);
}

void TdmSchedule::TieAdmission(int AAppointmentPK, int AAdmissionPK)
{
    FMain.dbMain()->ExecSQL("UPDATE APPOINTMENTGROUP SET ADMISSIONPK = :A WHERE APPOINTMENTPK = :PK",
                            {{"A", AAdmissionPK}, {"PK", AAppointmentPK}});
}

TDateTime TdmSchedule::GetAppointmentDate(int AAppointmentPK)
{
    cdsAppointmentTime.Close();
    cdsAppointmentTime.ParamByName("PK").SetAsInteger(AAppointmentPK);
    cdsAppointmentTime.Open();
    if (cdsAppointmentTime.RecordCount() != 1) throw std::runtime_error("Too many members for non group appt.");
    return cdsAppointmentTime.FieldByName("APPOINTMENTTIME").AsDateTime();
}

void TdmSchedule::NewEncounter(int APatientPK, int AAppointmentPK, const QString &AUserName, const QString &ANote)
{
    cdsEncounter.Close();
    cdsEncounter.ParamByName("APPPK").SetAsInteger(AAppointmentPK);
    cdsEncounter.ParamByName("PK").SetAsInteger(APatientPK);
    cdsEncounter.Open();
    if (cdsEncounter.IsEmpty()) {
        cdsEncounter.Append();
        cdsEncounter.FieldByName("PATIENTPK").SetAsInteger(APatientPK);
        cdsEncounter.FieldByName("APPOINTMENTPK").SetAsInteger(AAppointmentPK);
        cdsEncounter.FieldByName("ADDEDBY").SetAsString(AUserName);
        cdsEncounter.FieldByName("ENCOUNTERDATE").SetAsDateTime(Date());
        cdsEncounter.FieldByName("ENCOUNTERTYPEPK").SetAsInteger(DefaultEncounterType());
        cdsEncounter.FieldByName("CONTACTMETHOD").SetAsInteger(DefaultContactMethod());
        cdsEncounter.FieldByName("ENCOUNTERNOTE").SetAsString(ANote);
        cdsEncounter.Post();
        if (cdsEncounter.ApplyUpdates(0) != 0) {
            const QString why = cdsEncounter.ApplyErrors().empty() ? QString() : cdsEncounter.ApplyErrors().front().Message;
            cdsEncounter.Close();
            throw EDatabaseError(why);
        }
    }
    cdsEncounter.Close();
}

int TdmSchedule::ConfigValue(const QString &AField)
{
    if (cdsConfig.Active()) cdsConfig.Refresh();
    else cdsConfig.Open();
    return cdsConfig.IsEmpty() ? 0 : cdsConfig.FieldByName(AField).AsInteger();
}

int TdmSchedule::DefaultEncounterType() { return ConfigValue("DEFAULTENCOUNTERTYPE"); }
int TdmSchedule::DefaultContactMethod() { return ConfigValue("DEFAULTCONTACTMETHOD"); }
