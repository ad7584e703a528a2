#include "TdmSchedule.h"

#include "CommonRoutines.h"
#include "DbError.h"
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
